// The editor's exported functions for group objects: polygons and board outlines, components, nets,
// from-tos, coordinates and dimensions.
#include "host/editor/Exchange.h"
#include "host/editor/Exports.h"
#include "host/editor/RecordQuery.h"
#include "host/editor/Store.h"

using namespace harnix::store;
using harnix::Exchange;
using harnix::xchg::Dir;
namespace xc = harnix::xchg;

extern "C" {

HARNIX_EXPORT int32_t PcbApi_QueryPolygon PCBREC_PARAMS(PCBREC_POLYGON) {
  const Dir d = xc::DirOf(mode);
  if (ExchangeGet<PolygonRec>(object) == nullptr || d == Dir::Invalid) return 1;
  // A count the vertex array cannot hold is refused before anything is taken.
  if (d == Dir::Write && vertexCount != nullptr && (*vertexCount < 0 || *vertexCount > kPcbApiMaxVertexCount))
    return 1;
  return Exchange<PolygonRec>(mode, object, HARNIX_FIELDS(PCBREC_POLYGON));
}

HARNIX_EXPORT int32_t PcbApi_References_Count(int32_t object, int32_t* count) {
  const DimensionRec* r = ExchangeGet<DimensionRec>(object);
  if (r == nullptr) return 1;
  if (count != nullptr) *count = static_cast<int32_t>(r->references.size());
  return 0;
}

// Reads the reference at an index; a write replaces it, or appends one at index count.
HARNIX_EXPORT int32_t PcbApi_References_At(uint8_t mode, int32_t object, int32_t index
                                           PCBREC_REFERENCE(PCBREC_PARAM, PCBREC_PARAM)) {
  const Dir d = xc::DirOf(mode);
  DimensionRec* r = ExchangeGet<DimensionRec>(object);
  if (r == nullptr || d == Dir::Invalid || index < 0) return 1;
  const auto i = static_cast<std::size_t>(index);
  if (i > r->references.size() || (i == r->references.size() && d == Dir::Read)) return 1;
  if (i == r->references.size()) r->references.emplace_back();
  HARNIX_FIELDS(PCBREC_REFERENCE)(d, r->references[i]);
  return 0;
}

HARNIX_EXPORT int32_t PcbApi_ComponentParameter_Add(int32_t component, const char* name, const char* value) {
  ComponentRec* r = ExchangeGet<ComponentRec>(component);
  if (r == nullptr || name == nullptr || name[0] == '\0') return 1;
  std::string key = xc::TextIn(name);
  std::string text = value != nullptr ? xc::TextIn(value) : std::string();
  for (auto& [k, v] : r->parameters)
    if (k == key) {
      v = std::move(text);
      return 0;
    }
  r->parameters.emplace_back(std::move(key), std::move(text));
  return 0;
}

HARNIX_EXPORT int32_t PcbApi_ComponentParameter_GetAt(int32_t component, int32_t index, char* name, char* value) {
  const ComponentRec* r = ExchangeGet<ComponentRec>(component);
  if (r == nullptr || index < 0 || static_cast<std::size_t>(index) >= r->parameters.size()) return 1;
  const auto& [k, v] = r->parameters[static_cast<std::size_t>(index)];
  if (name != nullptr) xc::TextOut(k, name);
  if (value != nullptr) xc::TextOut(v, value);
  return 0;
}

}  // extern "C"
