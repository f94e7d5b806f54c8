// The layer mapping of the later releases: documentation layers found by their type and name whatever
// their numbers, the rows a 250-layer file offers, copper beyond what the host holds, and the proposals
// for the real boards.
#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "host/editor/Editor.h"
#include "layers/LayerMapping.h"
#include "layers/LayerUse.h"
#include "padsmodel/PadsText.h"
#include "padsreader/MiscTestSupport.h"
#include "padsreader/PadsReader.h"
#include "padsreader/ReaderTestSupport.h"
#include "pcb/PcbclassGroups.h"
#include "support/LayerDesigns.h"
#include "tests/support/Paths.h"
#include "translator/TranslatorTestSupport.h"

namespace kestrane {
namespace {

using test::AddLayers;
using test::Doc;
using test::LayerDef;
using test::Routing;
using test::TopComponent;

// The bottom copper layer as PADS writes it, with its associated documentation layers.
LayerDef BottomComponent(int32_t number, std::string name = "Bottom") {
  LayerDef d = Routing(number, std::move(name), "NONE", "Y");
  d.silk = "Silkscreen Bottom";
  d.paste = "Paste Mask Bottom";
  d.solder = "Solder Mask Bottom";
  d.assembly = "Assembly Drawing Bottom";
  return d;
}

// Placeholders for each number of first..last, as PADS fills its numbering.
void AddPlaceholders(std::vector<LayerDef>& defs, int32_t first, int32_t last) {
  for (int32_t n = first; n <= last; ++n) defs.push_back(Doc(n, "", "UNASSIGNED"));
}

// The ten documentation layers of a PADS stack, from `first` on in PADS's order (the bottom paste mask
// before the top one).
void AddDocumentation(std::vector<LayerDef>& defs, int32_t first) {
  const std::pair<const char*, const char*> docs[] = {
      {"Solder Mask Top", "SOLDER_MASK"}, {"Paste Mask Bottom", "PASTE_MASK"},
      {"Paste Mask Top", "PASTE_MASK"},   {"Drill Drawing", "DRILL"},
      {nullptr, nullptr},                 {"Silkscreen Top", "SILK_SCREEN"},
      {"Assembly Drawing Top", "ASSEMBLY"}, {"Solder Mask Bottom", "SOLDER_MASK"},
      {"Silkscreen Bottom", "SILK_SCREEN"}, {"Assembly Drawing Bottom", "ASSEMBLY"}};
  for (int32_t i = 0; i < 10; ++i) {
    if (docs[i].first == nullptr)
      defs.push_back(Doc(first + i, "", "UNASSIGNED"));
    else
      defs.push_back(Doc(first + i, docs[i].first, docs[i].second));
  }
}

// A four-layer board of the 250-layer numbering: copper 1..4 (a CAM plane at 3), documentation 121..130,
// placeholders for every other number.
std::vector<LayerDef> WideFourLayers() {
  std::vector<LayerDef> defs = {TopComponent(), Routing(2, "Inner 2"), Routing(3, "GND", "CAM"), BottomComponent(4)};
  AddPlaceholders(defs, 5, 120);
  AddDocumentation(defs, 121);
  AddPlaceholders(defs, 131, 250);
  return defs;
}

struct Expected {
  int32_t layer;
  const char* host;
};

struct MappingCase {
  const char* name;
  int32_t highest;   // the layer space
  int32_t maxLayer;  // the bottom copper layer
  std::vector<LayerDef> defs;
  std::vector<int32_t> textLayers;  // a free text on each of these
  std::vector<Expected> expected;
  std::vector<int32_t> rows;  // empty: 1 .. 30
};

void PrintTo(const MappingCase& c, std::ostream* out) { *out << c.name; }

std::vector<int32_t> Range(int32_t first, int32_t last, std::vector<int32_t> more = {}) {
  std::vector<int32_t> out;
  for (int32_t n = first; n <= last; ++n) out.push_back(n);
  out.insert(out.end(), more.begin(), more.end());
  return out;
}

const std::vector<Expected> kWideDocumentation = {
    {121, "Top Solder Mask"}, {122, "Bottom Paste"}, {123, "Top Paste"}, {124, "Drill Drawing"},
    {126, "Top Overlay"},     {128, "Bottom Solder Mask"}, {129, "Bottom Overlay"}};

std::vector<Expected> With(std::vector<Expected> a, const std::vector<Expected>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::vector<MappingCase> MappingCases() {
  std::vector<MappingCase> cases;
  cases.push_back({"documentation_at_121_to_130",
                   250,
                   4,
                   WideFourLayers(),
                   {},
                   With({{1, "Top Layer"}, {2, "Mid Layer 1"}, {3, "Internal Plane 1"}, {4, "Bottom Layer"},
                         {127, "Mechanical Layer 1"}, {130, "Mechanical Layer 2"}, {5, "-"}, {125, "-"}, {250, "-"}},
                        kWideDocumentation),
                   Range(1, 4, {121, 122, 123, 124, 126, 127, 128, 129, 130})});

  // Something drawn on a placeholder's number makes it a row, on a mechanical layer, not on copper.
  cases.push_back({"drawing_on_a_placeholder",
                   250,
                   4,
                   WideFourLayers(),
                   {24, 24, 200},
                   With({{24, "Mechanical Layer 1"}, {127, "Mechanical Layer 2"}, {130, "Mechanical Layer 3"},
                         {200, "Mechanical Layer 4"}},
                        kWideDocumentation),
                   Range(1, 4, {24, 121, 122, 123, 124, 126, 127, 128, 129, 130, 200})});

  // Another writer's numbering: its own layers for drawings (unassigned, but named), the bottom copper at
  // 2, a drill layer at 125.
  {
    std::vector<LayerDef> defs = {TopComponent("Top Layer"), BottomComponent(2, "Bottom Layer"),
                                  Doc(113, "Board Outline Layer", "UNASSIGNED"),
                                  Doc(121, "Solder Mask Top", "SOLDER_MASK"),
                                  Doc(122, "Paste Mask Bottom", "PASTE_MASK"),
                                  Doc(123, "Paste Mask Top", "PASTE_MASK"), Doc(125, "Document Layer", "DRILL"),
                                  Doc(126, "Silkscreen Top", "SILK_SCREEN"),
                                  Doc(127, "Assembly Drawing Top", "ASSEMBLY"),
                                  Doc(128, "Solder Mask Bottom", "SOLDER_MASK"),
                                  Doc(129, "Silkscreen Bottom", "SILK_SCREEN")};
    cases.push_back({"another_writers_numbering",
                     250,
                     2,
                     defs,
                     {},
                     {{1, "Top Layer"}, {2, "Bottom Layer"}, {113, "Mechanical Layer 1"},
                      {121, "Top Solder Mask"}, {122, "Bottom Paste"}, {123, "Top Paste"}, {125, "Drill Drawing"},
                      {126, "Top Overlay"}, {127, "Mechanical Layer 2"}, {128, "Bottom Solder Mask"},
                      {129, "Bottom Overlay"}},
                     {1, 2, 113, 121, 122, 123, 125, 126, 127, 128, 129}});
  }

  // A 30-layer file that numbers its documentation layers its own way, the bottom silk first: every one
  // goes to its side by name.
  {
    std::vector<LayerDef> defs = {TopComponent(), BottomComponent(2)};
    AddPlaceholders(defs, 3, 20);
    const std::pair<const char*, const char*> docs[] = {
        {"Silkscreen Bottom", "SILK_SCREEN"}, {"Silkscreen Top", "SILK_SCREEN"},
        {"Solder Mask Top", "SOLDER_MASK"},   {"Solder Mask Bottom", "SOLDER_MASK"},
        {"Drill Drawing", "DRILL"},           {"Paste Mask Top", "PASTE_MASK"},
        {"Paste Mask Bottom", "PASTE_MASK"},  {"Assembly Drawing Top", "ASSEMBLY"},
        {"Assembly Drawing Bottom", "ASSEMBLY"}, {"Notes", "UNASSIGNED"}};
    for (int32_t i = 0; i < 10; ++i) defs.push_back(Doc(21 + i, docs[i].first, docs[i].second));
    cases.push_back({"thirty_layers_numbered_otherwise",
                     30,
                     2,
                     defs,
                     {},
                     {{21, "Bottom Overlay"}, {22, "Top Overlay"}, {23, "Top Solder Mask"}, {24, "Bottom Solder Mask"},
                      {25, "Drill Drawing"}, {26, "Top Paste"}, {27, "Bottom Paste"}, {28, "Mechanical Layer 1"},
                      {29, "Mechanical Layer 2"}, {30, "Mid Layer 19"}},
                     {}});
  }
  return cases;
}

std::string HostName(PcbLayer layer) { return layer == 0 ? "-" : LayerDisplayName(layer); }

class ModernMapping : public ::testing::TestWithParam<MappingCase> {};

TEST_P(ModernMapping, ProposesTheHostLayerOfEachKindAndOffersTheRealLayers) {
  const MappingCase& c = GetParam();
  TPadsFileStructure design;
  design.Board.LayerSpace = TPadsLayerSpace(c.highest);
  design.Board.MaxLayer = c.maxLayer;
  AddLayers(design, c.defs);
  for (const int32_t layer : c.textLayers)
    design.Board.Texts.Add(std::make_unique<TPadsText>(&design.Board))->Layer = layer;

  const TLayerPlan plan = PlanLayers(design);
  for (const Expected& e : c.expected)
    EXPECT_EQ(HostName(plan.Proposal[static_cast<size_t>(e.layer)]), e.host) << "PADS layer " << e.layer;
  EXPECT_EQ(plan.Rows, c.rows.empty() ? Range(1, 30) : c.rows);
  EXPECT_TRUE(plan.BeyondHost.empty());
  for (const int32_t n : plan.Rows) EXPECT_NE(plan.Proposal[static_cast<size_t>(n)], 0) << "PADS layer " << n;
  EXPECT_EQ(PadsLayerRows(design), plan.Rows);
  EXPECT_EQ(plan.Proposal, ProposeLayerMapping(design));
}

INSTANTIATE_TEST_SUITE_P(Cases, ModernMapping, ::testing::ValuesIn(MappingCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Copper beyond the host's -----------------------------------------------------------------------

// Fifty copper layers of the 250-layer numbering: twenty CAM planes (2..21), twenty-eight signal layers
// (22..49) and the bottom at 50. The host holds sixteen planes, thirty mid layers and the two outer
// layers: the last four planes take mid layers, and the last two signal layers find nothing left.
class CopperBeyondTheHost : public test::TranslatorTest {
 protected:
  void SetUp() override {
    test::TranslatorTest::SetUp();
    std::vector<LayerDef> defs = {TopComponent()};
    for (int32_t n = 2; n <= 21; ++n) defs.push_back(Routing(n, "Plane " + std::to_string(n), "CAM"));
    for (int32_t n = 22; n <= 49; ++n) defs.push_back(Routing(n, "Signal " + std::to_string(n)));
    defs.push_back(BottomComponent(50));
    AddPlaceholders(defs, 51, 120);
    AddDocumentation(defs, 121);
    design_.Board.LayerSpace = TPadsLayerSpace(TPadsLayerSpace::Largest);
    design_.Board.MaxLayer = 50;
    AddLayers(design_, defs);
    for (const int32_t layer : {48, 48, 49, 47})
      design_.Board.Texts.Add(std::make_unique<TPadsText>(&design_.Board))->Layer = layer;
  }
  TPadsFileStructure design_;
};

TEST_F(CopperBeyondTheHost, AreNotOfferedAndReportedOnceWithTheirObjects) {
  const TLayerPlan plan = PlanLayers(design_);
  EXPECT_EQ(plan.BeyondHost, (std::vector<int32_t>{48, 49}));
  EXPECT_EQ(HostName(plan.Proposal[17]), "Internal Plane 16");
  EXPECT_EQ(HostName(plan.Proposal[18]), "Mid Layer 1");
  EXPECT_EQ(HostName(plan.Proposal[47]), "Mid Layer 30");
  EXPECT_EQ(plan.Proposal[48], 0);
  EXPECT_EQ(HostName(plan.Proposal[50]), "Bottom Layer");
  EXPECT_EQ(HostName(plan.Proposal[126]), "Top Overlay");
  EXPECT_EQ(plan.Rows.size(), 1u + 20 + 26 + 1 + 9);
  EXPECT_TRUE(CopperMayExceedHost(design_));

  Attach(design_);
  translator_->ReportLayersBeyondHost();
  EXPECT_EQ(Texts(MessageKind::ImportWarning),
            std::vector<std::string>{"WARNING: PADS layers 48, 49 find no host copper layer left (the host has 32 "
                                     "signal and 16 plane layers): they are not imported, nor the 3 objects on them. "
                                     "@1"});
}

// The import itself: the dialog closes without an edit, and the report says it once.
TEST_F(CopperBeyondTheHost, TheImportReportsThemOnce) {
  ASSERT_TRUE(TranslateWithDialog(design_));
  int said = 0;
  for (const std::string& w : Texts(MessageKind::ImportWarning)) said += w.starts_with("WARNING: PADS layers 48, 49 ");
  EXPECT_EQ(said, 1);
  for (const std::string& e : Texts(MessageKind::ImportError)) ADD_FAILURE() << e;
  // Only the text of layer 47 reaches the board: the others have no host layer to lie on.
  const std::vector<harnix::Handle> texts = harnix::BoardObjects(board_, kTextObject);
  ASSERT_EQ(texts.size(), 1u);
  TPcbText text(texts[0]);
  text.Update(ReadFromHost);
  EXPECT_EQ(HostName(text.Layer), "Mid Layer 30");
}

TEST_F(CopperBeyondTheHost, NothingIsReportedWhenEveryLayerFits) {
  TPadsFileStructure fits;
  fits.Board.LayerSpace = TPadsLayerSpace(TPadsLayerSpace::Largest);
  fits.Board.MaxLayer = 4;
  AddLayers(fits, WideFourLayers());
  EXPECT_FALSE(CopperMayExceedHost(fits));
  Attach(fits);
  translator_->ReportLayersBeyondHost();
  EXPECT_TRUE(Texts(MessageKind::ImportWarning).empty());
}

// ---- What lies on each layer ------------------------------------------------------------------------

// Pad rows and route corners on numbered layers of a 250-layer space count on those layers (the
// corners only when asked for); the pad stack codes, layer 0 and numbers outside the space count
// nowhere.
TEST(LayerUse, CountsWhatLiesOnEachLayerOfTheSpace) {
  test::TReading t;
  t.SetPowerPcb(3, 5);
  t.model.Board.LayerSpace = TPadsLayerSpace(TPadsLayerSpace::Largest);
  for (const char* part : {"U1", "U2"})
    t.model.Board.Parts.AddPadsItemObject(part, std::make_unique<TPadsPart>(&t.model.Board));
  t.Sections(test::Crlf({"*PARTDECAL*  ITEMS", "DP I 0 0 0 0 1", "PAD 0 3", "-2 60 R", "121 70 R", "0 60 R",
                         "*ROUTE*", "", "*SIGNAL* GND 12 0", "U1.1 U2.3", "0 0 3 12 0", "50 0 200 12 0",
                         "60 0 0 12 0", "100 0 200 12 0", "*END*"}));
  ASSERT_NE(t.model.Board.FindDecal("DP"), nullptr);
  ASSERT_NE(t.model.Board.FindSignal("GND"), nullptr);
  const TPadsLayerUse use(t.model);
  EXPECT_EQ(use.Objects(121), 1);
  EXPECT_EQ(use.Objects(3), 1);
  EXPECT_TRUE(use.Used(200));
  for (const int32_t n : {0, -2, 1, 2, 4, 122, 251, 300}) EXPECT_FALSE(use.Used(n)) << n;
  const TPadsLayerUse withoutCorners(t.model, TPadsLayerUse::Corners::Skip);
  EXPECT_EQ(withoutCorners.Objects(121), 1);
  EXPECT_FALSE(withoutCorners.Used(3));
  EXPECT_FALSE(withoutCorners.Used(200));
}

// ---- The real boards ----------------------------------------------------------------------------------

struct RealMapping {
  const char* file;
  size_t rows;
  std::vector<Expected> expected;
};

void PrintTo(const RealMapping& r, std::ostream* out) { *out << r.file; }

std::vector<RealMapping> RealMappings() {
  const std::vector<Expected> classicDocs = {{21, "Top Solder Mask"}, {22, "Bottom Paste"}, {23, "Top Paste"},
                                             {24, "Drill Drawing"},   {26, "Top Overlay"},  {27, "Mechanical Layer 1"},
                                             {28, "Bottom Solder Mask"}, {29, "Bottom Overlay"},
                                             {30, "Mechanical Layer 2"}};
  return {
      {"carrier-v9.5-basic.asc", 30, With({{1, "Top Layer"}, {2, "Bottom Layer"}}, classicDocs)},
      {"dock-v9.5-250l.asc",
       14,
       With({{1, "Top Layer"},
             {2, "Mid Layer 1"},
             {3, "Mid Layer 2"},
             {4, "Bottom Layer"},
             {24, "Mechanical Layer 1"},
             {127, "Mechanical Layer 2"},
             {130, "Mechanical Layer 3"}},
            kWideDocumentation)},
      {"sub-v10-250l.asc",
       12,
       With({{1, "Top Layer"}, {2, "Bottom Layer"}, {127, "Mechanical Layer 2"}, {130, "Mechanical Layer 3"}},
            kWideDocumentation)},
      {"daughterboards-v2005-250l.asc",
       26,
       With({{1, "Top Layer"},         {2, "Internal Plane 1"}, {3, "Mid Layer 1"},      {4, "Internal Plane 2"},
             {5, "Mid Layer 2"},       {6, "Internal Plane 3"}, {7, "Internal Plane 4"}, {8, "Internal Plane 5"},
             {9, "Internal Plane 6"},  {10, "Mid Layer 3"},     {11, "Internal Plane 7"}, {12, "Mid Layer 4"},
             {13, "Internal Plane 8"}, {14, "Bottom Layer"}},
            kWideDocumentation)},
      {"claysight-mk2rev-v10-250l.asc",
       19,
       {{1, "Top Layer"},
        {2, "Bottom Layer"},
        {120, "Mechanical Layer 8"},
        {121, "Top Solder Mask"},
        {122, "Bottom Paste"},
        {123, "Top Paste"},
        {125, "Drill Drawing"},
        {126, "Top Overlay"},
        {127, "Mechanical Layer 9"},
        {128, "Bottom Solder Mask"},
        {129, "Bottom Overlay"},
        {130, "Mechanical Layer 10"}}},
  };
}

class RealBoardMapping : public ::testing::TestWithParam<RealMapping> {};

// Complete layer definitions need no edit: every row is mapped, nothing is beyond the host, and each
// copper and documentation layer has its host layer.
TEST_P(RealBoardMapping, NeedsNoEditFromTheUser) {
  const RealMapping& r = GetParam();
  TPadsFileStructure design;
  TPADSReader reader;
  ASSERT_TRUE(reader.Load(design, test::RealFixture(r.file)));
  const TLayerPlan plan = PlanLayers(design);
  EXPECT_EQ(plan.Rows.size(), r.rows);
  EXPECT_TRUE(plan.BeyondHost.empty());
  for (const int32_t n : plan.Rows) EXPECT_NE(plan.Proposal[static_cast<size_t>(n)], 0) << "PADS layer " << n;
  for (const Expected& e : r.expected)
    EXPECT_EQ(HostName(plan.Proposal[static_cast<size_t>(e.layer)]), e.host) << "PADS layer " << e.layer;
}

INSTANTIATE_TEST_SUITE_P(Fixtures, RealBoardMapping, ::testing::ValuesIn(RealMappings()),
                         [](const auto& info) {
                           std::string name = info.param.file;
                           for (char& ch : name)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name;
                         });

// The dock board's inner layers are named in a local code page: the host layers keep their own names
// (one warning each), every other name the file gives is taken, and no placeholder renames anything.
class RealBoardNames : public test::TranslatorTest {};

TEST_F(RealBoardNames, StayPrintableAndComeOnlyFromTheLayersOffered) {
  TPadsFileStructure design;
  TPADSReader reader;
  ASSERT_TRUE(reader.Load(design, test::RealFixture("dock-v9.5-250l.asc")));
  ASSERT_GE(static_cast<unsigned char>(PadsLayerDisplayName(design, 2)[0]), 0x80);
  Attach(design);
  const std::string mid1 = translator_->Board->LayerObject(2)->Name;
  translator_->ApplyLayerAttributes();
  EXPECT_EQ(translator_->Board->LayerObject(2)->Name, mid1);
  const std::vector<std::string> warnings = Texts(MessageKind::ImportWarning);
  ASSERT_EQ(warnings.size(), 2u);
  for (const std::string& w : warnings) EXPECT_TRUE(w.starts_with("WARNING: Layer name:Mid Layer ")) << w;
  const std::pair<PcbLayer, const char*> names[] = {{kTopLayer, "Top"},
                                                    {kBottomLayer, "Bottom"},
                                                    {kTopOverlay, "Silkscreen Top"},
                                                    {kBottomPaste, "Paste Mask Bottom"},
                                                    {kFirstMechanical, "Layer_24"},
                                                    {kFirstMechanical + 1, "Assembly Drawing Top"},
                                                    {kFirstMechanical + 2, "Assembly Drawing Bottom"},
                                                    {kLastMechanical, "Mechanical Layer 16"}};
  for (const auto& [layer, name] : names) EXPECT_EQ(translator_->Board->LayerObject(layer)->Name, name);
  for (int layer = 1; layer <= kMultiLayer; ++layer) {
    for (const char c : translator_->Board->LayerObject(static_cast<PcbLayer>(layer))->Name)
      EXPECT_TRUE(c >= 32 && c < 127) << layer;
  }
}

}  // namespace
}  // namespace kestrane
