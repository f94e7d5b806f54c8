// RULES_SECTION of the *MISC* section: net classes, pin-pair groups, rule sets and differential pairs.

#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "padsmodel/PadsFile.h"
#include "padsreader/MiscReader.h"
#include "padsreader/PadsReader.h"

namespace kestrane {
namespace misc {

namespace {

TPadsRulesCollection& RulesOf(TPADSReader& reader) { return reader.Structure().Rules; }

void ReportDuplicate(TPADSReader& reader, std::string_view what, std::string_view name) {
  reader.LogAtLine(MessageKind::LoadWarning, 1, {what, " ", name, " in line: "},
                   " is defined twice; the first definition is kept.");
}

// NET_CLASS DATA { NET_CLASS name { NET net ... } ... } and GROUP DATA { GROUP name { CONNECTION a,b ... } }
// have one shape; `Item` is the class or the group, `Members` its list of names.
template <class Item>
bool ReadNamedLists(TPADSReader& reader, std::string_view keyword, std::string_view memberKeyword,
                    TStringList_AutoDestructObjects<Item>& list, std::vector<TShortString> Item::*members,
                    std::string_view what) {
  bool ok = true;
  if (!Accept(reader, keyword)) {
    ReportExpected(reader, keyword);
    ok = false;
  }
  if (!Accept(reader, "DATA")) {
    ReportExpected(reader, "DATA");
    ok = false;
  }
  if (!Accept(reader, "{")) return ok;
  while (Accept(reader, keyword)) {
    auto item = std::make_unique<Item>(&RulesOf(reader));
    item->Name = TakeValue(reader);
    // Without its brace the item is dropped; its lines are still read, so that its closing brace does not
    // end the list.
    const bool opened = Accept(reader, "{");
    if (!opened) ReportExpected(reader, "{");
    while (Accept(reader, memberKeyword)) {
      const std::string member = TakeValue(reader);
      if (!member.empty()) ((*item).*members).emplace_back(member);
    }
    if (!CloseBlock(reader)) {
      // Something else stands in the block: it is passed whole, and the item, not knowing what it lost,
      // is dropped.
      if (InSection(reader)) ReportUnknownToken(reader);
      SkipRestOfBlock(reader);
      continue;
    }
    if (!opened) continue;
    const TShortString name = item->Name;
    if (list.AddPadsItemObject(name, std::move(item)) == nullptr) ReportDuplicate(reader, what, name);
  }
  // A complete list counts as read even when its keywords were missing.
  return CloseBlock(reader);
}

// The prefix and the next number of the counter, for the first number whose name the list does not hold.
template <class Next, class List>
std::string FreshName(std::string_view prefix, Next next, const List& list) {
  std::string name;
  do {
    name = std::string(prefix) + std::to_string(next());
  } while (list.Contains(name));
  return name;
}

// The pin pairs a GROUP or CONNECTION entry of a scope stands for: the group's (none when there is no
// such group), or the one pair.
void AddPinPairsOf(const TPadsRulesCollection& rules, bool group, const std::string& name,
                   std::vector<TShortString>& pairs) {
  if (!group) {
    pairs.emplace_back(name);
    return;
  }
  if (const TPadsPinPairGroup* named = rules.FindPinPairGroup(name))
    pairs.insert(pairs.end(), named->Connections.begin(), named->Connections.end());
}

// { DEFAULT [:] | NET name ... | NET_CLASS name | GROUP name ... | CONNECTION pins ... }: the scope after FOR :
// or AGAINST :. Several NET entries in a FOR scope become one net class made for the rule; several GROUP
// and CONNECTION entries one pin-pair group of all their pin pairs, so that the rule covers every one.
bool ReadScope(TPADSReader& reader, TPadsScope& scope, bool forScope) {
  if (!Accept(reader, "{")) {
    ReportExpected(reader, "{");
    return false;
  }
  bool ok = true;
  TPadsRulesCollection& rules = RulesOf(reader);
  std::string firstNet;
  int nets = 0;
  TPadsNetClass* created = nullptr;
  int pinPairEntries = 0;
  bool firstIsGroup = false;
  std::string firstPinPairs;
  TPadsPinPairGroup* createdGroup = nullptr;
  // A GROUP (group) or CONNECTION entry.
  const auto pinPairEntry = [&](bool group) {
    const std::string name = TakeValue(reader);
    if (!forScope || pinPairEntries == 0) {
      scope.Kind = group ? TPadsScope::Group : TPadsScope::Connection;
      scope.Text = name;
      firstIsGroup = group;
      firstPinPairs = name;
    } else if (pinPairEntries == 1) {
      const std::string groupName = FreshName(
          "Corvane Created Group - ", [&reader] { return reader.NextCreatedGroupNumber(); }, rules.PinPairGroups);
      auto made = std::make_unique<TPadsPinPairGroup>(&rules);
      made->Name = groupName;
      AddPinPairsOf(rules, firstIsGroup, firstPinPairs, made->Connections);
      AddPinPairsOf(rules, group, name, made->Connections);
      createdGroup = rules.PinPairGroups.AddPadsItemObject(groupName, std::move(made));
      scope.Kind = TPadsScope::Group;
      scope.Text = groupName;
    } else if (createdGroup != nullptr) {
      AddPinPairsOf(rules, group, name, createdGroup->Connections);
    }
    ++pinPairEntries;
  };
  while (!AtBlockEnd(reader)) {
    if (Accept(reader, "DEFAULT")) {
      scope.Kind = TPadsScope::Default;
      scope.Text = "DEFAULT";
      Accept(reader, ":");
    } else if (Accept(reader, "NET")) {
      const std::string net = TakeValue(reader);
      if (!forScope || nets == 0) {
        scope.Kind = TPadsScope::Net;
        scope.Text = net;
        firstNet = net;
      } else if (nets == 1) {
        const std::string name = FreshName(
            "Corvane Created NetClass - ", [&reader] { return reader.NextCreatedNetClassNumber(); }, rules.NetClasses);
        auto netClass = std::make_unique<TPadsNetClass>(&rules);
        netClass->Name = name;
        netClass->Nets.emplace_back(firstNet);
        netClass->Nets.emplace_back(net);
        created = rules.NetClasses.AddPadsItemObject(name, std::move(netClass));
        scope.Kind = TPadsScope::NetClass;
        scope.Text = name;
      } else if (created != nullptr) {
        created->Nets.emplace_back(net);
      }
      ++nets;
    } else if (Accept(reader, "NET_CLASS")) {
      scope.Kind = TPadsScope::NetClass;
      scope.Text = TakeValue(reader);
    } else if (Accept(reader, "GROUP")) {
      pinPairEntry(true);
    } else if (Accept(reader, "CONNECTION")) {
      pinPairEntry(false);
    } else {
      PassUnknownToken(reader);
      ok = false;
    }
  }
  if (!CloseBlock(reader)) ok = false;
  return ok;
}

// A layer number of a rule: 0 and the number just above the layer space stand for all layers, -1 is
// taken for 0, any other number outside the space is reported and not used. Answers whether the number
// is usable.
bool CheckRuleLayer(TPADSReader& reader, const TPadsRule& rule, int32_t& layer) {
  if (layer == -1) layer = 0;
  if (layer >= 0 && layer <= reader.Structure().Board.LayerSpace.EveryLayer()) return true;
  reader.LogAtLine(MessageKind::LoadError, 1,
                   {"Layer information out of range for ruleset :", rule.Name, " in line: "});
  return false;
}

// ":" and "{" after a value keyword; `required` makes a missing one fail the block.
bool OpenValueBlock(TPADSReader& reader, bool required) {
  bool ok = true;
  if (!Accept(reader, ":")) {
    ReportExpected(reader, ":");
    if (required) ok = false;
  }
  if (!Accept(reader, "{")) {
    ReportExpected(reader, "{");
    if (required) ok = false;
  }
  return ok;
}

int ClearanceKeyIndex(const TPADSReader& reader) {
  for (int i = 0; i < ClearanceKey::Count; ++i)
    if (reader.TokenIs(kClearanceKeyWords[static_cast<size_t>(i)])) return i;
  return -1;
}

// : { clearance-key value ... }, CLEARANCE_RULE consumed
bool ReadClearanceRule(TPADSReader& reader, TPadsRule& rule) {
  reader.Structure().HasClearanceRules = true;
  rule.Kind = RuleKind::Clearance;
  rule.Clearance.fill(0);
  bool ok = OpenValueBlock(reader, false);
  const bool copperKeys = reader.Dialect().MiscBlocks;
  const struct {
    std::string_view word;
    double TPadsCopperClearances::*number;
  } kCopperKeys[] = {{"COPPER_TO_COPPER", &TPadsCopperClearances::CopperToCopper},
                     {"OUTLINE_TO_COPPER", &TPadsCopperClearances::OutlineToCopper},
                     {"DRILL_TO_COPPER", &TPadsCopperClearances::DrillToCopper}};
  while (!AtBlockEnd(reader)) {
    const int index = ClearanceKeyIndex(reader);
    if (index < 0) {
      bool known = false;
      if (copperKeys)
        for (const auto& key : kCopperKeys)
          if (Accept(reader, key.word)) {
            if (!TakeNumber(reader, rule.CopperClearance.*(key.number))) ok = false;
            known = true;
            break;
          }
      if (!known) PassUnknownToken(reader);
      continue;
    }
    reader.NextToken();
    if (!TakeNumber(reader, rule.Clearance[static_cast<size_t>(index)])) ok = false;
  }
  if (!CloseBlock(reader)) ok = false;
  return ok;
}

// : { LENGTH_MINIMIZATION_TYPE n | ROUTE_PRIORITY n | VALID_LAYER n | VALID_VIA_TYPE via | key word ... }
bool ReadRouteRule(TPADSReader& reader, TPadsRule& rule, std::vector<std::string>& viaTypes) {
  reader.Structure().HasRoutingRules = true;
  rule.Kind = RuleKind::Routing;
  rule.Routing = TPadsRoutingValues{};
  bool ok = OpenValueBlock(reader, true);
  TPadsRoutingValues& values = rule.Routing;
  const struct {
    std::string_view word;
    TShortString TPadsRoutingValues::*text;
  } kTextKeys[] = {
      {"COPPER_SHARE", &TPadsRoutingValues::CopperShare}, {"AUTO_ROUTE", &TPadsRoutingValues::AutoRoute},
      {"RIPUP", &TPadsRoutingValues::Ripup},              {"SHOVE", &TPadsRoutingValues::Shove},
      {"SHOVE_PROTECTED", &TPadsRoutingValues::ShoveProtected},
  };
  const bool modernKeys = reader.Dialect().MiscBlocks;
  const struct {
    std::string_view word;
    TShortString TPadsRoutingValues::*text;
  } kModernTextKeys[] = {{"VIA_SHARE", &TPadsRoutingValues::ViaShare},
                         {"TRACE_SHARE", &TPadsRoutingValues::TraceShare}};
  while (!AtBlockEnd(reader)) {
    if (Accept(reader, "LENGTH_MINIMIZATION_TYPE")) {
      if (!TakeInteger(reader, values.LengthMinimizationType)) ok = false;
      continue;
    }
    if (Accept(reader, "ROUTE_PRIORITY")) {
      if (!TakeInteger(reader, values.RoutePriority)) ok = false;
      continue;
    }
    if (Accept(reader, "VALID_LAYER")) {
      int32_t layer = 0;
      if (!TakeInteger(reader, layer))
        ok = false;
      else if (CheckRuleLayer(reader, rule, layer))
        values.AddValidLayer(layer, reader.Structure().Board.LayerSpace);  // 0 and all layers add nothing
      continue;
    }
    if (modernKeys && Accept(reader, "MAX_NUMBER_OF_VIAS")) {
      if (!TakeInteger(reader, values.MaxNumberOfVias)) ok = false;
      continue;
    }
    if (Accept(reader, "VALID_VIA_TYPE")) {
      std::string via = TakeValue(reader);
      if (!via.empty()) viaTypes.push_back(std::move(via));
      continue;
    }
    bool known = false;
    for (const auto& key : kTextKeys)
      if (Accept(reader, key.word)) {
        values.*(key.text) = TakeValue(reader);
        known = true;
        break;
      }
    if (!known && modernKeys)
      for (const auto& key : kModernTextKeys)
        if (Accept(reader, key.word)) {
          values.*(key.text) = TakeValue(reader);
          known = true;
          break;
        }
    if (!known) PassUnknownToken(reader);
  }
  if (!CloseBlock(reader)) ok = false;
  return ok;
}

// : { SHIELD_NET net | key value ... }, HIGH_SPEED_RULE consumed
bool ReadHighSpeedRule(TPADSReader& reader, TPadsRule& rule) {
  reader.Structure().HasHighSpeedRules = true;
  rule.Kind = RuleKind::HighSpeed;
  rule.HighSpeed = TPadsHighSpeedValues{};
  bool ok = OpenValueBlock(reader, true);
  TPadsHighSpeedValues& values = rule.HighSpeed;
  const struct {
    std::string_view word;
    double TPadsHighSpeedValues::*number;
  } kNumberKeys[] = {
      {"MIN_LENGTH", &TPadsHighSpeedValues::MinLength},
      {"MAX_LENGTH", &TPadsHighSpeedValues::MaxLength},
      {"STUB_LENGTH", &TPadsHighSpeedValues::StubLength},
      {"PARALLEL_LENGTH", &TPadsHighSpeedValues::ParallelLength},
      {"PARALLEL_GAP", &TPadsHighSpeedValues::ParallelGap},
      {"TANDEM_LENGTH", &TPadsHighSpeedValues::TandemLength},
      {"TANDEM_GAP", &TPadsHighSpeedValues::TandemGap},
      {"MIN_DELAY", &TPadsHighSpeedValues::MinDelay},
      {"MAX_DELAY", &TPadsHighSpeedValues::MaxDelay},
      {"MIN_CAPACITANCE", &TPadsHighSpeedValues::MinCapacitance},
      {"MAX_CAPACITANCE", &TPadsHighSpeedValues::MaxCapacitance},
      {"MIN_IMPEDANCE", &TPadsHighSpeedValues::MinImpedance},
      {"MAX_IMPEDANCE", &TPadsHighSpeedValues::MaxImpedance},
      {"SHIELD_GAP", &TPadsHighSpeedValues::ShieldGap},
      {"MATCH_LENGTH_TOLERANCE", &TPadsHighSpeedValues::MatchLengthTolerance},
  };
  while (!AtBlockEnd(reader)) {
    if (Accept(reader, "SHIELD_NET")) {
      values.ShieldNet = TakeValue(reader);
      continue;
    }
    if (reader.Dialect().MiscBlocks && Accept(reader, "AGGRESSOR")) {
      values.Aggressor = TakeValue(reader);
      continue;
    }
    bool known = false;
    for (const auto& key : kNumberKeys)
      if (Accept(reader, key.word)) {
        if (!TakeNumber(reader, values.*(key.number))) ok = false;
        known = true;
        break;
      }
    if (!known) PassUnknownToken(reader);
  }
  if (!CloseBlock(reader)) ok = false;
  return ok;
}

// The rule goes into the collection; the via types its routing block named follow it.
void KeepRule(TPADSReader& reader, std::unique_ptr<TPadsRule> rule, const std::vector<std::string>& viaTypes) {
  TPadsRulesCollection& rules = RulesOf(reader);
  const TPadsRule* kept = rules.AddRule(std::move(rule));
  for (const std::string& via : viaTypes) rules.ViaTypes.push_back(TPadsViaType{via, kept});
}

// RULE_SET name { FOR : {...} AGAINST : {...} LAYER n value-block }, RULE_SET consumed.
void ReadRuleSet(TPADSReader& reader) {
  auto rule = std::make_unique<TPadsRule>(&RulesOf(reader));
  rule->Name = TakeValue(reader);
  if (!Accept(reader, "{")) {
    // Without its block the rule has no scope and no value: it is dropped rather than kept as a default
    // clearance rule of zeros, which would override the board's clearances.
    ReportExpected(reader, "{");
    return;
  }
  bool ok = true;
  if (!Accept(reader, "FOR")) ReportExpected(reader, "FOR");
  if (!Accept(reader, ":")) ReportExpected(reader, ":");
  if (!ReadScope(reader, rule->ForScope, true)) ok = false;
  if (!Accept(reader, "AGAINST")) ReportExpected(reader, "AGAINST");
  if (!Accept(reader, ":")) ReportExpected(reader, ":");
  if (!ReadScope(reader, rule->AgainstScope, false)) ok = false;

  if (Accept(reader, "LAYER")) {
    int32_t layer = 0;
    if (TakeInteger(reader, layer) && CheckRuleLayer(reader, *rule, layer)) {
      rule->LayerScope.Kind = TPadsScope::Layer;
      rule->LayerScope.Text =
          reader.Structure().Board.LayerSpace.Contains(layer) ? std::to_string(layer) : std::string();
    }
  } else {
    ReportExpected(reader, "LAYER");
  }

  std::vector<std::string> viaTypes;
  if (Accept(reader, "CLEARANCE_RULE")) {
    if (!ReadClearanceRule(reader, *rule)) ok = false;
  } else if (Accept(reader, "ROUTE_RULE")) {
    if (!ReadRouteRule(reader, *rule, viaTypes)) ok = false;
  } else if (Accept(reader, "HIGH_SPEED_RULE")) {
    if (!ReadHighSpeedRule(reader, *rule)) ok = false;
  } else {
    ReportExpected(reader, "CLEARANCE_RULE' or 'ROUTE_RULE' or 'HIGH_SPEED_RULE");
    ok = false;  // a rule without values would stand for zeros
  }

  if (!CloseBlock(reader)) {
    ok = false;
    SkipRestOfBlock(reader);  // so that what is left of it does not end the DESIGN RULES block
  }
  if (ok) KeepRule(reader, std::move(rule), viaTypes);
}

// From V2005 on the values of a differential pair come in any order, with the obstacle keys (and, from
// V9.4, WIDTH and RESTRICT_LAYER_CHANGE) among them; MIN_LENGTH, MAX_LENGTH and GAP must still be there.
// Reads up to the closing brace, which stays current.
bool ReadDifferentialPairKeys(TPADSReader& reader, TPadsDifferentialPairValues& values) {
  const struct {
    std::string_view word;
    double TPadsDifferentialPairValues::*number;
  } kNumberKeys[] = {{"MIN_LENGTH", &TPadsDifferentialPairValues::MinLength},
                     {"MAX_LENGTH", &TPadsDifferentialPairValues::MaxLength},
                     {"GAP", &TPadsDifferentialPairValues::Gap},
                     {"WIDTH", &TPadsDifferentialPairValues::Width},
                     {"MAX_OBSTACLE_SIZE", &TPadsDifferentialPairValues::MaxObstacleSize}};
  const struct {
    std::string_view word;
    TShortString TPadsDifferentialPairValues::*text;
  } kTextKeys[] = {{"ALLOW_SPLIT_AROUND_OBSTACLES", &TPadsDifferentialPairValues::AllowSplitAroundObstacles},
                   {"RESTRICT_LAYER_CHANGE", &TPadsDifferentialPairValues::RestrictLayerChange}};
  bool ok = true;
  bool seen[3] = {false, false, false};  // the three keys every release writes
  while (!AtBlockEnd(reader)) {
    bool known = false;
    for (size_t i = 0; i < std::size(kNumberKeys) && !known; ++i)
      if (Accept(reader, kNumberKeys[i].word)) {
        if (!TakeNumber(reader, values.*(kNumberKeys[i].number))) ok = false;
        if (i < std::size(seen)) seen[i] = true;
        known = true;
      }
    for (size_t i = 0; i < std::size(kTextKeys) && !known; ++i)
      if (Accept(reader, kTextKeys[i].word)) {
        values.*(kTextKeys[i].text) = TakeValue(reader);
        known = true;
      }
    if (!known && Accept(reader, "MAX_OBSTACLE_NUMBER")) {
      if (!TakeInteger(reader, values.MaxObstacleNumber)) ok = false;
      known = true;
    }
    if (!known) PassUnknownToken(reader);
  }
  for (size_t i = 0; i < std::size(seen); ++i)
    if (!seen[i]) {
      ReportExpected(reader, kNumberKeys[i].word);
      ok = false;
    }
  return ok;
}

// DIF_PAIR name { NET a NET b (or CONNECTION ...) MIN_LENGTH x MAX_LENGTH y GAP z }, DIF_PAIR consumed.
void ReadDifferentialPair(TPADSReader& reader) {
  auto rule = std::make_unique<TPadsRule>(&RulesOf(reader));
  rule->Kind = RuleKind::DifferentialPair;
  rule->Name = TakeValue(reader);
  bool ok = true;
  if (Accept(reader, "{")) {
    const bool byNet = At(reader, "NET");
    if (byNet || At(reader, "CONNECTION")) {
      const std::string_view word = byNet ? "NET" : "CONNECTION";
      const uint8_t kind = byNet ? TPadsScope::Net : TPadsScope::Connection;
      reader.NextToken();
      rule->ForScope.Kind = kind;
      rule->ForScope.Text = TakeValue(reader);
      if (Accept(reader, word)) {
        rule->AgainstScope.Kind = kind;
        rule->AgainstScope.Text = TakeValue(reader);
      } else {
        ReportExpected(reader, word);
      }
    } else {
      ReportExpected(reader, "NET' or 'CONNECTION");
      ok = false;
    }
    const struct {
      std::string_view word;
      double TPadsDifferentialPairValues::*number;
    } kKeys[] = {{"MIN_LENGTH", &TPadsDifferentialPairValues::MinLength},
                 {"MAX_LENGTH", &TPadsDifferentialPairValues::MaxLength},
                 {"GAP", &TPadsDifferentialPairValues::Gap}};
    if (reader.Dialect().DifPairObstacleKeys) {
      if (!ReadDifferentialPairKeys(reader, rule->DifferentialPair)) ok = false;
    } else {
      for (const auto& key : kKeys) {
        if (!Accept(reader, key.word)) {
          ReportExpected(reader, key.word);
          ok = false;
        } else if (!TakeNumber(reader, rule->DifferentialPair.*(key.number))) {
          ok = false;
        }
      }
    }
    if (!CloseBlock(reader)) {
      ok = false;
      SkipRestOfBlock(reader);
    }
  } else {
    ReportExpected(reader, "{");
    ok = false;  // as a rule set without its block: nothing to keep
  }
  if (ok)
    KeepRule(reader, std::move(rule), {});
  else
    reader.LogError("Error loading differential pair rule: " + rule->Name, 1);
}

// DESIGN RULES { RULE_SET ... | DIF_PAIR ... }
bool ReadDesignRules(TPADSReader& reader) {
  bool ok = true;
  if (!Accept(reader, "DESIGN")) {
    ReportExpected(reader, "DESIGN");
    ok = false;
  }
  if (!Accept(reader, "RULES")) {
    ReportExpected(reader, "RULES");
    ok = false;
  }
  if (!Accept(reader, "{")) return ok;
  while (!AtBlockEnd(reader)) {
    if (Accept(reader, "RULE_SET"))
      ReadRuleSet(reader);
    else if (Accept(reader, "DIF_PAIR"))
      ReadDifferentialPair(reader);
    else {
      ReportExpected(reader, "RULE_SET' or 'DIF_PAIR");
      reader.NextToken();
    }
  }
  if (!CloseBlock(reader)) ok = false;
  return ok;
}

}  // namespace

// [units] { NET_CLASS DATA {...} GROUP DATA {...} DESIGN RULES {...} }, RULES_SECTION consumed
bool ReadRulesSection(TPADSReader& reader) {
  TPadsFileStructure& design = reader.Structure();
  TPadsRulesCollection& rules = design.Rules;
  bool ok = true;
  // The unit word stands on the RULES_SECTION line; any other word (or none) counts as MILS.
  std::string unit;
  if (!reader.AtLineEnd() && !reader.TokenIs("{")) unit = TakeValue(reader);
  // Kept for the report's sake: the values are taken in the file's units.
  design.RulesUnits = SameName(unit, "METRIC")   ? PadsUnits::Metric
                      : SameName(unit, "INCHES") ? PadsUnits::Inches
                                                 : PadsUnits::Mils;
  if (Accept(reader, "{")) {
    // From V4 on a file without classes or groups may leave their lists out (netlists, other writers).
    const bool optionalLists = reader.Dialect().MiscBlocks;
    if (!(optionalLists && At(reader, "DESIGN")) &&
        !ReadNamedLists<TPadsNetClass>(reader, "NET_CLASS", "NET", rules.NetClasses, &TPadsNetClass::Nets,
                                       "Net class"))
      ok = false;
    if (!(optionalLists && At(reader, "DESIGN")) &&
        !ReadNamedLists<TPadsPinPairGroup>(reader, "GROUP", "CONNECTION", rules.PinPairGroups,
                                           &TPadsPinPairGroup::Connections, "Pin-pair group"))
      ok = false;
    if ((optionalLists || reader.Dialect().AssociatedNetData) && Accept(reader, "ASSOCIATED_NET")) {
      // The associated nets (V9.5 on) are not kept: their list is passed whole.
      if (!Accept(reader, "DATA")) ReportExpected(reader, "DATA");
      if (Accept(reader, "{") && !SkipRestOfBlock(reader)) ok = false;
    }
    if (!ReadDesignRules(reader)) ok = false;
    if (!CloseBlock(reader)) ok = false;
  }
  if (rules.Rules.empty()) {
    design.HasClearanceRules = false;
    design.HasRoutingRules = false;
    design.HasHighSpeedRules = false;
  }
  return ok;
}

}  // namespace misc
}  // namespace kestrane
