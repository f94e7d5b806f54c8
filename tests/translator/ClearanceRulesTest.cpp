// Clearance rules: the host rules one PADS clearance rule gives, and what a rule that refines a more
// general one leaves out.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "translator/RulesTestSupport.h"

namespace kestrane::test {
namespace {

using Strings = std::vector<std::string>;
using Values = std::map<std::string, double>;

const char* const kPairKeys[] = {"TRACK_TO_TRACK", "VIA_TO_TRACK", "VIA_TO_VIA", "PAD_TO_TRACK", "PAD_TO_VIA",
                                 "PAD_TO_PAD",     "SMD_TO_TRACK", "SMD_TO_VIA", "SMD_TO_PAD",   "SMD_TO_SMD"};

// Ten pair clearances of 6 mil, changed or completed by the values given.
std::string ClearanceSet(const std::string& name, const std::string& forScope, int layer, const Values& changes,
                         const std::string& againstScope = "DEFAULT :") {
  Values v;
  for (const char* key : kPairKeys) v[key] = 6;
  for (const auto& [key, value] : changes) v[key] = value;
  std::string text = "RULE_SET (" + name + ")\n{\nFOR :\n{\n" + forScope + "\n}\nAGAINST :\n{\n" + againstScope + "\n}\nLAYER " +
                     std::to_string(layer) + "\nCLEARANCE_RULE :\n{\n";
  for (const auto& [key, value] : v) text += key + " " + Number(value) + "\n";
  return text + "}\n}\n";
}

std::string ClearanceFile(const Strings& ruleSets) {
  std::string text =
      "!PADS-POWERPCB-V3.0-MILS! DESIGN DATABASE ASCII FILE 1.0\n*PCB*\nUNITS 0\nMAXIMUMLAYER 2\n*MISC*\n"
      "RULES_SECTION MILS\n{\nNET_CLASS DATA\n{\nNET_CLASS SIG\n{\nNET A\n}\nNET_CLASS POWER\n{\nNET GND\n}\n}\nGROUP DATA\n{\n}\nDESIGN RULES\n{\n";
  for (const std::string& r : ruleSets) text += r;
  return text + "}\n}\n*END*\n";
}

class ClearanceRulesTest : public RulesTest {};

TEST_F(ClearanceRulesTest, TheDefaultRuleAndTheClassRulesThatRefineIt) {
  LoadFixture("rules_clearance.asc");
  RunRules();
  EXPECT_EQ(HostRulesNamed("PADS rule"),
            (Strings{
                // (1), the default: every value becomes a rule of its kind.
                "Component Clearance Constraint | 'Default' PADS rule | [board] | [board] | gap 200000 vertical "
                "100000",
                "Width Constraint | 'Default' PADS rule_2 | [board] | [] | max 100000 preferred 80000 min 50000",
                "Power Plane Clearance | 'Default' PADS rule_3 | [board] | [] | clearance 150000",
                "Clearance Constraint | 'Default' PADS rule_4 | [objects via] | [objects via] | gap 40000 same net",
                "Clearance Constraint | 'Default' PADS rule_5 | [objects smd] | [objects via] | gap 30000 same net",
                "Clearance Constraint | 'Default' PADS rule_6 | [objects via] | [objects smd] | gap 30000 same net",
                "SMD To Corner Constraint | 'Default' PADS rule_7 | [board] | [] | distance 20000",
                "Clearance Constraint | 'Default' PADS rule_8 | [board] | [board] | gap 60000",
                // (2), class POWER, equal in every value to (1): nothing.
                // (3), class SIG, PAD_TO_PAD 9: only the pad-against-pad rule.
                "Clearance Constraint | 'Class' PADS rule | [class SIG, objects pad] | [objects pad] | gap 90000",
                // (4), class SIG again: its parent is (3), so only the changed track width.
                "Width Constraint | 'Class' PADS rule_9 | [class SIG] | [] | max 100000 preferred 80000 min 60000",
            }));
  EXPECT_TRUE(HasImport(MessageKind::ImportWarning,
                        "Values for copper-to-via and copper-to-pad clearance are different. Bigger value used! @2"));
  EXPECT_TRUE(HasImport(MessageKind::ImportEvent, "Created Width Constraint from PADS routing rule: (1). @3"));
  EXPECT_TRUE(HasImport(MessageKind::ImportEvent, "Created Clearance Constraint from PADS clearance rule: (3). @3"));
  for (int32_t i = 0; i < design_.Rules.Rules.Count(); ++i) EXPECT_TRUE(design_.Rules.Rules.Get(i)->Translated) << i;
}

struct ObjectCase {
  const char* what;
  Strings ruleSets;
  Strings expected;  // the clearance constraints made, in order
};

class ObjectClearanceTest : public RulesTest, public ::testing::WithParamInterface<ObjectCase> {};

TEST_P(ObjectClearanceTest, GeneralAndPairClearances) {
  LoadText(ClearanceFile(GetParam().ruleSets));
  RunRules();
  Strings clearances;
  for (const std::string& r : HostRulesNamed("PADS rule"))
    if (r.rfind("Clearance Constraint |", 0) == 0) clearances.push_back(r);
  EXPECT_EQ(clearances, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ObjectClearanceTest,
    ::testing::Values(
        ObjectCase{"uniform default",
                   {ClearanceSet("1", "DEFAULT :", 0, {{"BODY_TO_BODY", 20}})},
                   {"Clearance Constraint | 'Default' PADS rule_2 | [board] | [board] | gap 60000"}},
        ObjectCase{"one symmetric pair differs",
                   {ClearanceSet("1", "DEFAULT :", 0, {{"TRACK_TO_TRACK", 8}})},
                   {"Clearance Constraint | 'Default' PADS rule_2 | [board] | [board] | gap 60000",
                    "Clearance Constraint | 'Default' PADS rule_3 | [objects track] | [objects track] | gap 80000"}},
        ObjectCase{"a pair of two kinds goes both ways",
                   {ClearanceSet("1", "DEFAULT :", 0, {{"VIA_TO_TRACK", 10}})},
                   {"Clearance Constraint | 'Default' PADS rule_2 | [board] | [board] | gap 60000",
                    "Clearance Constraint | 'Default' PADS rule_3 | [objects via] | [objects track] | gap 100000",
                    "Clearance Constraint | 'Default' PADS rule_4 | [objects track] | [objects via] | gap 100000"}},
        ObjectCase{"a class rule with a larger representative clearance",
                   {ClearanceSet("1", "DEFAULT :", 0, {}),
                    ClearanceSet("2", "NET_CLASS SIG", 0, {{"TRACK_TO_TRACK", 8}, {"VIA_TO_TRACK", 8},
                                                            {"VIA_TO_VIA", 8}, {"PAD_TO_TRACK", 8}, {"PAD_TO_VIA", 8},
                                                            {"PAD_TO_PAD", 8}, {"SMD_TO_SMD", 5}})},
                   {"Clearance Constraint | 'Default' PADS rule_2 | [board] | [board] | gap 60000",
                    "Clearance Constraint | 'Class' PADS rule | [class SIG] | [objects track pad smd via kind5 kind6] "
                    "| gap 80000",
                    "Clearance Constraint | 'Class' PADS rule_3 | [class SIG, objects smd] | [objects track] | gap "
                    "60000",
                    "Clearance Constraint | 'Class' PADS rule_4 | [class SIG, objects track] | [objects smd] | gap "
                    "60000",
                    "Clearance Constraint | 'Class' PADS rule_5 | [class SIG, objects smd] | [objects via] | gap "
                    "60000",
                    "Clearance Constraint | 'Class' PADS rule_6 | [class SIG, objects via] | [objects smd] | gap 60000",
                    "Clearance Constraint | 'Class' PADS rule_7 | [class SIG, objects smd] | [objects pad] | gap "
                    "60000",
                    "Clearance Constraint | 'Class' PADS rule_8 | [class SIG, objects pad] | [objects smd] | gap 60000",
                    "Clearance Constraint | 'Class' PADS rule_9 | [class SIG, objects smd] | [objects smd] | gap "
                    "50000"}},
        ObjectCase{"uniform class rules compare their one value",
                   {ClearanceSet("1", "DEFAULT :", 0, {}), ClearanceSet("2", "NET_CLASS SIG", 0, {}),
                    ClearanceSet("3", "NET_CLASS POWER", 0,
                                 {{"TRACK_TO_TRACK", 7}, {"VIA_TO_TRACK", 7}, {"VIA_TO_VIA", 7}, {"PAD_TO_TRACK", 7},
                                  {"PAD_TO_VIA", 7}, {"PAD_TO_PAD", 7}, {"SMD_TO_TRACK", 7}, {"SMD_TO_VIA", 7},
                                  {"SMD_TO_PAD", 7}, {"SMD_TO_SMD", 7}})},
                   {"Clearance Constraint | 'Default' PADS rule_2 | [board] | [board] | gap 60000",
                    "Clearance Constraint | 'Class' PADS rule | [class POWER] | [objects track pad smd via kind5 "
                    "kind6] | gap 70000"}},
        ObjectCase{"all on one layer",
                   {ClearanceSet("1", "DEFAULT :", 1, {{"PAD_TO_PAD", 9}})},
                   {"Clearance Constraint | 'All on Layer' PADS rule | [layer 1] | [layer 1, objects track pad smd "
                    "via kind5 kind6] | gap 60000",
                    "Clearance Constraint | 'All on Layer' PADS rule_2 | [layer 1, objects pad] | [layer 1, objects "
                    "pad] | gap 90000"}},
        // Rules go by rank, not by their place in the file: the default written after the class rule is
        // still the rule the class rule refines.
        ObjectCase{"a class rule written before the default",
                   {ClearanceSet("1", "NET_CLASS SIG", 0, {{"PAD_TO_PAD", 9}}), ClearanceSet("2", "DEFAULT :", 0, {})},
                   {"Clearance Constraint | 'Default' PADS rule_2 | [board] | [board] | gap 60000",
                    "Clearance Constraint | 'Class' PADS rule | [class SIG, objects pad] | [objects pad] | gap 90000"}},
        // Nothing above the class rule to compare with: it is made in full.
        ObjectCase{"a class rule without a default rule",
                   {ClearanceSet("1", "NET_CLASS SIG", 0, {{"PAD_TO_PAD", 9}})},
                   {"Clearance Constraint | 'Class' PADS rule | [class SIG] | [objects track pad smd via kind5 kind6] "
                    "| gap 60000",
                    "Clearance Constraint | 'Class' PADS rule_2 | [class SIG, objects pad] | [objects pad] | gap "
                    "90000"}},
        // The default against a class: the FOR scope names nothing to inherit from either.
        ObjectCase{"the default against a class",
                   {ClearanceSet("1", "DEFAULT :", 0, {}),
                    ClearanceSet("2", "DEFAULT :", 0,
                                 {{"TRACK_TO_TRACK", 8}, {"VIA_TO_TRACK", 8}, {"VIA_TO_VIA", 8}, {"PAD_TO_TRACK", 8},
                                  {"PAD_TO_VIA", 8}, {"PAD_TO_PAD", 8}, {"SMD_TO_TRACK", 8}, {"SMD_TO_VIA", 8},
                                  {"SMD_TO_PAD", 8}, {"SMD_TO_SMD", 8}},
                                 "NET_CLASS SIG")},
                   {"Clearance Constraint | 'Default' PADS rule_2 | [board] | [board] | gap 60000",
                    "Clearance Constraint | 'Class' PADS rule | [board] | [class SIG, objects track pad smd via kind5 "
                    "kind6] | gap 80000"}}),
    [](const ::testing::TestParamInfo<ObjectCase>& info) {
      std::string name;
      for (const char c : std::string(info.param.what)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

TEST_F(ClearanceRulesTest, PlaneClearanceTakesTheLargerCopperValue) {
  LoadText(ClearanceFile({ClearanceSet("1", "DEFAULT :", 0, {{"COPPER_TO_VIA", 12}, {"COPPER_TO_PAD", 15}}),
                          ClearanceSet("2", "NET_CLASS SIG", 0, {{"COPPER_TO_VIA", 12}, {"COPPER_TO_PAD", 15}}),
                          ClearanceSet("3", "NET_CLASS POWER", 0, {{"COPPER_TO_VIA", 20}, {"COPPER_TO_PAD", 20}})}));
  RunRules();
  Strings planes;
  for (const std::string& r : HostRulesNamed("PADS rule"))
    if (r.rfind("Power Plane Clearance |", 0) == 0) planes.push_back(r);
  // The SIG rule repeats its parent's values: no rule. POWER's two equal values: no warning.
  EXPECT_EQ(planes, (Strings{"Power Plane Clearance | 'Default' PADS rule_2 | [board] | [] | clearance 150000",
                             "Power Plane Clearance | 'Class' PADS rule | [class POWER] | [] | clearance 200000"}));
  Strings warnings;
  for (const std::string& w : Imports(MessageKind::ImportWarning))
    if (w.find("copper-to-via") != std::string::npos) warnings.push_back(w);
  EXPECT_EQ(warnings.size(), 1u);
}

}  // namespace
}  // namespace kestrane::test
