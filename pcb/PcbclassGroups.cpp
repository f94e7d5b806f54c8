#include "pcb/PcbclassGroups.h"

#include <algorithm>
#include <memory>

#include "pcb/HostText.h"
#include "pcb/PCBProcs.h"

namespace kestrane {
namespace {

uint8_t AsByte(bool b) { return b ? 1 : 0; }

int32_t BoundedCorners(int32_t count) { return std::clamp<int32_t>(count, 0, TPcbPolygon::kMaxCorners); }

using HostVertices = std::array<PcbApiVertex, TPcbPolygon::kMaxVertices>;

// The first `count` entries (at most the whole array) of one list into the other.
void ToHost(const std::array<TPolygonVertex, TPcbPolygon::kMaxVertices>& from, HostVertices& to, size_t count) {
  for (size_t i = 0; i < std::min(count, from.size()); ++i) {
    to[i].kind = from[i].Kind;
    to[i].x = from[i].X;
    to[i].y = from[i].Y;
    to[i].centreX = from[i].CentreX;
    to[i].centreY = from[i].CentreY;
    to[i].radius = from[i].Radius;
    to[i].startAngle = from[i].StartAngle;
    to[i].endAngle = from[i].EndAngle;
  }
}

void FromHost(const HostVertices& from, std::array<TPolygonVertex, TPcbPolygon::kMaxVertices>& to, size_t count) {
  for (size_t i = 0; i < std::min(count, from.size()); ++i) {
    to[i].Kind = from[i].kind;
    to[i].X = from[i].x;
    to[i].Y = from[i].y;
    to[i].CentreX = from[i].centreX;
    to[i].CentreY = from[i].centreY;
    to[i].Radius = from[i].radius;
    to[i].StartAngle = from[i].startAngle;
    to[i].EndAngle = from[i].endAngle;
  }
}

}  // namespace

// ---- polygon ---------------------------------------------------------------------------------------

int32_t TPcbPolygon::Update(TransferMode mode) {
  ExchangeBitFields(mode);
  uint8_t hatchAngled = AsByte(HatchAngled);
  uint8_t splitPlane = AsByte(SplitPlane);
  int32_t count = BoundedCorners(VertexCount);
  // The host reads and writes the entries up to the one that repeats corner 0, no more. A write hands it
  // just those; a read hands it the whole list, so that whatever the host leaves alone reads back as it
  // was, and takes back the entries it answers for.
  const bool read = mode == ReadFromHost;
  auto host = std::make_unique_for_overwrite<HostVertices>();
  ToHost(Vertices, *host, read ? Vertices.size() : static_cast<size_t>(count) + 1);
  int32_t const result = pcbapi::PcbApi_QueryPolygon(mode, Handle, &Flags, &Tag, &Layer, &Net, &PrimByte,
                                                     &PolyByteA, &PolyByteB, &PolyByteC, &GridSize, &TrackWidth,
                                                     &PolyByteD, &hatchAngled, &PolyWord, &splitPlane, &count,
                                                     host->data());
  if (read) {
    HatchAngled = hatchAngled != 0;
    SplitPlane = splitPlane != 0;
    VertexCount = BoundedCorners(count);
    FromHost(*host, Vertices, static_cast<size_t>(VertexCount) + 1);
  }
  return result;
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
  pcbapi::PcbApi_QueryComponentChannelOffset(mode, Handle, &ChannelOffset);
  pcbapi::PcbApi_QueryComponentKind(mode, Handle, &ComponentKind);
  THostText pattern(Pattern);
  int32_t const result = pcbapi::PcbApi_QueryComponent(mode, Handle, &Flags, &Tag, &Layer, &PrimByte,
                                                       &DesignatorText, &CommentText, pattern.Data(), &CompByteA,
                                                       &CompByteB, &X, &Y, &CompWordA, &Rotation, &CompByteC);
  pcbapi::PcbApi_QueryComponentEx(mode, Handle, &CompWordB, &CompByteD, &CompByteE, &GroupIndex);
  std::array<THostText, kPcbApiSourceLinkCount> links;
  for (size_t i = 0; i < links.size(); ++i) links[i].Set(SourceLinks[i]);
  pcbapi::PcbApi_QueryComponentSourceLinks(mode, Handle, links[0].Data(), links[1].Data(), links[2].Data(),
                                           links[3].Data(), links[4].Data(), links[5].Data(), links[6].Data());
  if (mode == ReadFromHost) {
    Pattern = pattern.Get(kMaxPattern);
    for (size_t i = 0; i < links.size(); ++i) SourceLinks[i] = links[i].Get(kMaxSourceLink);
  }
  return result;
}

std::string TPcbComponent::GetName() const {
  if (DesignatorText == 0) return {};
  TPcbText designator(DesignatorText);
  designator.Update(ReadFromHost);
  return designator.Text;
}

// ---- net, from-tos, coordinate, dimension ---------------------------------------------------------

int32_t TPcbNet::Update(TransferMode mode) {
  ExchangeBitFields(mode);
  THostText name(Name);
  int32_t const result = pcbapi::PcbApi_QueryNet(mode, Handle, &Tag, name.Data(), &NetByteA, &NetByteB);
  if (mode == ReadFromHost) Name = name.Get(kMaxName);
  return result;
}

int32_t TPcbFromTo::Update(TransferMode mode) {
  ExchangeBitFields(mode);
  return pcbapi::PcbApi_QueryFromTo(mode, Handle, &Tag, &X, &Y, &FromLayer, &X2, &Y2, &ToLayer, &Net);
}

int32_t TPcbManualFromTo::Update(TransferMode mode) {
  ExchangeBitFields(mode);
  THostText fromPin(FromPin), toPin(ToPin), netName(NetName), fromToName(FromToName);
  int32_t const result = pcbapi::PcbApi_QueryManualFromTo(mode, Handle, &Tag, fromPin.Data(), toPin.Data(),
                                                          netName.Data(), fromToName.Data());
  if (mode == ReadFromHost) {
    FromPin = fromPin.Get(kMaxText);
    ToPin = toPin.Get(kMaxText);
    NetName = netName.Get(kMaxText);
    FromToName = fromToName.Get(kMaxText);
  }
  return result;
}

int32_t TPcbCoordinate::Update(TransferMode mode) {
  ExchangeBitFields(mode);
  return pcbapi::PcbApi_QueryCoordinate(mode, Handle, &Flags, &Tag, &PrimByte, &X, &Y, &Layer, &CoordValues[0],
                                        &CoordValues[1], &CoordValues[2], &CoordValues[3], &CoordValues[4],
                                        &CoordValues[5]);
}

int32_t TPcbDimension::Update(TransferMode mode) {
  ExchangeBitFields(mode);
  int32_t const first = pcbapi::PcbApi_QueryDimension(mode, Handle, &Flags, &Tag, &Layer, &PrimByte,
                                                      &DimensionKind, &X, &Y, &X2, &Y2, &LineWidth, &TextHeight,
                                                      &TextLineWidth, &Rotation);
  THostText prefix(Prefix), suffix(Suffix);
  int32_t const second = pcbapi::PcbApi_QueryExtDimension(mode, Handle, &TextX, &TextY, &Units, &Precision,
                                                          &ArrowSize, &ExtensionOffset, prefix.Data(),
                                                          suffix.Data());
  if (mode == ReadFromHost) {
    Prefix = prefix.Get(kMaxTextLength);
    Suffix = suffix.Get(kMaxTextLength);
  }

  int32_t count = 0;
  pcbapi::PcbApi_References_Count(Handle, &count);
  count = std::clamp<int32_t>(count, 0, kMaxReferences);
  if (mode == ReadFromHost) {
    References.clear();
    for (int32_t i = 0; i < count; ++i) {
      TDimensionReference r;
      pcbapi::PcbApi_References_At(mode, Handle, i, &r.Object, &r.X, &r.Y, &r.Anchor);
      References.push_back(r);
    }
  } else {
    int32_t const n = std::min<int32_t>(count, static_cast<int32_t>(References.size()));
    for (int32_t i = 0; i < n; ++i) {
      TDimensionReference& r = References[static_cast<size_t>(i)];
      pcbapi::PcbApi_References_At(mode, Handle, i, &r.Object, &r.X, &r.Y, &r.Anchor);
    }
  }
  // Either failing query fails the exchange.
  return first | second;
}

}  // namespace kestrane
