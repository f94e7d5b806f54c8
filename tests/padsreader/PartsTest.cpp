// The *PARTTYPE* and *PART* grammars: one table of records per grammar, with the model they give and the
// messages.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "report/ReportManager.h"
#include "padsmodel/PadsFile.h"
#include "padsreader/PadsReader.h"
#include "ReaderTestSupport.h"

namespace kestrane {
namespace {

constexpr const char* kV35 = "!PADS-POWERPCB-V3.5-MILS! DESIGN DATABASE ASCII FILE 1.0";
constexpr const char* kV5 = "!PADS-POWERPCB-V5.0-MILS! DESIGN DATABASE ASCII FILE 1.0";
constexpr const char* kV2 = "!PADS-POWERPCB-V2.0-MILS! DESIGN DATABASE ASCII FILE 1.0";

struct Loaded {
  TPadsFileStructure root;
  TReportManager report;
  std::vector<std::string> Texts(MessageKind kind) const {
    std::vector<std::string> texts;
    for (const auto& [text, level] : report.Messages(kind)) texts.push_back(text);
    return texts;
  }
  // Load errors without the section summary that follows from them.
  std::vector<std::string> RecordErrors() const {
    std::vector<std::string> errors = Texts(MessageKind::LoadError);
    std::erase_if(errors, [](const std::string& e) {
      return e.rfind("Errors encountered while processing of", 0) == 0 || e.rfind("Some data might be", 0) == 0;
    });
    return errors;
  }
  bool HasEvent(const std::string& text) const {
    for (const std::string& t : Texts(MessageKind::LoadEvent))
      if (t == text) return true;
    return false;
  }
  const TPADSPartType& Type(const char* name) const {
    const TPADSPartType* type = root.Board.FindPartType(name);
    if (type == nullptr) throw std::runtime_error(std::string("no part type ") + name);
    return *type;
  }
  const TPadsPart& Part(const char* name) const {
    const TPadsPart* part = root.Board.FindPart(name);
    if (part == nullptr) throw std::runtime_error(std::string("no part ") + name);
    return *part;
  }
};

std::unique_ptr<Loaded> Load(const std::string& text) {
  auto loaded = std::make_unique<Loaded>();
  TPADSReader reader;
  reader.SetReportManager(&loaded->report);
  EXPECT_TRUE(reader.LoadText(loaded->root, text, "parts.asc"));
  return loaded;
}

struct Case {
  const char* what;
  std::string file;  // header, sections, records
  std::function<void(const Loaded&)> check;
  std::vector<std::string> errors;
  bool checkMessages = true;  // false: the messages belong to the label reader, only the model is checked
};

std::string PartTypeFile(const char* header, const std::string& records, const std::string& after = "*END*\n") {
  return std::string(header) + "\n*PARTTYPE*  ITEMS\n" + records + after;
}

const std::vector<Case>& PartTypeCases() {
  static const std::vector<Case> cases = {
      {"gates, signal pins and 14 pin names over two lines",
       PartTypeFile(kV35,
                    "74HC00 SO14:DIP14 I TTL 0 1 2 14 0\n"
                    "G 0 3\n1.0.I 2.0.I\n3.0.O\n"
                    "SIGPIN 7 GND\nSIGPIN 14 VCC\n"
                    "A1 B1 Y1 GND A2 B2 Y2\nY3 A3 B3 Y4 A4 B4 VCC\n"
                    "NEXT SO8 I X 0 0 0 0 7\n"),
       [](const Loaded& l) {
         const TPADSPartType& t = l.Type("74HC00");
         EXPECT_EQ(t.DecalNames, "SO14:DIP14");
         EXPECT_EQ(t.Units, PadsUnits::Mils);
         EXPECT_EQ(t.Family, "TTL");
         EXPECT_EQ(t.AttributeCount, 0);
         EXPECT_EQ(t.GateCount, 1);
         EXPECT_EQ(t.SignalPinCount, 2);
         EXPECT_EQ(t.PinNameCount, 14);
         ASSERT_EQ(t.PinNames.size(), 14u);
         EXPECT_EQ(t.PinName(1), "A1");
         EXPECT_EQ(t.PinName(8), "Y3");
         EXPECT_EQ(t.PinName(14), "VCC");
         EXPECT_EQ(l.Type("NEXT").Flags, 7);
         EXPECT_TRUE(l.HasEvent("Loaded part type: 74HC00."));
       },
       {}},
      {"four numbers: the older line without an attribute count",
       PartTypeFile(kV2, "RES R0805 RES 1 0 2 9\nG 0 2\n1 2\nA B\n"),
       [](const Loaded& l) {
         const TPADSPartType& t = l.Type("RES");
         EXPECT_EQ(t.Units, PadsUnits::Mils);
         EXPECT_EQ(t.Family, "RES");
         EXPECT_EQ(t.AttributeCount, 0);
         EXPECT_EQ(t.GateCount, 1);
         EXPECT_EQ(t.SignalPinCount, 0);
         EXPECT_EQ(t.PinNameCount, 2);
         EXPECT_EQ(t.Flags, 9);
         EXPECT_EQ(t.PinName(2), "B");
       },
       {}},
      {"units letter M; attribute lines are passed",
       PartTypeFile(kV35, "CAP C0603 M CAP 2 0 0 0 0\n\"Value\" 10n\n\"Tolerance\" 5%\nAFTER C0603 I CAP 0 0 0 0 0\n"),
       [](const Loaded& l) {
         EXPECT_EQ(l.Type("CAP").Units, PadsUnits::Metric);
         EXPECT_EQ(l.Type("CAP").AttributeCount, 2);
         EXPECT_EQ(l.Type("AFTER").Units, PadsUnits::Mils);
       },
       {}},
      {"a bad count discards the part type",
       PartTypeFile(kV35, "BAD D I F x 0 0 0 0\nGOOD D I F 0 0 0 0 0\n"),
       [](const Loaded& l) {
         EXPECT_EQ(l.root.Board.FindPartType("BAD"), nullptr);
         EXPECT_NE(l.root.Board.FindPartType("GOOD"), nullptr);
       },
       {"Expected integer in line: 3 at position 10", "Expected integer in line: 4 at position 0",
        "Expected integer in line: 4 at position 0", "Expected integer in line: 4 at position 0",
        "Error loading part type: BAD.", "Data will be discarded"}},
      {"pin names cut by the next section: the type fails, the section after it is read",
       PartTypeFile(kV35, "CUT D I F 0 0 0 2000000000 0\nP1 P2\n", "*PART*\nU1 CUT 0 0 0 U N 0\n*END*\n"),
       [](const Loaded& l) {
         EXPECT_EQ(l.root.Board.FindPartType("CUT"), nullptr);
         EXPECT_NE(l.root.Board.FindPart("U1"), nullptr);
       },
       {"Error loading part type: CUT.", "Data will be discarded"}},
      {"a gate count without gates does not swallow the next section",
       PartTypeFile(kV35, "NOGATE D I F 0 3 0 0 0\n", "*PART*\nU2 NOGATE 0 0 0 U N 0\n*END*\n"),
       [](const Loaded& l) { EXPECT_NE(l.root.Board.FindPart("U2"), nullptr); },
       {"Error loading part type: NOGATE.", "Data will be discarded"}},
      {"a part type name that differs only in case is discarded",
       PartTypeFile(kV35, "Dup D1 I F 0 0 0 0 0\nDUP D2 I F 0 0 0 0 0\n"),
       [](const Loaded& l) {
         EXPECT_EQ(l.root.Board.PartTypes.Count(), 1);
         EXPECT_EQ(l.Type("dup").DecalNames, "D1");
       },
       {}},
  };
  return cases;
}

std::string PartFile(const char* header, const std::string& records) {
  // Decal headers of V2 have three more numbers.
  const std::string counts = std::string_view(header) == kV2 ? " 0 0 0 0 0 0 0 0\n" : " 0 0 0 0 0\n";
  return std::string(header) + "\n*PARTDECAL*\nSO8 I" + counts + "DIP8 I" + counts + "SOD80 I" + counts +
         "*PARTTYPE*\nLM358 SO8:DIP8 I OPAMP 0 0 0 0 0\n*PART*  ITEMS\n" +
         records + "*END*\n";
}

// Line 1 header, 2 *PARTDECAL*, 3-5 decals, 6 *PARTTYPE*, 7 the type, 8 *PART*, parts from line 9.
const std::vector<Case>& PartCases() {
  static const std::vector<Case> cases = {
      {"a V5 part with a reuse line and two labels",
       PartFile(kV5,
                "U1 LM358 1000 2000 90.000 G M 1 -1 0 -1 2\n"
                ".REUSE. INST1 RPART\n"
                "VALUE 10 20 0 26 50 5 N LEFT UP\nRef.Des.\n"
                "VALUE 30 40 0 26 60 6 N LEFT UP\nPart Type\n"
                "U2 LM358 0 0 0 U N 0\n"),
       [](const Loaded& l) {
         const TPadsPart& p = l.Part("U1");
         EXPECT_EQ(p.PartTypeName, "LM358");
         EXPECT_EQ(p.X, 1000);
         EXPECT_EQ(p.Y, 2000);
         EXPECT_EQ(p.Rotation, 90);
         EXPECT_EQ(p.Glued, 1);
         EXPECT_EQ(p.Mirrored, 1);
         EXPECT_EQ(p.AltDecalIndex, 1);
         EXPECT_EQ(p.ExtraNumber1, -1);
         EXPECT_EQ(p.ExtraNumber2, 0);
         EXPECT_EQ(p.ExtraText, "-1");
         EXPECT_EQ(p.LabelCount, 2);
         EXPECT_EQ(p.ReuseField1(), "INST1");
         EXPECT_EQ(p.ReuseField2(), "RPART");
         ASSERT_EQ(p.Labels.LabelTotal(), 2);
         EXPECT_EQ(p.RefDesX(), 10);
         EXPECT_EQ(p.RefDesHeight(), 50);
         ASSERT_NE(l.root.Board.FindDecalForPart(p), nullptr);
         EXPECT_EQ(l.root.Board.FindDecalForPart(p)->Name, "DIP8");
         EXPECT_EQ(l.Part("U2").Glued, 0);
         EXPECT_EQ(l.Part("U2").Mirrored, 0);
       },
       {}},
      {"a line beginning R after a V3.5 part is passed",
       PartFile(kV35, "U3 LM358@SOD80 0 0 0 U N 0\nR INSTANCE X\nU4 LM358 0 0 0 U N 0\n"),
       [](const Loaded& l) {
         EXPECT_EQ(l.Part("U3").ReuseField1(), "");
         EXPECT_EQ(l.root.Board.FindDecalForPart(l.Part("U3"))->Name, "SOD80");
         EXPECT_NE(l.root.Board.FindPart("U4"), nullptr);
         EXPECT_EQ(l.root.Board.Parts.Count(), 2);
       },
       {}},
      {"a V2 part line carries the designator position",
       PartFile(kV2, "R1 LM358 100 200 0 U N 110 210 90 0\n"),
       [](const Loaded& l) {
         const TPadsPart& p = l.Part("R1");
         EXPECT_EQ(p.LabelX, 110);
         EXPECT_EQ(p.LabelY, 210);
         EXPECT_EQ(p.LabelRotation, 90);
         EXPECT_EQ(p.RefDesX(), 110);
         EXPECT_EQ(p.AltDecalIndex, 0);
       },
       {}},
      {"glue word X: the part is discarded, its line consumed",
       PartFile(kV35, "U5 LM358 0 0 0 X N 0 0 0 W 0\nU6 LM358 0 0 0 U N 0\n"),
       [](const Loaded& l) {
         EXPECT_EQ(l.root.Board.FindPart("U5"), nullptr);
         EXPECT_NE(l.root.Board.FindPart("U6"), nullptr);
       },
       {}},
      {"mirror word X and a bad alternate index",
       PartFile(kV35, "U7 LM358 0 0 0 U X 0\nU8 LM358 0 0 0 U N A\nU9 LM358 0 0 0 U N 0\n"),
       [](const Loaded& l) {
         EXPECT_EQ(l.root.Board.FindPart("U7"), nullptr);
         EXPECT_EQ(l.root.Board.FindPart("U8"), nullptr);
         EXPECT_NE(l.root.Board.FindPart("U9"), nullptr);
       },
       {"Expected integer in line: 10 at position 19"}},
      {"a bad label drops the part",
       PartFile(kV5, "U10 LM358 0 0 0 U N 0 0 0 W 1\nHIDDEN 0 0 0 26 50 5 N LEFT UP\nRef.Des.\nU11 LM358 0 0 0 U N 0\n"),
       [](const Loaded& l) {
         EXPECT_EQ(l.root.Board.FindPart("U10"), nullptr);
         EXPECT_NE(l.root.Board.FindPart("U11"), nullptr);
       },
       {"Error loading label visibility attribute from line: 10"}},
      {"labels cut by the end of the section",
       PartFile(kV5, "U12 LM358 0 0 0 U N 0 0 0 W 3\nVALUE 0 0 0 26 50 5 N LEFT UP\nRef.Des.\n"),
       [](const Loaded& l) { EXPECT_EQ(l.root.Board.FindPart("U12"), nullptr); },
       {},
       false},
      {"a part line without coordinates takes the next line's tokens for glue and mirror",
       PartFile(kV35, "U13 LM358\nU14 LM358 0 0 0 U N 0\nU15 LM358 0 0 0 U N 0\n"),
       [](const Loaded& l) {
         EXPECT_EQ(l.root.Board.FindPart("U13"), nullptr);
         EXPECT_EQ(l.root.Board.FindPart("U14"), nullptr);
         EXPECT_NE(l.root.Board.FindPart("U15"), nullptr);
       },
       {"Expected number in line: 10 at position 0 and found this: **CRLF**",
        "Expected number in line: 10 at position 0 and found this: **CRLF**",
        "Expected number in line: 10 at position 0 and found this: **CRLF**",
        "Expected integer in line: 10 at position 4"}},
  };
  return cases;
}

class PartTypeGrammarTest : public ::testing::TestWithParam<size_t> {};
class PartGrammarTest : public ::testing::TestWithParam<size_t> {};

void CheckCase(const Case& c) {
  SCOPED_TRACE(c.what);
  const auto loaded = Load(c.file);
  c.check(*loaded);
  if (!c.checkMessages) return;
  EXPECT_EQ(loaded->RecordErrors(), c.errors);
  EXPECT_TRUE(loaded->Texts(MessageKind::LoadWarning).empty());
}

TEST_P(PartTypeGrammarTest, Record) { CheckCase(PartTypeCases()[GetParam()]); }
TEST_P(PartGrammarTest, Record) { CheckCase(PartCases()[GetParam()]); }

INSTANTIATE_TEST_SUITE_P(Cases, PartTypeGrammarTest, ::testing::Range<size_t>(0, PartTypeCases().size()));
INSTANTIATE_TEST_SUITE_P(Cases, PartGrammarTest, ::testing::Range<size_t>(0, PartCases().size()));

// A second part of a designator (names compare without regard to case) is dropped, and the report names
// it with its line; a flood of them names the first and counts the rest.
TEST(DuplicatePart, IsDroppedWithAWarningThatNamesIt) {
  test::TReading t;
  ASSERT_TRUE(t.Load("!PADS-POWERPCB-V3.5-MILS! DESIGN DATABASE ASCII FILE 1.0\n*PART*       ITEMS\n"
                     "U1 T 0 0 0 U N 0\nu1 T 10 10 0 U N 0\nU2 T 0 0 0 U N 0\n*END*\n"));
  EXPECT_EQ(t.model.Board.Parts.Count(), 2);
  EXPECT_EQ(t.Warnings(),
            std::vector<std::string>{"Part u1 in line 4 dropped: a part with this designator was read before."});
}

TEST(DuplicatePart, AFloodNamesTheFirstAndCountsTheRest) {
  std::string file = "!PADS-POWERPCB-V3.5-MILS! DESIGN DATABASE ASCII FILE 1.0\n*PART*       ITEMS\n";
  for (int64_t i = 0; i <= TDropCount::kNamed + 5; ++i) file += "U1 T 0 0 0 U N 0\n";
  file += "*END*\n";
  test::TReading t;
  ASSERT_TRUE(t.Load(file));
  const std::vector<std::string> warnings = t.Warnings();
  ASSERT_EQ(warnings.size(), static_cast<size_t>(TDropCount::kNamed) + 1);
  EXPECT_EQ(warnings.front(), "Part U1 in line 4 dropped: a part with this designator was read before.");
  EXPECT_EQ(warnings.back(), "5 more parts with designators read before were dropped.");
}

}  // namespace
}  // namespace kestrane
