// Rules of the design model: ranks, representative clearances, scope matching and the rule an item
// inherits.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "padsmodel/PadsFile.h"

namespace kestrane {
namespace {

// Checks how rules are ranked and summarised when they are added, how scopes match items of a
// design, and which rule an item ends up with. MakeRule prepares a loose rule and AddRule computes
// its rank and representative clearance, so scopes and values have to be set before the add.
// ScopeDesign builds a small board with nets, classes and groups that the later tests query.
// FindRule brings the parts together: it filters by rule kind, translated flag, rank and scope
// match. The short constants keep the tables readable.
constexpr uint8_t D = TPadsScope::Default;
constexpr uint8_t C = TPadsScope::NetClass;
constexpr uint8_t N = TPadsScope::Net;
constexpr uint8_t G = TPadsScope::Group;
constexpr uint8_t P = TPadsScope::Connection;

// The rule is tied to the collection as its owner but not yet stored in it. The scope texts stay
// unset: the rank needs only the two kinds and whether there is a layer, so tests that match items
// fill in the text themselves.
std::unique_ptr<TPadsRule> MakeRule(TPadsRulesCollection& rules, uint8_t forKind, uint8_t againstKind,
                                    std::string layer = "", uint8_t kind = RuleKind::Clearance) {
  auto rule = std::make_unique<TPadsRule>(&rules);
  rule->Kind = kind;
  rule->ForScope.Kind = forKind;
  rule->AgainstScope.Kind = againstKind;
  // The layer scope is touched only when a layer is given, because its presence alone raises the
  // rank by one.
  if (!layer.empty()) {
    rule->LayerScope.Kind = TPadsScope::Layer;
    rule->LayerScope.Text = layer;
  }
  return rule;
}

TEST(RuleRankTest, EveryPairOfScopesWithAndWithoutLayer) {
  struct Case {
    uint8_t forKind, againstKind;
    int rank;  // without a layer; with one it is one more
  };
  // The table is symmetric: class against net and net against class are both 13. The fifteen
  // different pairs have odd ranks from 1 to 29, so adding one for a layer gives an even number
  // that no other pair uses.
  const std::vector<Case> cases = {
      {D, D, 1},  {D, C, 3},  {D, N, 5},  {D, G, 7},  {D, P, 9},   //
      {C, D, 3},  {C, C, 11}, {C, N, 13}, {C, G, 17}, {C, P, 23},  //
      {N, D, 5},  {N, C, 13}, {N, N, 15}, {N, G, 19}, {N, P, 25},  //
      {G, D, 7},  {G, C, 17}, {G, N, 19}, {G, G, 21}, {G, P, 27},  //
      {P, D, 9},  {P, C, 23}, {P, N, 25}, {P, G, 27}, {P, P, 29},
  };
  TPadsFileStructure design;
  for (const Case& c : cases) {
    for (const bool onLayer : {false, true}) {
      const int expected = c.rank + (onLayer ? 1 : 0);
      const TPadsRule* rule =
          design.Rules.AddRule(MakeRule(design.Rules, c.forKind, c.againstKind, onLayer ? "3" : ""));
      EXPECT_EQ(rule->Rank, expected) << int(c.forKind) << " vs " << int(c.againstKind) << " layer " << onLayer;
      EXPECT_EQ(RuleRank(c.forKind, c.againstKind, onLayer), expected);
      // The simple ranks are 1, 3, 5, 7 and 9: DEFAULT on at least one side and no layer. Net
      // against default is 5 and simple, with a layer it is 6 and is not; class against class
      // starts at 11 and is complex even without a layer.
      EXPECT_EQ(IsLayerOrComplexRank(*rule), expected % 2 == 0 || expected >= 10);
    }
  }
  // A scope of a kind outside DEFAULT .. CONNECTION leaves the rank 0, which is neither simple nor complex.
  for (const auto& [forKind, againstKind] : {std::pair<uint8_t, uint8_t>{TPadsScope::Layer, D}, {D, 5}, {9, 9}}) {
    // The rule has a layer as well, and the rank must still be 0: the one for the layer is added
    // only to a valid pair.
    const TPadsRule* rule = design.Rules.AddRule(MakeRule(design.Rules, forKind, againstKind, "2"));
    EXPECT_EQ(rule->Rank, 0);
    EXPECT_FALSE(IsLayerOrComplexRank(*rule));
  }
}

TEST(RepresentativeClearanceTest, MostFrequentValueAndTies) {
  using Pairs = std::array<double, ClearanceKey::PairCount>;
  struct Case {
    Pairs pairs;
    double expected;
    const char* why;
  };
  // Each row holds the ten pair values of a rule. The most frequent one wins, and with equal
  // counts the larger one, but a tie among ten different values does not climb to the largest: 1
  // to 10 gives 2, not 10. In the row with -1 the value 6 wins with two entries against four,
  // since -1 is left out.
  const std::vector<Case> cases = {
      {{6, 6, 6, 6, 6, 6, 6, 6, 6, 6}, 6, "all equal"},
      {{6, 6, 8, 8, 8, 6, 6, 10, 10, 10}, 6, "6 counted three times at index 0, 8 and 10 twice"},
      {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 2, "ten different values: the larger of the first two"},
      {{9, 2, 3, 4, 5, 6, 7, 8, 1, 0}, 9, "ten different values, the first one larger"},
      {{8, 6, 6, 6, 6, 6, 6, 6, 6, 6}, 6, "one odd value in front"},
      {{5, 7, 7, 7, 1, 2, 3, 4, 9, 0}, 7, "the second candidate counted more"},
      {{4, 4, 9, 9, 1, 2, 3, 5, 6, 7}, 9, "equal counts: the larger value"},
      {{-1, -1, -1, -1, 6, 6, 1, 2, 3, 4}, 6, "-1 is never counted"},
      {{0, 0, 0, 12, 12, 12, 0, 0, 3, 4}, 0, "0 is a value like any other"},
      {{0, 0, 0, 12, 12, 12, 12, 0, 3, 4}, 12, "four of each: the larger"},
  };
  for (const Case& c : cases) EXPECT_EQ(RepresentativeClearanceOf(c.pairs), c.expected) << c.why;

  // AddRule computes it for clearance rules only, from the first ten values.
  TPadsFileStructure design;
  auto clearance = MakeRule(design.Rules, D, D);
  clearance->Clearance.fill(20);  // the values after the ten pairs do not count
  // Six entries of 5 against four of 7, so the result is 5 as long as the 20s behind the pairs
  // stay out of the count.
  for (int i = 0; i < ClearanceKey::PairCount; ++i) clearance->Clearance[static_cast<size_t>(i)] = i < 6 ? 5 : 7;
  EXPECT_EQ(design.Rules.AddRule(std::move(clearance))->RepresentativeClearance, 5);
  auto routing = MakeRule(design.Rules, D, D, "", RuleKind::Routing);
  routing->Clearance.fill(7);
  // The array is full of 7s, yet the value stays 0 because the rule is of the routing kind.
  EXPECT_EQ(design.Rules.AddRule(std::move(routing))->RepresentativeClearance, 0);
}

TEST(ClearanceValuesTest, PairValuesAndUniformity) {
  TPadsFileStructure design;
  auto rule = MakeRule(design.Rules, D, D);
  rule->Clearance.fill(6);
  rule->Clearance[ClearanceKey::BodyToBody] = 20;
  const TPadsRule* uniform = design.Rules.AddRule(std::move(rule));
  EXPECT_TRUE(IsUniformClearance(*uniform));  // BODY_TO_BODY is not an object pair
  // The pair index runs from 0 to 9. Index 10 and -1 give 0 rather than a value from elsewhere in
  // the array.
  EXPECT_EQ(ClearanceValue(*uniform, 9), 6);
  EXPECT_EQ(ClearanceValue(*uniform, 10), 0);
  EXPECT_EQ(ClearanceValue(*uniform, -1), 0);

  rule = MakeRule(design.Rules, D, D);
  rule->Clearance.fill(6);
  // SMD_TO_SMD is one of the ten pairs, so this single 8 among the 6s is enough to end the
  // uniformity, unlike the body value above.
  rule->Clearance[ClearanceKey::SmdToSmd] = 8;
  const TPadsRule* uneven = design.Rules.AddRule(std::move(rule));
  EXPECT_FALSE(IsUniformClearance(*uneven));
  EXPECT_EQ(ClearanceValue(*uneven, ClearanceKey::SmdToSmd), 8);

  rule = MakeRule(design.Rules, D, D, "", RuleKind::HighSpeed);
  EXPECT_FALSE(IsUniformClearance(*design.Rules.AddRule(std::move(rule))));  // only clearance rules are
}

TEST(SortRulesTest, AscendingRankStableAndOnce) {
  TPadsFileStructure design;
  TPadsRulesCollection& rules = design.Rules;
  // Added with ranks 5, 1, 3 and 1. Sorting gives 1, 1, 3, 5, and the names show that the two
  // defaults keep the order in which they were added.
  const std::vector<std::pair<uint8_t, const char*>> added = {{N, "net"}, {D, "first default"}, {C, "class"},
                                                              {D, "second default"}};
  for (const auto& [forKind, name] : added) {
    auto rule = MakeRule(rules, forKind, D);
    rule->Name = name;
    rules.AddRule(std::move(rule));
  }
  EXPECT_FALSE(rules.Sorted());
  rules.SortRules();
  EXPECT_TRUE(rules.Sorted());
  std::vector<std::string> order;
  for (int i = 0; i < rules.Rules.Count(); ++i) order.push_back(rules.Rules.Get(i)->Name.str());
  EXPECT_EQ(order, (std::vector<std::string>{"first default", "second default", "class", "net"}));
  // A rule added later is appended; the list counts as unsorted again until sorted.
  rules.AddRule(MakeRule(rules, D, D));
  EXPECT_FALSE(rules.Sorted());
  rules.SortRules();
  // The third default is appended behind "net" and moves to index 2: after the two older rules of
  // rank 1 and before "class" with rank 3.
  EXPECT_EQ(rules.Rules.Get(2)->Rank, 1);
}

// A small design: nets GND (U1.1-U2.1, U3.1-U1.1), VCC (U1.2-U2.2), a class POWER, groups.
class ScopeDesign : public ::testing::Test {
 protected:
  // Runs before each test of the fixture, so every test starts with a fresh design and may add
  // rules freely.
  void SetUp() override {
    // The second pair is written U3.1 first, while the group GNDPAIRS lists it as U1.1,U3.1. This
    // makes the group tests depend on matching both pin orders.
    AddSignal("GND", {{"U1.1", "U2.1"}, {"U3.1", "U1.1"}});
    AddSignal("VCC", {{"U1.2", "U2.2"}});
    AddSignal("CLK", {{"U4.10", "U5.3"}});
    AddClass("POWER", {"GND", "VCC"});
    // The class holds "gnd" and the net is called GND; the difference in case is what keeps this
    // class from covering any net.
    AddClass("lower", {"gnd"});
    AddGroup("GNDPAIRS", {"U1.1,U2.1", "U1.1,U3.1", "U9.9,U8.8"});
    // One pair on GND and one on VCC: the group as a whole fits neither net, but it fits the class
    // POWER, which has both.
    AddGroup("MIXED", {"U1.1,U2.1", "U2.2,U1.2"});
    AddGroup("CLOCKS", {"U4.10,U5.3"});
    AddGroup("NONE", {"U9.9,U8.8"});
  }
  void AddSignal(const std::string& name, const std::vector<std::pair<std::string, std::string>>& pairs) {
    auto signal = std::make_unique<TPadsSignal>(&design.Board);
    signal->Name = name;
    for (const auto& [a, b] : pairs) {
      auto connection = std::make_unique<TPadsPinPairConnection>(signal.get());
      connection->PinA = a;
      connection->PinB = b;
      // Handing over the pointer does not move the signal object itself, so the owner given to the
      // connection stays valid when the signal goes into the board's list below.
      signal->Connections.Add(std::move(connection));
    }
    design.Board.Signals.AddPadsItemObject(name, std::move(signal));
  }
  void AddClass(const std::string& name, const std::vector<std::string>& nets) {
    auto netClass = std::make_unique<TPadsNetClass>(&design.Rules);
    netClass->Name = name;
    // Nets are entered as text, not as links to signals, which is why their spelling matters when
    // a class scope is matched.
    for (const std::string& net : nets) netClass->Nets.emplace_back(net);
    design.Rules.NetClasses.AddPadsItemObject(name, std::move(netClass));
  }
  void AddGroup(const std::string& name, const std::vector<std::string>& connections) {
    auto group = std::make_unique<TPadsPinPairGroup>(&design.Rules);
    group->Name = name;
    for (const std::string& connection : connections) group->Connections.emplace_back(connection);
    design.Rules.PinPairGroups.AddPadsItemObject(name, std::move(group));
  }
  // The name must be one that SetUp added, because the result of the search is dereferenced
  // without a check. The same holds for the index in Connection.
  const TPadsSignal& Signal(const char* name) { return *design.Board.FindSignal(name); }
  const TPadsPinPairConnection& Connection(const char* net, int i) { return *Signal(net).GetConnection(i); }

  TPadsFileStructure design;
};

TEST_F(ScopeDesign, SignalsAndConnections) {
  struct Case {
    const TPADSItem* item;
    uint8_t kind;
    const char* text;
    bool expected;
  };
  const TPADSItem* gnd = &Signal("GND");
  const TPADSItem* gnd0 = &Connection("GND", 0);  // U1.1 - U2.1
  const TPADSItem* gnd1 = &Connection("GND", 1);  // U3.1 - U1.1
  const TPADSItem* clk = &Connection("CLK", 0);   // U4.10 - U5.3
  // A signal answers to default, class and net scopes, a connection also to groups and pin pairs.
  // For a pair, both pins are looked for inside the scope text: U1.1 and U2.1 both occur in
  // "U1.10,U2.1", so that matches. The other way round it fails: U4.10 does not occur in
  // "U4.1,U5.3".
  const std::vector<Case> cases = {
      {gnd, D, "DEFAULT", true},
      {gnd, C, "POWER", true},
      {gnd, C, "power", true},  // class names are found without regard to case ...
      {gnd, C, "lower", false},  // ... but the class's net names are compared exactly
      {gnd, C, "NOCLASS", false},
      {gnd, N, "GND", true},
      {gnd, N, "gnd", false},
      {gnd, G, "GNDPAIRS", false},
      {gnd, P, "U1.1,U2.1", false},
      {gnd, TPadsScope::Layer, "1", false},
      {gnd0, D, "", true},
      {gnd0, C, "POWER", true},
      {gnd0, N, "GND", true},
      {gnd0, N, "VCC", false},
      {gnd0, G, "GNDPAIRS", true},
      {gnd1, G, "GNDPAIRS", true},  // entry U1.1,U3.1: both pins, the other way round
      {gnd1, G, "MIXED", false},
      {gnd0, G, "NOGROUP", false},
      {gnd0, P, "U1.1,U2.1", true},
      {gnd0, P, "U2.1,U1.1", true},
      {gnd0, P, "U1.10,U2.1", true},  // a substring test: U1.1 lies in U1.10
      {gnd0, P, "U1.1,U2.2", false},
      {clk, P, "U4.1,U5.3", false},
      {gnd0, TPadsScope::Layer, "1", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.item->MatchesScope(TPadsScope{c.kind, c.text}), c.expected)
        << c.item->Name << " / " << c.item->GetNetName() << " kind " << int(c.kind) << " " << c.text;
}

TEST_F(ScopeDesign, NetClassesAndGroups) {
  const TPadsNetClass& power = *design.Rules.FindNetClass("POWER");
  EXPECT_TRUE(power.MatchesScope(TPadsScope{D, "DEFAULT"}));
  EXPECT_TRUE(power.MatchesScope(TPadsScope{C, "Power"}));
  EXPECT_FALSE(power.MatchesScope(TPadsScope{C, "lower"}));
  // A class does not match the scope of a net, even of one it contains.
  EXPECT_FALSE(power.MatchesScope(TPadsScope{N, "GND"}));

  struct Case {
    const char* group;
    uint8_t kind;
    const char* text;
    bool expected;
  };
  // A group matches a net or class scope when no pair found on the board speaks against it. MIXED
  // fails for GND because of its VCC pair. GNDPAIRS fails for "lower" because that class lists
  // "gnd", and NONE passes for GND since it has no pair to test.
  const std::vector<Case> cases = {
      {"GNDPAIRS", D, "DEFAULT", true},
      {"GNDPAIRS", N, "GND", true},  // the pair U9.9,U8.8 is not on the board and is passed over
      {"GNDPAIRS", N, "gnd", false},
      {"MIXED", N, "GND", false},
      {"NONE", N, "GND", true},  // nothing found, nothing against it
      {"GNDPAIRS", G, "gndpairs", true},
      {"GNDPAIRS", G, "MIXED", false},
      // A class scope: every pin pair found must be on a net of the class.
      {"MIXED", C, "POWER", true},
      {"GNDPAIRS", C, "POWER", true},
      {"CLOCKS", C, "POWER", false},
      {"GNDPAIRS", C, "lower", false},
      {"GNDPAIRS", C, "NOCLASS", false},
      {"GNDPAIRS", P, "U1.1,U2.1", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(design.Rules.FindPinPairGroup(c.group)->MatchesScope(TPadsScope{c.kind, c.text}), c.expected)
        << c.group << " kind " << int(c.kind) << " " << c.text;
}

TEST_F(ScopeDesign, ItemOfScope) {
  TPadsRulesCollection& rules = design.Rules;
  struct Case {
    uint8_t kind;
    const char* text;
    const TPADSItem* expected;
  };
  // DEFAULT and layer scopes name no single item and give null, as do unknown names. A pin pair is
  // found in either pin order, but one pin alone is not enough.
  const std::vector<Case> cases = {
      {D, "DEFAULT", nullptr},
      {C, "power", rules.FindNetClass("POWER")},
      {C, "NOCLASS", nullptr},
      {N, "VCC", &Signal("VCC")},
      {N, "NONET", nullptr},
      {G, "CLOCKS", rules.FindPinPairGroup("CLOCKS")},
      {P, "U1.1,U3.1", &Connection("GND", 1)},
      {P, "U2.2,U1.2", &Connection("VCC", 0)},
      {P, "U1.1", nullptr},
      {TPadsScope::Layer, "1", nullptr},
  };
  for (const Case& c : cases) {
    auto rule = MakeRule(rules, c.kind, D);
    rule->ForScope.Text = c.text;
    // With the same scope on both sides, one row checks both values of ScopeSide. The rule itself
    // is not added to the collection; ItemOfScope works from its scopes alone.
    rule->AgainstScope = rule->ForScope;
    EXPECT_EQ(rules.ItemOfScope(*rule, ScopeSide::For), c.expected) << int(c.kind) << " " << c.text;
    EXPECT_EQ(rules.ItemOfScope(*rule, ScopeSide::Against), c.expected) << int(c.kind) << " " << c.text;
  }
}

TEST_F(ScopeDesign, FindRuleTakesTheLastTranslatedSimpleRuleThatCoversTheItem) {
  TPadsRulesCollection& rules = design.Rules;
  const TPadsSignal& gnd = Signal("GND");
  // With an empty collection the answer is null, not a built-in default rule.
  EXPECT_EQ(gnd.FindRule(RuleKind::Clearance), nullptr);  // no rules at all

  // Sets text and flag before the rule is added and returns the stored rule, so that the checks
  // below can compare by address and tell apart rules with equal content.
  const auto add = [&](uint8_t forKind, const char* text, uint8_t againstKind, const char* layer, uint8_t kind,
                       bool translated) {
    auto rule = MakeRule(rules, forKind, againstKind, layer, kind);
    rule->ForScope.Text = text;
    rule->Translated = translated;
    return rules.AddRule(std::move(rule));
  };
  const TPadsRule* byDefault = add(D, "DEFAULT", D, "", RuleKind::Clearance, true);
  const TPadsRule* byClass = add(C, "POWER", D, "", RuleKind::Clearance, true);
  add(N, "GND", D, "", RuleKind::Clearance, false);        // not translated yet
  add(N, "GND", D, "2", RuleKind::Clearance, true);        // on a layer: rank 6
  add(N, "GND", C, "", RuleKind::Clearance, true);         // against a class: rank 13
  add(N, "VCC", D, "", RuleKind::Clearance, true);         // another net
  const TPadsRule* routing = add(N, "GND", D, "", RuleKind::Routing, true);

  // Two rules pass every filter for GND: the default with rank 1 and the class POWER with rank 3,
  // and the later one wins. The four others fall out one by one: not translated, rank 6, rank 13,
  // and a net that is not GND.
  EXPECT_EQ(gnd.FindRule(RuleKind::Clearance), byClass);
  // CLK is not in POWER, which leaves the default rule.
  EXPECT_EQ(Signal("CLK").FindRule(RuleKind::Clearance), byDefault);
  EXPECT_EQ(gnd.FindRule(RuleKind::Routing), routing);
  EXPECT_EQ(gnd.FindRule(RuleKind::HighSpeed), nullptr);
  // The connection reaches the class through its net, and the class itself matches by its own
  // name, so both arrive at the same rule as the signal.
  EXPECT_EQ(Connection("GND", 0).FindRule(RuleKind::Clearance), byClass);
  EXPECT_EQ(rules.FindNetClass("POWER")->FindRule(RuleKind::Clearance), byClass);
  // The root itself and items outside a design match nothing.
  EXPECT_EQ(design.FindRule(RuleKind::Clearance), nullptr);
  // It has the name of a covered net but no owner, and so no way up to the rules of a design.
  TPadsSignal detached(nullptr);
  detached.Name = "GND";
  EXPECT_EQ(detached.FindRule(RuleKind::Clearance), nullptr);
}

}  // namespace
}  // namespace kestrane
