#include "pcb/PcbclassRules.h"

#include <algorithm>

#include "pcb/HostText.h"
#include "pcb/PCBProcs.h"

namespace kestrane {
namespace {

constexpr std::array<std::string_view, kRuleKindCount> kRuleKindNames = {
    "Clearance Constraint",
    "Parallel Segment Constraint",
    "Width Constraint",
    "Length Constraint",
    "Matched Net Lengths",
    "Daisy Chain Stub Length",
    "Power Plane Connect Style",
    "Routing Topology",
    "Routing Priority",
    "Routing Layers",
    "Routing Corners",
    "Routing Via Style",
    "Power Plane Clearance",
    "Solder Mask Expansion",
    "Paste Mask Expansion",
    "Short-Circuit Constraint",
    "Un-Routed Net Constraint",
    "Vias Under SMD Constraint",
    "Maximum Via Count Constraint",
    "Minimum Annular Ring",
    "Polygon Connect Style",
    "Acute Angle Constraint",
    "Room Definition",
    "SMD To Corner Constraint",
    "Component Clearance Constraint",
    "Component Orientations Rule",
    "Permitted Layers Rule",
    "Nets to Ignore",
    "Signal Stimulus",
    "Overshoot - Falling Edge",
    "Overshoot - Rising Edge",
    "Undershoot - Falling Edge",
    "Undershoot - Rising Edge",
    "Impedance Constraint",
    "Signal Top Value",
    "Signal Base Value",
    "Flight Time - Rising Edge",
    "Flight Time - Falling Edge",
    "Layer Stack",
    "Slope - Rising Edge",
    "Slope - Falling Edge",
    "Supply Nets",
    "Hole Size Constraint",
    "Testpoint Style",
    "Testpoint Usage",
    "Un-Connected Pin Constraint",
    "SMD To Plane Constraint",
    "SMD Neck-Down Constraint",
    "Layer Pairs",
    "Fanout Control",
};

}  // namespace

std::string_view RuleKindName(int kind) {
  if (kind < 0 || kind >= kRuleKindCount) return {};
  return kRuleKindNames[static_cast<size_t>(kind)];
}

// ---- scopes ----------------------------------------------------------------------------------------

TPcbSubScope& TPcbScope::Add(uint8_t kind, std::string_view name, PcbLayer layer, uint8_t objectKinds) {
  TPcbSubScope s;
  s.Kind = kind;
  s.Name = std::string(name.substr(0, TPcbSubScope::kMaxName));
  s.Layer = layer;
  s.ObjectKinds = objectKinds;
  SubScopes.push_back(std::move(s));
  return SubScopes.back();
}

int32_t TPcbScope::Update(TransferMode mode) {
  if (mode != ReadFromHost) {
    int32_t result = pcbapi::PcbApi_RuleSubScopes_DeleteAll(RuleHandle, ScopeIndex);
    for (const TPcbSubScope& s : SubScopes) {
      THostText name(s.Name);
      result = pcbapi::PcbApi_RuleSubScopes_Add(RuleHandle, ScopeIndex, s.Kind, s.Parameters[3], s.Parameters[2],
                                                s.Parameters[1], s.Parameters[0], s.ObjectKinds, s.Layer,
                                                name.Data());
    }
    return result;
  }

  SubScopes.clear();
  int32_t const count = std::clamp<int32_t>(pcbapi::PcbApi_RuleSubScopes_Count(RuleHandle, ScopeIndex), 0,
                                            kMaxSubScopes);
  int32_t result = 0;
  for (int32_t i = 0; i < count; ++i) {
    TPcbSubScope s;
    THostText name;
    result = pcbapi::PcbApi_RuleSubScopes_GetAt(RuleHandle, ScopeIndex, i, &s.Kind, &s.Parameters[3],
                                                &s.Parameters[2], &s.Parameters[1], &s.Parameters[0],
                                                &s.ObjectKinds, &s.Layer, name.Data());
    s.Name = name.Get(TPcbSubScope::kMaxName);
    SubScopes.push_back(std::move(s));
  }
  return result;
}

// ---- rules -----------------------------------------------------------------------------------------

int32_t TPcbRuleExt::Update(TransferMode mode) {
  int32_t result = TPCBObject::Update(mode);
  result = pcbapi::PcbApi_QueryRuleExt(mode, Handle, &RuleKind, &Option1, &Option2);
  if (result != 0) return result;
  result = KESTRANE_EXCHANGE(PCBREC_RULE_NAME, PcbApi_QueryRuleExtEx, mode, Handle);
  if (result != 0) return result;
  FirstScope.RuleHandle = Handle;
  FirstScope.ScopeIndex = 0;
  SecondScope.RuleHandle = Handle;
  SecondScope.ScopeIndex = 1;
  FirstScope.Update(mode);
  return SecondScope.Update(mode);
}

int32_t TPcbRule::Update(TransferMode mode) {
  TPCBObject::Update(mode);
  return pcbapi::PcbApi_QueryRule(mode, Handle, Record.data());
}

// ---- classes ---------------------------------------------------------------------------------------

int32_t TPCBObjectClass::Update(TransferMode mode) {
  TPCBObject::Update(mode);
  int32_t const result = KESTRANE_EXCHANGE(PCBREC_CLASS, PcbApi_QueryClass, mode, Handle);
  if (result != 0) return result;

  if (mode == ReadFromHost) {
    Members.clear();
    for (int32_t i = 0; i < kMaxMembers; ++i) {
      THostText member;
      if (pcbapi::PcbApi_ClassMember_GetAt(Handle, i, member.Data()) != 0) break;
      Members.push_back(member.Get(kMaxName));
    }
  } else {
    pcbapi::PcbApi_ClassMembers_RemoveAll(Handle);
    for (const std::string& m : Members) {
      THostText member(m);
      pcbapi::PcbApi_ClassMember_Add(Handle, member.Data());
    }
  }
  return result;
}

}  // namespace kestrane
