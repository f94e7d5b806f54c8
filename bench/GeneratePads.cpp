// Writes a valid PowerPCB V3.5 ASCII file (MILS) of about the requested size, for the reader benchmark:
// decals with pieces, terminals and pad stacks, part types, parts with labels, signals with routed
// corners and vias, free texts, line items and pours, in the proportions of a routed board.
//
//   kestrane-generate-pads [--modern] <output file> <size in MB>
//
// --modern writes the same board as a V9.5 release writes it: BASIC units (38100 to the mil), the
// 250-layer mode with its documentation layers from 121, a font line after every text and label, NDIM,
// line styles and flags, pin names on the terminals, corner radii in the pad rows, signal trailers and
// the layer-65 ends of the connections.

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// A small deterministic generator, so that every run writes the same file.
struct Random {
  uint64_t state = 0x9E3779B97F4A7C15ull;
  uint32_t Next() {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return static_cast<uint32_t>(state >> 16);
  }
  int32_t Range(int32_t lo, int32_t hi) { return lo + static_cast<int32_t>(Next() % static_cast<uint32_t>(hi - lo + 1)); }
};

class Writer {
 public:
  explicit Writer(std::FILE* f) : f_(f) {}
  ~Writer() { Flush(); }
  void Line(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void Blank() { buffer_ += "\r\n"; }
  uint64_t Written() const { return written_ + buffer_.size(); }
  void Flush() {
    std::fwrite(buffer_.data(), 1, buffer_.size(), f_);
    written_ += buffer_.size();
    buffer_.clear();
  }

 private:
  std::FILE* f_;
  std::string buffer_;
  uint64_t written_ = 0;
};

void Writer::Line(const char* format, ...) {
  char line[512];
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  if (n > 0) buffer_.append(line, static_cast<size_t>(n < static_cast<int>(sizeof line) ? n : sizeof line - 1));
  buffer_ += "\r\n";
  if (buffer_.size() > (1u << 20)) Flush();
}

// Mils with two decimals, as PowerPCB writes coordinates of a mils file.
std::string Mils(int32_t hundredths) {
  char s[32];
  const int32_t whole = hundredths / 100, frac = std::abs(hundredths % 100);
  if (frac == 0) {
    std::snprintf(s, sizeof s, "%d", whole);
  } else {
    std::snprintf(s, sizeof s, "%s%d.%02d", hundredths < 0 && whole == 0 ? "-" : "", whole, frac);
  }
  return s;
}

constexpr int kPinsPerDecal = 16;
// The board, in hundredths of a mil. Its area grows with the file, so that every size has the density of
// a routed board (what a duplicate test meets around a track stays the same) and the growth measured is
// that of the file alone: 100,000 x 80,000 mil at 100 MB, 10,000 x 8,000 mil at 1 MB, always well inside
// the coordinate range of the host (a little over 214,748 mil either way from the origin).
int32_t gBoardWidth = 10000000;
int32_t gBoardHeight = 8000000;

int32_t Clamp(int32_t v, int32_t hi) { return v < 0 ? 0 : v > hi ? hi : v; }

void Header(Writer& w) {
  w.Line("!PADS-POWERPCB-V3.5-MILS! DESIGN DATABASE ASCII FILE 1.0");
  w.Line("*PCB*        GENERAL PARAMETERS OF THE PCB DESIGN");
  w.Blank();
  w.Line("UNITS        0              2=Inches 1=Metric 0=Mils");
  w.Line("MAXIMUMLAYER 4              Maximum routing layer");
  w.Line("VIAMODE      T              Type of via to use when routing between layers");
  w.Line("LINEWIDTH    10             Width items will be created with");
  w.Line("TEXTSIZE     80     8       Height and LineWidth text will be created with");
  w.Line("ORIGIN       1000   1000    User defined origin location");
  w.Line("HATCHGRID    10             Copper pour hatching grid");
  w.Line("SROUTLWID    8              Routing line width");
  w.Line("THERLINEWID  12             Thermal line width");
  w.Line("THERFLAGS    0              Thermal flags");
  w.Line("HATCHANG     45             Hatch angle");
  w.Blank();
}

void Vias(Writer& w) {
  w.Line("*VIA*  ITEMS");
  w.Blank();
  w.Line("STANDARDVIA 20 3");
  w.Line("-2 40 R");
  w.Line("-1 40 R");
  w.Line("0 40 R");
  w.Line("MICROVIA 8 3 1 2");
  w.Line("-2 16 R");
  w.Line("-1 16 R");
  w.Line("0 16 R");
  w.Blank();
}

void Decals(Writer& w, Random& r, int count) {
  w.Line("*PARTDECAL*  ITEMS");
  w.Blank();
  for (int d = 0; d < count; ++d) {
    w.Line("DECAL%d I 0 0 2 %d 2 1 2", d, kPinsPerDecal);
    w.Line("CLOSED 5 8 26 0");
    w.Line("-400 -200");
    w.Line("400 -200");
    w.Line("400 200");
    w.Line("-400 200");
    w.Line("-400 -200");
    w.Line("OPEN 2 8 26 0");
    w.Line("-400 0 0 1800 -420 -20 -380 20");
    w.Line("-380 0");
    w.Line("0 250 0 26 50 5 N LEFT UP");
    w.Line("DECAL%d", d);
    w.Line("VALUE 0 0 0 1 50 5 N LEFT UP");
    w.Line("Ref.Des.");
    w.Line("VALUE 0 -100 0 1 50 5 N LEFT UP");
    w.Line("Part Type");
    for (int p = 0; p < kPinsPerDecal; ++p) {
      const int x = -350 + (p % 8) * 100, y = p < 8 ? -150 : 150;
      w.Line("T%d %d %d %d %d", x, y, x, y, p + 1);
    }
    w.Line("PAD 0 3");
    w.Line("-2 %d R %d", r.Range(50, 70), r.Range(25, 35));
    w.Line("-1 60 R");
    w.Line("0 60 R");
    w.Line("PAD 1 3");
    w.Line("-2 60 S 35");
    w.Line("-1 60 R");
    w.Line("0 60 S");
  }
  w.Blank();
}

void PartTypes(Writer& w, int count) {
  w.Line("*PARTTYPE*   ITEMS");
  w.Blank();
  for (int t = 0; t < count; ++t) {
    w.Line("TYPE%d DECAL%d I UND 0 0 0 %d 0", t, t, kPinsPerDecal);
    w.Line("1 2 3 4 5 6 7 8");
    w.Line("9 10 11 12 13 14 15 16");
  }
  w.Blank();
}

// ---- The modern form. Coordinates are centred on the origin, so that even the largest board stays
// within the 32-bit values PADS writes in BASIC units.

constexpr int64_t kBasicPerHundredth = 381;  // 38100 BASIC units to the mil
constexpr const char* kFont = "Regular <Romansim Stroke Font>";

// A length in hundredths of a mil, in BASIC units.
std::string Basic(int64_t hundredths) { return std::to_string(hundredths * kBasicPerHundredth); }
// A board position in hundredths of a mil, measured from the board's middle.
std::string BoardX(int32_t hundredths) { return Basic(hundredths - gBoardWidth / 2); }
std::string BoardY(int32_t hundredths) { return Basic(hundredths - gBoardHeight / 2); }
// The documentation levels of the 30-layer numbering (21 to 30) move to 121 to 130.
int DocumentationLevel(int level) { return level > 20 ? level + 100 : level; }

void ModernHeader(Writer& w) {
  w.Line("!PADS-POWERPCB-V9.5-BASIC-250L! DESIGN DATABASE ASCII FILE 1.");
  w.Line("*PCB*        GENERAL PARAMETERS OF THE PCB DESIGN");
  w.Blank();
  w.Line("UNITS        0              2=Inches 1=Metric 0=Mils");
  w.Line("USERGRID     38100  38100   Space between USER grid points");
  w.Line("MAXIMUMLAYER 4              Maximum routing layer");
  w.Line("WORKLEVEL    1              Level items will be created on");
  w.Line("LAYERPAIR    1      4       Layer pair used to route connection");
  w.Line("VIAMODE      A              Type of via to use when routing between layers");
  w.Line("LINEWIDTH    381000         Width items will be created with");
  w.Line("TEXTSIZE     3048000 304800  Height and LineWidth text will be created with");
  w.Line("ORIGIN       0 0            User defined origin location");
  w.Line("HATCHGRID    381000         Copper pour hatching grid");
  w.Line("TEARDROP     3762266        Teardrop tracks");
  w.Line("THERLINEWID  457200         Copper pour thermal line width");
  w.Line("THERSMDWID   457200         Copper pour thermal line width for SMD");
  w.Line("HATCHANG     45             Hatch angle");
  w.Line("THERFLAGS    0              Copper pour thermal line flags");
  w.Line("DRLOVERSIZE  114300         Drill oversize for plated holes");
  w.Line("PLANEFLAGS   OUTLINE ALL Y Y Y N Y Y Y Y N N Y Y N Y Y N N N   Plane and Test Points flags");
  w.Line("VIAPSHVIA    STANDARDVIA");
  w.Blank();
  w.Line("TEARDROPDATA     90     90 A");
  w.Line("*REUSE*");
  w.Blank();
  w.Line("*REMARK* TYPE TYPENAME");
  w.Line("*REMARK* TIMESTAMP SECONDS");
  w.Line("*REMARK* PART NAMING PARTNAMING");
  w.Line("*REMARK* PART NAME");
  w.Line("*REMARK* NET NAMING NETNAMING");
  w.Line("*REMARK* NET MERGE NAME");
  w.Line("*REMARK* REUSE INSTANCENM PARTNAMING NETNAMING X Y ORI GLUED");
  w.Blank();
}

void ModernVias(Writer& w) {
  w.Line("*VIA*  ITEMS");
  w.Blank();
  w.Line("*REMARK* NAME  DRILL STACKLINES [DRILL START] [DRILL END]");
  w.Line("*REMARK* LEVEL SIZE SHAPE [INNER DIAMETER] [CORNER RADIUS]");
  w.Blank();
  w.Line("JMPVIA_AAAAA     762000 3");
  w.Line("-2 1524000 R");
  w.Line("-1 1524000 R");
  w.Line("0  1524000 R");
  w.Blank();
  w.Line("STANDARDVIA      762000 3");
  w.Line("-2 1524000 R");
  w.Line("-1 1524000 R");
  w.Line("0  1524000 R");
  w.Blank();
  w.Line("MICROVIA         304800 3 1 2");
  w.Line("-2 609600 R");
  w.Line("-1 609600 R");
  w.Line("0  609600 R");
  w.Blank();
}

void ModernDecals(Writer& w, Random& r, int count) {
  w.Line("*PARTDECAL*  ITEMS");
  w.Blank();
  w.Line("*REMARK* NAME UNITS ORIX ORIY PIECES TERMINALS STACKS TEXT LABELS");
  w.Line("*REMARK* PIECETYPE CORNERS WIDTH LINESTYLE LEVEL [PINNUM]");
  w.Line("*REMARK* XLOC YLOC ORI LEVEL HEIGHT WIDTH MIRRORED HJUST VJUST");
  w.Line("*REMARK* VISIBLE XLOC YLOC ORI LEVEL HEIGTH WIDTH MIRRORED HJUST VJUST RIGHTREADING");
  w.Line("*REMARK* FONTSTYLE FONTFACE");
  w.Line("*REMARK* T XLOC YLOC NMXLOC NMYLOC PINNUMBER");
  w.Line("*REMARK* PAD PIN STACKLINES");
  w.Line("*REMARK* LEVEL SIZE SHAPE IDIA [CORNERRADIUS] [DRILL [PLATED]]");
  w.Blank();
  for (int d = 0; d < count; ++d) {
    w.Line("DECAL%d I 0 0 2 %d 2 1 2", d, kPinsPerDecal);
    w.Line("CLOSED 5 304800 0 126");
    w.Line("-15240000 -7620000");
    w.Line("15240000 -7620000");
    w.Line("15240000 7620000");
    w.Line("-15240000 7620000");
    w.Line("-15240000 -7620000");
    w.Line("OPEN 2 304800 0 126");
    w.Line("-15240000 0 0 1800 -16002000 -762000 -14478000 762000");
    w.Line("-14478000 0");
    w.Line("0 9525000 0.000 126 1905000 190500 N LEFT UP 0");
    w.Line("%s", kFont);
    w.Line("DECAL%d", d);
    w.Line("VALUE 0 0 0.000 127 1905000 190500 N LEFT UP");
    w.Line("%s", kFont);
    w.Line("Ref.Des.");
    w.Line("VALUE 0 -3810000 0.000 127 1905000 190500 N LEFT UP");
    w.Line("%s", kFont);
    w.Line("Part Type");
    for (int p = 0; p < kPinsPerDecal; ++p) {
      const int64_t x = (-350 + (p % 8) * 100) * int64_t{38100}, y = (p < 8 ? -150 : 150) * int64_t{38100};
      w.Line("T%lld %lld %lld %lld %d", static_cast<long long>(x), static_cast<long long>(y), static_cast<long long>(x),
             static_cast<long long>(y), p + 1);
    }
    w.Line("PAD 0 3");
    w.Line("-2 %lld R %lld P", static_cast<long long>(r.Range(50, 70) * int64_t{38100}),
           static_cast<long long>(r.Range(25, 35) * int64_t{38100}));
    w.Line("-1 2286000 R");
    w.Line("0  2286000 R");
    w.Line("PAD 1 3");
    w.Line("-2 2286000 S 0 1333500 P");
    w.Line("-1 2286000 R");
    w.Line("0  2286000 S 0");
  }
  w.Blank();
}

void ModernPartTypes(Writer& w, int count) {
  w.Line("*PARTTYPE*   ITEMS");
  w.Blank();
  w.Line("*REMARK* NAME DECALNM TYPE GATES SIGPINS UNUSEDPINNMS FLAGS ECO");
  w.Line("*REMARK* PINNUMBER");
  w.Blank();
  for (int t = 0; t < count; ++t) {
    w.Line("TYPE%d DECAL%d UND 0 0 %d 0 Y", t, t, kPinsPerDecal);
    w.Line("1 2 3 4 5 6 7 8");
    w.Line("9 10 11 12 13 14 15 16");
  }
  w.Blank();
}

// ---- What both forms write alike, record by record: the positions, lengths and levels in the form's
// own way, the random draws in the same order.
struct Form {
  bool modern = false;
  std::string X(int32_t hundredths) const { return modern ? BoardX(hundredths) : Mils(hundredths); }
  std::string Y(int32_t hundredths) const { return modern ? BoardY(hundredths) : Mils(hundredths); }
  std::string Length(int32_t hundredths) const { return modern ? Basic(hundredths) : Mils(hundredths); }
  int Level(int level) const { return modern ? DocumentationLevel(level) : level; }
};

void Texts(Writer& w, Random& r, int count, const Form& f) {
  w.Line("*TEXT*       FREE TEXT");
  w.Blank();
  if (f.modern) {
    w.Line("*REMARK* XLOC YLOC ORI LEVEL HEIGHT WIDTH MIRRORED HJUST VJUST .REUSE. INSTANCENM");
    w.Line("*REMARK* FONTSTYLE FONTFACE");
  } else {
    w.Line("*REMARK* XLOC YLOC ORI LEVEL HEIGHT WIDTH MIRRORED HJUST VJUST");
  }
  for (int i = 0; i < count; ++i) {
    w.Line(f.modern ? "%s %s 0.000 %d 3048000 304800 N LEFT UP 0" : "%s %s 0 %d 80 8 N LEFT UP",
           f.X(r.Range(0, gBoardWidth)).c_str(), f.Y(r.Range(0, gBoardHeight)).c_str(), f.Level(r.Range(1, 26)));
    if (f.modern) w.Line("%s", kFont);
    w.Line("Assembly note %d", i);
  }
  w.Blank();
}

void Lines(Writer& w, Random& r, int count, const Form& f) {
  w.Line("*LINES*      LINES ITEMS");
  w.Blank();
  if (f.modern) {
    w.Line("*REMARK* NAME TYPE XLOC YLOC PIECES TEXT SIGSTR");
    w.Line("*REMARK* PIECETYPE CORNERS WIDTHHGHT LINESTYLE LEVEL [RESTRICTIONS]");
    w.Line("*REMARK* XLOC YLOC BEGINANGLE DELTAANGLE");
    w.Blank();
  }
  // The outline from the origin; in the modern form around it (the corners are relative to the item).
  const std::string left = f.X(0), right = f.X(gBoardWidth), bottom = f.Y(0), top = f.Y(gBoardHeight);
  w.Line("BOARD BOARD 0 0 1 0");
  w.Line(f.modern ? "CLOSED 5 381000 0 0" : "CLOSED 5 10 0");
  w.Line("%s %s", left.c_str(), bottom.c_str());
  w.Line("%s %s", right.c_str(), bottom.c_str());
  w.Line("%s %s", right.c_str(), top.c_str());
  w.Line("%s %s", left.c_str(), top.c_str());
  w.Line("%s %s", left.c_str(), bottom.c_str());
  for (int i = 0; i < count; ++i) {
    const int corners = r.Range(2, 8);
    w.Line("DRW%d LINES %s %s 1 0", i, f.X(r.Range(0, gBoardWidth)).c_str(), f.Y(r.Range(0, gBoardHeight)).c_str());
    w.Line(f.modern ? "OPEN %d 381000 0 %d" : "OPEN %d 10 %d", corners, f.Level(r.Range(20, 26)));
    for (int c = 0; c < corners; ++c)
      w.Line("%s %s", f.Length(r.Range(-50000, 50000)).c_str(), f.Length(r.Range(-50000, 50000)).c_str());
  }
  w.Blank();
}

void Parts(Writer& w, Random& r, int count, int types, const Form& f) {
  w.Line("*PART*       ITEMS");
  w.Blank();
  if (f.modern) {
    w.Line("*REMARK* REFNM PTYPENM X Y ORI GLUE MIRROR ALT CLSTID CLSTATTR BROTHERID LABELS");
    w.Line("*REMARK* VISIBLE XLOC YLOC ORI LEVEL HEIGTH WIDTH MIRRORED HJUST VJUST RIGHTREADING");
    w.Line("*REMARK* FONTSTYLE FONTFACE");
    w.Blank();
  }
  for (int p = 0; p < count; ++p) {
    w.Line(f.modern ? "U%d TYPE%d %s %s %d.000 %s %s 0 -1 0 -1 2" : "U%d TYPE%d %s %s %d %s %s 0 0 0 none 2", p,
           p % types, f.X(r.Range(0, gBoardWidth)).c_str(), f.Y(r.Range(0, gBoardHeight)).c_str(), r.Range(0, 3) * 90,
           r.Range(0, 9) == 0 ? "G" : "U", r.Range(0, 4) == 0 ? "M" : "N");
    if (f.modern) {
      w.Line("VALUE 0 9525000 0.000 126 1905000 190500 N LEFT UP");
      w.Line("%s", kFont);
      w.Line("Ref.Des.");
      w.Line("VALUE 0 -9525000 0.000 127 1905000 190500 N LEFT UP");
      w.Line("%s", kFont);
      w.Line("Part Type");
    } else {
      w.Line("VALUE 0 250 0 26 50 5 N LEFT UP");
      w.Line("Ref.Des.");
      w.Line("VALUE 0 -250 0 26 50 5 N LEFT UP");
      w.Line("Part Type");
    }
  }
  w.Blank();
}

void Routes(Writer& w, Random& r, uint64_t targetBytes, int parts, const Form& f) {
  w.Line("*ROUTE*");
  w.Blank();
  if (f.modern) {
    w.Line("*REMARK* *SIGNAL* SIGNAME SIGFLAG COLOR");
    w.Line("*REMARK* REFNM.PIN .REUSE. INSTANCE RSIG REFNM.PIN .REUSE. INSTANCE RSIG");
    w.Line("*REMARK* XLOC YLOC LAYER SEGMENTWIDTH FLAGS [ARCDIR/VIANAME] [TEARDROP [P WID LEN [FLAGS]] "
           "[N WID LEN [FLAGS]]] [JMPNM JMPFLAG] REUSE INST RSIG");
    w.Blank();
  }
  int signal = 0;
  while (w.Written() < targetBytes) {
    w.Line(f.modern ? "*SIGNAL* NET%d 0 -2 ;" : "*SIGNAL* NET%d 0 0", signal++);
    const int connections = r.Range(1, 6);
    for (int c = 0; c < connections; ++c) {
      w.Line("U%d.%d U%d.%d", r.Range(0, parts - 1), r.Range(1, kPinsPerDecal), r.Range(0, parts - 1),
             r.Range(1, kPinsPerDecal));
      const int corners = r.Range(2, 40);
      int32_t x = r.Range(0, gBoardWidth), y = r.Range(0, gBoardHeight);
      int layer = r.Range(1, 4);
      for (int k = 0; k < corners; ++k) {
        const int roll = r.Range(0, 29);
        const bool last = k + 1 == corners;
        // In the modern form the last corner ends the connection at its pad, on layer 65.
        const int level = f.modern && last ? 65 : layer;
        if (roll == 0 && k > 0 && !last) {
          w.Line(f.modern ? "%s %s %d 304800 65792 STANDARDVIA" : "%s %s %d 8 0 STANDARDVIA", f.X(x).c_str(),
                 f.Y(y).c_str(), layer);
          layer = layer == 1 ? 4 : 1;
        } else if (roll == 1 && !(f.modern && last)) {
          w.Line(f.modern ? "%s %s %d 304800 4096 CW" : "%s %s %d 8 0 CW", f.X(x).c_str(), f.Y(y).c_str(), level);
        } else {
          w.Line(f.modern ? "%s %s %d 304800 0" : "%s %s %d 8 0", f.X(x).c_str(), f.Y(y).c_str(), level);
        }
        if (k % 2 == 0)
          x = Clamp(x + r.Range(-20000, 20000), gBoardWidth);
        else
          y = Clamp(y + r.Range(-20000, 20000), gBoardHeight);
      }
    }
  }
  w.Blank();
}

void Pours(Writer& w, Random& r, int count, const Form& f) {
  w.Line("*POUR*       POUR ITEMS");
  w.Blank();
  if (f.modern) {
    w.Line("*REMARK* NAME TYPE XLOC YLOC PIECES FLAGS [OWNERNAME SIGNAME [HATCHGRID HATCHRAD [PRIORITY]]]");
    w.Line("*REMARK* PIECETYPE  CORNERS ARCS WIDTH LEVEL");
    w.Line("*REMARK* XLOC YLOC BEGINANGLE DELTAANGLE");
    w.Blank();
  }
  for (int p = 0; p < count; ++p) {
    const int points = r.Range(4, 60);
    if (f.modern) {
      w.Line("POR%d POUROUT %s %s 1 32 POR%d NET%d", p, f.X(r.Range(0, gBoardWidth)).c_str(),
             f.Y(r.Range(0, gBoardHeight)).c_str(), p, p);
    } else {
      w.Line("POUR%d POUROUT %s %s 1 0 0 NET%d", p, f.X(r.Range(0, gBoardWidth)).c_str(),
             f.Y(r.Range(0, gBoardHeight)).c_str(), p);
    }
    w.Line(f.modern ? "POLY %d 1 381000 %d" : "POLY %d 1 10 %d", points, r.Range(1, 4));
    for (int c = 0; c < points; ++c)
      w.Line("%s %s", f.Length(r.Range(-500000, 500000)).c_str(), f.Length(r.Range(-500000, 500000)).c_str());
    w.Line("0 0 0 900");
  }
  w.Blank();
  if (f.modern) {
    w.Line("*TESTPOINT*");
    w.Blank();
  }
}

}  // namespace

int main(int argc, char** argv) {
  // [--modern] <output file> <size in MB>
  const bool modern = argc == 4 && std::string(argv[1]) == "--modern";
  if (argc != 3 && !modern) {
    std::fprintf(stderr, "usage: %s [--modern] <output file> <size in MB>\n", argv[0]);
    return 2;
  }
  const char* const path = argv[modern ? 2 : 1];
  const double megabytes = std::atof(argv[modern ? 3 : 2]);
  if (!(megabytes > 0)) {
    std::fprintf(stderr, "size must be a positive number of megabytes\n");
    return 2;
  }
  std::FILE* f = std::fopen(path, "wb");
  if (f == nullptr) {
    std::perror(path);
    return 1;
  }
  const uint64_t target = static_cast<uint64_t>(megabytes * 1000 * 1000);
  // Everything but the routes grows with the size, in proportions of a routed board: about a third of
  // the file describes the library, the parts, texts, lines and pours, the rest is routes.
  const double scale = megabytes;
  // BASIC units hold a board of at most 100,000 x 80,000 mil in 32-bit values: the modern form grows
  // no further than the 100 MB board.
  const double side = std::sqrt(std::min(megabytes, modern ? 100.0 : 200.0) / 100.0);
  gBoardWidth = std::max(100000, static_cast<int32_t>(10000000 * side));
  gBoardHeight = std::max(80000, static_cast<int32_t>(8000000 * side));
  const int decals = 20 + static_cast<int>(scale * 40);
  const int parts = 50 + static_cast<int>(scale * 400);
  Random r;
  {
    Writer w(f);
    (modern ? ModernHeader : Header)(w);
    Form form;
    form.modern = modern;
    Texts(w, r, 20 + static_cast<int>(scale * 200), form);
    Lines(w, r, 20 + static_cast<int>(scale * 300), form);
    (modern ? ModernVias : Vias)(w);
    (modern ? ModernDecals : Decals)(w, r, decals);
    (modern ? ModernPartTypes : PartTypes)(w, decals);
    Parts(w, r, parts, decals, form);
    const int pours = 1 + static_cast<int>(scale * 60);
    // About 32 corners a pour, of 17 bytes each in mils and 24 in BASIC units.
    const uint64_t poursBytes = static_cast<uint64_t>(pours) * (modern ? 880 : 620);
    Routes(w, r, target > poursBytes ? target - poursBytes : 0, parts, form);
    Pours(w, r, pours, form);
    w.Line("*END*     OF ASCII OUTPUT FILE");
  }
  return std::fclose(f) == 0 ? 0 : 1;
}
