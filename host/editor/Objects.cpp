// The editor's exported functions for primitives: arcs, pads, vias, tracks, texts, fills, their flag
// words, per-layer pad geometry, the pad and via cache and bounds.
#include <memory>

#include "host/editor/Exchange.h"
#include "host/editor/Exports.h"
#include "host/editor/RecordQuery.h"
#include "host/editor/Store.h"

using namespace harnix::store;
using harnix::Exchange;
using harnix::xchg::Dir;
namespace xc = harnix::xchg;

namespace {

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

// A field of the common record of any object: the flag words are exchanged alone, before the record.
template <class T>
int32_t CommonField(uint8_t mode, int32_t object, T Common::*field, T* p) {
  Common* c = ExchangeCommon(object);
  const Dir d = xc::DirOf(mode);
  if (c == nullptr || d == Dir::Invalid) return 1;
  xc::Field(d, c->*field, p);
  return 0;
}

bool SignalLayer(uint8_t layer) { return layer >= 1 && layer <= kPcbApiSignalLayerCount; }

}  // namespace

extern "C" {

HARNIX_EXPORT int32_t PcbApi_GetObjectBitField2(uint8_t mode, int32_t object, uint8_t* bitField2) {
  return CommonField(mode, object, &Common::bitField2, bitField2);
}

HARNIX_EXPORT int32_t PcbApi_GetObjectBitField3(uint8_t mode, int32_t object, uint16_t* bitField3) {
  return CommonField(mode, object, &Common::bitField3, bitField3);
}

HARNIX_EXPORT int32_t PcbApi_QueryPrimitive PCBREC_PARAMS(PCBREC_PRIMITIVE) {
  const Store* const st = ExchangeFind<Common>(object);
  const Dir d = xc::DirOf(mode);
  if (st == nullptr || st->exchangeRecord == nullptr || d == Dir::Invalid) return 1;
  Common& c = *st->exchangeRecord;
  const bool isComponent = st->exchangeSlot->kind == kComponent;
  auto fields = HARNIX_FIELDS(PCBREC_PRIMITIVE);
  if (d == Dir::Read) {
    fields(xc::kRead, c);
    return 0;
  }
  const ChangeToken token = BeginChange(object, c);
  const ComponentPlace before = isComponent ? PlaceOf(static_cast<const ComponentRec&>(c)) : ComponentPlace{};
  fields(xc::kWrite, c);
  if (isComponent && !SamePlace(before, PlaceOf(static_cast<const ComponentRec&>(c))))
    TransformComponentChildren(object, before);
  EndChange(token);
  return 0;
}

// Setting the full stack gives the pad its per-layer part, from the sets it had.
HARNIX_EXPORT int32_t PcbApi_QueryPadStackMode PCBREC_PARAMS(PCBREC_PAD_STACK_MODE) {
  return Exchange<PadRec>(mode, object, [&](auto d, PadRec& r) {
    HARNIX_FIELDS(PCBREC_PAD_STACK_MODE)(d, r);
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

HARNIX_EXPORT int32_t PcbApi_QueryPadCache PCBREC_PARAMS(PCBREC_PAD_CACHE) {
  const Dir d = xc::DirOf(mode);
  PadCache* cache = nullptr;
  if (PadRec* p = ExchangeGet<PadRec>(object)) cache = &p->cache;
  if (ViaRec* v = ExchangeGet<ViaRec>(object)) cache = &v->cache;
  if (cache == nullptr || d == Dir::Invalid) return 1;
  HARNIX_FIELDS(PCBREC_PAD_CACHE)(d, *cache);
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
