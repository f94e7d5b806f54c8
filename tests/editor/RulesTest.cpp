// Rules with their scopes and constraint values, and classes with their members.
#include <cstring>
#include <string>
#include <vector>

#include "editor/EditorFixture.h"

namespace harnix::test {
namespace {

using RulesTest = EditorTest;

// Creates rules and classes through the Pcb API and checks what can be read back from them. The
// query calls read with a first argument of 1 and write with 0; they return 0 when accepted and 1
// when the object or kind does not fit. A creator instead returns a handle, where 0 means refusal.
// The tests share no objects: each makes its own, and the rules are used without being added to a
// board.
std::string RuleName(int32_t rule) {
  Text256 name;
  PcbApi_QueryRuleExtEx(1, rule, name.s);
  return name.str();
}

TEST_F(RulesTest, EveryKindIsMadeWithItsNameAndBoardScopes) {
  // Kinds run from 0 to 49; the checks after the loop show that 50, the first number past the end,
  // and 255 give handle 0.
  for (int kind = 0; kind < 50; ++kind) {
    const int32_t rule = PcbApi_CreateRuleObject(static_cast<uint8_t>(kind));
    ASSERT_NE(rule, 0) << kind;
    EXPECT_EQ(PcbApi_GetObjectIdFromObjectHandle(rule), 14);
    uint8_t k = 99, o1 = 9, o2 = 9;
    ASSERT_EQ(PcbApi_QueryRuleExt(1, rule, &k, &o1, &o2), 0);
    EXPECT_EQ(k, kind);
    EXPECT_FALSE(RuleName(rule).empty()) << kind;
    for (uint8_t scope : {0, 1}) {
      ASSERT_EQ(PcbApi_RuleSubScopes_Count(rule, scope), 1) << kind;
      uint8_t subKind = 9, objectKinds = 9, layer = 9;
      int32_t p[4] = {1, 1, 1, 1};
      Text256 name;
      ASSERT_EQ(PcbApi_RuleSubScopes_GetAt(rule, scope, 0, &subKind, &p[3], &p[2], &p[1], &p[0], &objectKinds, &layer,
                                           name.s),
                0);
      EXPECT_EQ(subKind, 0);  // the whole board
    }
  }
  EXPECT_EQ(RuleName(PcbApi_CreateRuleObject(0)), "Clearance Constraint");
  EXPECT_EQ(RuleName(PcbApi_CreateRuleObject(29)), "Overshoot - Falling Edge");
  EXPECT_EQ(PcbApi_CreateRuleObject(50), 0);
  EXPECT_EQ(PcbApi_CreateRuleObject(255), 0);
}

// Each constraint query answers for its own kinds only, with the documented defaults.
TEST_F(RulesTest, ConstraintValuesPerKind) {
  const int32_t clearance = PcbApi_CreateRuleObject(0);
  const int32_t width = PcbApi_CreateRuleObject(2);
  const int32_t connect = PcbApi_CreateRuleObject(6);
  const int32_t rising = PcbApi_CreateRuleObject(36);
  const int32_t falling = PcbApi_CreateRuleObject(37);
  const int32_t layersRule = PcbApi_CreateRuleObject(9);

  int32_t gap = 0;
  ASSERT_EQ(PcbApi_QueryRuleClearance(1, clearance, &gap), 0);
  EXPECT_EQ(gap, 100000);
  EXPECT_EQ(PcbApi_QueryRuleClearance(1, width, &gap), 1);
  int32_t mx = 0, pref = 0, mn = 0;
  ASSERT_EQ(PcbApi_QueryRuleWidth(1, width, &mx, &pref, &mn), 0);
  EXPECT_EQ(std::vector<int32_t>({mx, pref, mn}), std::vector<int32_t>({100000, 100000, 100000}));
  // Three different values, so that a swap of two fields would show. They are zeroed before the
  // read, so old contents cannot pass for the stored ones.
  mx = 120000, pref = 80000, mn = 60000;
  ASSERT_EQ(PcbApi_QueryRuleWidth(0, width, &mx, &pref, &mn), 0);
  mx = pref = mn = 0;
  PcbApi_QueryRuleWidth(1, width, &mx, &pref, &mn);
  EXPECT_EQ(std::vector<int32_t>({mx, pref, mn}), std::vector<int32_t>({120000, 80000, 60000}));

  uint8_t count = 0, style = 0;
  int32_t cw = 0, air = 0, relief = 0;
  ASSERT_EQ(PcbApi_QueryRuleConnectStyle(1, connect, &count, &cw, &air, &style, &relief), 0);
  EXPECT_EQ(std::vector<int32_t>({count, cw, air, style, relief}), std::vector<int32_t>({4, 100000, 100000, 1, 200000}));

  double t = 0;
  EXPECT_EQ(PcbApi_QueryRuleFlightTime(1, rising, &t), 0);
  EXPECT_EQ(PcbApi_QueryRuleFlightTime(1, falling, &t), 0);
  EXPECT_EQ(t, 1.0);
  EXPECT_EQ(PcbApi_QueryRuleFlightTime(1, clearance, &t), 1);

  // Zeroed at the start, so the 1 and 2 at the two ends can only come from the query.
  uint8_t dirs[32] = {};
  ASSERT_EQ(PcbApi_QueryRuleRoutingLayers(1, layersRule, dirs), 0);
  EXPECT_EQ(dirs[0], 1);
  EXPECT_EQ(dirs[31], 2);
  EXPECT_EQ(dirs[5], 0);

  // The kind of a rule never changes; its options do.
  uint8_t kind = 2, o1 = 1, o2 = 1;
  // The rule was made as kind 0, so writing kind 2 is refused; the same call with kind 0 then
  // stores the options.
  EXPECT_EQ(PcbApi_QueryRuleExt(0, clearance, &kind, &o1, &o2), 1);
  kind = 0;
  ASSERT_EQ(PcbApi_QueryRuleExt(0, clearance, &kind, &o1, &o2), 0);
  o2 = 0;
  PcbApi_QueryRuleExt(1, clearance, &kind, &o1, &o2);
  EXPECT_EQ(o2, 1);
  EXPECT_EQ(PcbApi_QueryRuleClearance(1, PcbApi_CreateObject(4), &gap), 1);
}

TEST_F(RulesTest, SubScopesAreReplacedAndReadInOrder) {
  const int32_t rule = PcbApi_CreateRuleObject(0);
  ASSERT_EQ(PcbApi_RuleSubScopes_DeleteAll(rule, 1), 0);
  EXPECT_EQ(PcbApi_RuleSubScopes_Count(rule, 1), 0);
  ASSERT_EQ(PcbApi_RuleSubScopes_DeleteAll(rule, 0), 0);
  // The four numbers are passed highest first and read back in the same order, so 4, 3, 2, 1 gives
  // p1 = 1 up to p4 = 4. Each sub-scope sets a different field: a name here, a layer and then
  // object kinds in the next two.
  ASSERT_EQ(PcbApi_RuleSubScopes_Add(rule, 0, 8, 4, 3, 2, 1, 0, 0, "GND"), 0);
  ASSERT_EQ(PcbApi_RuleSubScopes_Add(rule, 0, 2, 0, 0, 0, 0, 0, 32, ""), 0);
  ASSERT_EQ(PcbApi_RuleSubScopes_Add(rule, 0, 3, 0, 0, 0, 0, 0x12, 0, ""), 0);
  EXPECT_EQ(PcbApi_RuleSubScopes_Add(rule, 2, 0, 0, 0, 0, 0, 0, 0, ""), 1) << "a rule has two scopes";
  ASSERT_EQ(PcbApi_RuleSubScopes_Count(rule, 0), 3);

  uint8_t kind = 0, objectKinds = 0, layer = 0;
  int32_t p4 = 0, p3 = 0, p2 = 0, p1 = 0;
  Text256 name;
  ASSERT_EQ(PcbApi_RuleSubScopes_GetAt(rule, 0, 0, &kind, &p4, &p3, &p2, &p1, &objectKinds, &layer, name.s), 0);
  EXPECT_EQ(kind, 8);
  EXPECT_EQ(name.str(), "GND");
  EXPECT_EQ(std::vector<int32_t>({p1, p2, p3, p4}), std::vector<int32_t>({1, 2, 3, 4}));
  PcbApi_RuleSubScopes_GetAt(rule, 0, 1, &kind, &p4, &p3, &p2, &p1, &objectKinds, &layer, name.s);
  EXPECT_EQ(std::pair(kind, layer), std::pair(uint8_t{2}, uint8_t{32}));
  PcbApi_RuleSubScopes_GetAt(rule, 0, 2, &kind, &p4, &p3, &p2, &p1, &objectKinds, &layer, name.s);
  EXPECT_EQ(objectKinds, 0x12);
  // Three sub-scopes mean indexes 0 to 2, so both 3 and -1 are refused with 1.
  EXPECT_EQ(PcbApi_RuleSubScopes_GetAt(rule, 0, 3, &kind, &p4, &p3, &p2, &p1, &objectKinds, &layer, name.s), 1);
  EXPECT_EQ(PcbApi_RuleSubScopes_GetAt(rule, 0, -1, &kind, &p4, &p3, &p2, &p1, &objectKinds, &layer, name.s), 1);
  // The count is the return value itself, so an object that is not a rule gives 0 here and not the
  // 1 of the other calls.
  EXPECT_EQ(PcbApi_RuleSubScopes_Count(PcbApi_CreateObject(4), 0), 0);
}

TEST_F(RulesTest, ClassesKeepTheirMembersInOrder) {
  const int32_t cls = PcbApi_CreateClassObjectEx(2);
  int16_t tag = 0;
  Text256 name;
  uint8_t option = 9, kind = 9;
  ASSERT_EQ(PcbApi_QueryClass(1, cls, &tag, name.s, &option, &kind), 0);
  EXPECT_EQ(kind, 2);
  EXPECT_EQ(name.str(), "");
  std::strcpy(name.s, "PinPairs");
  ASSERT_EQ(PcbApi_QueryClass(0, cls, &tag, name.s, &option, &kind), 0);
  // C is there to be removed: if RemoveAll kept it, the list read below would hold more than A and
  // B.
  ASSERT_EQ(PcbApi_ClassMember_Add(cls, "C"), 0);
  ASSERT_EQ(PcbApi_ClassMembers_RemoveAll(cls), 0);
  PcbApi_ClassMember_Add(cls, "A");
  PcbApi_ClassMember_Add(cls, "B");
  std::vector<std::string> members;
  Text256 m;
  // GetAt doubles as the end test: with two members it returns a nonzero status at i = 2, which
  // stops the loop.
  for (int32_t i = 0; PcbApi_ClassMember_GetAt(cls, i, m.s) == 0; ++i) members.push_back(m.str());
  EXPECT_EQ(members, (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(PcbApi_ClassMember_Add(PcbApi_CreateRuleObject(0), "X"), 1);
  ASSERT_EQ(PcbApi_AddObjectToContainer(board, cls), 0);
  // The board starts with no class of its own, so the one just added makes the count 1.
  EXPECT_EQ(CountObjects(board, 13), 1u);
  EXPECT_EQ(PcbApi_GetObjectIdFromObjectHandle(PcbApi_CreateObject(13)), 13);
}

}  // namespace
}  // namespace harnix::test
