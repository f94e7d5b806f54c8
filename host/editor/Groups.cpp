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

}  // extern "C"
