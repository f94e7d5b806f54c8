// The track stage: tracks, route arcs and vias of the signals, read from small PADS files and translated
// onto the simulated editor's board.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "host/editor/Exports.h"
#include "translator/RefusingBoard.h"
#include "translator/RoutesTestSupport.h"

namespace kestrane {
namespace {

using test::Mil;
using test::PadsFile;

std::string Route(std::string_view signals) { return std::string(test::kVias) + "*ROUTE*\n" + std::string(signals); }

class RoutesTest : public test::TImportTest {};

TEST_F(RoutesTest, CornersBecomeTracksOnTheLayerAndWidthOfTheirFirstPoint) {
  Import(PadsFile(Route("*SIGNAL* NET1 12 0\nU1.1 U2.1\n"
                        "0 0 1 10 0\n100 0 1 0 0\n100 50 2 6 0 STANDARDVIA\n300 50 2 6 0\n")));
  const std::vector<TPcbTrack> tracks = Tracks();
  ASSERT_EQ(tracks.size(), 3u);
  struct Expected {
    Coord x1, y1, x2, y2, width;
    PcbLayer layer;
  };
  const Expected expected[] = {{0, 0, Mil(100), 0, Mil(10), kTopLayer},
                               {Mil(100), 0, Mil(100), Mil(50), Mil(12), kTopLayer},  // width 0: the signal's
                               {Mil(100), Mil(50), Mil(300), Mil(50), Mil(6), kBottomLayer}};
  for (size_t i = 0; i < tracks.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(tracks[i].X, expected[i].x1);
    EXPECT_EQ(tracks[i].Y, expected[i].y1);
    EXPECT_EQ(tracks[i].X2, expected[i].x2);
    EXPECT_EQ(tracks[i].Y2, expected[i].y2);
    EXPECT_EQ(tracks[i].Width, expected[i].width);
    EXPECT_EQ(tracks[i].Layer, expected[i].layer);
    EXPECT_EQ(tracks[i].Net, NetHandle("NET1"));
  }
  const std::vector<TPcbVia> vias = Vias();
  ASSERT_EQ(vias.size(), 1u);
  EXPECT_EQ(vias[0].X, Mil(100));
  EXPECT_EQ(vias[0].Y, Mil(50));
  EXPECT_EQ(vias[0].Size, Mil(40));
  EXPECT_EQ(vias[0].HoleSize, Mil(20));
  EXPECT_EQ(vias[0].LowLayer, kTopLayer);
  EXPECT_EQ(vias[0].HighLayer, kBottomLayer);
  EXPECT_EQ(vias[0].Net, NetHandle("NET1"));
  EXPECT_EQ(Count(MessageKind::ImportEvent, "Via added to the board at loation:    (100mil; 50mil) ."), 1u);
}

// Two connections of one signal, the second drawn after the first.
struct DuplicateCase {
  const char* name;
  const char* second;  // corner lines of the second connection
  size_t tracks;
  size_t duplicates;
  friend void PrintTo(const DuplicateCase& c, std::ostream* os) { *os << c.name; }
};

class DuplicateTrackTest : public RoutesTest, public ::testing::WithParamInterface<DuplicateCase> {};

TEST_P(DuplicateTrackTest, OnlyTheSameEndsLayerAndWidthAreDropped) {
  const DuplicateCase& c = GetParam();
  Import(PadsFile(Route(std::string("*SIGNAL* NET1 10 0\nU1.1 U2.1\n0 0 1 10 0\n100 20 1 10 0\nU2.1 U1.1\n") +
                        c.second)));
  EXPECT_EQ(Tracks().size(), c.tracks);
  EXPECT_EQ(Count(MessageKind::ImportEvent, "Duplicate track object found, second instance will be removed."),
            c.duplicates);
  EXPECT_EQ(Count(MessageKind::ImportEvent, "Track position: (0mil; 0mil) to 100mil; 20mil) ."), c.duplicates);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DuplicateTrackTest,
    ::testing::Values(DuplicateCase{"Same", "0 0 1 10 0\n100 20 1 10 0\n", 1, 1},
                      DuplicateCase{"Reversed", "100 20 1 10 0\n0 0 1 10 0\n", 1, 1},
                      DuplicateCase{"OtherWidth", "0 0 1 12 0\n100 20 1 12 0\n", 2, 0},
                      DuplicateCase{"OtherLayer", "0 0 2 10 0\n100 20 2 10 0\n", 2, 0},
                      DuplicateCase{"SharedStartOnly", "0 0 1 10 0\n100 30 1 10 0\n", 2, 0}),
    [](const ::testing::TestParamInfo<DuplicateCase>& info) { return std::string(info.param.name); });

TEST_F(RoutesTest, ALayerChangeWithoutViaGetsTheStandardViaWhenAskedFor) {
  const std::string file = PadsFile(Route("*SIGNAL* NET1 10 0\nU1.1 U2.1\n0 0 1 10 0\n100 0 2 10 0\n200 0 2 10 0\n"));
  Import(file);
  const std::vector<TPcbVia> vias = Vias();
  ASSERT_EQ(vias.size(), 1u);
  EXPECT_EQ(vias[0].X, Mil(100));
  EXPECT_EQ(vias[0].Y, 0);
  EXPECT_EQ(vias[0].Size, Mil(40));
  EXPECT_EQ(vias[0].HoleSize, Mil(20));
  EXPECT_EQ(Count(MessageKind::ImportEvent, "Via added to the board at loation:    (100mil; 0mil) ."), 0u);
  EXPECT_EQ(Count(MessageKind::ImportEvent, "Missing via added to the board at location:    (100mil; 0mil) ."), 1u);
  EXPECT_EQ(Tracks().size(), 2u);
}

TEST_F(RoutesTest, NoMissingViaWhenTheOptionIsOff) {
  User({"--uncheck", "chbAddMissingVia"});
  Import(PadsFile(Route("*SIGNAL* NET1 10 0\nU1.1 U2.1\n0 0 1 10 0\n100 0 2 10 0\n200 0 2 10 0\n")));
  EXPECT_TRUE(Vias().empty());
  EXPECT_EQ(Tracks().size(), 2u);
}

TEST_F(RoutesTest, CornersOnLayerZeroOrThirtyOneMakeNoMissingViaAndLayerZeroDrawsNothing) {
  Import(PadsFile(Route("*SIGNAL* NET1 10 0\nU1.1 U2.1\n0 0 1 10 0\n100 0 0 10 0\n200 0 2 10 0\n300 0 31 10 0\n")));
  EXPECT_TRUE(Vias().empty());
  // 0-100 on Top; 100-200 starts on layer 0: nothing; 200-300 on Bottom.
  const std::vector<TPcbTrack> tracks = Tracks();
  ASSERT_EQ(tracks.size(), 2u);
  EXPECT_EQ(tracks[0].X2, Mil(100));
  EXPECT_EQ(tracks[1].X, Mil(200));
  EXPECT_EQ(tracks[1].X2, Mil(300));
  EXPECT_EQ(tracks[1].Layer, kBottomLayer);
}

TEST_F(RoutesTest, AMissingViaWithoutDefinitionIsReportedUnderTheStandardName) {
  // The letter form of older corners names the bottom layer "B"; its default via is BURIEDVIA, which this
  // file does not define.
  Import(PadsFile(Route("*SIGNAL* NET1 10 0\nU1.1 U2.1\n0 0 1 10 0\n100 0 B2 10\n200 0 B2 10\n")));
  EXPECT_TRUE(Vias().empty());
  EXPECT_EQ(Count(MessageKind::ImportError, "Can't find PADS  via with name: 'STANDARDVIA', for autoplacement option."),
            1u);
}

TEST_F(RoutesTest, AViaWhereTheSameDrillAlreadyStandsIsDroppedSilently) {
  Import(PadsFile(Route("*SIGNAL* NET1 10 0\nU1.1 U2.1\n0 0 1 10 0\n100 0 2 10 0 STANDARDVIA\n200 0 2 10 0\n"
                        "U2.1 U1.1\n0 100 1 10 0\n100 0 2 10 0 STANDARDVIA\n100 -100 2 10 0\n"
                        "U1.1 U2.1\n0 -100 1 10 0\n100 0 2 10 0 BIG\n100 -200 2 10 0\n")));
  const std::vector<TPcbVia> vias = Vias();
  ASSERT_EQ(vias.size(), 2u);  // the second standard via is a duplicate, the big one has another drill
  EXPECT_EQ(vias[0].HoleSize, Mil(20));
  EXPECT_EQ(vias[1].HoleSize, Mil(30));
  EXPECT_EQ(vias[1].Size, Mil(60));
  EXPECT_EQ(Count(MessageKind::ImportEvent, "Via added to the board at loation:    (100mil; 0mil) ."), 2u);
  EXPECT_TRUE(Plain(MessageKind::ImportError).empty());
}

TEST_F(RoutesTest, ViasWithTeardropsAreRegisteredWhenTeardropsAreAskedFor) {
  const std::string file = PadsFile(Route("*SIGNAL* NET1 10 0\nU1.1 U2.1\n0 0 1 10 0\n"
                                          "100 0 2 10 0 STANDARDVIA TEARDROP P 10 20\n200 0 2 10 0 BIG\n"));
  Import(file);
  const std::vector<TPcbVia> vias = Vias();
  ASSERT_EQ(vias.size(), 2u);
  EXPECT_EQ(result_.TeardropObjects, std::vector<int32_t>{vias[0].Handle});
}

// A via is selected for teardrops by the rule a pad is: a plain TEARDROP word, or either side's.
struct ViaTeardropCase {
  const char* name;
  const char* words;  // after the via name
  bool registered;
  friend void PrintTo(const ViaTeardropCase& c, std::ostream* os) { *os << c.name; }
};

class ViaTeardropTest : public RoutesTest, public ::testing::WithParamInterface<ViaTeardropCase> {};

TEST_P(ViaTeardropTest, SelectedLikeAPad) {
  const ViaTeardropCase& c = GetParam();
  Import(PadsFile(Route(std::string("*SIGNAL* NET1 10 0\nU1.1 U2.1\n0 0 1 10 0\n100 0 2 10 0 STANDARDVIA") + c.words +
                        "\n200 0 2 10 0\n")));
  const std::vector<TPcbVia> vias = Vias();
  ASSERT_EQ(vias.size(), 1u);
  EXPECT_EQ(result_.TeardropObjects, c.registered ? std::vector<int32_t>{vias[0].Handle} : std::vector<int32_t>{});
}

INSTANTIATE_TEST_SUITE_P(Cases, ViaTeardropTest,
                         ::testing::Values(ViaTeardropCase{"PlainWord", " TEARDROP", true},
                                           ViaTeardropCase{"StartSide", " TEARDROP P 10 20", true},
                                           ViaTeardropCase{"EndSide", " TEARDROP N 10 20", true},
                                           ViaTeardropCase{"None", "", false}),
                         [](const ::testing::TestParamInfo<ViaTeardropCase>& info) { return std::string(info.param.name); });

TEST_F(RoutesTest, AViaTheBoardRefusesIsReportedDestroyedAndGetsNoTeardrop) {
  Read(PadsFile(Route("*SIGNAL* NET1 10 0\nU1.1 U2.1\n0 0 1 10 0\n"
                      "100 0 2 10 0 STANDARDVIA TEARDROP P 10 20\n200 0 2 10 0\n")));
  test::RefuseOnBoard({kViaObject});
  const bool translated = TranslateWithDialog(design_);
  BindHostFunctions();
  ASSERT_TRUE(translated);
  ASSERT_EQ(test::TRefusingBoard::Refused.size(), 1u);
  EXPECT_EQ(harnix::ObjectKind(test::TRefusingBoard::Refused[0]), 0);  // nothing left outside the board
  EXPECT_TRUE(result_.TeardropObjects.empty());
  EXPECT_EQ(Plain(MessageKind::ImportError),
            (std::vector<std::string>{"Error importing via at location:    (100mil; 0mil) .",
                                      "Via won't be added to board."}));
}

TEST_F(RoutesTest, NoTeardropsWhenTheOptionIsOff) {
  User({"--uncheck", "chbGenerateTeardrops"});
  Import(PadsFile(Route("*SIGNAL* NET1 10 0\nU1.1 U2.1\n0 0 1 10 0\n100 0 2 10 0 STANDARDVIA TEARDROP P 10 20\n")));
  EXPECT_EQ(Vias().size(), 1u);
  EXPECT_TRUE(result_.TeardropObjects.empty());
}

TEST_F(RoutesTest, AViaTakesTheSolderMaskOfItsDefinition) {
  // Solder mask pads (PADS layers 21 and 28 without layer data) 10 mil wider than the 40 mil via pads.
  Import(PadsFile("*VIA*        ITEMS\nMASKED 20 5\n-2 40 R\n-1 40 R\n0 40 R\n21 50 R\n28 50 R\n*ROUTE*\n"
                  "*SIGNAL* NET1 10 0\nU1.1 U2.1\n0 0 1 10 0\n100 0 2 10 0 MASKED\n200 0 2 10 0\n"));
  const std::vector<TPcbVia> vias = Vias();
  ASSERT_EQ(vias.size(), 1u);
  TPcbPadCache cache;
  cache.Update(ReadFromHost, vias[0].Handle);
  EXPECT_EQ(cache.SolderMaskExpansion, Mil(5));
  EXPECT_EQ(cache.SolderMaskExpansionMode, TPcbPadCache::kValueGiven);
  EXPECT_EQ(Count(MessageKind::ImportEvent, "Changed 'Solder Mask Expansion' attribute for via at: 100mil; 0mil) ."), 1u);
}

// A route arc: the record before the direction record is its first point, the direction record its
// centre, the next record its end.
struct ArcCase {
  const char* name;
  double startX, startY, endX, endY;
  const char* direction;
  double startAngle, endAngle;  // as the host draws it, counter-clockwise
  friend void PrintTo(const ArcCase& c, std::ostream* os) { *os << c.name; }
};

class RouteArcTest : public RoutesTest, public ::testing::WithParamInterface<ArcCase> {};

TEST_P(RouteArcTest, CentreRadiusAndAngles) {
  const ArcCase& c = GetParam();
  // Centre at 1000, 500; radius 100.
  const std::string corners = std::to_string(1000 + c.startX) + " " + std::to_string(500 + c.startY) +
                              " 1 10 0\n1000 500 1 6 0 " + c.direction + "\n" + std::to_string(1000 + c.endX) +
                              " " + std::to_string(500 + c.endY) + " 1 10 0\n";
  Import(PadsFile(Route("*SIGNAL* NET1 10 0\nU1.1 U2.1\n" + corners)));
  EXPECT_TRUE(Tracks().empty());
  const std::vector<TPcbArc> arcs = Arcs();
  ASSERT_EQ(arcs.size(), 1u);
  EXPECT_EQ(arcs[0].X, Mil(1000));
  EXPECT_EQ(arcs[0].Y, Mil(500));
  EXPECT_EQ(arcs[0].Radius, Mil(100));
  EXPECT_DOUBLE_EQ(arcs[0].StartAngle, c.startAngle);
  EXPECT_DOUBLE_EQ(arcs[0].EndAngle, c.endAngle);
  EXPECT_EQ(arcs[0].LineWidth, Mil(6));
  EXPECT_EQ(arcs[0].Layer, kTopLayer);
  EXPECT_EQ(arcs[0].Net, NetHandle("NET1"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RouteArcTest,
    ::testing::Values(ArcCase{"QuarterCounterClockwise", 100, 0, 0, 100, "CCW", 0, 90},
                      ArcCase{"QuarterClockwise", 0, 100, 100, 0, "CW", 0, 90},
                      ArcCase{"HalfCounterClockwise", 100, 0, -100, 0, "CCW", 0, 180},
                      ArcCase{"HalfClockwise", 100, 0, -100, 0, "CW", 180, 0}),
    [](const ::testing::TestParamInfo<ArcCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kestrane
