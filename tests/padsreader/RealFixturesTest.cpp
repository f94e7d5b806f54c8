#include <gtest/gtest.h>

#include <string>

#include "padsreader/ReaderTestSupport.h"
#include "tests/support/Paths.h"

namespace kestrane {
namespace {

TEST(RealFixtures, LogoLoadsEveryLineItem) {
  test::TReading t;
  ASSERT_TRUE(t.reader.Load(t.model, test::RealFixture("logo-v2.1-mils.asc")));
  EXPECT_EQ(t.model.FormatVersion, 12);
  EXPECT_EQ(t.model.FileUnits, PadsUnits::Mils);
  EXPECT_EQ(t.model.Board.Lines.Count(), 736);
  const TPADSLine* first = t.model.Board.Lines.Find("JTPOLY00000000");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->X, 76);
  EXPECT_EQ(first->PieceCount, 1);
  ASSERT_EQ(first->Pieces.Count(), 1);
  const TPadsAbstractPolygon& piece = *first->GetPiece(0);
  EXPECT_EQ(piece.Kind, PieceKind::Open);
  EXPECT_EQ(piece.Width, 2);
  EXPECT_EQ(piece.Layer, 26);
  ASSERT_EQ(piece.Corners.Count(), 2);
  EXPECT_EQ(piece.GetCorner(1)->X, 15);
  // Every item has the piece and the corners its header announces.
  for (int32_t i = 0; i < t.model.Board.Lines.Count(); ++i) {
    const TPADSLine& line = *t.model.Board.GetLine(i);
    ASSERT_EQ(line.Pieces.Count(), line.PieceCount) << line.Name;
    for (int32_t k = 0; k < line.Pieces.Count(); ++k) {
      EXPECT_EQ(line.GetPiece(k)->Corners.Count(), line.GetPiece(k)->CornerCount) << line.Name;
    }
  }
  EXPECT_NE(t.model.Board.Lines.Find("JTPOLY00000735"), nullptr);
  EXPECT_TRUE(t.Errors().empty()) << t.Errors().front();
  EXPECT_TRUE(t.HasEvent("Finished *LINES* section."));
}

// Later formats and netlists: read to their end, with their problems reported.
TEST(RealFixtures, OtherFilesLoadWithoutFailing) {
  for (const char* name : {"carrier-v9.5-basic.asc", "carrier-netlist-padspcb.asc", "rf-netlist-v9.4-mils.asc"}) {
    test::TReading t;
    ASSERT_TRUE(t.reader.Load(t.model, test::RealFixture(name))) << name;
    EXPECT_EQ(t.reader.SectionType(), section::End) << name;
  }
}

TEST(RealFixtures, LaterBoardKeepsItsFormatAndSettings) {
  test::TReading t;
  ASSERT_TRUE(t.reader.Load(t.model, test::RealFixture("carrier-v9.5-basic.asc")));
  EXPECT_EQ(t.model.FormatVersion, 15);
  EXPECT_EQ(t.model.Version.Major, 9);
  EXPECT_EQ(t.model.Version.Minor, 5);
  EXPECT_EQ(t.model.FileUnits, PadsUnits::Basic);
  EXPECT_EQ(t.model.LineWidth, 381000);
  EXPECT_GT(t.model.Board.Texts.Count(), 0);
  EXPECT_GT(t.model.Board.Lines.Count(), 0);
}

}  // namespace
}  // namespace kestrane
