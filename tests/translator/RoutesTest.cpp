// The track stage: tracks, route arcs and vias of the signals, read from small PADS files and translated
// onto the simulated editor's board.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "host/editor/Exports.h"
#include "support/Paths.h"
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

// ---- Route corners of the later releases ---------------------------------------------------------------

// The same file as PadsFile written by a later release: the header line of `header` (in mils), then a
// *PCB* section with MAXIMUMLAYER `maxLayer`; `vias` is the *VIA* section (empty for none) and `routes`
// the *ROUTE* section's signals.
std::string LaterFile(std::string_view header, std::string_view vias, std::string_view routes, int maxLayer = 2) {
  std::string text = PadsFile(std::string(vias) + "*ROUTE*\n" + std::string(routes), maxLayer);
  return std::string(header) + text.substr(text.find(' '));
}

constexpr const char* kV95 = "!PADS-POWERPCB-V9.5-MILS!";
constexpr const char* kV2005 = "!PADS-POWERPCB-V2005.0-MILS!";
constexpr const char* kV10 = "!PADS-POWERPCB-V10.0-MILS!";
constexpr const char* kV10Layers250 = "!PADS-POWERPCB-V10.0-MILS-250L!";

// One connection of the later releases: what it draws and the vias it makes.
struct LaterCornerCase {
  const char* name;
  const char* header;
  const char* corners;  // of one connection U1.1 - U2.1 of NET1, whose signal line is "*SIGNAL* NET1 0 -2" + via
  bool addMissingVias;
  std::vector<double> trackEnds;  // the x of each track's second end, in creation order
  std::vector<double> viaX;       // each via's x (all lie at y 0)
  Coord hole = Mil(20);           // of every via
  const char* signalVia = "";
  int maxLayer = 2;
  friend void PrintTo(const LaterCornerCase& c, std::ostream* os) { *os << c.name; }
};

class LaterCornerTest : public RoutesTest, public ::testing::WithParamInterface<LaterCornerCase> {};

TEST_P(LaterCornerTest, TracksAndVias) {
  const LaterCornerCase& c = GetParam();
  if (!c.addMissingVias) User({"--uncheck", "chbAddMissingVia"});
  Import(LaterFile(c.header, test::kVias,
                   std::string("*SIGNAL* NET1 0 -2") + c.signalVia + " ;\nU1.1 U2.1\n" + c.corners, c.maxLayer));
  std::vector<double> ends;
  for (const TPcbTrack& track : Tracks()) ends.push_back(track.X2 / 10000.0);
  EXPECT_EQ(ends, c.trackEnds);
  std::vector<double> viaX;
  for (const TPcbVia& via : Vias()) {
    viaX.push_back(via.X / 10000.0);
    EXPECT_EQ(via.Y, 0);
    EXPECT_EQ(via.HoleSize, c.hole);
    EXPECT_EQ(via.Net, NetHandle("NET1"));
  }
  EXPECT_EQ(viaX, c.viaX);
  EXPECT_TRUE(Plain(MessageKind::ImportError).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LaterCornerTest,
    ::testing::Values(
        // Layer 0 to the same place is a hop: a via there whether or not missing vias are asked for.
        LaterCornerCase{"HopThroughLayerZero", kV95, "0 0 1 10 0\n100 0 0 10 0\n100 0 2 10 0\n200 0 65 10 0\n", false,
                        {100, 200}, {100}},
        // Two corners at one place on two layers: the same.
        LaterCornerCase{"LayerChangeInPlace", kV10, "0 0 1 10 0\n100 0 1 10 0\n100 0 2 10 0\n200 0 65 10 0\n", false,
                        {100, 100, 200}, {100}},
        // A stretch on layer 0 elsewhere is not routed: nothing drawn, no via at either end.
        LaterCornerCase{"UnroutedStretch", kV95, "0 0 1 10 0\n100 0 0 10 0\n200 0 2 10 0\n300 0 65 10 0\n", true,
                        {100, 300}, {}},
        // The end code takes the layer the track arrives on: no missing via at the pad.
        LaterCornerCase{"EndCodeWithMissingVias", kV2005, "0 0 1 10 0\n100 0 1 10 0\n200 0 65 10 0\n", true,
                        {100, 200}, {}},
        LaterCornerCase{"EndCodeAfterANamedVia", kV10,
                        "0 0 1 10 0\n100 0 2 10 65792 STANDARDVIA\n200 0 65 10 0\n", true, {100, 200}, {100}},
        // A route that changes layer where it passes over its own pads makes no via: the pad joins them.
        LaterCornerCase{"HopAtItsOwnPad", kV95, "0 0 1 10 0\n100 0 1 10 0\n0 0 0 10 0\n0 0 2 10 0\n300 0 65 10 0\n",
                        true, {100, 300}, {}},
        LaterCornerCase{"MissingViaAtItsOwnPad", kV95, "0 0 1 10 0\n100 0 1 10 0\n200 0 2 10 0\n300 0 2 10 0\n"
                        "200 0 65 10 0\n", true, {100, 200, 300}, {}},  // the way back is the way there
        LaterCornerCase{"MissingViaElsewhere", kV95, "0 0 1 10 0\n100 0 2 10 0\n200 0 65 10 0\n", true,
                        {100, 200}, {100}},
        // The via the signal line names is the net's: vias without a name take it.
        LaterCornerCase{"HopTakesTheNetsVia", kV10, "0 0 1 10 0\n100 0 0 10 0\n100 0 2 10 0\n200 0 65 10 0\n", false,
                        {100, 200}, {100}, Mil(30), " BIG"},
        LaterCornerCase{"MissingViaTakesTheNetsVia", kV10, "0 0 1 10 0\n100 0 2 10 0\n200 0 65 10 0\n", true,
                        {100, 200}, {100}, Mil(30), " BIG"},
        // Layer 31 is the any-layer code of a space of 30 layers, but a copper layer of a space of 250.
        LaterCornerCase{"LayerThirtyOneOfThirty", kV95, "0 0 30 10 0\n100 0 31 10 0\n200 0 31 10 0\n300 0 65 10 0\n",
                        true, {100, 200, 300}, {}, Mil(20), "", 40},
        LaterCornerCase{"LayerThirtyOneOfTwoHundredFifty", kV10Layers250,
                        "0 0 30 10 0\n100 0 31 10 0\n200 0 31 10 0\n300 0 65 10 0\n", true, {100, 200, 300}, {100},
                        Mil(20), "", 40}),
    [](const ::testing::TestParamInfo<LaterCornerCase>& info) { return std::string(info.param.name); });

// A file that defines none of the vias its layer changes would take: they are made from what it has.
struct StandInCase {
  const char* name;
  const char* vias;
  Coord size, hole;
  const char* warning;
  friend void PrintTo(const StandInCase& c, std::ostream* os) { *os << c.name; }
};

class StandInViaTest : public RoutesTest, public ::testing::WithParamInterface<StandInCase> {};

TEST_P(StandInViaTest, FromTheFilesSmallestViaOrAPlainOne) {
  const StandInCase& c = GetParam();
  Import(LaterFile(kV10, c.vias,
                   "*SIGNAL* NET1 0 -2\nU1.1 U2.1\n0 0 1 10 0\n100 0 0 10 0\n100 0 2 10 0\n200 0 0 10 0\n"
                   "200 0 1 10 0\n300 0 65 10 0\n"));
  const std::vector<TPcbVia> vias = Vias();
  ASSERT_EQ(vias.size(), 2u);
  for (const TPcbVia& via : vias) {
    EXPECT_EQ(via.Size, c.size);
    EXPECT_EQ(via.HoleSize, c.hole);
    EXPECT_EQ(via.LowLayer, kTopLayer);
    EXPECT_EQ(via.HighLayer, kBottomLayer);
  }
  EXPECT_TRUE(Plain(MessageKind::ImportError).empty());
  EXPECT_EQ(Count(MessageKind::ImportWarning, c.warning), 1u);  // once, for both
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StandInViaTest,
    ::testing::Values(StandInCase{"SmallestHole", "*VIA*\nJMPVIA_1 12 3\n-2 24 R\n-1 24 R\n0 24 R\n"
                                                  "V_BIG 30 3\n-2 60 R\n-1 60 R\n0 60 R\n",
                                  Mil(24), Mil(12),
                                  "The file defines no via 'STANDARDVIA': the vias its routes imply are made as "
                                  "'JMPVIA_1'."},
                      StandInCase{"NoViaAtAll", "", Mil(24), Mil(12),
                                  "The file defines no via: the vias its routes imply are made 24 mil with a 12 mil "
                                  "hole."}),
    [](const ::testing::TestParamInfo<StandInCase>& info) { return std::string(info.param.name); });

// The layers a via joins: its drill's start and end layers, else the copper layers of its pad rows.
struct ViaSpanCase {
  const char* name;
  const char* definition;  // of the via V, in a file of four layers
  PcbLayer low, high;
  friend void PrintTo(const ViaSpanCase& c, std::ostream* os) { *os << c.name; }
};

class ViaSpanTest : public RoutesTest, public ::testing::WithParamInterface<ViaSpanCase> {};

TEST_P(ViaSpanTest, LowAndHighLayers) {
  const ViaSpanCase& c = GetParam();
  Import(LaterFile(kV95, std::string("*VIA*\n") + c.definition,
                   "*SIGNAL* NET1 0 -2\nU1.1 U2.1\n0 0 1 10 0\n100 0 2 10 0 V\n200 0 65 10 0\n", 4));
  const std::vector<TPcbVia> vias = Vias();
  ASSERT_EQ(vias.size(), 1u);
  EXPECT_EQ(vias[0].LowLayer, c.low);
  EXPECT_EQ(vias[0].HighLayer, c.high);
  EXPECT_EQ(vias[0].HoleSize, Mil(8));
}

// Mid layers 1 and 2 of the host take PADS layers 2 and 3 of four.
constexpr PcbLayer kMid1 = 2;
constexpr PcbLayer kMid2 = 3;

INSTANTIATE_TEST_SUITE_P(
    Cases, ViaSpanTest,
    ::testing::Values(ViaSpanCase{"Through", "V 8 3\n-2 16 R\n-1 16 R\n0 16 R\n", kTopLayer, kBottomLayer},
                      ViaSpanCase{"ThroughByDrill", "V 8 3 1 4\n-2 16 R\n-1 16 R\n0 16 R\n", kTopLayer, kBottomLayer},
                      ViaSpanCase{"BlindByDrill", "V 8 3 1 2\n-2 16 R\n-1 16 R\n0 16 R\n", kTopLayer, kMid1},
                      ViaSpanCase{"BlindFromTheBottom", "V 8 3 4 3\n-2 16 R\n-1 16 R\n0 16 R\n", kMid2, kBottomLayer},
                      ViaSpanCase{"BuriedByDrill", "V 8 3 2 3\n-2 16 R\n-1 16 R\n0 16 R\n", kMid1, kMid2},
                      ViaSpanCase{"BlindByRows", "V 8 2\n-2 16 R\n2 16 R\n", kTopLayer, kMid1},
                      ViaSpanCase{"BuriedByRows", "V 8 2\n2 16 R\n3 16 R\n", kMid1, kMid2},
                      // Rows beyond the copper layers (a mask) say nothing about the span.
                      ViaSpanCase{"MaskRowsKeepItThrough", "V 8 4\n-2 16 R\n-1 16 R\n0 16 R\n21 26 R\n", kTopLayer,
                                  kBottomLayer}),
    [](const ::testing::TestParamInfo<ViaSpanCase>& info) { return std::string(info.param.name); });

// Arcs of the later releases: the corner flagged as an arc is its centre, with or without its word.
struct LaterArcCase {
  const char* name;
  const char* centre;  // the centre corner at 1000, 500
  friend void PrintTo(const LaterArcCase& c, std::ostream* os) { *os << c.name; }
};

class LaterArcTest : public RoutesTest, public ::testing::WithParamInterface<LaterArcCase> {};

TEST_P(LaterArcTest, TheFlaggedCornerIsTheCentre) {
  Import(LaterFile(kV95, test::kVias,
                   std::string("*SIGNAL* NET1 0 -2\nU1.1 U2.1\n1100 500 1 10 0\n") + GetParam().centre +
                       "\n1000 600 1 10 0\n1000 700 65 10 0\n"));
  const std::vector<TPcbArc> arcs = Arcs();
  ASSERT_EQ(arcs.size(), 1u);
  EXPECT_EQ(arcs[0].X, Mil(1000));
  EXPECT_EQ(arcs[0].Y, Mil(500));
  EXPECT_EQ(arcs[0].Radius, Mil(100));
  const std::vector<TPcbTrack> tracks = Tracks();  // none to or from the centre
  ASSERT_EQ(tracks.size(), 1u);
  EXPECT_EQ(tracks[0].Y, Mil(600));
  EXPECT_EQ(tracks[0].Y2, Mil(700));
}

INSTANTIATE_TEST_SUITE_P(Cases, LaterArcTest,
                         ::testing::Values(LaterArcCase{"Word", "1000 500 1 10 4096 CCW"},
                                           LaterArcCase{"FlagAlone", "1000 500 1 10 4096"}),
                         [](const ::testing::TestParamInfo<LaterArcCase>& info) { return std::string(info.param.name); });

// The teardrop blocks of the later releases end with a word of their own; the via still asks for one.
struct LaterTeardropCase {
  const char* name;
  const char* header;
  const char* words;
  friend void PrintTo(const LaterTeardropCase& c, std::ostream* os) { *os << c.name; }
};

class LaterTeardropTest : public RoutesTest, public ::testing::WithParamInterface<LaterTeardropCase> {};

TEST_P(LaterTeardropTest, TheViaIsRegistered) {
  const LaterTeardropCase& c = GetParam();
  Import(LaterFile(c.header, test::kVias,
                   std::string("*SIGNAL* NET1 0 -2\nU1.1 U2.1\n0 0 1 10 0\n100 0 2 10 65792 STANDARDVIA") + c.words +
                       "\n200 0 65 10 0\n"));
  const std::vector<TPcbVia> vias = Vias();
  ASSERT_EQ(vias.size(), 1u);
  EXPECT_EQ(result_.TeardropObjects, std::vector<int32_t>{vias[0].Handle});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LaterTeardropTest,
    ::testing::Values(LaterTeardropCase{"V2005", kV2005, " THERMAL TEARDROP P 90 90 A N 90 90 A"},
                      LaterTeardropCase{"V10", kV10, " TEARDROP N 90 45 CA"},
                      LaterTeardropCase{"V95", kV95, " THERMAL TEARDROP P 90 90 N 90 90"}),
    [](const ::testing::TestParamInfo<LaterTeardropCase>& info) { return std::string(info.param.name); });

// A board of four layers routed down through a blind via (top to inner 1), a buried one (inner 1 to
// inner 2) and a hop through layer 0 to the bottom.
TEST_F(RoutesTest, ABoardWithBlindAndBuriedVias) {
  ImportFile(test::TestData("translator/routes_blind_buried.asc"));
  const std::vector<TPcbVia> vias = Vias();
  ASSERT_EQ(vias.size(), 3u);
  struct Expected {
    double x;
    PcbLayer low, high;
    Coord hole;
  };
  const Expected expected[] = {{100, kTopLayer, kMid1, Mil(8)}, {200, kMid1, kMid2, Mil(10)},
                               {300, kTopLayer, kBottomLayer, Mil(20)}};
  for (size_t i = 0; i < vias.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(vias[i].X, Mil(expected[i].x));
    EXPECT_EQ(vias[i].LowLayer, expected[i].low);
    EXPECT_EQ(vias[i].HighLayer, expected[i].high);
    EXPECT_EQ(vias[i].HoleSize, expected[i].hole);
  }
  std::vector<PcbLayer> layers;
  for (const TPcbTrack& track : Tracks()) layers.push_back(track.Layer);
  EXPECT_EQ(layers, (std::vector<PcbLayer>{kTopLayer, kMid1, kMid2, kBottomLayer}));
  EXPECT_TRUE(Plain(MessageKind::ImportError).empty());
}

}  // namespace
}  // namespace kestrane
