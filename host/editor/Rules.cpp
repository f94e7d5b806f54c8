// The editor's exported functions for design rules, their scopes and constraint values, and object
// classes with their members.
#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "host/editor/Exchange.h"
#include "host/editor/Exports.h"
#include "host/editor/Store.h"

using namespace harnix::store;
using harnix::xchg::Dir;
namespace xc = harnix::xchg;

namespace {

std::vector<SubScope>* ScopeOf(int32_t rule, uint8_t scope) {
  RuleRec* r = Get<RuleRec>(rule);
  if (r == nullptr || scope > 1) return nullptr;
  return &r->scopes[scope];
}

// A constraint query: only a rule of one of the given kinds answers.
template <class F>
int32_t Constraint(uint8_t mode, int32_t rule, std::initializer_list<int> kinds, F&& body) {
  const Dir d = xc::DirOf(mode);
  RuleRec* r = Get<RuleRec>(rule);
  if (r == nullptr || d == Dir::Invalid) return 1;
  if (std::find(kinds.begin(), kinds.end(), static_cast<int>(r->ruleKind)) == kinds.end()) return 1;
  body(d, r->values);
  return 0;
}

}  // namespace

extern "C" {

HARNIX_EXPORT int32_t PcbApi_CreateRuleObject(uint8_t ruleKind) { return CreateRule(ruleKind); }

HARNIX_EXPORT int32_t PcbApi_CreateClassObjectEx(uint8_t classKind) { return CreateClass(classKind); }

HARNIX_EXPORT int32_t PcbApi_QueryRule(uint8_t mode, int32_t rule, uint8_t* record) {
  const Dir d = xc::DirOf(mode);
  RuleRec* r = Get<RuleRec>(rule);
  if (r == nullptr || d == Dir::Invalid) return 1;
  if (record == nullptr) return 0;
  if (d == Dir::Read) {
    if (r->plainRecord.size() == static_cast<std::size_t>(kPcbApiRuleRecordSize))
      std::memcpy(record, r->plainRecord.data(), r->plainRecord.size());
    else
      std::memset(record, 0, kPcbApiRuleRecordSize);
  } else {
    r->plainRecord.assign(record, record + kPcbApiRuleRecordSize);
  }
  return 0;
}

HARNIX_EXPORT int32_t PcbApi_QueryRuleExt(uint8_t mode, int32_t rule, uint8_t* ruleKind, uint8_t* option1,
                                          uint8_t* option2) {
  const Dir d = xc::DirOf(mode);
  RuleRec* r = Get<RuleRec>(rule);
  if (r == nullptr || d == Dir::Invalid) return 1;
  // A rule keeps its kind for its whole life.
  if (d == Dir::Write && ruleKind != nullptr && *ruleKind != r->ruleKind) return 1;
  if (d == Dir::Read && ruleKind != nullptr) *ruleKind = r->ruleKind;
  xc::Field(d, r->option1, option1);
  xc::Field(d, r->option2, option2);
  return 0;
}

HARNIX_EXPORT int32_t PcbApi_RuleSubScopes_DeleteAll(int32_t rule, uint8_t scope) {
  auto* s = ScopeOf(rule, scope);
  if (s == nullptr) return 1;
  s->clear();
  return 0;
}

HARNIX_EXPORT int32_t PcbApi_RuleSubScopes_Add(int32_t rule, uint8_t scope, uint8_t kind, int32_t parameter4,
                                               int32_t parameter3, int32_t parameter2, int32_t parameter1,
                                               uint8_t objectKinds, uint8_t layer, const char* name) {
  auto* s = ScopeOf(rule, scope);
  if (s == nullptr) return 1;
  SubScope sub;
  sub.kind = kind;
  sub.parameters = {parameter1, parameter2, parameter3, parameter4};
  sub.objectKinds = objectKinds;
  sub.layer = layer;
  sub.name = xc::TextIn(name);
  s->push_back(std::move(sub));
  return 0;
}

HARNIX_EXPORT int32_t PcbApi_RuleSubScopes_Count(int32_t rule, uint8_t scope) {
  const auto* s = ScopeOf(rule, scope);
  return s == nullptr ? 0 : static_cast<int32_t>(s->size());
}

HARNIX_EXPORT int32_t PcbApi_RuleSubScopes_GetAt(int32_t rule, uint8_t scope, int32_t index, uint8_t* kind,
                                                 int32_t* parameter4, int32_t* parameter3, int32_t* parameter2,
                                                 int32_t* parameter1, uint8_t* objectKinds, uint8_t* layer,
                                                 char* name) {
  const auto* s = ScopeOf(rule, scope);
  if (s == nullptr || index < 0 || static_cast<std::size_t>(index) >= s->size()) return 1;
  SubScope sub = (*s)[static_cast<std::size_t>(index)];
  xc::Field(Dir::Read, sub.kind, kind);
  xc::Field(Dir::Read, sub.parameters[3], parameter4);
  xc::Field(Dir::Read, sub.parameters[2], parameter3);
  xc::Field(Dir::Read, sub.parameters[1], parameter2);
  xc::Field(Dir::Read, sub.parameters[0], parameter1);
  xc::Field(Dir::Read, sub.objectKinds, objectKinds);
  xc::Field(Dir::Read, sub.layer, layer);
  xc::TextOut(sub.name, name);
  return 0;
}

HARNIX_EXPORT int32_t PcbApi_ClassMember_Add(int32_t object, const char* member) {
  ClassRec* c = Get<ClassRec>(object);
  if (c == nullptr) return 1;
  c->members.push_back(xc::TextIn(member));
  return 0;
}

HARNIX_EXPORT int32_t PcbApi_ClassMember_GetAt(int32_t object, int32_t index, char* member) {
  const ClassRec* c = Get<ClassRec>(object);
  if (c == nullptr || index < 0 || static_cast<std::size_t>(index) >= c->members.size()) return 1;
  xc::TextOut(c->members[static_cast<std::size_t>(index)], member);
  return 0;
}

HARNIX_EXPORT int32_t PcbApi_ClassMembers_RemoveAll(int32_t object) {
  ClassRec* c = Get<ClassRec>(object);
  if (c == nullptr) return 1;
  c->members.clear();
  return 0;
}

HARNIX_EXPORT int32_t PcbApi_QueryRuleClearance(uint8_t mode, int32_t rule, int32_t* gap) {
  return Constraint(mode, rule, {0}, [&](Dir d, RuleValues& v) { xc::Field(d, v.gap, gap); });
}

HARNIX_EXPORT int32_t PcbApi_QueryRuleParallelSegment(uint8_t mode, int32_t rule, int32_t* limit, int32_t* gap) {
  return Constraint(mode, rule, {1}, [&](Dir d, RuleValues& v) {
    xc::Field(d, v.parallelLimit, limit);
    xc::Field(d, v.parallelGap, gap);
  });
}

HARNIX_EXPORT int32_t PcbApi_QueryRuleWidth(uint8_t mode, int32_t rule, int32_t* maxWidth, int32_t* preferredWidth,
                                            int32_t* minWidth) {
  return Constraint(mode, rule, {2}, [&](Dir d, RuleValues& v) {
    xc::Field(d, v.maxWidth, maxWidth);
    xc::Field(d, v.preferredWidth, preferredWidth);
    xc::Field(d, v.minWidth, minWidth);
  });
}

HARNIX_EXPORT int32_t PcbApi_QueryRuleLength(uint8_t mode, int32_t rule, int32_t* maxLength, int32_t* minLength) {
  return Constraint(mode, rule, {3}, [&](Dir d, RuleValues& v) {
    xc::Field(d, v.maxLength, maxLength);
    xc::Field(d, v.minLength, minLength);
  });
}

HARNIX_EXPORT int32_t PcbApi_QueryRuleMatchedLengths(uint8_t mode, int32_t rule, int32_t* tolerance, uint8_t* style,
                                                     int32_t* amplitude, int32_t* gap) {
  return Constraint(mode, rule, {4}, [&](Dir d, RuleValues& v) {
    xc::Field(d, v.tolerance, tolerance);
    xc::Field(d, v.matchedStyle, style);
    xc::Field(d, v.matchedAmplitude, amplitude);
    xc::Field(d, v.matchedGap, gap);
  });
}

HARNIX_EXPORT int32_t PcbApi_QueryRuleStubLength(uint8_t mode, int32_t rule, int32_t* maxStubLength) {
  return Constraint(mode, rule, {5}, [&](Dir d, RuleValues& v) { xc::Field(d, v.stubLength, maxStubLength); });
}

HARNIX_EXPORT int32_t PcbApi_QueryRuleConnectStyle(uint8_t mode, int32_t rule, uint8_t* conductorCount,
                                                   int32_t* conductorWidth, int32_t* airGap, uint8_t* connectStyle,
                                                   int32_t* reliefExpansion) {
  return Constraint(mode, rule, {6}, [&](Dir d, RuleValues& v) {
    xc::Field(d, v.conductorCount, conductorCount);
    xc::Field(d, v.conductorWidth, conductorWidth);
    xc::Field(d, v.airGap, airGap);
    xc::Field(d, v.connectStyle, connectStyle);
    xc::Field(d, v.reliefExpansion, reliefExpansion);
  });
}

HARNIX_EXPORT int32_t PcbApi_QueryRuleTopology(uint8_t mode, int32_t rule, uint8_t* topology) {
  return Constraint(mode, rule, {7}, [&](Dir d, RuleValues& v) { xc::Field(d, v.topology, topology); });
}

HARNIX_EXPORT int32_t PcbApi_QueryRuleRoutingPriority(uint8_t mode, int32_t rule, int32_t* priority) {
  return Constraint(mode, rule, {8}, [&](Dir d, RuleValues& v) { xc::Field(d, v.priority, priority); });
}

HARNIX_EXPORT int32_t PcbApi_QueryRuleRoutingLayers(uint8_t mode, int32_t rule, uint8_t* directions) {
  return Constraint(mode, rule, {9}, [&](Dir d, RuleValues& v) {
    if (directions == nullptr) return;
    if (d == Dir::Read)
      std::memcpy(directions, v.layerDirections.data(), v.layerDirections.size());
    else
      std::memcpy(v.layerDirections.data(), directions, v.layerDirections.size());
  });
}

HARNIX_EXPORT int32_t PcbApi_QueryRuleViaStyle(uint8_t mode, int32_t rule, int32_t* minDiameter, int32_t* maxDiameter,
                                               int32_t* preferredDiameter, int32_t* minHoleSize, int32_t* maxHoleSize,
                                               int32_t* preferredHoleSize) {
  return Constraint(mode, rule, {11}, [&](Dir d, RuleValues& v) {
    xc::Field(d, v.minViaWidth, minDiameter);
    xc::Field(d, v.maxViaWidth, maxDiameter);
    xc::Field(d, v.preferredViaWidth, preferredDiameter);
    xc::Field(d, v.minViaHole, minHoleSize);
    xc::Field(d, v.maxViaHole, maxHoleSize);
    xc::Field(d, v.preferredViaHole, preferredHoleSize);
  });
}

HARNIX_EXPORT int32_t PcbApi_QueryRulePlaneClearance(uint8_t mode, int32_t rule, int32_t* clearance) {
  return Constraint(mode, rule, {12}, [&](Dir d, RuleValues& v) { xc::Field(d, v.gap, clearance); });
}

HARNIX_EXPORT int32_t PcbApi_QueryRuleSolderMaskExpansion(uint8_t mode, int32_t rule, int32_t* expansion) {
  return Constraint(mode, rule, {13}, [&](Dir d, RuleValues& v) { xc::Field(d, v.expansion, expansion); });
}

HARNIX_EXPORT int32_t PcbApi_QueryRulePasteMaskExpansion(uint8_t mode, int32_t rule, int32_t* expansion) {
  return Constraint(mode, rule, {14}, [&](Dir d, RuleValues& v) { xc::Field(d, v.expansion, expansion); });
}

HARNIX_EXPORT int32_t PcbApi_QueryRuleSmdToCorner(uint8_t mode, int32_t rule, int32_t* distance) {
  return Constraint(mode, rule, {23}, [&](Dir d, RuleValues& v) { xc::Field(d, v.smdToCorner, distance); });
}

HARNIX_EXPORT int32_t PcbApi_QueryRuleComponentClearance(uint8_t mode, int32_t rule, int32_t* gap, int32_t* verticalGap) {
  return Constraint(mode, rule, {24}, [&](Dir d, RuleValues& v) {
    xc::Field(d, v.gap, gap);
    xc::Field(d, v.verticalGap, verticalGap);
  });
}

HARNIX_EXPORT int32_t PcbApi_QueryRuleImpedance(uint8_t mode, int32_t rule, double* minImpedance, double* maxImpedance) {
  return Constraint(mode, rule, {33}, [&](Dir d, RuleValues& v) {
    xc::Field(d, v.minImpedance, minImpedance);
    xc::Field(d, v.maxImpedance, maxImpedance);
  });
}

HARNIX_EXPORT int32_t PcbApi_QueryRuleFlightTime(uint8_t mode, int32_t rule, double* maxFlightTime) {
  return Constraint(mode, rule, {36, 37}, [&](Dir d, RuleValues& v) { xc::Field(d, v.flightTime, maxFlightTime); });
}

}  // extern "C"
