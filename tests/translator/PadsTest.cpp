// Pads and pad stacks on the simulated editor: which stack a terminal takes, the surface-mount test,
// surface-mount and through-hole pads with their sizes, shapes, holes, rotations and offsets, every pad
// warning, and the pads registered for teardrops.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "translator/ComponentsTestSupport.h"

namespace kestrane {
namespace {

// One part P1 at the origin of a design whose origin is 0, so the host pad stands where the footprint
// puts it. The decal D has the given terminal lines and pad stacks (blocks beginning "PAD").
std::string PadDesign(const std::string& stacks, int maxLayer = 2, bool metric = false,
                      const std::string& terminals = "T100 50 100 50 1\n") {
  const auto count = [](const std::string& text, const std::string& word) {
    int n = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
      if (at == 0 || text[at - 1] == '\n') ++n;
    return n;
  };
  return std::string("!PADS-POWERPCB-V3.5-") + (metric ? "METRIC" : "MILS") +
         "! DESIGN DATABASE ASCII FILE 1.0\n"
         "*PCB*        GENERAL PARAMETERS OF THE PCB DESIGN\n"
         "ORIGIN 0 0\n"
         "MAXIMUMLAYER " + std::to_string(maxLayer) + "\n\n"
         "*PARTDECAL*  ITEMS\n"
         "D " + (metric ? "M" : "I") + " 0 0 0 " + std::to_string(count(terminals, "T")) + " " +
         std::to_string(count(stacks, "PAD ")) + " 0 0\n" + terminals + stacks +
         "\n*PARTTYPE*   ITEMS\n"
         "PT D I UND 0 0 0 0 0\n\n"
         "*PART*       ITEMS\n"
         "P1 PT 0 0 0 U N 0 -1 0 0 0\n\n"
         "*END*\n";
}

struct PadCase {
  const char* what;
  std::string design;
  std::vector<std::string> user;  // scripted options dialog; none: its default button
  // Expected host pad.
  PcbLayer layer;
  Coord x, y;
  std::array<Coord, 6> sizes;  // top x, y, middle x, y, bottom x, y
  std::array<uint8_t, 3> shapes;
  Coord hole;
  double rotation;
  bool plated;
  std::vector<std::string> warnings;  // every import warning, "text @level"
};

void PrintTo(const PadCase& c, std::ostream* out) { *out << c.what; }

constexpr uint8_t R = kRoundShape;
constexpr uint8_t S = kRectangularShape;

const std::vector<PadCase>& PadCases() {
  static const std::vector<PadCase> cases = {
      {"a surface-mount finger turned 90 degrees moves along Y by its offset",
       PadDesign("PAD 0 1\n-2 60 OF 90 120 10\n"), {},
       kTopLayer, 1000000, 600000, {1200000, 600000, 0, 0, 0, 0}, {R, R, R}, 0, 90.0, true,
       {"SMD pad P1.1 moved by offset of: 10mil @2"}},
      {"an unturned finger moves along X",
       PadDesign("PAD 0 1\n-2 60 RF 0 120 10\n"), {},
       kTopLayer, 1100000, 500000, {1200000, 600000, 0, 0, 0, 0}, {S, R, R}, 0, 0.0, true,
       {"SMD pad P1.1 moved by offset of: 10mil @2"}},
      {"a finger turned 180 degrees moves back along X",
       PadDesign("PAD 0 1\n-2 60 OF 180 120 10\n"), {},
       kTopLayer, 900000, 500000, {1200000, 600000, 0, 0, 0, 0}, {R, R, R}, 0, 180.0, true,
       {"SMD pad P1.1 moved by offset of: 10mil @2"}},
      {"the offset of a metric file is shown in mm",
       PadDesign("PAD 0 1\n-2 1.5 OF 0 3 0.25\n", 2, true, "T2.54 1.27 2.54 1.27 1\n"), {},
       kTopLayer, 1098425, 500000, {1181102, 590551, 0, 0, 0, 0}, {R, R, R}, 0, 0.0, true,
       {"SMD pad P1.1 moved by offset of: 0.25mm @2"}},
      {"copper on the bottom only, the top entry empty: a bottom surface-mount pad",
       PadDesign("PAD 0 2\n-2 0 R\n0 40 S\n"), {},
       kBottomLayer, 1000000, 500000, {0, 0, 0, 0, 400000, 400000}, {R, R, S}, 0, 0.0, true, {}},
      {"copper on top with a drill: a surface-mount pad with a hole, unplated when the entry says N",
       PadDesign("PAD 0 1\n-2 60 R 35 N\n"), {},
       kTopLayer, 1000000, 500000, {600000, 600000, 0, 0, 0, 0}, {R, R, R}, 350000, 0.0, false, {}},
      {"an anti-pad on the inner layers leaves a top pad surface-mount",
       PadDesign("PAD 0 2\n-2 60 R\n-1 80 RA\n"), {},
       kTopLayer, 1000000, 500000, {600000, 600000, 0, 0, 0, 0}, {R, R, R}, 0, 0.0, true, {}},
      {"copper on top and bottom without an inner entry is through-hole",
       PadDesign("PAD 0 2\n-2 60 R 35\n0 50 S\n"), {},
       kMultiLayer, 1000000, 500000, {600000, 600000, 0, 0, 500000, 500000}, {R, R, S}, 350000, 0.0, true, {}},
      {"larger numbered inner entries widen the middle set, layers above the stack are ignored",
       PadDesign("PAD 0 6\n-2 60 R 35\n-1 50 R\n0 60 R\n2 70 R\n3 55 R\n25 90 R\n", 4), {},
       kMultiLayer, 1000000, 500000, {600000, 600000, 700000, 700000, 600000, 600000}, {R, R, R}, 350000, 0.0,
       true,
       {"WARNING: Found larger values for mid layers for pad:P1.1. @2",
        "WARNING: Pad values found for layers above highest electrical layer are ignored, pin: P1.1. @3"}},
      {"without the override the numbered inner entries change nothing",
       PadDesign("PAD 0 6\n-2 60 R 35\n-1 50 R\n0 60 R\n2 70 R\n3 55 R\n25 90 R\n", 4),
       {"--uncheck", "chbOverrideInnerViaWithLargest"},
       kMultiLayer, 1000000, 500000, {600000, 600000, 500000, 500000, 600000, 600000}, {R, R, R}, 350000, 0.0,
       true, {}},
      {"thermal entries never change sizes",
       PadDesign("PAD 0 3\n-2 60 R 35\n-1 60 RT 45 80 10 4\n0 60 S\n"), {},
       kMultiLayer, 1000000, 500000, {600000, 600000, 0, 0, 600000, 600000}, {R, R, S}, 350000, 0.0, true, {}},
      {"a stack of anti-pads only is a zero-sized pad",
       PadDesign("PAD 0 2\n-1 80 RA\n-2 90 SA\n"), {},
       kMultiLayer, 1000000, 500000, {0, 0, 0, 0, 0, 0}, {R, R, R}, 0, 0.0, true,
       {"WARNING: Zero sized pad imported: P1.1. @2"}},
      {"copper through the stack without a drill",
       PadDesign("PAD 0 3\n-2 60 R\n-1 60 R\n0 60 R\n"), {},
       kMultiLayer, 1000000, 500000, {600000, 600000, 600000, 600000, 600000, 600000}, {R, R, R}, 0, 0.0, true,
       {"WARNING: Pad without through board connectivity imported: P1.1. @2"}},
      {"rotations that differ take the top entry's",
       PadDesign("PAD 0 3\n-1 60 R\n-2 60 OF 90 120 0\n0 60 R\n"), {},
       kMultiLayer, 1000000, 500000, {1200000, 600000, 600000, 600000, 600000, 600000}, {R, R, R}, 0, 90.0, true,
       {"WARNING: Different rotations in padstack, top layer rotation taken for pad: P1.1. @2",
        "WARNING: Pad without through board connectivity imported: P1.1. @2"}},
      {"a through-hole pad stays on its terminal whatever the offsets",
       PadDesign("PAD 0 3\n-2 60 R 35\n-1 60 OF 0 120 10\n0 60 R\n"), {},
       kMultiLayer, 1000000, 500000, {600000, 600000, 1200000, 600000, 600000, 600000}, {R, R, R}, 350000, 0.0,
       true, {"WARNING: Ignored offset for through-hole pad: P1.1. @2"}},
  };
  return cases;
}

class PadsTest : public test::ImportedBoardTest, public ::testing::WithParamInterface<PadCase> {};

TEST_P(PadsTest, HostPad) {
  const PadCase& c = GetParam();
  User(c.user);
  ASSERT_TRUE(Import(c.design));
  const int32_t component = Component("P1");
  ASSERT_NE(component, 0);
  const std::vector<TPcbPad> pads = Pads(component);
  ASSERT_EQ(pads.size(), 1u);
  const TPcbPad& p = pads[0];
  EXPECT_EQ(p.Name, "1");
  EXPECT_EQ(p.Layer, c.layer);
  EXPECT_EQ(p.X, c.x);
  EXPECT_EQ(p.Y, c.y);
  EXPECT_EQ((std::array<Coord, 6>{p.TopXSize, p.TopYSize, p.MidXSize, p.MidYSize, p.BotXSize, p.BotYSize}), c.sizes);
  EXPECT_EQ((std::array<uint8_t, 3>{p.TopShape, p.MidShape, p.BotShape}), c.shapes);
  EXPECT_EQ(p.HoleSize, c.hole);
  EXPECT_DOUBLE_EQ(p.Rotation, c.rotation);
  EXPECT_EQ(p.Plated, c.plated);
  EXPECT_EQ(p.Net, 0);
  EXPECT_EQ(Texts(MessageKind::ImportWarning), c.warnings);
}

INSTANTIATE_TEST_SUITE_P(Stacks, PadsTest, ::testing::ValuesIn(PadCases()),
                         [](const ::testing::TestParamInfo<PadCase>& info) {
                           return "case" + std::to_string(info.index);
                         });

class PadStacksTest : public test::ImportedBoardTest {};

TEST_F(PadStacksTest, ATerminalWithoutItsOwnStackTakesTheFirstStack) {
  ASSERT_TRUE(Import(PadDesign("PAD 0 1\n-2 30 S\nPAD 2 1\n-2 50 R\nPAD 5 1\n0 70 R\n", 2, false,
                               "T0 0 0 0 1\nT100 0 100 0 2\nT200 0 200 0 3\n")));
  const std::vector<TPcbPad> pads = Pads(Component("P1"));
  ASSERT_EQ(pads.size(), 3u);
  EXPECT_EQ(pads[0].TopXSize, 300000);
  EXPECT_EQ(pads[1].TopXSize, 500000);
  EXPECT_EQ(pads[2].TopXSize, 300000);  // the stack numbered 5 has no terminal of its own
  EXPECT_EQ(pads[2].TopShape, kRectangularShape);
  EXPECT_EQ((std::vector<std::string>{pads[0].Name, pads[1].Name, pads[2].Name}),
            (std::vector<std::string>{"1", "2", "3"}));
}

// The one-part design of PadDesign with more parts after P1 and a *ROUTE* section of the given signals.
std::string RoutedPadDesign(const std::string& stacks, const std::string& moreParts, const std::string& signals) {
  std::string text = PadDesign(stacks);
  const std::string parts = "P1 PT 0 0 0 U N 0 -1 0 0 0\n";
  text.replace(text.find(parts), parts.size(), parts + moreParts);
  text.replace(text.find("*END*"), 5, "*ROUTE*\n" + signals + "\n*END*");
  return text;
}

// Three parts of one terminal each; P1.1 - P2.1 carries a teardrop where it leaves P1, P3.1 - P2.1
// where it reaches P2.
std::string TeardropDesign() {
  return RoutedPadDesign("PAD 0 1\n-2 60 R 35\n-1 60 R\n0 60 R\n",
                         "P2 PT 300 0 0 U N 0 -1 0 0 0\nP3 PT 600 0 0 U N 0 -1 0 0 0\n",
                         "*SIGNAL* S1 10 0\n"
                         "P1.1 P2.1\n"
                         "100 50 1 10 0 TEARDROP P 10 10 N 10 10\n"
                         "400 50 1 10 0\n"
                         "*SIGNAL* S2 10 0\n"
                         "P3.1 P2.1\n"
                         "700 50 1 10 0\n"
                         "400 50 1 10 0 TEARDROP N 10 10\n");
}

TEST_F(PadStacksTest, PadsWhoseRouteEndsCarryATeardropAreRegistered) {
  ASSERT_TRUE(Import(TeardropDesign()));
  const int32_t p1 = Pads(Component("P1")).at(0).Handle;
  const int32_t p2 = Pads(Component("P2")).at(0).Handle;
  EXPECT_EQ(result_.TeardropObjects, (std::vector<int32_t>{p1, p2}));
  EXPECT_EQ(NetName(Pads(Component("P3")).at(0).Net), "S2");
}

TEST_F(PadStacksTest, NoTeardropsRegisteredWhenTheyAreNotAskedFor) {
  User({"--uncheck", "chbGenerateTeardrops"});
  ASSERT_TRUE(Import(TeardropDesign()));
  EXPECT_TRUE(result_.TeardropObjects.empty());
}

// P1 and P2 share a through-hole stack with a thermal and an anti-pad on the inner layers; only the route
// of P1 asks for a thermal where it leaves the pad.
std::string PlaneRuleDesign() {
  return RoutedPadDesign("PAD 0 5\n-2 60 R 35\n-1 60 R\n-1 80 RT 45 100 10 4\n-1 90 RA\n0 60 R\n",
                         "P2 PT 300 0 0 U N 0 -1 0 0 0\n",
                         "*SIGNAL* S1 10 0\n"
                         "P1.1 P2.1\n"
                         "100 50 1 10 0 THERMAL\n"
                         "400 50 1 10 0\n");
}

std::vector<std::string> PadRuleEvents(const std::vector<std::string>& events, const std::string& pad) {
  std::vector<std::string> out;
  for (const std::string& e : events)
    if (e.find(" for: " + pad + ".") != std::string::npos) out.push_back(e);
  return out;
}

TEST_F(PadStacksTest, PlaneRulesAreMadeForThePadsPinReference) {
  ASSERT_TRUE(Import(PlaneRuleDesign()));
  const std::vector<std::string> events = Texts(MessageKind::ImportEvent);
  EXPECT_EQ(PadRuleEvents(events, "P1.1"), (std::vector<std::string>{"Created Power Plane Connect Style for: P1.1. @3",
                                                                      "Created Power Plane Clearance for: P1.1. @3"}));
  EXPECT_EQ(PadRuleEvents(events, "P2.1"),
            (std::vector<std::string>{"Created Power Plane Clearance for: P2.1. @3"}));
}

TEST_F(PadStacksTest, NoThermalRuleWhenThermalRulesAreNotAskedFor) {
  User({"--uncheck", "chbGenerateRulesForThermals"});
  ASSERT_TRUE(Import(PlaneRuleDesign()));
  EXPECT_EQ(PadRuleEvents(Texts(MessageKind::ImportEvent), "P1.1"),
            (std::vector<std::string>{"Created Power Plane Clearance for: P1.1. @3"}));
}

// Four parts of one through-hole terminal each. P2.1 is named by two signals, P4.1 only as "p4.1"; S1
// has a thermal corner in the middle of its route, S2 one where the route reaches P2.
std::string SharedPinDesign() {
  return RoutedPadDesign("PAD 0 3\n-2 60 R 35\n-1 80 RT 45 100 10 4\n0 60 R\n",
                         "P2 PT 300 0 0 U N 0 -1 0 0 0\nP3 PT 600 0 0 U N 0 -1 0 0 0\nP4 PT 900 0 0 U N 0 -1 0 0 0\n",
                         "*SIGNAL* S1 10 0\n"
                         "P2.1 P3.1\n"
                         "400 50 1 10 0\n"
                         "550 50 1 10 0 THERMAL\n"
                         "700 50 1 10 0\n"
                         "*SIGNAL* S2 10 0\n"
                         "P1.1 P2.1\n"
                         "100 50 1 10 0\n"
                         "400 50 1 10 0 THERMAL\n"
                         "*SIGNAL* S3 10 0\n"
                         "p4.1 P1.1\n"
                         "1000 50 1 10 0 THERMAL\n"
                         "100 50 1 10 0\n");
}

TEST_F(PadStacksTest, APadTakesTheNetOfTheFirstSignalNamingItsReferenceExactly) {
  ASSERT_TRUE(Import(SharedPinDesign()));
  const std::vector<std::string> nets = {NetName(Pads(Component("P1")).at(0).Net), NetName(Pads(Component("P2")).at(0).Net),
                                         NetName(Pads(Component("P3")).at(0).Net), NetName(Pads(Component("P4")).at(0).Net)};
  EXPECT_EQ(nets, (std::vector<std::string>{"S2", "S1", "S1", ""}));
}

TEST_F(PadStacksTest, OnlyTheRouteCornerOnAPadAsksForItsThermal) {
  ASSERT_TRUE(Import(SharedPinDesign()));
  std::vector<std::string> thermals;
  for (const std::string& e : Texts(MessageKind::ImportEvent))
    if (e.rfind("Created Power Plane Connect Style for: ", 0) == 0) thermals.push_back(e);
  // P2 by the end of S2 though its net is S1; P3 not by the middle corner of S1; P4 not by "p4.1".
  EXPECT_EQ(thermals, (std::vector<std::string>{"Created Power Plane Connect Style for: P2.1. @3"}));
}

// ---- Modern pad rows: rounded and chamfered corners, slotted holes, terminal names, mask rows.

// PadDesign in the grammar of a later release (corners on S and RF rows, drills, plating and slots on OF
// and RF rows, names on T lines, the part type line without units), with parts, signals and *MISC*
// blocks added as given.
std::string ModernPadDesign(const std::string& stacks, const std::string& terminals = "T100 50 100 50 1\n",
                            const std::string& header = "V9.5-MILS", const std::string& moreParts = "",
                            const std::string& signals = "", const std::string& misc = "") {
  const auto count = [](const std::string& text, const std::string& word) {
    int n = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
      if (at == 0 || text[at - 1] == '\n') ++n;
    return n;
  };
  return "!PADS-POWERPCB-" + header + "! DESIGN DATABASE ASCII FILE 1.0\n"
         "*PCB*        GENERAL PARAMETERS OF THE PCB DESIGN\n"
         "ORIGIN 0 0\n"
         "MAXIMUMLAYER 2\n\n"
         "*PARTDECAL*  ITEMS\n"
         "D I 0 0 0 " + std::to_string(count(terminals, "T")) + " " + std::to_string(count(stacks, "PAD ")) +
         " 0 0\n" + terminals + stacks +
         "\n*PARTTYPE*   ITEMS\n"
         "PT D UND 0 0 0 0 Y\n\n"
         "*PART*       ITEMS\n"
         "P1 PT 0 0 0 U N 0 -1 0 -1 0\n" + moreParts + "\n" +
         (signals.empty() ? "" : "*ROUTE*\n" + signals + "\n") + (misc.empty() ? "" : "*MISC*\n" + misc + "\n") +
         "*END*\n";
}

struct PadDetailCase {
  const char* what;
  std::string stacks;
  PcbLayer layer;
  std::array<uint8_t, 3> shapes;  // top, middle, bottom
  Coord hole;
  bool plated;
  double rotation;
  Coord corner;  // the host's corner radius of the pad
  Coord slotLength;
  double slotRotation;  // against the pad's rotation
  Coord slotOffset;
};

void PrintTo(const PadDetailCase& c, std::ostream* out) { *out << c.what; }

constexpr uint8_t RR = kRoundedRectangleShape;
constexpr uint8_t CR = kChamferedRectangleShape;

const std::vector<PadDetailCase>& PadDetailCases() {
  static const std::vector<PadDetailCase> cases = {
      {"a square with a corner radius is a rounded rectangle", "PAD 0 1\n-2 60 S 10\n", kTopLayer, {RR, R, R}, 0,
       true, 0.0, 100000, 0, 0.0, 0},
      {"a negative corner radius cuts the corners off", "PAD 0 1\n-2 60 S -10 0 N\n", kTopLayer, {CR, R, R}, 0, false,
       0.0, 100000, 0, 0.0, 0},
      {"a square without a corner radius stays rectangular", "PAD 0 1\n-2 60 S 0\n", kTopLayer, {S, R, R}, 0, true,
       0.0, 0, 0, 0.0, 0},
      {"a finger with a corner radius is rounded too", "PAD 0 1\n-2 40 RF 90 120 0 15\n", kTopLayer, {RR, R, R}, 0,
       true, 90.0, 150000, 0, 0.0, 0},
      {"a plated oval slot along its finger", "PAD 0 3\n-2 60 OF 90 120 0 35 P 90 80 5\n-1 60 OF 90 120 0\n0 60 OF 90 120 0\n",
       kMultiLayer, {R, R, R}, 350000, true, 90.0, 0, 800000, 0.0, 50000},
      {"an unplated slot across a rounded finger", "PAD 0 3\n-2 60 RF 0 120 0 12 30 N 90 90 0\n-1 60 RF 0 120 0 12\n0 60 RF 0 120 0 12\n",
       kMultiLayer, {RR, RR, RR}, 300000, false, 0.0, 120000, 900000, 90.0, 0},
      {"the rounded corners of a mask row leave the copper square", "PAD 0 2\n-2 60 S 0\n21 70 S 5\n", kTopLayer,
       {S, R, R}, 0, true, 0.0, 0, 0, 0.0, 0},
  };
  return cases;
}

class PadDetailTest : public test::ImportedBoardTest, public ::testing::WithParamInterface<PadDetailCase> {};

TEST_P(PadDetailTest, HostPadCornersAndSlot) {
  const PadDetailCase& c = GetParam();
  ASSERT_TRUE(Import(ModernPadDesign(c.stacks)));
  const std::vector<TPcbPad> pads = Pads(Component("P1"));
  ASSERT_EQ(pads.size(), 1u);
  const TPcbPad& p = pads[0];
  EXPECT_EQ(p.Layer, c.layer);
  EXPECT_EQ((std::array<uint8_t, 3>{p.TopShape, p.MidShape, p.BotShape}), c.shapes);
  EXPECT_EQ(p.HoleSize, c.hole);
  EXPECT_EQ(p.Plated, c.plated);
  EXPECT_DOUBLE_EQ(p.Rotation, c.rotation);
  TPcbPadCornersAndSlot detail;
  ASSERT_EQ(detail.Update(ReadFromHost, p.Handle), 0);
  EXPECT_EQ(detail.CornerRadius, c.corner);
  EXPECT_EQ(detail.SlotLength, c.slotLength);
  EXPECT_DOUBLE_EQ(detail.SlotRotation, c.slotRotation);
  EXPECT_EQ(detail.SlotOffset, c.slotOffset);
}

INSTANTIATE_TEST_SUITE_P(ModernRows, PadDetailTest, ::testing::ValuesIn(PadDetailCases()),
                         [](const ::testing::TestParamInfo<PadDetailCase>& info) {
                           return "case" + std::to_string(info.index);
                         });

// Two parts of a decal whose part type lists no pin names: the T lines name the terminals, and the
// signal knows the pins by those names.
TEST_F(PadStacksTest, TerminalNamesNamePadsForConnectionsWhenThePartTypeListsNone) {
  ASSERT_TRUE(Import(ModernPadDesign("PAD 0 3\n-2 60 R 35\n-1 60 R\n0 60 R\n", "T0 0 0 0 A6\nT100 0 100 0 MH1\n",
                                     "V9.5-MILS", "P2 PT 300 0 0 U N 0 -1 0 -1 0\n",
                                     "*SIGNAL* S1 10 0\nP1.A6 P2.MH1\n0 0 1 10 0\n400 0 1 10 0\n")));
  for (const char* part : {"P1", "P2"}) {
    const std::vector<TPcbPad> pads = Pads(Component(part));
    ASSERT_EQ(pads.size(), 2u) << part;
    EXPECT_EQ(pads[0].Name, "A6");
    EXPECT_EQ(pads[1].Name, "MH1");
  }
  EXPECT_EQ(NetName(Pads(Component("P1")).at(0).Net), "S1");
  EXPECT_EQ(NetName(Pads(Component("P1")).at(1).Net), "");
  EXPECT_EQ(NetName(Pads(Component("P2")).at(1).Net), "S1");
  EXPECT_EQ(Texts(MessageKind::ImportWarning), std::vector<std::string>{});
}

// The layer definitions of a 250-layer file: the two copper layers name their masks, which stand on
// documentation levels.
const char* const kMaskLevels =
    "LAYER DATA\n{\n"
    "LAYER 1\n{\nLAYER_NAME Top\nLAYER_TYPE ROUTING\nASSOCIATED_PASTE_MASK Paste Mask Top\n"
    "ASSOCIATED_SOLDER_MASK Solder Mask Top\nCOMPONENT Y\n}\n"
    "LAYER 2\n{\nLAYER_NAME Bottom\nLAYER_TYPE ROUTING\nASSOCIATED_PASTE_MASK Paste Mask Bottom\n"
    "ASSOCIATED_SOLDER_MASK Solder Mask Bottom\nCOMPONENT Y\n}\n"
    "LAYER 121\n{\nLAYER_NAME Solder Mask Top\nLAYER_TYPE SOLDER_MASK\n}\n"
    "LAYER 122\n{\nLAYER_NAME Paste Mask Bottom\nLAYER_TYPE PASTE_MASK\n}\n"
    "LAYER 123\n{\nLAYER_NAME Paste Mask Top\nLAYER_TYPE PASTE_MASK\n}\n"
    "LAYER 128\n{\nLAYER_NAME Solder Mask Bottom\nLAYER_TYPE SOLDER_MASK\n}\n"
    "}\n";

TEST_F(PadStacksTest, MaskAndPasteRowsOnDocumentationLevelsGiveTheMaskExpansions) {
  ASSERT_TRUE(Import(ModernPadDesign("PAD 0 3\n-2 60 S 0\n121 70 S 0\n123 56 S 0\n", "T100 50 100 50 1\n",
                                     "V10.0-MILS-250L", "", "", kMaskLevels)));
  const std::vector<TPcbPad> pads = Pads(Component("P1"));
  ASSERT_EQ(pads.size(), 1u);
  EXPECT_EQ(pads[0].Layer, kTopLayer);
  TPcbPadCache cache;
  ASSERT_EQ(cache.Update(ReadFromHost, pads[0].Handle), 0);
  EXPECT_EQ(cache.SolderMaskExpansion, 50000);
  EXPECT_EQ(cache.SolderMaskExpansionMode, TPcbPadCache::kValueGiven);
  EXPECT_EQ(cache.PasteMaskExpansion, -20000);
  EXPECT_EQ(cache.PasteMaskExpansionMode, TPcbPadCache::kValueGiven);
}

// Larger mask rows on both sides of a through-hole stack: they are no inner copper, so the design has no
// inner pads and nothing widens the middle set or warns of layers above the stack.
TEST_F(PadStacksTest, MaskRowsOnDocumentationLevelsAreNoInnerCopper) {
  ASSERT_TRUE(Import(ModernPadDesign("PAD 0 5\n-2 60 R 35\n-1 60 R\n0 60 R\n121 90 R\n128 90 R\n",
                                     "T100 50 100 50 1\n", "V10.0-MILS-250L", "", "", kMaskLevels)));
  EXPECT_EQ(design_.HasInnerPads, 0);
  const std::vector<TPcbPad> pads = Pads(Component("P1"));
  ASSERT_EQ(pads.size(), 1u);
  EXPECT_EQ(pads[0].Layer, kMultiLayer);
  EXPECT_EQ((std::array<Coord, 2>{pads[0].MidXSize, pads[0].MidYSize}), (std::array<Coord, 2>{600000, 600000}));
  EXPECT_EQ(Texts(MessageKind::ImportWarning), std::vector<std::string>{});
  TPcbPadCache cache;
  ASSERT_EQ(cache.Update(ReadFromHost, pads[0].Handle), 0);
  EXPECT_EQ(cache.SolderMaskExpansion, 150000);
}

}  // namespace
}  // namespace kestrane
