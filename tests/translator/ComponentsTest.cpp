// The component stage on the simulated editor: footprints built in the component's frame and carried
// along when the component is turned, flipped and moved; designator and comment texts; pad names, part
// type pin references and pad nets; the parts the stage refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/editor/Exports.h"
#include "translator/ComponentsTestSupport.h"
#include "translator/RefusingBoard.h"

namespace kestrane {
namespace {

class ComponentsTest : public test::ImportedBoardTest {
 protected:
  void SetUp() override {
    ImportedBoardTest::SetUp();
    ASSERT_TRUE(ImportFile("comps_parts.asc"));
  }
  // Messages of one kind that contain the text, as "text @level".
  std::vector<std::string> Messages(MessageKind kind, const std::string& containing) const {
    std::vector<std::string> out;
    for (const std::string& text : Texts(kind))
      if (text.find(containing) != std::string::npos) out.push_back(text);
    return out;
  }
};

// A host pad as the tests compare it.
struct PadSeen {
  std::string name;
  PcbLayer layer;
  Coord x, y;
  Coord topX, botX;
  std::string net;
  bool operator==(const PadSeen&) const = default;
};
std::ostream& operator<<(std::ostream& out, const PadSeen& p) {
  return out << p.name << " L" << int{p.layer} << " (" << p.x << ", " << p.y << ") top " << p.topX << " bot "
             << p.botX << " net '" << p.net << "'";
}

TEST_F(ComponentsTest, PlacesEachPartWithSideRotationPositionAndGroup) {
  struct Placed {
    const char* designator;
    PcbLayer layer;
    double rotation;
    Coord x, y;
    int32_t groupIndex;
  };
  const int32_t defaultGroup = [] {
    TPcbComponent fresh(pcbapi::PcbApi_CreateObject(kComponentObject));
    fresh.Update(ReadFromHost);
    return fresh.GroupIndex;
  }();
  for (const Placed& p : std::vector<Placed>{
           {"U1", kTopLayer, 0.0, 11000000, 22000000, defaultGroup},
           // Bottom side at 90 degrees: flipped, and turned the other way round.
           {"U2", kBottomLayer, -90.0, 14000000, 22000000, 7},
           {"U3", kTopLayer, 0.0, 16000000, 22000000, defaultGroup},
       }) {
    SCOPED_TRACE(p.designator);
    const int32_t handle = Component(p.designator);
    ASSERT_NE(handle, 0);
    EXPECT_EQ(harnix::ContainerOf(handle), board_);
    const TPcbComponent c = ComponentRecord(handle);
    EXPECT_EQ(c.Pattern, "DIP2");
    EXPECT_EQ(c.Layer, p.layer);
    EXPECT_DOUBLE_EQ(c.Rotation, p.rotation);
    EXPECT_EQ(c.X, p.x);
    EXPECT_EQ(c.Y, p.y);
    EXPECT_EQ(c.GroupIndex, p.groupIndex);
    EXPECT_EQ(c.CompByteB, 0);
  }
  EXPECT_EQ(harnix::CountObjects(board_, kComponentObject), 3u);
}

TEST_F(ComponentsTest, PadsAreNamedAfterPinsAndTakeTheNetOfTheFirstSignalNamingThem) {
  const auto seen = [&](const char* designator) {
    std::vector<PadSeen> out;
    for (const TPcbPad& p : Pads(Component(designator)))
      out.push_back({p.Name, p.Layer, p.X, p.Y, p.TopXSize, p.BotXSize, NetName(p.Net)});
    return out;
  };
  // U1.B2 is named by NET1 first in the file, but GND comes first in the signal list.
  EXPECT_EQ(seen("U1"), (std::vector<PadSeen>{{"A1", kMultiLayer, 10500000, 22000000, 600000, 600000, "NET1"},
                                               {"B2", kTopLayer, 11500000, 22000000, 400000, 0, "GND"}}));
  // A part type without pin names: pads and references by number. On the bottom at 90 degrees the
  // terminal at x -50 comes to y +50 and the surface-mount pad goes to the bottom side.
  EXPECT_EQ(seen("U2"), (std::vector<PadSeen>{{"1", kMultiLayer, 14000000, 22500000, 600000, 600000, "GND"},
                                               {"2", kBottomLayer, 14000000, 21500000, 0, 400000, "NET1"}}));
  // No part type at all: pads by number still, and a pin no connection names has no net.
  EXPECT_EQ(seen("U3"), (std::vector<PadSeen>{{"1", kMultiLayer, 15500000, 22000000, 600000, 600000, "NET1"},
                                               {"2", kTopLayer, 16500000, 22000000, 400000, 0, ""}}));
  EXPECT_EQ(Messages(MessageKind::ImportError, "Information for Part type"),
            (std::vector<std::string>{"Information for Part type: NOTYPE@DIP2 not found. @1",
                                      "Information for Part type: NOTYPE@DIP2 not found. @1"}));
}

TEST_F(ComponentsTest, OutlinePiecesGoToTheOverlayOfTheComponentsSide) {
  struct Side {
    const char* designator;
    PcbLayer overlay;
    Coord cx, cy;
  };
  for (const Side& s : {Side{"U1", kTopOverlay, 11000000, 22000000}, Side{"U2", kBottomOverlay, 14000000, 22000000}}) {
    SCOPED_TRACE(s.designator);
    const int32_t handle = Component(s.designator);
    const auto tracks = Children<TPcbTrack>(handle, kTrackObject);
    ASSERT_EQ(tracks.size(), 4u);  // the closed outline; an arc corner gives no track
    for (const TPcbTrack& t : tracks) {
      EXPECT_EQ(t.Layer, s.overlay);
      EXPECT_EQ(t.Width, 100000);
    }
    const auto arcs = Children<TPcbArc>(handle, kArcObject);
    ASSERT_EQ(arcs.size(), 2u);
    // The circle piece on PADS layer 1: its centre is the midpoint of its two points, its width the
    // file's line width.
    EXPECT_EQ(arcs[0].Layer, s.overlay);
    EXPECT_EQ(arcs[0].X, s.cx);
    EXPECT_EQ(arcs[0].Y, s.cy);
    EXPECT_EQ(arcs[0].Radius, 200000);
    EXPECT_DOUBLE_EQ(arcs[0].EndAngle - arcs[0].StartAngle, 360.0);
    EXPECT_EQ(arcs[0].LineWidth, 50000);
    EXPECT_EQ(arcs[1].Layer, s.overlay);
    EXPECT_EQ(arcs[1].Radius, 500000);
    EXPECT_EQ(arcs[1].LineWidth, 60000);
  }
  // Top side unturned: the tracks and the quarter arc as written, moved by the part's place.
  const int32_t u1 = Component("U1");
  const auto tracks = Children<TPcbTrack>(u1, kTrackObject);
  EXPECT_EQ(std::vector<Coord>({tracks[0].X, tracks[0].Y, tracks[0].X2, tracks[0].Y2}),
            std::vector<Coord>({10000000, 21500000, 12000000, 21500000}));
  const auto arcs = Children<TPcbArc>(u1, kArcObject);
  EXPECT_EQ(arcs[1].X, 11500000);
  EXPECT_EQ(arcs[1].Y, 22000000);
  EXPECT_DOUBLE_EQ(arcs[1].StartAngle, 0.0);
  EXPECT_DOUBLE_EQ(arcs[1].EndAngle, 90.0);
}

// A part with attributes (ATTRIBUTE VALUES of the later releases) is commented with its value, else with
// its part type; its other attributes become the component's parameters. A part without attributes keeps
// its footprint's name.
class ComponentAttributesTest : public test::ImportedBoardTest {
 protected:
  void SetUp() override {
    ImportedBoardTest::SetUp();
    std::string text = test::ReadFile(test::TestData("translator/comps_parts.asc"));
    // Attributes are a block of the later releases' *MISC* section; the parts read the same from V5 on.
    ASSERT_TRUE(text.starts_with("!PADS-POWERPCB-V3.5-MILS!"));
    text.replace(0, std::string_view("!PADS-POWERPCB-V3.5-MILS!").size(), "!PADS-POWERPCB-V5.0-MILS!");
    const size_t end = text.rfind("*END*");
    ASSERT_NE(end, std::string::npos);
    text.insert(end,
                "*MISC*\nATTRIBUTE VALUES\n{\nPART U1\n{\n\"Part Number\" ABC-1\nValue 10k\nTolerance \n}\n"
                "PART U3\n{\nCost 1.20\n}\nPARTTYPE DIPTYPE\n{\nValue 99k\n}\n}\n");
    ASSERT_TRUE(Import(text));
  }
  std::string Parameters(int32_t component) const {
    std::string out;
    char name[256] = {}, value[256] = {};
    for (int32_t i = 0; pcbapi::PcbApi_ComponentParameter_GetAt(component, i, name, value) == 0; ++i)
      out += std::string(out.empty() ? "" : "; ") + name + "=" + value;
    return out;
  }
};

TEST_F(ComponentAttributesTest, ValueOrPartTypeAsCommentAndTheRestAsParameters) {
  struct Expected {
    const char* designator;
    const char* comment;
    const char* parameters;
  };
  for (const Expected& e : {
           Expected{"U1", "10k", "Part Number=ABC-1; Tolerance="},
           // No attributes: the footprint, as in the older files.
           Expected{"U2", "DIP2", ""},
           // Attributes without a value: the part type, without the decal its name picks after "@".
           Expected{"U3", "NOTYPE", "Cost=1.20"},
       }) {
    SCOPED_TRACE(e.designator);
    const int32_t handle = Component(e.designator);
    ASSERT_NE(handle, 0);
    EXPECT_EQ(Text(ComponentRecord(handle).CommentText).Text, e.comment);
    EXPECT_EQ(Parameters(handle), e.parameters);
  }
}

TEST_F(ComponentsTest, DesignatorAndCommentTextsFollowTheDesignatorLabel) {
  const TPcbText fresh = [] {
    TPcbText t(pcbapi::PcbApi_CreateObject(kTextObject));
    t.Update(ReadFromHost);
    return t;
  }();
  const TPcbComponent u1 = ComponentRecord(Component("U1"));
  const TPcbText designator = Text(u1.DesignatorText);
  const TPcbText comment = Text(u1.CommentText);
  EXPECT_EQ(designator.Text, "U1");
  EXPECT_EQ(comment.Text, "DIP2");  // the footprint's name
  for (const TPcbText* t : {&designator, &comment}) {
    EXPECT_EQ(t->Layer, kTopOverlay);
    EXPECT_EQ(t->X, 11100000);
    EXPECT_EQ(t->Y, 22800000);
    EXPECT_EQ(t->Style, 1);
  }
  EXPECT_EQ(designator.Size, 400000);
  EXPECT_EQ(designator.LineWidth, 60000);

  // A label of height and width 0 keeps the host's text size; flipped and turned with the part.
  const TPcbText u2 = Text(ComponentRecord(Component("U2")).DesignatorText);
  EXPECT_EQ(u2.Text, "U2");
  EXPECT_EQ(u2.Size, fresh.Size);
  EXPECT_EQ(u2.LineWidth, fresh.LineWidth);
  EXPECT_EQ(u2.Layer, kBottomOverlay);
  EXPECT_EQ(u2.X, 14800000);
  EXPECT_EQ(u2.Y, 22000000);
  EXPECT_NE(u2.Mirrored, fresh.Mirrored);

  // Without a designator label the texts stand at the part's origin.
  const TPcbText u3 = Text(ComponentRecord(Component("U3")).DesignatorText);
  EXPECT_EQ(u3.X, 16000000);
  EXPECT_EQ(u3.Y, 22000000);
}

TEST_F(ComponentsTest, APartWithoutFootprintIsReportedAndSkipped) {
  EXPECT_EQ(Component("U4"), 0);
  EXPECT_EQ(Messages(MessageKind::ImportError, "U4"),
            (std::vector<std::string>{"Footprint not found for component: U4, of parttype: DIPTYPE@NODECAL @1"}));
  EXPECT_EQ(Messages(MessageKind::ImportError, "can't be imported"),
            (std::vector<std::string>{"Component can't be imported. @2"}));
  EXPECT_EQ(Messages(MessageKind::ImportEvent, "Component: '"),
            (std::vector<std::string>{"Component: 'U1' added to the board. @4", "Component: 'U2' added to the board. @4",
                                      "Component: 'U3' added to the board. @4"}));
}

class OddNamesTest : public test::ImportedBoardTest {};

TEST_F(OddNamesTest, DesignatorsAndFootprintNamesOutsidePrintableAsciiAreReportedAndKept) {
  ASSERT_TRUE(Import("!PADS-POWERPCB-V3.5-MILS! DESIGN DATABASE ASCII FILE 1.0\n"
                     "*PARTDECAL*  ITEMS\n"
                     "D\xE9 I 0 0 0 1 1 0 0\n"
                     "T0 0 0 0 1\n"
                     "PAD 0 1\n"
                     "-2 60 R\n\n"
                     "*PARTTYPE*   ITEMS\n"
                     "PT D\xE9 I UND 0 0 0 0 0\n\n"
                     "*PART*       ITEMS\n"
                     "U\xE9 PT 0 0 0 U N 0 -1 0 0 0\n"
                     "*END*\n"));
  EXPECT_EQ(Texts(MessageKind::ImportError),
            (std::vector<std::string>{"Unsupported characters found in designator for component:U\xE9 @1",
                                      "Unsupported characters found in comment for component:U\xE9 @1"}));
  const int32_t component = Component("U\xE9");
  ASSERT_NE(component, 0);
  EXPECT_EQ(ComponentRecord(component).Pattern, "D\xE9");
}

class RefusedComponentsTest : public test::ImportedBoardTest {};

TEST_F(RefusedComponentsTest, EachRefusedComponentIsReportedAndTheStageGoesOn) {
  test::RefuseOnBoard({kComponentObject});
  ASSERT_TRUE(ImportFile("comps_parts.asc"));
  BindHostFunctions();
  std::vector<std::string> refused;
  for (const std::string& e : Texts(MessageKind::ImportError))
    if (e.find("ading component") != std::string::npos || e.find("won't be added") != std::string::npos)
      refused.push_back(e);
  EXPECT_EQ(refused, (std::vector<std::string>{
                         "Error ading component : 'U1' to the board. @1", "Component item won't be added to board. @2",
                         "Error ading component : 'U2' to the board. @1", "Component item won't be added to board. @2",
                         "Error ading component : 'U3' to the board. @1", "Component item won't be added to board. @2"}));
  EXPECT_EQ(harnix::CountObjects(board_, kComponentObject), 0u);
  EXPECT_EQ(harnix::CountObjects(board_, kNetObject), 2u);
}

}  // namespace
}  // namespace kestrane
