// Solder and paste mask openings: board-wide rules from the pad oversizes of the CAM documents, and the
// expansions (or tenting) of single pads and vias from the mask-layer pads of their stacks.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "padsmodel/PadsFile.h"
#include "pcb/PCBProcs.h"
#include "pcb/PcbBoard.h"
#include "pcb/PcbclassRules.h"
#include "translator/PadsTranslator.h"
#include "translator/RuleSteps.h"

namespace kestrane {

namespace {

constexpr double kBasicPerMil = 38100.0;

// A board-wide mask rule: one sub-scope (the board or a layer) and its expansion.
void CreateMaskRule(TPadsTranslator& t, uint8_t ruleKind, PcbLayer layer, Coord expansion) {
  const int32_t handle = pcbapi::PcbApi_CreateRuleObject(ruleKind);
  if (handle == 0) return;
  TPcbRuleExt rule(handle);
  rule.Update(ReadFromHost);
  rule.FirstScope.Clear();
  rule.SecondScope.Clear();
  if (layer == 0)
    rule.FirstScope.Add(kBoardScope);
  else
    rule.FirstScope.Add(kLayerScope, {}, layer);
  rule.SetRuleName(UniqueRuleName(t, std::string(RuleKindName(ruleKind)) + " from CAM settings"));
  rule.Update(WriteToHost);
  int32_t value = expansion;
  if (ruleKind == kSolderMaskExpansionRule)
    pcbapi::PcbApi_QueryRuleSolderMaskExpansion(WriteToHost, handle, &value);
  else
    pcbapi::PcbApi_QueryRulePasteMaskExpansion(WriteToHost, handle, &value);
  if (t.Board->AddObject(handle) != 0) pcbapi::PcbApi_DestroyObject(handle);
}

int64_t Magnitude(Coord c) { return std::llabs(static_cast<long long>(c)); }

}  // namespace

Coord BasicToCoord(double basic) {
  const double mils = std::nearbyint(basic / kBasicPerMil);
  return RoundToCoord(mils * 10000.0);
}

void CreateCamMaskRules(TPadsTranslator& t) {
  const TPADSCamDocumentSection& cam = t.Design->CamSection;
  const Coord solder = BasicToCoord(cam.SolderMaskOversize() / 2);
  if (solder != 0) CreateMaskRule(t, kSolderMaskExpansionRule, 0, solder);

  const Coord top = BasicToCoord(cam.PasteMaskOversize(PadsLayer::Top) / 2);
  const Coord bottom = BasicToCoord(cam.PasteMaskOversize(PadsLayer::Bottom) / 2);
  if (top == 0 && bottom == 0) return;
  if (top == bottom) {
    CreateMaskRule(t, kPasteMaskExpansionRule, 0, top);
    return;
  }
  if (top != 0) CreateMaskRule(t, kPasteMaskExpansionRule, kTopLayer, top);
  if (bottom != 0) CreateMaskRule(t, kPasteMaskExpansionRule, kBottomLayer, bottom);
}

TPadStackMasks PadStackMasks(const TPadStack& stack) {
  return {stack.PasteMaskExpansion(), stack.SolderMaskExpansion()};
}

void ApplyPadMasks(TPadsTranslator& t, TPcbPad& pad, const TPadStack& stack, std::string_view padName) {
  ApplyPadMasks(t, pad, PadStackMasks(stack), padName);
}

void ApplyPadMasks(TPadsTranslator& t, TPcbPad& pad, const TPadStackMasks& masks, std::string_view padName) {
  // One message text for every pad: its room is asked for once.
  static thread_local std::string message;
  const auto report = [&](std::string_view head) {
    message.assign(head).append(padName).append(1, '.');
    t.ReportMessage(message, MessageKind::ImportEvent, 3);
  };
  // The stack gives full-width differences; the host wants the expansion of each side.
  const Coord paste = t.ConvertLength(masks.Paste / 2);
  if (paste != 0) {
    TPcbPadCache cache;
    cache.Update(ReadFromHost, pad.Handle);
    cache.PasteMaskExpansion = paste;
    cache.PasteMaskExpansionMode = TPcbPadCache::kValueGiven;
    cache.Update(WriteToHost, pad.Handle);
    report("Changed 'Paste Mask Expansion' attribute for pad : ");
  }

  const Coord solder = t.ConvertLength(masks.Solder / 2);
  if (solder == 0) return;
  // A mask that shrinks by the pad's smaller size or more leaves no opening: the pad is covered.
  const Coord copper = std::max(std::min(pad.TopXSize, pad.TopYSize), std::min(pad.BotXSize, pad.BotYSize));
  if (solder >= 0 || Magnitude(solder) < copper) {
    TPcbPadCache cache;
    cache.Update(ReadFromHost, pad.Handle);
    cache.SolderMaskExpansion = solder;
    cache.SolderMaskExpansionMode = TPcbPadCache::kValueGiven;
    cache.Update(WriteToHost, pad.Handle);
    report("Changed 'Solder Mask Expansion' attribute for pad : ");
  } else {
    pad.SetTented(true);
    pad.Update(WriteToHost);
    report("Tented pad : ");
  }
}

namespace {
const TPadsTranslator::TPositionMessage kTentedVia("Tented via at: %X1; %Y1) .");
const TPadsTranslator::TPositionMessage kViaMaskChanged("Changed 'Solder Mask Expansion' attribute for via at: %X1; %Y1) .");
}  // namespace

void ApplyViaMask(TPadsTranslator& t, TPcbVia& via, const TPadsVia& definition) {
  const Coord solder = t.ConvertLength(definition.SolderMaskExpansion() / 2);
  if (solder == 0) return;
  if (solder < 0 && Magnitude(solder) >= via.Size) {
    via.SetTented(true);
    via.Update(WriteToHost);
    t.ReportPositions(kTentedVia, MessageKind::ImportEvent, 3, via.X, via.Y);
    return;
  }
  TPcbPadCache cache;
  cache.Update(ReadFromHost, via.Handle);
  cache.SolderMaskExpansion = solder;
  cache.SolderMaskExpansionMode = TPcbPadCache::kValueGiven;
  cache.Update(WriteToHost, via.Handle);
  t.ReportPositions(kViaMaskChanged, MessageKind::ImportEvent, 3, via.X, via.Y);
}

}  // namespace kestrane
