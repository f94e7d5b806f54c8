#include "padsmodel/PadsRules.h"

#include <algorithm>

#include "padsmodel/PadsFile.h"

namespace kestrane {

const std::array<std::string_view, ClearanceKey::Count> kClearanceKeyWords = {
    "TRACK_TO_TRACK",      "VIA_TO_TRACK",        "VIA_TO_VIA",          "PAD_TO_TRACK",
    "PAD_TO_VIA",          "PAD_TO_PAD",          "SMD_TO_TRACK",        "SMD_TO_VIA",
    "SMD_TO_PAD",          "SMD_TO_SMD",          "COPPER_TO_TRACK",     "COPPER_TO_VIA",
    "COPPER_TO_PAD",       "COPPER_TO_SMD",       "TEXT_TO_TRACK",       "TEXT_TO_VIA",
    "TEXT_TO_PAD",         "TEXT_TO_SMD",         "OUTLINE_TO_TRACK",    "OUTLINE_TO_VIA",
    "OUTLINE_TO_PAD",      "OUTLINE_TO_SMD",      "DRILL_TO_TRACK",      "DRILL_TO_VIA",
    "DRILL_TO_PAD",        "DRILL_TO_SMD",        "SAME_NET_SMD_TO_VIA", "SAME_NET_SMD_TO_CRN",
    "SAME_NET_VIA_TO_VIA", "SAME_NET_PAD_TO_CRN", "SAME_NET_TRACK_TO_CRN", "MIN_TRACK_WIDTH",
    "REC_TRACK_WIDTH",     "MAX_TRACK_WIDTH",     "DRILL_TO_DRILL",      "BODY_TO_BODY",
};

uint8_t RuleRank(uint8_t forKind, uint8_t againstKind, bool onLayer) noexcept {
  // Rows FOR, columns AGAINST: DEFAULT, NET_CLASS, NET, GROUP, CONNECTION. The narrower both scopes, the
  // higher the rank, so that sorting by rank translates general rules before the ones that refine them.
  static constexpr uint8_t kRanks[5][5] = {
      {1, 3, 5, 7, 9},
      {3, 11, 13, 17, 23},
      {5, 13, 15, 19, 25},
      {7, 17, 19, 21, 27},
      {9, 23, 25, 27, 29},
  };
  if (forKind > TPadsScope::Connection || againstKind > TPadsScope::Connection) return 0;
  return static_cast<uint8_t>(kRanks[forKind][againstKind] + (onLayer ? 1 : 0));
}

double RepresentativeClearanceOf(const std::array<double, ClearanceKey::PairCount>& pairs) noexcept {
  constexpr int n = ClearanceKey::PairCount;
  // Each value is counted once, at its first index; -1 marks a value already counted (and a clearance
  // written as -1 is never counted).
  std::array<double, n> marked = pairs;
  std::array<int, n> count{};
  for (int i = 0; i < n; ++i) {
    if (marked[i] == -1) continue;
    for (int j = i + 1; j < n; ++j) {
      if (marked[j] == marked[i]) {
        ++count[i];
        marked[j] = -1;
      }
    }
  }
  int best = 0;
  int second = 1;
  for (int p = 2; p < n; ++p) {
    if (count[p] > count[best]) {
      if (count[best] < count[second])
        best = p;
      else
        second = p;
    } else if (count[p] > count[second]) {
      second = p;
    }
  }
  if (count[best] > count[second]) return pairs[best];
  if (count[best] < count[second]) return pairs[second];
  return std::max(pairs[best], pairs[second]);
}

double ClearanceValue(const TPadsRule& rule, int i) noexcept {
  return i >= 0 && i < ClearanceKey::PairCount ? rule.Clearance[static_cast<size_t>(i)] : 0.0;
}

bool IsUniformClearance(const TPadsRule& rule) noexcept {
  if (rule.Kind != RuleKind::Clearance) return false;
  for (int i = 1; i < ClearanceKey::PairCount; ++i)
    if (rule.Clearance[static_cast<size_t>(i)] != rule.Clearance[0]) return false;
  return true;
}

bool IsLayerOrComplexRank(const TPadsRule& rule) noexcept {
  const uint8_t rank = rule.Rank;
  return rank == 2 || rank == 4 || rank == 6 || rank == 8 || (rank >= 10 && rank <= 30);
}

// ---------------------------------------------------------------------------------------------------------

TPadsRule* TPadsRulesCollection::AddRule(std::unique_ptr<TPadsRule> rule) {
  if (!rule) return nullptr;
  rule->Owner = this;
  rule->Rank = RuleRank(rule->ForScope.Kind, rule->AgainstScope.Kind, !rule->LayerScope.Text.empty());
  if (rule->Kind == RuleKind::Clearance) {
    std::array<double, ClearanceKey::PairCount> pairs{};
    std::copy_n(rule->Clearance.begin(), ClearanceKey::PairCount, pairs.begin());
    rule->RepresentativeClearance = RepresentativeClearanceOf(pairs);
  }
  sorted_ = false;
  return Rules.Add(std::move(rule));
}

void TPadsRulesCollection::SortRules() {
  if (sorted_) return;
  Rules.SortBy([](const TPadsRule& a, const TPadsRule& b) { return a.Rank < b.Rank; });
  sorted_ = true;
}

// ---------------------------------------------------------------------------------------------------------

bool TPadsNetClass::HasNet(std::string_view net) const noexcept {
  return std::any_of(Nets.begin(), Nets.end(), [net](const TShortString& member) { return member == net; });
}

bool TPadsNetClass::MatchesScope(const TPadsScope& scope) const {
  switch (scope.Kind) {
    case TPadsScope::Default:
      return true;
    case TPadsScope::NetClass:
      return SameName(scope.Text, Name);
    default:
      return false;
  }
}

namespace {

const TPADSPCBBoard* BoardOf(const TPADSItem& item) {
  const TPadsFileStructure* root = GetFileStructure(&item);
  return root != nullptr ? &root->Board : nullptr;
}

// Whether every pin pair of the group that exists on the board passes the test; pairs the board does not
// have are passed over.
template <class NetTest>
bool EveryFoundPairOn(const TPadsPinPairGroup& group, NetTest&& netTest) {
  const TPADSPCBBoard* board = BoardOf(group);
  for (const TShortString& connection : group.Connections) {
    const TPadsPinPairConnection* pair = board != nullptr ? board->FindConnectionByPair(connection) : nullptr;
    if (pair != nullptr && !netTest(pair->GetNetName())) return false;
  }
  return true;
}

}  // namespace

bool TPadsPinPairGroup::MatchesScope(const TPadsScope& scope) const {
  switch (scope.Kind) {
    case TPadsScope::Default:
      return true;
    case TPadsScope::Net:
      return EveryFoundPairOn(*this, [&scope](std::string_view net) { return net == scope.Text.view(); });
    case TPadsScope::Group:
      return SameName(scope.Text, Name);
    case TPadsScope::NetClass: {
      // The group lies in the class when each of its pin pairs is on one of the class's nets.
      const TPadsFileStructure* root = GetFileStructure(this);
      const TPadsNetClass* netClass = root != nullptr ? root->Rules.FindNetClass(scope.Text) : nullptr;
      return netClass != nullptr &&
             EveryFoundPairOn(*this, [netClass](std::string_view net) { return netClass->HasNet(net); });
    }
    default:
      return false;
  }
}

const TPADSItem* TPadsRulesCollection::ItemOfScope(const TPadsRule& rule, ScopeSide side) const {
  const TPadsScope& scope = side == ScopeSide::For ? rule.ForScope : rule.AgainstScope;
  switch (scope.Kind) {
    case TPadsScope::NetClass:
      return FindNetClass(scope.Text);
    case TPadsScope::Group:
      return FindPinPairGroup(scope.Text);
    case TPadsScope::Net: {
      const TPADSPCBBoard* board = BoardOf(*this);
      return board != nullptr ? board->FindSignal(scope.Text) : nullptr;
    }
    case TPadsScope::Connection: {
      const TPADSPCBBoard* board = BoardOf(*this);
      return board != nullptr ? board->FindConnectionByPair(scope.Text) : nullptr;
    }
    default:
      return nullptr;
  }
}

// The base behaviour of every item: the last translated rule of the kind, of a rank without a layer and
// against DEFAULT, whose FOR scope covers the item. Rules are translated in rank order, so that is the
// narrowest one translated so far.
const TPadsRule* TPADSItem::FindRule(int32_t category) const {
  const TPadsFileStructure* root = GetFileStructure(this);
  if (root == nullptr) return nullptr;
  const TRulesList& rules = root->Rules.Rules;
  for (int32_t i = rules.Count() - 1; i >= 0; --i) {
    const TPadsRule* rule = rules.Get(i);
    if (rule == nullptr || rule->Kind != category || !rule->Translated) continue;
    const uint8_t rank = rule->Rank;
    if (rank != 1 && rank != 3 && rank != 5 && rank != 7 && rank != 9) continue;
    if (MatchesScope(rule->ForScope)) return rule;
  }
  return nullptr;
}

// ---------------------------------------------------------------------------------------------------------
// The root's questions about its rules, asked by the scope tests of signals and connections.

bool TPadsFileStructure::NetClassListsNet(std::string_view netClass, std::string_view net) const {
  const TPadsNetClass* found = Rules.FindNetClass(netClass);
  return found != nullptr && found->HasNet(net);
}

bool TPadsFileStructure::PinPairGroupHolds(std::string_view group, std::string_view pinA,
                                           std::string_view pinB) const {
  const TPadsPinPairGroup* found = Rules.FindPinPairGroup(group);
  if (found == nullptr) return false;
  return std::any_of(found->Connections.begin(), found->Connections.end(), [&](const TShortString& entry) {
    const std::string_view text = entry;
    return text.find(pinA) != std::string_view::npos && text.find(pinB) != std::string_view::npos;
  });
}

}  // namespace kestrane
