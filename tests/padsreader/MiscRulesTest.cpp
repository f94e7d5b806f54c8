// The RULES_SECTION of the *MISC* section.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "padsreader/MiscTestSupport.h"

namespace kestrane::test {
namespace {

std::vector<std::string> ClassNames(const TPadsRulesCollection& rules) {
  std::vector<std::string> names;
  for (int32_t i = 0; i < rules.NetClasses.Count(); ++i) names.push_back(rules.NetClasses.Get(i)->Name.str());
  return names;
}

std::vector<std::string> Nets(const TPadsNetClass* netClass) {
  std::vector<std::string> nets;
  if (netClass != nullptr)
    for (const TShortString& net : netClass->Nets) nets.push_back(net.str());
  return nets;
}

// The fixture laid out one item a line, as real files are, and the same with everything from the *MISC*
// header to *END* on one line.
std::string RulesFixture(bool oneLine) {
  const std::string text = ReadTestFile(TestData("padsreader/misc_rules.asc"));
  if (!oneLine) return text;
  const size_t misc = text.find("*MISC*");
  const size_t end = text.find("*END*");
  std::string body = text.substr(misc, end - misc);
  std::string joined;
  for (size_t at = 0; at < body.size(); ++at) {
    if (body[at] == '\r') continue;
    joined += body[at] == '\n' ? ' ' : body[at];
  }
  // The header line of the section stays a line of its own.
  return text.substr(0, misc) + "*MISC*\r\n" + joined.substr(6) + "\r\n" + text.substr(end);
}

class MiscRulesLayoutTest : public ::testing::TestWithParam<bool> {};

TEST_P(MiscRulesLayoutTest, ClassesGroupsRuleSetsAndDifferentialPairs) {
  TMiscReading r;
  r.LoadFile(RulesFixture(GetParam()));
  const TPadsFileStructure& design = r.design;
  const TPadsRulesCollection& rules = design.Rules;

  EXPECT_EQ(design.RulesUnits, PadsUnits::Metric);
  // Sorted by name; the second "power" is refused; the created classes are numbered from 1.
  EXPECT_EQ(ClassNames(rules), (std::vector<std::string>{"Corvane Created NetClass - 1",
                                                         "Corvane Created NetClass - 2", "EMPTY", "POWER"}));
  EXPECT_EQ(Nets(rules.FindNetClass("POWER")), (std::vector<std::string>{"GND", "VCC"}));
  EXPECT_EQ(Nets(rules.FindNetClass("Corvane Created NetClass - 1")), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(Nets(rules.FindNetClass("Corvane Created NetClass - 2")), (std::vector<std::string>{"D", "E"}));
  EXPECT_EQ(r.Warnings("Net class power in line: "), 1u);
  ASSERT_NE(rules.FindPinPairGroup("BUS"), nullptr);
  EXPECT_EQ(rules.FindPinPairGroup("BUS")->Connections,
            (std::vector<TShortString>{"U1.1,U2.1", "U1.2,U2.2"}));

  // Rule sets 1 to 4 and the differential pairs P1 and P3 are kept, in file order.
  ASSERT_EQ(rules.Rules.Count(), 6);
  std::vector<std::string> names;
  for (int32_t i = 0; i < rules.Rules.Count(); ++i) names.push_back(rules.Rules.Get(i)->Name.str());
  EXPECT_EQ(names, (std::vector<std::string>{"(1)", "(2)", "(3)", "(4)", "P1", "P3"}));

  const TPadsRule& clearance = *rules.Rules.Get(0);
  EXPECT_EQ(clearance.Kind, RuleKind::Clearance);
  EXPECT_EQ(clearance.ForScope.Kind, TPadsScope::Default);
  EXPECT_EQ(clearance.ForScope.Text, "DEFAULT");
  EXPECT_EQ(clearance.LayerScope.Kind, TPadsScope::Layer);
  EXPECT_TRUE(clearance.LayerScope.Text.empty());
  EXPECT_EQ(clearance.Rank, 1);
  EXPECT_EQ(clearance.Clearance[ClearanceKey::ViaToTrack], 8);
  EXPECT_EQ(clearance.Clearance[ClearanceKey::SameNetViaToVia], 4);
  EXPECT_EQ(clearance.Clearance[ClearanceKey::MinTrackWidth], 5);
  EXPECT_EQ(clearance.Clearance[ClearanceKey::BodyToBody], 20);
  EXPECT_EQ(clearance.Clearance[ClearanceKey::CopperToTrack], 0);
  EXPECT_EQ(clearance.RepresentativeClearance, 6);
  EXPECT_EQ(r.Warnings("Unknown token: COPPER_TO_COPPER in line: "), 1u);
  EXPECT_EQ(r.Warnings("Unknown token: 7 in line: "), 1u);  // its value, as a token of its own

  const TPadsRule& routing = *rules.Rules.Get(1);
  EXPECT_EQ(routing.Kind, RuleKind::Routing);
  EXPECT_EQ(routing.ForScope.Kind, TPadsScope::NetClass);
  EXPECT_EQ(routing.ForScope.Text, "Corvane Created NetClass - 1");
  EXPECT_EQ(routing.AgainstScope.Kind, TPadsScope::NetClass);
  EXPECT_EQ(routing.AgainstScope.Text, "POWER");
  EXPECT_EQ(routing.LayerScope.Text, "3");
  EXPECT_EQ(routing.Rank, 12);
  EXPECT_EQ(routing.Routing.LengthMinimizationType, 2);
  EXPECT_EQ(routing.Routing.CopperShare, "Y");
  EXPECT_EQ(routing.Routing.AutoRoute, "Y");
  EXPECT_EQ(routing.Routing.Ripup, "N");
  EXPECT_EQ(routing.Routing.Shove, "Y");
  EXPECT_EQ(routing.Routing.ShoveProtected, "N");
  EXPECT_EQ(routing.Routing.RoutePriority, 3);
  std::vector<int32_t> valid;
  for (int32_t layer = 0; layer <= 31; ++layer)
    if (routing.Routing.IsValidLayer(layer)) valid.push_back(layer);
  EXPECT_EQ(valid, (std::vector<int32_t>{1, 2}));
  // Only the via types of kept rules are listed (rule set 5 is dropped).
  ASSERT_EQ(rules.ViaTypes.size(), 2u);
  EXPECT_EQ(rules.ViaTypes[0].ViaName, "STANDARDVIA");
  EXPECT_EQ(rules.ViaTypes[1].ViaName, "MICRO");
  EXPECT_EQ(rules.ViaTypes[0].Rule, &routing);

  const TPadsRule& highSpeed = *rules.Rules.Get(2);
  EXPECT_EQ(highSpeed.Kind, RuleKind::HighSpeed);
  EXPECT_EQ(highSpeed.ForScope.Text, "Corvane Created NetClass - 2");
  EXPECT_EQ(highSpeed.AgainstScope.Kind, TPadsScope::Group);
  EXPECT_EQ(highSpeed.AgainstScope.Text, "BUS");
  EXPECT_TRUE(highSpeed.LayerScope.Text.empty());  // LAYER 31: all layers
  EXPECT_EQ(highSpeed.Rank, 17);
  const TPadsHighSpeedValues& hs = highSpeed.HighSpeed;
  const std::vector<double> values = {hs.MinLength,      hs.MaxLength,      hs.StubLength,   hs.ParallelLength,
                                      hs.ParallelGap,    hs.TandemLength,   hs.TandemGap,    hs.MinDelay,
                                      hs.MaxDelay,       hs.MinCapacitance, hs.MaxCapacitance, hs.MinImpedance,
                                      hs.MaxImpedance,   hs.ShieldGap,      hs.MatchLengthTolerance};
  EXPECT_EQ(values, (std::vector<double>{10, 500, 25, 100, 12, 200, 14, 0.5, 2.5, 1, 9, 45, 55, 8, 50}));
  EXPECT_EQ(hs.ShieldNet, "GND");

  // Without ":" a clearance rule is still kept; LAYER 40 is out of range and leaves the layer unset. The
  // AGAINST scope keeps its last net.
  const TPadsRule& noColon = *rules.Rules.Get(3);
  EXPECT_EQ(noColon.Kind, RuleKind::Clearance);
  EXPECT_EQ(noColon.Clearance[ClearanceKey::TrackToTrack], 9);
  EXPECT_EQ(noColon.ForScope.Kind, TPadsScope::Connection);
  EXPECT_EQ(noColon.ForScope.Text, "U1.1,U2.1");
  EXPECT_EQ(noColon.AgainstScope.Kind, TPadsScope::Net);
  EXPECT_EQ(noColon.AgainstScope.Text, "GND");
  EXPECT_EQ(noColon.LayerScope.Kind, TPadsScope::Default);
  EXPECT_EQ(noColon.Rank, 25);
  EXPECT_EQ(r.Errors("Layer information out of range for ruleset :(4) in line: "), 1u);

  const TPadsRule& pair = *rules.Rules.Get(4);
  EXPECT_EQ(pair.Kind, RuleKind::DifferentialPair);
  EXPECT_EQ(pair.ForScope.Text, "A");
  EXPECT_EQ(pair.AgainstScope.Text, "B");
  EXPECT_EQ(pair.Rank, 15);
  EXPECT_EQ(pair.DifferentialPair.MinLength, 100);
  EXPECT_EQ(pair.DifferentialPair.MaxLength, 500);
  EXPECT_EQ(pair.DifferentialPair.Gap, 8);
  const TPadsRule& pinPairs = *rules.Rules.Get(5);
  EXPECT_EQ(pinPairs.ForScope.Kind, TPadsScope::Connection);
  EXPECT_EQ(pinPairs.AgainstScope.Text, "U1.2,U2.2");
  EXPECT_EQ(pinPairs.Rank, 29);
  EXPECT_EQ(pinPairs.DifferentialPair.Gap, 3);
  EXPECT_EQ(r.Errors("Error, expected keyword: 'GAP' in line: "), 1u);
  EXPECT_EQ(r.Errors("Error loading differential pair rule: P2"), 1u);

  EXPECT_EQ(r.Errors("Error, expected keyword: ':' in line: "), 2u);  // rule sets 4 and 5
  EXPECT_TRUE(design.HasClearanceRules);
  EXPECT_TRUE(design.HasRoutingRules);
  EXPECT_TRUE(design.HasHighSpeedRules);
  EXPECT_EQ(r.Errors().size(), 5u);
  EXPECT_FALSE(r.MiscFailed());  // the rule sets' own faults do not fail the section
  EXPECT_TRUE(r.MiscFinished());
}

INSTANTIATE_TEST_SUITE_P(OneItemALineAndAllOnOneLine, MiscRulesLayoutTest, ::testing::Values(false, true));

TEST(MiscRulesTest, UnitWords) {
  const std::vector<std::pair<std::string, uint8_t>> cases = {
      {"MILS", PadsUnits::Mils},    {"METRIC", PadsUnits::Metric}, {"INCHES", PadsUnits::Inches},
      {"inches", PadsUnits::Inches}, {"BASIC", PadsUnits::Mils},   {"", PadsUnits::Mils},
  };
  for (const auto& [word, units] : cases) {
    TMiscReading r;
    r.LoadMisc("RULES_SECTION " + word + "\n{\n}\n");
    EXPECT_EQ(r.design.RulesUnits, units) << word;
  }
}

// A rule set with the given LAYER line (and the given value block).
std::string RuleSet(const std::string& name, const std::string& layerLine,
                    const std::string& values = "CLEARANCE_RULE :\n{\nTRACK_TO_TRACK 6\n}\n") {
  return "RULE_SET " + name + "\n{\nFOR :\n{\nDEFAULT :\n}\nAGAINST :\n{\nDEFAULT :\n}\n" + layerLine + "\n" + values +
         "}\n";
}

std::string RulesSection(const std::string& designRules) {
  return "RULES_SECTION MILS\n{\nNET_CLASS DATA\n{\n}\nGROUP DATA\n{\n}\nDESIGN RULES\n{\n" + designRules + "}\n}\n";
}

TEST(MiscRulesTest, LayerScopes) {
  struct Case {
    std::string line;
    bool kept;
    uint8_t kind;
    std::string text;
    bool outOfRange;
  };
  const std::vector<Case> cases = {
      {"LAYER 5", true, TPadsScope::Layer, "5", false},   {"LAYER 30", true, TPadsScope::Layer, "30", false},
      {"LAYER 0", true, TPadsScope::Layer, "", false},    {"LAYER 31", true, TPadsScope::Layer, "", false},
      {"LAYER -1", true, TPadsScope::Layer, "", false},   {"LAYER 40", true, TPadsScope::Default, "", true},
      {"LAYER -7", true, TPadsScope::Default, "", true},  {"LAYER 32", true, TPadsScope::Default, "", true},
      {"LAYER x", true, TPadsScope::Default, "", false},  {"", true, TPadsScope::Default, "", false},
  };
  for (const Case& c : cases) {
    TMiscReading r;
    r.LoadMisc(RulesSection(RuleSet("L", c.line)));
    ASSERT_EQ(r.design.Rules.Rules.Count(), 1) << c.line;
    const TPadsRule& rule = *r.design.Rules.Rules.Get(0);
    EXPECT_EQ(rule.LayerScope.Kind, c.kind) << c.line;
    EXPECT_EQ(rule.LayerScope.Text, c.text) << c.line;
    EXPECT_EQ(rule.Rank, c.text.empty() ? 1 : 2) << c.line;
    EXPECT_EQ(r.Errors("Layer information out of range for ruleset :L in line: "), c.outOfRange ? 1u : 0u) << c.line;
    EXPECT_EQ(r.Errors("Error, expected keyword: 'LAYER'"), c.line.empty() ? 1u : 0u) << c.line;
  }
}

TEST(MiscRulesTest, ValueBlockFaults) {
  struct Case {
    const char* why;
    std::string values;
    bool kept;
  };
  const std::vector<Case> cases = {
      {"clearance without ':'", "CLEARANCE_RULE\n{\nTRACK_TO_TRACK 6\n}\n", true},
      {"clearance without '{'", "CLEARANCE_RULE :\nTRACK_TO_TRACK 6\n}\n", true},
      {"route rule without ':'", "ROUTE_RULE\n{\nROUTE_PRIORITY 1\n}\n", false},
      {"route rule without '{'", "ROUTE_RULE :\nROUTE_PRIORITY 1\n}\n", false},
      {"high speed without ':'", "HIGH_SPEED_RULE\n{\nMIN_LENGTH 1\n}\n", false},
      {"a bad clearance", "CLEARANCE_RULE :\n{\nTRACK_TO_TRACK wide\n}\n", false},
      {"a bad integer", "ROUTE_RULE :\n{\nROUTE_PRIORITY 1.5\n}\n", false},
      {"a bad high-speed number", "HIGH_SPEED_RULE :\n{\nMAX_DELAY soon\n}\n", false},
      {"unknown keys are only reported", "ROUTE_RULE :\n{\nVIA_SHARE Y\nMAX_NUMBER_OF_VIAS -1\n}\n", true},
      {"no value block", "", false},
      {"another keyword instead", "SPACING_RULE :\n{\n}\n", false},
  };
  for (const Case& c : cases) {
    TMiscReading r;
    // A second, sound rule set after the faulty one must still be read.
    r.LoadMisc(RulesSection(RuleSet("(1)", "LAYER 0", c.values) + RuleSet("(2)", "LAYER 0")));
    const TRulesList& list = r.design.Rules.Rules;
    ASSERT_EQ(list.Count(), c.kept ? 2 : 1) << c.why;
    EXPECT_EQ(list.Get(list.Count() - 1)->Name, "(2)") << c.why;
    EXPECT_EQ(list.Get(0)->Name, c.kept ? "(1)" : "(2)") << c.why;
    EXPECT_FALSE(r.MiscFailed()) << c.why;
  }
}

TEST(MiscRulesTest, DifferentialPairFaults) {
  struct Case {
    const char* why;
    std::string block;
    bool kept;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"complete", "{\nNET A\nNET B\nMIN_LENGTH 1\nMAX_LENGTH 2\nGAP 3\n}\n", true, ""},
      {"no GAP", "{\nNET A\nNET B\nMIN_LENGTH 1\nMAX_LENGTH 2\n}\n", false, "GAP"},
      {"only one NET", "{\nNET A\nMIN_LENGTH 1\nMAX_LENGTH 2\nGAP 3\n}\n", true, "NET"},
      {"neither NET nor CONNECTION", "{\nMIN_LENGTH 1\nMAX_LENGTH 2\nGAP 3\n}\n", false, "NET' or 'CONNECTION"},
      {"a later release's keys", "{\nNET A\nNET B\nMIN_LENGTH 1\nMAX_LENGTH 2\nWIDTH 5\nGAP 3\nMAX_OBSTACLE_NUMBER 3\n}\n",
       false, "GAP"},
      {"a bad number", "{\nNET A\nNET B\nMIN_LENGTH 1\nMAX_LENGTH long\nGAP 3\n}\n", false, ""},
      {"no block", "NET A\n", false, "{"},
  };
  for (const Case& c : cases) {
    TMiscReading r;
    r.LoadMisc(RulesSection("DIF_PAIR D1\n" + c.block + RuleSet("(2)", "LAYER 0")));
    const TRulesList& list = r.design.Rules.Rules;
    ASSERT_EQ(list.Count(), c.kept ? 2 : 1) << c.why;
    EXPECT_EQ(list.Get(list.Count() - 1)->Name, "(2)") << c.why;
    EXPECT_EQ(r.Errors("Error loading differential pair rule: D1"), c.kept ? 0u : 1u) << c.why;
    if (!c.expected.empty()) {
      EXPECT_EQ(r.Errors("Error, expected keyword: '" + c.expected + "'"), 1u) << c.why;
    }
  }
}

TEST(MiscRulesTest, RuleSetWithoutItsBlockIsDropped) {
  TMiscReading r;
  r.LoadMisc(RulesSection("RULE_SET (1)\n" + RuleSet("(2)", "LAYER 0")));
  ASSERT_EQ(r.design.Rules.Rules.Count(), 1);
  EXPECT_EQ(r.design.Rules.Rules.Get(0)->Name, "(2)");
  EXPECT_EQ(r.Errors("Error, expected keyword: '{'"), 1u);
}

TEST(MiscRulesTest, ScopeFaults) {
  struct Case {
    const char* why;
    std::string forBlock;
    bool kept;
  };
  const std::vector<Case> cases = {
      {"an unknown scope keyword", "{\nEVERYTHING\n}\n", false},
      {"no brace", "DEFAULT :\n", false},
      {"several scope lines: the last wins", "{\nNET_CLASS POWER\nGROUP BUS\n}\n", true},
  };
  for (const Case& c : cases) {
    TMiscReading r;
    r.LoadMisc(RulesSection("RULE_SET (1)\n{\nFOR :\n" + c.forBlock +
                            "AGAINST :\n{\nDEFAULT :\n}\nLAYER 0\nCLEARANCE_RULE :\n{\n}\n}\n" +
                            RuleSet("(2)", "LAYER 0")));
    const TRulesList& list = r.design.Rules.Rules;
    ASSERT_EQ(list.Count(), c.kept ? 2 : 1) << c.why;
    EXPECT_EQ(list.Get(list.Count() - 1)->Name, "(2)") << c.why;
    if (c.kept) {
      EXPECT_EQ(list.Get(0)->ForScope.Kind, TPadsScope::Group) << c.why;
    }
  }
}

TEST(MiscRulesTest, ClassAndGroupFaults) {
  TMiscReading r;
  r.LoadMisc(R"(RULES_SECTION MILS
{
NET_CLASS DATA
{
NET_CLASS BROKEN
{
NET X
ATTRIBUTE
{
NET Q
}
}
NET_CLASS NOBRACE
NET Z
}
NET_CLASS KEPT
{
NET Y
NET
}
}
GROUP DATA
{
GROUP G1
{
CONNECTION U1.1,U2.1
}
GROUP g1
{
CONNECTION U3.1,U4.1
}
}
DESIGN RULES
{
}
})");
  // A class with a line it does not know is passed whole and dropped, one without its brace is dropped;
  // a NET line without a name adds nothing; the second g1 is refused.
  EXPECT_EQ(ClassNames(r.design.Rules), (std::vector<std::string>{"KEPT"}));
  EXPECT_EQ(Nets(r.design.Rules.FindNetClass("KEPT")), (std::vector<std::string>{"Y"}));
  EXPECT_EQ(r.Warnings("Unknown token: ATTRIBUTE in line: "), 1u);
  EXPECT_EQ(r.Errors("Error, expected keyword: '{'"), 1u);
  EXPECT_EQ(r.design.Rules.PinPairGroups.Count(), 1);
  EXPECT_EQ(r.design.Rules.FindPinPairGroup("G1")->Connections, (std::vector<TShortString>{"U1.1,U2.1"}));
  EXPECT_EQ(r.Warnings("Pin-pair group g1 in line: "), 1u);
  EXPECT_FALSE(r.MiscFailed());
}

TEST(MiscRulesTest, EmptyAndBrokenSections) {
  struct Case {
    const char* why;
    std::string body;
    bool failed;
  };
  const std::vector<Case> cases = {
      {"an empty rules section", "RULES_SECTION MILS\n{\n}\n", true},
      {"an empty DESIGN RULES block", RulesSection(""), false},
      {"only a dropped routing rule", RulesSection(RuleSet("(1)", "LAYER 0", "ROUTE_RULE\n{\n}\n")), false},
      {"no braces at all", "RULES_SECTION MILS\n", false},
      {"a missing closing brace of the section",
       "RULES_SECTION MILS\n{\nNET_CLASS DATA\n{\n}\nGROUP DATA\n{\n}\nDESIGN RULES\n{\n}\n", true},
  };
  for (const Case& c : cases) {
    TMiscReading r;
    // Blocks after the rules section are still read.
    r.LoadMisc(c.body + "LAYER DATA\n{\nLAYER 1\n{\nLAYER_NAME Top\n}\n}\n");
    EXPECT_TRUE(r.design.Rules.Rules.empty()) << c.why;
    EXPECT_FALSE(r.design.HasClearanceRules) << c.why;
    EXPECT_FALSE(r.design.HasRoutingRules) << c.why;
    EXPECT_FALSE(r.design.HasHighSpeedRules) << c.why;
    EXPECT_EQ(r.MiscFailed(), c.failed) << c.why;
    EXPECT_TRUE(r.MiscFinished()) << c.why;
    EXPECT_TRUE(r.design.LayersLoaded) << c.why;
  }
}

TEST(MiscRulesTest, TheFileEndsInsideARule) {
  TMiscReading r;
  r.LoadMisc("RULES_SECTION MILS\n{\nNET_CLASS DATA\n{\n}\nGROUP DATA\n{\n}\nDESIGN RULES\n{\n" +
                 RuleSet("(1)", "LAYER 0") + "RULE_SET (2)\n{\nFOR :\n{\nNET A\n",
             false);
  // Once the file has ended, what is missing is not reported keyword by keyword.
  EXPECT_EQ(r.Errors("Error, expected keyword: "), 0u);
  ASSERT_EQ(r.design.Rules.Rules.Count(), 1);
  EXPECT_EQ(r.Errors("End of file was reached before *END* token"), 1u);
  EXPECT_TRUE(r.MiscFailed());
  EXPECT_TRUE(r.MiscFinished());
}

TEST(MiscRulesTest, ALaterReleaseRulesSectionIsReadWhole) {
  TMiscReading r;
  r.LoadFile(ReadTestFile(RealFixture("rf-netlist-v9.4-mils.asc")));
  const TPadsRulesCollection& rules = r.design.Rules;
  // No class or group data (that release may leave them out); the three rule sets load, and so do the 32
  // differential pairs, whose values come in that release's order (WIDTH before GAP, obstacle keys after).
  EXPECT_EQ(r.Errors("Error, expected keyword: "), 0u);
  ASSERT_EQ(rules.Rules.Count(), 35);
  EXPECT_EQ(rules.Rules.Get(0)->Kind, RuleKind::HighSpeed);
  EXPECT_EQ(rules.Rules.Get(0)->HighSpeed.MaxLength, 50000);
  EXPECT_EQ(rules.Rules.Get(0)->HighSpeed.ShieldNet, "*");
  EXPECT_EQ(rules.Rules.Get(0)->HighSpeed.Aggressor, "N");
  EXPECT_EQ(rules.Rules.Get(1)->Kind, RuleKind::Routing);
  EXPECT_EQ(rules.Rules.Get(1)->Routing.RoutePriority, 3);
  ASSERT_EQ(rules.ViaTypes.size(), 1u);
  EXPECT_EQ(rules.ViaTypes[0].ViaName, "*USE_CURRENT*");
  EXPECT_EQ(rules.Rules.Get(2)->Kind, RuleKind::Clearance);
  EXPECT_EQ(rules.Rules.Get(2)->Clearance[ClearanceKey::MaxTrackWidth], 12);
  EXPECT_EQ(rules.Rules.Get(2)->RepresentativeClearance, 6);
  EXPECT_EQ(rules.Rules.Get(2)->CopperClearance.CopperToCopper, 6);
  EXPECT_EQ(r.Errors("Error loading differential pair rule: "), 0u);
  int32_t pairs = 0;
  for (int32_t i = 0; i < rules.Rules.Count(); ++i) {
    const TPadsRule& rule = *rules.Rules.Get(i);
    if (rule.Kind != RuleKind::DifferentialPair) continue;
    ++pairs;
    if (rule.Name != "TX2A_P,TX2A_N") continue;
    EXPECT_EQ(rule.ForScope.Text, "TX2A_P");
    EXPECT_EQ(rule.AgainstScope.Text, "TX2A_N");
    EXPECT_EQ(rule.DifferentialPair.MaxLength, 448000);
    EXPECT_EQ(rule.DifferentialPair.Width, 12);
    EXPECT_EQ(rule.DifferentialPair.Gap, 12);
    EXPECT_EQ(rule.DifferentialPair.MaxObstacleSize, 25);
    EXPECT_EQ(rule.DifferentialPair.MaxObstacleNumber, 3);
    EXPECT_EQ(rule.DifferentialPair.RestrictLayerChange, "N");
    EXPECT_EQ(rule.DifferentialPair.AllowSplitAroundObstacles, "N");
  }
  EXPECT_EQ(pairs, 32);
  EXPECT_TRUE(r.design.HasClearanceRules && r.design.HasRoutingRules && r.design.HasHighSpeedRules);
  EXPECT_FALSE(r.design.LayersLoaded);
  EXPECT_FALSE(r.MiscFailed());
  EXPECT_TRUE(r.MiscFinished());
}

}  // namespace
}  // namespace kestrane::test
