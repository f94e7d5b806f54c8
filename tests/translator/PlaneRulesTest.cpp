// Plane connection rules: the board's connect style from the header's thermal settings, and the rules of
// single pads from their stacks' thermal spokes and anti-pads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "translator/RulesTestSupport.h"

namespace kestrane::test {
namespace {

using Strings = std::vector<std::string>;

std::string ThermalFile(int32_t flags) {
  return "!PADS-POWERPCB-V3.0-MILS! DESIGN DATABASE ASCII FILE 1.0\n*PCB*\nUNITS 0\nTHERLINEWID 10\nTHERFLAGS " +
         std::to_string(flags) +
         "\n*MISC*\nRULES_SECTION MILS\n{\nNET_CLASS DATA\n{\n}\nGROUP DATA\n{\n}\nDESIGN RULES\n{\n"
         "RULE_SET (1)\n{\nFOR :\n{\nDEFAULT :\n}\nAGAINST :\n{\nDEFAULT :\n}\nLAYER 0\nHIGH_SPEED_RULE :\n{\n}\n}\n"
         "}\n}\n*END*\n";
}

struct FlagsCase {
  int32_t flags;
  int conductors;
};

class DefaultConnectStyleTest : public RulesTest, public ::testing::WithParamInterface<FlagsCase> {};

TEST_P(DefaultConnectStyleTest, ConductorsFromTwoFlagBits) {
  LoadText(ThermalFile(GetParam().flags));
  RunRules();
  // THERLINEWID 10 mil; PADS gives no air gap, 20 mil stands for it; the host's style and relief stay.
  EXPECT_EQ(HostRulesNamed("global settings"),
            Strings{"Power Plane Connect Style | Power Plane Connect Style - from global settings | [board] | [board] "
                    "| " +
                    std::to_string(GetParam().conductors) + " conductors width 100000 gap 200000 style 1 relief 200000"});
  EXPECT_TRUE(HasImport(MessageKind::ImportEvent, "Created default Power Plane Connect Style. @3"));
}

INSTANTIATE_TEST_SUITE_P(Flags, DefaultConnectStyleTest,
                         ::testing::Values(FlagsCase{0, 2}, FlagsCase{1 << 21, 4}, FlagsCase{1 << 22, 4},
                                           FlagsCase{(1 << 21) | (1 << 22), 2}, FlagsCase{~((1 << 21) | (1 << 22)), 2}));

class PadPlaneRulesTest : public RulesTest {
 protected:
  void SetUp() override {
    RulesTest::SetUp();
    LoadText(ThermalFile(0));
  }
};

TEST_F(PadPlaneRulesTest, ThermalSpokesGiveAConnectStyleForThePad) {
  // A through pad with a thermal on the inner layers: outer 75, inner 60 gives a 15 mil air gap.
  const auto thermal = MakeStack(&design_.Board, {{PadsLayer::StackTop, 60, PadShape::R, -1, 30},
                                                  {PadsLayer::StackInner, 60, PadShape::RT, 75, 0, 12, 4},
                                                  {PadsLayer::StackBottom, 60}});
  // Two spokes, and a thermal no wider than its pad: the air gap falls back to 20 mil.
  const auto twoSpokes = MakeStack(&design_.Board, {{PadsLayer::StackInner, 60, PadShape::ST, 60, 0, 8, 2}});
  const auto via = MakeStack<TPadsVia>(&design_.Board, {{PadsLayer::StackInner, 40, PadShape::RT, 50, 0, 6, 4}});
  const auto solid = MakeStack(&design_.Board, {{PadsLayer::StackTop, 60}, {PadsLayer::StackInner, 60}});
  // A thermal on an outer layer does not count.
  const auto outerThermal = MakeStack(&design_.Board, {{PadsLayer::StackTop, 60, PadShape::RT, 75, 0, 12, 4}});

  CreatePadThermalRule(*translator_, *thermal, "U1.1");
  CreatePadThermalRule(*translator_, *twoSpokes, "U1.1");  // the same name in another place
  CreatePadThermalRule(*translator_, *via, "VIA1");
  CreatePadThermalRule(*translator_, *solid, "U1.2");
  CreatePadThermalRule(*translator_, *outerThermal, "U1.3");
  EXPECT_EQ(HostRulesNamed(" for "),
            (Strings{"Power Plane Connect Style | Power Plane Connect Style for U1.1 | [pad U1-1] | [] | 4 "
                     "conductors width 120000 gap 150000 style 1 relief 200000",
                     "Power Plane Connect Style | Power Plane Connect Style for U1.1_2 | [pad U1-1] | [] | 2 "
                     "conductors width 80000 gap 200000 style 1 relief 200000",
                     "Power Plane Connect Style | Power Plane Connect Style for VIA1 | [via] | [] | 4 conductors "
                     "width 60000 gap 100000 style 1 relief 200000"}));
  EXPECT_TRUE(HasImport(MessageKind::ImportEvent, "Created Power Plane Connect Style for: U1.1. @3"));
}

TEST_F(PadPlaneRulesTest, AnAntiPadGivesAPlaneClearanceForThePad) {
  // Anti-pad 80 round a 30 mil drill: 25 mil of clearance each side.
  const auto antiPad = MakeStack(&design_.Board, {{PadsLayer::StackTop, 60, PadShape::R, -1, 30},
                                                  {PadsLayer::StackInner, 80, PadShape::RA},
                                                  {PadsLayer::StackBottom, 60}});
  const auto none = MakeStack(&design_.Board, {{PadsLayer::StackTop, 60, PadShape::R, -1, 30}});
  CreatePadPlaneClearanceRule(*translator_, *antiPad, "J1.10");
  CreatePadPlaneClearanceRule(*translator_, *none, "J1.11");
  EXPECT_EQ(HostRulesNamed(" for "),
            (Strings{"Power Plane Clearance | Power Plane Clearance for J1.10 | [pad J1-10] | [] | clearance 250000"}));
  EXPECT_TRUE(HasImport(MessageKind::ImportEvent, "Created Power Plane Clearance for: J1.10. @3"));
}

}  // namespace
}  // namespace kestrane::test
