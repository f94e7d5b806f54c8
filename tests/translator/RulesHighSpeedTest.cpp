// High-speed rules: one host rule per value given, the scopes the host kinds refuse, and matched lengths
// on the class of all nets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "translator/RulesTestSupport.h"

namespace kestrane::test {
namespace {

using Strings = std::vector<std::string>;

class RulesHighSpeedTest : public RulesTest {};

TEST_F(RulesHighSpeedTest, EveryValueItsHostRule) {
  LoadFixture("rules_highspeed.asc");
  RunRules();
  EXPECT_EQ(HostRulesNamed("PADS rule"),
            (Strings{
                // Rule (1), the whole board, in mils: lengths converted, impedance and delay as written.
                "Length Constraint | 'Default' PADS rule | [board] | [] | max 5000000 min 100000",
                "Daisy Chain Stub Length | 'Default' PADS rule_2 | [board] | [] | stub 250000",
                "Parallel Segment Constraint | 'Default' PADS rule_3 | [board] | [board] | same layer, length "
                "1000000 gap 120000",
                "Parallel Segment Constraint | 'Default' PADS rule_4 | [board] | [board] | adjacent layer, length "
                "2000000 gap 140000",
                "Impedance Constraint | 'Default' PADS rule_5 | [board] | [] | impedance 45 to 55",
                "Flight Time - Rising Edge | 'Default' PADS rule_6 | [board] | [] | flight time 2.5",
                "Flight Time - Falling Edge | 'Default' PADS rule_7 | [board] | [] | flight time 2.5",
                // The host takes no board scope for matched lengths: the class of all nets stands for it.
                // MATCH_LENGTH_TOLERANCE -50 gives 50 mil; the host's other settings stay.
                "Matched Net Lengths | 'Default' PADS rule_8 | [class All Nets] | [] | tolerance 500000 style 0 "
                "amplitude 2000000 gap 200000",
                // Rule (3): MAX_DELAY alone gives the two flight times and nothing else.
                "Flight Time - Rising Edge | 'Net' PADS rule | [net A] | [] | flight time 2.5",
                "Flight Time - Falling Edge | 'Net' PADS rule_9 | [net A] | [] | flight time 2.5",
            }));
  const TPadsRule& whole = *design_.Rules.Rules.Get(0);
  EXPECT_EQ(whole.Rank, 1);
  EXPECT_EQ(whole.ForScope.Kind, TPadsScope::Default);
  EXPECT_EQ(whole.ForScope.Text, "DEFAULT");
  // Only the tandem rule reports itself.
  Strings created;
  for (const std::string& e : Imports(MessageKind::ImportEvent))
    if (e.rfind("Created ", 0) == 0 && e.find("PADS") != std::string::npos) created.push_back(e);
  EXPECT_EQ(created, (Strings{"Created Parallel Segment Constraint from PADS routing rule: (1). @3"}));
}

TEST_F(RulesHighSpeedTest, AGroupScopeIsRefusedByLengthConstraints) {
  LoadFixture("rules_highspeed.asc");
  RunRules();
  // Rule (2): FOR GROUP BUS with MIN_LENGTH 100.
  EXPECT_TRUE(HostRulesNamed("'Group'").empty());
  Strings warnings;
  for (const std::string& w : Imports(MessageKind::ImportWarning))
    if (w.find("'Group'") != std::string::npos) warnings.push_back(w);
  EXPECT_EQ(warnings, (Strings{"PADS 'For Scope' for 'Group' PADS rule is not compatible with Length Constraint @2",
                               "Length Constraint can't be created from 'Group' PADS rule @1"}));
  // Its pin pair is not on the board: the from-to class is made without members.
  EXPECT_EQ(HostClasses(), (Strings{"from-to class BUS:"}));
  EXPECT_TRUE(HostFromTos().empty());
}

}  // namespace
}  // namespace kestrane::test
