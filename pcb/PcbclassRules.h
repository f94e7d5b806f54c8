#pragma once
// Host design rules, their scopes, and host object classes (net classes, from-to classes).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "hostapi/PcbApiTable.h"
#include "pcb/PcbclassBase.h"

namespace kestrane {

// Host rule kinds, the number PcbApi_CreateRuleObject takes.
enum TPcbRuleKind : uint8_t {
  kClearanceRule = 0,
  kParallelSegmentRule = 1,
  kWidthRule = 2,
  kLengthRule = 3,
  kMatchedLengthsRule = 4,
  kStubLengthRule = 5,
  kPlaneConnectStyleRule = 6,
  kRoutingTopologyRule = 7,
  kRoutingPriorityRule = 8,
  kRoutingLayersRule = 9,
  kRoutingCornersRule = 10,
  kRoutingViaStyleRule = 11,
  kPlaneClearanceRule = 12,
  kSolderMaskExpansionRule = 13,
  kPasteMaskExpansionRule = 14,
  kMaxViaCountRule = 18,
  kSmdToCornerRule = 23,
  kComponentClearanceRule = 24,
  kImpedanceRule = 33,
  kFlightTimeRisingRule = 36,
  kFlightTimeFallingRule = 37,
  kSmdToPlaneRule = 46,
};
inline constexpr int kRuleKindCount = 50;

// The host's name of a rule kind ("Clearance Constraint", ...); the empty text beyond the table.
std::string_view RuleKindName(int kind);

// Sub-scope kinds the import uses; other values are the host's and are carried through.
enum TPcbSubScopeKind : uint8_t {
  kBoardScope = 0,
  kLayerScope = 2,
  kObjectKindScope = 3,
  kNetClassScope = 7,
  kNetScope = 8,
  kFromToClassScope = 9,
  kFromToScope = 10,
  kViaScope = 13,
  kPadScope = 15,
};

// Object-kind bits of an object-kind sub-scope.
inline constexpr uint8_t ObjectKindBit(int kind) {
  return kind >= 0 && kind < 8 ? static_cast<uint8_t>(1u << kind) : 0;
}
inline constexpr int kScopeTrack = 1;
inline constexpr int kScopePad = 2;
inline constexpr int kScopeSmdPad = 3;
inline constexpr int kScopeVia = 4;

struct TPcbSubScope {
  static constexpr size_t kMaxName = 255;

  uint8_t Kind = 0;
  std::string Name;
  PcbLayer Layer = 0;
  uint8_t ObjectKinds = 0;
  std::array<int32_t, 4> Parameters{};  // passed through; 0 in every sub-scope the import makes

  bool operator==(const TPcbSubScope&) const = default;
};

// The sub-scopes of one scope of a host rule.
class TPcbScope {
 public:
  // A host answering more sub-scopes than any rule can hold is confused; reading stops there.
  static constexpr int32_t kMaxSubScopes = 65536;

  std::vector<TPcbSubScope> SubScopes;
  int32_t RuleHandle = 0;
  uint8_t ScopeIndex = 0;

  explicit TPcbScope(uint8_t scopeIndex = 0) : ScopeIndex(scopeIndex) {}

  // Writing replaces all sub-scopes of this scope on the host by the list, in list order; reading
  // replaces the list by the host's. The last host answer.
  int32_t Update(TransferMode mode);

  void Clear() { SubScopes.clear(); }
  TPcbSubScope& Add(uint8_t kind, std::string_view name = {}, PcbLayer layer = 0, uint8_t objectKinds = 0);
};

// A host rule with its kind, name, two option bytes and its two scopes.
class TPcbRuleExt : public TKindMirror<kRuleObject> {
 public:
  static constexpr size_t kMaxName = 255;

  uint8_t RuleKind = 0;
  KESTRANE_MIRROR_FIELDS(PCBREC_RULE_NAME)
  uint8_t Option1 = 0;  // Parallel Segment Constraint: 0 same layer, 1 adjacent layers
  uint8_t Option2 = 0;  // Clearance Constraint: 1 same-net clearance
  TPcbScope FirstScope{0};
  TPcbScope SecondScope{1};

  using TKindMirror::TKindMirror;
  int32_t Update(TransferMode mode) override;

  void SetRuleName(std::string_view v) { RuleName = std::string(v.substr(0, kMaxName)); }
  TPcbScope& Scope(int index) { return index == 0 ? FirstScope : SecondScope; }
};

// A host object class: net class (kind 0) or from-to class (kind 2) with its member names.
class TPCBObjectClass : public TKindMirror<kClassObject> {
 public:
  static constexpr size_t kMaxName = 255;
  static constexpr int32_t kMaxMembers = 1 << 20;  // stops a host that never says "no more"
  static constexpr uint8_t kNetClass = 0;
  static constexpr uint8_t kFromToClass = 2;

  KESTRANE_MIRROR_FIELDS(PCBREC_CLASS)
  std::vector<std::string> Members;

  using TKindMirror::TKindMirror;
  // The class query's answer; members are exchanged only when it succeeds.
  int32_t Update(TransferMode mode) override;

  void SetClassName(std::string_view v) { ClassName = std::string(v.substr(0, kMaxName)); }
  void AddMember(std::string_view name) { Members.emplace_back(name.substr(0, kMaxName)); }
};

// A host rule read as a whole, for mirroring existing rules generically.
class TPcbRule : public TKindMirror<kRuleObject> {
 public:
  std::array<uint8_t, kPcbApiRuleRecordSize> Record{};

  using TKindMirror::TKindMirror;
  int32_t Update(TransferMode mode) override;
};

}  // namespace kestrane
