// Jumpers: the jumper layer, and each jumper of a route as a two-pad component with its wire, outline and
// texts.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include "host/editor/Exports.h"
#include "pcb/PcbBoard.h"
#include "translator/RefusingBoard.h"
#include "translator/RoutesTestSupport.h"

namespace kestrane {
namespace {

using test::Mil;
using test::PadsFile;

// A jumper J1 defined at 1000, 1100 and a route whose corners (after a first one at 500, 1000) are given.
std::string JumperFile(std::string_view corners, int maxLayer = 2) {
  return PadsFile(std::string(test::kVias) + "*JUMPER*     ITEMS\nJ1 1000 1100 0 W 1 2 3 0\n" +
                      "*ROUTE*\n*SIGNAL* NET1 10 0\nU1.1 U2.1\n500 1000 1 10 0\n" + std::string(corners),
                  maxLayer);
}

class JumpersTest : public test::TImportTest {
 protected:
  // The one component on the board; the test fails when there is not exactly one.
  TPcbComponent Jumper() const {
    const std::vector<TPcbComponent> components = Components();
    EXPECT_EQ(components.size(), 1u);
    return components.empty() ? TPcbComponent() : components[0];
  }
};

TEST_F(JumpersTest, TheHighestFreeMidLayerBecomesTheJumperLayer) {
  Import(JumperFile(""));
  EXPECT_EQ(translator_->JumperLayer, 31);
  EXPECT_TRUE(translator_->LayerUsed[31]);
  translator_.reset();
  EXPECT_EQ(HostBoard().LayerObject(31)->Name, "Jumper layer");
}

// A 300 mil jumper from a 40 mil via pad to a 60 mil one, given in either direction or at an angle.
struct JumperCase {
  const char* name;
  const char* corners;
  double startX, startY, endX, endY;  // of the S end and the E end, in mil
  double rotation;
  friend void PrintTo(const JumperCase& c, std::ostream* os) { *os << c.name; }
};

class JumperGeometryTest : public JumpersTest, public ::testing::WithParamInterface<JumperCase> {};

TEST_P(JumperGeometryTest, PadsWireOutlineAndTexts) {
  const JumperCase& c = GetParam();
  Import(JumperFile(c.corners));
  const TPcbComponent j = Jumper();
  ASSERT_NE(j.Handle, 0);
  EXPECT_EQ(j.Pattern, "J1");
  EXPECT_EQ(j.X, Mil(c.startX));
  EXPECT_EQ(j.Y, Mil(c.startY));
  EXPECT_DOUBLE_EQ(j.Rotation, c.rotation);
  EXPECT_EQ(j.Layer, kTopLayer);
  EXPECT_EQ(j.GetName(), "J1");
  EXPECT_EQ(Count(MessageKind::ImportEvent, "Jumper (as component): 'J1' added to the board."), 1u);

  // Inside the component, turned and moved with it: positions along the jumper's axis.
  const double a = c.rotation * std::numbers::pi / 180;
  auto along = [&](double x, double y, Coord& hx, Coord& hy) {
    hx = Mil(c.startX + x * std::cos(a) - y * std::sin(a));
    hy = Mil(c.startY + x * std::sin(a) + y * std::cos(a));
  };
  const std::vector<TPcbPad> pads = Children<TPcbPad>(j.Handle, kPadObject);
  ASSERT_EQ(pads.size(), 2u);
  EXPECT_NEAR(pads[0].X, Mil(c.startX), 1);
  EXPECT_NEAR(pads[0].Y, Mil(c.startY), 1);
  EXPECT_NEAR(pads[1].X, Mil(c.endX), 1);
  EXPECT_NEAR(pads[1].Y, Mil(c.endY), 1);
  EXPECT_EQ(pads[0].TopXSize, Mil(40));
  EXPECT_EQ(pads[0].HoleSize, Mil(20));
  EXPECT_EQ(pads[1].TopXSize, Mil(60));
  EXPECT_EQ(pads[1].BotYSize, Mil(60));
  EXPECT_EQ(pads[1].HoleSize, Mil(30));
  EXPECT_EQ(pads[1].TopShape, kRoundShape);
  EXPECT_EQ(pads[0].Layer, kMultiLayer);
  EXPECT_TRUE(pads[0].Plated);
  EXPECT_EQ(pads[0].Net, NetHandle("NET1"));

  const std::vector<TPcbTrack> tracks = Children<TPcbTrack>(j.Handle, kTrackObject);
  ASSERT_EQ(tracks.size(), 6u);
  // The outline, 25 mil around both pads (the larger is 60 mil) with the corner at P0 cut by 35 mil.
  const double outline[][2] = {{-45, -55}, {355, -55}, {355, 55}, {-10, 55}, {-45, 20}, {-45, -55}};
  for (size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    Coord x1, y1, x2, y2;
    along(outline[i][0], outline[i][1], x1, y1);
    along(outline[i + 1][0], outline[i + 1][1], x2, y2);
    EXPECT_NEAR(tracks[i].X, x1, 1);
    EXPECT_NEAR(tracks[i].Y, y1, 1);
    EXPECT_NEAR(tracks[i].X2, x2, 1);
    EXPECT_NEAR(tracks[i].Y2, y2, 1);
    EXPECT_EQ(tracks[i].Layer, kTopOverlay);
    EXPECT_EQ(tracks[i].Width, Mil(10));
  }
  const TPcbTrack& wire = tracks[5];
  EXPECT_EQ(wire.Layer, translator_->JumperLayer);
  EXPECT_NEAR(wire.X, Mil(c.startX), 1);
  EXPECT_NEAR(wire.Y, Mil(c.startY), 1);
  EXPECT_NEAR(wire.X2, Mil(c.endX), 1);
  EXPECT_NEAR(wire.Y2, Mil(c.endY), 1);
  EXPECT_EQ(wire.Width, Mil(10));

  TPcbText designator(j.DesignatorText);
  designator.Update(ReadFromHost);
  EXPECT_EQ(designator.Text, "J1");
  EXPECT_EQ(designator.Layer, kTopOverlay);
  Coord dx, dy;
  along(-20, 120, dx, dy);  // 20 mil left of the definition's place, 20 mil above it
  EXPECT_NEAR(designator.X, dx, 1);
  EXPECT_NEAR(designator.Y, dy, 1);
  TPcbText comment(j.CommentText);
  comment.Update(ReadFromHost);
  EXPECT_EQ(comment.Text, "JUMPER");
  Coord cx, cy;
  along(50, 90, cx, cy);
  EXPECT_NEAR(comment.X, cx, 1);
  EXPECT_NEAR(comment.Y, cy, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JumperGeometryTest,
    ::testing::Values(
        // The route's segment between the two ends is on no copper layer: the jumper is the connection.
        JumperCase{"FromItsStart", "1000 1000 0 10 0 STANDARDVIA JUMPER J1 S\n1300 1000 1 10 0 BIG JUMPER J1 E\n",
                   1000, 1000, 1300, 1000, 0},
        JumperCase{"FromItsEnd", "1300 1000 0 10 0 BIG JUMPER J1 E\n1000 1000 1 10 0 STANDARDVIA JUMPER J1 S\n",
                   1000, 1000, 1300, 1000, 0},
        JumperCase{"Upwards", "1000 1000 0 10 0 STANDARDVIA JUMPER J1 S\n1000 1300 1 10 0 BIG JUMPER J1 E\n",
                   1000, 1000, 1000, 1300, 90},
        JumperCase{"OnlyTheStartMarked", "1000 1000 0 10 0 STANDARDVIA JUMPER J1 S\n1000 700 1 10 0 BIG\n",
                   1000, 1000, 1000, 700, 270}),
    [](const ::testing::TestParamInfo<JumperCase>& info) { return std::string(info.param.name); });

TEST_F(JumpersTest, TheRouteOnEitherSideOfAJumperIsDrawnAndTheJumperMadeOnce) {
  Import(JumperFile("1000 1000 0 10 0 STANDARDVIA JUMPER J1 S\n1300 1000 1 10 0 BIG JUMPER J1 E\n1600 1000 1 10 0\n"));
  Jumper();
  const std::vector<TPcbTrack> tracks = Tracks();
  ASSERT_EQ(tracks.size(), 2u);
  EXPECT_EQ(tracks[0].X, Mil(500));
  EXPECT_EQ(tracks[0].X2, Mil(1000));
  EXPECT_EQ(tracks[1].X, Mil(1300));
  EXPECT_EQ(tracks[1].X2, Mil(1600));
  EXPECT_TRUE(Vias().empty());  // the ends' vias are the jumper's pads
}

struct JumperFailure {
  const char* name;
  const char* corners;
  std::vector<std::string> user;
  int maxLayer;
  std::vector<std::string> errors;
  friend void PrintTo(const JumperFailure& c, std::ostream* os) { *os << c.name; }
};

class JumperFailureTest : public JumpersTest, public ::testing::WithParamInterface<JumperFailure> {};

TEST_P(JumperFailureTest, IsReportedAndNothingMade) {
  const JumperFailure& c = GetParam();
  User(c.user);
  Import(JumperFile(c.corners, c.maxLayer));
  EXPECT_TRUE(Components().empty());
  EXPECT_EQ(Plain(MessageKind::ImportError), c.errors);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JumperFailureTest,
    ::testing::Values(
        // PADS layers 2 .. 29 take Mid Layers 1 .. 28; the user puts layers 1 and 30 on the last two.
        JumperFailure{"NoFreeLayer",
                      "1000 1000 0 10 0 STANDARDVIA JUMPER J1 S\n1300 1000 1 10 0 BIG JUMPER J1 E\n",
                      {"--map", "1=Mid Layer 29", "--map", "30=Mid Layer 30"},
                      30,
                      {"Can't translate jumper: J1", "No free signal layers."}},
        JumperFailure{"UnknownJumper",
                      "1000 1000 0 10 0 STANDARDVIA JUMPER J7 S\n1300 1000 1 10 0 BIG JUMPER J7 E\n",
                      {},
                      2,
                      {"Can't translate jumper: J7", "Can't find jumper attributes."}}),
    [](const ::testing::TestParamInfo<JumperFailure>& info) { return std::string(info.param.name); });

TEST_F(JumpersTest, AFlagOtherThanStartOrEndIsTakenAsStart) {
  Import(JumperFile("1000 1000 0 10 0 STANDARDVIA JUMPER J1 X\n1300 1000 1 10 0 BIG\n"));
  EXPECT_EQ(Jumper().X, Mil(1000));
  EXPECT_EQ(Plain(MessageKind::ImportError),
            (std::vector<std::string>{"Invalid jumper flag value: X (can be S - start jumper or E - end jumper).",
                                      "Using defaults value (S)."}));
}

TEST_F(JumpersTest, ARefusedJumperIsReportedAndDestroyed) {
  test::RefuseOnBoard({kComponentObject});  // the jumper's among them
  Read(JumperFile("1000 1000 0 10 0 STANDARDVIA JUMPER J1 S\n1300 1000 1 10 0 BIG JUMPER J1 E\n"));
  const bool translated = TranslateWithDialog(design_);
  BindHostFunctions();
  ASSERT_TRUE(translated);
  ASSERT_EQ(test::TRefusingBoard::Refused.size(), 3u);  // U1, U2, then the jumper
  EXPECT_EQ(harnix::ObjectKind(test::TRefusingBoard::Refused[2]), 0);
  std::vector<std::string> jumper;
  for (const std::string& e : Plain(MessageKind::ImportError))
    if (e.find("umper") != std::string::npos) jumper.push_back(e);
  EXPECT_EQ(jumper, (std::vector<std::string>{"Error ading jumper : 'J1' to the board.",
                                              "Jumper item won't be added to board."}));
  EXPECT_EQ(Count(MessageKind::ImportEvent, "Jumper (as component): 'J1' added to the board."), 0u);
}

// The later releases define a jumper by its pad stacks, without a place, and mark its ends `NAME S|E` on
// corners that name no via.
std::string LaterJumperFile(std::string_view corners) {
  std::string text = PadsFile(std::string(test::kVias) + "*JUMPER*     ITEMS\nJ1 V 0 0 0 0 STANDARDVIA BIG\n" +
                              "*ROUTE*\n*SIGNAL* NET1 0 -2 ;\nU1.1 U2.1\n500 1000 1 10 0\n" + std::string(corners) +
                              "2000 1000 65 10 0\n");
  return "!PADS-POWERPCB-V9.5-MILS!" + text.substr(text.find(' '));
}

struct LaterJumperCase {
  const char* name;
  const char* corners;
  friend void PrintTo(const LaterJumperCase& c, std::ostream* os) { *os << c.name; }
};

class LaterJumperTest : public JumpersTest, public ::testing::WithParamInterface<LaterJumperCase> {};

TEST_P(LaterJumperTest, EndsTakeTheDefinitionsPadStacks) {
  Import(LaterJumperFile(GetParam().corners));
  const TPcbComponent j = Jumper();
  ASSERT_NE(j.Handle, 0);
  EXPECT_EQ(j.X, Mil(1000));
  EXPECT_EQ(j.Y, Mil(1000));
  EXPECT_DOUBLE_EQ(j.Rotation, 0);
  const std::vector<TPcbPad> pads = Children<TPcbPad>(j.Handle, kPadObject);
  ASSERT_EQ(pads.size(), 2u);
  EXPECT_NEAR(pads[0].X, Mil(1000), 1);
  EXPECT_EQ(pads[0].HoleSize, Mil(20));  // the start's stack
  EXPECT_NEAR(pads[1].X, Mil(1300), 1);
  EXPECT_EQ(pads[1].HoleSize, Mil(30));  // the end's
  EXPECT_EQ(pads[1].TopXSize, Mil(60));
  TPcbText designator(j.DesignatorText);
  designator.Update(ReadFromHost);
  EXPECT_NEAR(designator.X, Mil(1000 + 150 - 20), 1);  // over the middle of the wire
  EXPECT_NEAR(designator.Y, Mil(1000 + 20), 1);
  EXPECT_TRUE(Plain(MessageKind::ImportError).empty());
  EXPECT_TRUE(Vias().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LaterJumperTest,
    ::testing::Values(LaterJumperCase{"StartThenEnd", "1000 1000 0 10 0 J1 S\n1300 1000 1 10 0 J1 E\n"},
                      LaterJumperCase{"EndThenStart", "1300 1000 0 10 0 J1 E\n1000 1000 1 10 0 J1 S\n"}),
    [](const ::testing::TestParamInfo<LaterJumperCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kestrane
