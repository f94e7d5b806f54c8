// The rules stage as a whole and the routing rules: host classes, the host rules an import replaces,
// names, the scope checks and the four routing kinds.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "host/editor/Logs.h"
#include "translator/RulesTestSupport.h"

namespace kestrane::test {
namespace {

using Strings = std::vector<std::string>;

class RulesRoutingTest : public RulesTest {};

TEST_F(RulesRoutingTest, RoutingRulesWithTheirValuesNamesAndScopes) {
  LoadFixture("rules_routing.asc");
  const int32_t before = translator_->Progress;
  RunRules();
  EXPECT_EQ(translator_->Progress - before, 4);  // one step per PADS rule

  // Rule (1): LENGTH_MINIMIZATION_TYPE 2, ROUTE_PRIORITY 103, layers 1 and 2 (Top HORIZONTAL, Bottom
  // -45), via STANDARDVIA (pads of 40 and 36 mil: the smaller is its size; drill 20 mil). Rule (2) of the same rank continues the counter; it has
  // no valid layers. Rule (4) is for net GND on layer 1.
  EXPECT_EQ(HostRulesNamed("PADS rule"),
            (Strings{
                "Routing Topology | 'Default' PADS rule | [board] | [] | topology 1",
                "Routing Priority | 'Default' PADS rule_2 | [board] | [] | priority 3",
                "Routing Layers | 'Default' PADS rule_3 | [board] | [] | directions 1:1 32:9",
                "Routing Via Style | 'Default' PADS rule_4 | [board] | [] | diameter 360000/360000/360000 hole "
                "200000/200000/200000",
                "Routing Topology | 'Default' PADS rule_5 | [board] | [] | topology 6",
                "Routing Priority | 'Default' PADS rule_6 | [board] | [] | priority 5",
                "Routing Layers | 'Net vs. Layer' PADS rule | [net GND, layer 1] | [] | directions 32:9",
            }));
  EXPECT_EQ(translator_->RuleNameCounter, 6);

  EXPECT_TRUE(HasImport(MessageKind::ImportEvent,
                        "Created Routing Layers from PADS routing rule: (1). @3"));
  EXPECT_TRUE(HasImport(MessageKind::ImportEvent,
                        "Created Routing Via Style from PADS routing rule: (1). @3"));
  EXPECT_TRUE(HasImport(MessageKind::ImportWarning, "WARNING: No layers defined for: (2). @3"));
  EXPECT_TRUE(HasImport(MessageKind::ImportError, "Can't find PADS via with name: 'NOSUCHVIA @1"));
  EXPECT_TRUE(HasImport(MessageKind::ImportError, "Via won't be added to board. @4"));
  // The net rule on a copper layer: the kinds without layer scopes refuse it.
  EXPECT_TRUE(HasImport(MessageKind::ImportWarning,
                        "PADS 'Layer Scope' for 'Net vs. Layer' PADS rule is not compatible with Routing Topology @2"));
  EXPECT_TRUE(HasImport(MessageKind::ImportWarning, "Routing Topology can't be created from 'Net vs. Layer' PADS rule @1"));
}

TEST_F(RulesRoutingTest, ALayerScopeOnTopOverlayFailsEveryKindOfTheRule) {
  LoadFixture("rules_routing.asc");
  ASSERT_EQ(translator_->MapPadsLayer(26), kTopOverlay);
  RunRules();
  // Rule (3): class POWER on PADS layer 26. Each of its four kinds gives the layer warning, the kinds
  // without layer scopes the compatibility warning too, then the refusal.
  const std::string layer = "PADS 'Layer scope' for 'Class on Layer' PADS rule is not mapped to signal layer. @2";
  Strings expected;
  for (const char* kind : {"Routing Topology", "Routing Priority", "Routing Layers", "Routing Via Style"}) {
    expected.push_back(layer);
    if (std::string(kind) != "Routing Layers")
      expected.push_back(std::string("PADS 'Layer Scope' for 'Class on Layer' PADS rule is not compatible with ") +
                         kind + " @2");
    expected.push_back(std::string(kind) + " can't be created from 'Class on Layer' PADS rule @1");
  }
  Strings got;
  for (const std::string& w : Imports(MessageKind::ImportWarning))
    if (w.find("'Class on Layer'") != std::string::npos) got.push_back(w);
  EXPECT_EQ(got, expected);
  EXPECT_TRUE(HostRulesNamed("Class on Layer").empty());
}

TEST_F(RulesRoutingTest, TopologyAndDirectionCodes) {
  // Rule (k) asks for LENGTH_MINIMIZATION_TYPE k; rule (0) routes all six layers, each in its direction.
  const char* const directions[] = {"HORIZONTAL", "VERTICAL", "NO_PREFERENCE", "45", "-45", "DIAGONAL"};
  std::string text = "!PADS-POWERPCB-V3.0-MILS! DESIGN DATABASE ASCII FILE 1.0\n*PCB*\nUNITS 0\nMAXIMUMLAYER 6\n"
                     "*MISC*\nLAYER DATA\n{\n";
  for (int layer = 1; layer <= 6; ++layer)
    text += "LAYER " + std::to_string(layer) + "\n{\nLAYER_NAME L" + std::to_string(layer) +
            "\nLAYER_TYPE ROUTING\nROUTING_DIRECTION " + directions[layer - 1] + "\n}\n";
  text += "}\nRULES_SECTION MILS\n{\nNET_CLASS DATA\n{\n}\nGROUP DATA\n{\n}\nDESIGN RULES\n{\n";
  for (int k = 0; k <= 7; ++k) {
    text += "RULE_SET (" + std::to_string(k) +
            ")\n{\nFOR :\n{\nDEFAULT :\n}\nAGAINST :\n{\nDEFAULT :\n}\nLAYER 0\nROUTE_RULE :\n{\n"
            "LENGTH_MINIMIZATION_TYPE " + std::to_string(k) + "\n";
    if (k == 0)
      for (int layer = 1; layer <= 6; ++layer) text += "VALID_LAYER " + std::to_string(layer) + "\n";
    text += "}\n}\n";
  }
  LoadText(text + "}\n}\n*END*\n");
  RunRules();
  Strings topologies, layers;
  for (const std::string& r : HostRulesNamed("PADS rule")) {
    const std::string values = r.substr(r.rfind(" | ") + 3);
    if (r.rfind("Routing Topology |", 0) == 0) topologies.push_back(values);
    if (r.rfind("Routing Layers |", 0) == 0) layers.push_back(values);
  }
  EXPECT_EQ(topologies, (Strings{"topology 6", "topology 0", "topology 1", "topology 2", "topology 0",
                                 "topology 0", "topology 4", "topology 0"}));
  // Top Layer, Mid Layers 1 to 4, Bottom Layer; a direction the host has no code for leaves 0.
  EXPECT_EQ(layers, (Strings{"directions 1:1 2:2 3:3 4:8 5:9"}));
}

TEST_F(RulesRoutingTest, ValidLayersWithoutLayerDataGiveNoRoutingLayersRule) {
  // A netlist with rules but no layer data: a rule routing on no layer at all is not made.
  LoadText(
      "!PADS-POWERPCB-V3.0-MILS! DESIGN DATABASE ASCII FILE 1.0\n*MISC*\nRULES_SECTION MILS\n{\n"
      "NET_CLASS DATA\n{\n}\nGROUP DATA\n{\n}\nDESIGN RULES\n{\n"
      "RULE_SET (1)\n{\nFOR :\n{\nDEFAULT :\n}\nAGAINST :\n{\nDEFAULT :\n}\nLAYER 0\nROUTE_RULE :\n{\n"
      "ROUTE_PRIORITY 3\nVALID_LAYER 1\nVALID_LAYER 2\n}\n}\n}\n}\n*END*\n");
  ASSERT_EQ(design_.Layers.Count(), 0);
  RunRules();
  Strings kinds;
  for (const std::string& r : HostRulesNamed("PADS rule")) kinds.push_back(r.substr(0, r.find(" | ")));
  EXPECT_EQ(kinds, (Strings{"Routing Topology", "Routing Priority"}));
  EXPECT_TRUE(HasImport(MessageKind::ImportWarning, "WARNING: No layers defined for: (1). @3"));
}

// The host's own Routing Layers rule gives way only to one made from the file: a board without any
// routes on no layer at all.
struct RoutingLayersCase {
  const char* name;
  const char* layerData;  // a *MISC* LAYER DATA block, or nothing
  const char* routeRule;  // the body of the one ROUTE_RULE
  Strings routingLayers;  // the board's Routing Layers rules after the stage, by name
  bool warned;
  friend void PrintTo(const RoutingLayersCase& c, std::ostream* os) { *os << c.name; }
};

class RoutingLayersKeptTest : public RulesTest, public ::testing::WithParamInterface<RoutingLayersCase> {};

TEST_P(RoutingLayersKeptTest, TheHostsRuleGoesOnlyForOneOfTheFile) {
  const RoutingLayersCase& c = GetParam();
  LoadText(std::string("!PADS-POWERPCB-V3.0-MILS! DESIGN DATABASE ASCII FILE 1.0\n*PCB*\nUNITS 0\nMAXIMUMLAYER 2\n"
                       "*MISC*\n") +
           c.layerData +
           "RULES_SECTION MILS\n{\nNET_CLASS DATA\n{\n}\nGROUP DATA\n{\n}\nDESIGN RULES\n{\n"
           "RULE_SET (1)\n{\nFOR :\n{\nDEFAULT :\n}\nAGAINST :\n{\nDEFAULT :\n}\nLAYER 0\nROUTE_RULE :\n{\n" +
           c.routeRule + "}\n}\n}\n}\n*END*\n");
  SetRuleOptions(true, true, true);
  RunRules();
  Strings routingLayers;
  for (const std::string& r : HostRules())
    if (r.rfind("Routing Layers | ", 0) == 0) routingLayers.push_back(r.substr(0, r.find(" | [")));
  EXPECT_EQ(routingLayers, c.routingLayers);
  EXPECT_EQ(HasImport(MessageKind::ImportWarning,
                      "WARNING: No PADS routing rule gives a layer a routing direction: the board's own routing "
                      "layers rule is kept. @1"),
            c.warned);
}

constexpr const char* kTwoRoutingLayers =
    "LAYER DATA\n{\nLAYER 1\n{\nLAYER_NAME Top\nLAYER_TYPE ROUTING\nROUTING_DIRECTION HORIZONTAL\n}\n"
    "LAYER 2\n{\nLAYER_NAME Bottom\nLAYER_TYPE ROUTING\nROUTING_DIRECTION VERTICAL\n}\n}\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, RoutingLayersKeptTest,
    ::testing::Values(
        RoutingLayersCase{"ValidLayersWithoutLayerData", "", "VALID_LAYER 1\nVALID_LAYER 2\n",
                          {"Routing Layers | RoutingLayers"}, true},
        RoutingLayersCase{"NoValidLayers", kTwoRoutingLayers, "ROUTE_PRIORITY 3\n", {"Routing Layers | RoutingLayers"},
                          true},
        RoutingLayersCase{"NoDirectionOnTheValidLayers",
                          "LAYER DATA\n{\nLAYER 1\n{\nLAYER_NAME Top\nLAYER_TYPE ROUTING\n}\n}\n",
                          "VALID_LAYER 1\n", {"Routing Layers | RoutingLayers"}, true},
        RoutingLayersCase{"DirectionsGiven", kTwoRoutingLayers, "VALID_LAYER 1\nVALID_LAYER 2\n",
                          {"Routing Layers | 'Default' PADS rule_3"}, false}),
    [](const ::testing::TestParamInfo<RoutingLayersCase>& info) { return std::string(info.param.name); });

TEST_F(RulesRoutingTest, ARuleForSeveralNetsReadsAsANetRuleOnTheClassMadeForIt) {
  // The reader gathers the nets of a FOR scope into a class of its own; the host rule is scoped to that
  // class, made on the host too, and named after what the file wrote: nets.
  LoadText(
      "!PADS-POWERPCB-V3.0-MILS! DESIGN DATABASE ASCII FILE 1.0\n*MISC*\nRULES_SECTION MILS\n{\n"
      "NET_CLASS DATA\n{\nNET_CLASS POWER\n{\nNET GND\n}\n}\nGROUP DATA\n{\n}\nDESIGN RULES\n{\n"
      "RULE_SET (1)\n{\nFOR :\n{\nNET A\nNET B\n}\nAGAINST :\n{\nDEFAULT :\n}\nLAYER 0\n"
      "ROUTE_RULE :\n{\nROUTE_PRIORITY 7\n}\n}\n"
      "RULE_SET (2)\n{\nFOR :\n{\nNET C\nNET D\n}\nAGAINST :\n{\nNET_CLASS POWER\n}\nLAYER 0\n"
      "ROUTE_RULE :\n{\nROUTE_PRIORITY 8\n}\n}\n"
      "}\n}\n*END*\n");
  RunRules();
  EXPECT_EQ(HostClasses(), (Strings{"net class Corvane Created NetClass - 1: A B",
                                    "net class Corvane Created NetClass - 2: C D", "net class POWER: GND"}));
  EXPECT_EQ(HostRulesNamed("PADS rule"),
            (Strings{"Routing Topology | 'Net' PADS rule | [class Corvane Created NetClass - 1] | [] | topology 6",
                     "Routing Priority | 'Net' PADS rule_2 | [class Corvane Created NetClass - 1] | [] | priority 7",
                     "Routing Topology | 'Net vs. Class' PADS rule | [class Corvane Created NetClass - 2] | [] | "
                     "topology 6",
                     "Routing Priority | 'Net vs. Class' PADS rule_3 | [class Corvane Created NetClass - 2] | [] | "
                     "priority 8"}));
}

}  // namespace
}  // namespace kestrane::test
