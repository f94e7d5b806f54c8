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

  bool SplitPlane = false;
  uint8_t PolyByteA = 0;
  uint8_t PolyByteB = 0;
  uint8_t PolyByteC = 0;
  Coord GridSize = 0;
  Coord TrackWidth = 0;
  int32_t PolyWord = 0;
  int32_t VertexCount = 0;
  std::array<TPolygonVertex, kMaxVertices> Vertices{};
  uint8_t PolyByteD = 0;
  bool HatchAngled = false;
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

  int32_t ChannelOffset = 0;
  uint8_t ComponentKind = 0;
  int32_t DesignatorText = 0;
  int32_t CommentText = 0;
  std::string Pattern;
  uint8_t CompByteA = 0;
  uint8_t CompByteB = 0;
  int32_t CompWordA = 0;
  double Rotation = 0.0;
  uint8_t CompByteC = 0;
  int32_t CompWordB = 0;
  uint8_t CompByteD = 0;
  uint8_t CompByteE = 0;
  int32_t GroupIndex = 0;
  std::array<std::string, kPcbApiSourceLinkCount> SourceLinks;

  TPcbComponent() { ObjectKind = kComponentObject; }
  explicit TPcbComponent(int32_t handle) : TPcbComponent() { Handle = handle; }
  // The answer of the component query.
  int32_t Update(TransferMode mode) override;

  void SetPattern(std::string_view v) { Pattern.assign(v.substr(0, kMaxPattern)); }
  // The designator text as the host holds it now.
  std::string GetName() const override;
  double GetRotation() const override { return Rotation; }
  void SetRotation(double v) override { Rotation = v; }
};

class TPcbNet : public TPcbGroupObject {
 public:
  static constexpr size_t kMaxName = 255;

  std::string Name;
  uint8_t NetByteA = 0;
  uint8_t NetByteB = 0;

  TPcbNet() { ObjectKind = kNetObject; }
  explicit TPcbNet(int32_t handle) : TPcbNet() { Handle = handle; }
  int32_t Update(TransferMode mode) override;

  std::string GetName() const override { return Name; }
  void SetName(std::string_view v) override { Name.assign(v.substr(0, kMaxName)); }
};

class TPcbFromTo : public TPCBObject {
 public:
  Coord X2 = 0;
  Coord Y2 = 0;
  PcbLayer FromLayer = 0;
  PcbLayer ToLayer = 0;

  TPcbFromTo() { ObjectKind = kFromToObject; }
  explicit TPcbFromTo(int32_t handle) : TPcbFromTo() { Handle = handle; }
  int32_t Update(TransferMode mode) override;

  Coord GetX2() const override { return X2; }
  Coord GetY2() const override { return Y2; }
  PcbLayer GetFromLayer() const override { return FromLayer; }
  PcbLayer GetToLayer() const override { return ToLayer; }
  void SetX2(Coord v) override { X2 = v; }
  void SetY2(Coord v) override { Y2 = v; }
  void SetFromLayer(PcbLayer v) override { FromLayer = v; }
  void SetToLayer(PcbLayer v) override { ToLayer = v; }
};

class TPcbManualFromTo : public TPCBObject {
 public:
  static constexpr size_t kMaxText = 255;

  std::string FromPin;
  std::string ToPin;
  std::string NetName;
  std::string FromToName;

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
  int32_t Object = 0;
  Coord X = 0;
  Coord Y = 0;
  int32_t Anchor = 0;
};

class TPcbDimension : public TPcbGroupObject {
 public:
  // More references than a dimension can sensibly have means a confused host; reading stops there.
  static constexpr int32_t kMaxReferences = 1024;

  uint8_t DimensionKind = 0;
  Coord X2 = 0;
  Coord Y2 = 0;
  Coord LineWidth = 0;
  Coord TextHeight = 0;
  Coord TextLineWidth = 0;
  double Rotation = 0.0;
  Coord TextX = 0;
  Coord TextY = 0;
  uint8_t Units = 0;
  uint8_t Precision = 0;
  Coord ArrowSize = 0;
  Coord ExtensionOffset = 0;
  static constexpr size_t kMaxTextLength = 255;
  std::string Prefix;
  std::string Suffix;
  std::vector<TDimensionReference> References;

  TPcbDimension() { ObjectKind = kDimensionObject; }
  explicit TPcbDimension(int32_t handle) : TPcbDimension() { Handle = handle; }
  // The two dimension query answers combined with bitwise and.
  int32_t Update(TransferMode mode) override;
};

}  // namespace kestrane
