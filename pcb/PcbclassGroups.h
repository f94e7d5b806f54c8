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
  uint8_t Kind = 0;  // 0 straight vertex, the only kind the import writes
  Coord X = 0;
  Coord Y = 0;
  Coord CentreX = 0;  // arc data, 0 for a straight vertex
  Coord CentreY = 0;
  Coord Radius = 0;
  double StartAngle = 0.0;
  double EndAngle = 0.0;

  bool operator==(const TPolygonVertex&) const = default;
};

namespace mirror {
template <>
struct MemberOf<PcbApiVertex, pcbrec::VertexList> {
  using type = std::array<TPolygonVertex, kPcbApiMaxVertices>;
};
}  // namespace mirror

class TPcbPolygon : public TPcbGroupObject {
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
  int32_t DroppedVertices = 0;

  TPcbPolygon() { ObjectKind = kPolygonObject; }
  explicit TPcbPolygon(int32_t handle) : TPcbPolygon() { Handle = handle; }
  int32_t Update(TransferMode mode) override;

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

class TPcbComponent : public TPcbGroupObject {
 public:
  static constexpr size_t kMaxPattern = 250;
  static constexpr size_t kMaxSourceLink = 255;

  KESTRANE_MIRROR_FIELDS(PCBREC_COMPONENT_CHANNEL_OFFSET)
  KESTRANE_MIRROR_FIELDS(PCBREC_COMPONENT_KIND)
  KESTRANE_MIRROR_FIELDS(PCBREC_COMPONENT)
  KESTRANE_MIRROR_FIELDS(PCBREC_COMPONENT_EX)
  std::array<std::string, kPcbApiSourceLinkCount> SourceLinks;

  TPcbComponent() { ObjectKind = kComponentObject; }
  explicit TPcbComponent(int32_t handle) : TPcbComponent() { Handle = handle; }
  // The answer of the component query.
  int32_t Update(TransferMode mode) override;

  void SetPattern(std::string_view v) { Pattern.assign(v.substr(0, kMaxPattern)); }
  // The designator text as the host holds it now.
  std::string GetName() const override;
  KESTRANE_PROPERTY(Rotation)
};

class TPcbNet : public TPcbGroupObject {
 public:
  static constexpr size_t kMaxName = 255;

  KESTRANE_MIRROR_FIELDS(PCBREC_NET)

  TPcbNet() { ObjectKind = kNetObject; }
  explicit TPcbNet(int32_t handle) : TPcbNet() { Handle = handle; }
  int32_t Update(TransferMode mode) override;

  std::string GetName() const override { return Name; }
  void SetName(std::string_view v) override { Name.assign(v.substr(0, kMaxName)); }
};

class TPcbFromTo : public TPCBObject {
 public:
  KESTRANE_MIRROR_FIELDS(PCBREC_FROM_TO)

  TPcbFromTo() { ObjectKind = kFromToObject; }
  explicit TPcbFromTo(int32_t handle) : TPcbFromTo() { Handle = handle; }
  int32_t Update(TransferMode mode) override;

  KESTRANE_PROPERTY(X2) KESTRANE_PROPERTY(Y2) KESTRANE_PROPERTY(FromLayer) KESTRANE_PROPERTY(ToLayer)
};

class TPcbManualFromTo : public TPCBObject {
 public:
  static constexpr size_t kMaxText = 255;

  KESTRANE_MIRROR_FIELDS(PCBREC_MANUAL_FROM_TO)

  TPcbManualFromTo() { ObjectKind = kManualFromToObject; }
  explicit TPcbManualFromTo(int32_t handle) : TPcbManualFromTo() { Handle = handle; }
  int32_t Update(TransferMode mode) override;
};

class TPcbCoordinate : public TPcbGroupObject {
 public:
  std::array<int32_t, 6> CoordValues{};  // CoordValue1 to CoordValue6

  TPcbCoordinate() { ObjectKind = kCoordinateObject; }
  explicit TPcbCoordinate(int32_t handle) : TPcbCoordinate() { Handle = handle; }
  int32_t Update(TransferMode mode) override;
};

// One object a dimension measures.
struct TDimensionReference {
  KESTRANE_MIRROR_FIELDS(PCBREC_REFERENCE)

  // The reference at the index of the dimension's list; the host's answer.
  int32_t Exchange(TransferMode mode, int32_t dimension, int32_t index);
};

class TPcbDimension : public TPcbGroupObject {
 public:
  // More references than a dimension can sensibly have means a confused host; reading stops there.
  static constexpr int32_t kMaxReferences = 1024;
  static constexpr size_t kMaxTextLength = 255;

  KESTRANE_MIRROR_FIELDS(PCBREC_DIMENSION)
  KESTRANE_MIRROR_FIELDS(PCBREC_EXT_DIMENSION)
  std::vector<TDimensionReference> References;

  TPcbDimension() { ObjectKind = kDimensionObject; }
  explicit TPcbDimension(int32_t handle) : TPcbDimension() { Handle = handle; }
  // The two dimension query answers combined with bitwise and.
  int32_t Update(TransferMode mode) override;
};

}  // namespace kestrane
