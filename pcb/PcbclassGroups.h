#pragma once
// Mirrors of the group kinds: objects that carry other objects (components) or a vertex list (polygons,
// board outlines), nets, and the connection, coordinate and dimension objects.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pcb/HostText.h"
#include "hostapi/PcbApiTable.h"
#include "pcb/PcbclassBase.h"

namespace kestrane {

class TPcbGroupObject : public TPCBObject {
 public:
  using TPCBObject::TPCBObject;
};

// One entry of a polygon's vertex list. The host keeps the list as packed 37-byte records
// (PcbApiVertex); the mirror keeps naturally aligned entries, so that its fields can be used like any
// other (bound to references, passed to std::min), and converts at the exchange.
struct TPolygonVertex {
  KESTRANE_MIRROR_FIELDS(PCBREC_VERTEX)

  bool operator==(const TPolygonVertex&) const = default;
};

namespace mirror {
template <>
struct MemberOf<PcbApiVertex, pcbrec::VertexList> {
  using type = std::array<TPolygonVertex, kPcbApiMaxVertices>;
};
}  // namespace mirror

class TPcbPolygon : public TKindMirror<kPolygonObject, TPcbGroupObject> {
 public:
  // The array holds kMaxVertices entries and the entry after the last corner repeats corner 0, so a
  // polygon keeps at most kMaxCorners corners. AddVertex never writes past the array: it refuses a
  // vertex when the array is full and counts it in DroppedVertices; CloseVertexList, when the closing
  // copy of corner 0 finds no room, puts it in place of the last entry (counting that one too). So an
  // outline that needs more keeps its first kMaxCorners corners, still closed; the caller reports
  // DroppedVertices. Reading from the host keeps VertexCount within 0..kMaxCorners whatever it answers,
  // and writing never hands the host a count that would make it read past the array.
  static constexpr int kMaxVertices = kPcbApiMaxVertices;
  static constexpr int kMaxCorners = kPcbApiMaxVertexCount;

  KESTRANE_MIRROR_FIELDS(PCBREC_POLYGON)
  KESTRANE_MIRROR_FIELDS(PCBREC_POLYGON_POUR_ORDER)
  int32_t DroppedVertices = 0;

  using TKindMirror::TKindMirror;
  int32_t Update(TransferMode mode) override;
  // The pour order, in a call of its own: only a polygon whose design orders its pours exchanges it.
  int32_t UpdatePourOrder(TransferMode mode);

  // Starts an empty vertex list.
  void ClearVertices();
  // Appends a straight vertex at index VertexCount; false (and the vertex counted in DroppedVertices)
  // when the array is full.
  bool AddVertex(Coord x, Coord y);
  // Closes the appended list: VertexCount becomes the number of distinct corners and the entry at
  // VertexCount equals vertex 0, whether or not the last appended vertex repeated vertex 0.
  void CloseVertexList();
};

class TPcbBoardOutline : public TPcbPolygon {
 public:
  TPcbBoardOutline() { ObjectKind = kBoardOutlineObject; }
  explicit TPcbBoardOutline(int32_t handle) : TPcbBoardOutline() { Handle = handle; }
};

class TPcbComponent : public TKindMirror<kComponentObject, TPcbGroupObject> {
 public:
  static constexpr size_t kMaxPattern = 250;
  static constexpr size_t kMaxSourceLink = 255;

  KESTRANE_MIRROR_FIELDS(PCBREC_COMPONENT_CHANNEL_OFFSET)
  KESTRANE_MIRROR_FIELDS(PCBREC_COMPONENT_KIND)
  KESTRANE_MIRROR_FIELDS(PCBREC_COMPONENT)
  KESTRANE_MIRROR_FIELDS(PCBREC_COMPONENT_EX)
  std::array<std::string, kPcbApiSourceLinkCount> SourceLinks;

  using TKindMirror::TKindMirror;
  // The answer of the component query.
  int32_t Update(TransferMode mode) override;

  void SetPattern(std::string_view v) { Pattern.assign(v.substr(0, kMaxPattern)); }
  // The designator text as the host holds it now.
  std::string GetName() const override;
  KESTRANE_PROPERTY(Rotation)
};

class TPcbNet : public TKindMirror<kNetObject, TPcbGroupObject> {
 public:
  static constexpr size_t kMaxName = 255;

  KESTRANE_MIRROR_FIELDS(PCBREC_NET)

  using TKindMirror::TKindMirror;
  int32_t Update(TransferMode mode) override;

  std::string GetName() const override { return Name; }
  void SetName(std::string_view v) override { Name.assign(v.substr(0, kMaxName)); }
};

class TPcbFromTo : public TKindMirror<kFromToObject> {
 public:
  KESTRANE_MIRROR_FIELDS(PCBREC_FROM_TO)

  using TKindMirror::TKindMirror;
  int32_t Update(TransferMode mode) override;

  KESTRANE_PROPERTY(X2) KESTRANE_PROPERTY(Y2) KESTRANE_PROPERTY(FromLayer) KESTRANE_PROPERTY(ToLayer)
};

class TPcbManualFromTo : public TKindMirror<kManualFromToObject> {
 public:
  static constexpr size_t kMaxText = 255;

  KESTRANE_MIRROR_FIELDS(PCBREC_MANUAL_FROM_TO)

  using TKindMirror::TKindMirror;
  int32_t Update(TransferMode mode) override;
};

class TPcbCoordinate : public TKindMirror<kCoordinateObject, TPcbGroupObject> {
 public:
  std::array<int32_t, 6> CoordValues{};  // CoordValue1 to CoordValue6

  using TKindMirror::TKindMirror;
  int32_t Update(TransferMode mode) override;
};

// One object a dimension measures.
struct TDimensionReference {
  KESTRANE_MIRROR_FIELDS(PCBREC_REFERENCE)

  // The reference at the index of the dimension's list; the host's answer.
  int32_t Exchange(TransferMode mode, int32_t dimension, int32_t index);
};

class TPcbDimension : public TKindMirror<kDimensionObject, TPcbGroupObject> {
 public:
  // More references than a dimension can sensibly have means a confused host; reading stops there.
  static constexpr int32_t kMaxReferences = 1024;
  static constexpr size_t kMaxTextLength = 255;

  KESTRANE_MIRROR_FIELDS(PCBREC_DIMENSION)
  KESTRANE_MIRROR_FIELDS(PCBREC_EXT_DIMENSION)
  std::vector<TDimensionReference> References;

  using TKindMirror::TKindMirror;
  // The two dimension query answers combined with bitwise and.
  int32_t Update(TransferMode mode) override;
};

}  // namespace kestrane
