#pragma once
// The footprint library: pads, pad stacks, vias, terminals, part decals and part types.

#include <cstdint>
#include <vector>

#include "padsmodel/PadsItem.h"
#include "padsmodel/PadsShapes.h"
#include "padsmodel/PadsText.h"

namespace kestrane {

struct PadShape {
  enum : uint8_t { R = 0, S = 1, A = 2, O = 3, OF = 4, RF = 5, RT = 6, ST = 7, RA = 8, SA = 9, Unknown = 255 };
  // The shape of a pad shape word, ignoring case; Unknown when it is none.
  static uint8_t FromWord(std::string_view word) noexcept;
  static constexpr bool IsSolid(uint8_t shape) noexcept { return shape <= RF; }
  static constexpr bool IsThermal(uint8_t shape) noexcept { return shape == RT || shape == ST; }
  static constexpr bool IsAntiPad(uint8_t shape) noexcept { return shape == RA || shape == SA; }
};

// One pad shape on one layer of a pad stack or via.
class TPad : public TPADSItem {
 public:
  using TPADSItem::TPADSItem;

  int32_t Layer = 0;  // -2 top, -1 inner, 0 bottom, or a layer number
  double Width = 0;
  uint8_t Shape = PadShape::R;
  double Length = 0;    // Width for R, S, A, O, RA, SA; finger length (OF, RF); thermal outer size (RT, ST)
  double Rotation = 0;  // finger orientation (OF, RF)
  double Offset = 0;    // finger offset (OF, RF)
  double ThermalRotation = 0;
  double SpokeWidth = 0;
  int32_t SpokeCount = 0;
  double Drill = 0;  // 0: none given
  uint8_t Plated = 1;  // N 0; P, or no word, 1
  // The rounding of S and RF corners; a negative radius cuts the corners off by that size instead.
  double CornerRadius = 0;
  double InnerDiameter = 0;  // the hole of an annular pad (A)
  // A slotted drill of OF and RF rows: orientation, length and offset; no slot while SlotLength is 0.
  double SlotRotation = 0;
  double SlotLength = 0;
  double SlotOffset = 0;

  bool HasSlot() const noexcept { return SlotLength != 0; }
};

// The pads of one terminal (or, with PinNumber 0, of every terminal without a stack of its own).
class TPadStack : public TPADSItem {
 public:
  using TPADSItem::TPADSItem;

  const TPadsAbstractComplexPolygon* GetShape() const override;
  // The drill of the pad on the top layer code (-2); 0 when there is none.
  virtual double GetDrill() const;

  const TPad* GetPad(int64_t index) const noexcept { return Pads.Get(index); }
  // The first pad on the layer code, none when there is none.
  const TPad* FindPad(int32_t layer) const noexcept;
  double PadLengthOnLayer(int32_t layer) const noexcept;
  // Width and shape of the first solid pad on the layer; 0 when none.
  double SolidPadWidthOnLayer(int32_t layer) const noexcept;
  uint8_t SolidPadShapeOnLayer(int32_t layer) const noexcept;

  // True with the index of the single outer pad when the stack is a surface pad; else false, -1.
  bool SmdPadIndex(int32_t& index) const;
  // True when all pads agree on their rotation; the rotation of the surface pad or of the top pad.
  bool PadRotation(double& rotation) const;
  // Some pad has an offset on a layer number above MaxLayer.
  bool HasIgnoredOffset() const;
  bool ThermalSpokes(int32_t& count, double& spokeWidth, double& gap) const;
  bool AntiPadClearance(double& clearance) const;
  double SolderMaskExpansion() const;
  double PasteMaskExpansion() const;

  int32_t PinNumber = 0;  // 0 for the default stack
  int32_t PadCount = 0;   // announced
  TList_AutoDestructItems<TPad> Pads;

 protected:
  // MaxLayer of the board the stack belongs to; none when not attached.
  bool MaxLayerOfDesign(int32_t& maxLayer) const;
  // The same, or for a stack of no design the last layer of the space of the formats read so far.
  int32_t MaxLayerOrLastLayer() const {
    int32_t maxLayer = TPadsLayerSpace().Highest();
    MaxLayerOfDesign(maxLayer);
    return maxLayer;
  }
};

// A via definition, kept in the board's Vias by name.
class TPadsVia : public TPadStack {
 public:
  using TPadStack::TPadStack;

  double GetDrill() const override;
  double MaxPadWidth() const noexcept;
  double MinPadLength() const;
  int32_t GetStartLayer() const noexcept { return StartLayer == 0 ? PadsLayer::Bottom : StartLayer; }
  int32_t GetEndLayer() const noexcept { return EndLayer == 0 ? PadsLayer::Top : EndLayer; }

  uint8_t FromViaSection = 0;  // 1 from the *VIA* section, 0 from decal-style data of old files
  double Drill = 0;
  int32_t StartLayer = PadsLayer::Top;
  int32_t EndLayer = PadsLayer::Bottom;
};

// One terminal of a decal.
class TPadsPin : public TPADSItem {
 public:
  using TPADSItem::TPADSItem;

  double X = 0;  // relative to the decal origin
  double Y = 0;
  double X2 = 0;
  double Y2 = 0;
  int32_t PinNumber = 0;  // 1-based position among the decal's terminals that loaded
  // The name the T line gives the terminal (empty when it gives none): connections use it for the pin
  // when the part type lists no pin names.
  TShortString PinName;
};

// A part decal, kept in the board's Decals by name. Everything inside is in the decal's Units.
class TPADSFootPrint : public TPadsAbstractComplexPolygon {
 public:
  explicit TPADSFootPrint(TPADSItem* owner) : TPadsAbstractComplexPolygon(owner), Labels(this) {}
  ~TPADSFootPrint() override;

  int32_t GetLayer() const override { return PadsLayer::DecalOutline; }
  const TPADSFootPrint* AsFootPrint() const noexcept override { return this; }

  const TPadsPin* GetPin(int64_t index) const noexcept { return Pins.Get(index); }
  const TPadStack* GetPadStack(int64_t index) const noexcept { return PadStacks.Get(index); }
  // The first pad stack of the terminal number; none when there is none.
  const TPadStack* FindPadStackForPin(int32_t pinNumber) const noexcept;
  // The name terminal n (1-based) has on its T line; empty when it has none.
  std::string_view TerminalName(int64_t n) const noexcept;

  uint8_t Units = PadsUnits::Mils;
  int32_t TerminalCount = 0;  // announced
  TList_AutoDestructItems<TPadsPin> Pins;
  int32_t StackCount = 0;  // announced
  TList_AutoDestructItems<TPadStack> PadStacks;
  TPADSLabelList Labels;
  int32_t LabelCount = 0;  // announced (PowerPCB V3 and later)
};

// One pin of a gate: PIN.SWAP.TYPE[.FUNCTION] (the pin's name or number, the swap group of pins
// that may be exchanged, its electrical type letter, and the function name some writers add).
struct TPadsGatePin {
  TShortString Pin;
  int32_t Swap = 0;
  TShortString Type;
  TShortString Function;
};

// A gate (G) or a swappable group (S) of a part type, with the swap group of the whole gate.
struct TPadsGate {
  char Kind = 'G';
  int32_t Swap = 0;
  std::vector<TPadsGatePin> Pins;
};

// A pin of a part type that belongs to a net whatever the design does (SIGPIN PIN [WIDTH] NET).
struct TPadsSignalPin {
  TShortString Pin;
  TShortString Width;  // empty when the line gives none
  TShortString Signal;
};

// A part type, kept in the board's PartTypes by name.
class TPADSPartType : public TPADSItem {
 public:
  using TPADSItem::TPADSItem;

  // The pin name of terminal n (entry n - 1 of PinNames); empty when there is none.
  std::string_view PinName(int64_t n) const noexcept;

  TShortString DecalNames;  // separated by ":"; the first is the default
  uint8_t Units = PadsUnits::Mils;
  TShortString Family;
  int32_t AttributeCount = 0;
  int32_t GateCount = 0;
  int32_t SignalPinCount = 0;
  int32_t PinNameCount = 0;
  int32_t Flags = 0;
  std::vector<TShortString> PinNames;
  std::vector<TPadsGate> Gates;
  std::vector<TPadsSignalPin> SignalPins;
};

}  // namespace kestrane
