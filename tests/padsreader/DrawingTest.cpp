#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "padsreader/ReaderTestSupport.h"

namespace kestrane {
namespace {

using test::Crlf;
using test::TReading;

std::string CaseName(std::string n) {
  for (char& ch : n)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return n;
}

// ---- *LINES* item headers.

struct LineCase {
  const char* name;
  std::vector<std::string_view> lines;  // after the section header
  const char* item;                      // name looked up; empty: nothing loaded
  uint8_t kind;
  double x, y;
  int32_t pieces, texts;
  const char* netName;
  std::vector<const char*> errors;
};

class LineItemTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineItemTest, Header) {
  const LineCase& c = GetParam();
  TReading t;
  t.SetPowerPcb(3, 5);
  std::string text = "*LINES*      LINES ITEMS\r\n\r\n" + Crlf(c.lines) + "*END*\r\n";
  t.Sections(text);
  std::vector<std::string> errors(c.errors.begin(), c.errors.end());
  if (!errors.empty()) {
    errors.push_back("Errors encountered while processing of *LINES* section.");
    errors.push_back("Some data might be discarded. Please check the file.");
  }
  EXPECT_EQ(t.Errors(), errors) << c.name;
  if (*c.item == 0) {
    EXPECT_EQ(t.model.Board.Lines.Count(), 0);
    return;
  }
  const TPADSLine* line = t.model.Board.Lines.Find(c.item);
  ASSERT_NE(line, nullptr) << c.name;
  EXPECT_EQ(line->Kind, c.kind) << c.name;
  EXPECT_EQ(line->X, c.x);
  EXPECT_EQ(line->Y, c.y);
  EXPECT_EQ(line->PieceCount, c.pieces);
  EXPECT_EQ(line->TextCount, c.texts);
  EXPECT_EQ(line->NetName, c.netName) << c.name;
  EXPECT_TRUE(t.HasEvent("Loaded line: " + std::string(c.item) + "."));
}

INSTANTIATE_TEST_SUITE_P(
    Items, LineItemTest,
    ::testing::Values(
        LineCase{"drawing", {"L1 LINES 100 -200 0 0"}, "L1", 0, 100, -200, 0, 0, "", {}},
        LineCase{"named D_ is a drawing item", {"d_width lines 0 0 0"}, "d_width", 6, 0, 0, 0, 0, "", {}},
        LineCase{"board named D_ stays a board", {"D_x BOARD 0 0 0"}, "D_x", 1, 0, 0, 0, 0, "", {}},
        LineCase{"copper reads no texts", {"CU COPPER 1 2 0 5 GND"}, "CU", 2, 1, 2, 0, 0, "GND", {}},
        LineCase{"copper net", {"CU2 COPPER 1 2 0 VCC"}, "CU2", 2, 1, 2, 0, 0, "VCC", {}},
        LineCase{"keepout with a text",
                 {"K KEEPOUT 0 0 0 1", "10 20 0 1 50 5 N LEFT UP", "Keep away"}, "K", 5, 0, 0, 0, 1, "", {}},
        LineCase{"cut and pour outline", {"C COPCUT 0 0 0", "P COPPOUR 0 0 0 0 SIG"}, "P", 4, 0, 0, 0, 0, "SIG", {}},
        LineCase{"unknown kind",
                 {"X WEIRD 0 0 0"}, "", 0, 0, 0, 0, 0, "",
                 {"Unknown line type in line: 3 at position: 2.", "Line kind: WEIRD", "Error loading line object: X.",
                  "Data will be discarded"}},
        LineCase{"bad coordinate",
                 {"B BOARD x 0 0"}, "", 0, 0, 0, 0, 0, "",
                 {"Expected number in line: 3 at position 8 and found this: x",
                  "Expected number in line: 4 at position 0 and found this: **CRLF**",
                  "Expected integer in line: 4 at position 0", "Error loading line object: B.", "Data will be discarded"}},
        LineCase{"first of two names wins", {"L1 LINES 1 1 0", "l1 BOARD 2 2 0"}, "L1", 0, 1, 1, 0, 0, "", {}}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return CaseName(info.param.name); });

TEST(LinesSection, ReuseLineAndTexts) {
  TReading t;
  t.SetPowerPcb(3, 5);
  t.Sections(Crlf({"*LINES*", "L2 LINES 0 0 0 2", ".REUSE. inst sig", "1 2 0 1 50 5 N LEFT UP", "first",
                   "3 4 0 1 50 5 N LEFT DOWN", "second", "*END*"}));
  const TPADSLine* line = t.model.Board.Lines.Find("L2");
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->ReuseField1(), "inst");
  EXPECT_EQ(line->ReuseField2(), "sig");
  ASSERT_EQ(line->Texts.Count(), 2);
  EXPECT_EQ(line->Texts.Get(0)->Content, "first");
  EXPECT_EQ(line->Texts.Get(1)->Content, "second");
  EXPECT_EQ(line->Texts.Get(1)->Owner, line);
  EXPECT_TRUE(t.Errors().empty());
}

TEST(LinesSection, SectionHeaderInsideAnItemEndsIt) {
  TReading t;
  t.SetPowerPcb(3, 5);
  t.Sections(Crlf({"*LINES*", "L1 LINES 0 0 3 0", "OPEN 2 10 1", "0 0", "1 1", "*VIA*", "STD 30 0", "*END*"}));
  const TPADSLine* line = t.model.Board.Lines.Find("L1");
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->PieceCount, 3);
  EXPECT_EQ(line->Pieces.Count(), 1);
  EXPECT_NE(t.model.Board.FindVia("STD"), nullptr);
  EXPECT_TRUE(t.HasEvent("Finished *LINES* section."));
}

// ---- *CLUSTER*.

TEST(ClusterSection, OneLineOrTwo) {
  TReading t;
  t.Sections(Crlf({"*CLUSTER*", "C1 10 20 1 2 3 a b c", "C2 -1.5 2", "4 5 6 x y z", "C3 0 0 bad 2 3 a b c", "*END*"}));
  ASSERT_EQ(t.model.Board.Clusters.Count(), 2);
  for (const char* name : {"C1", "C2"}) {
    const TPadsCluster* c = t.model.Board.Clusters.Find(name);
    ASSERT_NE(c, nullptr) << name;
    EXPECT_EQ(c->ClusterName, name);
    EXPECT_TRUE(c->Name.empty());
  }
  const TPadsCluster& c2 = *t.model.Board.Clusters.Find("C2");
  EXPECT_EQ(c2.X, -1.5);
  EXPECT_EQ(c2.ClusterNumber3, 6);
  EXPECT_EQ(c2.ClusterWord1, "x");
  EXPECT_EQ(c2.ClusterWord3, "z");
  EXPECT_TRUE(t.HasEvent("Loaded cluster: C1."));
  EXPECT_TRUE(t.HasError("Can't load data for cluster: C3"));
}

// ---- *VIA*.

TEST(ViaSection, HeaderFieldsAndWarnings) {
  TReading t;
  t.SetPowerPcb(3, 5);
  t.Sections(Crlf({"*VIA*  ITEMS", "", "STD 30 0", "BLIND 12.5 0 1 2", "BAD x 0", "*END*"}));
  ASSERT_EQ(t.model.Board.Vias.Count(), 2);
  const TPadsVia& std = *t.model.Board.Vias.Find("STD");
  EXPECT_EQ(std.FromViaSection, 1);
  EXPECT_EQ(std.Drill, 30);
  EXPECT_EQ(std.StartLayer, PadsLayer::Top);
  EXPECT_EQ(std.EndLayer, PadsLayer::Bottom);
  const TPadsVia& blind = *t.model.Board.Vias.Find("BLIND");
  EXPECT_EQ(blind.StartLayer, 1);
  EXPECT_EQ(blind.EndLayer, 2);
  EXPECT_TRUE(t.HasWarning("The smallest available values for diameter and hole size will be taken for via: STD"));
  EXPECT_EQ(t.Count(MessageKind::LoadWarning, "Via padstack is unsupported."), 3u);
  EXPECT_TRUE(t.HasEvent("Loaded via: BLIND"));
  EXPECT_TRUE(t.HasError("Error loading data for via: BAD"));
}

// ---- *JUMPER*.

TEST(JumperSection, WithAndWithoutLabels) {
  for (int major : {2, 3}) {
    TReading t;
    t.SetPowerPcb(major, major == 3 ? 5 : -1);
    const std::string record = major == 3 ? "J1 100 200 90 W 1 2 3 1 w2 w3" : "J1 100 200 90 W 1 2 3 w2 w3";
    t.Sections(Crlf({"*JUMPER*", record.c_str(), "VALUE 0 0 0 1 50 5 N LEFT UP", "Ref.Des.", "*END*"}));
    const TPadsJumper* j = t.model.Board.Jumpers.Find("J1");
    ASSERT_NE(j, nullptr) << major;
    EXPECT_EQ(j->X, 100);
    EXPECT_EQ(j->Rotation, 90);
    EXPECT_EQ(j->JumperWord1, "W");
    EXPECT_EQ(j->JumperNumber3, 3);
    EXPECT_EQ(j->JumperWord2, "w2");
    EXPECT_EQ(j->JumperWord3, "w3");
    EXPECT_EQ(j->Labels.LabelTotal(), major == 3 ? 1 : 0);
    EXPECT_TRUE(t.HasEvent("Loaded jumper: J1"));
    EXPECT_EQ(t.Errors().empty(), major == 3) << major;  // V2 reads the label line as a jumper and fails it
  }
}

TEST(JumperSection, BadRecordIsDiscarded) {
  TReading t;
  t.SetPowerPcb(3, 5);
  t.Sections(Crlf({"*JUMPER*", "J1 x 200 90 W 1 2 3 0", "*END*"}));
  EXPECT_EQ(t.model.Board.Jumpers.Count(), 0);
  EXPECT_TRUE(t.HasError("Bad jumper data in line: 4"));  // the word field took the line end
  EXPECT_TRUE(t.HasError("Jumper not loaded."));
}

TEST(JumperSection, LabelCountOnTheLastLineOfTheFile) {
  TReading t;
  t.SetPowerPcb(3, 5);
  t.Sections("*JUMPER*\r\nJ1 100 200 90 W 1 2 3 2000000000");
  EXPECT_EQ(t.model.Board.Jumpers.Count(), 0);
  EXPECT_TRUE(t.HasError("Jumper not loaded."));
  EXPECT_LE(t.Errors().size(), 5u);
}

// ---- *POUR*.

TEST(PourSection, PiecesAndCorners) {
  TReading t;
  t.SetPowerPcb(3, 5);
  t.Sections(Crlf({"*POUR*       POUR ITEMS", "P1 POUROUT 100 200 2 0 w3 GND", "POLY 4 1 10 1", "0 0", "100 0",
                   "100 100 0 900", "0 100", "0 0", "CUTOUT 2 0 5 1", "1 1", "2 2", "P2 HATOUT 0 0 1 0",
                   "POLY 3 0 10 2", "0 0", "bad 1", "5 5", "*END*"}));
  const TPadsPour* p1 = t.model.Board.Pours.Find("P1");
  ASSERT_NE(p1, nullptr);
  EXPECT_EQ(p1->PourType, "POUROUT");
  EXPECT_EQ(p1->PourWord2, "0");
  EXPECT_EQ(p1->PourWord3, "w3");
  EXPECT_EQ(p1->NetName, "GND");
  ASSERT_EQ(p1->Pieces.Count(), 2);
  const auto& poly = static_cast<const TPadsPourPolygon&>(*p1->GetPiece(0));
  EXPECT_EQ(poly.PieceType, "POLY");
  EXPECT_EQ(poly.PointCount, 4);
  EXPECT_EQ(poly.ArcCount, 1);
  EXPECT_EQ(poly.Width, 10);
  EXPECT_EQ(poly.Layer, 1);
  ASSERT_EQ(poly.Corners.Count(), 5);
  EXPECT_EQ(poly.GetCorner(2)->Kind, 1);
  EXPECT_EQ(poly.GetCorner(2)->SweepAngle, 900);
  EXPECT_EQ(poly.GetCorner(3)->Kind, 0);
  EXPECT_EQ(t.Count(MessageKind::LoadEvent, "Loaded arc primitive for pour polygon from line: 7."), 1u);
  // The second pour: its bad second corner fails the piece, and the corner after it is reported too.
  EXPECT_EQ(t.model.Board.Pours.Find("P2"), nullptr);
  EXPECT_EQ(t.Count(MessageKind::LoadError, "Primitive not loaded."), 2u);
  EXPECT_TRUE(t.HasError("Bad pour polygon."));
  EXPECT_TRUE(t.HasError("Error loading pour shape: P2"));
}

}  // namespace
}  // namespace kestrane
