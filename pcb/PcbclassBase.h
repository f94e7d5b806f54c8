#pragma once
// In-memory mirrors of host board objects: the base class with the record every kind starts with, the
// property interface shared by all kinds, and the primitive kinds (track, via, fill, arc, text, pad).
//
// A mirror holds a host handle and a copy of the host object's record. Update(ReadFromHost) fills the
// record from the host, Update(WriteToHost...) hands it back. Freeing a mirror never touches the host
// object: the host owns it.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "pcb/MirrorExchange.h"
#include "pcb/Pcbtypes.h"

namespace kestrane {

// Host object kinds, the number PcbApi_CreateObject takes.
enum TPcbObjectKind : uint8_t {
  kArcObject = 1,
  kPadObject = 2,
  kViaObject = 3,
  kTrackObject = 4,
  kTextObject = 5,
  kFillObject = 6,
  kFromToObject = 7,
  kNetObject = 8,
  kComponentObject = 9,
  kPolygonObject = 10,
  kDimensionObject = 11,
  kCoordinateObject = 12,
  kClassObject = 13,
  kRuleObject = 14,
  kManualFromToObject = 15,
  kBoardOutlineObject = 21,
};

// Host pad shapes the import writes; other values are the host's.
inline constexpr uint8_t kRoundShape = 1;
inline constexpr uint8_t kRectangularShape = 2;
// Host pad shapes beyond these two: a rectangle with rounded corners and one with its corners cut off,
// both by the corner radius of the pad's corners-and-slot record (TPcbPadCornersAndSlot).
inline constexpr uint8_t kRoundedRectangleShape = 4;
inline constexpr uint8_t kChamferedRectangleShape = 5;

// Flag bits of the common record.
inline constexpr uint16_t kSelectedFlag = 0x0010;
inline constexpr uint16_t kKeepoutFlag = 0x1000;
inline constexpr uint16_t kTopTentingBit = 0x2;
inline constexpr uint16_t kBottomTentingBit = 0x4;

struct TCornerPoint {
  Coord X = 0;
  Coord Y = 0;
};

class TPCBObject {
 public:
  // Common record. Bytes the host does not exchange are not kept.
  int32_t Handle = 0;
  uint8_t ObjectKind = 0;
  Coord X = 0;
  Coord Y = 0;
  uint16_t Flags = 0;
  uint8_t BitField2 = 0;
  uint16_t BitField3 = 0;
  int16_t Tag = 0;
  PcbLayer Layer = 0;
  uint8_t PrimByte = 0;
  int32_t Net = 0;
  uint32_t PrimWord = 0;

  TPCBObject() = default;
  explicit TPCBObject(int32_t handle) : Handle(handle) {}
  virtual ~TPCBObject() = default;
  TPCBObject(const TPCBObject&) = default;
  TPCBObject& operator=(const TPCBObject&) = default;

  // Exchanges the record with the host; the host's answer (0 success).
  virtual int32_t Update(TransferMode mode);

  // Bounding rectangle as the host computes it; the host's answer.
  int32_t GetBoundingRect(Coord& left, Coord& bottom, Coord& right, Coord& top) const;
  bool IsNotImportedFromUser() const;
  void Invalidate() const;

  // Flag tests. The meanings of the bits not named are the host's; they are offered by bit.
  bool IsSelected() const { return (Flags & kSelectedFlag) != 0; }
  bool BitField2Flag10() const { return (BitField2 & 0x10) != 0; }
  bool BitField2Flag01() const { return (BitField2 & 0x01) != 0; }
  bool BitField2Flag02() const { return (BitField2 & 0x02) != 0; }
  bool BitField2Flag08() const { return (BitField2 & 0x08) != 0; }
  bool BitField2Flag20() const { return (BitField2 & 0x20) != 0; }
  bool BitField2Flag40() const { return (BitField2 & 0x40) != 0; }
  void SetSelected(bool on) { SetFlagBit(kSelectedFlag, on); }
  // The two setters below write the object to the host (WriteToHost) at once.
  bool GetFlags0008() const { return (Flags & 0x0008) != 0; }
  void SetFlags0008(bool on);
  bool GetFlags0100Clear() const { return (Flags & 0x0100) == 0; }
  void SetFlags0100Clear(bool on);
  bool IsTented() const { return (BitField3 & (kTopTentingBit | kBottomTentingBit)) != 0; }
  void SetTented(bool on);
  bool GetTentingTop() const { return (BitField3 & kTopTentingBit) != 0; }
  void SetTentingTop(bool on);
  bool GetTentingBottom() const { return (BitField3 & kBottomTentingBit) != 0; }
  void SetTentingBottom(bool on);
  bool GetFlags0800() const { return (Flags & 0x0800) != 0; }
  void SetFlags0800(bool on) { SetFlagBit(0x0800, on); }
  bool GetFlags2000() const { return (Flags & 0x2000) != 0; }
  void SetFlags2000(bool on) { SetFlagBit(0x2000, on); }
  bool IsKeepout() const { return (Flags & kKeepoutFlag) != 0; }
  void SetKeepout(bool on) { SetFlagBit(kKeepoutFlag, on); }
  bool GetFlags4000() const { return (Flags & 0x4000) != 0; }
  void SetFlags4000(bool on) { SetFlagBit(0x4000, on); }
  bool GetFlags8000() const { return (Flags & 0x8000) != 0; }
  void SetFlags8000(bool on) { SetFlagBit(0x8000, on); }

  // Property interface. A kind answers the properties it stores; the base answers its common fields, X
  // and Y for X2 and Y2, Size for SizeX and SizeY, and 0, false or the empty text for the rest. Setters
  // of properties a kind does not have do nothing.
  virtual int32_t GetHandle() const { return Handle; }
  virtual uint8_t GetObjectKind() const { return ObjectKind; }
  virtual Coord GetX() const { return X; }
  virtual Coord GetY() const { return Y; }
  virtual Coord GetX2() const { return GetX(); }
  virtual Coord GetY2() const { return GetY(); }
  virtual uint16_t GetFlags() const { return Flags; }
  virtual int16_t GetTag() const { return Tag; }
  virtual PcbLayer GetLayer() const { return Layer; }
  virtual uint8_t GetPrimByte() const { return PrimByte; }
  virtual int32_t GetNet() const { return Net; }
  virtual uint32_t GetPrimWord() const { return PrimWord; }
  virtual int32_t GetAux1() const { return 0; }
  virtual int32_t GetAux2() const { return 0; }
  virtual int32_t GetAux3() const { return 0; }
  virtual Coord GetTopXSize() const { return 0; }
  virtual Coord GetTopYSize() const { return 0; }
  virtual Coord GetMidXSize() const { return 0; }
  virtual Coord GetMidYSize() const { return 0; }
  virtual Coord GetBotXSize() const { return 0; }
  virtual Coord GetBotYSize() const { return 0; }
  virtual Coord GetHoleSize() const { return 0; }
  virtual uint8_t GetTopShape() const { return 0; }
  virtual uint8_t GetMidShape() const { return 0; }
  virtual uint8_t GetBotShape() const { return 0; }
  virtual std::string GetName() const { return {}; }
  virtual double GetRotation() const { return 0.0; }
  virtual Coord GetWidth() const { return 0; }
  virtual bool GetUnsuppliedFlag() const { return false; }  // a slot no kind fills
  virtual Coord GetSize() const { return 0; }
  virtual Coord GetSizeX() const { return GetSize(); }
  virtual Coord GetSizeY() const { return GetSize(); }
  virtual PcbLayer GetLowLayer() const { return 0; }
  virtual PcbLayer GetHighLayer() const { return 0; }
  virtual Coord GetRadius() const { return 0; }
  virtual double GetStartAngle() const { return 0.0; }
  virtual double GetEndAngle() const { return 0.0; }
  virtual Coord GetLineWidth() const { return 0; }
  // The bounds are asked from the host each time.
  Coord GetBoundLeft() const { return HostBounds().Left; }
  Coord GetBoundBottom() const { return HostBounds().Bottom; }
  Coord GetBoundRight() const { return HostBounds().Right; }
  Coord GetBoundTop() const { return HostBounds().Top; }
  virtual int32_t GetStyle() const { return 0; }
  virtual bool GetMirrored() const { return false; }
  virtual std::string GetText() const { return {}; }
  virtual PcbLayer GetFromLayer() const { return 0; }
  virtual PcbLayer GetToLayer() const { return 0; }

  // Corners of the outline rectangle enlarged by margin on every side and turned by the rotation;
  // corner 1 to 4 (1 lower left, 2 lower right, 3 upper left, 4 upper right before turning).
  virtual TCornerPoint GetOutlineCorner(int corner, Coord margin) const;
  Coord GetCorner1X(Coord m) const { return GetOutlineCorner(1, m).X; }
  Coord GetCorner1Y(Coord m) const { return GetOutlineCorner(1, m).Y; }
  Coord GetCorner2X(Coord m) const { return GetOutlineCorner(2, m).X; }
  Coord GetCorner2Y(Coord m) const { return GetOutlineCorner(2, m).Y; }
  Coord GetCorner3X(Coord m) const { return GetOutlineCorner(3, m).X; }
  Coord GetCorner3Y(Coord m) const { return GetOutlineCorner(3, m).Y; }
  Coord GetCorner4X(Coord m) const { return GetOutlineCorner(4, m).X; }
  Coord GetCorner4Y(Coord m) const { return GetOutlineCorner(4, m).Y; }

  // Layer-filtered queries: the value when the layer is the object's layer, 0 otherwise (pads and vias
  // ask the host for their per-layer geometry instead).
  virtual Coord GetSizeOnLayer(PcbLayer layer) const { return layer == Layer ? GetSize() : 0; }
  virtual Coord GetSizeXOnLayer(PcbLayer layer) const { return layer == Layer ? GetSizeX() : 0; }
  virtual Coord GetSizeYOnLayer(PcbLayer layer) const { return layer == Layer ? GetSizeY() : 0; }
  virtual uint8_t GetShapeOnLayer(PcbLayer layer) const { return layer == Layer && GetUnsuppliedFlag() ? 1 : 0; }
  virtual Coord GetWidthOnLayer(PcbLayer layer) const { return layer == Layer ? GetWidth() : 0; }
  virtual TCornerPoint GetOutlineCornerOnLayer(PcbLayer layer, int corner, Coord margin) const;
  virtual Coord GetXOnLayer(PcbLayer layer) const { return layer == Layer ? GetX() : 0; }
  virtual Coord GetYOnLayer(PcbLayer layer) const { return layer == Layer ? GetY() : 0; }
  virtual Coord GetX2OnLayer(PcbLayer layer) const { return layer == Layer ? GetX2() : 0; }
  virtual Coord GetY2OnLayer(PcbLayer layer) const { return layer == Layer ? GetY2() : 0; }

  virtual void SetHandle(int32_t v) { Handle = v; }
  virtual void SetObjectKind(uint8_t v) { ObjectKind = v; }
  virtual void SetX(Coord v) { X = v; }
  virtual void SetY(Coord v) { Y = v; }
  virtual void SetX2(Coord) {}
  virtual void SetY2(Coord) {}
  virtual void SetFlags(uint16_t v) { Flags = v; }
  virtual void SetTag(int16_t v) { Tag = v; }
  virtual void SetLayer(PcbLayer v) { Layer = v; }
  virtual void SetPrimByte(uint8_t v) { PrimByte = v; }
  virtual void SetNet(int32_t v) { Net = v; }
  virtual void SetPrimWord(uint32_t v) { PrimWord = v; }
  virtual void SetAux1(int32_t) {}
  virtual void SetAux2(int32_t) {}
  virtual void SetAux3(int32_t) {}
  virtual void SetTopXSize(Coord) {}
  virtual void SetTopYSize(Coord) {}
  virtual void SetMidXSize(Coord) {}
  virtual void SetMidYSize(Coord) {}
  virtual void SetBotXSize(Coord) {}
  virtual void SetBotYSize(Coord) {}
  virtual void SetHoleSize(Coord) {}
  virtual void SetTopShape(uint8_t) {}
  virtual void SetMidShape(uint8_t) {}
  virtual void SetBotShape(uint8_t) {}
  virtual void SetName(std::string_view) {}
  virtual void SetRotation(double) {}
  virtual void SetWidth(Coord) {}
  virtual void SetUnsuppliedFlag(bool) {}
  virtual void SetSize(Coord) {}
  virtual void SetSizeX(Coord) {}
  virtual void SetSizeY(Coord) {}
  virtual void SetLowLayer(PcbLayer) {}
  virtual void SetHighLayer(PcbLayer) {}
  virtual void SetRadius(Coord) {}
  virtual void SetStartAngle(double) {}
  virtual void SetEndAngle(double) {}
  virtual void SetLineWidth(Coord) {}
  virtual void SetStyle(int32_t) {}
  virtual void SetMirrored(bool) {}
  virtual void SetText(std::string_view) {}
  virtual void SetFromLayer(PcbLayer) {}
  virtual void SetToLayer(PcbLayer) {}

 protected:
  struct TBounds {
    Coord Left = 0, Bottom = 0, Right = 0, Top = 0;
  };
  TBounds HostBounds() const;
  // The two flag calls every kind's exchange begins with.
  void ExchangeBitFields(TransferMode mode);
  void SetFlagBit(uint16_t bit, bool on) { Flags = on ? (Flags | bit) : (Flags & ~bit); }
};

// A mirror of one host object kind, made empty or for a handle.
template <uint8_t Kind, class Base = TPCBObject>
class TKindMirror : public Base {
 public:
  TKindMirror() { this->ObjectKind = Kind; }
  explicit TKindMirror(int32_t handle) : TKindMirror() { this->Handle = handle; }
};

class TPcbTrack : public TKindMirror<kTrackObject> {
 public:
  KESTRANE_MIRROR_FIELDS(PCBREC_TRACK)

  using TKindMirror::TKindMirror;
  int32_t Update(TransferMode mode) override;
  // The record alone, without the flag words: one host call, for reads that need only the geometry.
  int32_t ExchangeRecord(TransferMode mode);

  KESTRANE_PROPERTY(X2) KESTRANE_PROPERTY(Y2) KESTRANE_PROPERTY(Width)
  KESTRANE_PROPERTY(Aux1) KESTRANE_PROPERTY(Aux2) KESTRANE_PROPERTY(Aux3)
};

class TPcbVia : public TKindMirror<kViaObject> {
 public:
  KESTRANE_MIRROR_FIELDS(PCBREC_VIA)

  using TKindMirror::TKindMirror;
  int32_t Update(TransferMode mode) override;
  // The record alone, without the flag words: one host call, for reads that need only the geometry.
  int32_t ExchangeRecord(TransferMode mode);

  KESTRANE_PROPERTY(Size) KESTRANE_PROPERTY(HoleSize) KESTRANE_PROPERTY(LowLayer) KESTRANE_PROPERTY(HighLayer)
  // The host's size and shape of the via on a layer (0 when it has none there).
  Coord GetSizeOnLayer(PcbLayer layer) const override;
  uint8_t GetShapeOnLayer(PcbLayer layer) const override;
};

class TPcbFill : public TKindMirror<kFillObject> {
 public:
  KESTRANE_MIRROR_FIELDS(PCBREC_FILL)

  using TKindMirror::TKindMirror;
  int32_t Update(TransferMode mode) override;

  KESTRANE_PROPERTY(X2) KESTRANE_PROPERTY(Y2) KESTRANE_PROPERTY(Aux1) KESTRANE_PROPERTY(Rotation)
};

class TPcbArc : public TKindMirror<kArcObject> {
 public:
  KESTRANE_MIRROR_FIELDS(PCBREC_ARC)

  using TKindMirror::TKindMirror;
  int32_t Update(TransferMode mode) override;

  KESTRANE_PROPERTY(Radius) KESTRANE_PROPERTY(StartAngle) KESTRANE_PROPERTY(EndAngle)
  KESTRANE_PROPERTY(LineWidth) KESTRANE_PROPERTY(Aux1)
};

class TPcbText : public TKindMirror<kTextObject> {
 public:
  static constexpr size_t kMaxText = 254;

  KESTRANE_MIRROR_FIELDS(PCBREC_TEXT)
  KESTRANE_MIRROR_FIELDS(PCBREC_TEXT_FONT)

  using TKindMirror::TKindMirror;
  int32_t Update(TransferMode mode) override;
  // The font, in a call of its own: only a text whose design names its font exchanges it.
  int32_t UpdateFont(TransferMode mode);

  KESTRANE_PROPERTY(Size) KESTRANE_PROPERTY(Style) KESTRANE_PROPERTY(Rotation) KESTRANE_PROPERTY(Mirrored)
  KESTRANE_PROPERTY(LineWidth) KESTRANE_PROPERTY(Aux2) KESTRANE_PROPERTY(Aux3)
  std::string GetText() const override { return Text; }
  void SetText(std::string_view v) override;
  Coord GetWidth() const override { return LineWidth; }  // the stroke width; SetWidth does nothing
};

class TPcbPad : public TKindMirror<kPadObject> {
 public:
  static constexpr size_t kMaxName = 20;
  static constexpr int kStackLayers = 32;   // signal layers 1 to 32
  static constexpr uint8_t kFullStack = 2;  // StackMode of a per-layer stack

  KESTRANE_MIRROR_FIELDS(PCBREC_PAD)
  KESTRANE_MIRROR_FIELDS(PCBREC_PAD_STACK_MODE)
  // Indexed by signal layer - 1 (entry 0 is Top Layer, entry 31 Bottom Layer).
  std::array<Coord, kStackLayers> XSizeOnLayer{};
  std::array<Coord, kStackLayers> YSizeOnLayer{};
  std::array<uint8_t, kStackLayers> ShapeOnLayer{};

  using TKindMirror::TKindMirror;
  int32_t Update(TransferMode mode) override;

  KESTRANE_PROPERTY(TopXSize) KESTRANE_PROPERTY(TopYSize) KESTRANE_PROPERTY(MidXSize)
  KESTRANE_PROPERTY(MidYSize) KESTRANE_PROPERTY(BotXSize) KESTRANE_PROPERTY(BotYSize)
  KESTRANE_PROPERTY(HoleSize) KESTRANE_PROPERTY(TopShape) KESTRANE_PROPERTY(MidShape)
  KESTRANE_PROPERTY(BotShape) KESTRANE_PROPERTY(Rotation)
  std::string GetName() const override { return Name; }
  void SetName(std::string_view v) override;

  // Per-layer pad geometry, asked from the host: the smaller of the two sizes, each size, the shape,
  // the corners of the pad's rectangle on that layer and the two ends of its centre line.
  Coord GetSizeOnLayer(PcbLayer layer) const override;
  Coord GetSizeXOnLayer(PcbLayer layer) const override;
  Coord GetSizeYOnLayer(PcbLayer layer) const override;
  uint8_t GetShapeOnLayer(PcbLayer layer) const override;
  TCornerPoint GetOutlineCornerOnLayer(PcbLayer layer, int corner, Coord margin) const override;
  Coord GetXOnLayer(PcbLayer layer) const override { return CentreLineEnd(layer, true).X; }
  Coord GetYOnLayer(PcbLayer layer) const override { return CentreLineEnd(layer, true).Y; }
  Coord GetX2OnLayer(PcbLayer layer) const override { return CentreLineEnd(layer, false).X; }
  Coord GetY2OnLayer(PcbLayer layer) const override { return CentreLineEnd(layer, false).Y; }

 private:
  void HostSizeOnLayer(PcbLayer layer, Coord& x, Coord& y) const;
  TCornerPoint CentreLineEnd(PcbLayer layer, bool first) const;
};

// The host's per-object overrides of a pad or via (mask expansions among them). Each value has a mode:
// 0 from the rules, 1 the host's own, 2 given for this object.
struct TPcbPadCache {
  static constexpr uint8_t kValueGiven = 2;

  KESTRANE_MIRROR_FIELDS(PCBREC_PAD_CACHE)

  int32_t Update(TransferMode mode, int32_t handle);
};

// The host's corners and slot of a pad: the corner radius of its rounded or chamfered rectangles and its
// slotted hole. Exchanged on its own, only for pads that have either.
struct TPcbPadCornersAndSlot {
  KESTRANE_MIRROR_FIELDS(PCBREC_PAD_CORNERS_AND_SLOT)

  int32_t Update(TransferMode mode, int32_t handle);
};

// Corner of a rectangle w by h around (cx, cy) turned by rotation (degrees), with the two ways of
// handling a flat rectangle.
TCornerPoint RectangleCorner(int corner, double cx, double cy, double w, double h, double rotationDegrees,
                             bool flatSpecialCase);

}  // namespace kestrane
