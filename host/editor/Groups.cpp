// The editor's exported functions for group objects: polygons and board outlines, components, nets,
// from-tos, coordinates and dimensions.
#include "host/editor/Exchange.h"
#include "host/editor/Exports.h"
#include "host/editor/Store.h"

using namespace harnix::store;
using harnix::xchg::Dir;
namespace xc = harnix::xchg;

namespace {

template <class R, class F>
int32_t Exchange(uint8_t mode, int32_t object, F&& body) {
  R* r = ExchangeGet<R>(object);
  const Dir d = xc::DirOf(mode);
  if (r == nullptr || d == Dir::Invalid) return 1;
  if (d == Dir::Read) {
    body(xc::kRead, *r);
    return 0;
  }
  const ChangeToken token = BeginChange(object, *r);
  body(xc::kWrite, *r);
  EndChange(token);
  return 0;
}

// Exchanges of a component: a write that changes its place, rotation or side carries its contents along.
template <class F>
int32_t ComponentExchange(uint8_t mode, int32_t object, F&& body) {
  ComponentRec* r = ExchangeGet<ComponentRec>(object);
  const Dir d = xc::DirOf(mode);
  if (r == nullptr || d == Dir::Invalid) return 1;
  if (d == Dir::Read) {
    body(xc::kRead, *r);
    return 0;
  }
  const ComponentPlace before = PlaceOf(*r);
  const ChangeToken token = BeginChange(object, *r);
  body(xc::kWrite, *r);
  // Most writes leave the place as it was (every field of the record is written each time).
  if (!SamePlace(before, PlaceOf(*r))) TransformComponentChildren(object, before);
  EndChange(token);
  return 0;
}

}  // namespace

extern "C" {

HARNIX_EXPORT int32_t PcbApi_QueryPolygon(uint8_t mode, int32_t object, uint16_t* flags, int16_t* tag, uint8_t* layer,
                                          int32_t* net, uint8_t* primByte, uint8_t* polyByteA, uint8_t* polyByteB,
                                          uint8_t* polyByteC, int32_t* gridSize, int32_t* trackWidth,
                                          uint8_t* polyByteD, uint8_t* hatchAngled, int32_t* polyWord,
                                          uint8_t* splitPlane, int32_t* vertexCount, PcbApiVertex* vertices) {
  const Dir d = xc::DirOf(mode);
  if (ExchangeGet<PolygonRec>(object) == nullptr || d == Dir::Invalid) return 1;
  // A count the vertex array cannot hold is refused before anything is taken.
  if (d == Dir::Write && vertexCount != nullptr && (*vertexCount < 0 || *vertexCount > kPcbApiMaxVertexCount))
    return 1;
  return Exchange<PolygonRec>(mode, object, [&](auto dir, PolygonRec& r) {
    xc::Field(dir, r.flags, flags);
    xc::Field(dir, r.tag, tag);
    xc::Field(dir, r.layer, layer);
    xc::Field(dir, r.net, net);
    xc::Field(dir, r.primByte, primByte);
    xc::Field(dir, r.polyByteA, polyByteA);
    xc::Field(dir, r.polyByteB, polyByteB);
    xc::Field(dir, r.polyByteC, polyByteC);
    xc::Field(dir, r.gridSize, gridSize);
    xc::Field(dir, r.trackWidth, trackWidth);
    xc::Field(dir, r.polyByteD, polyByteD);
    xc::Bool(dir, r.hatchAngled, hatchAngled);
    xc::Field(dir, r.polyWord, polyWord);
    xc::Bool(dir, r.splitPlane, splitPlane);
    xc::Field(dir, r.vertexCount, vertexCount);
    if (vertices == nullptr) return;
    const std::size_t n = static_cast<std::size_t>(r.vertexCount) + 1;
    if (dir == Dir::Read) {
      for (std::size_t i = 0; i < n; ++i) {
        const Vertex v = i < r.vertices.size() ? r.vertices[i] : Vertex{};
        PcbApiVertex out{};
        out.kind = v.kind;
        out.x = v.x;
        out.y = v.y;
        out.centreX = v.centreX;
        out.centreY = v.centreY;
        out.radius = v.radius;
        out.startAngle = v.startAngle;
        out.endAngle = v.endAngle;
        vertices[i] = out;
      }
    } else {
      r.vertices.resize(n);
      for (std::size_t i = 0; i < n; ++i) {
        const PcbApiVertex in = vertices[i];
        r.vertices[i] = Vertex{in.kind, in.x, in.y, in.centreX, in.centreY, in.radius, in.startAngle, in.endAngle};
      }
    }
  });
}

HARNIX_EXPORT int32_t PcbApi_QueryComponentChannelOffset(uint8_t mode, int32_t object, int32_t* channelOffset) {
  return ComponentExchange(mode, object, [&](auto d, ComponentRec& r) { xc::Field(d, r.channelOffset, channelOffset); });
}

HARNIX_EXPORT int32_t PcbApi_QueryComponentKind(uint8_t mode, int32_t object, uint8_t* componentKind) {
  return ComponentExchange(mode, object, [&](auto d, ComponentRec& r) { xc::Field(d, r.componentKind, componentKind); });
}

HARNIX_EXPORT int32_t PcbApi_QueryComponent(uint8_t mode, int32_t object, uint16_t* flags, int16_t* tag,
                                            uint8_t* layer, uint8_t* primByte, int32_t* designatorText,
                                            int32_t* commentText, char* pattern, uint8_t* compByteA,
                                            uint8_t* compByteB, int32_t* x, int32_t* y, int32_t* compWordA,
                                            double* rotation, uint8_t* compByteC) {
  return ComponentExchange(mode, object, [&](auto d, ComponentRec& r) {
    xc::Field(d, r.flags, flags);
    xc::Field(d, r.tag, tag);
    xc::Field(d, r.layer, layer);
    xc::Field(d, r.primByte, primByte);
    // The two texts belong to the component for its whole life; a write leaves them as they are.
    if (d == Dir::Read) {
      if (designatorText != nullptr) *designatorText = r.designatorText;
      if (commentText != nullptr) *commentText = r.commentText;
    }
    xc::Text(d, r.pattern, pattern, 250);
    xc::Field(d, r.compByteA, compByteA);
    xc::Field(d, r.compByteB, compByteB);
    xc::Field(d, r.x, x);
    xc::Field(d, r.y, y);
    xc::Field(d, r.compWordA, compWordA);
    xc::Field(d, r.rotation, rotation);
    xc::Field(d, r.compByteC, compByteC);
  });
}

HARNIX_EXPORT int32_t PcbApi_QueryComponentEx(uint8_t mode, int32_t object, int32_t* compWordB, uint8_t* compByteD,
                                              uint8_t* compByteE, int32_t* groupIndex) {
  return ComponentExchange(mode, object, [&](auto d, ComponentRec& r) {
    xc::Field(d, r.compWordB, compWordB);
    xc::Field(d, r.compByteD, compByteD);
    xc::Field(d, r.compByteE, compByteE);
    xc::Field(d, r.groupIndex, groupIndex);
  });
}

HARNIX_EXPORT int32_t PcbApi_QueryComponentSourceLinks(uint8_t mode, int32_t object, char* link1, char* link2,
                                                       char* link3, char* link4, char* link5, char* link6,
                                                       char* link7) {
  return ComponentExchange(mode, object, [&](auto d, ComponentRec& r) {
    char* links[kPcbApiSourceLinkCount] = {link1, link2, link3, link4, link5, link6, link7};
    for (std::size_t i = 0; i < r.sourceLinks.size(); ++i) xc::Text(d, r.sourceLinks[i], links[i]);
  });
}

HARNIX_EXPORT int32_t PcbApi_QueryNet(uint8_t mode, int32_t object, int16_t* tag, char* name, uint8_t* netByteA,
                                      uint8_t* netByteB) {
  return Exchange<NetRec>(mode, object, [&](auto d, NetRec& r) {
    xc::Field(d, r.tag, tag);
    xc::Text(d, r.name, name);
    xc::Field(d, r.netByteA, netByteA);
    xc::Field(d, r.netByteB, netByteB);
  });
}

HARNIX_EXPORT int32_t PcbApi_QueryFromTo(uint8_t mode, int32_t object, int16_t* tag, int32_t* x, int32_t* y,
                                         uint8_t* fromLayer, int32_t* x2, int32_t* y2, uint8_t* toLayer,
                                         int32_t* net) {
  return Exchange<FromToRec>(mode, object, [&](auto d, FromToRec& r) {
    xc::Field(d, r.tag, tag);
    xc::Field(d, r.x, x);
    xc::Field(d, r.y, y);
    xc::Field(d, r.fromLayer, fromLayer);
    xc::Field(d, r.x2, x2);
    xc::Field(d, r.y2, y2);
    xc::Field(d, r.toLayer, toLayer);
    xc::Field(d, r.net, net);
  });
}

HARNIX_EXPORT int32_t PcbApi_QueryManualFromTo(uint8_t mode, int32_t object, int16_t* tag, char* fromPin, char* toPin,
                                               char* netName, char* fromToName) {
  return Exchange<ManualFromToRec>(mode, object, [&](auto d, ManualFromToRec& r) {
    xc::Field(d, r.tag, tag);
    xc::Text(d, r.fromPin, fromPin);
    xc::Text(d, r.toPin, toPin);
    xc::Text(d, r.netName, netName);
    xc::Text(d, r.fromToName, fromToName);
  });
}

HARNIX_EXPORT int32_t PcbApi_QueryCoordinate(uint8_t mode, int32_t object, uint16_t* flags, int16_t* tag,
                                             uint8_t* primByte, int32_t* x, int32_t* y, uint8_t* layer,
                                             int32_t* value1, int32_t* value2, int32_t* value3, int32_t* value4,
                                             int32_t* value5, int32_t* value6) {
  return Exchange<CoordinateRec>(mode, object, [&](auto d, CoordinateRec& r) {
    xc::Field(d, r.flags, flags);
    xc::Field(d, r.tag, tag);
    xc::Field(d, r.primByte, primByte);
    xc::Field(d, r.x, x);
    xc::Field(d, r.y, y);
    xc::Field(d, r.layer, layer);
    int32_t* values[6] = {value1, value2, value3, value4, value5, value6};
    for (std::size_t i = 0; i < r.values.size(); ++i) xc::Field(d, r.values[i], values[i]);
  });
}

HARNIX_EXPORT int32_t PcbApi_QueryDimension(uint8_t mode, int32_t object, uint16_t* flags, int16_t* tag,
                                            uint8_t* layer, uint8_t* primByte, uint8_t* dimensionKind, int32_t* x,
                                            int32_t* y, int32_t* x2, int32_t* y2, int32_t* lineWidth,
                                            int32_t* textHeight, int32_t* textLineWidth, double* rotation) {
  return Exchange<DimensionRec>(mode, object, [&](auto d, DimensionRec& r) {
    xc::Field(d, r.flags, flags);
    xc::Field(d, r.tag, tag);
    xc::Field(d, r.layer, layer);
    xc::Field(d, r.primByte, primByte);
    xc::Field(d, r.dimensionKind, dimensionKind);
    xc::Field(d, r.x, x);
    xc::Field(d, r.y, y);
    xc::Field(d, r.x2, x2);
    xc::Field(d, r.y2, y2);
    xc::Field(d, r.lineWidth, lineWidth);
    xc::Field(d, r.textHeight, textHeight);
    xc::Field(d, r.textLineWidth, textLineWidth);
    xc::Field(d, r.rotation, rotation);
  });
}

HARNIX_EXPORT int32_t PcbApi_QueryExtDimension(uint8_t mode, int32_t object, int32_t* textX, int32_t* textY,
                                               uint8_t* units, uint8_t* precision, int32_t* arrowSize,
                                               int32_t* extensionOffset, char* prefix, char* suffix) {
  return Exchange<DimensionRec>(mode, object, [&](auto d, DimensionRec& r) {
    xc::Field(d, r.textX, textX);
    xc::Field(d, r.textY, textY);
    xc::Field(d, r.units, units);
    xc::Field(d, r.precision, precision);
    xc::Field(d, r.arrowSize, arrowSize);
    xc::Field(d, r.extensionOffset, extensionOffset);
    xc::Text(d, r.prefix, prefix);
    xc::Text(d, r.suffix, suffix);
  });
}

HARNIX_EXPORT int32_t PcbApi_References_Count(int32_t object, int32_t* count) {
  const DimensionRec* r = ExchangeGet<DimensionRec>(object);
  if (r == nullptr) return 1;
  if (count != nullptr) *count = static_cast<int32_t>(r->references.size());
  return 0;
}

// Reads the reference at an index; a write replaces it, or appends one at index count.
HARNIX_EXPORT int32_t PcbApi_References_At(uint8_t mode, int32_t object, int32_t index, int32_t* reference, int32_t* x,
                                           int32_t* y, int32_t* anchor) {
  const Dir d = xc::DirOf(mode);
  DimensionRec* r = ExchangeGet<DimensionRec>(object);
  if (r == nullptr || d == Dir::Invalid || index < 0) return 1;
  const auto i = static_cast<std::size_t>(index);
  if (i > r->references.size() || (i == r->references.size() && d == Dir::Read)) return 1;
  if (i == r->references.size()) r->references.emplace_back();
  DimensionRef& ref = r->references[i];
  xc::Field(d, ref.reference, reference);
  xc::Field(d, ref.x, x);
  xc::Field(d, ref.y, y);
  xc::Field(d, ref.anchor, anchor);
  return 0;
}

}  // extern "C"
