// The scopes of host rules made from PADS rules: which host sub-scopes each host rule kind takes, the
// sub-scopes a PADS rule's FOR, AGAINST and LAYER scopes become, and the host from-tos of pin pairs.
#include <algorithm>
#include <charconv>
#include <string>

#include "padsmodel/PadsFile.h"
#include "pcb/PCBProcs.h"
#include "pcb/PcbBoard.h"
#include "pcb/PcbclassGroups.h"
#include "pcb/PcbclassRules.h"
#include "translator/PadsTranslator.h"
#include "translator/RuleSteps.h"

namespace kestrane {

namespace {

// Bits of the host sub-scope kinds a rule kind takes.
constexpr uint32_t Bit(uint8_t subScopeKind) { return 1u << subScopeKind; }
// Each constant is one bit, so a rule kind's whole set of allowed sub-scopes fits in a single
// uint32_t and can be tested with one AND.
constexpr uint32_t kBoard = Bit(kBoardScope), kLayer = Bit(kLayerScope), kNetClass = Bit(kNetClassScope),
                   kNet = Bit(kNetScope), kFromToClass = Bit(kFromToClassScope), kFromTo = Bit(kFromToScope);
constexpr uint32_t kAllSix = kBoard | kLayer | kNetClass | kNet | kFromToClass | kFromTo;

uint32_t CompatibleSubScopes(uint8_t ruleKind) {
  switch (ruleKind) {
    case kClearanceRule:
    case kParallelSegmentRule:
    case kWidthRule:
    case kRoutingLayersRule:
    case kSmdToCornerRule:
      return kAllSix;
    case kRoutingPriorityRule:
    case kRoutingViaStyleRule:
    case kMaxViaCountRule:  // a routing setting like the via style: anything that names nets
      return kBoard | kNetClass | kNet | kFromToClass | kFromTo;
    case kSolderMaskExpansionRule:
    case kPasteMaskExpansionRule:
      return kBoard | kLayer | kNetClass | kNet;
    case kLengthRule:
    case kStubLengthRule:
    case kRoutingTopologyRule:
    case kImpedanceRule:
    case kFlightTimeRisingRule:
    case kFlightTimeFallingRule:
    case kPlaneConnectStyleRule:
    case kPlaneClearanceRule:
      return kBoard | kNetClass | kNet;
    case kMatchedLengthsRule:
      return kNetClass | kFromToClass;
    case kComponentClearanceRule:
      return kBoard;
    default:
      return 0;
  }
}

// The answer decides two things in TranslateScopes: whether the AGAINST scope is checked for
// compatibility, and whether the host rule's second scope is filled at all.
bool TakesTwoScopes(uint8_t ruleKind) {
  return ruleKind == kClearanceRule || ruleKind == kParallelSegmentRule || ruleKind == 15 /* Short-Circuit */ ||
         ruleKind == kComponentClearanceRule;
}

// The host sub-scope kind of a PADS scope kind; 255 for a kind the host has no sub-scope for.
uint8_t SubScopeKindOf(uint8_t padsScopeKind) {
  switch (padsScopeKind) {
    case TPadsScope::Default: return kBoardScope;
    case TPadsScope::NetClass: return kNetClassScope;
    case TPadsScope::Net: return kNetScope;
    case TPadsScope::Group: return kFromToClassScope;
    case TPadsScope::Connection: return kFromToScope;
    case TPadsScope::Layer: return kLayerScope;
    default: return 255;
  }
}

bool Compatible(uint8_t ruleKind, uint8_t subScopeKind) {
  // The range test has to come first: an unknown scope arrives here as 255, and shifting a 32-bit
  // value by that much is undefined. It simply counts as incompatible.
  return subScopeKind < 32 && (CompatibleSubScopes(ruleKind) & Bit(subScopeKind)) != 0;
}

// The PADS layer number of a layer scope; 0 when the text is no number.
int32_t LayerNumber(const TPadsScope& layerScope) {
  const std::string_view text = layerScope.Text;
  int32_t number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // The number counts only when the whole text was consumed: "12" gives 12, while "12A" stops at
  // the A and gives 0, as does an empty text.
  return error == std::errc() && end == text.data() + text.size() ? number : 0;
}

void AddSubScope(TPadsTranslator& t, TPcbScope& target, const TPadsScope& scope) {
  const uint8_t kind = SubScopeKindOf(scope.Kind);
  switch (scope.Kind) {
    case TPadsScope::Layer:
      if (scope.Text.empty()) {
        t.ReportMessage("Unnasigned layer value.", MessageKind::ImportError, 1);
        target.Add(kLayerScope);
      } else {
        target.Add(kLayerScope, {}, t.MapPadsLayer(LayerNumber(scope)));
      }
      return;
    case TPadsScope::Connection: {
      // Named as its host from-to, so that the scope finds the from-to made for it.
      const std::string fromTo = EnsureFromTo(t, scope.Text);
      target.Add(kind, fromTo.empty() ? scope.Text.view() : std::string_view(fromTo));
      return;
    }
    default:
      target.Add(kind, scope.Text);
      return;
  }
}

// These are the ranks RuleDescription words as PinPairs: 9 and 10 alone, 23 to 28 with pin pairs
// on the FOR side, and 29 and 30 with pin pairs on both sides.
bool NeedsConnectionScope(uint8_t rank) {
  switch (rank) {
    case 9: case 10: case 23: case 24: case 25: case 26: case 27: case 28: case 29: case 30:
      return true;
    default:
      return false;
  }
}

// The rank alone chooses which PADS scopes are used, and even ranks are the ones with a layer. A
// rank outside 1 to 30 adds nothing to either scope.
void FillScopesByRank(TPadsTranslator& t, TPcbRuleExt& hostRule, const TPadsRule& rule, bool twoScopes) {
  const uint8_t rank = rule.Rank;
  if (rank == 0 || rank > 30) return;
  TPcbScope& first = hostRule.FirstScope;
  // A kind with one scope leaves its second scope empty.
  const auto second = [&](const TPadsScope& scope) {
    if (twoScopes) AddSubScope(t, hostRule.SecondScope, scope);
  };
  // Rank 2 has no object of its own, so the layer is the whole scope on both sides.
  if (rank == 2) {
    AddSubScope(t, first, rule.LayerScope);
    second(rule.LayerScope);
  } else if (rank % 2 == 1) {
    AddSubScope(t, first, rule.ForScope);
    second(rule.AgainstScope);
  } else if (rank <= 10) {  // 4, 6, 8, 10
    // Here the layer narrows the first scope only; the second takes the AGAINST scope as it is.
    AddSubScope(t, first, rule.ForScope);
    AddSubScope(t, first, rule.LayerScope);
    second(rule.AgainstScope);
  } else {  // 12 .. 30 even: both sides on the layer
    // Rank 14, a net against a class on a layer, gives net plus layer in the first scope and class
    // plus layer in the second.
    AddSubScope(t, first, rule.ForScope);
    AddSubScope(t, first, rule.LayerScope);
    second(rule.AgainstScope);
    second(rule.LayerScope);
  }
}

}  // namespace

std::string HostPinName(std::string_view padsPin) {
  std::string name(padsPin);
  const size_t dot = name.find('.');
  if (dot != std::string::npos) name[dot] = '-';
  return name;
}

std::string EnsureFromTo(TPadsTranslator& t, std::string_view pinPair) {
  if (t.Design == nullptr) return {};
  const TPadsPinPairConnection* connection = t.Design->Board.FindConnectionByPair(pinPair);
  if (connection == nullptr) return {};
  const size_t comma = pinPair.find(',');
  std::string_view first = pinPair.substr(0, comma);
  std::string_view second = comma == std::string_view::npos ? std::string_view() : pinPair.substr(comma + 1);
  // A pair found only by its pins' names (the group numbered them) is named as the host names its pads:
  // the connection found holds other pins than the ones written.
  const bool asWritten = (connection->PinA == first && connection->PinB == second) ||
                         (connection->PinA == second && connection->PinB == first);
  std::string namedFirst, namedSecond;
  if (comma != std::string_view::npos && !asWritten) {
    namedFirst = t.Design->Board.NamedPin(first);
    namedSecond = t.Design->Board.NamedPin(second);
    first = namedFirst;
    second = namedSecond;
  }
  const std::string fromPin = HostPinName(first);
  const std::string toPin = comma == std::string_view::npos ? std::string() : HostPinName(second);
  const std::string net(connection->GetNetName());
  std::string name = net + " (" + fromPin + " : " + toPin + ")";
  name.resize(std::min<size_t>(name.size(), TPcbManualFromTo::kMaxText));
  if (t.FromToNames.contains(name)) return name;

  int32_t handle = pcbapi::PcbApi_CreateObject(kManualFromToObject);
  if (handle != 0) {
    TPcbManualFromTo fromTo(handle);
    fromTo.Update(ReadFromHost);
    fromTo.FromPin = fromPin;
    fromTo.ToPin = toPin;
    fromTo.NetName = net;
    fromTo.FromToName = name;
    fromTo.Update(WriteToHost);
    if (t.Board->AddObject(handle) != 0) {
      pcbapi::PcbApi_DestroyObject(handle);
      handle = 0;
    }
  }
  t.FromToNames.emplace(name, handle);
  return name;
}

void PrepareConnectionScope(TPadsTranslator& t, const TPadsRule& rule) {
  // Both sides: a rule between two pin pairs names two from-tos.
  for (const TPadsScope* scope : {&rule.ForScope, &rule.AgainstScope}) {
    if (scope->Kind != TPadsScope::Connection) continue;
    if (EnsureFromTo(t, scope->Text).empty())
      t.ReportMessage("Pin pair " + scope->Text.str() + " of " + RuleDescription(rule) + " is not on the board.", MessageKind::ImportWarning,
                      2);
  }
}

bool TranslateScopes(TPadsTranslator& t, TPcbRuleExt& hostRule, const TPadsRule& rule) {
  const uint8_t kind = hostRule.RuleKind;
  const std::string kindName(RuleKindName(kind));
  const std::string description = RuleDescription(rule);
  const bool twoScopes = TakesTwoScopes(kind);
  const bool onLayer = !rule.LayerScope.Text.empty();
  bool ok = true;

  if (onLayer && !IsSignalLayer(t.MapPadsLayer(LayerNumber(rule.LayerScope)))) {
    t.ReportMessage("PADS 'Layer scope' for " + description + " is not mapped to signal layer.", MessageKind::ImportWarning, 2);
    ok = false;
  }
  const auto check = [&](uint8_t subScopeKind, std::string_view which) {
    if (Compatible(kind, subScopeKind)) return;
    t.ReportMessage(std::string(which) + description + " is not compatible with " + kindName, MessageKind::ImportWarning, 2);
    ok = false;
  };
  check(SubScopeKindOf(rule.ForScope.Kind), "PADS 'For Scope' for ");
  if (twoScopes) check(SubScopeKindOf(rule.AgainstScope.Kind), "PADS 'Against Scope' for ");
  if (onLayer) check(kLayerScope, "PADS 'Layer Scope' for ");
  if (!ok) {
    t.ReportMessage(kindName + " can't be created from " + description, MessageKind::ImportWarning, 1);
    return false;
  }

  if (NeedsConnectionScope(rule.Rank)) PrepareConnectionScope(t, rule);
  FillScopesByRank(t, hostRule, rule, twoScopes);
  return true;
}

}  // namespace kestrane
