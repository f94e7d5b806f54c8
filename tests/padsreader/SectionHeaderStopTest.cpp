// A bad number in the last record of a section, followed by the next section header: the record may be
// lost, but the header is never read as its data. Every other section loads as in the file without the
// bad number, and the report names the record the header cut short.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <string_view>

#include "ReaderTestSupport.h"
#include "padsmodel/PadsFile.h"
#include "padsreader/PadsReader.h"

namespace kestrane {
namespace {

using test::TReading;

// One record of each kind ends its section, and each section is followed by another.
constexpr std::string_view kBoard = R"(!PADS-POWERPCB-V3.5-MILS! DESIGN DATABASE ASCII FILE 1.0
*PCB*        GENERAL PARAMETERS OF THE PCB DESIGN
UNITS        0
MAXIMUMLAYER 4
*TEXT*       FREE TEXT
100 400 0 26 80 8 N LEFT UP
First text
1500 400 0 26 80 8 N LEFT UP
Last text
*LINES*      LINES ITEMS
OUTLINE BOARD 0 0 1 0
CLOSED 5 10 0
0 0
3000 0
3000 2000
0 2000
0 0
NOTE LINES 0 0 1 1
OPEN 2 10 26
0 0
100 100
50 50 0 26 80 8 N LEFT UP
Note text
*VIA*  ITEMS
FIRSTVIA 20 1
-2 40 R
STANDARDVIA 20 3
-2 40 R
-1 40 R
0 40 R
*PARTDECAL*  ITEMS
SO8 I 0 0 1 2 1 0 1
OPEN 2 8 26
-100 -100
100 -100
VALUE 0 150 0 1 50 5 N LEFT UP
Ref.Des.
T-50 0 -50 0 1
T50 0 50 0 2
PAD 0 3
-2 30 S 0
-1 30 S
0 30 S
*PARTTYPE*   ITEMS
SOIC SO8 I UND 0 0 0 2 0
A K
LAST SO8 I UND 0 0 0 2 0
A K
*PART*       ITEMS
U1 SOIC 500 500 0 U N 0 0 0 none 1
VALUE 0 150 0 1 50 5 N LEFT UP
Ref.Des.
U2 SOIC 2500 1500 90 G M 0 0 0 none 1
VALUE 0 150 0 1 50 5 N LEFT UP
Ref.Des.
*ROUTE*
*SIGNAL* VCC 10 0
U1.1 U2.1
450 500 1 10 0
1500 500 1 10 0 STANDARDVIA
1500 1500 2 10 0
2450 1500 2 10 0
*SIGNAL* GND 12 0
U1.2 U2.2
550 500 1 12 0
2550 1500 1 12 0
*POUR*       POUR ITEMS
GNDPOUR POUROUT 0 0 1 0 0 GND
POLY 4 0 10 1
0 0
3000 0
3000 2000
0 2000
LASTPOUR POUROUT 0 0 1 0 0 GND
POLY 4 0 10 1
0 0
100 0
100 100
0 100
*TEXT*       FREE TEXT
10 10 0 26 80 8 N LEFT UP
After the pours
*END*     OF ASCII OUTPUT FILE
)";

// What each section loaded, by section, so that a case can leave its own section out.
struct Loaded {
  std::string texts, lines, vias, decals, partTypes, parts, routes, pours;
};

Loaded Summary(const TPADSPCBBoard& b) {
  Loaded s;
  for (int64_t i = 0; i < b.Texts.Count(); ++i) s.texts += b.GetText(i)->Content.str() + "|";
  for (int64_t i = 0; i < b.Lines.Count(); ++i) {
    const TPADSLine& l = *b.GetLine(i);
    s.lines += l.Name.str() + ":" + std::to_string(l.Pieces.size()) + ":" + std::to_string(l.Texts.size()) + "|";
  }
  for (int64_t i = 0; i < b.Vias.Count(); ++i) s.vias += b.GetVia(i)->Name.str() + "|";
  for (int64_t i = 0; i < b.Decals.Count(); ++i) {
    const TPADSFootPrint& d = *b.Decals.Get(i);
    s.decals += d.Name.str() + ":" + std::to_string(d.Pieces.size()) + ":" + std::to_string(d.Pins.size()) + ":" +
                std::to_string(d.PadStacks.size()) + "|";
  }
  for (int64_t i = 0; i < b.PartTypes.Count(); ++i) s.partTypes += b.PartTypes.Get(i)->Name.str() + "|";
  for (int64_t i = 0; i < b.Parts.Count(); ++i) {
    const TPadsPart& p = *b.GetPart(i);
    s.parts += p.Name.str() + ":" + std::to_string(p.Labels.LabelTotal()) + "|";
  }
  for (int64_t i = 0; i < b.Signals.Count(); ++i) {
    const TPadsSignal& sig = *b.GetSignal(i);
    s.routes += sig.Name.str();
    for (const TPadsPinPairConnection& c : sig.Connections)
      s.routes += ":" + c.PinA.str() + "-" + c.PinB.str() + "/" + std::to_string(c.Segments.size());
    s.routes += "|";
  }
  for (int64_t i = 0; i < b.Pours.Count(); ++i) {
    const TPadsPour& p = *b.GetPour(i);
    s.pours += p.Name.str() + ":" + std::to_string(p.Pieces.size()) + "|";
  }
  return s;
}

struct CutCase {
  const char* kind;
  std::string_view find;         // a line of kBoard, in the last record of its section
  std::string_view replace;      // the same line with one number that is none
  std::string Loaded::*section;  // the section the record belongs to; every other must load whole
  std::string named;             // the load error that names the record
};

// The error for a record the header cut short, by the line it began on and the header's line.
std::string Cut(std::string_view section, int line, std::string_view header, int headerLine) {
  return "The record of the " + std::string(section) + " section in line " + std::to_string(line) +
         " was cut short by the section header " + std::string(header) + " in line " + std::to_string(headerLine) +
         ": the rest of the record is missing, the section is read from its header.";
}

const CutCase kCases[] = {
    {"part", "U2 SOIC 2500 1500 90 G M", "U2 SOIC 2500 1500 nan G M", &Loaded::parts, Cut("*PART*", 53, "*ROUTE*", 56)},
    {"label", "VALUE 0 150 0 1 50 5 N LEFT UP\nRef.Des.\n*ROUTE*",
     "VALUE 0 150 nan 1 50 5 N LEFT UP\nRef.Des.\n*ROUTE*", &Loaded::parts, Cut("*PART*", 53, "*ROUTE*", 56)},
    {"part type", "LAST SO8 I UND 0 0 0 2 0", "LAST SO8 I UND 0 0 nan 2 0", &Loaded::partTypes,
     Cut("*PARTTYPE*", 48, "*PART*", 49)},
    {"decal header", "SO8 I 0 0 1 2 1 0 1", "SO8 I 0 0 1 nan 1 0 1", &Loaded::decals,
     Cut("*DECALS*", 36, "*PARTTYPE*", 44)},
    {"decal piece", "OPEN 2 8 26\n-100", "OPEN 2 nan 26\n-100", &Loaded::decals, "Error Loading Footprint  :SO8"},
    {"pad row", "0 30 S\n*PARTTYPE*", "0 nan S\n*PARTTYPE*", &Loaded::decals,
     "Expected number in line: 43 at position 2 and found this: nan"},
    {"free text", "1500 400 0 26 80 8 N LEFT UP", "1500 400 nan 26 80 8 N LEFT UP", &Loaded::texts,
     "Expected number in line: 8 at position 9 and found this: nan"},
    {"line item", "NOTE LINES 0 0 1 1", "NOTE LINES 0 nan 1 1", &Loaded::lines, "Error loading line object: NOTE."},
    {"line item text", "50 50 0 26 80 8 N LEFT UP", "50 50 nan 26 80 8 N LEFT UP", &Loaded::lines,
     "Error loading line object: NOTE."},
    {"via", "STANDARDVIA 20 3", "STANDARDVIA nan 3", &Loaded::vias, "Error loading data for via: STANDARDVIA"},
    {"via pad row", "0 40 R\n*PARTDECAL*", "0 nan R\n*PARTDECAL*", &Loaded::vias,
     "Expected number in line: 30 at position 2 and found this: nan"},
    {"signal", "*SIGNAL* GND 12 0", "*SIGNAL* GND nan 0", &Loaded::routes,
     "Expected number in line: 63 at position 13 and found this: nan"},
    {"corner", "2550 1500 1 12 0\n*POUR*", "2550 1500 nan 12 0\n*POUR*", &Loaded::routes,
     "Can't load layer data for net segment in connection:U1.2 to pin U2.2"},
    {"pour", "LASTPOUR POUROUT 0 0 1 0 0 GND", "LASTPOUR POUROUT 0 nan 1 0 0 GND", &Loaded::pours,
     "Error loading pour shape: LASTPOUR"},
    {"pour piece", "POLY 4 0 10 1\n0 0\n100 0", "POLY 4 nan 10 1\n0 0\n100 0", &Loaded::pours,
     "Error loading pour shape: LASTPOUR"},
};

void PrintTo(const CutCase& c, std::ostream* os) { *os << c.kind; }

class SectionHeaderStop : public ::testing::TestWithParam<CutCase> {};

TEST_P(SectionHeaderStop, KeepsTheOtherSectionsWholeAndNamesTheRecord) {
  const CutCase& c = GetParam();
  std::string file(kBoard);
  const size_t at = file.find(c.find);
  ASSERT_NE(at, std::string::npos);
  ASSERT_EQ(file.find(c.find, at + 1), std::string::npos) << "the line to break must be unique";
  file.replace(at, c.find.size(), c.replace);

  TReading control, broken;
  ASSERT_TRUE(control.Load(kBoard));
  ASSERT_TRUE(control.Errors().empty()) << control.Errors().front();
  ASSERT_TRUE(broken.Load(file));

  Loaded expected = Summary(control.model.Board);
  Loaded got = Summary(broken.model.Board);
  // The broken record's own section may lose it; the others are untouched.
  got.*c.section = expected.*c.section = "";
  EXPECT_EQ(got.texts, expected.texts);
  EXPECT_EQ(got.lines, expected.lines);
  EXPECT_EQ(got.vias, expected.vias);
  EXPECT_EQ(got.decals, expected.decals);
  EXPECT_EQ(got.partTypes, expected.partTypes);
  EXPECT_EQ(got.parts, expected.parts);
  EXPECT_EQ(got.routes, expected.routes);
  EXPECT_EQ(got.pours, expected.pours);

  // The report names the record: one that ran into the header as cut short, by the line it began on
  // (the bad line, or the record line above a corner or a row); one that ended before the header (its
  // counts were read) by its own error.
  std::string all;
  for (const std::string& e : broken.Errors()) all += e + "\n";
  EXPECT_NE(all.find(c.named), std::string::npos) << all;
}

INSTANTIATE_TEST_SUITE_P(EachRecordKind, SectionHeaderStop, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<CutCase>& info) {
                           std::string name;
                           for (const char* p = info.param.kind; *p != 0; ++p) name += *p == ' ' ? '_' : *p;
                           return name;
                         });

// The text's content line is a header that the end of the lexer's first block cuts: it is still no text.
TEST(SectionHeaderStop, HeaderCutByTheBlockEndIsNoText) {
  const std::string head = "!PADS-POWERPCB-V3.5-MILS! DESIGN DATABASE ASCII FILE 1.0\n*PCB*\nUNITS 0\n*TEXT*\n";
  const std::string record = "1500 400 0 26 80 8 N LEFT UP\n";
  std::string file = head;
  // A remark line fills the block up to three characters before its end, where the header starts.
  const size_t remark = TPadsLexer::kBlockSize - 3 - head.size() - record.size() - 1;
  file += "*REMARK*" + std::string(remark - 8, 'x') + "\n" + record;
  ASSERT_EQ(file.size(), TPadsLexer::kBlockSize - 3);
  file += "*LINES*\nNOTE LINES 0 0 1 0\nOPEN 2 10 26\n0 0\n100 100\n*END*\n";
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("kestrane_header_at_block_end_" + std::to_string(::getpid()) + ".asc");
  std::ofstream(path, std::ios::binary) << file;

  TReading t;
  ASSERT_TRUE(t.reader.Load(t.model, path.string()));
  std::filesystem::remove(path);
  ASSERT_EQ(t.model.Board.Texts.Count(), 1);
  EXPECT_EQ(t.model.Board.GetText(0)->Content.str(), "");
  ASSERT_EQ(t.model.Board.Lines.Count(), 1);
  EXPECT_EQ(t.model.Board.GetLine(0)->Pieces.size(), 1u);
  EXPECT_TRUE(t.HasWarning("Nothing to load, empty line!"));
}

// A count read from a damaged record (two billion corners) meets a header of the same section kind: the
// counted loop stops at it instead of failing on it once per count.
TEST(SectionHeaderStop, ACountStopsAtAHeaderOfTheSameSection) {
  const char* const kCases[] = {
      // The corners of a decal piece.
      "*PARTDECAL*\r\nDECAL I 0 0 1 0 0 0 0\r\nOPEN 2000000000 126000 0 26\r\n0 0\r\n"
      "*PARTDECAL*\r\nOTHER I 0 0 0 0 0 0 0\r\n*END*\r\n",
      // The pad rows of a via.
      "*VIA*\r\nVIA1 762000 2000000000\r\n-2 1524000 R\r\n*VIA*\r\nVIA2 762000 1\r\n-2 1524000 R\r\n*END*\r\n",
      // The pieces of a line item.
      "*LINES*\r\nL1 LINES 0 0 2000000000 0 0\r\nOPEN 2 10 0 26\r\n0 0\r\n10 10\r\n*LINES*\r\n*END*\r\n",
  };
  for (const char* sections : kCases) {
    TReading t;
    ASSERT_TRUE(t.Load(std::string("!PADS-POWERPCB-V10.0-BASIC-250L! DESIGN DATABASE ASCII FILE 1.\r\n") + sections));
    EXPECT_LT(t.Errors().size(), 50u) << sections;
  }
}

}  // namespace
}  // namespace kestrane
