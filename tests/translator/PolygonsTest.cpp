// The line and pour stages: board outlines, keep-outs, copper and 2D lines as tracks, arcs and circles,
// pour outlines and closed copper as host polygons.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include "host/editor/Exports.h"
#include "pcb/PCBProcs.h"
#include "translator/Pieces.h"
#include "translator/RefusingBoard.h"
#include "translator/RoutesTestSupport.h"

namespace kestrane {
namespace {

using test::Mil;
using test::PadsFile;

constexpr const char* kHatching = "HATCHGRID    12\nHATCHANG     45\n";

std::string Lines(std::string_view items) { return "*LINES*      LINES ITEMS\n" + std::string(items); }
// The pour's net is a signal of the board: a pour on a net the board lacks is warned about.
std::string Pour(std::string_view pieces, int count = 1) {
  return "*ROUTE*\n*SIGNAL* NET1 10 0\n*POUR*       POUR ITEMS\nP1 POUROUT 0 0 " + std::to_string(count) +
         " 0 w3 NET1\n" + std::string(pieces);
}

class PolygonsTest : public test::TImportTest {
 protected:
  static std::vector<TPolygonVertex> Corners(const TPcbPolygon& p) {
    return std::vector<TPolygonVertex>(p.Vertices.begin(), p.Vertices.begin() + p.VertexCount + 1);
  }
};

TEST_F(PolygonsTest, ANinetyDegreePourArcGivesTwentyFourVertices) {
  // A quarter circle of 100 mil around the origin between the points (100, 0) and (0, 100).
  Import(PadsFile(Pour("POLY 3 1 10 1\n0 0\n100 0\n0 0 0 900\n0 100\n"), 2, kHatching));
  const std::vector<TPcbPolygon> polygons = Polygons();
  ASSERT_EQ(polygons.size(), 1u);
  const TPcbPolygon& p = polygons[0];
  ASSERT_EQ(p.VertexCount, 27);  // two points, 24 from the arc, the last point
  for (int k = 0; k < 24; ++k) {
    SCOPED_TRACE(k);
    const double degrees = k < 23 ? 4.0 * k : 90.0;
    const float radians = static_cast<float>(degrees * std::numbers::pi / 180.0);
    EXPECT_EQ(p.Vertices[2 + k].X, static_cast<Coord>(std::nearbyint(std::cos(double(radians)) * Mil(100))));
    EXPECT_EQ(p.Vertices[2 + k].Y, static_cast<Coord>(std::nearbyint(std::sin(double(radians)) * Mil(100))));
  }
  EXPECT_EQ(p.Vertices[25].X, 0);
  EXPECT_EQ(p.Vertices[25].Y, Mil(100));
  EXPECT_EQ(p.Vertices[27], p.Vertices[0]);
  EXPECT_EQ(p.Layer, kTopLayer);
  EXPECT_EQ(p.PolyByteC, 1);
  EXPECT_EQ(p.TrackWidth, Mil(8));  // the file's line width, not the piece's
  EXPECT_EQ(p.GridSize, Mil(12));
  EXPECT_TRUE(p.HatchAngled);
  EXPECT_FALSE(p.SplitPlane);
  EXPECT_EQ(result_.PouredPolygons, std::vector<int32_t>{p.Handle});
  EXPECT_EQ(Count(MessageKind::ImportEvent, "Polygon Added, Bounding Rect: 0mil, 0mil   100mil, 100mil"), 1u);
}

TEST_F(PolygonsTest, APourArcOffTheAxesRunsThroughItsEnds) {
  // A quarter circle from 45 to 135 degrees around the origin: its ends (100, 100) and (-100, 100) lie
  // 141.4 mil from the centre, 100 mil along each axis.
  Import(PadsFile(Pour("POLY 4 1 10 1\n100 0\n100 100\n0 0 450 900\n-100 100\n-100 0\n")));
  const std::vector<TPcbPolygon> polygons = Polygons();
  ASSERT_EQ(polygons.size(), 1u);
  const TPcbPolygon& p = polygons[0];
  ASSERT_EQ(p.VertexCount, 28);  // two points, 24 from the arc, two points
  EXPECT_NEAR(p.Vertices[2].X, Mil(100), 1);
  EXPECT_NEAR(p.Vertices[2].Y, Mil(100), 1);
  EXPECT_NEAR(p.Vertices[25].X, Mil(-100), 1);
  EXPECT_NEAR(p.Vertices[25].Y, Mil(100), 1);
  for (int k = 2; k <= 25; ++k)
    EXPECT_NEAR(std::hypot(double(p.Vertices[k].X), double(p.Vertices[k].Y)), Mil(100) * std::numbers::sqrt2, 1) << k;
}

TEST_F(PolygonsTest, ClosedAndOpenOutlinesGiveTheSamePolygon) {
  Import(PadsFile(Lines("C1 COPPER 0 0 1 NET1\nCOPCLS 5 10 1\n0 0\n200 0\n200 100\n0 100\n0 0\n"
                        "C2 COPPER 0 0 1 NET1\nCOPCLS 4 10 1\n0 0\n200 0\n200 100\n0 100\n")));
  const std::vector<TPcbPolygon> polygons = Polygons();
  ASSERT_EQ(polygons.size(), 2u);
  EXPECT_EQ(polygons[0].VertexCount, 4);
  EXPECT_EQ(Corners(polygons[0]), Corners(polygons[1]));
  EXPECT_EQ(polygons[0].Vertices[4], polygons[0].Vertices[0]);
  EXPECT_TRUE(Tracks().empty());
}

TEST_F(PolygonsTest, ClosedCopperBecomesAPolygonAndOpenCopperTracks) {
  Import(PadsFile(Lines("CU COPPER 100 50 2 NET1\nCOPCLS 4 10 1\n0 0\n200 0\n200 100\n0 100\n"
                        "COPOPN 3 10 1\n0 200\n100 200\n100 300\n")));
  const std::vector<TPcbPolygon> polygons = Polygons();
  ASSERT_EQ(polygons.size(), 1u);
  EXPECT_EQ(polygons[0].Vertices[0].X, Mil(100));  // the item's origin is added
  EXPECT_EQ(polygons[0].Vertices[0].Y, Mil(50));
  EXPECT_EQ(polygons[0].Vertices[2].X, Mil(300));
  const std::vector<TPcbTrack> tracks = Tracks();
  ASSERT_EQ(tracks.size(), 2u);
  EXPECT_EQ(tracks[0].X, Mil(100));
  EXPECT_EQ(tracks[0].Y, Mil(250));
  EXPECT_EQ(tracks[0].X2, Mil(200));
  EXPECT_EQ(tracks[1].Y2, Mil(350));
  EXPECT_EQ(tracks[0].Width, Mil(10));
  EXPECT_EQ(tracks[0].Layer, kTopLayer);
  EXPECT_FALSE(tracks[0].IsKeepout());
  EXPECT_EQ(Count(MessageKind::ImportEvent, "Added track to board from:    (100mil; 250mil) to 200mil; 250mil) ."), 1u);
}

TEST_F(PolygonsTest, APolygonOnAnInternalPlaneIsASplitPlane) {
  User({"--map", "2=Internal Plane 1"});
  Import(PadsFile(Pour("POLY 4 0 10 2\n0 0\n200 0\n200 100\n0 100\n"), 4));
  const std::vector<TPcbPolygon> polygons = Polygons();
  ASSERT_EQ(polygons.size(), 1u);
  EXPECT_EQ(polygons[0].Layer, kFirstInternalPlane);
  EXPECT_TRUE(polygons[0].SplitPlane);
}

TEST_F(PolygonsTest, OnlyPourOutlinesArePoured) {
  Import(PadsFile("*POUR*       POUR ITEMS\nH1 HATOUT 0 0 1 0 w3 NET1\nPOLY 3 0 10 1\n0 0\n10 0\n10 10\n"
                  "P2 pourout 0 0 1 0 w3 NET1\nPOLY 3 0 10 1\n0 0\n10 0\n10 10\n"));
  EXPECT_EQ(Polygons().size(), 1u);
}

// Keep-outs: each piece lands on its own layer with the keepout flag, except where that is the Keep Out
// Layer itself (a keep-out piece on ALL or INNER, from PowerPCB V3 on); the board outline is drawn there
// too, without the flag.
struct KeepoutCase {
  const char* name;
  const char* item;
  std::vector<std::string> user;
  PcbLayer layer;
  bool flagged;
  const char* warning;
  bool v1;  // the file is a PowerPCB V1 file instead of V3.5
  friend void PrintTo(const KeepoutCase& c, std::ostream* os) { *os << c.name; }
};

class KeepoutTest : public PolygonsTest, public ::testing::WithParamInterface<KeepoutCase> {};

TEST_P(KeepoutTest, LayerFlagAndWarning) {
  const KeepoutCase& c = GetParam();
  User(c.user);
  std::string text = PadsFile(Lines(std::string(c.item) + "0 0\n100 0\n100 100\n"), 4);
  if (c.v1) text.replace(0, text.find('!', 1) + 1, "!PADS-POWERPCB-V1-MILS!");
  Import(text);
  const std::vector<TPcbTrack> tracks = Tracks();
  ASSERT_EQ(tracks.size(), 2u);
  for (const TPcbTrack& t : tracks) {
    EXPECT_EQ(t.Layer, c.layer);
    EXPECT_EQ(t.IsKeepout(), c.flagged);
    EXPECT_EQ(t.Width, Mil(6));  // restrictions given: the keep-out width of the reader
  }
  const std::vector<std::string> expected = *c.warning ? std::vector<std::string>{c.warning} : std::vector<std::string>{};
  EXPECT_EQ(Plain(MessageKind::ImportWarning), expected);
}

constexpr const char* kPlaneWarning = "WARNING: Layer specific keepout area added to Internal Plane 1";

INSTANTIATE_TEST_SUITE_P(
    Cases, KeepoutTest,
    ::testing::Values(KeepoutCase{"KeepoutItemOnAll", "K1 KEEPOUT 0 0 1\nKPTCLS 3 10 ALL RV\n", {}, kKeepOutLayer, false, "", false},
                      KeepoutCase{"KeepoutItemOnInner", "K1 KEEPOUT 0 0 1\nKPTCLS 3 10 INNER RV\n", {}, kKeepOutLayer, false, "",
                                  false},
                      KeepoutCase{"KeepoutItemOnALayer", "K2 KEEPOUT 0 0 1\nKPTCLS 3 10 1 RV\n", {}, kTopLayer, true, "", false},
                      KeepoutCase{"KeepoutItemOnAPlane", "K2 KEEPOUT 0 0 1\nKPTCLS 3 10 2 RV\n", {"--map", "2=Internal Plane 1"},
                                  kFirstInternalPlane, true, kPlaneWarning, false},
                      // Before V3 ALL is no keep-out code: it maps as every other all-layers code does.
                      KeepoutCase{"KeepoutItemOnAllInAV1File", "K1 KEEPOUT 0 0 1\nKPTCLS 3 10 ALL RV\n", {}, kMultiLayer, true,
                                  "", true},
                      // Keep-out pieces on every layer or the inner ones, in any item: the keep-out layer.
                      KeepoutCase{"KeepoutPieceOnAll", "K5 LINES 0 0 1\nKPTCLS 3 10 ALL RV\n", {}, kKeepOutLayer, false, "", false},
                      KeepoutCase{"KeepoutPieceOnInner", "K6 LINES 0 0 1\nKPTCLS 3 10 INNER RV\n", {}, kKeepOutLayer, false, "",
                                  false},
                      KeepoutCase{"SignalLayer", "K3 LINES 0 0 1\nKPTCLS 3 10 1 RV\n", {}, kTopLayer, true, "", false},
                      KeepoutCase{"Plane", "K4 LINES 0 0 1\nKPTCLS 3 10 2 RV\n", {"--map", "2=Internal Plane 1"},
                                  kFirstInternalPlane, true, kPlaneWarning, false},
                      KeepoutCase{"BoardOutline", "B1 BOARD 0 0 1\nCLOSED 3 6 1\n", {}, kKeepOutLayer, false, "", false}),
    [](const ::testing::TestParamInfo<KeepoutCase>& info) { return std::string(info.param.name); });

TEST_F(PolygonsTest, TheBoardOutlineIsDrawnOnTheKeepOutLayer) {
  Import(PadsFile(Lines("BRD BOARD 10 20 1\nCLOSED 5 10 0\n0 0\n1000 0\n1000 800\n0 800\n0 0\n")));
  const std::vector<TPcbTrack> tracks = Tracks();
  ASSERT_EQ(tracks.size(), 4u);
  for (const TPcbTrack& t : tracks) {
    EXPECT_EQ(t.Layer, kKeepOutLayer);
    EXPECT_FALSE(t.IsKeepout());
    EXPECT_EQ(t.Width, Mil(10));
  }
  EXPECT_EQ(tracks[1].X, Mil(1010));
  EXPECT_EQ(tracks[1].Y, Mil(20));
  EXPECT_EQ(tracks[1].X2, Mil(1010));
  EXPECT_EQ(tracks[1].Y2, Mil(820));
  EXPECT_EQ(harnix::CountObjects(board_, kBoardOutlineObject), 0u);
}

TEST_F(PolygonsTest, EveryPieceOfTheLogoIsATrackOnTopOverlay) {
  // A silkscreen logo: open pieces of two corners on PADS layer 26, which maps to Top Overlay.
  ImportFile(std::string(KESTRANE_FIXTURES_DIR) + "/logo-v2.1-mils.asc");
  size_t segments = 0;
  for (int32_t i = 0; i < design_.Board.Lines.Count(); ++i)
    for (const TPadsAbstractPolygon& piece : design_.Board.GetLine(i)->Pieces) segments += piece.Corners.size() - 1;
  ASSERT_EQ(segments, 736u);
  const std::vector<TPcbTrack> tracks = Tracks();
  EXPECT_EQ(tracks.size(), segments);
  for (const TPcbTrack& t : tracks) EXPECT_EQ(t.Layer, kTopOverlay);
  EXPECT_TRUE(Arcs().empty());
  EXPECT_TRUE(Polygons().empty());
  EXPECT_TRUE(Plain(MessageKind::ImportError).empty());
}

TEST_F(PolygonsTest, CirclesAndArcsOfLinePieces) {
  // A circle given by two ends of a diameter; an arc corner carries the box of its circle and the angles
  // in tenths of a degree (a clockwise sweep is drawn counter-clockwise from its end).
  Import(PadsFile(Lines("A0 LINES 100 100 1\nCIRCLE 2 4 26\n-50 0\n50 0\n"
                        "A1 LINES 0 0 2\nOPEN 2 6 26\n100 0 0 900 -100 -100 100 100\n0 100\n"
                        "OPEN 2 6 26\n0 100 900 -900 -100 -100 100 100\n100 0\n")));
  const std::vector<TPcbArc> arcs = Arcs();
  ASSERT_EQ(arcs.size(), 3u);
  EXPECT_EQ(arcs[0].X, Mil(100));
  EXPECT_EQ(arcs[0].Y, Mil(100));
  EXPECT_EQ(arcs[0].Radius, Mil(50));
  EXPECT_EQ(arcs[0].StartAngle, 0);
  EXPECT_EQ(arcs[0].EndAngle, 360);
  EXPECT_EQ(arcs[0].LineWidth, Mil(4));
  EXPECT_EQ(arcs[0].Layer, kTopOverlay);
  for (int i : {1, 2}) {
    SCOPED_TRACE(i);
    EXPECT_EQ(arcs[i].X, 0);
    EXPECT_EQ(arcs[i].Y, 0);
    EXPECT_EQ(arcs[i].Radius, Mil(100));
    EXPECT_EQ(arcs[i].StartAngle, 0);
    EXPECT_EQ(arcs[i].EndAngle, 90);
    EXPECT_EQ(arcs[i].LineWidth, Mil(6));
  }
  EXPECT_TRUE(Tracks().empty());
}

TEST_F(PolygonsTest, EveryCircleKeywordDrawsACircle) {
  // A round board outline: a circle on the keep-out layer, not a line across the board; so is a round
  // keep-out on every layer.
  Import(PadsFile(Lines("B0 BOARD 500 500 1\nBRDCIR 2 10 0\n-100 0\n100 0\n"
                        "C0 COPPER 0 0 1 NET1\nCOPCIR 2 10 1\n0 -50\n0 50\n"
                        "K0 LINES 0 0 1\nKPTCIR 2 10 ALL RV\n200 0\n300 0\n")));
  EXPECT_TRUE(Tracks().empty());
  const std::vector<TPcbArc> arcs = Arcs();
  ASSERT_EQ(arcs.size(), 3u);
  EXPECT_EQ(arcs[2].X, Mil(250));
  EXPECT_EQ(arcs[2].Radius, Mil(50));
  EXPECT_EQ(arcs[2].Layer, kKeepOutLayer);
  EXPECT_FALSE(arcs[2].IsKeepout());
  EXPECT_EQ(arcs[0].X, Mil(500));
  EXPECT_EQ(arcs[0].Radius, Mil(100));
  EXPECT_EQ(arcs[0].Layer, kKeepOutLayer);
  EXPECT_EQ(arcs[0].EndAngle - arcs[0].StartAngle, 360);
  EXPECT_EQ(arcs[1].Y, 0);
  EXPECT_EQ(arcs[1].Radius, Mil(50));
  EXPECT_EQ(arcs[1].Layer, kTopLayer);
}

TEST_F(PolygonsTest, FootprintPiecesGoIntoTheComponentOnTopOverlayAtRelativePositions) {
  Import(PadsFile("*PARTDECAL*  ITEMS\nDEC I 0 0 2 0 0\nCIRCLE 2 5 1 T\n-10 0\n30 0\nKPTCLS 3 10 ALL T RV\n0 0\n40 0\n40 40\n"));
  const TPADSFootPrint* decal = design_.Board.FindDecal("DEC");
  ASSERT_NE(decal, nullptr);
  const int32_t component = pcbapi::PcbApi_CreateObject(kComponentObject);
  for (const TPadsAbstractPolygon& piece : decal->Pieces)
    TranslatePiece(*translator_, piece, component, TPieceTarget::Component);
  const std::vector<TPcbArc> arcs = Children<TPcbArc>(component, kArcObject);
  ASSERT_EQ(arcs.size(), 1u);
  EXPECT_EQ(arcs[0].X, Mil(10));  // the midpoint of the diameter's ends
  EXPECT_EQ(arcs[0].Y, 0);
  EXPECT_EQ(arcs[0].Radius, Mil(20));
  EXPECT_EQ(arcs[0].Layer, kTopOverlay);
  const std::vector<TPcbTrack> tracks = Children<TPcbTrack>(component, kTrackObject);
  ASSERT_EQ(tracks.size(), 2u);
  EXPECT_EQ(tracks[1].X, Mil(40));
  EXPECT_EQ(tracks[1].Y2, Mil(40));
  for (const TPcbTrack& t : tracks) {
    EXPECT_EQ(t.Layer, kTopOverlay);
    EXPECT_FALSE(t.IsKeepout());
  }
  EXPECT_EQ(Count(MessageKind::ImportEvent, "Added track to board from:    (0mil; 0mil) to 40mil; 0mil) ."), 0u);
  pcbapi::PcbApi_DestroyObject(component);
}

TEST_F(PolygonsTest, RefusedPolygonsAndTracksAreReportedAndDestroyed) {
  test::RefuseOnBoard({kPolygonObject, kTrackObject});
  Read(PadsFile(Lines("CU COPPER 0 0 2 NET1\nCOPCLS 4 10 1\n0 0\n200 0\n200 100\n0 100\n"
                      "OPEN 2 10 26\n0 200\n100 200\n")));
  const bool translated = TranslateWithDialog(design_);
  BindHostFunctions();
  ASSERT_TRUE(translated);
  ASSERT_EQ(test::TRefusingBoard::Refused.size(), 2u);
  for (const int32_t h : test::TRefusingBoard::Refused) EXPECT_EQ(harnix::ObjectKind(h), 0) << h;  // nothing left outside the board
  EXPECT_TRUE(result_.PouredPolygons.empty());  // no board notification for a polygon the board does not hold
  EXPECT_EQ(Plain(MessageKind::ImportError),
            (std::vector<std::string>{"Error importing polygon/split plane", "Polygon/split plane won't be added to board.",
                                      "Error importing track from:    (0mil; 200mil) to 100mil; 200mil) .",
                                      "Track won't be added to board."}));
}

// Cut-outs: what the designer removed becomes a host cut-out polygon, never copper.
struct CutoutCase {
  const char* name;
  std::string sections;
  size_t copper;       // copper polygons made besides
  size_t corners;      // corners of the cut-out
  Coord left, bottom;  // its lower left corner
  friend void PrintTo(const CutoutCase& c, std::ostream* os) { *os << c.name; }
};

class CutoutTest : public PolygonsTest, public ::testing::WithParamInterface<CutoutCase> {};

TEST_P(CutoutTest, BecomesACutoutPolygon) {
  const CutoutCase& c = GetParam();
  Import(PadsFile(c.sections));
  std::vector<TPcbPolygon> cutouts;
  size_t copper = 0;
  for (const TPcbPolygon& p : Polygons()) {
    if (p.PolyByteA == kHostCutoutPolygon) {
      cutouts.push_back(p);
    } else {
      ++copper;
    }
  }
  ASSERT_EQ(cutouts.size(), 1u);
  EXPECT_EQ(copper, c.copper);
  const TPcbPolygon& cut = cutouts[0];
  EXPECT_EQ(cut.Layer, kTopLayer);
  EXPECT_EQ(cut.Net, 0);  // it takes every net's copper away
  EXPECT_EQ(cut.VertexCount, static_cast<int32_t>(c.corners));
  // A flattened circle's corners lie every 4 degrees, a little inside its lowest point.
  EXPECT_NEAR(cut.GetBoundLeft(), c.left, Mil(0.05));
  EXPECT_NEAR(cut.GetBoundBottom(), c.bottom, Mil(0.05));
  EXPECT_TRUE(Tracks().empty());
  EXPECT_TRUE(Arcs().empty());
  EXPECT_EQ(result_.PouredPolygons.size(), copper + 1);
  EXPECT_TRUE(Plain(MessageKind::ImportWarning).empty());
  EXPECT_TRUE(Plain(MessageKind::ImportError).empty());
}

const std::string kRectangle = "0 0\n200 0\n200 100\n0 100\n0 0\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, CutoutTest,
    ::testing::Values(
        CutoutCase{"CutoutItem", Lines("C1 COPCUT 100 50 1\nCOPCUT 5 10 1\n" + kRectangle), 0, 4, Mil(100), Mil(50)},
        CutoutCase{"ClosedCopperOfACutoutItem", Lines("C1 COPCUT 0 0 1\nCOPCLS 5 10 1\n" + kRectangle), 0, 4, 0, 0},
        // A circle cut-out: the ends of a diameter, 100 mil apart, around the point (50, 0).
        CutoutCase{"CopperCircleCutout", Lines("C2 COPPER 0 0 1 NET1\nCOPCCO 2 10 1\n0 0\n100 0\n"), 0, 90, 0,
                   Mil(-50)},
        CutoutCase{"CircleCutoutInAPourItem",
                   Lines("C3 COPPOUR 0 0 2\nCOPCLS 5 10 1\n" + kRectangle + "CIRCUR 2 10 1\n50 0\n50 100\n"), 1, 90,
                   0, 0},
        CutoutCase{"PourCutout", Pour("POLY 5 0 10 1\n" + kRectangle + "CUTOUT 4 0 10 1\n50 25\n150 25\n150 75\n50 75\n", 2),
                   1, 4, Mil(50), Mil(25)}),
    [](const ::testing::TestParamInfo<CutoutCase>& info) { return std::string(info.param.name); });

TEST_F(PolygonsTest, CutoutsTheBoardCannotHoldLeaveNothingAndOneWarningPerItem) {
  // C1's two pieces enclose nothing; C2's cut-out and P1's the board refuses.
  test::RefuseOnBoard({kPolygonObject});
  Read(PadsFile(Lines("C1 COPCUT 0 0 2\nCOPCUT 2 10 1\n0 0\n100 0\nCOPCUT 3 10 1\n0 0\n100 0\n0 0\n"
                      "C2 COPCUT 0 0 1\nCOPCUT 5 10 1\n" + kRectangle) +
                Pour("CUTOUT 5 0 10 1\n" + kRectangle)));
  const bool translated = TranslateWithDialog(design_);
  BindHostFunctions();
  ASSERT_TRUE(translated);
  ASSERT_EQ(test::TRefusingBoard::Refused.size(), 2u);
  for (const int32_t h : test::TRefusingBoard::Refused) EXPECT_EQ(harnix::ObjectKind(h), 0) << h;
  EXPECT_TRUE(Tracks().empty());
  EXPECT_TRUE(result_.PouredPolygons.empty());
  EXPECT_EQ(Plain(MessageKind::ImportWarning),
            (std::vector<std::string>{
                "WARNING: Cut-out of line item C1 can't be added to board: the copper it removes is kept.",
                "WARNING: Cut-out of line item C2 can't be added to board: the copper it removes is kept.",
                "WARNING: Cut-out of pour P1 can't be added to board: the copper it removes is kept."}));
  EXPECT_TRUE(Plain(MessageKind::ImportError).empty());
}

// The hatch width of a polygon held within the width rule of its net.
struct WidthRuleCase {
  const char* name;
  double minimum, maximum;
  Coord width;
  const char* warning;
  friend void PrintTo(const WidthRuleCase& c, std::ostream* os) { *os << c.name; }
};

class WidthRuleTest : public PolygonsTest, public ::testing::WithParamInterface<WidthRuleCase> {};

TEST_P(WidthRuleTest, HatchWidth) {
  const WidthRuleCase& c = GetParam();
  Read(PadsFile("*ROUTE*\n*SIGNAL* NET1 10 0\n" + Pour("POLY 4 0 10 1\n0 0\n100 0\n100 100\n0 100\n")));
  // A rule of the net, as the rules step leaves it once it has made its host rules.
  auto rule = std::make_unique<TPadsRule>(&design_.Rules);
  rule->Kind = RuleKind::Clearance;
  rule->ForScope = TPadsScope{TPadsScope::Net, "NET1"};
  rule->AgainstScope = TPadsScope{TPadsScope::Default, "DEFAULT"};
  rule->Clearance[ClearanceKey::MinTrackWidth] = c.minimum;
  rule->Clearance[ClearanceKey::MaxTrackWidth] = c.maximum;
  design_.Rules.AddRule(std::move(rule))->Translated = true;
  Translate();
  const std::vector<TPcbPolygon> polygons = Polygons();
  ASSERT_EQ(polygons.size(), 1u);
  EXPECT_EQ(polygons[0].TrackWidth, c.width);
  const std::vector<std::string> expected = *c.warning ? std::vector<std::string>{c.warning} : std::vector<std::string>{};
  EXPECT_EQ(Plain(MessageKind::ImportWarning), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WidthRuleTest,
    ::testing::Values(
        WidthRuleCase{"Inside", 4, 12, Mil(8), ""},
        WidthRuleCase{"BelowMinimum", 12, 20, Mil(12),
                      "Polygon track width changed from:8mil to:12mil to comply with appropriate width rule. "
                      "Polygon's bounding Rect: 0mil, 0mil   100mil, 100mil"},
        WidthRuleCase{"AboveMaximum", 2, 6, Mil(6),
                      "Polygon track width changed from:8mil to:6mil to comply with appropriate width rule. "
                      "Polygon's bounding Rect: 0mil, 0mil   100mil, 100mil"},
        WidthRuleCase{"NoMaximum", 2, 0, Mil(8), ""}),
    [](const ::testing::TestParamInfo<WidthRuleCase>& info) { return std::string(info.param.name); });

// Outlines larger than the host's polygon record (500 corners and the closing repeat).
std::string PointsPour(int points, bool closed) {
  std::string piece = "POLY " + std::to_string(points + (closed ? 1 : 0)) + " 0 10 1\n";
  for (int i = 0; i < points; ++i) {
    const double a = 2 * std::numbers::pi * i / points;
    piece += std::to_string(std::lround(1000 * std::cos(a))) + " " + std::to_string(std::lround(1000 * std::sin(a))) +
             "\n";
  }
  if (closed) piece += "1000 0\n";
  return Pour(piece);
}

TEST_F(PolygonsTest, FiveHundredCornersFitTheHostPolygon) {
  Import(PadsFile(PointsPour(500, true)));
  const std::vector<TPcbPolygon> polygons = Polygons();
  ASSERT_EQ(polygons.size(), 1u);
  EXPECT_EQ(polygons[0].VertexCount, 500);
  EXPECT_EQ(polygons[0].Vertices[500], polygons[0].Vertices[0]);
  EXPECT_TRUE(Plain(MessageKind::ImportWarning).empty());
}

TEST_F(PolygonsTest, MoreStraightCornersThanTheHostHoldsAreAnErrorAndNoPolygon) {
  Import(PadsFile(PointsPour(501, false)));
  EXPECT_TRUE(Polygons().empty());
  EXPECT_TRUE(result_.PouredPolygons.empty());
  EXPECT_EQ(Plain(MessageKind::ImportError),
            (std::vector<std::string>{"Error importing polygon/split plane: its 501 corners do not fit a host polygon "
                                      "of 500. Polygon's bounding Rect: -1000mil, -1000mil   1000mil, 1000mil",
                                      "Polygon/split plane won't be added to board."}));
}

TEST_F(PolygonsTest, ArcsAreFlattenedCoarserUntilTheOutlineFits) {
  // 25 quarter arcs of 10 mil, each between two points: 626 vertices in steps of 4 degrees, 351 in 8.
  std::string piece = "POLY 26 25 10 1\n";
  for (int k = 0; k < 25; ++k) piece += std::to_string(k * 10) + " 0\n" + std::to_string(k * 10) + " 0 0 900\n";
  piece += "250 0\n";
  Import(PadsFile(Pour(piece)));
  const std::vector<TPcbPolygon> polygons = Polygons();
  ASSERT_EQ(polygons.size(), 1u);
  EXPECT_EQ(polygons[0].VertexCount, 351);
  EXPECT_EQ(polygons[0].DroppedVertices, 0);
  // The first arc: 0, 8, ..., 88 degrees, then 90.
  EXPECT_EQ(polygons[0].Vertices[1].X, Mil(10));
  EXPECT_EQ(polygons[0].Vertices[13].X, 0);
  EXPECT_EQ(polygons[0].Vertices[13].Y, Mil(10));
  EXPECT_EQ(Plain(MessageKind::ImportWarning),
            std::vector<std::string>{"Polygon outline has more vertices than a host polygon holds; its arcs were "
                                     "flattened in steps of 8 degrees. Polygon's bounding Rect: 0mil, 0mil   "
                                     "250mil, 10mil"});
  EXPECT_TRUE(Plain(MessageKind::ImportError).empty());
}

TEST_F(PolygonsTest, ArcsGiveWayToStraightEdgesWhenNoFlatteningFits) {
  // A scalloped edge of 200 half circles of 10 mil over a strip: even with only their ends the arcs
  // would take 603 vertices; the straight corners alone are 203.
  constexpr int kArcs = 200;
  std::string piece = "POLY " + std::to_string(kArcs + 3) + " " + std::to_string(kArcs) + " 10 1\n";
  for (int k = 0; k < kArcs; ++k)
    piece += std::to_string(k * 20) + " 0\n" + std::to_string(k * 20 + 10) + " 0 1800 -1800\n";
  piece += std::to_string(kArcs * 20) + " 0\n" + std::to_string(kArcs * 20) + " -100\n0 -100\n";
  Import(PadsFile(Pour(piece)));
  const std::vector<TPcbPolygon> polygons = Polygons();
  ASSERT_EQ(polygons.size(), 1u);
  ASSERT_EQ(polygons[0].VertexCount, kArcs + 3);
  EXPECT_EQ(polygons[0].DroppedVertices, 0);
  for (int k = 0; k <= kArcs; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(polygons[0].Vertices[k].X, Mil(20 * k));
    EXPECT_EQ(polygons[0].Vertices[k].Y, 0);
  }
  EXPECT_EQ(polygons[0].Vertices[kArcs + 2].Y, Mil(-100));
  EXPECT_EQ(result_.PouredPolygons, std::vector<int32_t>{polygons[0].Handle});
  EXPECT_EQ(Plain(MessageKind::ImportWarning),
            std::vector<std::string>{"Polygon outline has more vertices than a host polygon holds; its arcs were "
                                     "drawn as straight edges. Polygon's bounding Rect: 0mil, -100mil   "
                                     "4000mil, 0mil"});
  EXPECT_TRUE(Plain(MessageKind::ImportError).empty());
}

TEST_F(PolygonsTest, ALinePieceArcKeepsItsStartCornerAsAStraightEdge) {
  // Closed copper of 250 line arcs of 5 mil, 502 vertices with only their ends: their start corners
  // make the straight outline.
  constexpr int kArcs = 250;
  std::string piece = "COPCLS " + std::to_string(kArcs + 2) + " 10 1\n";
  for (int k = 0; k < kArcs; ++k)
    piece += std::to_string(k * 10) + " 0 1800 -1800 " + std::to_string(k * 10) + " -5 " +
             std::to_string(k * 10 + 10) + " 5\n";
  piece += std::to_string(kArcs * 10) + " 0\n0 -50\n";
  Import(PadsFile(Lines("CU COPPER 0 0 1 NET1\n" + piece) + "*ROUTE*\n*SIGNAL* NET1 10 0\n"));
  const std::vector<TPcbPolygon> polygons = Polygons();
  ASSERT_EQ(polygons.size(), 1u);
  ASSERT_EQ(polygons[0].VertexCount, kArcs + 2);
  EXPECT_EQ(polygons[0].Vertices[1].X, Mil(10));
  EXPECT_EQ(polygons[0].Vertices[1].Y, 0);
  EXPECT_EQ(polygons[0].Vertices[kArcs + 1].Y, Mil(-50));
  EXPECT_EQ(Plain(MessageKind::ImportWarning),
            std::vector<std::string>{"Polygon outline has more vertices than a host polygon holds; its arcs were "
                                     "drawn as straight edges. Polygon's bounding Rect: 0mil, -50mil   "
                                     "2500mil, 0mil"});
}

// ---- Pours and pieces of the later releases ------------------------------------------------------------

// A V9.5 pour of NET1 (hatch fields `hatch` after the net) with an outline of 10 mil pieces on layer 1.
std::string ModernPour(std::string_view hatch, std::string_view pieces = "POLY 4 0 10 1\n0 0\n100 0\n100 100\n0 100\n",
                       int count = 1) {
  return "*ROUTE*\n*SIGNAL* NET1 0 -2\n*POUR*       POUR ITEMS\nP1 POUROUT 0 0 " + std::to_string(count) +
         " 32 P1 NET1 " + std::string(hatch) + "\n" + std::string(pieces);
}

// The pour's own hatch: its pieces' width is the width of its lines, its header's grid (-1: the file's)
// and priority (the fill order) count, and no track width rule changes what the designer set.
struct PourHatchCase {
  const char* name;
  const char* hatch;
  Coord grid;
  int32_t order;
  friend void PrintTo(const PourHatchCase& c, std::ostream* os) { *os << c.name; }
};

class PourHatchTest : public PolygonsTest, public ::testing::WithParamInterface<PourHatchCase> {};

TEST_P(PourHatchTest, HatchOfThePour) {
  const PourHatchCase& c = GetParam();
  Read(test::ModernFile(ModernPour(c.hatch)));
  auto rule = std::make_unique<TPadsRule>(&design_.Rules);
  rule->Kind = RuleKind::Clearance;
  rule->ForScope = TPadsScope{TPadsScope::Net, "NET1"};
  rule->AgainstScope = TPadsScope{TPadsScope::Default, "DEFAULT"};
  rule->Clearance[ClearanceKey::MinTrackWidth] = 30;
  rule->Clearance[ClearanceKey::MaxTrackWidth] = 40;
  design_.Rules.AddRule(std::move(rule))->Translated = true;
  Translate();
  std::vector<TPcbPolygon> polygons = Polygons();
  ASSERT_EQ(polygons.size(), 1u);
  EXPECT_EQ(polygons[0].TrackWidth, Mil(10));
  EXPECT_EQ(polygons[0].GridSize, c.grid);
  ASSERT_EQ(polygons[0].UpdatePourOrder(ReadFromHost), 0);
  EXPECT_EQ(polygons[0].PourOrder, c.order);
  EXPECT_TRUE(Plain(MessageKind::ImportWarning).empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, PourHatchTest,
                         ::testing::Values(PourHatchCase{"GridAndPriority", "20 0 3", Mil(20), 3},
                                           PourHatchCase{"DefaultGrid", "-1 0.500 2", Mil(12), 2},
                                           PourHatchCase{"NoHatchFields", "", Mil(12), 0}),
                         [](const ::testing::TestParamInfo<PourHatchCase>& info) { return std::string(info.param.name); });

TEST_F(PolygonsTest, AModernPourArcRunsFromItsStartPointAroundItsCentre) {
  // `CX CY START SWEEP`: the quarter circle of 100 mil around the origin from (100, 0) to (0, 100).
  Import(test::ModernFile(ModernPour("", "POLY 3 1 10 1\n0 0\n100 0\n0 0 0 900\n0 100\n")));
  const std::vector<TPcbPolygon> polygons = Polygons();
  ASSERT_EQ(polygons.size(), 1u);
  ASSERT_EQ(polygons[0].VertexCount, 27);
  for (int k = 2; k <= 25; ++k)
    EXPECT_NEAR(std::hypot(double(polygons[0].Vertices[k].X), double(polygons[0].Vertices[k].Y)), Mil(100), 1) << k;
}

TEST_F(PolygonsTest, TheComputedFillIsLeftOutWithOneReportLineAndItsVoidsBecomeCutouts) {
  // The outline with a cut-out the designer drew, then what PADS poured from it: a fill, voids in the
  // fill around objects of other nets (a circle and a square), and thermals.
  Import(test::ModernFile(
      ModernPour("", "POLY 4 0 10 1\n0 0\n100 0\n100 100\n0 100\nPOCUT 4 0 10 1\n10 10\n30 10\n30 30\n10 30\n", 2) +
      "H1 HATOUT 0 0 1 8 P1\nPOLY 4 0 10 1\n0 0\n100 0\n100 100\n0 100\n"
      "V1 VOIDOUT 0 0 1 128 H1\nCIRCLE 2 0 10 1\n50 50\n60 50\n"
      "V2 VOIDOUT 0 0 1 128 H1\nPOLY 4 0 10 1\n70 70\n80 70\n80 80\n70 80\n"
      "T1 VIATHERM 0 0 1 0 P1 0 0\nSEG 2 0 10 1\n50 50\n60 60\n"
      "T2 PADTHERM 0 0 1 0 P1 0 0\nSEG 2 0 10 1\n20 50\n30 60\n"));
  const std::vector<TPcbPolygon> polygons = Polygons();
  ASSERT_EQ(polygons.size(), 4u);
  EXPECT_NE(polygons[0].PolyByteA, kHostCutoutPolygon);
  EXPECT_EQ(polygons[0].VertexCount, 4);
  EXPECT_EQ(polygons[1].PolyByteA, kHostCutoutPolygon);
  EXPECT_EQ(polygons[1].Vertices[0].X, Mil(10));
  // The circle of 10 mil across around (55, 50), flattened like any arc.
  EXPECT_EQ(polygons[2].PolyByteA, kHostCutoutPolygon);
  EXPECT_EQ(polygons[2].Layer, polygons[0].Layer);
  ASSERT_GT(polygons[2].VertexCount, 8);
  for (int k = 0; k < polygons[2].VertexCount; ++k)
    EXPECT_NEAR(std::hypot(double(polygons[2].Vertices[k].X - Mil(55)), double(polygons[2].Vertices[k].Y - Mil(50))),
                Mil(5), 2)
        << k;
  EXPECT_EQ(polygons[3].PolyByteA, kHostCutoutPolygon);
  EXPECT_EQ(polygons[3].Vertices[0].X, Mil(70));
  EXPECT_TRUE(Tracks().empty());
  EXPECT_TRUE(Arcs().empty());
  EXPECT_EQ(Plain(MessageKind::ImportWarning),
            std::vector<std::string>{"WARNING: The poured copper the file holds (1 fills, 2 thermals) is left "
                                     "out: the host pours the outlines again."});
}

// Piece lines of V9.4 on give the line style before the layer: the layer is the field after it, and what
// follows is the piece's restrictions, terminal or flag.
struct ModernPieceCase {
  const char* name;
  const char* item;
  PcbLayer layer;
  bool keepout;
  bool polygon;
  friend void PrintTo(const ModernPieceCase& c, std::ostream* os) { *os << c.name; }
};

class ModernPieceTest : public PolygonsTest, public ::testing::WithParamInterface<ModernPieceCase> {};

TEST_P(ModernPieceTest, LayerOfThePiece) {
  const ModernPieceCase& c = GetParam();
  Import(test::ModernFile("*LINES*      LINES ITEMS\n" + std::string(c.item) + "0 0\n100 0\n100 100\n0 100\n"));
  if (c.polygon) {
    const std::vector<TPcbPolygon> polygons = Polygons();
    ASSERT_EQ(polygons.size(), 1u);
    EXPECT_EQ(polygons[0].Layer, c.layer);
    EXPECT_TRUE(Tracks().empty());
    return;
  }
  const std::vector<TPcbTrack> tracks = Tracks();
  ASSERT_EQ(tracks.size(), 3u);
  for (const TPcbTrack& t : tracks) {
    EXPECT_EQ(t.Layer, c.layer);
    EXPECT_EQ(t.IsKeepout(), c.keepout);
  }
  EXPECT_TRUE(Polygons().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ModernPieceTest,
    ::testing::Values(ModernPieceCase{"KeepoutWithLetters", "K1 KEEPOUT 0 0 1 0\nKPTCLS 4 0 0 1 RCA\n", kTopLayer, true, false},
                      ModernPieceCase{"KeepoutOfOneLetter", "K1 KEEPOUT 0 0 1 0\nKPTCLS 4 0 0 2 A\n", kBottomLayer, true, false},
                      ModernPieceCase{"BoardOutline", "B1 BOARD 0 0 1 0\nCLOSED 4 10 0 1\n", kKeepOutLayer, false, false},
                      ModernPieceCase{"DrawingLine", "L1 LINES 0 0 1 0\nOPEN 4 10 0 26\n", kTopOverlay, false, false},
                      ModernPieceCase{"ClosedCopper", "C1 COPPER 0 0 1 0\nCOPCLS 4 10 0 2\n", kBottomLayer, false, true}),
    [](const ::testing::TestParamInfo<ModernPieceCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kestrane
