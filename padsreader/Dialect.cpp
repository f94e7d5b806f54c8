#include "padsreader/Dialect.h"

#include <array>
#include <string_view>

#include "padsmodel/PadsString.h"

namespace kestrane {
namespace {

// The order PowerPCB releases were written in; the enum's values are names, not an order.
constexpr std::array kReleaseOrder = {
    PadsRelease::V1,    PadsRelease::V2,    PadsRelease::V3,  PadsRelease::V35, PadsRelease::V4,
    PadsRelease::V5,    PadsRelease::V2005, PadsRelease::V2007, PadsRelease::V90, PadsRelease::V94,
    PadsRelease::V95,   PadsRelease::V10,   PadsRelease::VX,
};

int RankOf(PadsRelease release) {
  for (size_t i = 0; i < kReleaseOrder.size(); ++i)
    if (kReleaseOrder[i] == release) return static_cast<int>(i);
  return -1;
}

bool IsVersionChar(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '.';
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The parts of a header, split on anything but letters, digits and "." ("!PADS-POWERPCB-V9.5-BASIC-250L!"
// gives PADS, POWERPCB, V9.5, BASIC, 250L).
template <class Visit>
void ForEachPart(std::string_view text, Visit&& visit) {
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && !IsVersionChar(text[i])) ++i;
    const size_t start = i;
    while (i < text.size() && IsVersionChar(text[i])) ++i;
    if (i > start && visit(text.substr(start, i - start))) return;
  }
}

// Numbers joined by single points ("9.5", "2005.0.1"): the first two and how the second was written.
bool ParseDottedNumbers(std::string_view text, TPadsVersion& v) {
  if (text.empty()) return false;
  int32_t numbers[2] = {-1, -1};
  uint8_t minorDigits = 0;
  size_t k = 0;
  for (int n = 0; k < text.size(); ++n) {
    const size_t digitsStart = k;
    int64_t value = 0;
    while (k < text.size() && IsDigit(text[k])) {
      if (value < 100000000) value = value * 10 + (text[k] - '0');
      ++k;
    }
    if (k == digitsStart) return false;
    if (n < 2) numbers[n] = static_cast<int32_t>(value);
    if (n == 1) minorDigits = static_cast<uint8_t>(k - digitsStart > 255 ? 255 : k - digitsStart);
    if (k < text.size()) {
      if (text[k] != '.') return false;
      ++k;
      if (k == text.size()) return false;
    }
  }
  v.Major = numbers[0];
  v.Minor = numbers[1];
  v.MinorDigits = minorDigits;
  return true;
}

// A version part of the form V<digits>[.<digits>...].
bool ParseNumberedVersion(std::string_view part, TPadsVersion& v) {
  return part.size() >= 2 && (part[0] == 'V' || part[0] == 'v') && ParseDottedNumbers(part.substr(1), v);
}

// "VX" or "VX.<digits>[.<digits>...]", the releases after V10.
bool IsVxVersion(std::string_view part) {
  if (part.size() < 2 || !SameName(part.substr(0, 2), "VX")) return false;
  TPadsVersion rest;
  return part.size() == 2 || (part[2] == '.' && ParseDottedNumbers(part.substr(3), rest));
}

// The version word of a header: its first part that is a version. A version is a whole part, so that V10
// is not taken for V1, nor V2005 for V2.
TPadsVersion ParseVersionWord(std::string_view header, bool& vx) {
  TPadsVersion v;
  vx = false;
  ForEachPart(header, [&](std::string_view part) {
    if (IsVxVersion(part)) {
      vx = true;
      return true;
    }
    return ParseNumberedVersion(part, v);
  });
  return v;
}

// The program of the header: the first row of the table (program word and version) that holds.
PadsProgram ProgramOf(std::string_view header, const TPadsVersion& v) {
  struct Row {
    std::string_view word;
    PadsProgram program;
    int32_t major;  // -1: any version
    int32_t minor;  // -1: any minor
  };
  static constexpr Row kRows[] = {
      {"PADS-PCB", PadsProgram::PadsPcb, 5, -1},  {"PADS2000", PadsProgram::Pads2000, 3, -1},
      {"PADS2000", PadsProgram::Pads2000, 4, -1}, {"PERFORM", PadsProgram::Perform, 6, -1},
      {"POWERPCB", PadsProgram::PowerPcb, 1, -1}, {"POWERPCB", PadsProgram::PowerPcb, 2, -1},
      {"POWERPCB", PadsProgram::PowerPcb, 3, 5},  {"POWERPCB", PadsProgram::PowerPcb, 3, -1},
      {"PADS-PCB", PadsProgram::PadsPcb, -1, -1}, {"PADS2000", PadsProgram::Pads2000, -1, -1},
      {"PERFORM", PadsProgram::Perform, -1, -1},  {"POWERPCB", PadsProgram::PowerPcb, -1, -1},
  };
  for (const Row& row : kRows) {
    if (!ContainsText(row.word, header)) continue;
    if (row.major >= 0 && v.Major != row.major) continue;
    if (row.minor >= 0 && !(v.Minor == row.minor && v.MinorDigits == 1)) continue;
    return row.program;
  }
  return PadsProgram::None;
}

// The PowerPCB release of a version word; None for a version no release has (V6 to V8, V2006 ...).
PadsRelease PowerPcbRelease(const TPadsVersion& v, bool vx) {
  if (vx) return PadsRelease::VX;
  switch (v.Major) {
    case 1: return PadsRelease::V1;
    case 2: return PadsRelease::V2;
    case 3: return v.Minor == 5 && v.MinorDigits == 1 ? PadsRelease::V35 : PadsRelease::V3;
    case 4: return PadsRelease::V4;
    case 5: return PadsRelease::V5;
    case 2005: return PadsRelease::V2005;
    case 2007: return PadsRelease::V2007;
    case 9:
      if (v.Minor == 4) return PadsRelease::V94;
      return v.Minor >= 5 ? PadsRelease::V95 : PadsRelease::V90;
    default: return v.Major >= 10 ? PadsRelease::V10 : PadsRelease::None;
  }
}

// The historical code of a version: a release the table does not know keeps its program's "other" code.
uint8_t FormatCodeFor(const TPadsVersion& v) {
  const bool minorIs5 = v.Minor == 5 && v.MinorDigits == 1;
  switch (v.Program) {
    case PadsProgram::PadsPcb:
      return v.Major == 5 ? FormatCode::PadsPcbV5 : FormatCode::PadsPcbOther;
    case PadsProgram::Pads2000:
      if (v.Major == 3) return FormatCode::Pads2000V3;
      return v.Major == 4 ? FormatCode::Pads2000V4 : FormatCode::Pads2000Other;
    case PadsProgram::Perform:
      return v.Major == 6 ? FormatCode::PerformV6 : FormatCode::PerformOther;
    case PadsProgram::PowerPcb:
      if (v.Major == 1) return FormatCode::PowerPcbV1;
      if (v.Major == 2) return FormatCode::PowerPcbV2;
      if (v.Major == 3) return minorIs5 ? FormatCode::PowerPcbV35 : FormatCode::PowerPcbV3;
      return FormatCode::PowerPcbOther;
    case PadsProgram::None:
      break;
  }
  return FormatCode::NotRecognised;
}

// The layouts of the grammars up to V3.5, by code.
TFormatLayout LayoutOf(uint8_t code) {
  TFormatLayout layout;
  const bool oldWriter = code < FormatCode::PerformOther;     // PADS2000, PADS-PCB
  const bool v3OrLater = code >= FormatCode::PowerPcbV3;      // PowerPCB V3 and later
  layout.ViasAmongDecals = oldWriter;
  layout.SevenValueArcCorners = oldWriter;
  layout.PartContentsInFileUnits = code < FormatCode::PadsPcbOther;  // PADS2000 and unrecognised writers
  layout.DecalHeaderV3 = v3OrLater;
  layout.HasLabels = v3OrLater;
  layout.HasReuseSuffix = v3OrLater;
  layout.HasJustification = v3OrLater;
  layout.TextContentOnRecordLine = v3OrLater;
  layout.KeepoutOnAllOrInner = v3OrLater;
  layout.RefDesFromLabels = v3OrLater;
  layout.PartLineHasLabelPosition = !v3OrLater;
  layout.JumperHasLabelCount = v3OrLater;
  return layout;
}



// Which files recognition takes. The releases up to V3.5 are found as whole version words anywhere in the
// header, the way they always were; later ones by the release of the header's version word.
bool IsAccepted(std::string_view header, PadsRelease release) {
  if (ContainsText("POWERPCB", header)) {
    for (std::string_view version : {"V1", "V1.5", "V2", "V3.0", "V3.5"})
      if (ContainsVersionWord(header, version)) return true;
    if (ReleaseAtLeast(release, PadsRelease::V4)) return true;
  }
  return ContainsText("PADS-PCB", header) || ContainsText("PADS2000", header) || ContainsText("PERFORM", header);
}

bool Has250LayerMode(std::string_view header) {
  bool found = false;
  ForEachPart(header, [&](std::string_view part) { return found = SameName(part, "250L"); });
  return found;
}

}  // namespace

bool ContainsVersionWord(std::string_view text, std::string_view word) noexcept {
  for (size_t at = FindText(text, word); at != std::string_view::npos; at = FindText(text, word, at + 1)) {
    const size_t after = at + word.size();
    if (after >= text.size() || !IsDigit(text[after])) return true;
  }
  return false;
}

bool ReleaseAtLeast(PadsRelease release, PadsRelease since) noexcept {
  const int rank = RankOf(release);
  const int first = RankOf(since);
  return rank >= 0 && first >= 0 && rank >= first;
}

TPadsDialect DialectOfHeader(std::string_view header) noexcept {
  bool vx = false;
  TPadsVersion version = ParseVersionWord(header, vx);
  version.Program = ProgramOf(header, version);
  TPadsDialect d = DialectOfVersion(version, Has250LayerMode(header), vx);
  d.Accepted = IsAccepted(header, d.Release);
  return d;
}

TPadsDialect DialectOfVersion(const TPadsVersion& version, bool layers250, bool vx) noexcept {
  TPadsDialect d;
  d.Version = version;
  d.Code = FormatCodeFor(version);
  d.Layout = LayoutOf(d.Code);
  if (version.Program == PadsProgram::PowerPcb) d.Release = PowerPcbRelease(version, vx);
  d.Layers250 = layers250;
  d.HighestLayer = layers250 ? TPadsLayerSpace::Largest : TPadsLayerSpace::Classic;

  const auto since = [&](PadsRelease first) { return ReleaseAtLeast(d.Release, first); };
  d.TextNdim = since(PadsRelease::V4);
  d.ConnectionEndCode65 = since(PadsRelease::V4);
  d.LayerDataBlock = since(PadsRelease::V4);
  d.DimensionItems = since(PadsRelease::V4);
  d.PartTypeUnitsLetter = since(PadsRelease::V4) && !since(PadsRelease::V2007);
  d.FontLines = since(PadsRelease::V2005);
  d.DifPairObstacleKeys = since(PadsRelease::V2005);
  d.LineItemFlags = since(PadsRelease::V2007);
  d.TerminalPinNames = since(PadsRelease::V2007);
  d.PieceLineStyle = since(PadsRelease::V94);
  d.PadCornerRadius = since(PadsRelease::V94);
  d.CopperPiecePinNumber = since(PadsRelease::V94);
  d.PadSlots = since(PadsRelease::V95);
  d.SignalTrailer = since(PadsRelease::V95);
  d.AssociatedNetData = since(PadsRelease::V95);
  d.TagPieces = since(PadsRelease::V95);
  d.ViaThermalOuterFirst = since(PadsRelease::V95);
  d.DimensionPiecesInDecals = since(PadsRelease::V10);
  d.PieceTrailerByKind = since(PadsRelease::V4);
  d.PourHatchFields = since(PadsRelease::V4);
  d.MiscBlocks = since(PadsRelease::V4);
  d.ExtendedPadRows = since(PadsRelease::V4);
  if (since(PadsRelease::V10)) d.Teardrop = TeardropWord::CA;
  else if (since(PadsRelease::V2005)) d.Teardrop = TeardropWord::A;
  // *ROUTE*: the signal line and the corner tail of the later releases.
  d.SignalFlagsAndColor = since(PadsRelease::V4);
  d.CornerNamedJumperEnds = since(PadsRelease::V4);
  // The file level: header, *PCB* and the sections a netlist has.
  d.ViaModeAutomatic = since(PadsRelease::V4);
  d.NetlistForms = since(PadsRelease::V4) || version.Program == PadsProgram::PadsPcb;
  // What the model keeps of it: the later corners, pours with their own hatch, texts in the writer's code
  // page and with new-line marks.
  d.Layout.LaterRouteCorners = d.ConnectionEndCode65;
  d.Layout.PourOwnHatch = since(PadsRelease::V4);
  d.Layout.TextsInWriterCodePage = since(PadsRelease::V4);
  d.Layout.TextNewlineMark = since(PadsRelease::V4);
  return d;
}

std::string_view AcceptedReleasesText() noexcept {
  // One line a program, short enough that the whole message stays within the report's 255 characters.
  return "PADS POWERPCB V1, V1.5, V2, V3.0, V3.5, V4, V5, V2005, V2007, V9, V10 or VX,\r"
         "PADS-PCB version V5.0\r"
         "PADS2000 versions V3.0 and V4.0,\r"
         "PERFORM version V6.";
}

}  // namespace kestrane
