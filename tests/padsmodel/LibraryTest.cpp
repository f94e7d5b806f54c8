// Queries of pad stacks, vias, decals and part types.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "padsmodel/PadsFile.h"

namespace kestrane {
namespace {

// One pad of a stack as a table row. Layer -2 is the top, -1 the inner layers and 0 the bottom.
// The trailing fields default to 0, so a row stops at the last value its case needs and spells out
// those before it: {-2, S::R, 60, 60, 0, 30} is a drill of 30 with a rotation of 0.
struct PadRow {
  int32_t layer;
  uint8_t shape;
  double width;
  double length;
  double rotation = 0;
  double drill = 0;
  double offset = 0;
  int32_t spokes = 0;
  double spokeWidth = 0;
};

// Works for a TPadStack and a TPadsVia alike, since both have Pads and can be the parent of a
// TPad. Pads are appended in row order and the tests count on it: an expected pad index is a row's
// position, and of two pads on one layer the earlier row is found first.
template <class Stack>
void AddPads(Stack& stack, const std::vector<PadRow>& pads) {
  for (const PadRow& p : pads) {
    auto pad = std::make_unique<TPad>(&stack);
    pad->Layer = p.layer;
    pad->Shape = p.shape;
    pad->Width = p.width;
    pad->Length = p.length;
    pad->Rotation = p.rotation;
    pad->Drill = p.drill;
    pad->Offset = p.offset;
    pad->SpokeCount = p.spokes;
    pad->SpokeWidth = p.spokeWidth;
    stack.Pads.Add(std::move(pad));
  }
}

// A design with one decal whose one stack holds the pads.
struct StackFixture {
  // The parents are linked from stack to decal to board because the queries depend on MaxLayer,
  // which they reach through that chain. A stack made with a null parent, as in some tests below,
  // has no such way up.
  explicit StackFixture(const std::vector<PadRow>& pads, int32_t maxLayer = 2) {
    root.Board.MaxLayer = maxLayer;
    auto decal = std::make_unique<TPADSFootPrint>(&root.Board);
    auto stack = std::make_unique<TPadStack>(decal.get());
    AddPads(*stack, pads);
    // Add takes over the stack and hands back a plain pointer; this-> is needed because the locals
    // hide the members. The pointer stays valid when the decal goes into the board's list next, as
    // moving a unique_ptr does not move the object it holds.
    this->stack = decal->PadStacks.Add(std::move(stack));
    this->decal = root.Board.Decals.AddPadsItemObject("D", std::move(decal));
  }
  // Owns the decal and, through it, the stack; the two pointers below are borrowed and last as
  // long as the fixture.
  TPadsFileStructure root;
  TPADSFootPrint* decal = nullptr;
  TPadStack* stack = nullptr;
};

using S = PadShape;

// In these rows a stack is surface mount when one solid pad of nonzero size remains after passing
// over anti-pads, thermals and layers from MaxLayer up. The index is that pad's position in Pads:
// with a top pad of width 0 at position 0, the bottom pad at position 1 is the answer. No pad
// left, or more than one, gives false and -1.
TEST(PadStackTest, SmdPadIndex) {
  struct Case {
    const char* what;
    std::vector<PadRow> pads;
    int32_t maxLayer;
    bool smd;
    int32_t index;
  };
  const std::vector<Case> cases = {
      {"top pad", {{-2, S::R, 60, 60}}, 2, true, 0},
      {"anti-pads do not count", {{-2, S::R, 60, 60}, {-1, S::RA, 80, 80}}, 2, true, 0},
      {"a solid inner pad makes it through", {{-2, S::R, 60, 60}, {-1, S::RA, 80, 80}, {-1, S::R, 60, 60}}, 2, false, -1},
      {"top of width 0 leaves the bottom", {{-2, S::R, 0, 0}, {0, S::S, 50, 50}}, 2, true, 1},
      {"top of length 0 leaves the bottom", {{-2, S::OF, 40, 0}, {0, S::S, 50, 50}}, 2, true, 1},
      {"top and bottom", {{-2, S::R, 60, 60}, {0, S::R, 60, 60}}, 2, false, -1},
      {"thermals do not count", {{-2, S::RT, 60, 80}}, 2, false, -1},
      {"empty stack", {}, 2, false, -1},
      {"layer 1 is below MaxLayer 2", {{-2, S::R, 60, 60}, {1, S::R, 60, 60}}, 2, false, -1},
      {"layer 2 is not below MaxLayer 2", {{-2, S::R, 60, 60}, {2, S::R, 60, 60}}, 2, true, 0},
      {"mask layers above MaxLayer", {{-2, S::R, 60, 60}, {21, S::R, 70, 70}, {23, S::R, 56, 56}}, 4, true, 0},
  };
  for (const Case& c : cases) {
    StackFixture f(c.pads, c.maxLayer);
    // No row expects 99, so reading -1 afterwards shows that a false answer also writes the index.
    int32_t index = 99;
    EXPECT_EQ(f.stack->SmdPadIndex(index), c.smd) << c.what;
    EXPECT_EQ(index, c.index) << c.what;
  }
  // Not attached to a design: true, index unchanged.
  TPadStack loose(nullptr);
  // Inside a design these two pads would give false and -1, as in the "top and bottom" row, so the
  // result here comes from the missing parent.
  AddPads(loose, {{-2, S::R, 60, 60}, {0, S::R, 60, 60}});
  int32_t index = 7;
  EXPECT_TRUE(loose.SmdPadIndex(index));
  EXPECT_EQ(index, 7);
}

// The return value says whether the pads up to MaxLayer agree; the rotation is filled in either
// way. When they disagree it is that of the top pad, even if another pad comes first: rotations 5
// on layer -1 and then 7 on layer -2 give false and 7.
TEST(PadStackTest, PadRotation) {
  struct Case {
    const char* what;
    std::vector<PadRow> pads;
    bool agree;
    double rotation;
  };
  const std::vector<Case> cases = {
      {"empty", {}, true, 0},
      {"surface pad", {{-2, S::OF, 60, 120, 45}}, true, 45},
      {"surface pad on the bottom", {{0, S::OF, 60, 120, 30}, {21, S::R, 70, 70, 90}}, true, 30},
      {"all equal", {{-2, S::R, 60, 60, 10}, {-1, S::R, 60, 60, 10}, {0, S::R, 60, 60, 10}}, true, 10},
      {"bottom differs", {{-2, S::R, 60, 60, 10}, {-1, S::R, 60, 60, 10}, {0, S::R, 60, 60, 20}}, false, 10},
      {"top differs: its rotation", {{-1, S::R, 60, 60, 5}, {-2, S::R, 60, 60, 7}, {0, S::R, 60, 60, 7}}, false, 7},
      {"above MaxLayer is ignored", {{-2, S::R, 60, 60, 0}, {0, S::R, 60, 60, 0}, {25, S::R, 60, 60, 90}}, true, 0},
  };
  for (const Case& c : cases) {
    StackFixture f(c.pads);
    // The start value of -1 shows that the rotation is written even for an empty stack, which
    // agrees with itself at 0.
    double rotation = -1;
    EXPECT_EQ(f.stack->PadRotation(rotation), c.agree) << c.what;
    EXPECT_EQ(rotation, c.rotation) << c.what;
  }
}

// The thermal gap is length less width, 80 - 60 = 20, and 3 spokes are reported as 4. The anti-pad
// clearance is half of what the larger pad size exceeds the top pad's drill by: (80 - 30) / 2 = 25
// and (100 - 20) / 2 = 40. Without a top pad the drill counts as 0, so 80 gives 40.
TEST(PadStackTest, ThermalsAntiPadsAndOffsets) {
  struct Case {
    const char* what;
    std::vector<PadRow> pads;
    bool thermal;
    int32_t spokes;
    double spokeWidth, gap;
    bool anti;
    double clearance;
    bool ignoredOffset;
  };
  const std::vector<Case> cases = {
      {"nothing", {{-2, S::R, 60, 60, 0, 30}}, false, 0, 0, 0, false, 0, false},
      {"outer thermals and anti-pads are passed",
       {{-2, S::RT, 60, 80, 0, 0, 0, 4, 10}, {0, S::RA, 90, 90}}, false, 0, 0, 0, false, 0, false},
      {"inner thermal of 4 spokes", {{-1, S::RT, 60, 80, 0, 0, 0, 4, 10}}, true, 4, 10, 20, false, 0, false},
      {"3 spokes count as 4", {{3, S::ST, 60, 90, 0, 0, 0, 3, 12}}, true, 4, 12, 30, false, 0, false},
      {"2 spokes", {{-1, S::RT, 60, 80, 0, 0, 0, 2, 8}}, true, 2, 8, 20, false, 0, false},
      {"anti-pad less the top drill", {{-2, S::R, 60, 60, 0, 30}, {-1, S::RA, 80, 70}}, false, 0, 0, 0, true, 25, false},
      {"square anti-pad uses its larger size", {{-2, S::R, 60, 60, 0, 20}, {-1, S::SA, 70, 100}}, false, 0, 0, 0, true, 40,
       false},
      {"anti-pad without top pad", {{-1, S::RA, 80, 80}}, false, 0, 0, 0, true, 40, false},
      {"offset above MaxLayer", {{-2, S::OF, 60, 120, 0, 0, 10}, {25, S::OF, 60, 120, 0, 0, 5}}, false, 0, 0, 0, false, 0,
       true},
      {"offset on MaxLayer", {{2, S::OF, 60, 120, 0, 0, 5}}, false, 0, 0, 0, false, 0, false},
  };
  for (const Case& c : cases) {
    StackFixture f(c.pads);
    int32_t spokes = -1;
    double spokeWidth = -1, gap = -1, clearance = -1;
    EXPECT_EQ(f.stack->ThermalSpokes(spokes, spokeWidth, gap), c.thermal) << c.what;
    // The outputs of a false answer are left unchecked, so these rows promise nothing about them.
    if (c.thermal) {
      EXPECT_EQ(spokes, c.spokes) << c.what;
      EXPECT_EQ(spokeWidth, c.spokeWidth) << c.what;
      EXPECT_EQ(gap, c.gap) << c.what;
    }
    EXPECT_EQ(f.stack->AntiPadClearance(clearance), c.anti) << c.what;
    if (c.anti) {
      EXPECT_EQ(clearance, c.clearance) << c.what;
    }
    EXPECT_EQ(f.stack->HasIgnoredOffset(), c.ignoredOffset) << c.what;
  }
}

// An expansion is the larger size of the mask pad less the larger size of the outer pad on the
// same side: 100 - 80 = 20, or 56 - 60 = -4 for a smaller paste pad. With solder mask on both
// sides the larger result counts, 10 over 4. In that row the stack has top, inner and bottom pads,
// and its paste pad of 80 gives 0, not 20.
TEST(PadStackTest, MaskExpansionsWithDefaultMaskLayers) {
  // Without layer definitions: solder mask 21 top, 28 bottom; paste mask 23 top, 22 bottom.
  struct Case {
    const char* what;
    std::vector<PadRow> pads;
    double solder;
    double paste;
  };
  const std::vector<Case> cases = {
      {"no mask pads", {{-2, S::R, 60, 60}}, 0, 0},
      {"top solder and paste", {{-2, S::R, 60, 60}, {21, S::R, 70, 70}, {23, S::R, 56, 56}}, 10, -4},
      {"larger of width and length", {{-2, S::OF, 60, 80}, {21, S::OF, 70, 100}, {23, S::OF, 70, 84}}, 20, 4},
      {"both sides: the larger", {{-2, S::R, 60, 60}, {-1, S::R, 60, 60}, {0, S::R, 60, 60}, {21, S::R, 70, 70},
                                  {28, S::R, 64, 64}, {23, S::R, 80, 80}}, 10, 0},
      {"only the bottom side", {{0, S::R, 60, 60}, {28, S::R, 64, 64}, {22, S::R, 66, 66}}, 4, 6},
      {"a side without its outer pad", {{0, S::R, 60, 60}, {21, S::R, 90, 90}}, 0, 0},
      {"top paste pad on a bottom pad does not count", {{0, S::R, 60, 60}, {23, S::R, 66, 66}}, 0, 0},
  };
  for (const Case& c : cases) {
    // A MaxLayer of 4 keeps the mask layers 21 to 28 above the copper layers.
    StackFixture f(c.pads, 4);
    EXPECT_EQ(f.stack->SolderMaskExpansion(), c.solder) << c.what;
    EXPECT_EQ(f.stack->PasteMaskExpansion(), c.paste) << c.what;
  }
  TPadStack loose(nullptr);
  // The same sizes give 10 inside a design; without one the answer is 0.
  AddPads(loose, {{-2, S::R, 60, 60}, {21, S::R, 70, 70}});
  EXPECT_EQ(loose.SolderMaskExpansion(), 0);
}

// Two pads share layer -2, a thermal followed by a solid one. FindPad and PadLengthOnLayer take
// the first, while the solid lookups pass over the thermal and reach the 60 square.
TEST(PadStackTest, LayerLookups) {
  StackFixture f({{-2, S::RT, 80, 90}, {-2, S::S, 60, 60, 0, 30}, {0, S::OF, 40, 100}});
  EXPECT_EQ(f.stack->FindPad(-2)->Shape, S::RT);
  EXPECT_EQ(f.stack->FindPad(-1), nullptr);
  EXPECT_EQ(f.stack->PadLengthOnLayer(-2), 90);
  EXPECT_EQ(f.stack->PadLengthOnLayer(5), 0);
  EXPECT_EQ(f.stack->SolidPadWidthOnLayer(-2), 60);
  EXPECT_EQ(f.stack->SolidPadShapeOnLayer(-2), S::S);
  EXPECT_EQ(f.stack->SolidPadShapeOnLayer(0), S::OF);
  EXPECT_EQ(f.stack->SolidPadWidthOnLayer(-1), 0);
  EXPECT_EQ(f.stack->GetDrill(), 0);  // the first pad on -2 is the thermal, without drill
  // Pads are indexed from 0, so 3 is one past the last of three.
  EXPECT_EQ(f.stack->GetPad(3), nullptr);
  // A stack's shape is the decal that is its parent; a via, whose parent is the board, gives
  // nullptr in the next test.
  EXPECT_EQ(f.stack->GetShape(), f.decal);
}

// A drill on the via itself wins over that of the top pad, 20 over 25, and a via drill of 0 falls
// back to the pad. Span ends of 0 are replaced too: a start of 0 reads as -110 and an end of 0 as
// -100, the reverse of the defaults row. Without pads both sizes are 0.
TEST(ViaTest, SpanDrillAndPadSizes) {
  struct Case {
    const char* what;
    int32_t start, end;
    double drill;
    std::vector<PadRow> pads;
    int32_t startLayer, endLayer;
    double getDrill, maxWidth, minLength;
  };
  const std::vector<Case> cases = {
      {"defaults", -100, -110, 0, {}, -100, -110, 0, 0, 0},
      {"zero span ends", 0, 0, 0, {}, -110, -100, 0, 0, 0},
      {"drill of the via line", 1, 4, 20, {{-2, S::R, 40, 40, 0, 25}, {-1, S::R, 30, 30}, {0, S::R, 44, 44}}, 1, 4, 20,
       44, 30},
      {"drill of the top pad", -100, -110, 0, {{-2, S::R, 40, 40, 0, 25}}, -100, -110, 25, 40, 40},
      {"lengths above MaxLayer are passed", -100, -110, 0, {{-2, S::R, 40, 40}, {25, S::R, 10, 10}}, -100, -110, 0, 40,
       40},
  };
  for (const Case& c : cases) {
    TPadsFileStructure root;
    auto via = std::make_unique<TPadsVia>(&root.Board);
    via->StartLayer = c.start;
    via->EndLayer = c.end;
    via->Drill = c.drill;
    AddPads(*via, c.pads);
    const TPadsVia* v = root.Board.Vias.AddPadsItemObject("V", std::move(via));
    EXPECT_EQ(v->GetStartLayer(), c.startLayer) << c.what;
    EXPECT_EQ(v->GetEndLayer(), c.endLayer) << c.what;
    EXPECT_EQ(v->GetDrill(), c.getDrill) << c.what;
    EXPECT_EQ(v->MaxPadWidth(), c.maxWidth) << c.what;
    EXPECT_EQ(v->MinPadLength(), c.minLength) << c.what;
    EXPECT_EQ(v->GetShape(), nullptr) << c.what;
  }
  TPadsFileStructure root;
  root.Board.Vias.AddPadsItemObject("VIA_STD", std::make_unique<TPadsVia>(&root.Board));
  // The whole name must match, apart from case; a leading part such as VIA is not enough.
  EXPECT_TRUE(root.Board.IsViaName("via_std"));
  EXPECT_FALSE(root.Board.IsViaName("VIA"));
}

TEST(DecalTest, PadStackForPinAndPinNames) {
  TPadsFileStructure root;
  auto decal = std::make_unique<TPADSFootPrint>(&root.Board);
  for (int32_t pin : {0, 3, 3}) {
    auto stack = std::make_unique<TPadStack>(decal.get());
    stack->PinNumber = pin;
    // Taken before the stack is added, so size() is its position. The three counts are 0, 31 and
    // 32, which tells the two stacks of pin 3 apart.
    stack->PadCount = pin * 10 + static_cast<int32_t>(decal->PadStacks.size());
    decal->PadStacks.Add(std::move(stack));
  }
  EXPECT_EQ(decal->FindPadStackForPin(3)->PadCount, 31);  // the first of the two
  EXPECT_EQ(decal->FindPadStackForPin(0)->PadCount, 0);
  // A pin without a stack gets nullptr and does not fall back to the stack of pin 0.
  EXPECT_EQ(decal->FindPadStackForPin(2), nullptr);
  EXPECT_EQ(decal->GetLayer(), PadsLayer::DecalOutline);
  EXPECT_EQ(decal->GetPin(0), nullptr);

  TPADSPartType type(&root.Board);
  // Pin numbers start at 1, so 1 reads element 0; numbers outside the list, 0 and negative ones
  // included, give an empty name.
  type.PinNames = {"A", "K"};
  const std::vector<std::pair<int64_t, std::string>> cases = {{1, "A"}, {2, "K"}, {3, ""}, {0, ""}, {-1, ""}};
  for (const auto& [n, name] : cases) EXPECT_EQ(type.PinName(n), name) << n;
}

// Words match whole and without regard to case, and 255 stands for an unknown or empty word.
// CIRCLE and CIRCUT share kind 2, so the word cannot be recovered from the kind.
TEST(ShapeCodesTest, PieceKindsPadShapesRestrictions) {
  const std::vector<std::pair<const char*, uint8_t>> pieces = {
      {"OPEN", 0},    {"closed", 1},  {"CIRCLE", 2},  {"circut", 2},  {"COPOPN", 3},  {"COPCLS", 4},
      {"COPCUT", 5},  {"BRDCLS", 6},  {"BRDCIR", 7},  {"COPCIR", 8},  {"COPCCO", 9},  {"CIRCUR", 10},
      {"KPTCLS", 11}, {"kptcir", 12}, {"LINE", 255},  {"", 255},
  };
  for (const auto& [word, kind] : pieces) EXPECT_EQ(PieceKind::FromKeyword(word), kind) << word;
  const std::vector<std::pair<const char*, uint8_t>> shapes = {
      {"R", 0}, {"s", 1}, {"A", 2}, {"O", 3}, {"of", 4}, {"RF", 5}, {"RT", 6}, {"ST", 7}, {"RA", 8}, {"SA", 9},
      {"X", 255}, {"", 255}, {"RR", 255},
  };
  for (const auto& [word, shape] : shapes) EXPECT_EQ(PadShape::FromWord(word), shape) << word;
  uint8_t bits = 0;
  // 63 is the low six bits, so the letters together fill these and x adds none beyond them.
  for (char c : std::string("PHRCVTpx")) bits |= TPadsLinePolygon::Restriction::FromLetter(c);
  EXPECT_EQ(bits, 63);
  EXPECT_EQ(TPadsLinePolygon::Restriction::FromLetter('P') | TPadsLinePolygon::Restriction::FromLetter('V'), 17);
}

}  // namespace
}  // namespace kestrane
