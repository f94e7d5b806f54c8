// Free texts and the texts of line items (dimension strings among them).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/editor/Exports.h"
#include "translator/RefusingBoard.h"
#include "translator/RoutesTestSupport.h"

namespace kestrane {
namespace {

using test::Mil;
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

}  // namespace
}  // namespace kestrane
