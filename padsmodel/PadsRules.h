#pragma once
// The design rules of a PADS file: net classes, pin-pair groups, rule sets and differential pairs, with
// the queries the translator asks of them (rank, representative clearance, the rule an item inherits).

#include <algorithm>
#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "padsmodel/PadsItem.h"

namespace kestrane {

class TPadsRulesCollection;

// A net class: a name (the item name) and its nets in file order.
class TPadsNetClass : public TPADSItem {
 public:
  explicit TPadsNetClass(TPADSItem* owner) noexcept : TPADSItem(owner) {}
  bool MatchesScope(const TPadsScope& scope) const override;
  // Net names are compared exactly, as everywhere in rule scopes.
  bool HasNet(std::string_view net) const noexcept;

  std::vector<TShortString> Nets;
};

// A pin-pair group: a name and its connections, each written first pin "," second pin (U1.3,U7.12).
class TPadsPinPairGroup : public TPADSItem {
 public:
  explicit TPadsPinPairGroup(TPADSItem* owner) noexcept : TPADSItem(owner) {}
  bool MatchesScope(const TPadsScope& scope) const override;

  std::vector<TShortString> Connections;
};

// The kinds of rule, as stored in TPadsRule::Kind.
struct RuleKind {
  enum : uint8_t { Clearance = 0, Routing = 1, HighSpeed = 2, DifferentialPair = 3 };
};

// The 36 values of a clearance rule, in the order of the file's keys. The first ten are the clearances
// between object pairs.
struct ClearanceKey {
  enum : uint8_t {
    TrackToTrack, ViaToTrack, ViaToVia, PadToTrack, PadToVia, PadToPad, SmdToTrack, SmdToVia, SmdToPad, SmdToSmd,
    CopperToTrack, CopperToVia, CopperToPad, CopperToSmd,
    TextToTrack, TextToVia, TextToPad, TextToSmd,
    OutlineToTrack, OutlineToVia, OutlineToPad, OutlineToSmd,
    DrillToTrack, DrillToVia, DrillToPad, DrillToSmd,
    SameNetSmdToVia, SameNetSmdToCrn, SameNetViaToVia, SameNetPadToCrn, SameNetTrackToCrn,
    MinTrackWidth, RecTrackWidth, MaxTrackWidth, DrillToDrill, BodyToBody,
  };
  static constexpr int Count = 36;
  static constexpr int PairCount = 10;
};
// The file's key for each clearance value, indexed by ClearanceKey.
extern const std::array<std::string_view, ClearanceKey::Count> kClearanceKeyWords;

struct TPadsRoutingValues {
  int32_t LengthMinimizationType = 0;
  TShortString CopperShare;
  TShortString AutoRoute;
  TShortString Ripup;
  TShortString Shove;
  TShortString ShoveProtected;
  int32_t RoutePriority = 0;
  // Keys of the releases from V4 on.
  TShortString ViaShare;
  TShortString TraceShare;
  int32_t MaxNumberOfVias = 0;  // -1: no limit
  std::bitset<TPadsLayerSpace::Largest + 1> ValidLayers;  // bit n for PADS layer n of the file's space

  bool IsValidLayer(int32_t layer) const noexcept {
    return layer >= 1 && layer <= TPadsLayerSpace::Largest && ValidLayers.test(static_cast<size_t>(layer));
  }
  // Layers outside the space are not recorded.
  void AddValidLayer(int32_t layer, const TPadsLayerSpace& space) noexcept {
    if (space.Contains(layer)) ValidLayers.set(static_cast<size_t>(layer));
  }
};

// Delays, capacitances and impedances are kept as written; the lengths are in file units.
struct TPadsHighSpeedValues {
  double MinLength = 0;
  double MaxLength = 0;
  double StubLength = 0;
  double ParallelLength = 0;
  double ParallelGap = 0;
  double TandemLength = 0;
  double TandemGap = 0;
  double MinDelay = 0;
  double MaxDelay = 0;
  double MinCapacitance = 0;
  double MaxCapacitance = 0;
  double MinImpedance = 0;
  double MaxImpedance = 0;
  double ShieldGap = 0;
  double MatchLengthTolerance = 0;
  TShortString ShieldNet;
  TShortString Aggressor;  // releases from V4 on
};

// The copper clearances of the releases from V4 on, kept beside the 36 values of the older clearance
// rules (whose order the translator relies on).
struct TPadsCopperClearances {
  double CopperToCopper = 0;
  double OutlineToCopper = 0;
  double DrillToCopper = 0;
};

struct TPadsDifferentialPairValues {
  double MinLength = 0;
  double MaxLength = 0;
  double Gap = 0;
  // Keys of the releases from V2005 on (width and layer change from V9.4); written in any order.
  double Width = 0;
  TShortString AllowSplitAroundObstacles;
  double MaxObstacleSize = 0;
  int32_t MaxObstacleNumber = 0;
  TShortString RestrictLayerChange;
};

// One rule set or differential pair. Only the values of its kind are read; the others stay 0.
class TPadsRule : public TPADSItem {
 public:
  explicit TPadsRule(TPADSItem* owner) noexcept : TPADSItem(owner) {}

  uint8_t Rank = 0;                    // 0 .. 30, set by AddRule
  double RepresentativeClearance = 0;  // clearance rules, set by AddRule
  uint8_t Kind = RuleKind::Clearance;
  TPadsScope ForScope;
  TPadsScope AgainstScope;
  TPadsScope LayerScope;  // kind Layer with the layer number in decimal, or an empty text for all layers
  std::array<double, ClearanceKey::Count> Clearance{};
  TPadsCopperClearances CopperClearance;
  TPadsRoutingValues Routing;
  TPadsHighSpeedValues HighSpeed;
  TPadsDifferentialPairValues DifferentialPair;
  bool Translated = false;  // set by the translator once the rule's clearance exists on the host
};

// The rank of a rule from its scopes: the odd value of the table without a layer, the even one above it
// with a layer; 0 when a scope kind is outside DEFAULT .. CONNECTION.
uint8_t RuleRank(uint8_t forKind, uint8_t againstKind, bool onLayer) noexcept;
// The clearance that stands for the ten object-pair clearances: the most frequent one, the larger of the
// two leading candidates on a tie.
double RepresentativeClearanceOf(const std::array<double, ClearanceKey::PairCount>& pairs) noexcept;

// The i-th object-pair clearance (0 .. 9); 0 for any other i.
double ClearanceValue(const TPadsRule& rule, int i) noexcept;
// A clearance rule whose ten object-pair clearances are all equal.
bool IsUniformClearance(const TPadsRule& rule) noexcept;
// Ranks 2, 4, 6, 8 and 10 .. 30: a rule on a layer, or one between two non-default scopes.
bool IsLayerOrComplexRank(const TPadsRule& rule) noexcept;

// Which of a rule's two item scopes ItemOfScope looks at.
enum class ScopeSide : uint8_t { For, Against };

// A via name of a VALID_VIA_TYPE key and the routing rule that named it.
struct TPadsViaType {
  TShortString ViaName;
  const TPadsRule* Rule = nullptr;
};

// The rules in reading order until sorted by rank; owns them.
class TRulesList {
 public:
  TRulesList() = default;
  TRulesList(const TRulesList&) = delete;
  TRulesList& operator=(const TRulesList&) = delete;
  ~TRulesList() { Clear(); }

  TPadsRule* Add(std::unique_ptr<TPadsRule> rule) {
    if (!rule) return nullptr;
    rules_.push_back(std::move(rule));
    return rules_.back().get();
  }
  // None for an index out of range.
  TPadsRule* Get(int64_t index) const noexcept {
    return index >= 0 && static_cast<uint64_t>(index) < rules_.size() ? rules_[static_cast<size_t>(index)].get()
                                                                       : nullptr;
  }
  int32_t Count() const noexcept { return static_cast<int32_t>(rules_.size()); }
  size_t size() const noexcept { return rules_.size(); }
  bool empty() const noexcept { return rules_.empty(); }
  // Frees the rules from the last to the first.
  void Clear() noexcept {
    while (!rules_.empty()) rules_.pop_back();
  }
  // A stable sort: rules that compare equal keep their order.
  template <class Less>
  void SortBy(Less less) {
    std::stable_sort(rules_.begin(), rules_.end(),
                     [&less](const std::unique_ptr<TPadsRule>& a, const std::unique_ptr<TPadsRule>& b) {
                       return less(*a, *b);
                     });
  }

 private:
  std::vector<std::unique_ptr<TPadsRule>> rules_;
};

// The rules of one design. Its owner is the design root, through which rule scopes find nets and pins.
class TPadsRulesCollection : public TPADSItem {
 public:
  explicit TPadsRulesCollection(TPADSItem* owner) : TPADSItem(owner) {}

  // Computes the rule's rank (and, for a clearance rule, its representative clearance) and appends it.
  TPadsRule* AddRule(std::unique_ptr<TPadsRule> rule);
  // Orders the rules by rank, ascending, once; rules of equal rank keep their reading order.
  void SortRules();
  bool Sorted() const noexcept { return sorted_; }

  const TPadsNetClass* FindNetClass(std::string_view name) const { return NetClasses.Find(name); }
  const TPadsPinPairGroup* FindPinPairGroup(std::string_view name) const { return PinPairGroups.Find(name); }
  // The item a rule's FOR or AGAINST scope names: the net class, the net, the group or the pin pair;
  // none for DEFAULT and when nothing of that name exists.
  const TPADSItem* ItemOfScope(const TPadsRule& rule, ScopeSide side) const;

  TStringList_AutoDestructObjects<TPadsNetClass> NetClasses{true};
  TStringList_AutoDestructObjects<TPadsPinPairGroup> PinPairGroups{true};
  TRulesList Rules;
  std::vector<TPadsViaType> ViaTypes;

 private:
  bool sorted_ = false;
};

}  // namespace kestrane
