#pragma once
// The editor's record queries from the records' descriptions (hostapi/records): a query's definition is
// its parameter list and one exchange per field, in the description's order.

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <type_traits>

#include "host/editor/Exchange.h"
#include "host/editor/Exports.h"
#include "host/editor/Store.h"

namespace harnix {

// Runs an exchange on the record of kind R, keeping the board's index up to date when it writes; a write
// that changes a component's place, rotation or side carries its contents along.
template <class R, class F>
inline std::int32_t Exchange(std::uint8_t mode, std::int32_t object, F&& body) {
  R* r = store::ExchangeGet<R>(object);
  const xchg::Dir d = xchg::DirOf(mode);
  if (r == nullptr || d == xchg::Dir::Invalid) return 1;
  if (d == xchg::Dir::Read) {
    body(xchg::kRead, *r);
    return 0;
  }
  if constexpr (std::is_same_v<R, store::ComponentRec>) {
    const store::ComponentPlace before = store::PlaceOf(*r);
    const store::ChangeToken token = store::BeginChange(object, *r);
    body(xchg::kWrite, *r);
    // Most writes leave the place as it was (every field of the record is written each time).
    if (!store::SamePlace(before, store::PlaceOf(*r))) store::TransformComponentChildren(object, before);
    store::EndChange(token);
  } else {
    const store::ChangeToken token = store::BeginChange(object, *r);
    body(xchg::kWrite, *r);
    store::EndChange(token);
  }
  return 0;
}

// A constraint query: only a rule of one of the given kinds answers; body exchanges its values.
template <class F>
std::int32_t Constraint(std::uint8_t mode, std::int32_t rule, std::initializer_list<int> kinds, F&& body) {
  const xchg::Dir d = xchg::DirOf(mode);
  store::RuleRec* r = store::Get<store::RuleRec>(rule);
  if (r == nullptr || d == xchg::Dir::Invalid) return 1;
  if (std::find(kinds.begin(), kinds.end(), static_cast<int>(r->ruleKind)) == kinds.end()) return 1;
  body(d, r->values);
  return 0;
}

}  // namespace harnix

namespace harnix::xchg {

// The vertex list of a polygon: VertexCount + 1 entries, the count exchanged before.
#define HARNIX_VERTEX_TO_HOST(type, param, mirrorField, storeField, ...) to.param = from.storeField;
#define HARNIX_VERTEX_FROM_HOST(type, param, mirrorField, storeField, ...) to.storeField = from.param;
template <>
struct FieldOf<pcbrec::VertexList> {
  template <class D, class R>
  static void Exchange(D d, R& r, std::vector<store::Vertex>& stored, PcbApiVertex* p) {
    if (p == nullptr) return;
    const std::size_t n = static_cast<std::size_t>(r.vertexCount) + 1;
    if (d == Dir::Read) {
      for (std::size_t i = 0; i < n; ++i) {
        const store::Vertex from = i < stored.size() ? stored[i] : store::Vertex{};
        PcbApiVertex to{};
        PCBREC_VERTEX(HARNIX_VERTEX_TO_HOST, PCBREC_SKIP)
        p[i] = to;
      }
    } else {
      stored.resize(n);
      for (std::size_t i = 0; i < n; ++i) {
        const PcbApiVertex from = p[i];
        store::Vertex& to = stored[i];
        PCBREC_VERTEX(HARNIX_VERTEX_FROM_HOST, PCBREC_SKIP)
      }
    }
  }
};

}  // namespace harnix::xchg

// The field exchanges of a record, as a body for Exchange: called with a direction and the record.
#define HARNIX_FIELD(type, param, mirrorField, storeField, ...) \
  ::harnix::xchg::FieldOf<PCBREC_KIND(__VA_ARGS__)>::Exchange(d, r, r.storeField, param);
#define HARNIX_FIELDS(LIST) [&](auto d, auto& r) { LIST(HARNIX_FIELD, HARNIX_FIELD) }

// The whole definition of a query that exchanges the record of kind R as its description lists it.
#define HARNIX_RECORD_QUERY(name, R, LIST) \
  HARNIX_EXPORT int32_t name PCBREC_PARAMS(LIST) { return ::harnix::Exchange<R>(mode, object, HARNIX_FIELDS(LIST)); }

// The definition of a constraint query: the rule's values of its description, for the rule kinds given.
#define HARNIX_CONSTRAINT_QUERY(name, LIST, ...)                                          \
  HARNIX_EXPORT int32_t name PCBREC_PARAMS(LIST) {                                          \
    return ::harnix::Constraint(mode, object, {__VA_ARGS__}, HARNIX_FIELDS(LIST));        \
  }
