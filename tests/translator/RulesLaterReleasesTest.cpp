// The rules of the releases from V4 on: a rules section with associated nets between the groups and the
// rules, the keys those releases add to clearance, routing and high-speed rules and to differential
// pairs, and which of them the host takes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "translator/RulesTestSupport.h"

namespace kestrane::test {
namespace {

using Strings = std::vector<std::string>;

// A rule set of the scope (the inside of FOR : { }) against DEFAULT on all layers, its value block of the
// kind with the lines given.
std::string RuleSet(const std::string& name, const std::string& forScope, const std::string& kind,
                    const std::string& lines) {
  return "RULE_SET (" + name + ")\n{\nFOR :\n{\n" + forScope + "\n}\nAGAINST :\n{\nDEFAULT :\n}\nLAYER 0\n" + kind +
         " :\n{\n" + lines + "}\n}\n";
}

// Clearances of 8 mil between every object pair, in basic units.
const std::string kPairs =
    "TRACK_TO_TRACK 304800\nVIA_TO_TRACK 304800\nVIA_TO_VIA 304800\nPAD_TO_TRACK 304800\nPAD_TO_VIA 304800\n"
    "PAD_TO_PAD 304800\nSMD_TO_TRACK 304800\nSMD_TO_VIA 304800\nSMD_TO_PAD 304800\nSMD_TO_SMD 304800\n";

// A V9.5 file whose rules section carries associated nets, as that release writes it.
std::string LaterFile(const std::string& header, const std::string& rules) {
  return header +
         " DESIGN DATABASE ASCII FILE 1.0\n*PCB*\n*MISC*\nRULES_SECTION PARENT\n{\nNET_CLASS DATA\n{\n"
         "NET_CLASS POWER\n{\nNET VCC\nNET GND\n}\n}\nGROUP DATA\nASSOCIATED_NET DATA\n{\nASSOCIATED_NET A\n{\n"
         "NET B\n}\n}\nDESIGN RULES\n{\n" +
         rules + "}\n}\n*END*\n";
}

constexpr const char* kV95 = "!PADS-POWERPCB-V9.5-BASIC!";
constexpr const char* kV2005 = "!PADS-POWERPCB-V2005.0-BASIC!";

class RulesLaterReleasesTest : public RulesTest {
 protected:
  // The warnings about rule keys the host has no rule for.
  Strings UncarriedKeyWarnings() const {
    Strings out;
    for (const std::string& text : Texts(MessageKind::ImportWarning))
      if (text.starts_with("PADS rule key ")) out.push_back(text);
    return out;
  }
};

TEST_F(RulesLaterReleasesTest, RulesAfterAssociatedNetsAreMadeAsBefore) {
  LoadText(LaterFile(kV95, RuleSet("1", "DEFAULT :", "CLEARANCE_RULE", kPairs + "COPPER_TO_COPPER 762000\n") +
                               RuleSet("2", "NET_CLASS POWER", "ROUTE_RULE",
                                       "VIA_SHARE Y\nTRACE_SHARE Y\nMAX_NUMBER_OF_VIAS 12\nROUTE_PRIORITY 3\n") +
                               RuleSet("3", "NET VCC", "ROUTE_RULE", "MAX_NUMBER_OF_VIAS -1\nROUTE_PRIORITY 4\n")));
  ASSERT_EQ(design_.Rules.Rules.Count(), 3);
  RunRules();
  EXPECT_EQ(HostClasses(), (Strings{"net class POWER: VCC GND"}));
  EXPECT_EQ(HostRulesNamed("PADS rule"),
            (Strings{
                "Component Clearance Constraint | 'Default' PADS rule | [board] | [board] | gap 0 vertical 100000",
                // 304800 basic units are 8 mil.
                "Clearance Constraint | 'Default' PADS rule_2 | [board] | [board] | gap 80000",
                "Routing Topology | 'Class' PADS rule | [class POWER] | [] | topology 6",
                "Routing Priority | 'Class' PADS rule_3 | [class POWER] | [] | priority 3",
                // A limit of 12 vias; -1 (no limit) makes no rule.
                "Maximum Via Count Constraint | 'Class' PADS rule_4 | [class POWER] | [] | vias 12",
                "Routing Topology | 'Net' PADS rule | [net VCC] | [] | topology 6",
                "Routing Priority | 'Net' PADS rule_5 | [net VCC] | [] | priority 4",
            }));
  EXPECT_TRUE(HasImport(MessageKind::ImportEvent,
                        "Created Maximum Via Count Constraint from PADS routing rule: (2). @3"));
}

TEST_F(RulesLaterReleasesTest, AFileThatLimitsViasReplacesTheBoardsViaCountRules) {
  const int32_t own = pcbapi::PcbApi_CreateRuleObject(kMaxViaCountRule);
  ASSERT_EQ(pcbapi::PcbApi_AddObjectToContainer(board_, own), 0);
  LoadText(LaterFile(kV95, RuleSet("1", "DEFAULT :", "ROUTE_RULE", "MAX_NUMBER_OF_VIAS 2\n")));
  RunRules();
  EXPECT_EQ(HostRulesNamed("Maximum Via Count"), Strings{});
  Strings counts;
  for (const std::string& rule : HostRules())
    if (rule.starts_with("Maximum Via Count")) counts.push_back(rule);
  EXPECT_EQ(counts, (Strings{"Maximum Via Count Constraint | 'Default' PADS rule_3 | [board] | [] | vias 2"}));
}

TEST_F(RulesLaterReleasesTest, AFileWithoutALimitKeepsTheBoardsViaCountRules) {
  const int32_t own = pcbapi::PcbApi_CreateRuleObject(kMaxViaCountRule);
  ASSERT_EQ(pcbapi::PcbApi_AddObjectToContainer(board_, own), 0);
  LoadText(LaterFile(kV95, RuleSet("1", "DEFAULT :", "ROUTE_RULE", "MAX_NUMBER_OF_VIAS -1\n")));
  RunRules();
  EXPECT_EQ(HostRulesNamed("Maximum Via Count"), (Strings{"Maximum Via Count Constraint | Maximum Via Count "
                                                           "Constraint | [board] | [board] | vias 1000"}));
}

struct UncarriedCase {
  const char* what;
  std::string file;
  Strings warnings;  // in the order given, each once
};

class UncarriedKeysTest : public RulesLaterReleasesTest, public ::testing::WithParamInterface<UncarriedCase> {};

TEST_P(UncarriedKeysTest, EachKeyIsReportedOnceAtTheFirstRuleGivingIt) {
  LoadText(GetParam().file);
  RunRules();
  EXPECT_EQ(UncarriedKeyWarnings(), GetParam().warnings);
}

std::string Warning(const std::string& key, const std::string& rule) {
  return "PADS rule key " + key + " has no host rule to take it and is not carried (first given by PADS rule: " +
         rule + "). @2";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UncarriedKeysTest,
    ::testing::Values(
        // Two rule sets give the copper keys: one message each, naming the first (in rank order).
        UncarriedCase{"clearance keys of two rule sets",
                      LaterFile(kV95, RuleSet("7", "NET_CLASS POWER", "CLEARANCE_RULE",
                                              kPairs + "COPPER_TO_COPPER 1\nOUTLINE_TO_COPPER 2\nDRILL_TO_COPPER 3\n") +
                                          RuleSet("1", "DEFAULT :", "CLEARANCE_RULE",
                                                  kPairs + "COPPER_TO_COPPER 762000\nDRILL_TO_COPPER 228600\n")),
                      {Warning("COPPER_TO_COPPER", "(1)"), Warning("DRILL_TO_COPPER", "(1)"),
                       Warning("OUTLINE_TO_COPPER", "(7)")}},
        UncarriedCase{"routing and high-speed keys",
                      LaterFile(kV95, RuleSet("1", "DEFAULT :", "ROUTE_RULE", "VIA_SHARE Y\nTRACE_SHARE N\n") +
                                          RuleSet("2", "NET VCC", "ROUTE_RULE", "VIA_SHARE N\n") +
                                          RuleSet("3", "DEFAULT :", "HIGH_SPEED_RULE", "AGGRESSOR Y\n")),
                      {Warning("VIA_SHARE", "(1)"), Warning("TRACE_SHARE", "(1)"), Warning("AGGRESSOR", "(3)")}},
        // Zero copper clearances say nothing.
        UncarriedCase{"keys of value 0",
                      LaterFile(kV95, RuleSet("1", "DEFAULT :", "CLEARANCE_RULE",
                                              kPairs + "COPPER_TO_COPPER 0\nDRILL_TO_COPPER 0\n")),
                      {}},
        // A differential pair makes no host rule; the keys V2005 adds after GAP are each told once.
        UncarriedCase{"differential pairs with obstacle keys",
                      LaterFile(kV2005,
                                RuleSet("1", "DEFAULT :", "CLEARANCE_RULE", kPairs) +
                                "DIF_PAIR USB\n{\nNET USB_P\nNET USB_N\nMIN_LENGTH 0\nMAX_LENGTH 38100000\n"
                                "GAP 190500\nALLOW_SPLIT_AROUND_OBSTACLES Y\nMAX_OBSTACLE_SIZE 952500\n"
                                "MAX_OBSTACLE_NUMBER 3\n}\n"
                                "DIF_PAIR LVDS\n{\nNET LV_P\nNET LV_N\nMIN_LENGTH 0\nMAX_LENGTH 100\nGAP 5\n"
                                "ALLOW_SPLIT_AROUND_OBSTACLES N\nMAX_OBSTACLE_SIZE 1\nMAX_OBSTACLE_NUMBER 1\n}\n"),
                      {Warning("ALLOW_SPLIT_AROUND_OBSTACLES", "USB"), Warning("MAX_OBSTACLE_SIZE", "USB"),
                       Warning("MAX_OBSTACLE_NUMBER", "USB")}}),
    [](const ::testing::TestParamInfo<UncarriedCase>& info) {
      std::string name;
      for (const char c : std::string(info.param.what)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

TEST_F(RulesLaterReleasesTest, KeysOfRulesTheOptionsLeaveOutAreNotReported) {
  LoadText(LaterFile(kV95, RuleSet("1", "DEFAULT :", "CLEARANCE_RULE", kPairs + "COPPER_TO_COPPER 762000\n") +
                               RuleSet("2", "DEFAULT :", "ROUTE_RULE", "VIA_SHARE Y\n")));
  SetRuleOptions(false, true, true);
  RunRules();
  EXPECT_EQ(UncarriedKeyWarnings(), (Strings{Warning("VIA_SHARE", "(2)")}));
}

TEST_F(RulesLaterReleasesTest, DifferentialPairsMakeNoHostRule) {
  LoadText(LaterFile(kV2005, RuleSet("1", "DEFAULT :", "ROUTE_RULE", "ROUTE_PRIORITY 1\n") +
                                 "DIF_PAIR USB\n{\nNET USB_P\nNET USB_N\nMIN_LENGTH 0\nMAX_LENGTH 38100000\n"
                                 "GAP 190500\nALLOW_SPLIT_AROUND_OBSTACLES Y\nMAX_OBSTACLE_SIZE 952500\n"
                                 "MAX_OBSTACLE_NUMBER 3\n}\n"));
  ASSERT_EQ(design_.Rules.Rules.Count(), 2);
  RunRules();
  // Only the routing rule's: the pair names no rule.
  EXPECT_EQ(HostRulesNamed("PADS rule"),
            (Strings{"Routing Topology | 'Default' PADS rule | [board] | [] | topology 6",
                     "Routing Priority | 'Default' PADS rule_2 | [board] | [] | priority 1"}));
}

}  // namespace
}  // namespace kestrane::test
