// Free texts and the texts of line items (dimension strings among them).
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "host/editor/Exports.h"
#include "pcb/PcbclassGroups.h"
#include "translator/RefusingBoard.h"
#include "translator/RoutesTestSupport.h"

namespace kestrane {
namespace {

using test::Mil;
using test::ModernFile;
using test::PadsFile;

class TextsTest : public test::TImportTest {};

TEST_F(TextsTest, AFreeTextIsDrawnAtSixTenthsOfItsHeightAndStroke) {
  Import(PadsFile("*TEXT*       FREE TEXT\n100 200 90 26 100 10 M LEFT UP\nHello board\n"
                  "300 400 0 1 50 5 N LEFT UP\nSecond\n"));
  const std::vector<TPcbText> texts = HostTexts();
  ASSERT_EQ(texts.size(), 2u);
  const TPcbText& t = texts[0];
  EXPECT_EQ(t.Text, "Hello board");
  EXPECT_EQ(t.X, Mil(100));
  EXPECT_EQ(t.Y, Mil(200));
  EXPECT_EQ(t.Size, Mil(60));
  EXPECT_EQ(t.LineWidth, Mil(6));
  EXPECT_EQ(t.Rotation, 90);
  EXPECT_TRUE(t.Mirrored);
  EXPECT_EQ(t.Style, 1);
  EXPECT_EQ(t.Layer, kTopOverlay);
  EXPECT_FALSE(texts[1].Mirrored);
  EXPECT_EQ(texts[1].Layer, kTopLayer);
  EXPECT_EQ(texts[1].Size, Mil(30));
  EXPECT_EQ(Count(MessageKind::ImportEvent, "Text: 'Hello board' added to the board."), 1u);
}

TEST_F(TextsTest, ADimensionStringIsDrawnAtHalfItsHeightBesideItsItem) {
  Import(PadsFile("*LINES*      LINES ITEMS\nDIM LINES 1000 1000 1 1\nOPEN 2 10 26\n0 0\n100 0\n"
                  "10 20 45 26 100 10 M LEFT UP\n100.00\n"));
  EXPECT_EQ(Tracks().size(), 1u);
  const std::vector<TPcbText> texts = HostTexts();
  ASSERT_EQ(texts.size(), 1u);
  const TPcbText& t = texts[0];
  EXPECT_EQ(t.Text, "100.00");
  EXPECT_EQ(t.X, Mil(1010));
  EXPECT_EQ(t.Y, Mil(1020));
  EXPECT_EQ(t.Size, Mil(50));
  EXPECT_EQ(t.LineWidth, Mil(5));
  EXPECT_EQ(t.Rotation, 45);
  EXPECT_FALSE(t.Mirrored);  // texts of line items keep the host's mirror setting
  EXPECT_EQ(t.Layer, kTopOverlay);
}

TEST_F(TextsTest, TextsWithCharactersOutsidePrintableAsciiAreReported) {
  Import(PadsFile("*TEXT*       FREE TEXT\n100 200 0 26 100 10 N LEFT UP\nCaf\xE9\n"
                  "*LINES*      LINES ITEMS\nDIM LINES 0 0 0 1\n10 20 0 26 100 10 N LEFT UP\n5\xB5m\n"));
  EXPECT_EQ(HostTexts().size(), 2u);
  EXPECT_EQ(Plain(MessageKind::ImportError),
            (std::vector<std::string>{"Unsupported characters found in text string: Caf\xE9 at: (100mil; 200mil)",
                                      "Unsupported characters found in dimension string at: (10mil; 20mil)"}));
}

TEST_F(TextsTest, RefusedTextsAreReportedAndDestroyed) {
  test::RefuseOnBoard({kTextObject});
  Read(PadsFile("*TEXT*       FREE TEXT\n100 200 0 26 100 10 N LEFT UP\nRefused\n"
                "*LINES*      LINES ITEMS\nDIM LINES 0 0 0 1\n10 20 0 26 100 10 N LEFT UP\n100.00\n"));
  const bool translated = TranslateWithDialog(design_);
  BindHostFunctions();
  ASSERT_TRUE(translated);
  ASSERT_EQ(test::TRefusingBoard::Refused.size(), 2u);
  for (const int32_t h : test::TRefusingBoard::Refused) EXPECT_EQ(harnix::ObjectKind(h), 0) << h;
  // The free text is reported; a dimension string the board refuses goes without a word.
  EXPECT_EQ(Plain(MessageKind::ImportError),
            (std::vector<std::string>{"Error importing text item: 'Refused", "Text item won't be added to board."}));
}

// ---- Texts and dimensions of the later releases ------------------------------------------------------

std::string FreeText(std::string_view font, std::string_view content) {
  return "*TEXT*       FREE TEXT\n100 200 0 26 100 10 N LEFT UP 0\n" + std::string(font) + "\n" + std::string(content) +
         "\n";
}

constexpr const char* kV10Layers250 = "!PADS-POWERPCB-V10.0-BASIC-250L! DESIGN DATABASE ASCII FILE 1.";

// The new-line marks of a text: `\n` from V4 on; `_` only in the 250-layer files of the other writer of
// the format, which writes no remark lines (PADS writes them into every file, and uses `_` in names).
struct LinesCase {
  const char* name;
  std::string file;
  std::string shown;
  friend void PrintTo(const LinesCase& c, std::ostream* os) { *os << c.name; }
};

class TextLinesTest : public TextsTest, public ::testing::WithParamInterface<LinesCase> {};

TEST_P(TextLinesTest, NewLineMarksBreakTheText) {
  Import(GetParam().file);
  const std::vector<TPcbText> texts = HostTexts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].Text, GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextLinesTest,
    ::testing::Values(
        LinesCase{"BackslashNInAV95File", ModernFile(FreeText("Regular <Romansim Stroke Font>", "First\\nSecond\\nThird")),
                  "First\nSecond\nThird"},
        LinesCase{"UnderscoreInAV95FileIsKept", ModernFile(FreeText("Regular <Romansim Stroke Font>", "ESP32_S3_BOX")),
                  "ESP32_S3_BOX"},
        LinesCase{"UnderscoreInA250LayerFileWithoutRemarks",
                  ModernFile(FreeText("Regular,H=114,D=22 Mothercode", "STEPPER _CONNECTOR"), kV10Layers250),
                  "STEPPER \nCONNECTOR"},
        LinesCase{"UnderscoreInA250LayerFileOfPads",
                  ModernFile("*REMARK* XLOC YLOC ORI LEVEL HEIGHT WIDTH MIRRORED HJUST VJUST\n" +
                                 FreeText("Regular <Romansim Stroke Font>", "ESP32-S3-BOX_SUB"),
                             kV10Layers250),
                  "ESP32-S3-BOX_SUB"},
        LinesCase{"BackslashNBeforeV4IsText",
                  PadsFile("*TEXT*       FREE TEXT\n100 200 0 26 100 10 N LEFT UP\nFirst\\nSecond\n"), "First\\nSecond"}),
    [](const ::testing::TestParamInfo<LinesCase>& info) { return std::string(info.param.name); });

// The font line: a face of its own and a bold or italic style reach the host text's font; the PADS stroke
// fonts are the host's own stroke font, so a regular text in one names no font.
struct FontCase {
  const char* name;
  const char* fontLine;
  const char* face;
  bool bold;
  bool italic;
  friend void PrintTo(const FontCase& c, std::ostream* os) { *os << c.name; }
};

class TextFontTest : public TextsTest, public ::testing::WithParamInterface<FontCase> {};

TEST_P(TextFontTest, FontReachesTheHostText) {
  const FontCase& c = GetParam();
  Import(ModernFile(FreeText(c.fontLine, "Fonted") + "*LINES*      LINES ITEMS\nL1 LINES 1000 1000 0 0 1\n"
                    "10 20 0 26 100 10 N LEFT UP 0\n" + c.fontLine + "\nOf an item\n"));
  std::vector<TPcbText> texts = HostTexts();
  ASSERT_EQ(texts.size(), 2u);
  for (TPcbText& t : texts) {
    SCOPED_TRACE(t.Text);
    ASSERT_EQ(t.UpdateFont(ReadFromHost), 0);
    EXPECT_EQ(t.FontName, c.face);
    EXPECT_EQ(t.Bold, c.bold);
    EXPECT_EQ(t.Italic, c.italic);
    EXPECT_EQ(t.Style, 1);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextFontTest,
    ::testing::Values(FontCase{"StrokeFont", "Regular <Romansim Stroke Font>", "", false, false},
                      FontCase{"SystemFontWithSizes", "Regular,H=112,D=22 Arial", "Arial", false, false},
                      FontCase{"FaceOfSeveralWords", "Regular Bradley Hand ITC", "Bradley Hand ITC", false, false},
                      FontCase{"BoldStrokeFont", "Bold <Romansim Stroke Font>", "", true, false},
                      FontCase{"BoldItalicFace", "BoldItalic Arial", "Arial", true, true}),
    [](const ::testing::TestParamInfo<FontCase>& info) { return std::string(info.param.name); });

TEST_F(TextsTest, CodePageBytesOfALaterReleaseAreKeptWithAWarning) {
  // GBK bytes, as a V10 board of a Chinese designer writes its company's name.
  const std::string gbk = "\xC0\xD6\xF6\xCE\xD0\xC5";
  Import(ModernFile(FreeText("Regular \xBA\xDA\xCC\xE5", gbk), "!PADS-POWERPCB-V10.0-MILS! DESIGN DATABASE ASCII FILE 1.0"));
  const std::vector<TPcbText> texts = HostTexts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].Text, gbk);
  EXPECT_TRUE(Plain(MessageKind::ImportError).empty());
  EXPECT_EQ(Plain(MessageKind::ImportWarning),
            std::vector<std::string>{"WARNING: Characters outside ASCII in text string kept as the file gives them (the "
                                     "code page of its writer): " + gbk + " at: (100mil; 200mil)"});
}

// A dimension item: two base points, the arrow lines from the ends of the dimension line, the arrow heads,
// the extension lines and the value (relative to the item at 1000, 1000): 500 mil measured along X with the
// dimension line 300 mil above.
std::string DimensionItem(std::string_view value) {
  return "*LINES*      LINES ITEMS\nDIM1 LINES 1000 1000 8 0 1\n"
         "BASPNT 2 1 0 26 2048\n0 0\n1 0\nBASPNT 2 1 0 26 2048\n500 0\n501 0\n"
         "ARWLN1 2 5 0 26 2048\n0 300\n200 300\nARWHD1 4 5 0 26 2048\n0 300\n40 310\n40 290\n0 300\n"
         "ARWLN2 2 5 0 26 2048\n500 300\n300 300\nARWHD2 4 5 0 26 2048\n500 300\n460 290\n460 310\n500 300\n"
         "EXTLN1 2 5 0 26 2048\n0 20\n0 320\nEXTLN2 2 5 0 26 2048\n500 20\n500 320\n"
         "220 320 0 26 50 5 N LEFT DOWN 0\nRegular <Romansim Stroke Font>\n" +
         std::string(value) + "\n";
}

TEST_F(TextsTest, ADimensionItemBecomesOneHostDimension) {
  Import(ModernFile(DimensionItem("12.70mm")));
  EXPECT_TRUE(Tracks().empty());
  EXPECT_TRUE(HostTexts().empty());
  const std::vector<TPcbDimension> dimensions = OnBoard<TPcbDimension>(kDimensionObject);
  ASSERT_EQ(dimensions.size(), 1u);
  const TPcbDimension& d = dimensions[0];
  EXPECT_EQ(d.DimensionKind, 0);
  EXPECT_EQ(d.Layer, kTopOverlay);
  EXPECT_EQ(d.X, Mil(1000));
  EXPECT_EQ(d.Y, Mil(1000));
  EXPECT_EQ(d.X2, Mil(1500));
  EXPECT_EQ(d.Y2, Mil(1000));
  EXPECT_EQ(d.LineWidth, Mil(5));
  EXPECT_EQ(d.ArrowSize, Mil(40));
  EXPECT_EQ(d.ExtensionOffset, Mil(20));
  EXPECT_EQ(d.TextX, Mil(1220));
  EXPECT_EQ(d.TextY, Mil(1320));
  EXPECT_EQ(d.TextHeight, Mil(25));
  EXPECT_EQ(d.Prefix, "");
  EXPECT_EQ(d.Suffix, "mm");
  EXPECT_EQ(d.Units, 1);
  EXPECT_EQ(d.Precision, 2);
  ASSERT_EQ(d.References.size(), 2u);
  EXPECT_EQ(d.References[0].X, Mil(1000));
  EXPECT_EQ(d.References[0].Y, Mil(1300));
  EXPECT_EQ(d.References[1].X, Mil(1500));
  EXPECT_EQ(d.References[1].Y, Mil(1300));
  EXPECT_TRUE(Plain(MessageKind::ImportWarning).empty());
  EXPECT_EQ(Count(MessageKind::ImportEvent, "Dimension: '12.70mm' added to the board."), 1u);
}

// The host shows what it measures, in the unit and with the decimals of the file's value; a value that
// disagrees with the geometry (typed over in PADS) is told.
struct DimensionValueCase {
  const char* name;
  const char* value;
  const char* prefix;
  const char* suffix;
  uint8_t units;
  uint8_t precision;
  bool warned;
  friend void PrintTo(const DimensionValueCase& c, std::ostream* os) { *os << c.name; }
};

class DimensionValueTest : public TextsTest, public ::testing::WithParamInterface<DimensionValueCase> {};

TEST_P(DimensionValueTest, ValueAsTheFileWritesIt) {
  const DimensionValueCase& c = GetParam();
  Import(ModernFile(DimensionItem(c.value)));
  const std::vector<TPcbDimension> dimensions = OnBoard<TPcbDimension>(kDimensionObject);
  ASSERT_EQ(dimensions.size(), 1u);
  EXPECT_EQ(dimensions[0].Prefix, c.prefix);
  EXPECT_EQ(dimensions[0].Suffix, c.suffix);
  EXPECT_EQ(dimensions[0].Units, c.units);
  EXPECT_EQ(dimensions[0].Precision, c.precision);
  EXPECT_EQ(Plain(MessageKind::ImportWarning).size(), c.warned ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DimensionValueTest,
    ::testing::Values(DimensionValueCase{"Millimetres", "12.7mm", "", "mm", 1, 1, false},
                      DimensionValueCase{"Mils", "500 mil", "", " mil", 0, 0, false},
                      DimensionValueCase{"WithAPrefix", "W=500.0", "W=", "", 0, 1, false},
                      DimensionValueCase{"TypedOver", "13.00mm", "", "mm", 1, 2, true}),
    [](const ::testing::TestParamInfo<DimensionValueCase>& info) { return std::string(info.param.name); });

TEST_F(TextsTest, TextsOfADimensionBeyondItsValueAreItsNotes) {
  std::string item = DimensionItem("12.70mm") + "20 -50 0 26 50 5 N LEFT DOWN 0\nRegular <Romansim Stroke Font>\nTyp.\n";
  item.replace(item.find("8 0 1\n"), 6, "8 0 2\n");
  Import(ModernFile(item));
  EXPECT_EQ(OnBoard<TPcbDimension>(kDimensionObject).size(), 1u);
  const std::vector<TPcbText> texts = HostTexts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].Text, "Typ.");
  EXPECT_EQ(texts[0].Y, Mil(950));
}

TEST_F(TextsTest, ADimensionWithoutItsArrowLinesStaysLinesAndAText) {
  Import(ModernFile("*LINES*      LINES ITEMS\nDIM2 LINES 0 0 2 0 1\nBASPNT 2 1 0 26 2048\n0 0\n1 0\n"
                    "OPEN 2 5 0 26\n0 0\n100 0\n10 20 0 26 50 5 N LEFT DOWN 0\nRegular <Romansim Stroke Font>\n100\n"));
  EXPECT_TRUE(OnBoard<TPcbDimension>(kDimensionObject).empty());
  EXPECT_EQ(HostTexts().size(), 1u);
  EXPECT_EQ(Tracks().size(), 2u);
}

}  // namespace
}  // namespace kestrane
