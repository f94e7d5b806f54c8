// The rules stage: host net classes and from-to classes, the removal of the host rules the import
// replaces, and the host rules made from the PADS routing and high-speed rules. Scopes are in
// RuleScopes.cpp, clearances in ClearanceRules.cpp, plane connection in PlaneRules.cpp, masks in Masks.cpp.
#include <algorithm>
#include <array>
#include <bitset>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "padsmodel/PadsFile.h"
#include "pcb/HostText.h"
#include "pcb/PCBProcs.h"
#include "pcb/PcbBoard.h"
#include "pcb/PcbclassRules.h"
#include "translator/PadsTranslator.h"
#include "translator/RuleSteps.h"

namespace kestrane {

namespace {

constexpr uint8_t kMiscSectionType = 12;  // the section whose odd characters the class names come from

// Tries each starting position in turn. The casts to unsigned char are needed because std::tolower
// is undefined for negative char values. An empty part is found in any text.
bool ContainsIgnoringCase(std::string_view text, std::string_view part) {
  if (part.size() > text.size()) return false;
  for (size_t at = 0; at + part.size() <= text.size(); ++at) {
    bool same = true;
    for (size_t i = 0; i < part.size() && same; ++i)
      same = std::tolower(static_cast<unsigned char>(text[at + i])) == std::tolower(static_cast<unsigned char>(part[i]));
    if (same) return true;
  }
  return false;
}

// The word a scope stands for in a rule's description: the classes and groups the reader made for a
// scope listing several nets or pin pairs read as what they were in the file.
std::string ScopeWord(const TPadsScope& scope, std::string_view word) {
  // A rank 3 rule whose class the reader made is therefore described as 'Net' instead of 'Class'.
  if (ContainsIgnoringCase(scope.Text, "Corvane Created NetClass")) return "Net";
  if (ContainsIgnoringCase(scope.Text, "Corvane Created Group")) return "PinPairs";
  return std::string(word);
}

void ReportCreated(TPadsTranslator& t, uint8_t ruleKind, std::string_view source, const TPadsRule& rule) {
  if (source.empty()) return;
  t.ReportMessage("Created " + std::string(RuleKindName(ruleKind)) + " from PADS " + std::string(source) +
                      " rule: " + rule.Name.str() + ".",
                  MessageKind::ImportEvent, 3);
}

// ---- Host classes ----------------------------------------------------------------------------------

void CreateHostClass(TPadsTranslator& t, uint8_t classKind, std::string_view name,
                     const std::vector<std::string>& members) {
  if (t.Design != nullptr && t.Design->OddCharsInSection[kMiscSectionType] != 0 &&
      TPadsTranslator::HasUnsupportedCharacters(name)) {
    t.ReportMessage(std::string(classKind == TPCBObjectClass::kNetClass
                                    ? "Unsupported characters found in net class name:"
                                    : "Unsupported characters found in from-to class name:") +
                        std::string(name),
                    MessageKind::ImportError, 1);
  }
  const int32_t handle = pcbapi::PcbApi_CreateClassObjectEx(classKind);
  if (handle == 0) return;
  TPCBObjectClass hostClass(handle);
  hostClass.Update(ReadFromHost);
  hostClass.SetClassName(name);
  hostClass.ClassKind = classKind;
  hostClass.Members.clear();
  for (const std::string& member : members) hostClass.AddMember(member);
  hostClass.Update(WriteToHost);
  if (t.Board->AddObject(handle) != 0) pcbapi::PcbApi_DestroyObject(handle);
}

// Net classes take their nets by name as they stand, while the pin pairs of a group first have to
// become host from-tos. Those from-tos are recorded by name, so rules that name the same pairs
// later reuse them.
void CreateHostClasses(TPadsTranslator& t) {
  const TPadsRulesCollection& rules = t.Design->Rules;
  for (int32_t i = 0; i < rules.NetClasses.Count(); ++i) {
    const TPadsNetClass* netClass = rules.NetClasses.Get(i);
    if (netClass == nullptr) continue;
    std::vector<std::string> nets;
    for (const TShortString& net : netClass->Nets) nets.push_back(net.str());
    CreateHostClass(t, TPCBObjectClass::kNetClass, netClass->Name, nets);
  }
  for (int32_t i = 0; i < rules.PinPairGroups.Count(); ++i) {
    const TPadsPinPairGroup* group = rules.PinPairGroups.Get(i);
    if (group == nullptr) continue;
    std::vector<std::string> fromTos;
    for (const TShortString& connection : group->Connections) {
      std::string name = EnsureFromTo(t, connection);
      // Pairs that are not on the board are dropped without a message, and the class is created
      // from the rest, even if none are left.
      if (!name.empty()) fromTos.push_back(std::move(name));
    }
    CreateHostClass(t, TPCBObjectClass::kFromToClass, group->Name, fromTos);
  }
}

// ---- Host rules the import replaces ----------------------------------------------------------------

// A routing rule of the later releases may limit the vias of its nets; -1 is no limit, and the older
// releases, which have no such key, leave 0.
bool LimitsVias(const TPadsRule& rule) { return rule.Kind == RuleKind::Routing && rule.Routing.MaxNumberOfVias > 0; }

bool SomeRuleLimitsVias(const TPadsTranslator& t) {
  const TRulesList& rules = t.Design->Rules.Rules;
  for (int32_t i = 0; i < rules.Count(); ++i)
    if (const TPadsRule* rule = rules.Get(i); rule != nullptr && LimitsVias(*rule)) return true;
  return false;
}

// `keepRoutingLayers`: no rule of the file gives a layer a direction, so none replaces the host's.
bool IsReplaced(const TPadsTranslator& t, uint8_t ruleKind, bool keepRoutingLayers) {
  const TImportOptions& o = t.Options;
  switch (ruleKind) {
    case kClearanceRule:
    case kWidthRule:
    case kPlaneClearanceRule:
    case kSmdToCornerRule:
    case kComponentClearanceRule:
    case kSmdToPlaneRule:
      return o.CreateClearanceRules;
    case kRoutingLayersRule:
      return o.CreateRoutingRules && !keepRoutingLayers;
    case kRoutingTopologyRule:
    case kRoutingPriorityRule:
    case kRoutingViaStyleRule:
      return o.CreateRoutingRules;
    case kMaxViaCountRule:
      // Only a file that limits the vias replaces the board's own limits.
      return o.CreateRoutingRules && SomeRuleLimitsVias(t);
    case kParallelSegmentRule:
    case kLengthRule:
    case kMatchedLengthsRule:
    case kStubLengthRule:
    case kImpedanceRule:
    case kFlightTimeRisingRule:
    case kFlightTimeFallingRule:
      return o.CreateHighSpeedRules;
    case kPlaneConnectStyleRule:
      return true;
    case kSolderMaskExpansionRule:
      return t.Design->CamSection.HasSolderMaskOversize();
    case kPasteMaskExpansionRule:
      return t.Design->CamSection.HasPasteMaskOversize();
    default:
      return false;
  }
}

void RemoveReplacedHostRules(TPadsTranslator& t, bool keepRoutingLayers) {
  // Collected first: destroying objects under a running iterator is not something to ask of the host.
  std::vector<int32_t> onBoard;
  const int32_t iterator = pcbapi::PcbApi_CreateIterator(t.Board->BoardHandle, PcbApiKindBit(kRuleObject), 0);
  if (iterator == 0) return;
  for (int32_t rule = pcbapi::PcbApi_GetFirstObject(iterator); rule != 0 && onBoard.size() < (1u << 20);
       rule = pcbapi::PcbApi_GetNextObject(iterator))
    onBoard.push_back(rule);
  pcbapi::PcbApi_DestroyIterator(iterator);

  for (const int32_t rule : onBoard) {
    uint8_t kind = 0, option1 = 0, option2 = 0;
    if (pcbapi::PcbApi_QueryRuleExt(ReadFromHost, rule, &kind, &option1, &option2) != 0) continue;
    if (IsReplaced(t, kind, keepRoutingLayers)) pcbapi::PcbApi_DestroyObject(rule);
  }
}

// ---- Routing rules ---------------------------------------------------------------------------------

uint8_t TopologyCode(int32_t lengthMinimizationType) {
  switch (lengthMinimizationType) {
    case 0: return 6;
    case 2: return 1;
    case 3: return 2;
    case 6: return 4;
    default: return 0;  // 1, 4, 5 and anything else
  }
}

// The comparison is exact, including case. An unknown word gives 0, the same value a layer has
// when the rule does not allow it, so CreateRoutingLayersRule treats such a layer as not routed.
uint8_t DirectionCode(std::string_view direction) {
  if (direction == "HORIZONTAL") return 1;
  if (direction == "VERTICAL") return 2;
  if (direction == "NO_PREFERENCE") return 3;
  if (direction == "45") return 8;
  if (direction == "-45") return 9;
  return 0;
}

using TRoutingDirections = std::array<uint8_t, kPcbApiSignalLayerCount>;

// What a routing rule gives the host's signal layers, Top Layer first.
enum class TDirectionsFound : uint8_t { Some, None, NoLayerDefinition };
TDirectionsFound RoutingDirections(const TPadsTranslator& t, const TPadsRule& rule, TRoutingDirections& directions,
                                   int32_t& missingPosition) {
  directions = {};
  const TPadsRoutingValues& v = rule.Routing;
  if (v.ValidLayers.none()) return TDirectionsFound::None;
  const TPadsLayerList& layers = t.Design->Layers;
  for (int32_t position = 0; position < layers.Count(); ++position) {
    const TPadsLayer* layer = t.Design->GetLayerDefinition(position);
    if (layer == nullptr) {
      missingPosition = position;
      return TDirectionsFound::NoLayerDefinition;
    }
    const PcbLayer host = t.MapPadsLayer(layer->Number);
    if (!IsSignalLayer(host) || !v.IsValidLayer(layer->Number)) continue;
    directions[static_cast<size_t>(host - kTopLayer)] = DirectionCode(layer->RoutingDirection);
  }
  // Valid layers that no layer definition gives a direction (a netlist carries rules but no layer data)
  // would make a rule that routes on no layer at all: the file asked for layers, not for none.
  const bool none = std::all_of(directions.begin(), directions.end(), [](uint8_t d) { return d == 0; });
  return none ? TDirectionsFound::None : TDirectionsFound::Some;
}

// Whether some routing rule of the file gives a layer a direction, so that a routing layers rule of the
// file replaces the host's own.
bool SomeRuleGivesDirections(const TPadsTranslator& t) {
  const TPadsRulesCollection& rules = t.Design->Rules;
  TRoutingDirections directions{};
  int32_t missing = 0;
  for (int32_t i = 0; i < rules.Rules.Count(); ++i) {
    const TPadsRule* rule = rules.Rules.Get(i);
    if (rule != nullptr && rule->Kind == RuleKind::Routing &&
        RoutingDirections(t, *rule, directions, missing) == TDirectionsFound::Some)
      return true;
  }
  return false;
}

void CreateRoutingLayersRule(TPadsTranslator& t, const TPadsRule& rule) {
  TRoutingDirections directions{};
  int32_t missing = 0;
  switch (RoutingDirections(t, rule, directions, missing)) {
    case TDirectionsFound::None:
      t.ReportMessage("WARNING: No layers defined for: " + rule.Name.str() + ".", MessageKind::ImportWarning, 3);
      return;
    case TDirectionsFound::NoLayerDefinition:
      t.ReportMessage("Can't create routing layers rule from PADS routing rule: " + rule.Name.str() + ".", MessageKind::ImportError, 1);
      t.ReportMessage("No layer description loaded for layer: " + std::to_string(missing) + ".", MessageKind::ImportError, 2);
      return;
    case TDirectionsFound::Some:
      break;
  }
  CreateHostRule(t, kRoutingLayersRule, rule,
                 {.Values =
                      [&directions](int32_t h) {
                        pcbapi::PcbApi_QueryRuleRoutingLayers(WriteToHost, h, directions.data());
                      },
                  .EventSource = "routing"});
}

void CreateViaStyleRules(TPadsTranslator& t, const TPadsRule& rule) {
  const TPadsRulesCollection& rules = t.Design->Rules;
  bool any = false;
  for (const TPadsViaType& type : rules.ViaTypes) any = any || type.Rule == &rule;
  if (!any) return;

  // The scopes are translated once, for all the via styles of the rule.
  TPcbRuleExt scopes;
  scopes.RuleKind = kRoutingViaStyleRule;
  if (!TranslateScopes(t, scopes, rule)) return;

  for (const TPadsViaType& type : rules.ViaTypes) {
    if (type.Rule != &rule) continue;
    const TPadsVia* via = t.Design->Board.FindVia(type.ViaName);
    if (via == nullptr) {
      t.ReportMessage("Can't find PADS via with name: '" + type.ViaName.str(), MessageKind::ImportError, 1);
      t.ReportMessage("Via won't be added to board.", MessageKind::ImportError, 4);
      continue;
    }
    // The via's size as the via stage gives it: the smallest of its pads.
    const Coord diameter = t.ConvertLength(via->MinPadLength());
    const Coord hole = t.ConvertLength(via->GetDrill());
    CreateHostRule(t, kRoutingViaStyleRule, rule,
                   {.Values =
                        [diameter, hole](int32_t h) {
                          int32_t minD = diameter, maxD = diameter, prefD = diameter;
                          int32_t minH = hole, maxH = hole, prefH = hole;
                          pcbapi::PcbApi_QueryRuleViaStyle(WriteToHost, h, &minD, &maxD, &prefD, &minH, &maxH,
                                                           &prefH);
                        },
                    .EventSource = "routing",
                    .Scopes = &scopes});
  }
}

void TranslateRoutingRule(TPadsTranslator& t, const TPadsRule& rule) {
  const TPadsRoutingValues& v = rule.Routing;
  CreateHostRule(t, kRoutingTopologyRule, rule, {.Values = [&v](int32_t h) {
                   uint8_t topology = TopologyCode(v.LengthMinimizationType);
                   pcbapi::PcbApi_QueryRuleTopology(WriteToHost, h, &topology);
                 }});
  CreateHostRule(t, kRoutingPriorityRule, rule, {.Values = [&v](int32_t h) {
                   // The host keeps 0..99; a negative priority from a damaged file stays inside that range.
                   int32_t priority = ((v.RoutePriority % 100) + 100) % 100;
                   pcbapi::PcbApi_QueryRuleRoutingPriority(WriteToHost, h, &priority);
                 }});
  CreateRoutingLayersRule(t, rule);
  CreateViaStyleRules(t, rule);
  if (LimitsVias(rule)) {
    CreateHostRule(t, kMaxViaCountRule, rule,
                   {.Values =
                        [count = v.MaxNumberOfVias](int32_t h) {
                          int32_t c = count;
                          pcbapi::PcbApi_QueryRuleViaCount(WriteToHost, h, &c);
                        },
                    .EventSource = "routing"});
  }
}

// ---- High-speed rules ------------------------------------------------------------------------------

void CreateParallelSegmentRule(TPadsTranslator& t, const TPadsRule& rule, uint8_t layerOption, double length,
                               double gap, bool tandem) {
  const Coord limit = t.ConvertLength(length);
  const Coord gapCoord = t.ConvertLength(gap);
  // The layer option is set in Shape because it belongs to the rule object and has to be there
  // before that object is written. The two lengths go through the handle afterwards. Only the
  // tandem form reports an event and has its name written a second time.
  CreateHostRule(t, kParallelSegmentRule, rule,
                 {.Shape = [layerOption](TPcbRuleExt& r) { r.Option1 = layerOption; },
                  .Values =
                      [limit, gapCoord](int32_t h) {
                        int32_t l = limit, g = gapCoord;
                        pcbapi::PcbApi_QueryRuleParallelSegment(WriteToHost, h, &l, &g);
                      },
                  .EventSource = tandem ? "routing" : "",
                  .NameAfterAdd = tandem});
}

void CreateFlightTimeRule(TPadsTranslator& t, const TPadsRule& rule, uint8_t ruleKind, double maxDelay) {
  CreateHostRule(t, ruleKind, rule, {.Values = [maxDelay](int32_t h) {
                   double delay = maxDelay;
                   pcbapi::PcbApi_QueryRuleFlightTime(WriteToHost, h, &delay);
                 }});
}

void CreateMatchedLengthsRule(TPadsTranslator& t, TPadsRule& rule) {
  // Only the size of the tolerance matters, so its sign is dropped.
  const Coord tolerance = t.ConvertLength(std::fabs(rule.HighSpeed.MatchLengthTolerance));
  // The host does not take the whole board as the scope of matched lengths; its class of all nets does.
  const TPadsScope saved = rule.ForScope;
  // CompatibleSubScopes allows net classes and from-to classes only for this kind, so a board-wide
  // rule would be refused without the swap. The rank is left alone, so the rule is still described
  // as 'Default'. Single nets and pin pairs are not swapped and are refused with a warning.
  if (rule.ForScope.Kind == TPadsScope::Default) {
    rule.ForScope.Kind = TPadsScope::NetClass;
    rule.ForScope.Text = "All Nets";
  }
  CreateHostRule(t, kMatchedLengthsRule, rule, {.Values = [tolerance](int32_t h) {
                   // The call writes all four values together, so the current ones are read first;
                   // otherwise style, amplitude and gap would be overwritten with zeros.
                   int32_t tol = 0, amplitude = 0, gap = 0;
                   uint8_t style = 0;
                   pcbapi::PcbApi_QueryRuleMatchedLengths(ReadFromHost, h, &tol, &style, &amplitude, &gap);
                   tol = tolerance;
                   pcbapi::PcbApi_QueryRuleMatchedLengths(WriteToHost, h, &tol, &style, &amplitude, &gap);
                 }});
  // Put back because the rule belongs to the shared model, where the changed scope would be seen
  // by later readers.
  rule.ForScope = saved;
}

// Each group of values makes its own host rule, and only when the PADS rule sets it, so one PADS
// rule may give several host rules or none.
void TranslateHighSpeedRule(TPadsTranslator& t, TPadsRule& rule) {
  const TPadsHighSpeedValues& v = rule.HighSpeed;
  // One bound is enough: with only a maximum of 500 set, the minimum is written as 0.
  if (v.MinLength > 0 || v.MaxLength > 0) {
    const Coord maxLength = t.ConvertLength(v.MaxLength), minLength = t.ConvertLength(v.MinLength);
    CreateHostRule(t, kLengthRule, rule, {.Values = [maxLength, minLength](int32_t h) {
                     int32_t mx = maxLength, mn = minLength;
                     // This call takes the maximum first, unlike the impedance call further down,
                     // which takes the minimum first.
                     pcbapi::PcbApi_QueryRuleLength(WriteToHost, h, &mx, &mn);
                   }});
  }
  if (v.StubLength > 0) {
    const Coord stub = t.ConvertLength(v.StubLength);
    CreateHostRule(t, kStubLengthRule, rule, {.Values = [stub](int32_t h) {
                     int32_t s = stub;
                     pcbapi::PcbApi_QueryRuleStubLength(WriteToHost, h, &s);
                   }});
  }
  if (v.ParallelLength > 0 || v.ParallelGap > 0)
    CreateParallelSegmentRule(t, rule, 0, v.ParallelLength, v.ParallelGap, false);
  // Parallel and tandem limits become the same host rule kind and differ in the layer option, 0
  // for the former and 1 here. A PADS rule with both gives two host rules.
  if (v.TandemLength > 0 || v.TandemGap > 0) CreateParallelSegmentRule(t, rule, 1, v.TandemLength, v.TandemGap, true);
  if (v.MinImpedance > 0 || v.MaxImpedance > 0) {
    const double mn = v.MinImpedance, mx = v.MaxImpedance;
    CreateHostRule(t, kImpedanceRule, rule, {.Values = [mn, mx](int32_t h) {
                     double a = mn, b = mx;
                     pcbapi::PcbApi_QueryRuleImpedance(WriteToHost, h, &a, &b);
                   }});
  }
  // PADS has one delay limit, while the host keeps rising and falling flight times as separate
  // kinds, so both get the same value.
  if (v.MaxDelay > 0) {
    CreateFlightTimeRule(t, rule, kFlightTimeRisingRule, v.MaxDelay);
    CreateFlightTimeRule(t, rule, kFlightTimeFallingRule, v.MaxDelay);
  }
  // Tested against 0 rather than for being positive, because CreateMatchedLengthsRule accepts a
  // negative tolerance.
  if (v.MatchLengthTolerance != 0) CreateMatchedLengthsRule(t, rule);
}

// ---- Keys the host has no rule for -----------------------------------------------------------------

// The keys of the later releases that no host rule kind takes. Each is reported once per import, at the
// first rule that gives it a value, so that a file of many rule sets does not repeat the same message.
enum class TUncarriedKey : uint8_t {
  CopperToCopper, OutlineToCopper, DrillToCopper, ViaShare, TraceShare, Aggressor,
  DiffPairWidth, AllowSplitAroundObstacles, MaxObstacleSize, MaxObstacleNumber, RestrictLayerChange, Count
};
using TUncarriedKeys = std::bitset<static_cast<size_t>(TUncarriedKey::Count)>;

constexpr std::array<std::string_view, static_cast<size_t>(TUncarriedKey::Count)> kUncarriedKeyWords = {
    "COPPER_TO_COPPER", "OUTLINE_TO_COPPER", "DRILL_TO_COPPER", "VIA_SHARE", "TRACE_SHARE", "AGGRESSOR",
    "WIDTH", "ALLOW_SPLIT_AROUND_OBSTACLES", "MAX_OBSTACLE_SIZE", "MAX_OBSTACLE_NUMBER", "RESTRICT_LAYER_CHANGE"};

void ReportUncarried(TPadsTranslator& t, TUncarriedKeys& reported, TUncarriedKey key, bool given,
                     const TPadsRule& rule) {
  const auto bit = static_cast<size_t>(key);
  if (!given || reported.test(bit)) return;
  reported.set(bit);
  t.ReportMessage("PADS rule key " + std::string(kUncarriedKeyWords[bit]) +
                      " has no host rule to take it and is not carried (first given by PADS rule: " +
                      rule.Name.str() + ").",
                  MessageKind::ImportWarning, 2);
}

// Keys the reader keeps that no host rule takes, for a rule whose kind the import translates.
void ReportUncarriedKeys(TPadsTranslator& t, const TPadsRule& rule, TUncarriedKeys& reported) {
  const auto report = [&](TUncarriedKey key, bool given) { ReportUncarried(t, reported, key, given, rule); };
  switch (rule.Kind) {
    case RuleKind::Clearance: {
      // Clearances between copper areas, to the board outline and to holes: the host keeps object-pair
      // clearances between tracks, pads and vias only, and plane clearances to pads and vias.
      const TPadsCopperClearances& c = rule.CopperClearance;
      report(TUncarriedKey::CopperToCopper, c.CopperToCopper > 0);
      report(TUncarriedKey::OutlineToCopper, c.OutlineToCopper > 0);
      report(TUncarriedKey::DrillToCopper, c.DrillToCopper > 0);
      break;
    }
    case RuleKind::Routing: {
      const TPadsRoutingValues& v = rule.Routing;
      report(TUncarriedKey::ViaShare, !v.ViaShare.empty());
      report(TUncarriedKey::TraceShare, !v.TraceShare.empty());
      break;
    }
    case RuleKind::HighSpeed:
      report(TUncarriedKey::Aggressor, !rule.HighSpeed.Aggressor.empty());
      break;
    case RuleKind::DifferentialPair: {
      // Differential pairs have no host rule at all; only what the later releases add is reported, so
      // that the older files read as before.
      const TPadsDifferentialPairValues& d = rule.DifferentialPair;
      report(TUncarriedKey::DiffPairWidth, d.Width > 0);
      report(TUncarriedKey::AllowSplitAroundObstacles, !d.AllowSplitAroundObstacles.empty());
      report(TUncarriedKey::MaxObstacleSize, d.MaxObstacleSize > 0);
      report(TUncarriedKey::MaxObstacleNumber, d.MaxObstacleNumber > 0);
      report(TUncarriedKey::RestrictLayerChange, !d.RestrictLayerChange.empty());
      break;
    }
    default:
      break;
  }
}

}  // namespace

// ---- Shared pieces ---------------------------------------------------------------------------------

TPadsRulesCollection& MutableRules(TPadsTranslator& t) {
  // The design reaches the translator read-only; the import owns it as a whole and lets the rules
  // stage order the rules and mark them translated (nothing else of the model changes).
  return const_cast<TPadsRulesCollection&>(t.Design->Rules);
}

// The text serves both as the base of the host rule's name and as the rule's name in messages. It
// is not unique: rank 14 against a class the reader made for listed nets reads 'Net vs. Net on
// Layer', just like rank 16. UniqueRuleName separates such cases.
std::string RuleDescription(const TPadsRule& rule) {
  const auto f = [&rule](std::string_view word) { return ScopeWord(rule.ForScope, word); };
  const auto a = [&rule](std::string_view word) { return ScopeWord(rule.AgainstScope, word); };
  std::string d;
  switch (rule.Rank) {
    case 1: d = "'Default'"; break;
    case 2: d = "'All on Layer'"; break;
    case 3: d = "'" + f("Class") + "'"; break;
    case 4: d = "'" + f("Class") + " on Layer'"; break;
    case 5: d = "'Net'"; break;
    case 6: d = "'Net vs. Layer'"; break;
    case 7: d = "'" + f("Group") + "'"; break;
    case 8: d = "'" + f("Group") + " on Layer'"; break;
    case 9: d = "'PinPairs '"; break;
    case 10: d = "'PinPairs vs. Layer'"; break;
    case 11: d = "'" + f("Class") + " vs. " + a("Class") + "'"; break;
    case 12: d = "'" + f("Class") + " vs. " + a("Class") + " on Layer'"; break;
    case 13: d = "'Net vs. " + a("Class") + "'"; break;
    case 14: d = "'Net vs. " + a("Class") + " on Layer'"; break;
    case 15: d = "'Net vs. Net'"; break;
    case 16: d = "'Net vs. Net on Layer'"; break;
    case 17: d = "'" + f("Group") + " vs. " + a("Class") + "'"; break;
    case 18: d = "'" + f("Group") + " vs. " + a("Class") + " on Layer'"; break;
    case 19: d = "'" + f("Group") + " vs. Net'"; break;
    case 20: d = "'" + f("Group") + " vs. Net on Layer'"; break;
    case 21: d = "'" + f("Group") + " vs. " + a("Group") + "'"; break;
    case 22: d = "'" + f("Group") + " vs. " + a("Group") + " on Layer'"; break;
    case 23: d = "'PinPairs vs. " + a("Class") + "'"; break;
    case 24: d = "'PinPairs vs. " + a("Class") + " on Layer'"; break;
    case 25: d = "'PinPairs vs. Net'"; break;
    case 26: d = "'PinPairs vs. Net on Layer'"; break;
    case 27: d = "'PinPairs vs. " + a("Group") + "'"; break;
    case 28: d = "'PinPairs vs. " + a("Group") + " on Layer'"; break;
    case 29: d = "'PinPairs vs. PinPairs'"; break;
    case 30: d = "'PinPairs vs. PinPairs on Layer'"; break;
    default: return {};
  }
  return d + " PADS rule";
}

std::string UniqueRuleName(TPadsTranslator& t, std::string_view name) {
  // Names recorded in RuleNames by other means join the index before it is asked.
  if (t.RuleNameIndex.size() != t.RuleNames.size()) t.RuleNameIndex = {t.RuleNames.begin(), t.RuleNames.end()};
  std::string result(name);
  // A name may itself end like a repeat ("for U1.1_2", a pad of that name): the counter moves on until
  // the name is new, so that no two host rules share a name.
  while (t.RuleNameIndex.contains(result)) {
    // The counter is shared by all names, so suffixes do not start again for each one: if it
    // stands at 4, the next repeat of whatever name gets "_5".
    ++t.RuleNameCounter;
    result = std::string(name) + "_" + std::to_string(t.RuleNameCounter);
  }
  // Both containers grow together, which keeps their sizes equal and spares the next call from
  // rebuilding the index.
  t.RuleNames.push_back(result);
  t.RuleNameIndex.insert(result);
  return result;
}

int32_t CreateHostRule(TPadsTranslator& t, uint8_t ruleKind, const TPadsRule& rule, const THostRuleRecipe& recipe) {
  const int32_t handle = pcbapi::PcbApi_CreateRuleObject(ruleKind);
  if (handle == 0) {
    t.ReportMessage(std::string(RuleKindName(ruleKind)) + " can't be created from " + RuleDescription(rule), MessageKind::ImportError, 1);
    return 0;
  }
  TPcbRuleExt hostRule(handle);
  hostRule.Update(ReadFromHost);
  hostRule.RuleKind = ruleKind;
  hostRule.FirstScope.Clear();
  hostRule.SecondScope.Clear();
  if (recipe.Scopes != nullptr) {
    hostRule.FirstScope.SubScopes = recipe.Scopes->FirstScope.SubScopes;
    hostRule.SecondScope.SubScopes = recipe.Scopes->SecondScope.SubScopes;
  } else if (!TranslateScopes(t, hostRule, rule)) {
    pcbapi::PcbApi_DestroyObject(handle);
    return 0;
  }
  if (recipe.Shape) recipe.Shape(hostRule);
  hostRule.SetRuleName(UniqueRuleName(t, RuleDescription(rule)));
  hostRule.Update(WriteToHost);
  if (recipe.Values) recipe.Values(handle);
  if (t.Board->AddObject(handle) != 0) {
    pcbapi::PcbApi_DestroyObject(handle);
    return 0;
  }
  if (recipe.NameAfterAdd) {
    THostText name(hostRule.RuleName);
    pcbapi::PcbApi_QueryRuleExtEx(WriteToHost, handle, name.Data());
  }
  ReportCreated(t, ruleKind, recipe.EventSource, rule);
  return handle;
}

// ---- The stage -------------------------------------------------------------------------------------

void TPadsTranslator::CreateRules() {
  if (Design == nullptr || Board == nullptr) return;
  if (Design->HasClearanceRules == 0 && Design->HasRoutingRules == 0 && Design->HasHighSpeedRules == 0) return;

  CreateHostClasses(*this);
  // A board without a routing layers rule routes on no layer: when the file's rules give no layer a
  // direction, the host's own rule stays.
  const bool keepRoutingLayers = Options.CreateRoutingRules && !SomeRuleGivesDirections(*this);
  if (keepRoutingLayers)
    ReportMessage("WARNING: No PADS routing rule gives a layer a routing direction: the board's own routing "
                  "layers rule is kept.",
                  MessageKind::ImportWarning, 1);
  RemoveReplacedHostRules(*this, keepRoutingLayers);

  TPadsRulesCollection& rules = MutableRules(*this);
  rules.SortRules();
  TUncarriedKeys reported;
  for (int32_t i = 0; i < rules.Rules.Count(); ++i) {
    TPadsRule* rule = rules.Rules.Get(i);
    if (rule == nullptr) continue;
    bool translated = false;
    switch (rule->Kind) {
      case RuleKind::Routing:
        translated = Options.CreateRoutingRules;
        if (translated) TranslateRoutingRule(*this, *rule);
        break;
      case RuleKind::HighSpeed:
        translated = Options.CreateHighSpeedRules;
        if (translated) TranslateHighSpeedRule(*this, *rule);
        break;
      case RuleKind::Clearance:
        translated = Options.CreateClearanceRules;
        if (translated) TranslateClearanceRule(*this, *rule);
        break;
      default:  // differential pairs have no host counterpart here
        translated = true;
        break;
    }
    if (translated) ReportUncarriedKeys(*this, *rule, reported);
    AdvanceProgress(1);
  }

  CreateDefaultPlaneConnectStyle(*this);
  CreateCamMaskRules(*this);
}

}  // namespace kestrane
