// Texts, labels, pieces, line items, vias, pours and jumpers as the releases after V3.5 write them: each
// case shows the field its release adds, and what the model keeps of it.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "padsreader/ReaderTestSupport.h"
#include "tests/support/Paths.h"

namespace kestrane {
namespace {

using test::Crlf;
using test::TReading;

struct Release {
  int32_t major;
  int32_t minor;
  bool layers250;
  bool vx;
};
constexpr Release kV5{5, 0, false, false};
constexpr Release kV2005{2005, 0, false, false};
constexpr Release kV2005L{2005, 0, true, false};
constexpr Release kV2007{2007, 0, false, false};
constexpr Release kV90{9, 0, false, false};
constexpr Release kV94{9, 4, false, false};
constexpr Release kV95{9, 5, false, false};
constexpr Release kV95L{9, 5, true, false};
constexpr Release kV10L{10, 0, true, false};
constexpr Release kVX{0, -1, false, true};

std::string CaseName(std::string n) {
  for (char& ch : n)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return n;
}

// Reads `lines` as a section of the release, up to an *END* line.
void ReadSection(TReading& t, const Release& release, const std::vector<std::string_view>& lines) {
  t.SetPowerPcbRelease(release.major, release.minor, release.layers250, release.vx);
  t.Sections(Crlf(lines) + "*END*\r\n");
}

size_t UnknownFieldWarnings(const TReading& t) {
  size_t n = 0;
  for (const std::string& w : t.Warnings()) n += w.rfind("Unknown fields at the end of a ", 0) == 0 ? 1 : 0;
  return n;
}

// ---- Free texts: NDIM, the reuse tail, the font line, then the content line.

struct TextCase {
  const char* name;
  Release release;
  std::vector<std::string_view> lines;  // after the section header
  double x;
  int32_t layer;
  uint8_t justification;
  int32_t ndim;
  const char* reuse;  // the reuse instance, empty when none
  const char* style;
  int32_t height, descent;
  const char* face;
  const char* content;
};

class LaterTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(LaterTextTest, RecordReadsIntoOneText) {
  const TextCase& c = GetParam();
  TReading t;
  std::vector<std::string_view> lines{"*TEXT*       FREE TEXT", ""};
  lines.insert(lines.end(), c.lines.begin(), c.lines.end());
  ReadSection(t, c.release, lines);
  EXPECT_TRUE(t.Errors().empty()) << t.Errors().front();
  EXPECT_TRUE(t.Warnings().empty()) << t.Warnings().front();
  ASSERT_EQ(t.model.Board.Texts.Count(), 1);
  const TPadsText& text = *t.model.Board.Texts.Get(0);
  EXPECT_EQ(text.X, c.x);
  EXPECT_EQ(text.Layer, c.layer);
  EXPECT_EQ(text.Justification, c.justification);
  EXPECT_EQ(text.Ndim, c.ndim);
  EXPECT_EQ(text.ReuseField1(), c.reuse);
  EXPECT_EQ(text.Font.Style, c.style);
  EXPECT_EQ(text.Font.Height, c.height);
  EXPECT_EQ(text.Font.Descent, c.descent);
  EXPECT_EQ(text.Font.Face, c.face);
  EXPECT_EQ(text.Content, c.content);
}

INSTANTIATE_TEST_SUITE_P(
    Releases, LaterTextTest,
    ::testing::Values(
        TextCase{"V5 NDIM then content, no font line", kV5,
                 {"    8250000    10200000  90.000 26     1905000      228600 N   LEFT   DOWN 0", "MAIS_FC001"},
                 8250000, 26, 3, 0, "", "", 0, 0, "", "MAIS_FC001"},
        TextCase{"V2005 font face of several words", kV2005L,
                 {"  -92050000   104775000   0.000 26     3810000      381000 N   LEFT   DOWN 0",
                  "Regular Bradley Hand ITC", "bjump.org"},
                 -92050000, 26, 3, 0, "", "Regular", 0, 0, "Bradley Hand ITC", "bjump.org"},
        TextCase{"V2007 centred", kV2007,
                 {"10 20 0.000 1 100 10 N CENTER CENTER 0", "Bold <PADS Stroke Font>", "Mid"},
                 10, 1, 5, 0, "", "Bold", 0, 0, "<PADS Stroke Font>", "Mid"},
        TextCase{"V9.4 reuse instance", kV94,
                 {"10 20 0.000 1 100 10 M RIGHT UP 0 .REUSE. BLOCK1", "Regular <Romansim Stroke Font>", "In block"},
                 10, 1, 7, 0, "BLOCK1", "Regular", 0, 0, "<Romansim Stroke Font>", "In block"},
        TextCase{"V9.5 content with blanks and punctuation", kV95,
                 {"  116967000   -17145000   0.000 25     3810000      381000 N   LEFT   DOWN 0",
                  "Regular <Romansim Stroke Font>", "Hexagon center: (3031.09, 3500)"},
                 116967000, 25, 3, 0, "", "Regular", 0, 0, "<Romansim Stroke Font>", "Hexagon center: (3031.09, 3500)"},
        TextCase{"V10 250L height and descent keys", kV10L,
                 {"  -20071080    27286270   0.000 129     1905000      190500 N   LEFT   DOWN 0",
                  "Regular,H=100,D=14 Arial", "Date"},
                 -20071080, 129, 3, 0, "", "Regular", 100, 14, "Arial", "Date"},
        TextCase{"VX NDIM other than 0", kVX,
                 {"0 0 0.000 2 100 10 N LEFT DOWN 3", "Italic,H=112,D=22 default", "VX"},
                 0, 2, 3, 3, "", "Italic", 112, 22, "default", "VX"}),
    [](const auto& info) { return CaseName(info.param.name); });

TEST(LaterText, FieldsBeyondTheKnownOnesWarnOncePerFile) {
  TReading t;
  ReadSection(t, kV95,
              {"*TEXT*", "", "1 2 0.000 1 100 10 N LEFT DOWN 0 EXTRA 7", "Regular <Romansim Stroke Font>", "A",
               "3 4 0.000 1 100 10 N LEFT DOWN 0 MORE", "Regular <Romansim Stroke Font>", "B"});
  EXPECT_TRUE(t.Errors().empty()) << t.Errors().front();
  ASSERT_EQ(t.model.Board.Texts.Count(), 2);
  EXPECT_EQ(t.model.Board.Texts.Get(0)->Content, "A");
  EXPECT_EQ(t.model.Board.Texts.Get(1)->Content, "B");
  EXPECT_EQ(UnknownFieldWarnings(t), 1u);
}

// ---- Decal texts and labels: the font line sits between the attribute line and the name.

TEST(LaterLabels, DecalTextsAndLabelsKeepFontAndRightReading) {
  TReading t;
  ReadSection(t, kV95,
              {"*PARTDECAL*  ITEMS", "", "SOD523           M 0 0  1  0 0 1 2", "CLOSED 3   152400 0   126 ",
               "-525000 -600000", "-525000 600000", "525000 600000",
               "    -911891    56285625   0.000 24     1905000      190500 N   LEFT   DOWN 0",
               "Regular <Romansim Stroke Font>", "76.0mm",
               "VALUE     -675000      825000   0.000 127      750000       75000 N   LEFT   DOWN",
               "Regular <Romansim Stroke Font>", "Ref.Des.",
               "VALUE           0           0   0.000  1     2250000      225000 N CENTER CENTER ORTHO",
               "Regular,H=112,D=22 Arial", "Part Type"});
  EXPECT_TRUE(t.Errors().empty()) << t.Errors().front();
  const TPADSFootPrint* decal = t.model.Board.Decals.Find("SOD523");
  ASSERT_NE(decal, nullptr);
  ASSERT_EQ(decal->Pieces.Count(), 1);
  EXPECT_EQ(decal->GetPiece(0)->Layer, 126);
  ASSERT_EQ(decal->Texts.Count(), 1);
  EXPECT_EQ(decal->Texts.Get(0)->Content, "76.0mm");
  EXPECT_EQ(decal->Texts.Get(0)->Layer, 24);
  ASSERT_EQ(decal->Labels.LabelTotal(), 2);
  const TPadsLabel& first = *decal->Labels.GetLabel(0);
  EXPECT_EQ(first.Content, "Ref.Des.");
  EXPECT_EQ(first.Layer, 127);
  EXPECT_EQ(first.Font.Face, "<Romansim Stroke Font>");
  EXPECT_EQ(first.RightReading, TPadsLabel::RightReadings::NoneSet);
  const TPadsLabel& second = *decal->Labels.GetLabel(1);
  EXPECT_EQ(second.Content, "Part Type");
  EXPECT_EQ(second.Justification, 5);
  EXPECT_EQ(second.RightReading, TPadsLabel::RightReadings::Ortho);
  EXPECT_EQ(second.Font.Height, 112);
  EXPECT_EQ(second.Font.Face, "Arial");
}

// A V4/V5 label has no font line: its name follows the attribute line.
TEST(LaterLabels, LabelsWithoutFontLines) {
  TReading t;
  ReadSection(t, kV5,
              {"*PARTDECAL*  ITEMS", "", "R0402 I 0 0 0 0 0 0 2", "VALUE 0 10 0.000 1 50 5 N LEFT DOWN", "Ref.Des.",
               "VALUE 0 -10 0.000 1 50 5 N LEFT UP", "Part Type"});
  EXPECT_TRUE(t.Errors().empty()) << t.Errors().front();
  const TPADSFootPrint* decal = t.model.Board.Decals.Find("R0402");
  ASSERT_NE(decal, nullptr);
  ASSERT_EQ(decal->Labels.LabelTotal(), 2);
  EXPECT_EQ(decal->Labels.GetLabel(0)->Content, "Ref.Des.");
  EXPECT_EQ(decal->Labels.GetLabel(1)->Content, "Part Type");
  EXPECT_EQ(decal->Labels.GetLabel(1)->Font.Style, "");
}

// ---- Piece lines: line style before the level, the field after it by the piece kind.

struct PieceCase {
  const char* name;
  Release release;
  bool inDecal;
  std::vector<std::string_view> pieceLines;  // one piece and its corners
  uint8_t kind;
  int32_t layer;
  int16_t lineStyle;
  int32_t pinNumber;
  uint8_t restrictions;
  int32_t dimensionFlags;
  int32_t corners;
};

class LaterPieceTest : public ::testing::TestWithParam<PieceCase> {};

TEST_P(LaterPieceTest, FieldsByRelease) {
  const PieceCase& c = GetParam();
  TReading t;
  std::vector<std::string_view> lines;
  if (c.inDecal) {
    lines = {"*PARTDECAL*  ITEMS", "", "DEC M 0 0 1 0 0 0 0"};
  } else {
    lines = {"*LINES*      LINES ITEMS", ""};
    lines.push_back(c.release.major == 5 || c.release.major == 2005 ? "ITEM LINES 0 0 1" : "ITEM LINES 0 0 1 0");
  }
  lines.insert(lines.end(), c.pieceLines.begin(), c.pieceLines.end());
  ReadSection(t, c.release, lines);
  EXPECT_TRUE(t.Errors().empty()) << t.Errors().front();
  EXPECT_EQ(UnknownFieldWarnings(t), 0u);
  const TPadsAbstractComplexPolygon* shape = nullptr;
  if (c.inDecal) {
    shape = t.model.Board.Decals.Find("DEC");
  } else {
    shape = t.model.Board.Lines.Find("ITEM");
  }
  ASSERT_NE(shape, nullptr);
  ASSERT_EQ(shape->Pieces.Count(), 1);
  const auto& piece = static_cast<const TPadsLinePolygon&>(*shape->GetPiece(0));
  EXPECT_EQ(piece.Kind, c.kind);
  EXPECT_EQ(piece.Layer, c.layer);
  EXPECT_EQ(piece.LineStyle, c.lineStyle);
  EXPECT_EQ(piece.PinNumber, c.pinNumber);
  EXPECT_EQ(piece.Restrictions, c.restrictions);
  EXPECT_EQ(piece.DimensionFlags, c.dimensionFlags);
  EXPECT_EQ(piece.Corners.Count(), c.corners);
  EXPECT_EQ(piece.Tag, "");
}

using R = TPadsLinePolygon::Restriction;
INSTANTIATE_TEST_SUITE_P(
    Releases, LaterPieceTest,
    ::testing::Values(
        PieceCase{"V2007 closed on its level", kV2007, false, {"CLOSED 2   952500 15", "0 0", "10 10"},
                  PieceKind::Closed, 15, 0, -1, 0, 0, 2},
        PieceCase{"V9.0 keepout letters after the level", kV90, false, {"KPTCIR 2 0 2 RC", "0 0", "10 0"},
                  PieceKind::KeepoutCircle, 2, 0, -1, R::Route | R::Copper, 0, 2},
        PieceCase{"V9.4 line style before the level", kV94, false, {"CLOSED 2   374904 3 27", "0 0", "10 10"},
                  PieceKind::Closed, 27, 3, -1, 0, 0, 2},
        PieceCase{"V9.4 keepout restriction after style and level", kV94, false, {"KPTCLS 2 0 0 1 C", "0 0", "1 1"},
                  PieceKind::KeepoutClosed, 1, 0, -1, R::Copper, 0, 2},
        PieceCase{"V9.5 keepout letters with A", kV95, false, {"KPTCLS 2 0 0 0 PHRCVTA", "0 0", "1 1"},
                  PieceKind::KeepoutClosed, 0, 0, -1,
                  R::Placement | R::Height | R::Route | R::Copper | R::Via | R::TestPoint | R::Accordion, 0, 2},
        PieceCase{"V9.5 dimension part in a line item", kV95L, false, {"BASPNT 2   38100 0   24   4096", "0 0", "1000 0"},
                  PieceKind::BasePoint, 24, 0, -1, 0, 4096, 2},
        PieceCase{"V10 arrow head", kV10L, false, {"ARWHD2 2   381000 0   125  2048", "0 0", "1 1"},
                  PieceKind::ArrowHead2, 125, 0, -1, 0, 2048, 2},
        PieceCase{"V5 extension line (no line style)", kV5, false, {"EXTLN1 2   190500 24   4096", "0 0", "1 1"},
                  PieceKind::ExtensionLine1, 24, 0, -1, 0, 4096, 2},
        PieceCase{"V2005 decal copper with its terminal", kV2005, true, {"COPCLS 2 15000 1 3", "0 0", "1 1"},
                  PieceKind::CopClosed, 1, 0, 3, 0, 0, 2},
        PieceCase{"V9.4 decal copper terminal 0", kV94, true, {"COPCLS 2 15000 0 1 0", "0 0", "1 1"},
                  PieceKind::CopClosed, 1, 0, 0, 0, 0, 2},
        PieceCase{"V9.5 decal outline on a documentation level", kV95L, true, {"CLOSED 2   299847 0   26", "0 0", "1 1"},
                  PieceKind::Closed, 26, 0, -1, 0, 0, 2},
        PieceCase{"V10 dimension part in a decal", kV10L, true, {"ARWLN1 2   190500 0   24   4096", "0 0", "0 9"},
                  PieceKind::ArrowLine1, 24, 0, -1, 0, 4096, 2},
        PieceCase{"VX decal keepout", kVX, true, {"KPTCLS 2 0 0 1 V", "0 0", "1 1"}, PieceKind::KeepoutClosed, 1, 0,
                  -1, R::Via, 0, 2}),
    [](const auto& info) { return CaseName(info.param.name); });

// TAG records open and close groups; they hold no corners and are not pieces themselves.
TEST(LaterPieces, TagRecordsGroupThePiecesBetweenThem) {
  TReading t;
  ReadSection(t, kV95,
              {"*PARTDECAL*  ITEMS", "", "SN65 M 0 0 7 0 0 0 0", "OPEN 2 1000 0 26", "0 0", "1 1",
               "TAG    0   0   0   1   ", "CLOSED 2 1000 0 20", "0 0", "2 2", "OPEN 2 1000 0 20", "0 0", "3 3",
               "TAG    0   0   0   0   ", "TAG 0 0 0 1", "OPEN 2 1000 0 1", "0 0", "4 4"});
  EXPECT_TRUE(t.Errors().empty()) << t.Errors().front();
  const TPADSFootPrint* decal = t.model.Board.Decals.Find("SN65");
  ASSERT_NE(decal, nullptr);
  ASSERT_EQ(decal->Pieces.Count(), 4);
  EXPECT_EQ(decal->TagGroupCount, 2);
  EXPECT_EQ(decal->GetPiece(0)->TagGroup, 0);
  EXPECT_EQ(decal->GetPiece(1)->TagGroup, 1);
  EXPECT_EQ(decal->GetPiece(2)->TagGroup, 1);
  EXPECT_EQ(decal->GetPiece(3)->TagGroup, 2);
  EXPECT_EQ(decal->GetPiece(1)->Layer, 20);
}

// Releases without TAG records keep the word an unknown piece kind, as before.
TEST(LaterPieces, TagBeforeItsReleaseIsAnUnknownPiece) {
  TReading t;
  ReadSection(t, kV90, {"*PARTDECAL*  ITEMS", "", "SN65 M 0 0 1 0 0 0 0", "TAG 0 0 1"});
  EXPECT_TRUE(t.HasError("Unknown graphic object type: TAG."));
}

// ---- *LINES* item headers.

struct LineHeaderCase {
  const char* name;
  Release release;
  std::vector<std::string_view> lines;
  const char* item;
  uint8_t kind;
  int32_t flags;
  int32_t texts;
  const char* netName;
  bool dimension;
};

class LaterLineItemTest : public ::testing::TestWithParam<LineHeaderCase> {};

TEST_P(LaterLineItemTest, HeaderByRelease) {
  const LineHeaderCase& c = GetParam();
  TReading t;
  std::vector<std::string_view> lines{"*LINES*      LINES ITEMS", ""};
  lines.insert(lines.end(), c.lines.begin(), c.lines.end());
  ReadSection(t, c.release, lines);
  EXPECT_TRUE(t.Errors().empty()) << t.Errors().front();
  ASSERT_EQ(t.model.Board.Lines.Count(), 1);
  const TPADSLine* line = t.model.Board.Lines.Find(c.item);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->Kind, c.kind);
  EXPECT_EQ(line->Flags, c.flags);
  EXPECT_EQ(line->TextCount, c.texts);
  EXPECT_EQ(line->Texts.Count(), c.texts);
  EXPECT_EQ(line->NetName, c.netName);
  EXPECT_EQ(line->IsDimension(), c.dimension);
}

INSTANTIATE_TEST_SUITE_P(
    Releases, LaterLineItemTest,
    ::testing::Values(
        LineHeaderCase{"V5 text count", kV5,
                       {"DIM83515280 LINES 282498 22020000 1 1", "BASPNT 2 38100 24 4096", "0 0", "1000 0",
                        "10 20 0.000 24 100 10 N LEFT DOWN 0", "76.0mm"},
                       "DIM83515280", LineKind::Lines, 0, 1, "", true},
        LineHeaderCase{"V2005 net in the sixth field", kV2005L,
                       {"DRW8111822       COPPER   -214196923 1980249 1   $$$8762     ", "COPCLS 2  381000 1   ",
                        "0 0", "1 1"},
                       "DRW8111822", LineKind::Copper, 0, 0, "$$$8762", false},
        LineHeaderCase{"V2007 flags then the text count", kV2007,
                       {"DIM7579012 LINES 0 247650000 0 0 1", "10 20 0.000 24 100 10 N LEFT DOWN 0",
                        "Regular <PADS Stroke Font>", "1.00"},
                       "DIM7579012", LineKind::Lines, 0, 1, "", false},
        LineHeaderCase{"V2007 copper flags then net", kV2007, {"DRW66110231 COPPER 9448800 72313800 0 0 GND"},
                       "DRW66110231", LineKind::Copper, 0, 0, "GND", false},
        LineHeaderCase{"V9.5 flags other than 0", kV95, {"DRW1 LINES 0 0 0 8"}, "DRW1", LineKind::Lines, 8, 0, "",
                       false},
        LineHeaderCase{"V9.5 route restriction item", kV95, {"KO RESTRICTROUTE 0 0 0 0"}, "KO",
                       LineKind::RestrictRoute, 0, 0, "", false},
        LineHeaderCase{"V10 placement keepout item", kV10L, {"KP PLACEMENT_KEEPOUT 0 0 0 0"}, "KP",
                       LineKind::PlacementKeepout, 0, 0, "", false},
        LineHeaderCase{"V10 copper of another tool's export", kV10L,
                       {"line2 COPPER 61912309 100012310 1 0 S$11204", "COPOPN 2 381000 0 126", "0 0", "1 1"},
                       "line2", LineKind::Copper, 0, 0, "S$11204", false}),
    [](const auto& info) { return CaseName(info.param.name); });

// A whole dimension item as V9.5 writes it: eight parts, then its text with a font line.
TEST(LaterLineItems, DimensionItemKeepsItsParts) {
  TReading t;
  ReadSection(t, kV95L,
              {"*LINES*      LINES ITEMS", "", "DIM31440800      LINES    41020800 -23809500 8   0 1",
               "BASPNT 2   38100 0   24   4096", "0      0     ", "1000   0     ", "BASPNT 2   38100 0   24   4096",
               "0      114000000", "1000   114000000", "ARWLN1 2   190500 0   24   4096", "2032200 0     ",
               "2032200 55142625", "ARWHD1 4   190500 0   24   4096", "2032200 0     ", "1651200 1905000",
               "2413200 1905000", "2032200 0     ", "ARWLN2 2   190500 0   24   4096", "2032200 114000000",
               "2032200 58857375", "ARWHD2 4   190500 0   24   4096", "2032200 114000000", "2413200 112095000",
               "1651200 112095000", "2032200 114000000", "EXTLN1 2   190500 0   24   4096", "762000 0     ",
               "2794200 0     ", "EXTLN2 2   190500 0   24   4096", "762000 114000000", "2794200 114000000",
               "    -911891    56285625   0.000 24     1905000      190500 N   LEFT   DOWN 0",
               "Regular <Romansim Stroke Font>", "76.0mm", "", "D56131559        LINES    24810000 55095000 1   0",
               "CIRCLE 2   38100 0   127 ", "-750000 0     ", "750000 0     "});
  EXPECT_TRUE(t.Errors().empty()) << t.Errors().front();
  ASSERT_EQ(t.model.Board.Lines.Count(), 2);
  const TPADSLine* dim = t.model.Board.Lines.Find("DIM31440800");
  ASSERT_NE(dim, nullptr);
  EXPECT_TRUE(dim->IsDimension());
  ASSERT_EQ(dim->Pieces.Count(), 8);
  const uint8_t kinds[] = {PieceKind::BasePoint,  PieceKind::BasePoint,  PieceKind::ArrowLine1,
                           PieceKind::ArrowHead1, PieceKind::ArrowLine2, PieceKind::ArrowHead2,
                           PieceKind::ExtensionLine1, PieceKind::ExtensionLine2};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(dim->GetPiece(i)->Kind, kinds[i]) << i;
    EXPECT_EQ(dim->GetPiece(i)->Layer, 24) << i;
  }
  EXPECT_EQ(dim->GetPiece(3)->Corners.Count(), 4);
  ASSERT_EQ(dim->Texts.Count(), 1);
  EXPECT_EQ(dim->Texts.Get(0)->Content, "76.0mm");
  const TPADSLine* circle = t.model.Board.Lines.Find("D56131559");
  ASSERT_NE(circle, nullptr);
  EXPECT_FALSE(circle->IsDimension());
  EXPECT_EQ(circle->GetPiece(0)->Layer, 127);
}

// ---- *VIA*: spans, and thermal rows whose outer diameter comes first from V9.5 on.

struct ViaCase {
  const char* name;
  Release release;
  std::vector<std::string_view> lines;
  int32_t start, end;
  double thermalRotation, thermalLength;  // of the RT row
};

class LaterViaTest : public ::testing::TestWithParam<ViaCase> {};

TEST_P(LaterViaTest, SpanAndThermalRow) {
  const ViaCase& c = GetParam();
  TReading t;
  std::vector<std::string_view> lines{"*VIA*  ITEMS", ""};
  lines.insert(lines.end(), c.lines.begin(), c.lines.end());
  ReadSection(t, c.release, lines);
  EXPECT_TRUE(t.Errors().empty()) << t.Errors().front();
  const TPadsVia* via = t.model.Board.Vias.Find("V1");
  ASSERT_NE(via, nullptr);
  EXPECT_EQ(via->StartLayer, c.start);
  EXPECT_EQ(via->EndLayer, c.end);
  ASSERT_EQ(via->Pads.Count(), 3);
  const TPad& thermal = *via->Pads.Get(1);
  EXPECT_EQ(thermal.Shape, PadShape::RT);
  EXPECT_EQ(thermal.ThermalRotation, c.thermalRotation);
  EXPECT_EQ(thermal.Length, c.thermalLength);
  EXPECT_EQ(thermal.SpokeWidth, 571500);
  EXPECT_EQ(thermal.SpokeCount, 4);
}

INSTANTIATE_TEST_SUITE_P(
    Releases, LaterViaTest,
    ::testing::Values(
        ViaCase{"V9.0 angle first", kV90, {"V1 762000 3", "-2 1524000 R", "-1 1524000 RT 45 2286000 571500 4",
                                           "0 1524000 R"},
                PadsLayer::Top, PadsLayer::Bottom, 45, 2286000},
        ViaCase{"V9.5 outer diameter first", kV95, {"V1    762000 3", "-2 1524000 R", "-1 1524000 RT 2286000  45 571500  4",
                                                    "0 1524000 R"},
                PadsLayer::Top, PadsLayer::Bottom, 45, 2286000},
        ViaCase{"V10 blind span", kV10L, {"V1 450000 3 1 3", "-2 750000 R", "-1 750000 RT 1000000 90 571500 4",
                                          "0 750000 R"},
                1, 3, 90, 1000000}),
    [](const auto& info) { return CaseName(info.param.name); });

// ---- *POUR*: record kinds, owners, hatch and priority; pieces with arc lines.

struct PourCase {
  const char* name;
  Release release;
  std::vector<std::string_view> lines;
  const char* pour;
  uint8_t kind;
  int32_t flags;
  const char* owner;
  const char* net;
  double hatchGrid, hatchRadius;
  int32_t priority;
  uint8_t pieceKind;
  int32_t corners;
};

class LaterPourTest : public ::testing::TestWithParam<PourCase> {};

TEST_P(LaterPourTest, HeaderAndPiece) {
  const PourCase& c = GetParam();
  TReading t;
  std::vector<std::string_view> lines{"*POUR*       POUR ITEMS", ""};
  lines.insert(lines.end(), c.lines.begin(), c.lines.end());
  ReadSection(t, c.release, lines);
  EXPECT_TRUE(t.Errors().empty()) << t.Errors().front();
  EXPECT_EQ(UnknownFieldWarnings(t), 0u);
  const TPadsPour* pour = t.model.Board.Pours.Find(c.pour);
  ASSERT_NE(pour, nullptr);
  EXPECT_EQ(pour->Kind, c.kind);
  EXPECT_EQ(pour->Flags, c.flags);
  EXPECT_EQ(pour->Owner(), c.owner);
  EXPECT_EQ(pour->NetName, c.net);
  EXPECT_EQ(pour->HatchGrid, c.hatchGrid);
  EXPECT_EQ(pour->HatchRadius, c.hatchRadius);
  EXPECT_EQ(pour->Priority, c.priority);
  ASSERT_EQ(pour->Pieces.Count(), 1);
  const auto& piece = static_cast<const TPadsPourPolygon&>(*pour->GetPiece(0));
  EXPECT_EQ(piece.TypeKind, c.pieceKind);
  EXPECT_EQ(piece.Corners.Count(), c.corners);
}

INSTANTIATE_TEST_SUITE_P(
    Releases, LaterPourTest,
    ::testing::Values(
        PourCase{"V9.5 outline with hatch and priority", kV95,
                 {"POR10773878 POUROUT 63246000 -3048000 1 32 POR10773878 +3V3 -1 0.000000 1", "POLY 3 1 381000 4",
                  "0 0", "10 0", "-681595393 -652867993 743 -91", "10 10"},
                 "POR10773878", PourKind::Outline, 32, "POR10773878", "+3V3", -1, 0, 1, PourPieceKind::Poly, 4},
        PourCase{"V9.5 fill owned by its pour", kV95L,
                 {"ANP000000 HATOUT 685800000 685800000 1 8 POR43529028", "SEG 2 0 0 4", "0 0", "10 0"},
                 "ANP000000", PourKind::Hatch, 8, "POR43529028", "", 0, 0, 0, PourPieceKind::Segments, 2},
        PourCase{"V10 void in a fill", kV10L,
                 {"ANP000003 VOIDOUT 685800000 685800000 1 128 ANP000002", "CIRCLE 2 0 190500 2", "0 0", "10 0"},
                 "ANP000003", PourKind::Void, 128, "ANP000002", "", 0, 0, 0, PourPieceKind::Circle, 2},
        PourCase{"V10 via thermal", kV10L,
                 {"ANP000361 VIATHERM 685800000 685800000 1 0 POR43529028 0 0", "SEG 2 0 0 2", "0 0", "1 1"},
                 "ANP000361", PourKind::ViaThermal, 0, "POR43529028", "0", 0, 0, 0, PourPieceKind::Segments, 2},
        PourCase{"V9.5 pad thermal", kV95L,
                 {"ANP000111 PADTHERM 686409600 682678800 1 0 POR58765322 0 0", "SEG 2 0 0 4", "0 0", "1 1"},
                 "ANP000111", PourKind::PadThermal, 0, "POR58765322", "0", 0, 0, 0, PourPieceKind::Segments, 2},
        PourCase{"V2005 outline with hatch radius and priority", kV2005L,
                 {"POR17977852 POUROUT -169464624 63162631 1 0 POR17977852 PADJ_ASIC_IO -1 0.500000 2",
                  "POLY 2 0 381000 6", "0 0", "1 1"},
                 "POR17977852", PourKind::Outline, 0, "POR17977852", "PADJ_ASIC_IO", -1, 0.5, 2, PourPieceKind::Poly, 2},
        PourCase{"VX cut-out piece", kVX, {"P1 POUROUT 0 0 1 0 P1 GND", "CUTOUT 2 0 0 1", "0 0", "1 1"}, "P1",
                 PourKind::Outline, 0, "P1", "GND", 0, 0, 0, PourPieceKind::Cutout, 2}),
    [](const auto& info) { return CaseName(info.param.name); });

// ---- *JUMPER*: the definition form of later releases, with labels of three lines.

TEST(LaterJumpers, DefinitionWithLabel) {
  TReading t;
  ReadSection(t, kV95,
              {"*JUMPER*     JUMPER ITEMS", "", "JMP1 VG 1000000 20000000 500000 1 JMPVIA_AAAAA JMPVIA_B",
               "VALUE 0 0 0.000 26 1905000 190500 N LEFT DOWN", "Regular <Romansim Stroke Font>", "Ref.Des."});
  EXPECT_TRUE(t.Errors().empty()) << t.Errors().front();
  const TPadsJumper* jumper = t.model.Board.Jumpers.Find("JMP1");
  ASSERT_NE(jumper, nullptr);
  EXPECT_EQ(jumper->Flags, "VG");
  EXPECT_EQ(jumper->MinLength, 1000000);
  EXPECT_EQ(jumper->MaxLength, 20000000);
  EXPECT_EQ(jumper->LengthIncrement, 500000);
  EXPECT_EQ(jumper->PadStack, "JMPVIA_AAAAA");
  EXPECT_EQ(jumper->EndPadStack, "JMPVIA_B");
  ASSERT_EQ(jumper->Labels.LabelTotal(), 1);
  EXPECT_EQ(jumper->Labels.GetLabel(0)->Content, "Ref.Des.");
}

// ---- The real boards: their drawing sections read whole.

struct PourKindCounts {
  int outline, hatch, voids, padThermal, viaThermal;
};

struct RealCase {
  const char* file;
  int32_t texts;
  int32_t lineItems;
  int32_t dimensions;
  PourKindCounts pours;
};

class RealDrawingTest : public ::testing::TestWithParam<RealCase> {};

TEST_P(RealDrawingTest, CountsOfTheFixturesReadme) {
  const RealCase& c = GetParam();
  TReading t;
  ASSERT_TRUE(t.reader.Load(t.model, test::RealFixture(c.file)));
  for (const char* section : {"*TEXT*", "*LINES*", "*CLUSTER*", "*VIA*", "*JUMPERS*", "*POURS*"}) {
    EXPECT_FALSE(t.HasError("Errors encountered while processing of " + std::string(section) + " section."))
        << section;
  }
  EXPECT_EQ(UnknownFieldWarnings(t), 0u);
  const auto& board = t.model.Board;
  EXPECT_EQ(board.Texts.Count(), c.texts);
  EXPECT_EQ(board.Lines.Count(), c.lineItems);
  int32_t dimensions = 0;
  for (int32_t i = 0; i < board.Lines.Count(); ++i) {
    const TPADSLine& line = *board.GetLine(i);
    dimensions += line.IsDimension() ? 1 : 0;
    EXPECT_EQ(line.Pieces.Count(), line.PieceCount) << line.Name;
    EXPECT_EQ(line.Texts.Count(), line.TextCount) << line.Name;
  }
  EXPECT_EQ(dimensions, c.dimensions);
  PourKindCounts pours{};
  for (int32_t i = 0; i < board.Pours.Count(); ++i) {
    switch (board.Pours.Get(i)->Kind) {
      case PourKind::Outline: ++pours.outline; break;
      case PourKind::Hatch: ++pours.hatch; break;
      case PourKind::Void: ++pours.voids; break;
      case PourKind::PadThermal: ++pours.padThermal; break;
      case PourKind::ViaThermal: ++pours.viaThermal; break;
      default: ADD_FAILURE() << board.Pours.Get(i)->Name; break;
    }
  }
  EXPECT_EQ(pours.outline, c.pours.outline);
  EXPECT_EQ(pours.hatch, c.pours.hatch);
  EXPECT_EQ(pours.voids, c.pours.voids);
  EXPECT_EQ(pours.padThermal, c.pours.padThermal);
  EXPECT_EQ(pours.viaThermal, c.pours.viaThermal);
  for (int32_t i = 0; i < board.Texts.Count(); ++i) {
    EXPECT_FALSE(board.Texts.Get(i)->Content.empty()) << i;
    EXPECT_FALSE(board.Texts.Get(i)->Font.Style.empty()) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Boards, RealDrawingTest,
    ::testing::Values(RealCase{"dock-v9.5-250l.asc", 2, 354, 1, {2, 14, 35, 30, 136}},
                      RealCase{"sub-v10-250l.asc", 13, 123, 2, {2, 2, 16, 16, 222}},
                      RealCase{"claysight-mk2rev-v10-250l.asc", 4, 84, 0, {2, 0, 0, 0, 0}},
                      RealCase{"daughterboards-v2005-250l.asc", 25, 327, 0, {22, 0, 0, 0, 0}}),
    [](const auto& info) { return CaseName(info.param.file); });

TEST(RealDrawing, ConcreteRecords) {
  {
    TReading t;
    ASSERT_TRUE(t.reader.Load(t.model, test::RealFixture("dock-v9.5-250l.asc")));
    const TPadsText& second = *t.model.Board.Texts.Get(1);
    EXPECT_EQ(second.Content, "HF");
    EXPECT_EQ(second.Font.Height, 100);
    EXPECT_EQ(second.Font.Descent, 14);
    const TPADSLine* dim = t.model.Board.Lines.Find("DIM31440800");
    ASSERT_NE(dim, nullptr);
    ASSERT_EQ(dim->Texts.Count(), 1);
    EXPECT_EQ(dim->Texts.Get(0)->Content, "76.0mm");
    EXPECT_EQ(dim->GetPiece(0)->DimensionFlags, 4096);
  }
  {
    TReading t;
    ASSERT_TRUE(t.reader.Load(t.model, test::RealFixture("daughterboards-v2005-250l.asc")));
    const TPADSLine* copper = t.model.Board.Lines.Find("DRW8111822");
    ASSERT_NE(copper, nullptr);
    EXPECT_EQ(copper->NetName, "$$$8762");
    EXPECT_EQ(t.model.Board.Texts.Get(0)->Font.Face, "Bradley Hand ITC");
    EXPECT_EQ(t.model.Board.Texts.Get(0)->Content, "bjump.org");
  }
  {
    TReading t;
    ASSERT_TRUE(t.reader.Load(t.model, test::RealFixture("claysight-mk2rev-v10-250l.asc")));
    const TPadsPour* pour = t.model.Board.Pours.Find("line85");
    ASSERT_NE(pour, nullptr);
    EXPECT_EQ(pour->NetName, "POWER");
    EXPECT_EQ(pour->HatchRadius, 0.5);
    EXPECT_EQ(pour->Priority, 1);
  }
  {
    // The carrier's via thermal rows put the outer diameter first; its decal SN65LVDT14 groups pieces.
    TReading t;
    ASSERT_TRUE(t.reader.Load(t.model, test::RealFixture("carrier-v9.5-basic.asc")));
    const TPadsVia* via = t.model.Board.Vias.Find("VIA_40_20_MIL");
    ASSERT_NE(via, nullptr);
    bool sawThermal = false;
    for (int32_t i = 0; i < via->Pads.Count(); ++i) {
      const TPad& pad = *via->Pads.Get(i);
      if (pad.Shape != PadShape::RT) continue;
      sawThermal = true;
      EXPECT_EQ(pad.Length, 2286000);
      EXPECT_EQ(pad.ThermalRotation, 45);
    }
    EXPECT_TRUE(sawThermal);
    const TPADSFootPrint* decal = t.model.Board.Decals.Find("SN65LVDT14");
    ASSERT_NE(decal, nullptr);
    EXPECT_EQ(decal->TagGroupCount, 1);
    EXPECT_EQ(decal->Labels.LabelTotal(), 2);
  }
}

}  // namespace
}  // namespace kestrane
