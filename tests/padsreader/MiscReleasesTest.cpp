// The *MISC* section as the releases from V4 on write it: small texts, each showing what one release
// adds, with the values the model keeps.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "padsreader/ReaderTestSupport.h"

namespace kestrane {
namespace {

struct MiscCase {
  const char* name;
  const char* header;  // the dialect's header line
  const char* body;    // the *MISC* sections, "\n" line ends
  std::function<void(const test::TReading&)> check;
};

void PrintTo(const MiscCase& c, std::ostream* out) { *out << c.name; }

const TPadsRule* RuleNamed(const TPadsFileStructure& model, std::string_view name) {
  for (int32_t i = 0; i < model.Rules.Rules.Count(); ++i)
    if (model.Rules.Rules.Get(i)->Name == name) return model.Rules.Rules.Get(i);
  return nullptr;
}

constexpr const char* kLayerData = R"(LAYER DATA
{
LAYER 0
{
LAYER_THICKNESS 0
DIELECTRIC 3.300000
}
LAYER 1
{
LAYER_NAME Top
LAYER_TYPE ROUTING
PLANE MIXED
ENABLED Y
COST 2
COLORS :
{
ROUTE 3
VIA 3
}
ROUTING_DIRECTION HORIZONTAL
NET +3V3
NET GND
}
LAYER 2
{
LAYER_NAME Bottom
LAYER_TYPE ROUTING
PLANE NONE
COLORS :
{
ROUTE 4
}
}
}
)";

const MiscCase kCases[] = {
    {"V5LayerDataKeepsLayerZeroApartAndReadsPastNestedBlocks", "!PADS-POWERPCB-V5.0-MILS!", kLayerData,
     [](const test::TReading& t) {
       const TPadsFileStructure& m = t.model;
       EXPECT_TRUE(m.LayersLoaded);
       ASSERT_EQ(m.Layers.Count(), 2);
       ASSERT_NE(m.Layers.Zero, nullptr);
       EXPECT_EQ(m.Layers.Zero->Dielectric, 3.3);
       // The k-th definition is PADS layer k.
       EXPECT_EQ(m.GetLayerDefinition(0)->Number, 1);
       EXPECT_EQ(m.GetLayerDefinition(1)->Number, 2);
       const TPadsLayer& top = *m.GetLayerDefinition(0);
       EXPECT_EQ(top.Enabled, "Y");
       EXPECT_EQ(top.Cost, 2);
       EXPECT_EQ(top.RoutingDirection, "HORIZONTAL");  // after the COLORS block, still the layer's
       ASSERT_EQ(m.PlaneNets.size(), 2u);
       EXPECT_EQ(m.PlaneNets[0].NetName, "+3V3");
       EXPECT_EQ(m.PlaneNets[1].NetName, "GND");
       EXPECT_EQ(m.PlaneNets[1].Layer, 1);
     }},
    {"V95DocumentsListPagesDoNotStartTheLayerData", "!PADS-POWERPCB-V9.5-BASIC!",
     R"(DOCUMENTS_LIST PARENT
{
DOCUMENT PDF
{
PAGE 1
{
PAGE_NAME Top
LAYER 1
{
LAYER_NUMBER 1
SMD_PADS 1
}
}
}
}
DFT_CONFIGURATION PARENT
{
LAYER 7
{
}
}
)" "LAYER DATA\n{\nLAYER 0\n{\n}\nLAYER 1\n{\nLAYER_NAME Top\nCOLORS :\n{\nROUTE 3\n}\nNET VCC\n}\n}\n"
     "SELECTABILITY DATA\n{\nLAYER 1\n{\nROUTE Y\n}\n}\n",
     [](const test::TReading& t) {
       EXPECT_TRUE(t.model.LayersLoaded);
       ASSERT_EQ(t.model.Layers.Count(), 1);
       EXPECT_EQ(t.model.GetLayerDefinition(0)->LayerName, "Top");
       ASSERT_EQ(t.model.PlaneNets.size(), 1u);
       EXPECT_EQ(t.model.PlaneNets[0].NetName, "VCC");
     }},
    {"V2005In250LayerModeKeepsLayersAndCamLayersAbove30", "!PADS-POWERPCB-V2005.0-BASIC-250L!",
     R"(LAYER DATA
{
LAYER 0
{
}
LAYER 1
{
LAYER_NAME Top
}
LAYER 121
{
LAYER_NAME Solder Mask Top
LAYER_TYPE SOLDER_MASK
}
LAYER 250
{
LAYER_NAME Layer_250
}
}
*MISC*
CAM_SECTION PARENT
{
CAM_VERSION V4.0
CAM_DOC_LIST PARENT
{
CAM_DOC_NAME Solder_Mask_Top  
{
DOC_PLOT_TYPE Solder_Mask
DOC_DEVICE_TYPE Photo
DOC_LAYER_NUMBERS 1 121 250 0 251
DOC_PAD_OVERSIZE 150000
}
}
}
)",
     [](const test::TReading& t) {
       EXPECT_EQ(t.model.Board.LayerSpace.Highest(), 250);
       ASSERT_EQ(t.model.Layers.Count(), 3);
       ASSERT_NE(t.model.FindLayerDefinition(121), nullptr);
       EXPECT_EQ(t.model.FindLayerDefinition(121)->LayerName, "Solder Mask Top");
       EXPECT_EQ(t.model.FindLayerDefinition(250)->LayerName, "Layer_250");
       EXPECT_EQ(t.model.CamSection.Version, "V4.0");
       const TPADSCamDocument* doc = t.model.CamSection.Documents.Find("Solder_Mask_Top");
       ASSERT_NE(doc, nullptr);
       EXPECT_EQ(doc->PlotType, CamPlotType::SolderMask);
       EXPECT_TRUE(doc->IncludesLayer(1));
       EXPECT_TRUE(doc->IncludesLayer(121));
       EXPECT_TRUE(doc->IncludesLayer(250));
       EXPECT_FALSE(doc->IncludesLayer(30));
       EXPECT_EQ(doc->PadOversize, 150000);
     }},
    {"V2007CamSectionWithItsParentWordsAndTheExtendedTable", "!PADS-POWERPCB-V2007.0-BASIC!",
     R"(CAM_SECTION PARENT
{
CAM_VERSION V2007.0
CAM_DOC_LIST PARENT
{
CAM_DOC_DIRECTORY default
CAM_DOC_NAME silk top
{
DOC_PLOT_TYPE Silkscreen
DOC_DEVICE_TYPE Photo
DOC_LAYER_NUMBERS 1 26 0
}
CAM_DOC_NAME drill
{
DOC_PLOT_TYPE NC_Drill
DOC_DEVICE_TYPE Drill
}
}
CAM_DRILL_SYMBOL_TABLE_EXTENDED PARENT
{
MARKER_SIZE 3048000
SYMBOLS
{
}
}
CAM_DOC_NAME after the table
{
}
}
)",
     [](const test::TReading& t) {
       const TPADSCamDocumentSection& cam = t.model.CamSection;
       EXPECT_EQ(cam.Version, "V2007.0");
       EXPECT_EQ(cam.Directory, "default");
       ASSERT_EQ(cam.Documents.Count(), 2);
       ASSERT_NE(cam.Documents.Find("silk top"), nullptr);
       EXPECT_EQ(cam.Documents.Find("silk top")->PlotType, CamPlotType::Silkscreen);
       EXPECT_TRUE(cam.Documents.Find("silk top")->IncludesLayer(26));
       EXPECT_EQ(cam.Documents.Find("drill")->PlotType, CamPlotType::NcDrill);
       EXPECT_EQ(cam.Documents.Find("drill")->DeviceType, CamDeviceType::Drill);
     }},
    {"V95RulesWithAssociatedNetsAndTheNewKeys", "!PADS-POWERPCB-V9.5-BASIC!",
     R"(RULES_SECTION PARENT
{
NET_CLASS DATA
{
NET_CLASS POWER
{
NET VCC
NET GND
}
}
GROUP DATA
ASSOCIATED_NET DATA
{
ASSOCIATED_NET A
{
NET B
}
}
DESIGN RULES
{
RULE_SET (1)
{
FOR :
{
DEFAULT :
}
AGAINST :
{
DEFAULT :
}
LAYER 0
CLEARANCE_RULE :
{
TRACK_TO_TRACK 304800
COPPER_TO_COPPER 762000
OUTLINE_TO_COPPER 381000
DRILL_TO_COPPER 228600
}
}
RULE_SET (2)
{
FOR :
{
NET_CLASS POWER
}
AGAINST :
{
DEFAULT :
}
LAYER 0
ROUTE_RULE :
{
VIA_SHARE Y
TRACE_SHARE N
MAX_NUMBER_OF_VIAS -1
VALID_LAYER 1
}
}
RULE_SET (3)
{
FOR :
{
DEFAULT :
}
AGAINST :
{
DEFAULT :
}
LAYER 0
HIGH_SPEED_RULE :
{
AGGRESSOR Y
MAX_LENGTH 100
}
}
}
}
)",
     [](const test::TReading& t) {
       const TPadsFileStructure& m = t.model;
       ASSERT_EQ(m.Rules.Rules.Count(), 3);
       ASSERT_NE(m.Rules.FindNetClass("POWER"), nullptr);
       const TPadsRule* clearance = RuleNamed(m, "(1)");
       ASSERT_NE(clearance, nullptr);
       EXPECT_EQ(clearance->Clearance[ClearanceKey::TrackToTrack], 304800);
       EXPECT_EQ(clearance->CopperClearance.CopperToCopper, 762000);
       EXPECT_EQ(clearance->CopperClearance.OutlineToCopper, 381000);
       EXPECT_EQ(clearance->CopperClearance.DrillToCopper, 228600);
       const TPadsRule* route = RuleNamed(m, "(2)");
       ASSERT_NE(route, nullptr);
       EXPECT_EQ(route->ForScope.Kind, TPadsScope::NetClass);
       EXPECT_EQ(route->Routing.ViaShare, "Y");
       EXPECT_EQ(route->Routing.TraceShare, "N");
       EXPECT_EQ(route->Routing.MaxNumberOfVias, -1);
       EXPECT_TRUE(route->Routing.IsValidLayer(1));
       EXPECT_EQ(RuleNamed(m, "(3)")->HighSpeed.Aggressor, "Y");
       EXPECT_EQ(RuleNamed(m, "(3)")->HighSpeed.MaxLength, 100);
       EXPECT_TRUE(t.Warnings().empty()) << t.Warnings().front();
     }},
    {"V2005DifferentialPairWithObstacleKeysAfterGap", "!PADS-POWERPCB-V2005.0-BASIC!",
     R"(RULES_SECTION PARENT
{
NET_CLASS DATA
GROUP DATA
DESIGN RULES
{
DIF_PAIR USB
{
NET USB_P
NET USB_N
MIN_LENGTH 0
MAX_LENGTH 38100000
GAP 190500
ALLOW_SPLIT_AROUND_OBSTACLES Y
MAX_OBSTACLE_SIZE 952500
MAX_OBSTACLE_NUMBER 3
}
}
}
)",
     [](const test::TReading& t) {
       const TPadsRule* pair = RuleNamed(t.model, "USB");
       ASSERT_NE(pair, nullptr);
       EXPECT_EQ(pair->Kind, RuleKind::DifferentialPair);
       EXPECT_EQ(pair->ForScope.Text, "USB_P");
       EXPECT_EQ(pair->AgainstScope.Text, "USB_N");
       EXPECT_EQ(pair->DifferentialPair.MaxLength, 38100000);
       EXPECT_EQ(pair->DifferentialPair.Gap, 190500);
       EXPECT_EQ(pair->DifferentialPair.AllowSplitAroundObstacles, "Y");
       EXPECT_EQ(pair->DifferentialPair.MaxObstacleSize, 952500);
       EXPECT_EQ(pair->DifferentialPair.MaxObstacleNumber, 3);
     }},
    {"V94NetlistRulesWithoutClassesOrGroups", "!PADS-POWERPCB-V9.4-MILS!",
     R"(RULES_SECTION MILS
{
DESIGN RULES
{
RULE_SET (1)
{
FOR :
{
DEFAULT :
}
AGAINST :
{
DEFAULT :
}
LAYER 0
CLEARANCE_RULE :
{
TRACK_TO_TRACK 6.000000
}
}
DIF_PAIR CLK_P,CLK_N
{
NET CLK_P
NET CLK_N
MIN_LENGTH 0.000000
MAX_LENGTH 448000.000000
WIDTH 12.000000
GAP 12.000000
MAX_OBSTACLE_SIZE 25.000000
MAX_OBSTACLE_NUMBER 3
RESTRICT_LAYER_CHANGE N
ALLOW_SPLIT_AROUND_OBSTACLES N
}
}
}
)",
     [](const test::TReading& t) {
       ASSERT_EQ(t.model.Rules.Rules.Count(), 2);
       EXPECT_EQ(RuleNamed(t.model, "(1)")->Clearance[ClearanceKey::TrackToTrack], 6);
       const TPadsRule* pair = RuleNamed(t.model, "CLK_P,CLK_N");
       ASSERT_NE(pair, nullptr);
       EXPECT_EQ(pair->DifferentialPair.Width, 12);
       EXPECT_EQ(pair->DifferentialPair.Gap, 12);
       EXPECT_EQ(pair->DifferentialPair.RestrictLayerChange, "N");
     }},
    {"V10RulesOfAnotherWriterWithDesignRulesAlone", "!PADS-POWERPCB-V10.0-BASIC-250L!",
     R"(RULES_SECTION PARENT
{
DESIGN RULES
{
RULE_SET (1)
{
FOR :
{
DEFAULT :
}
AGAINST :
{
DEFAULT :
}
LAYER 0
CLEARANCE_RULE :
{
TRACK_TO_TRACK 227990
COPPER_TO_COPPER 227990
}
}
}
}
LAYER DATA
{
LAYER 0
{
}
LAYER 1
{
LAYER_NAME Top Layer
}
LAYER 113
{
LAYER_NAME Pin Floating Layer
}
}
)",
     [](const test::TReading& t) {
       ASSERT_EQ(t.model.Rules.Rules.Count(), 1);
       EXPECT_EQ(t.model.Rules.Rules.Get(0)->CopperClearance.CopperToCopper, 227990);
       ASSERT_EQ(t.model.Layers.Count(), 2);
       EXPECT_EQ(t.model.GetLayerDefinition(1)->Number, 113);
     }},
    {"VXUnknownBlocksArePassedByDepth", "!PADS-POWERPCB-VX.2-BASIC!",
     R"(RETURN_OPTIONS PARENT
{
RULES_SECTION
{
}
OPTION { NESTED { } }
}
ATTRIBUTES DICTIONARY
{
ATTRIBUTE Cost
{
TYPE QUANTITY
}
}
CAM_SECTION PARENT
{
CAM_VERSION V2007.0
}
)",
     [](const test::TReading& t) {
       EXPECT_TRUE(t.model.Rules.Rules.empty());
       EXPECT_EQ(t.model.CamSection.Version, "V2007.0");
     }},
};

class MiscReleases : public testing::TestWithParam<MiscCase> {};

TEST_P(MiscReleases, ReadWhatTheReleaseWrites) {
  const MiscCase& c = GetParam();
  test::TReading t;
  t.SetHeader(c.header);
  t.Sections(std::string("*MISC*      MISCELLANEOUS PARAMETERS\n") + c.body + "*END*\n");
  EXPECT_TRUE(t.Errors().empty()) << t.Errors().front();
  EXPECT_TRUE(t.HasEvent("Finished *MISC* section."));
  c.check(t);
}

INSTANTIATE_TEST_SUITE_P(Releases, MiscReleases, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<MiscCase>& info) { return std::string(info.param.name); });

// Before V4 the same LAYER 0 is a definition of its own (the list starts with it), and the LAYER of a
// page block starts the layer data: the older grammar is kept for the files it was written for.
TEST(MiscReleases, OlderReleasesKeepTheirGrammar) {
  test::TReading t;
  t.SetPowerPcb(3, 5);
  t.Sections(std::string("*MISC*\n") + kLayerData + "*END*\n");
  ASSERT_GE(t.model.Layers.Count(), 1);
  EXPECT_EQ(t.model.GetLayerDefinition(0)->Number, 0);
  EXPECT_EQ(t.model.Layers.Zero, nullptr);
}

// ATTRIBUTE VALUES: the PART blocks give the parts of the design their attributes, names with blanks in
// quotes, values to the line end (empty ones kept); blocks of other owners are passed.
TEST(MiscReleases, PartAttributesGoToTheirParts) {
  test::TReading t;
  t.SetHeader("!PADS-POWERPCB-V10.0-BASIC-250L!");
  TPadsPart* u1 = t.model.Board.Parts.AddPadsItemObject("U1", std::make_unique<TPadsPart>(&t.model.Board));
  ASSERT_NE(u1, nullptr);
  t.Sections(R"(*MISC*      MISCELLANEOUS PARAMETERS
ATTRIBUTE VALUES
{
NET GND
{
Strategy.Route.Priority 1
}
PART U1
{
"Add into BOM" yes
Description JACK, SMA, PCB MT., END, 0.062
Manufacturer 
"3D Model Title" raspberrypi pico w.step
}
PART U9
{
Value 4.7U
}
}
*END*
)");
  EXPECT_TRUE(t.Errors().empty()) << t.Errors().front();
  ASSERT_EQ(u1->Attributes.size(), 4u);
  EXPECT_EQ(u1->Attributes[0].Name, "Add into BOM");
  EXPECT_EQ(u1->Attributes[0].Value, "yes");
  EXPECT_EQ(u1->Attributes[1].Name, "Description");
  EXPECT_EQ(u1->Attributes[1].Value, "JACK, SMA, PCB MT., END, 0.062");
  EXPECT_EQ(u1->Attributes[2].Name, "Manufacturer");
  EXPECT_EQ(u1->Attributes[2].Value, "");
  EXPECT_EQ(u1->Attributes[3].Name, "3D Model Title");
  EXPECT_EQ(u1->Attributes[3].Value, "raspberrypi pico w.step");
  // U9 is not in the design: said once, and nothing else is lost.
  EXPECT_EQ(t.Warnings().size(), 1u);
}

}  // namespace
}  // namespace kestrane
