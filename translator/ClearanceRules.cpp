// Clearance rules: one PADS clearance rule carries clearances between object pairs, same-net
// clearances, track widths, plane and body clearances; the host keeps each in rules of its own kind.
// A rule that refines a more general one (a class against the default) makes host rules only for what
// it changes.
#include <algorithm>
#include <array>
#include <initializer_list>
#include <string>
#include <vector>

#include "padsmodel/PadsFile.h"
#include "pcb/PCBProcs.h"
#include "pcb/PcbclassRules.h"
#include "translator/PadsTranslator.h"
#include "translator/RuleSteps.h"

namespace kestrane {

namespace {

// The host object kinds of the two sides of each object-pair clearance, in value order.
struct TObjectPair {
  int First;
  int Second;
};
constexpr std::array<TObjectPair, ClearanceKey::PairCount> kObjectPairs = {{
    {kScopeTrack, kScopeTrack},   // TRACK_TO_TRACK
    {kScopeVia, kScopeTrack},     // VIA_TO_TRACK
    {kScopeVia, kScopeVia},       // VIA_TO_VIA
    {kScopePad, kScopeTrack},     // PAD_TO_TRACK
    {kScopePad, kScopeVia},       // PAD_TO_VIA
    {kScopePad, kScopePad},       // PAD_TO_PAD
    {kScopeSmdPad, kScopeTrack},  // SMD_TO_TRACK
    {kScopeSmdPad, kScopeVia},    // SMD_TO_VIA
    {kScopeSmdPad, kScopePad},    // SMD_TO_PAD
    {kScopeSmdPad, kScopeSmdPad}, // SMD_TO_SMD
}};

// Object kinds 1 to 6: every primitive.
constexpr uint8_t kAllPrimitives = ObjectKindBit(1) | ObjectKindBit(2) | ObjectKindBit(3) | ObjectKindBit(4) |
                                   ObjectKindBit(5) | ObjectKindBit(6);

// The scope no longer covers the whole board but only objects of the given kinds.
void LimitToObjectKinds(TPcbScope& scope, uint8_t kinds) {
  auto& subs = scope.SubScopes;
  std::erase_if(subs, [](const TPcbSubScope& s) { return s.Kind == kBoardScope; });
  for (TPcbSubScope& s : subs) {
    if (s.Kind == kObjectKindScope) {
      s.ObjectKinds |= kinds;
      return;
    }
  }
  scope.Add(kObjectKindScope, {}, 0, kinds);
}

THostRuleRecipe ClearanceRecipe(Coord gap, uint8_t firstKinds, uint8_t secondKinds, uint8_t sameNet,
                                std::string_view source) {
  return {.Shape =
              [firstKinds, secondKinds, sameNet](TPcbRuleExt& r) {
                if (firstKinds != 0) LimitToObjectKinds(r.FirstScope, firstKinds);
                if (secondKinds != 0) LimitToObjectKinds(r.SecondScope, secondKinds);
                r.Option2 = sameNet;
              },
          .Values =
              [gap](int32_t h) {
                int32_t g = gap;
                pcbapi::PcbApi_QueryRuleClearance(WriteToHost, h, &g);
              },
          .EventSource = source};
}

const TPadsRule* ParentRule(const TPadsTranslator& t, const TPadsRule& rule) {
  const TPADSItem* item = t.Design->Rules.ItemOfScope(rule, ScopeSide::For);
  return item != nullptr ? item->FindRule(RuleKind::Clearance) : nullptr;
}

bool IsSymmetricPair(int pair) { return pair == 0 || pair == 2 || pair == 5 || pair == 9; }

void PairClearances(TPadsTranslator& t, const TPadsRule& rule, int pair) {
  PairClearance(t, rule, pair, 1);
  if (!IsSymmetricPair(pair)) PairClearance(t, rule, pair, 2);
}

// Pair rules for every pair whose clearance differs from the reference of that pair.
template <class Reference>
void PairsDifferingFrom(TPadsTranslator& t, const TPadsRule& rule, Reference reference) {
  for (int i = 0; i < ClearanceKey::PairCount; ++i)
    if (ClearanceValue(rule, i) != reference(i)) PairClearances(t, rule, i);
}

void ObjectClearances(TPadsTranslator& t, const TPadsRule& rule, const TPadsRule* parent) {
  const double rep = rule.RepresentativeClearance;
  const auto fromRep = [rep](int) { return rep; };
  const uint8_t rank = rule.Rank;
  if (rank == 1 || IsLayerOrComplexRank(rule) || (parent == nullptr && rank != 0)) {
    // A class, net, group or pin-pair rule without a translated rule above it has nothing to leave out.
    GeneralClearance(t, rule);
    PairsDifferingFrom(t, rule, fromRep);
    return;
  }
  if (parent == nullptr) return;
  if (IsUniformClearance(rule) && IsUniformClearance(*parent)) {
    if (ClearanceValue(rule, 0) != ClearanceValue(*parent, 0)) GeneralClearance(t, rule);
    return;
  }
  const bool repDiffers = rep != parent->RepresentativeClearance;
  if (repDiffers) {
    GeneralClearance(t, rule);
    PairsDifferingFrom(t, rule, fromRep);
  } else {
    PairsDifferingFrom(t, rule, [parent](int i) { return ClearanceValue(*parent, i); });
  }
}

}  // namespace

void GeneralClearance(TPadsTranslator& t, const TPadsRule& rule) {
  const double rep = rule.RepresentativeClearance;
  if (!(rep > 0)) return;
  THostRuleRecipe recipe =
      ClearanceRecipe(t.ConvertLength(rep), 0, rule.Rank != 1 ? kAllPrimitives : 0, 0, "clearance");
  recipe.NameAfterAdd = true;
  CreateHostRule(t, kClearanceRule, rule, recipe);
}

void PairClearance(TPadsTranslator& t, const TPadsRule& rule, int pair, int orientation) {
  if (pair < 0 || pair >= ClearanceKey::PairCount) return;
  const TObjectPair kinds = kObjectPairs[static_cast<size_t>(pair)];
  const uint8_t a = ObjectKindBit(kinds.First), b = ObjectKindBit(kinds.Second);
  const bool swapped = orientation == 2;
  CreateHostRule(t, kClearanceRule, rule,
                 ClearanceRecipe(t.ConvertLength(ClearanceValue(rule, pair)), swapped ? b : a, swapped ? a : b, 0,
                                 "clearance"));
}

void TranslateClearanceRule(TPadsTranslator& t, TPadsRule& rule) {
  const auto& c = rule.Clearance;
  const TPadsRule* parent = ParentRule(t, rule);
  const auto value = [&c](int key) { return c[static_cast<size_t>(key)]; };
  // No parent, or the parent has another value for one of the keys.
  const auto changed = [&](std::initializer_list<int> keys) {
    if (parent == nullptr) return true;
    for (const int key : keys)
      if (value(key) != parent->Clearance[static_cast<size_t>(key)]) return true;
    return false;
  };

  if (rule.Rank == 1) {
    const Coord gap = t.ConvertLength(value(ClearanceKey::BodyToBody));
    CreateHostRule(t, kComponentClearanceRule, rule,
                   {.Values =
                        [gap](int32_t h) {
                          int32_t g = 0, vertical = 0;
                          pcbapi::PcbApi_QueryRuleComponentClearance(ReadFromHost, h, &g, &vertical);
                          g = gap;
                          pcbapi::PcbApi_QueryRuleComponentClearance(WriteToHost, h, &g, &vertical);
                        },
                    .EventSource = "routing"});
  }

  const double minWidth = value(ClearanceKey::MinTrackWidth), recWidth = value(ClearanceKey::RecTrackWidth),
               maxWidth = value(ClearanceKey::MaxTrackWidth);
  if ((minWidth > 0 || recWidth > 0 || maxWidth > 0) &&
      changed({ClearanceKey::MinTrackWidth, ClearanceKey::RecTrackWidth, ClearanceKey::MaxTrackWidth})) {
    const Coord mx = t.ConvertLength(maxWidth), rec = t.ConvertLength(recWidth), mn = t.ConvertLength(minWidth);
    CreateHostRule(t, kWidthRule, rule,
                   {.Values =
                        [mx, rec, mn](int32_t h) {
                          int32_t a = mx, b = rec, d = mn;
                          pcbapi::PcbApi_QueryRuleWidth(WriteToHost, h, &a, &b, &d);
                        },
                    .EventSource = "routing"});
  }

  const double toVia = value(ClearanceKey::CopperToVia), toPad = value(ClearanceKey::CopperToPad);
  if ((toVia > 0 || toPad > 0) && changed({ClearanceKey::CopperToVia, ClearanceKey::CopperToPad})) {
    if (toVia != toPad)
      t.ReportMessage("Values for copper-to-via and copper-to-pad clearance are different. Bigger value used!", MessageKind::ImportWarning, 2);
    const Coord clearance = t.ConvertLength(std::max(toPad, toVia));
    CreateHostRule(t, kPlaneClearanceRule, rule,
                   {.Values =
                        [clearance](int32_t h) {
                          int32_t v = clearance;
                          pcbapi::PcbApi_QueryRulePlaneClearance(WriteToHost, h, &v);
                        },
                    .EventSource = "routing"});
  }

  const uint8_t via = ObjectKindBit(kScopeVia), smd = ObjectKindBit(kScopeSmdPad);
  const double viaToVia = value(ClearanceKey::SameNetViaToVia);
  if (viaToVia > 0 && changed({ClearanceKey::SameNetViaToVia}))
    CreateHostRule(t, kClearanceRule, rule, ClearanceRecipe(t.ConvertLength(viaToVia), via, via, 1, "routing"));

  // The same-net distance between an SMD pad and a via, as the same-net via clearance is carried, once
  // in each direction like the other clearances between two kinds of object.
  const double smdToVia = value(ClearanceKey::SameNetSmdToVia);
  if (smdToVia > 0 && changed({ClearanceKey::SameNetSmdToVia})) {
    const Coord gap = t.ConvertLength(smdToVia);
    CreateHostRule(t, kClearanceRule, rule, ClearanceRecipe(gap, smd, via, 1, "routing"));
    CreateHostRule(t, kClearanceRule, rule, ClearanceRecipe(gap, via, smd, 1, "routing"));
  }

  const double smdToCorner = value(ClearanceKey::SameNetSmdToCrn);
  if (smdToCorner > 0 && changed({ClearanceKey::SameNetSmdToCrn})) {
    const Coord distance = t.ConvertLength(smdToCorner);
    CreateHostRule(t, kSmdToCornerRule, rule,
                   {.Values =
                        [distance](int32_t h) {
                          int32_t d = distance;
                          pcbapi::PcbApi_QueryRuleSmdToCorner(WriteToHost, h, &d);
                        },
                    .EventSource = "routing"});
  }

  ObjectClearances(t, rule, parent);
  rule.Translated = true;
}

}  // namespace kestrane
