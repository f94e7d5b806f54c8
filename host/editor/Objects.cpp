// The editor's exported functions for primitives: arcs, pads, vias, tracks, texts, fills, their flag
// words, per-layer pad geometry, the pad and via cache and bounds.
#include <memory>

#include "host/editor/Exchange.h"
#include "host/editor/Exports.h"
#include "host/editor/Store.h"

using namespace harnix::store;
using harnix::xchg::Dir;
namespace xc = harnix::xchg;

namespace {

// The common fields in the order the kind queries give them (PrimByte before PrimWord).
template <class D>
void CommonFields(D d, Common& c, uint16_t* flags, int16_t* tag, uint8_t* layer, int32_t* net, uint8_t* primByte,
                  uint32_t* primWord) {
  xc::Field(d, c.flags, flags);
  xc::Field(d, c.tag, tag);
  xc::Field(d, c.layer, layer);
  xc::Field(d, c.net, net);
  xc::Field(d, c.primByte, primByte);
  xc::Field(d, c.primWord, primWord);
}

// Runs an exchange on a record of kind R, keeping the board's index up to date when it writes.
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

// A pad without a full stack answers the set that covers the layer.
void SimpleSetOnLayer(const PadRec& p, int layer, int32_t& xs, int32_t& ys, uint8_t& shape) {
  if (layer == kTopLayer) {
    xs = p.topXSize, ys = p.topYSize, shape = p.topShape;
  } else if (layer == kBottomLayer) {
    xs = p.botXSize, ys = p.botYSize, shape = p.botShape;
  } else {
    xs = p.midXSize, ys = p.midYSize, shape = p.midShape;
  }
}

PadStack& StackOf(PadRec& p) {
  if (!p.stack) {
    p.stack = std::make_unique<PadStack>();
    for (int l = 1; l <= kPcbApiSignalLayerCount; ++l) {
      const auto i = static_cast<std::size_t>(l);
      SimpleSetOnLayer(p, l, p.stack->xSize[i], p.stack->ySize[i], p.stack->shape[i]);
    }
  }
  return *p.stack;
}

bool SignalLayer(uint8_t layer) { return layer >= 1 && layer <= kPcbApiSignalLayerCount; }

}  // namespace

extern "C" {

HARNIX_EXPORT int32_t PcbApi_GetObjectBitField2(uint8_t mode, int32_t object, uint8_t* bitField2) {
  Common* c = ExchangeCommon(object);
  const Dir d = xc::DirOf(mode);
  if (c == nullptr || d == Dir::Invalid) return 1;
  xc::Field(d, c->bitField2, bitField2);
  return 0;
}

HARNIX_EXPORT int32_t PcbApi_GetObjectBitField3(uint8_t mode, int32_t object, uint16_t* bitField3) {
  Common* c = ExchangeCommon(object);
  const Dir d = xc::DirOf(mode);
  if (c == nullptr || d == Dir::Invalid) return 1;
  xc::Field(d, c->bitField3, bitField3);
  return 0;
}

HARNIX_EXPORT int32_t PcbApi_QueryPrimitive(uint8_t mode, int32_t object, uint16_t* flags, int16_t* tag,
                                            uint8_t* layer, int32_t* net, uint32_t* primWord, uint8_t* primByte) {
  const Store* const st = ExchangeFind<Common>(object);
  const Dir d = xc::DirOf(mode);
  if (st == nullptr || st->exchangeRecord == nullptr || d == Dir::Invalid) return 1;
  Common& c = *st->exchangeRecord;
  const bool isComponent = st->exchangeSlot->kind == kComponent;
  auto fields = [&](auto dir) {
    xc::Field(dir, c.flags, flags);
    xc::Field(dir, c.tag, tag);
    xc::Field(dir, c.layer, layer);
    xc::Field(dir, c.net, net);
    xc::Field(dir, c.primWord, primWord);
    xc::Field(dir, c.primByte, primByte);
  };
  if (d == Dir::Read) {
    fields(xc::kRead);
    return 0;
  }
  const ChangeToken token = BeginChange(object, c);
  const ComponentPlace before = isComponent ? PlaceOf(static_cast<const ComponentRec&>(c)) : ComponentPlace{};
  fields(xc::kWrite);
  if (isComponent && !SamePlace(before, PlaceOf(static_cast<const ComponentRec&>(c))))
    TransformComponentChildren(object, before);
  EndChange(token);
  return 0;
}

HARNIX_EXPORT int32_t PcbApi_QueryTrack(uint8_t mode, int32_t object, uint16_t* flags, int16_t* tag, uint8_t* layer,
                                        int32_t* net, uint8_t* primByte, uint32_t* primWord, int32_t* x, int32_t* y,
                                        int32_t* x2, int32_t* y2, int32_t* width, int32_t* aux1, int32_t* aux2,
                                        int32_t* aux3) {
  return Exchange<TrackRec>(mode, object, [&](auto d, TrackRec& r) {
    CommonFields(d, r, flags, tag, layer, net, primByte, primWord);
    xc::Field(d, r.x, x);
    xc::Field(d, r.y, y);
    xc::Field(d, r.x2, x2);
    xc::Field(d, r.y2, y2);
    xc::Field(d, r.width, width);
    xc::Field(d, r.aux1, aux1);
    xc::Field(d, r.aux2, aux2);
    xc::Field(d, r.aux3, aux3);
  });
}

HARNIX_EXPORT int32_t PcbApi_QueryVia(uint8_t mode, int32_t object, uint16_t* flags, int16_t* tag, uint8_t* layer,
                                      int32_t* net, uint8_t* primByte, uint32_t* primWord, int32_t* x, int32_t* y,
                                      int32_t* size, int32_t* holeSize, uint8_t* lowLayer, uint8_t* highLayer) {
  return Exchange<ViaRec>(mode, object, [&](auto d, ViaRec& r) {
    CommonFields(d, r, flags, tag, layer, net, primByte, primWord);
    xc::Field(d, r.x, x);
    xc::Field(d, r.y, y);
    xc::Field(d, r.size, size);
    xc::Field(d, r.holeSize, holeSize);
    xc::Field(d, r.lowLayer, lowLayer);
    xc::Field(d, r.highLayer, highLayer);
  });
}

HARNIX_EXPORT int32_t PcbApi_QueryFill(uint8_t mode, int32_t object, uint16_t* flags, int16_t* tag, uint8_t* layer,
                                       int32_t* net, uint8_t* primByte, uint32_t* primWord, int32_t* x, int32_t* y,
                                       int32_t* x2, int32_t* y2, int32_t* aux1, double* rotation) {
  return Exchange<FillRec>(mode, object, [&](auto d, FillRec& r) {
    CommonFields(d, r, flags, tag, layer, net, primByte, primWord);
    xc::Field(d, r.x, x);
    xc::Field(d, r.y, y);
    xc::Field(d, r.x2, x2);
    xc::Field(d, r.y2, y2);
    xc::Field(d, r.aux1, aux1);
    xc::Field(d, r.rotation, rotation);
  });
}

HARNIX_EXPORT int32_t PcbApi_QueryArc(uint8_t mode, int32_t object, uint16_t* flags, int16_t* tag, uint8_t* layer,
                                      int32_t* net, uint8_t* primByte, uint32_t* primWord, int32_t* x, int32_t* y,
                                      int32_t* radius, double* startAngle, double* endAngle, int32_t* lineWidth,
                                      int32_t* aux1) {
  return Exchange<ArcRec>(mode, object, [&](auto d, ArcRec& r) {
    CommonFields(d, r, flags, tag, layer, net, primByte, primWord);
    xc::Field(d, r.x, x);
    xc::Field(d, r.y, y);
    xc::Field(d, r.radius, radius);
    xc::Field(d, r.startAngle, startAngle);
    xc::Field(d, r.endAngle, endAngle);
    xc::Field(d, r.lineWidth, lineWidth);
    xc::Field(d, r.aux1, aux1);
  });
}

HARNIX_EXPORT int32_t PcbApi_QueryText(uint8_t mode, int32_t object, uint16_t* flags, int16_t* tag, uint8_t* layer,
                                       int32_t* net, uint8_t* primByte, uint32_t* primWord, int32_t* x, int32_t* y,
                                       int32_t* size, int32_t* style, double* rotation, uint8_t* mirrored, char* text,
                                       int32_t* lineWidth, int32_t* aux2, int32_t* aux3) {
  return Exchange<TextRec>(mode, object, [&](auto d, TextRec& r) {
    CommonFields(d, r, flags, tag, layer, net, primByte, primWord);
    xc::Field(d, r.x, x);
    xc::Field(d, r.y, y);
    xc::Field(d, r.size, size);
    xc::Field(d, r.style, style);
    xc::Field(d, r.rotation, rotation);
    xc::Bool(d, r.mirrored, mirrored);
    xc::Text(d, r.text, text);
    xc::Field(d, r.lineWidth, lineWidth);
    xc::Field(d, r.aux2, aux2);
    xc::Field(d, r.aux3, aux3);
  });
}

HARNIX_EXPORT int32_t PcbApi_QueryPad(uint8_t mode, int32_t object, uint16_t* flags, int16_t* tag, uint8_t* layer,
                                      int32_t* net, uint8_t* primByte, uint32_t* primWord, int32_t* x, int32_t* y,
                                      int32_t* topXSize, int32_t* topYSize, int32_t* midXSize, int32_t* midYSize,
                                      int32_t* botXSize, int32_t* botYSize, int32_t* holeSize, uint8_t* topShape,
                                      uint8_t* midShape, uint8_t* botShape, char* name, uint8_t* padByte,
                                      uint8_t* plated, double* rotation) {
  return Exchange<PadRec>(mode, object, [&](auto d, PadRec& r) {
    CommonFields(d, r, flags, tag, layer, net, primByte, primWord);
    xc::Field(d, r.x, x);
    xc::Field(d, r.y, y);
    xc::Field(d, r.topXSize, topXSize);
    xc::Field(d, r.topYSize, topYSize);
    xc::Field(d, r.midXSize, midXSize);
    xc::Field(d, r.midYSize, midYSize);
    xc::Field(d, r.botXSize, botXSize);
    xc::Field(d, r.botYSize, botYSize);
    xc::Field(d, r.holeSize, holeSize);
    xc::Field(d, r.topShape, topShape);
    xc::Field(d, r.midShape, midShape);
    xc::Field(d, r.botShape, botShape);
    xc::Text(d, r.name, name);
    xc::Field(d, r.padByte, padByte);
    xc::Bool(d, r.plated, plated);
    xc::Field(d, r.rotation, rotation);
  });
}

HARNIX_EXPORT int32_t PcbApi_QueryPadStackMode(uint8_t mode, int32_t object, uint8_t* stackMode) {
  return Exchange<PadRec>(mode, object, [&](auto d, PadRec& r) {
    xc::Field(d, r.stackMode, stackMode);
    if (d == Dir::Write && r.stackMode == 2) StackOf(r);
  });
}

HARNIX_EXPORT int32_t PcbApi_QueryPadOrViaShapeOnLayer(int32_t object, uint8_t layer, uint8_t* shape) {
  if (!SignalLayer(layer)) return 1;
  if (ExchangeGet<ViaRec>(object) != nullptr) {
    if (shape != nullptr) *shape = 1;
    return 0;
  }
  PadRec* p = ExchangeGet<PadRec>(object);
  if (p == nullptr) return 1;
  int32_t xs = 0, ys = 0;
  uint8_t sh = 0;
  if (p->stackMode == 2 && p->stack)
    sh = p->stack->shape[layer];
  else
    SimpleSetOnLayer(*p, layer, xs, ys, sh);
  if (shape != nullptr) *shape = sh;
  return 0;
}

HARNIX_EXPORT int32_t PcbApi_QueryPadOrViaSizeOnLayer(int32_t object, uint8_t layer, int32_t* xSize, int32_t* ySize) {
  if (!SignalLayer(layer)) return 1;
  if (const ViaRec* v = ExchangeGet<ViaRec>(object)) {
    if (xSize != nullptr) *xSize = v->size;
    if (ySize != nullptr) *ySize = v->size;
    return 0;
  }
  PadRec* p = ExchangeGet<PadRec>(object);
  if (p == nullptr) return 1;
  int32_t xs = 0, ys = 0;
  uint8_t sh = 0;
  if (p->stackMode == 2 && p->stack) {
    xs = p->stack->xSize[layer];
    ys = p->stack->ySize[layer];
  } else {
    SimpleSetOnLayer(*p, layer, xs, ys, sh);
  }
  if (xSize != nullptr) *xSize = xs;
  if (ySize != nullptr) *ySize = ys;
  return 0;
}

HARNIX_EXPORT int32_t PcbApi_SetPadShapeOnLayer(int32_t object, uint8_t layer, uint8_t shape) {
  PadRec* p = ExchangeGet<PadRec>(object);
  if (!SignalLayer(layer) || p == nullptr) return 1;
  const ChangeToken token = BeginChange(object, *p);
  StackOf(*p).shape[layer] = shape;
  EndChange(token);
  return 0;
}

HARNIX_EXPORT int32_t PcbApi_SetPadSizeOnLayer(int32_t object, uint8_t layer, int32_t xSize, int32_t ySize) {
  PadRec* p = ExchangeGet<PadRec>(object);
  if (!SignalLayer(layer) || p == nullptr) return 1;
  const ChangeToken token = BeginChange(object, *p);
  PadStack& s = StackOf(*p);
  s.xSize[layer] = xSize;
  s.ySize[layer] = ySize;
  EndChange(token);
  return 0;
}

HARNIX_EXPORT int32_t PcbApi_QueryPadCache(uint8_t mode, int32_t object, uint8_t* planeConnectStyle,
                                           uint8_t* planeConnectStyleMode, uint8_t* reliefConductorCount,
                                           int32_t* reliefConductorWidth, int32_t* reliefAirGap, uint8_t* reliefMode,
                                           int32_t* planeReliefExpansion, uint8_t* planeReliefExpansionMode,
                                           int32_t* planeClearance, uint8_t* planeClearanceMode,
                                           int32_t* pasteMaskExpansion, uint8_t* pasteMaskExpansionMode,
                                           int32_t* solderMaskExpansion, uint8_t* solderMaskExpansionMode) {
  const Dir d = xc::DirOf(mode);
  PadCache* cache = nullptr;
  if (PadRec* p = ExchangeGet<PadRec>(object)) cache = &p->cache;
  if (ViaRec* v = ExchangeGet<ViaRec>(object)) cache = &v->cache;
  if (cache == nullptr || d == Dir::Invalid) return 1;
  PadCache& c = *cache;
  xc::Field(d, c.planeConnectStyle, planeConnectStyle);
  xc::Field(d, c.planeConnectStyleMode, planeConnectStyleMode);
  xc::Field(d, c.reliefConductorCount, reliefConductorCount);
  xc::Field(d, c.reliefConductorWidth, reliefConductorWidth);
  xc::Field(d, c.reliefAirGap, reliefAirGap);
  xc::Field(d, c.reliefMode, reliefMode);
  xc::Field(d, c.planeReliefExpansion, planeReliefExpansion);
  xc::Field(d, c.planeReliefExpansionMode, planeReliefExpansionMode);
  xc::Field(d, c.planeClearance, planeClearance);
  xc::Field(d, c.planeClearanceMode, planeClearanceMode);
  xc::Field(d, c.pasteMaskExpansion, pasteMaskExpansion);
  xc::Field(d, c.pasteMaskExpansionMode, pasteMaskExpansionMode);
  xc::Field(d, c.solderMaskExpansion, solderMaskExpansion);
  xc::Field(d, c.solderMaskExpansionMode, solderMaskExpansionMode);
  return 0;
}

HARNIX_EXPORT int32_t PcbApi_QueryObjectBoundingRectangle(int32_t object, int32_t* left, int32_t* bottom,
                                                          int32_t* right, int32_t* top) {
  Box box;
  if (ExchangeCommon(object) == nullptr || !ComputeBox(object, box)) return 1;
  if (left != nullptr) *left = box.left;
  if (bottom != nullptr) *bottom = box.bottom;
  if (right != nullptr) *right = box.right;
  if (top != nullptr) *top = box.top;
  return 0;
}

// Everything the editor holds came through its functions, from an import or a command.
HARNIX_EXPORT uint8_t PcbApi_QueryObjectImport_FromUser(int32_t) { return 0; }

HARNIX_EXPORT int32_t PcbApi_QueryObjectGraphicallyInvalidate(int32_t object) {
  return ExchangeCommon(object) != nullptr ? 0 : 1;
}

}  // extern "C"
