#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "support/LayerDesigns.h"
#include "layers/LayerMapping.h"
#include "translator/TranslatorTestSupport.h"

namespace kestrane {
namespace {

using test::AddLayers;
using test::Doc;
using test::LayerDef;
using test::Routing;
using test::TopComponent;

// The host layer names of PADS layers 1..30, "-" for "Not Imported".
std::vector<std::string> Names(const TLayerMap& map) {
  std::vector<std::string> names;
  for (int n = 1; n <= TPadsLayerSpace::Classic; ++n) names.push_back(map[n] == 0 ? "-" : LayerDisplayName(map[n]));
  return names;
}

std::string Mid(int n) { return "Mid Layer " + std::to_string(n); }
std::string Mech(int n) { return "Mechanical Layer " + std::to_string(n); }
std::string Plane(int n) { return "Internal Plane " + std::to_string(n); }

TEST(FirstFreeLayer, LowestUntakenValueOfTheRange) {
  TUsedHostLayers used;
  EXPECT_EQ(FirstFreeLayer(2, 31, used), 2);
  used.set(2);
  used.set(3);
  EXPECT_EQ(FirstFreeLayer(2, 31, used), 4);
  for (int v = 37; v <= 38; ++v) used.set(v);
  EXPECT_EQ(FirstFreeLayer(37, 38, used), 0);
  EXPECT_EQ(FirstFreeLayer(5, 4, used), 0);
}

// ---- The rule by number --------------------------------------------------------------------------

struct ByNumberCase {
  const char* name;
  int32_t maxLayer;
  std::vector<std::string> expected;
};

std::vector<std::string> TwoLayerByNumber() {
  std::vector<std::string> e = {"Top Layer", "Bottom Layer"};
  for (int n = 3; n <= 18; ++n) e.push_back(Mech(n - 2));  // the sixteen mechanical layers
  e.insert(e.end(), {Mid(1), Mid(2), "Top Solder Mask", "Bottom Paste", "Top Paste", "Drill Drawing", Mid(3),
                     "Top Overlay", Mech(15), "Bottom Solder Mask", "Bottom Overlay", Mech(16)});
  return e;
}

std::vector<std::string> FourLayerByNumber() {
  std::vector<std::string> e = {"Top Layer", Mid(1), Mid(2), "Bottom Layer"};
  for (int n = 5; n <= 20; ++n) e.push_back(Mech(n - 4));
  e.insert(e.end(), {"Top Solder Mask", "Bottom Paste", "Top Paste", "Drill Drawing", Mid(3), "Top Overlay", Mech(15),
                     "Bottom Solder Mask", "Bottom Overlay", Mech(16)});
  return e;
}

// MaxLayer 22: the layers below it are mid layers, 22 itself the bottom although 22 is usually the
// bottom paste mask.
std::vector<std::string> MaxLayer22ByNumber() {
  std::vector<std::string> e = {"Top Layer"};
  for (int n = 2; n <= 21; ++n) e.push_back(Mid(n - 1));
  e.insert(e.end(), {"Bottom Layer", "Top Paste", "Drill Drawing", Mech(1), "Top Overlay", Mech(15),
                     "Bottom Solder Mask", "Bottom Overlay", Mech(16)});
  return e;
}

class ByNumber : public ::testing::TestWithParam<ByNumberCase> {};

TEST_P(ByNumber, ProposesTheFixedAndFirstFreeLayers) {
  TPadsFileStructure design;
  design.Board.MaxLayer = GetParam().maxLayer;
  EXPECT_EQ(Names(BuildMappingByNumber(design)), GetParam().expected);
  EXPECT_EQ(Names(ProposeLayerMapping(design)), GetParam().expected);  // no layer data: by number
}

INSTANTIATE_TEST_SUITE_P(Designs, ByNumber,
                         ::testing::Values(ByNumberCase{"TwoLayers", 2, TwoLayerByNumber()},
                                           ByNumberCase{"FourLayers", 4, FourLayerByNumber()},
                                           ByNumberCase{"MaxLayer22", 22, MaxLayer22ByNumber()}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The rule from layer data --------------------------------------------------------------------

TEST(FromLayerData, UsualFourLayerStack) {
  TPadsFileStructure design;
  design.Board.MaxLayer = 4;
  AddLayers(design, test::FourLayerStack());
  std::vector<std::string> e = {"Top Layer", Plane(1), Plane(2), "Bottom Layer"};
  for (int n = 5; n <= 20; ++n) e.push_back(Mid(n - 4));
  // PADS numbers the bottom paste mask first: its name says its side, so it does not take the top's.
  e.insert(e.end(), {"Top Solder Mask", "Bottom Paste", "Top Paste", "Drill Drawing", Mid(17), "Top Overlay", Mech(1),
                     "Bottom Solder Mask", "Bottom Overlay", Mech(2)});
  EXPECT_EQ(Names(BuildMappingFromLayerData(design)), e);
  EXPECT_EQ(Names(ProposeLayerMapping(design)), e);
}

TEST(FromLayerData, SeventeenCamPlanesShareTheLastInternalPlane) {
  TPadsFileStructure design;
  design.Board.MaxLayer = 19;
  std::vector<LayerDef> defs = {TopComponent()};
  for (int n = 2; n <= 18; ++n) defs.push_back(Routing(n, "Plane" + std::to_string(n), "CAM"));
  defs.push_back(Routing(19, "Bottom", "NONE", "Y"));
  AddLayers(design, defs);
  const auto names = Names(BuildMappingFromLayerData(design));
  for (int n = 2; n <= 17; ++n) EXPECT_EQ(names[n - 1], Plane(n - 1)) << n;
  EXPECT_EQ(names[17], Plane(16));
  EXPECT_EQ(names[18], "Bottom Layer");
}

TEST(FromLayerData, SecondSolderMaskTakesTheFreeSide) {
  // File order decides: a solder mask named unlike the top's associated one takes the top mask while it
  // is free, the bottom mask once the top's own mask has taken it.
  for (const bool topFirst : {true, false}) {
    TPadsFileStructure design;
    std::vector<LayerDef> defs = {TopComponent(), Routing(2, "Bottom", "NONE", "Y")};
    const LayerDef top = Doc(21, "Solder Mask Top", "SOLDER_MASK");
    const LayerDef other = Doc(28, "Second Solder Mask", "SOLDER_MASK");  // its name tells no side
    if (topFirst) {
      defs.push_back(top);
      defs.push_back(other);
    } else {
      defs.push_back(other);
      defs.push_back(top);
    }
    AddLayers(design, defs);
    const TLayerMap map = BuildMappingFromLayerData(design);
    EXPECT_EQ(LayerDisplayName(map[21]), "Top Solder Mask") << topFirst;
    EXPECT_EQ(LayerDisplayName(map[28]), topFirst ? "Bottom Solder Mask" : "Top Solder Mask") << topFirst;
  }
}

TEST(FromLayerData, NamesAreNotComparedBeforeTheFirstComponentLayer) {
  TPadsFileStructure design;
  // The silk screen comes first, so it cannot be recognised as the top's, and takes the first free one.
  AddLayers(design, {Doc(29, "", "SILK_SCREEN"), Doc(26, "", "SILK_SCREEN"), TopComponent()});
  const TLayerMap map = BuildMappingFromLayerData(design);
  EXPECT_EQ(LayerDisplayName(map[29]), "Top Overlay");
  EXPECT_EQ(LayerDisplayName(map[26]), "Bottom Overlay");
}

// Real files list a layer 0 first, skip numbers or repeat one: each PADS layer still takes the proposal
// of its own definition, and a layer without one the proposal of the rule by number.
TEST(FromLayerData, DefinitionsMapByTheirNumber) {
  TPadsFileStructure design;
  design.Board.MaxLayer = 2;
  AddLayers(design, {Doc(0, "Layer_0", "UNASSIGNED"), TopComponent(), Routing(2, "Bottom", "NONE", "Y"),
                     Doc(31, "Beyond", "UNASSIGNED"), Doc(26, "Silkscreen Top", "SILK_SCREEN"),
                     Doc(21, "Solder Mask Top", "SOLDER_MASK"), Doc(1, "Top again", "SILK_SCREEN")});
  std::vector<std::string> e = {"Top Layer", "Bottom Layer"};
  for (int n = 3; n <= 18; ++n) e.push_back(Mech(n - 2));
  e.insert(e.end(), {Mid(1), Mid(2), "Top Solder Mask", "Bottom Paste", "Top Paste", "Drill Drawing", Mid(3),
                     "Top Overlay", Mech(15), "Bottom Solder Mask", "Bottom Overlay", Mech(16)});
  EXPECT_EQ(Names(BuildMappingFromLayerData(design)), e);
}

TEST(FromLayerData, MoreThanThirtyDefinitionsUseTheFirstOfEachNumber) {
  TPadsFileStructure design;
  design.Board.MaxLayer = 4;
  std::vector<LayerDef> defs = test::FourLayerStack();
  defs.push_back(Routing(2, "Second GND", "NONE"));  // would take a mid layer if it counted
  defs.push_back(Doc(40, "Forty", "UNASSIGNED"));
  AddLayers(design, defs);
  ASSERT_GT(design.Layers.Count(), TPadsLayerSpace::Classic);
  const TLayerMap map = BuildMappingFromLayerData(design);
  EXPECT_EQ(LayerDisplayName(map[2]), Plane(1));
  EXPECT_EQ(LayerDisplayName(map[25]), Mid(17));
}

TEST(FromLayerData, UnknownTypesFollowThePreviousDefinition) {
  TPadsFileStructure design;
  design.Board.MaxLayer = 2;
  // The first definition has nothing to follow: it takes what its number gives (layer 5 of a two-layer
  // design: the first mechanical layer); the next follows it.
  AddLayers(design, {Doc(5, "Odd", "PLACEMENT"), Doc(6, "Odder", "PLACEMENT"), TopComponent(),
                     Doc(7, "Top side", "COMPONENT")});
  const TLayerMap map = BuildMappingFromLayerData(design);
  EXPECT_EQ(LayerDisplayName(map[5]), Mech(1));
  EXPECT_EQ(LayerDisplayName(map[6]), Mech(1));
  EXPECT_EQ(LayerDisplayName(map[1]), "Top Layer");
  EXPECT_EQ(LayerDisplayName(map[7]), "Bottom Layer");  // the last component layer is the bottom copper
}

TEST(FromLayerData, FirstComponentLayerOfTypeComponentProposesTop) {
  TPadsFileStructure design;
  LayerDef top = TopComponent();
  top.number = 3;
  top.type = "COMPONENT";
  top.component = "N";
  AddLayers(design, {Doc(8, "U", "UNASSIGNED"), top, Doc(9, "Solder Mask Top", "SOLDER_MASK")});
  const TLayerMap map = BuildMappingFromLayerData(design);
  EXPECT_EQ(LayerDisplayName(map[8]), Mid(1));
  EXPECT_EQ(LayerDisplayName(map[3]), "Top Layer");
  EXPECT_EQ(LayerDisplayName(map[9]), "Top Solder Mask");  // its names are remembered
}

TEST(FromLayerData, SeventeenAssemblyLayersShareTheLastMechanicalLayer) {
  TPadsFileStructure design;
  std::vector<LayerDef> defs;
  for (int n = 1; n <= 17; ++n) defs.push_back(Doc(n, "", "ASSEMBLY"));
  AddLayers(design, defs);
  const auto names = Names(BuildMappingFromLayerData(design));
  EXPECT_EQ(names[0], Mech(1));
  EXPECT_EQ(names[15], Mech(16));
  EXPECT_EQ(names[16], Mech(16));
}

// ---- Sides: masks and the bottom copper -----------------------------------------------------------

// The top component layer associating PMT and SMT, the bottom one PMB and SMB.
LayerDef NamedTop() {
  LayerDef d = TopComponent();
  d.paste = "PMT";
  d.solder = "SMT";
  return d;
}
LayerDef NamedBottom(int32_t number) {
  LayerDef d = Routing(number, "Bottom", "NONE", "Y");
  d.paste = "PMB";
  d.solder = "SMB";
  return d;
}
LayerDef OfTypeComponent(int32_t number, std::string name) { return Doc(number, std::move(name), "COMPONENT"); }

struct SideCase {
  const char* name;
  int32_t maxLayer;
  std::vector<LayerDef> defs;
  std::vector<std::pair<int32_t, std::string>> expected;  // PADS layer, host layer
  friend void PrintTo(const SideCase& c, std::ostream* os) { *os << c.name; }
};

class BySide : public ::testing::TestWithParam<SideCase> {};

TEST_P(BySide, EachSideGetsItsOwnLayer) {
  const SideCase& c = GetParam();
  TPadsFileStructure design;
  design.Board.MaxLayer = c.maxLayer;
  AddLayers(design, c.defs);
  const TLayerMap map = BuildMappingFromLayerData(design);
  for (const auto& [number, host] : c.expected) EXPECT_EQ(LayerDisplayName(map[number]), host) << number;
}

INSTANTIATE_TEST_SUITE_P(
    Designs, BySide,
    ::testing::Values(
        // PADS numbers the bottom paste mask 22 before the top one, 23.
        SideCase{"PasteByTheBottomLayersName", 2,
                 {NamedTop(), NamedBottom(2), Doc(22, "PMB", "PASTE_MASK"), Doc(23, "PMT", "PASTE_MASK")},
                 {{22, "Bottom Paste"}, {23, "Top Paste"}}},
        SideCase{"SolderMaskByTheBottomLayersName", 2,
                 {NamedTop(), NamedBottom(2), Doc(28, "SMB", "SOLDER_MASK"), Doc(21, "SMT", "SOLDER_MASK")},
                 {{28, "Bottom Solder Mask"}, {21, "Top Solder Mask"}}},
        // The masks before the copper layers: the bottom's names are known all the same.
        SideCase{"MasksBeforeTheCopper", 2,
                 {Doc(22, "PMB", "PASTE_MASK"), Doc(28, "SMB", "SOLDER_MASK"), NamedTop(), NamedBottom(2),
                  Doc(23, "PMT", "PASTE_MASK"), Doc(21, "SMT", "SOLDER_MASK")},
                 {{22, "Bottom Paste"}, {28, "Bottom Solder Mask"}, {23, "Top Paste"}, {21, "Top Solder Mask"}}},
        // No associated names at all: the name says the side, in any letter case.
        SideCase{"NamesThatSayBottom", 2,
                 {Doc(22, "BOTTOM PASTE", "PASTE_MASK"), Doc(23, "Paste 2", "PASTE_MASK"),
                  Doc(28, "mask bottom", "SOLDER_MASK"), Doc(21, "Mask 2", "SOLDER_MASK")},
                 {{22, "Bottom Paste"}, {23, "Top Paste"}, {28, "Bottom Solder Mask"}, {21, "Top Solder Mask"}}},
        // Both outer layers typed COMPONENT: the second is the bottom copper, not the plane before it.
        SideCase{"BothOuterLayersOfTypeComponent", 3,
                 {OfTypeComponent(1, "Top"), Routing(2, "GND", "CAM"), OfTypeComponent(3, "Bottom")},
                 {{1, "Top Layer"}, {2, "Internal Plane 1"}, {3, "Bottom Layer"}}},
        // Without the highest layer in the header the last component layer still is the bottom copper.
        SideCase{"LastComponentLayerWithoutTheHighest", 0,
                 {OfTypeComponent(1, "Top"), Routing(2, "Inner", "NONE"), OfTypeComponent(3, "Bottom")},
                 {{1, "Top Layer"}, {2, "Mid Layer 1"}, {3, "Bottom Layer"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The layer space ------------------------------------------------------------------------------

TEST(LayerSpace, RowsAreTheLayersOfTheSpaceInOrder) {
  TPadsLayerRows thirty;
  for (int32_t n = 1; n <= 30; ++n) thirty.push_back(n);
  EXPECT_EQ(PadsLayerRows(TPadsLayerSpace()), thirty);
  const TPadsLayerRows wide = PadsLayerRows(TPadsLayerSpace(TPadsLayerSpace::Largest));
  ASSERT_EQ(wide.size(), 250u);
  EXPECT_EQ(wide.front(), 1);
  EXPECT_EQ(wide[30], 31);
  EXPECT_EQ(wide.back(), 250);
}

// A four-layer design in a layer space of that many layers; with the usual stack and one definition more
// when one is given.
void FourLayersInSpace(TPadsFileStructure& design, int32_t highest, const std::optional<LayerDef>& extra = {}) {
  design.Board.LayerSpace = TPadsLayerSpace(highest);
  design.Board.MaxLayer = 4;
  if (!extra) return;
  std::vector<LayerDef> defs = test::FourLayerStack();
  defs.push_back(*extra);
  AddLayers(design, defs);
}

// Both rules propose a host layer for every layer of the 30-layer space and leave the entries above it
// alone. A wider space proposes only the layers it offers: without definitions its copper and the
// documentation layers 121 .. 130 (but 125), with them the layers defined other than by placeholders; a
// definition numbered above 30 counts in a space that holds it.
TEST(LayerSpace, ProposalsCoverTheOfferedLayersAndNothingElse) {
  for (const int32_t highest : {TPadsLayerSpace::Classic, TPadsLayerSpace::Largest}) {
    TPadsFileStructure plain;
    FourLayersInSpace(plain, highest);
    TPadsFileStructure layered;
    FourLayersInSpace(layered, highest, Doc(40, "Forty", "ASSEMBLY"));
    const bool wide = highest == TPadsLayerSpace::Largest;
    const auto byNumber = [wide](int32_t n) { return !wide || n <= 4 || (n >= 121 && n <= 130 && n != 125); };
    const auto fromData = [wide](int32_t n) {
      return !wide || n <= 4 || (n >= 21 && n <= 30 && n != 25) || n == 40;
    };
    const TLayerMap numbered = BuildMappingByNumber(plain);
    const TLayerMap defined = BuildMappingFromLayerData(layered);
    EXPECT_EQ(numbered[0], 0) << highest;
    EXPECT_EQ(defined[0], 0) << highest;
    for (int32_t n = 1; n <= TPadsLayerSpace::Largest; ++n) {
      EXPECT_EQ(numbered[n] != 0, n <= highest && byNumber(n)) << highest << " " << n;
      EXPECT_EQ(defined[n] != 0, n <= highest && fromData(n)) << highest << " " << n;
    }
    // The third assembly definition, after 27 and 30, takes the third mechanical layer.
    if (highest == TPadsLayerSpace::Largest) {
      EXPECT_EQ(LayerDisplayName(BuildMappingFromLayerData(layered)[40]), Mech(3));
    }
  }
}

class LayerSpaceTranslation : public test::TranslatorTest {};

// Every object's layer is looked up in the mapping exactly when it is a layer of the design's space.
TEST_F(LayerSpaceTranslation, MapPadsLayerAsksTheDesignsSpace) {
  struct Case {
    int32_t highest, code;
    PcbLayer layer;
  };
  const std::vector<Case> cases = {{30, 30, kTopOverlay}, {30, 31, kMultiLayer},   {250, 31, kTopOverlay},
                                   {250, 250, kTopOverlay}, {250, 251, kMultiLayer}, {250, 0, kMultiLayer}};
  for (const Case& c : cases) {
    TPadsFileStructure design;
    design.Board.LayerSpace = TPadsLayerSpace(c.highest);
    Attach(design);
    translator_->LayerMap.fill(kTopOverlay);
    EXPECT_EQ(translator_->MapPadsLayer(c.code), c.layer) << c.highest << " " << c.code;
  }
}

// A plane net on a layer above 30 is given to its plane when the space holds the layer, and refused as
// a layer that does not exist when it does not.
TEST_F(LayerSpaceTranslation, PlaneNetsAboveThirtyFollowTheSpace) {
  for (const int32_t highest : {TPadsLayerSpace::Classic, TPadsLayerSpace::Largest}) {
    report_.ClearMessages();
    TPadsFileStructure design;
    FourLayersInSpace(design, highest, Routing(31, "Deep", "CAM"));
    test::AddPlaneNet(design, "DEEP", 31);
    Attach(design);
    translator_->AssignPlaneNets();
    const bool wide = highest == TPadsLayerSpace::Largest;
    EXPECT_EQ(translator_->Board->GetPlaneNetName(41), wide ? "DEEP" : "(No Net)") << highest;
    EXPECT_EQ(Texts(MessageKind::ImportWarning),
              wide ? std::vector<std::string>{}
                   : std::vector<std::string>{
                         "Plane net DEEP for PADS layer 31 is not assigned: there is no such PADS layer. @1"})
        << highest;
  }
}

// ---- Names and types -----------------------------------------------------------------------------

TEST(PadsLayerDisplayName, NumberedNamesWithoutLayerData) {
  TPadsFileStructure design;
  design.Board.MaxLayer = 4;
  const std::vector<std::pair<int, std::string>> cases = {
      {1, "L1-Top Layer"},           {2, "L2"},  {3, "L3"},
      {4, "L4-Botom Layer"},         {5, "L5"},  {21, "L21-Solder Mask Top"},
      {22, "L22-Paste Mask Bottom"}, {23, "L23-Paste Mask Top"},
      {24, "L24-Drill Drawing"},     {25, "L25"}, {26, "L26-Silk Screen Top"},
      {27, "L27-Assembly Drawing Top"}, {28, "L28-Solder Mask Bottom"},
      {29, "L29-Silk Bottom"},       {30, "L30-Assembly Drawing Bottom"}};
  for (const auto& [n, name] : cases) EXPECT_EQ(PadsLayerDisplayName(design, n), name) << n;
  design.Board.MaxLayer = 22;
  EXPECT_EQ(PadsLayerDisplayName(design, 22), "L22-Paste Mask Bottom");  // the fixed names come first
  EXPECT_EQ(PadsLayerDisplayName(design, 21), "L21-Solder Mask Top");
}

TEST(PadsLayerDisplayName, FileNamesWithLayerData) {
  TPadsFileStructure design;
  AddLayers(design, {TopComponent("Top copper"), Doc(2, "First two", "ROUTING"), Doc(2, "Last two", "ROUTING")});
  EXPECT_EQ(PadsLayerDisplayName(design, 1), "Top copper");
  EXPECT_EQ(PadsLayerDisplayName(design, 2), "Last two");
  EXPECT_EQ(PadsLayerDisplayName(design, 3), "");
}

TEST(PadsLayerTypeText, ByTheFirstDefinitionOfTheNumber) {
  TPadsFileStructure design;
  LayerDef componentPlane = Routing(2, "Comp plane", "CAM", "Y");
  AddLayers(design, {Doc(0, "Layer_0", "DRILL"), TopComponent(), componentPlane, Routing(3, "Split", "MIXED"),
                     Routing(4, "Inner"), Doc(5, "SM", "SOLDER_MASK"), Doc(6, "AS", "ASSEMBLY"),
                     Doc(7, "SS", "SILK_SCREEN"), Doc(8, "DR", "DRILL"), Doc(9, "PM", "PASTE_MASK"),
                     Doc(10, "UN", "UNASSIGNED"), Doc(11, "XX", "PLACEMENT"), Doc(4, "Later", "DRILL")});
  const std::vector<std::pair<int, std::string>> cases = {
      {1, "COMPONENT layer"},   {2, "COMPONENT layer"},   {3, "PLANE/MIXED layer"},
      {4, "ROUTING -  electrical layer"}, {5, "SOLDER MASK layer"}, {6, "ASSEMBLY layer"},
      {7, "SILK SCREEN layer"}, {8, "DRILL layer"},       {9, "PASTE MASK layer"},
      {10, "UNASSIGNED layer"}, {11, "Unknown layer type!"}, {12, "No Layer Type Information Found!"}};
  for (const auto& [n, text] : cases) EXPECT_EQ(PadsLayerTypeText(design, n), text) << n;
}

}  // namespace
}  // namespace kestrane
