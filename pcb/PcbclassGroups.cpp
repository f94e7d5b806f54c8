#include "pcb/PcbclassGroups.h"

#include <algorithm>
#include <memory>

#include "pcb/HostText.h"
#include "pcb/PCBProcs.h"

namespace kestrane {
namespace {

int32_t BoundedCorners(int32_t count) { return std::clamp<int32_t>(count, 0, TPcbPolygon::kMaxCorners); }

using HostVertices = std::array<PcbApiVertex, TPcbPolygon::kMaxVertices>;

// The first `count` entries (at most the whole array) of one list into the other.
#define KESTRANE_VERTEX_TO_HOST(type, param, mirrorField, ...) to[i].param = from[i].mirrorField;
#define KESTRANE_VERTEX_FROM_HOST(type, param, mirrorField, ...) to[i].mirrorField = from[i].param;
void ToHost(const std::array<TPolygonVertex, TPcbPolygon::kMaxVertices>& from, HostVertices& to, size_t count) {
  for (size_t i = 0; i < std::min(count, from.size()); ++i) { PCBREC_VERTEX(KESTRANE_VERTEX_TO_HOST, PCBREC_SKIP) }
}

void FromHost(const HostVertices& from, std::array<TPolygonVertex, TPcbPolygon::kMaxVertices>& to, size_t count) {
  for (size_t i = 0; i < std::min(count, from.size()); ++i) { PCBREC_VERTEX(KESTRANE_VERTEX_FROM_HOST, PCBREC_SKIP) }
}

}  // namespace

// The corner count and the vertex list of a polygon: the host gets a count within the array and reads and
// writes the entries up to the one that repeats corner 0, no more. A write hands it just those; a read
// hands it the whole list, so that whatever the host leaves alone reads back as it was, and takes back the
// entries it answers for (after the count, which it bounds first).
template <>
struct mirror::FieldArg<int32_t, pcbrec::VertexCount> {
  int32_t& field;
  int32_t count;
  FieldArg(TransferMode, const auto&, int32_t& f) : field(f), count(BoundedCorners(f)) {}
  FieldArg(const FieldArg&) = delete;
  int32_t* Ptr() { return &count; }
  void Back() { field = BoundedCorners(count); }
};

template <>
struct mirror::FieldArg<PcbApiVertex, pcbrec::VertexList> {
  std::array<TPolygonVertex, TPcbPolygon::kMaxVertices>& field;
  const int32_t& count;
  std::unique_ptr<HostVertices> host = std::make_unique_for_overwrite<HostVertices>();
  FieldArg(TransferMode mode, const TPcbPolygon& polygon, std::array<TPolygonVertex, TPcbPolygon::kMaxVertices>& f)
      : field(f), count(polygon.VertexCount) {
    ToHost(field, *host, mode == ReadFromHost ? field.size() : static_cast<size_t>(BoundedCorners(count)) + 1);
  }
  FieldArg(const FieldArg&) = delete;
  PcbApiVertex* Ptr() { return host->data(); }
  void Back() { FromHost(*host, field, static_cast<size_t>(count) + 1); }
};

// ---- polygon ---------------------------------------------------------------------------------------

int32_t TPcbPolygon::Update(TransferMode mode) { return KESTRANE_KIND_EXCHANGE(PCBREC_POLYGON, PcbApi_QueryPolygon); }

int32_t TPcbPolygon::UpdatePourOrder(TransferMode mode) {
  return KESTRANE_EXCHANGE(PCBREC_POLYGON_POUR_ORDER, PcbApi_QueryPolygonPourOrder, mode, Handle);
}

void TPcbPolygon::ClearVertices() {
  Vertices.fill(TPolygonVertex{});
  VertexCount = 0;
  DroppedVertices = 0;
}

bool TPcbPolygon::AddVertex(Coord x, Coord y) {
  if (VertexCount < 0 || VertexCount >= kMaxVertices) {
    ++DroppedVertices;
    return false;
  }
  TPolygonVertex v;
  v.X = x;
  v.Y = y;
  Vertices[static_cast<size_t>(VertexCount)] = v;
  ++VertexCount;
  return true;
}

void TPcbPolygon::CloseVertexList() {
  int32_t n = std::clamp<int32_t>(VertexCount, 0, kMaxVertices);
  if (n == 0) {
    VertexCount = 0;
    return;
  }
  TPolygonVertex first;
  first.X = Vertices[0].X;
  first.Y = Vertices[0].Y;
  const TPolygonVertex& last = Vertices[static_cast<size_t>(n - 1)];
  if (last.X != first.X || last.Y != first.Y) {
    if (n < kMaxVertices) {
      Vertices[static_cast<size_t>(n)] = first;
      ++n;
    } else {
      Vertices[static_cast<size_t>(n - 1)] = first;
      ++DroppedVertices;
    }
  }
  VertexCount = n - 1;
}

// ---- component -------------------------------------------------------------------------------------

int32_t TPcbComponent::Update(TransferMode mode) {
  ExchangeBitFields(mode);
  KESTRANE_EXCHANGE(PCBREC_COMPONENT_CHANNEL_OFFSET, PcbApi_QueryComponentChannelOffset, mode, Handle);
  KESTRANE_EXCHANGE(PCBREC_COMPONENT_KIND, PcbApi_QueryComponentKind, mode, Handle);
  int32_t const result = KESTRANE_EXCHANGE(PCBREC_COMPONENT, PcbApi_QueryComponent, mode, Handle);
  KESTRANE_EXCHANGE(PCBREC_COMPONENT_EX, PcbApi_QueryComponentEx, mode, Handle);
  KESTRANE_EXCHANGE(PCBREC_COMPONENT_SOURCE_LINKS, PcbApi_QueryComponentSourceLinks, mode, Handle);
  return result;
}

std::string TPcbComponent::GetName() const {
  if (DesignatorText == 0) return {};
  TPcbText designator(DesignatorText);
  designator.Update(ReadFromHost);
  return designator.Text;
}

int32_t TDimensionReference::Exchange(TransferMode mode, int32_t dimension, int32_t index) {
  return KESTRANE_EXCHANGE(PCBREC_REFERENCE, PcbApi_References_At, mode, dimension, index);
}

// ---- net, from-tos, coordinate, dimension ---------------------------------------------------------

int32_t TPcbNet::Update(TransferMode mode) { return KESTRANE_KIND_EXCHANGE(PCBREC_NET, PcbApi_QueryNet); }

int32_t TPcbFromTo::Update(TransferMode mode) { return KESTRANE_KIND_EXCHANGE(PCBREC_FROM_TO, PcbApi_QueryFromTo); }

int32_t TPcbManualFromTo::Update(TransferMode mode) {
  return KESTRANE_KIND_EXCHANGE(PCBREC_MANUAL_FROM_TO, PcbApi_QueryManualFromTo);
}

int32_t TPcbCoordinate::Update(TransferMode mode) {
  return KESTRANE_KIND_EXCHANGE(PCBREC_COORDINATE, PcbApi_QueryCoordinate);
}

int32_t TPcbDimension::Update(TransferMode mode) {
  ExchangeBitFields(mode);
  int32_t const first = KESTRANE_EXCHANGE(PCBREC_DIMENSION, PcbApi_QueryDimension, mode, Handle);
  int32_t const second = KESTRANE_EXCHANGE(PCBREC_EXT_DIMENSION, PcbApi_QueryExtDimension, mode, Handle);

  int32_t count = 0;
  pcbapi::PcbApi_References_Count(Handle, &count);
  count = std::clamp<int32_t>(count, 0, kMaxReferences);
  if (mode == ReadFromHost) {
    References.clear();
    for (int32_t i = 0; i < count; ++i) References.emplace_back().Exchange(mode, Handle, i);
  } else {
    int32_t const n = std::min<int32_t>(count, static_cast<int32_t>(References.size()));
    for (int32_t i = 0; i < n; ++i) References[static_cast<size_t>(i)].Exchange(mode, Handle, i);
  }
  // Either failing query fails the exchange.
  return first | second;
}

}  // namespace kestrane
