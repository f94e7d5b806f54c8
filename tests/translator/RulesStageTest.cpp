// The rules stage as a whole: when it runs, the host classes it makes, and which of the host's own rules
// an import replaces under which options.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "translator/RulesTestSupport.h"

namespace kestrane::test {
namespace {

using Strings = std::vector<std::string>;

// The names of the rules on the board.
Strings RuleNames(const Strings& described) {
  Strings names;
  for (const std::string& d : described) {
    const size_t from = d.find(" | ") + 3;
    names.push_back(d.substr(from, d.find(" | ", from) - from));
  }
  return names;
}

class RulesStageTest : public RulesTest {};

TEST_F(RulesStageTest, RulesSwitchedOffStillMakeClassesAndTheDefaultConnectStyle) {
  LoadFixture("rules_routing.asc");
  const Strings hostRules = RuleNames(HostRules());
  SetRuleOptions(false, false, false);
  RunRules();

  EXPECT_EQ(HostClasses(), (Strings{"net class POWER: GND VCC"}));
  // Only the host's connect style gives way, to the one from the file's thermal settings.
  Strings expected;
  for (const std::string& name : hostRules)
    if (name != "PlaneConnect") expected.push_back(name);
  expected.push_back("Power Plane Connect Style - from global settings");
  EXPECT_EQ(RuleNames(HostRules()), expected);
  EXPECT_EQ(translator_->Progress, 4);  // the bar still moves over every PADS rule
}

struct RemovalCase {
  bool clearance, routing, highSpeed;
  Strings kept;  // the new board's rules left after the stage, in board order
};

class RulesRemovalTest : public RulesTest, public ::testing::WithParamInterface<RemovalCase> {};

TEST_P(RulesRemovalTest, HostRulesGoByTheOptionOfTheirKind) {
  // One high-speed rule without values: nothing is made from it, so what remains of the host rules shows.
  LoadText(
      "!PADS-POWERPCB-V3.0-MILS! DESIGN DATABASE ASCII FILE 1.0\n*MISC*\nRULES_SECTION MILS\n{\n"
      "NET_CLASS DATA\n{\n}\nGROUP DATA\n{\n}\nDESIGN RULES\n{\n"
      "RULE_SET (1)\n{\nFOR :\n{\nDEFAULT :\n}\nAGAINST :\n{\nDEFAULT :\n}\nLAYER 0\nHIGH_SPEED_RULE :\n{\n}\n}\n"
      "}\n}\n*END*\n");
  ASSERT_EQ(design_.HasHighSpeedRules, 1);
  const RemovalCase& c = GetParam();
  SetRuleOptions(c.clearance, c.routing, c.highSpeed);
  RunRules();
  Strings expected = c.kept;
  expected.push_back("Power Plane Connect Style - from global settings");
  EXPECT_EQ(RuleNames(HostRules()), expected);
}

// The new board holds Clearance, Width, PlaneConnect, PlaneClearance, SolderMaskExpansion,
// PasteMaskExpansion, RoutingTopology, RoutingPriority, RoutingLayers, RoutingVias, ComponentClearance.
// The file gives no layer a routing direction, so its RoutingLayers stays whatever the options say.
INSTANTIATE_TEST_SUITE_P(
    Options, RulesRemovalTest,
    ::testing::Values(
        RemovalCase{false, false, false,
                    {"Clearance", "Width", "PlaneClearance", "SolderMaskExpansion", "PasteMaskExpansion",
                     "RoutingTopology", "RoutingPriority", "RoutingLayers", "RoutingVias", "ComponentClearance"}},
        RemovalCase{true, false, false,
                    {"SolderMaskExpansion", "PasteMaskExpansion", "RoutingTopology", "RoutingPriority",
                     "RoutingLayers", "RoutingVias"}},
        RemovalCase{false, true, false,
                    {"Clearance", "Width", "PlaneClearance", "SolderMaskExpansion", "PasteMaskExpansion",
                     "RoutingLayers", "ComponentClearance"}},
        // The host's new board has no high-speed rules of its own.
        RemovalCase{false, false, true,
                    {"Clearance", "Width", "PlaneClearance", "SolderMaskExpansion", "PasteMaskExpansion",
                     "RoutingTopology", "RoutingPriority", "RoutingLayers", "RoutingVias", "ComponentClearance"}},
        RemovalCase{true, true, true, {"SolderMaskExpansion", "PasteMaskExpansion", "RoutingLayers"}}));

TEST_F(RulesStageTest, ADesignWithoutRulesLeavesTheHostRulesAlone) {
  LoadText(
      "!PADS-POWERPCB-V3.0-MILS! DESIGN DATABASE ASCII FILE 1.0\n*MISC*\nRULES_SECTION MILS\n{\n"
      "NET_CLASS DATA\n{\nNET_CLASS POWER\n{\nNET GND\n}\n}\nGROUP DATA\n{\n}\nDESIGN RULES\n{\n}\n}\n*END*\n");
  const Strings before = HostRules();
  RunRules();
  EXPECT_EQ(HostRules(), before);
  EXPECT_TRUE(HostClasses().empty());
}

TEST_F(RulesStageTest, ClassNamesWithUnsupportedCharactersAreReportedAndKept) {
  LoadText(
      "!PADS-POWERPCB-V3.0-MILS! DESIGN DATABASE ASCII FILE 1.0\n*MISC*\nRULES_SECTION MILS\n{\n"
      "NET_CLASS DATA\n{\nNET_CLASS PWR\xB5\n{\nNET GND\n}\nNET_CLASS PLAIN\n{\nNET VCC\n}\n}\n"
      "GROUP DATA\n{\nGROUP BUS\xB5\n{\nCONNECTION U1.1,U2.1\n}\n}\nDESIGN RULES\n{\n"
      "RULE_SET (1)\n{\nFOR :\n{\nDEFAULT :\n}\nAGAINST :\n{\nDEFAULT :\n}\nLAYER 0\nROUTE_RULE :\n{\n}\n}\n"
      "}\n}\n*END*\n");
  RunRules();
  EXPECT_EQ(HostClasses(), (Strings{"net class PLAIN: VCC", "net class PWR\xB5: GND", "from-to class BUS\xB5:"}));
  EXPECT_EQ(Imports(MessageKind::ImportError),
            (Strings{"Unsupported characters found in net class name:PWR\xB5 @1",
                     "Unsupported characters found in from-to class name:BUS\xB5 @1"}));
}

struct NamesCase {
  const char* what;
  Strings asked;     // the names asked for, in order
  Strings answered;  // the names given
};

class UniqueRuleNameTest : public RulesTest, public ::testing::WithParamInterface<NamesCase> {};

TEST_P(UniqueRuleNameTest, RepeatsTakeTheNextCounterValue) {
  Strings answered;
  for (const std::string& name : GetParam().asked) answered.push_back(UniqueRuleName(*translator_, name));
  EXPECT_EQ(answered, GetParam().answered);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UniqueRuleNameTest,
    ::testing::Values(
        // One counter for all names: the first repeat of any name is _2, the next repeat of any name _3.
        NamesCase{"one counter",
                  {"'Default' PADS rule", "'Default' PADS rule", "'Net' PADS rule", "'Default' PADS rule",
                   "'Net' PADS rule"},
                  {"'Default' PADS rule", "'Default' PADS rule_2", "'Net' PADS rule", "'Default' PADS rule_3",
                   "'Net' PADS rule_4"}},
        // A pad named U1.1_2 took the name a repeat of U1.1 would get: the repeat takes the next one.
        NamesCase{"a name that reads like a repeat",
                  {"Power Plane Clearance for U1.1_2", "Power Plane Clearance for U1.1",
                   "Power Plane Clearance for U1.1"},
                  {"Power Plane Clearance for U1.1_2", "Power Plane Clearance for U1.1",
                   "Power Plane Clearance for U1.1_3"}}),
    [](const ::testing::TestParamInfo<NamesCase>& info) {
      std::string name;
      for (const char c : std::string(info.param.what)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

TEST_F(RulesStageTest, TheBoardFileListsTheRulesWithTheirScopes) {
  LoadFixture("rules_pinpairs.asc");
  ASSERT_TRUE(TranslateWithDialog(design_));  // the options dialog closed with OK
  const nlohmann::json board = harnix::BoardToJson(board_);
  const nlohmann::json* rule = nullptr;
  for (const nlohmann::json& r : board["rules"])
    if (r["name"] == "'PinPairs vs. Net on Layer' PADS rule") rule = &r;
  ASSERT_NE(rule, nullptr) << board["rules"].dump(1);
  EXPECT_EQ((*rule)["ruleKindName"], "Clearance Constraint");
  const nlohmann::json& scopes = (*rule)["scopes"];
  ASSERT_EQ(scopes.size(), 2u);
  EXPECT_EQ(scopes[0][0]["kind"], kNetScope);
  EXPECT_EQ(scopes[0][0]["name"], "N1");
  EXPECT_EQ(scopes[0][1]["kind"], kLayerScope);
  EXPECT_EQ(scopes[0][1]["layer"], kTopLayer);
  EXPECT_EQ(scopes[1][0]["kind"], kFromToScope);
  EXPECT_EQ(scopes[1][0]["name"], "N2 (U2-2 : U3-2)");
  // Each sub-scope also reads in words, so that a reviewer need not look up kinds and layer numbers.
  std::vector<std::string> reads;
  for (const nlohmann::json& scope : scopes)
    for (const nlohmann::json& sub : scope) reads.push_back(sub["reads"]);
  EXPECT_EQ(reads, (Strings{"net N1", "layer Top Layer", "from-to N2 (U2-2 : U3-2)", "layer Top Layer",
                            "objects track pad smd pad via kind 5 kind 6"}));
  bool group = false;
  for (const nlohmann::json& c : board["classes"])
    group = group || (c["name"] == "BUS" && c["members"].size() == 2);
  EXPECT_TRUE(group) << board["classes"].dump(1);
}

}  // namespace
}  // namespace kestrane::test
