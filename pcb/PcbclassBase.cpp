#include "pcb/PcbclassBase.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "pcb/PCBProcs.h"

namespace kestrane {

// ---- TPCBObject ------------------------------------------------------------------------------------

void TPCBObject::ExchangeBitFields(TransferMode mode) {
  pcbapi::PcbApi_GetObjectBitField2(mode, Handle, &BitField2);
  pcbapi::PcbApi_GetObjectBitField3(mode, Handle, &BitField3);
}

int32_t TPCBObject::Update(TransferMode mode) {
  ExchangeBitFields(mode);
  return pcbapi::PcbApi_QueryPrimitive(mode, Handle, &Flags, &Tag, &Layer, &Net, &PrimWord, &PrimByte);
}

int32_t TPCBObject::GetBoundingRect(Coord& left, Coord& bottom, Coord& right, Coord& top) const {
  return pcbapi::PcbApi_QueryObjectBoundingRectangle(Handle, &left, &bottom, &right, &top);
}

bool TPCBObject::IsNotImportedFromUser() const { return pcbapi::PcbApi_QueryObjectImport_FromUser(Handle) == 0; }

void TPCBObject::Invalidate() const { pcbapi::PcbApi_QueryObjectGraphicallyInvalidate(Handle); }

void TPCBObject::SetFlags0008(bool on) {
  SetFlagBit(0x0008, on);
  Update(WriteToHost);
}

void TPCBObject::SetFlags0100Clear(bool on) {
  SetFlagBit(0x0100, !on);
  Update(WriteToHost);
}

void TPCBObject::SetTented(bool on) {
  uint16_t const both = kTopTentingBit | kBottomTentingBit;
  BitField3 = on ? (BitField3 | both) : (BitField3 & ~both);
}

void TPCBObject::SetTentingTop(bool on) {
  BitField3 = on ? (BitField3 | kTopTentingBit) : (BitField3 & ~kTopTentingBit);
}

void TPCBObject::SetTentingBottom(bool on) {
  BitField3 = on ? (BitField3 | kBottomTentingBit) : (BitField3 & ~kBottomTentingBit);
}

TPCBObject::TBounds TPCBObject::HostBounds() const {
  TBounds bounds;
  GetBoundingRect(bounds.Left, bounds.Bottom, bounds.Right, bounds.Top);
  return bounds;
}

TCornerPoint RectangleCorner(int corner, double cx, double cy, double w, double h, double rotationDegrees,
                             bool flatSpecialCase) {
  if (flatSpecialCase && h == 0.0) {
    bool const left = corner == 1 || corner == 3;
    return {RoundToCoord(left ? cx - w / 2 : cx + w / 2), RoundToCoord(cy)};
  }
  double const r = std::sqrt((w / 2) * (w / 2) + (h / 2) * (h / 2));
  // atan(w/h) with the limits a division by zero would give, and 0 for an empty rectangle.
  double const phi = h != 0.0 ? std::atan(w / h) : (w > 0 ? std::numbers::pi / 2 : w < 0 ? -std::numbers::pi / 2 : 0.0);
  double const a = DegreesToRadians(rotationDegrees);
  double const b = std::numbers::pi / 2 - a - phi;
  switch (corner) {
    case 1: return {RoundToCoord(cx - r * std::sin(phi - a)), RoundToCoord(cy - r * std::cos(phi - a))};
    case 2: return {RoundToCoord(cx + r * std::cos(b)), RoundToCoord(cy - r * std::sin(b))};
    case 3: return {RoundToCoord(cx - r * std::cos(b)), RoundToCoord(cy + r * std::sin(b))};
    case 4: return {RoundToCoord(cx + r * std::sin(phi - a)), RoundToCoord(cy + r * std::cos(phi - a))};
    default: return {};
  }
}

TCornerPoint TPCBObject::GetOutlineCorner(int corner, Coord margin) const {
  double const x1 = GetX(), y1 = GetY(), x2 = GetX2(), y2 = GetY2();
  double const w = std::fabs(x2 - x1) + 2.0 * margin;
  double const h = std::fabs(y2 - y1) + 2.0 * margin;
  // Each half truncated on its own, as the host does it, so that the centre never overflows.
  double const cx = static_cast<double>(GetX() / 2) + static_cast<double>(GetX2() / 2);
  double const cy = static_cast<double>(GetY() / 2) + static_cast<double>(GetY2() / 2);
  return RectangleCorner(corner, cx, cy, w, h, GetRotation(), true);
}

TCornerPoint TPCBObject::GetOutlineCornerOnLayer(PcbLayer layer, int corner, Coord margin) const {
  if (layer != Layer) return {};
  return GetOutlineCorner(corner, margin);
}

// ---- primitives ------------------------------------------------------------------------------------

int32_t TPcbTrack::Update(TransferMode mode) {
  ExchangeBitFields(mode);
  return ExchangeRecord(mode);
}

int32_t TPcbTrack::ExchangeRecord(TransferMode mode) {
  return KESTRANE_EXCHANGE(PCBREC_TRACK, PcbApi_QueryTrack, mode, Handle);
}

int32_t TPcbVia::Update(TransferMode mode) {
  ExchangeBitFields(mode);
  return ExchangeRecord(mode);
}

int32_t TPcbVia::ExchangeRecord(TransferMode mode) {
  return KESTRANE_EXCHANGE(PCBREC_VIA, PcbApi_QueryVia, mode, Handle);
}

Coord TPcbVia::GetSizeOnLayer(PcbLayer layer) const {
  Coord x = 0, y = 0;
  if (pcbapi::PcbApi_QueryPadOrViaSizeOnLayer(Handle, layer, &x, &y) != 0) return 0;
  return x;
}

uint8_t TPcbVia::GetShapeOnLayer(PcbLayer layer) const {
  uint8_t shape = 0;
  if (pcbapi::PcbApi_QueryPadOrViaShapeOnLayer(Handle, layer, &shape) != 0) return 0;
  return shape;
}

int32_t TPcbFill::Update(TransferMode mode) { return KESTRANE_KIND_EXCHANGE(PCBREC_FILL, PcbApi_QueryFill); }

int32_t TPcbArc::Update(TransferMode mode) { return KESTRANE_KIND_EXCHANGE(PCBREC_ARC, PcbApi_QueryArc); }

int32_t TPcbText::Update(TransferMode mode) { return KESTRANE_KIND_EXCHANGE(PCBREC_TEXT, PcbApi_QueryText); }

int32_t TPcbText::UpdateFont(TransferMode mode) { return KESTRANE_EXCHANGE(PCBREC_TEXT_FONT, PcbApi_QueryTextFont, mode, Handle); }

void TPcbText::SetText(std::string_view v) { Text.assign(v.substr(0, kMaxText)); }

int32_t TPcbPad::Update(TransferMode mode) {
  ExchangeBitFields(mode);
  int32_t const result = KESTRANE_EXCHANGE(PCBREC_PAD, PcbApi_QueryPad, mode, Handle);
  if (result != 0) return result;

  KESTRANE_EXCHANGE(PCBREC_PAD_STACK_MODE, PcbApi_QueryPadStackMode, mode, Handle);
  if (StackMode != kFullStack) return result;
  for (int i = 0; i < kStackLayers; ++i) {
    auto const layer = static_cast<PcbLayer>(i + 1);
    if (mode == ReadFromHost) {
      pcbapi::PcbApi_QueryPadOrViaShapeOnLayer(Handle, layer, &ShapeOnLayer[i]);
      pcbapi::PcbApi_QueryPadOrViaSizeOnLayer(Handle, layer, &XSizeOnLayer[i], &YSizeOnLayer[i]);
    } else {
      pcbapi::PcbApi_SetPadShapeOnLayer(Handle, layer, ShapeOnLayer[i]);
      pcbapi::PcbApi_SetPadSizeOnLayer(Handle, layer, XSizeOnLayer[i], YSizeOnLayer[i]);
    }
  }
  return result;
}

void TPcbPad::SetName(std::string_view v) { Name.assign(v.substr(0, kMaxName)); }

void TPcbPad::HostSizeOnLayer(PcbLayer layer, Coord& x, Coord& y) const {
  x = 0;
  y = 0;
  if (pcbapi::PcbApi_QueryPadOrViaSizeOnLayer(Handle, layer, &x, &y) != 0) x = y = 0;
}

Coord TPcbPad::GetSizeOnLayer(PcbLayer layer) const {
  Coord x, y;
  HostSizeOnLayer(layer, x, y);
  return std::min(x, y);
}

Coord TPcbPad::GetSizeXOnLayer(PcbLayer layer) const {
  Coord x, y;
  HostSizeOnLayer(layer, x, y);
  return x;
}

Coord TPcbPad::GetSizeYOnLayer(PcbLayer layer) const {
  Coord x, y;
  HostSizeOnLayer(layer, x, y);
  return y;
}

uint8_t TPcbPad::GetShapeOnLayer(PcbLayer layer) const {
  uint8_t shape = 0;
  if (pcbapi::PcbApi_QueryPadOrViaShapeOnLayer(Handle, layer, &shape) != 0) return 0;
  return shape;
}

TCornerPoint TPcbPad::GetOutlineCornerOnLayer(PcbLayer layer, int corner, Coord margin) const {
  Coord x, y;
  HostSizeOnLayer(layer, x, y);
  double const w = static_cast<double>(x) + 2.0 * margin;
  double const h = static_cast<double>(y) + 2.0 * margin;
  return RectangleCorner(corner, X, Y, w, h, Rotation, false);
}

TCornerPoint TPcbPad::CentreLineEnd(PcbLayer layer, bool first) const {
  Coord x, y;
  HostSizeOnLayer(layer, x, y);
  Coord const hx = x / 2, hy = y / 2;
  if (hx == hy) return {X, Y};
  double const a = DegreesToRadians(Rotation);
  double const sign = first ? -1.0 : 1.0;
  if (hy < hx) {
    double const d = static_cast<double>(hx) - hy;
    return {RoundToCoord(X + sign * std::cos(a) * d), RoundToCoord(Y + sign * std::sin(a) * d)};
  }
  double const d = static_cast<double>(hy) - hx;
  double const b = std::numbers::pi / 2 - a;
  return {RoundToCoord(X + sign * std::cos(b) * d), RoundToCoord(Y - sign * std::sin(b) * d)};
}

int32_t TPcbPadCache::Update(TransferMode mode, int32_t handle) {
  return KESTRANE_EXCHANGE(PCBREC_PAD_CACHE, PcbApi_QueryPadCache, mode, handle);
}

int32_t TPcbPadCornersAndSlot::Update(TransferMode mode, int32_t handle) {
  return KESTRANE_EXCHANGE(PCBREC_PAD_CORNERS_AND_SLOT, PcbApi_QueryPadCornersAndSlot, mode, handle);
}

}  // namespace kestrane
