// Pin pairs: the host from-tos made for PADS connections, from-to classes from pin-pair groups, and the
// scopes of rules between pin pairs, nets and groups.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "translator/RulesTestSupport.h"

namespace kestrane::test {
namespace {

using Strings = std::vector<std::string>;

class RulesPinPairsTest : public RulesTest {};

TEST_F(RulesPinPairsTest, FromTosClassesAndScopesOfPinPairs) {
  LoadFixture("rules_pinpairs.asc");
  ASSERT_NE(design_.Board.FindConnectionByPair("U2.2,U3.2"), nullptr);
  RunRules();

  // One host from-to per pin pair, made for the group and found again by the rules; the group's third
  // pin pair is not on the board and adds no member.
  EXPECT_EQ(HostFromTos(), (Strings{"N1 (U1-1 : U2-1): U1-1 U2-1 N1", "N2 (U2-2 : U3-2): U2-2 U3-2 N2"}));
  EXPECT_EQ(HostClasses(), (Strings{"from-to class BUS: N1 (U1-1 : U2-1) N2 (U2-2 : U3-2)"}));

  EXPECT_EQ(HostRulesNamed("PADS rule"),
            (Strings{
                "Component Clearance Constraint | 'Default' PADS rule | [board] | [board] | gap 0 vertical 100000",
                "Clearance Constraint | 'Default' PADS rule_2 | [board] | [board] | gap 60000",
                // (5), group BUS: Routing Priority takes a from-to class, Routing Topology does not.
                "Routing Priority | 'Group' PADS rule | [group BUS] | [] | priority 4",
                // (2), one pin pair against the rest: its parent is the default rule.
                "Clearance Constraint | 'PinPairs ' PADS rule | [from-to N1 (U1-1 : U2-1)] | [objects track pad "
                "smd via kind5 kind6] | gap 80000",
                // (6), a pin pair the board does not have: the scope keeps the pair's text.
                "Routing Priority | 'PinPairs ' PADS rule_3 | [from-to U9.1,U8.1] | [] | priority 2",
                // (3), net N1 against a pin pair on layer 1: both sides on the layer.
                "Clearance Constraint | 'PinPairs vs. Net on Layer' PADS rule | [net N1, layer 1] | [from-to N2 "
                "(U2-2 : U3-2), layer 1, objects track pad smd via kind5 kind6] | gap 90000",
                // (4), two pin pairs: both from-tos are named.
                "Clearance Constraint | 'PinPairs vs. PinPairs' PADS rule | [from-to N1 (U1-1 : U2-1)] | [from-to "
                "N2 (U2-2 : U3-2), objects track pad smd via kind5 kind6] | gap 70000",
            }));
  EXPECT_TRUE(HasImport(MessageKind::ImportWarning,
                        "PADS 'For Scope' for 'Group' PADS rule is not compatible with Routing Topology @2"));
  EXPECT_TRUE(HasImport(MessageKind::ImportWarning,
                        "Pin pair U9.1,U8.1 of 'PinPairs ' PADS rule is not on the board. @2"));
}

TEST_F(RulesPinPairsTest, ANetAgainstAPinPairOnALayerNamesTheFromToItMakes) {
  // No group names the pin pair: the rule alone makes its host from-to, and both of its sides keep
  // the layer.
  LoadText(
      "!PADS-POWERPCB-V3.0-MILS! DESIGN DATABASE ASCII FILE 1.0\n*PCB*\nUNITS 0\nMAXIMUMLAYER 2\n"
      "*PART*\nU1 IC 0 0 0 U N 0\nU2 IC 1000 0 0 U N 0\n"
      "*ROUTE*\n*SIGNAL* N1 10 0\nU1.1 U2.1\n0 0 1 10 0\n1000 0 1 10 0\n"
      "*MISC*\nRULES_SECTION MILS\n{\nNET_CLASS DATA\n{\n}\nGROUP DATA\n{\n}\nDESIGN RULES\n{\n"
      "RULE_SET (1)\n{\nFOR :\n{\nNET N2\n}\nAGAINST :\n{\nCONNECTION U1.1,U2.1\n}\nLAYER 2\n"
      "CLEARANCE_RULE :\n{\nTRACK_TO_TRACK 9\nVIA_TO_TRACK 9\nVIA_TO_VIA 9\nPAD_TO_TRACK 9\nPAD_TO_VIA 9\n"
      "PAD_TO_PAD 9\nSMD_TO_TRACK 9\nSMD_TO_VIA 9\nSMD_TO_PAD 9\nSMD_TO_SMD 9\n}\n}\n"
      "}\n}\n*END*\n");
  ASSERT_EQ(design_.Rules.Rules.Get(0)->Rank, 26);
  RunRules();
  EXPECT_EQ(HostFromTos(), (Strings{"N1 (U1-1 : U2-1): U1-1 U2-1 N1"}));
  EXPECT_EQ(HostRulesNamed("PADS rule"),
            (Strings{"Clearance Constraint | 'PinPairs vs. Net on Layer' PADS rule | [net N2, layer 32] | [from-to "
                     "N1 (U1-1 : U2-1), layer 32, objects track pad smd via kind5 kind6] | gap 90000"}));
}

TEST_F(RulesPinPairsTest, AGroupThatNumbersThePinsFindsTheConnectionsThatNameThem) {
  // The part type names pins 1 and 2 A1 and B2; the signal connects them by name, the group by number.
  // The group's second pair (pin 9) is on no connection however it is spelled.
  LoadText(
      "!PADS-POWERPCB-V3.5-MILS! DESIGN DATABASE ASCII FILE 1.0\n*PCB*\nUNITS 0\nMAXIMUMLAYER 2\n"
      "*PARTTYPE*\nBGA DIP2 I UND 0 0 0 2 0\nA1 B2\n"
      "*PART*\nU1 BGA 0 0 0 U N 0 -1 0 0 0\nU2 BGA 1000 0 0 U N 0 -1 0 0 0\n"
      "*ROUTE*\n*SIGNAL* N1 10 0\nU1.A1 U2.B2\n0 0 1 10 0\n1000 0 1 10 0\n"
      "*MISC*\nRULES_SECTION MILS\n{\nNET_CLASS DATA\n{\n}\nGROUP DATA\n{\nGROUP BUS\n{\n"
      "CONNECTION U2.2,U1.1\nCONNECTION U1.2,U2.9\n}\n}\nDESIGN RULES\n{\n"
      "RULE_SET (1)\n{\nFOR :\n{\nCONNECTION U1.1,U2.2\n}\nAGAINST :\n{\nDEFAULT :\n}\nLAYER 0\n"
      "ROUTE_RULE :\n{\nROUTE_PRIORITY 7\n}\n}\n}\n}\n*END*\n");
  ASSERT_NE(design_.Board.FindConnectionByPair("U1.1,U2.2"), nullptr);
  EXPECT_EQ(design_.Board.FindConnectionByPair("U1.2,U2.9"), nullptr);
  EXPECT_EQ(design_.Board.NamedPin("U2.2"), "U2.B2");
  EXPECT_EQ(design_.Board.NamedPin("U2.9"), "U2.9");  // past the part type's pins
  RunRules();
  // Named as the host names the pads, in the order the group gives the pins.
  EXPECT_EQ(HostFromTos(), (Strings{"N1 (U2-B2 : U1-A1): U2-B2 U1-A1 N1", "N1 (U1-A1 : U2-B2): U1-A1 U2-B2 N1"}));
  EXPECT_EQ(HostClasses(), (Strings{"from-to class BUS: N1 (U2-B2 : U1-A1)"}));
  EXPECT_EQ(HostRulesNamed("'PinPairs '"),
            (Strings{"Routing Priority | 'PinPairs ' PADS rule | [from-to N1 (U1-A1 : U2-B2)] | [] | priority 7"}));
}

TEST_F(RulesPinPairsTest, ARuleForSeveralGroupsOrPinPairsCoversAllOfThem) {
  // (1) names two groups, (2) two pin pairs: each gets a group of all the pin pairs it lists, as a rule
  // for several nets gets a class of them. An AGAINST scope keeps its last entry.
  LoadText(
      "!PADS-POWERPCB-V3.0-MILS! DESIGN DATABASE ASCII FILE 1.0\n*PCB*\nUNITS 0\nMAXIMUMLAYER 2\n"
      "*PART*\nU1 IC 0 0 0 U N 0\nU2 IC 1000 0 0 U N 0\nU3 IC 2000 0 0 U N 0\n"
      "*ROUTE*\n*SIGNAL* N1 10 0\nU1.1 U2.1\n0 0 1 10 0\n1000 0 1 10 0\n"
      "*SIGNAL* N2 10 0\nU2.2 U3.2\n1000 0 1 10 0\n2000 0 1 10 0\n"
      "*MISC*\nRULES_SECTION MILS\n{\nNET_CLASS DATA\n{\n}\nGROUP DATA\n{\n"
      "GROUP A\n{\nCONNECTION U1.1,U2.1\n}\nGROUP B\n{\nCONNECTION U2.2,U3.2\n}\n}\nDESIGN RULES\n{\n"
      "RULE_SET (1)\n{\nFOR :\n{\nGROUP A\nGROUP B\n}\nAGAINST :\n{\nDEFAULT :\n}\nLAYER 0\n"
      "ROUTE_RULE :\n{\nROUTE_PRIORITY 5\n}\n}\n"
      "RULE_SET (2)\n{\nFOR :\n{\nCONNECTION U2.2,U3.2\nCONNECTION U1.1,U2.1\n}\nAGAINST :\n{\nDEFAULT :\n}\n"
      "LAYER 0\nROUTE_RULE :\n{\nROUTE_PRIORITY 6\n}\n}\n"
      "RULE_SET (3)\n{\nFOR :\n{\nDEFAULT :\n}\nAGAINST :\n{\nGROUP A\nGROUP B\n}\nLAYER 0\n"
      "CLEARANCE_RULE :\n{\nTRACK_TO_TRACK 7\n}\n}\n}\n}\n*END*\n");
  RunRules();
  EXPECT_EQ(HostClasses(), (Strings{"from-to class A: N1 (U1-1 : U2-1)", "from-to class B: N2 (U2-2 : U3-2)",
                                    "from-to class Corvane Created Group - 1: N1 (U1-1 : U2-1) N2 (U2-2 : U3-2)",
                                    "from-to class Corvane Created Group - 2: N2 (U2-2 : U3-2) N1 (U1-1 : U2-1)"}));
  Strings priorities;
  for (const std::string& rule : HostRulesNamed("'PinPairs'"))
    if (rule.starts_with("Routing Priority")) priorities.push_back(rule);
  EXPECT_EQ(priorities,
            (Strings{"Routing Priority | 'PinPairs' PADS rule | [group Corvane Created Group - 1] | [] | priority 5",
                     "Routing Priority | 'PinPairs' PADS rule_2 | [group Corvane Created Group - 2] | [] | priority 6"}));
  const TPadsRule* against = nullptr;
  for (int32_t i = 0; i < design_.Rules.Rules.Count(); ++i)
    if (design_.Rules.Rules.Get(i)->Name == "(3)") against = design_.Rules.Rules.Get(i);
  ASSERT_NE(against, nullptr);
  EXPECT_EQ(against->AgainstScope.Text, "B");
}

}  // namespace
}  // namespace kestrane::test
