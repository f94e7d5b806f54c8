// The *MISC* sections of real boards of the modern releases: layer data, rules, CAM and attributes read
// to the counts the files themselves give.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "padsreader/MiscTestSupport.h"
#include "padsreader/ReaderTestSupport.h"
#include "tests/support/Paths.h"

namespace kestrane {
namespace {

// The load errors the *MISC* readers write (the section summary included); other sections' readers write
// none of these.
constexpr std::string_view kMiscErrorPrefixes[] = {
    "Errors encountered while processing of *MISC*",
    "Error loading information",
    "Error, expected keyword",
    "Layer information out of range",
    "Error loading differential pair",
};

std::vector<std::string> MiscErrors(const test::TReading& t) {
  std::vector<std::string> out;
  for (const std::string& error : t.Errors())
    for (std::string_view prefix : kMiscErrorPrefixes)
      if (std::string_view(error).starts_with(prefix)) out.push_back(error);
  return out;
}

int32_t CountLayers(const TPadsFileStructure& model, std::string_view value, TShortString TPadsLayer::*member) {
  int32_t n = 0;
  for (int32_t i = 0; i < model.Layers.Count(); ++i) n += model.Layers.Get(i)->*member == value;
  return n;
}

struct RealMisc {
  const char* file;
  int32_t highestLayer;
  int32_t layers;
  int32_t routingLayers;
  int32_t splitPlanes;
  int32_t ruleSets;
};

class MiscRealFiles : public testing::TestWithParam<RealMisc> {};

TEST_P(MiscRealFiles, ReadWithTheFilesOwnCounts) {
  const RealMisc& c = GetParam();
  test::TReading t;
  ASSERT_TRUE(t.reader.Load(t.model, test::RealFixture(c.file)));
  const std::vector<std::string> errors = MiscErrors(t);
  EXPECT_TRUE(errors.empty()) << errors.front();
  EXPECT_EQ(t.model.Board.LayerSpace.Highest(), c.highestLayer);
  EXPECT_TRUE(t.model.LayersLoaded);
  EXPECT_EQ(t.model.Layers.Count(), c.layers);
  ASSERT_NE(t.model.Layers.Zero, nullptr);
  EXPECT_EQ(t.model.Layers.Zero->Number, 0);
  EXPECT_TRUE(t.model.Layers.Zero->LayerName.empty());
  EXPECT_EQ(CountLayers(t.model, "ROUTING", &TPadsLayer::LayerType), c.routingLayers);
  EXPECT_EQ(CountLayers(t.model, "MIXED", &TPadsLayer::Plane), c.splitPlanes);
  EXPECT_EQ(t.model.Rules.Rules.Count(), c.ruleSets);
}

// The header line and the *MISC* sections alone (they end every file): every load error is then one of
// the *MISC* readers'.
TEST_P(MiscRealFiles, MiscSectionsAloneLoadWithoutErrors) {
  const std::string whole = test::ReadTestFile(test::RealFixture(GetParam().file));
  const size_t misc = whole.find("\n*MISC*");
  ASSERT_NE(misc, std::string::npos);
  const std::string text = whole.substr(0, whole.find('\n') + 1) + whole.substr(misc + 1);
  test::TReading t;
  t.Load(text);
  for (const std::string& e : t.Errors()) ADD_FAILURE() << e;
  for (const std::string& w : t.Warnings()) EXPECT_FALSE(w.starts_with("Unknown token: ")) << w;
  EXPECT_EQ(t.model.Layers.Count(), GetParam().layers);
  EXPECT_EQ(t.model.Rules.Rules.Count(), GetParam().ruleSets);
}

INSTANTIATE_TEST_SUITE_P(
    Boards, MiscRealFiles,
    testing::Values(RealMisc{"carrier-v9.5-basic.asc", 30, 30, 2, 0, 3},
                    RealMisc{"dock-v9.5-250l.asc", 250, 250, 4, 0, 3},
                    RealMisc{"sub-v10-250l.asc", 250, 250, 2, 0, 3},
                    RealMisc{"claysight-mk2rev-v10-250l.asc", 250, 19, 2, 0, 1},
                    RealMisc{"daughterboards-v2005-250l.asc", 250, 250, 14, 10, 18}),
    [](const testing::TestParamInfo<RealMisc>& info) {
      std::string name = info.param.file;
      name = name.substr(0, name.find('-'));
      return name;
    });

TEST(MiscRealFiles, DaughterboardsSplitPlanesRulesAndAttributes) {
  test::TReading t;
  ASSERT_TRUE(t.reader.Load(t.model, test::RealFixture("daughterboards-v2005-250l.asc")));
  const TPadsFileStructure& m = t.model;
  // Layer 7 "POWER 7" is split among six nets, the last of them listed after its COLORS block.
  const TPadsLayer* power = m.FindLayerDefinition(7);
  ASSERT_NE(power, nullptr);
  EXPECT_EQ(power->LayerName, "POWER 7");
  EXPECT_EQ(power->Plane, "MIXED");
  EXPECT_EQ(m.GetLayerDefinition(6), power);
  EXPECT_EQ(m.PlaneNets.size(), 22u);
  int32_t onPower = 0;
  for (const TPlaneNet& net : m.PlaneNets) onPower += net.Layer == 7;
  EXPECT_EQ(onPower, 6);
  EXPECT_TRUE(std::any_of(m.PlaneNets.begin(), m.PlaneNets.end(),
                          [](const TPlaneNet& n) { return n.Layer == 7 && n.NetName == "P2V7"; }));
  const TPadsRule& first = *m.Rules.Rules.Get(0);
  EXPECT_EQ(first.Name, "(1)");
  EXPECT_EQ(first.Clearance[ClearanceKey::TrackToTrack], 152400);
  EXPECT_EQ(first.Clearance[ClearanceKey::ViaToVia], 228600);
  EXPECT_EQ(first.CopperClearance.OutlineToCopper, 152400);
  EXPECT_EQ(first.CopperClearance.DrillToCopper, 152400);
  // The file's twelve groups, and one made for each of the rule sets (2), (3) and (4), whose FOR scopes
  // list several groups.
  EXPECT_EQ(m.Rules.PinPairGroups.Count(), 15);
  const TPadsRule& second = *m.Rules.Rules.Get(1);
  EXPECT_EQ(second.Name, "(2)");
  EXPECT_EQ(second.ForScope.Kind, TPadsScope::Group);
  EXPECT_EQ(second.ForScope.Text, "Corvane Created Group - 1");
  const TPadsPinPairGroup* made = m.Rules.FindPinPairGroup("Corvane Created Group - 1");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->Connections.size(), 66u);  // six groups of eleven pin pairs
  // A part the *PART* section gave the design carries its attributes.
  const TPadsPart* c100 = m.Board.FindPart("C100");
  ASSERT_NE(c100, nullptr);
  const auto value = std::find_if(c100->Attributes.begin(), c100->Attributes.end(),
                                  [](const TPadsAttribute& a) { return a.Name == "Value"; });
  ASSERT_NE(value, c100->Attributes.end());
  EXPECT_EQ(value->Value, "4.7U");
  EXPECT_EQ(c100->Attributes[1].Name, "Manufacturer #1");
}

TEST(MiscRealFiles, DockCamDocumentsOfThe250LayerMode) {
  test::TReading t;
  ASSERT_TRUE(t.reader.Load(t.model, test::RealFixture("dock-v9.5-250l.asc")));
  const TPADSCamDocumentSection& cam = t.model.CamSection;
  EXPECT_EQ(cam.Version, "V2007.0");
  EXPECT_EQ(cam.Documents.Count(), 10);
  const TPADSCamDocument* mask = cam.Documents.Find("Solder_Mask_Top");
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(mask->PlotType, CamPlotType::SolderMask);
  EXPECT_TRUE(mask->IncludesLayer(121));
  EXPECT_EQ(mask->PadOversize, 150000);
  ASSERT_NE(cam.Documents.Find("Silkscreen_Bottom"), nullptr);
  EXPECT_EQ(cam.Documents.Find("Silkscreen_Bottom")->PlotType, CamPlotType::Silkscreen);
  EXPECT_TRUE(cam.Documents.Find("Silkscreen_Bottom")->IncludesLayer(129));
  ASSERT_NE(t.model.Layers.Zero, nullptr);
  EXPECT_EQ(t.model.Layers.Zero->Dielectric, 3.3);
  const TPadsLayer* silk = t.model.FindLayerDefinition(126);
  ASSERT_NE(silk, nullptr);
  EXPECT_EQ(t.model.GetLayerDefinition(125), silk);
}

TEST(MiscRealFiles, CarrierRulesKeepTheKeysOfItsRelease) {
  test::TReading t;
  ASSERT_TRUE(t.reader.Load(t.model, test::RealFixture("carrier-v9.5-basic.asc")));
  const TPadsRulesCollection& rules = t.model.Rules;
  ASSERT_EQ(rules.Rules.Count(), 3);
  EXPECT_EQ(rules.Rules.Get(0)->Clearance[ClearanceKey::TrackToTrack], 304800);
  EXPECT_EQ(rules.Rules.Get(0)->CopperClearance.CopperToCopper, 762000);
  EXPECT_EQ(rules.Rules.Get(1)->HighSpeed.MaxImpedance, 150);
  const TPadsRule& route = *rules.Rules.Get(2);
  EXPECT_EQ(route.Routing.ViaShare, "Y");
  EXPECT_EQ(route.Routing.TraceShare, "Y");
  EXPECT_EQ(route.Routing.MaxNumberOfVias, -1);
  EXPECT_EQ(rules.ViaTypes.size(), 2u);
  // Every key of its rules is one the reader knows.
  for (const std::string& warning : t.Warnings()) EXPECT_FALSE(warning.starts_with("Unknown token: ")) << warning;
}

}  // namespace
}  // namespace kestrane
