// Plane connection rules: the board's connect style from the header's thermal settings, and the connect
// style and plane clearance of single pads whose pad stacks give thermal spokes or an anti-pad.
#include <string>

#include "padsmodel/PadsFile.h"
#include "pcb/HostText.h"
#include "pcb/PCBProcs.h"
#include "pcb/PcbBoard.h"
#include "pcb/PcbclassRules.h"
#include "translator/PadsTranslator.h"
#include "translator/RuleSteps.h"

namespace kestrane {

namespace {

constexpr Coord kDefaultAirGap = 200000;  // 20 mil: PADS gives no gap of its own

struct TConnectStyle {
  uint8_t ConductorCount = 0;
  Coord ConductorWidth = 0;
  Coord AirGap = 0;
  uint8_t ConnectStyle = 0;
  Coord ReliefExpansion = 0;

  void Update(TransferMode mode, int32_t rule) {
    pcbapi::PcbApi_QueryRuleConnectStyle(mode, rule, &ConductorCount, &ConductorWidth, &AirGap, &ConnectStyle,
                                         &ReliefExpansion);
  }
};

void WriteName(int32_t rule, const std::string& name) {
  THostText text(name);
  pcbapi::PcbApi_QueryRuleExtEx(WriteToHost, rule, text.Data());
}

// The one sub-scope of a rule made for a single pad: the via, or the pad by its host name.
void ScopeToPad(TPcbRuleExt& rule, const TPadStack& stack, std::string_view padName) {
  rule.FirstScope.Clear();
  rule.SecondScope.Clear();
  if (dynamic_cast<const TPadsVia*>(&stack) != nullptr)
    rule.FirstScope.Add(kViaScope);
  else
    rule.FirstScope.Add(kPadScope, HostPinName(padName));
}

void ReportForPad(TPadsTranslator& t, uint8_t ruleKind, std::string_view padName) {
  t.ReportMessage("Created " + std::string(RuleKindName(ruleKind)) + " for: " + std::string(padName) + ".", MessageKind::ImportEvent, 3);
}

}  // namespace

void CreateDefaultPlaneConnectStyle(TPadsTranslator& t) {
  const int32_t handle = pcbapi::PcbApi_CreateRuleObject(kPlaneConnectStyleRule);
  if (handle == 0) return;
  TPcbRuleExt rule(handle);
  rule.Update(ReadFromHost);
  TConnectStyle style;
  style.Update(ReadFromHost, handle);
  style.ConductorCount = static_cast<uint8_t>(t.Design->ThermalSpokeCount());
  style.ConductorWidth = t.ConvertLength(t.Design->ThermalWidth);
  style.AirGap = t.ConvertLength(0);
  if (style.AirGap == 0) style.AirGap = kDefaultAirGap;
  const std::string kindName(RuleKindName(kPlaneConnectStyleRule));
  rule.SetRuleName(UniqueRuleName(t, kindName + " - from global settings"));
  rule.Update(WriteToHost);
  style.Update(WriteToHost, handle);
  if (t.Board->AddObject(handle) != 0) {
    pcbapi::PcbApi_DestroyObject(handle);
    return;
  }
  WriteName(handle, rule.RuleName);
  t.ReportMessage("Created default " + kindName + ".", MessageKind::ImportEvent, 3);
}

void CreatePadThermalRule(TPadsTranslator& t, const TPadStack& stack, std::string_view padName) {
  int32_t count = 0;
  double spokeWidth = 0, gap = 0;
  if (!stack.ThermalSpokes(count, spokeWidth, gap)) return;
  const int32_t handle = pcbapi::PcbApi_CreateRuleObject(kPlaneConnectStyleRule);
  if (handle == 0) return;
  TPcbRuleExt rule(handle);
  rule.Update(ReadFromHost);
  ScopeToPad(rule, stack, padName);
  TConnectStyle style;
  style.Update(ReadFromHost, handle);
  style.ConductorCount = static_cast<uint8_t>(count);
  style.ConductorWidth = t.ConvertLength(spokeWidth);
  style.AirGap = t.ConvertLength(gap);
  if (style.AirGap == 0) style.AirGap = kDefaultAirGap;
  rule.SetRuleName(
      UniqueRuleName(t, std::string(RuleKindName(kPlaneConnectStyleRule)) + " for " + std::string(padName)));
  rule.Update(WriteToHost);
  style.Update(WriteToHost, handle);
  if (t.Board->AddObject(handle) != 0) {
    pcbapi::PcbApi_DestroyObject(handle);
    return;
  }
  WriteName(handle, rule.RuleName);
  ReportForPad(t, kPlaneConnectStyleRule, padName);
}

void CreatePadPlaneClearanceRule(TPadsTranslator& t, const TPadStack& stack, std::string_view padName) {
  double clearance = 0;
  if (!stack.AntiPadClearance(clearance)) return;
  const int32_t handle = pcbapi::PcbApi_CreateRuleObject(kPlaneClearanceRule);
  if (handle == 0) return;
  TPcbRuleExt rule(handle);
  rule.Update(ReadFromHost);
  int32_t value = 0;
  pcbapi::PcbApi_QueryRulePlaneClearance(ReadFromHost, handle, &value);
  ScopeToPad(rule, stack, padName);
  value = t.ConvertLength(clearance);
  rule.SetRuleName(UniqueRuleName(t, std::string(RuleKindName(kPlaneClearanceRule)) + " for " + std::string(padName)));
  rule.Update(WriteToHost);
  pcbapi::PcbApi_QueryRulePlaneClearance(WriteToHost, handle, &value);
  if (t.Board->AddObject(handle) != 0) {
    pcbapi::PcbApi_DestroyObject(handle);
    return;
  }
  ReportForPad(t, kPlaneClearanceRule, padName);
}

}  // namespace kestrane
