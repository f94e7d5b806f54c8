// The editor's exported functions for design rules, their scopes and constraint values, and object
// classes with their members.
#include <cstring>
#include <initializer_list>

#include "host/editor/Exchange.h"
#include "host/editor/Exports.h"
#include "host/editor/RecordQuery.h"
#include "host/editor/Store.h"

using namespace harnix::store;
using harnix::Constraint;
using harnix::xchg::Dir;
namespace xc = harnix::xchg;

namespace {

std::vector<SubScope>* ScopeOf(int32_t rule, uint8_t scope) {
  RuleRec* r = Get<RuleRec>(rule);
  if (r == nullptr || scope > 1) return nullptr;
  return &r->scopes[scope];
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

HARNIX_EXPORT int32_t PcbApi_QueryRuleRoutingLayers(uint8_t mode, int32_t rule, uint8_t* directions) {
  return Constraint(mode, rule, {9}, [&](Dir d, RuleValues& v) {
    if (directions == nullptr) return;
    if (d == Dir::Read)
      std::memcpy(directions, v.layerDirections.data(), v.layerDirections.size());
    else
      std::memcpy(v.layerDirections.data(), directions, v.layerDirections.size());
  });
}

}  // extern "C"
