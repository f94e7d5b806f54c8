#include "padsmodel/PadsLibrary.h"

#include <algorithm>
#include <array>

#include "padsmodel/PadsFile.h"

namespace kestrane {

uint8_t PadShape::FromWord(std::string_view word) noexcept {
  static constexpr std::array<std::string_view, 10> kWords{"R", "S", "A", "O", "OF", "RF", "RT", "ST", "RA", "SA"};
  for (size_t i = 0; i < kWords.size(); ++i)
    if (SameName(kWords[i], word)) return static_cast<uint8_t>(i);
  return Unknown;
}

const TPadsAbstractComplexPolygon* TPadStack::GetShape() const {
  return Owner != nullptr ? Owner->GetShape() : nullptr;
}

double TPadStack::GetDrill() const {
  const TPad* top = FindPad(PadsLayer::StackTop);
  return top != nullptr ? top->Drill : 0.0;
}

const TPad* TPadStack::FindPad(int32_t layer) const noexcept {
  for (const TPad& pad : Pads)
    if (pad.Layer == layer) return &pad;
  return nullptr;
}

double TPadStack::PadLengthOnLayer(int32_t layer) const noexcept {
  const TPad* pad = FindPad(layer);
  return pad != nullptr ? pad->Length : 0.0;
}

double TPadStack::SolidPadWidthOnLayer(int32_t layer) const noexcept {
  for (const TPad& pad : Pads)
    if (pad.Layer == layer && PadShape::IsSolid(pad.Shape)) return pad.Width;
  return 0.0;
}

uint8_t TPadStack::SolidPadShapeOnLayer(int32_t layer) const noexcept {
  for (const TPad& pad : Pads)
    if (pad.Layer == layer && PadShape::IsSolid(pad.Shape)) return pad.Shape;
  return 0;
}

bool TPadStack::MaxLayerOfDesign(int32_t& maxLayer) const {
  const TPadsFileStructure* root = GetFileStructure(this);
  if (root == nullptr) return false;
  maxLayer = root->Board.MaxLayer;
  return true;
}

bool TPadStack::SmdPadIndex(int32_t& index) const {
  int32_t maxLayer = 0;
  if (!MaxLayerOfDesign(maxLayer)) return true;
  int32_t top = -1;
  int32_t bottom = -1;
  bool through = false;
  int32_t i = 0;
  for (const TPad& pad : Pads) {
    if (PadShape::IsSolid(pad.Shape) && pad.Width != 0 && pad.Length != 0) {
      if (pad.Layer == PadsLayer::StackTop)
        top = i;
      else if (pad.Layer == PadsLayer::StackBottom)
        bottom = i;
      else if (pad.Layer < maxLayer)
        through = true;
    }
    ++i;
  }
  if (!through && ((top >= 0) != (bottom >= 0))) {
    index = top >= 0 ? top : bottom;
    return true;
  }
  index = -1;
  return false;
}

bool TPadStack::PadRotation(double& rotation) const {
  int32_t smd = -1;
  if (SmdPadIndex(smd)) {
    if (const TPad* pad = GetPad(smd)) {
      rotation = pad->Rotation;
      return true;
    }
  }
  const TPad* first = GetPad(0);
  if (first == nullptr) {
    rotation = 0;
    return true;
  }
  const int32_t maxLayer = MaxLayerOrLastLayer();
  rotation = first->Rotation;
  bool agree = true;
  for (int32_t i = 1; i < Pads.Count(); ++i) {
    const TPad* pad = GetPad(i);
    if (pad->Layer <= maxLayer && pad->Rotation != rotation) {
      agree = false;
      if (pad->Layer == PadsLayer::StackTop) rotation = pad->Rotation;
    }
  }
  return agree;
}

bool TPadStack::HasIgnoredOffset() const {
  const int32_t maxLayer = MaxLayerOrLastLayer();
  return std::any_of(Pads.begin(), Pads.end(),
                     [maxLayer](const TPad& pad) { return pad.Offset != 0 && pad.Layer > maxLayer; });
}

bool TPadStack::ThermalSpokes(int32_t& count, double& spokeWidth, double& gap) const {
  for (const TPad& pad : Pads) {
    if (PadShape::IsThermal(pad.Shape) && pad.Layer != PadsLayer::StackBottom && pad.Layer != PadsLayer::StackTop) {
      count = pad.SpokeCount > 2 ? 4 : 2;
      spokeWidth = pad.SpokeWidth;
      gap = pad.Length - pad.Width;
      return true;
    }
  }
  return false;
}

bool TPadStack::AntiPadClearance(double& clearance) const {
  for (const TPad& pad : Pads) {
    if (PadShape::IsAntiPad(pad.Shape) && pad.Layer != PadsLayer::StackBottom && pad.Layer != PadsLayer::StackTop) {
      clearance = (std::max(pad.Width, pad.Length) - GetDrill()) / 2;
      return true;
    }
  }
  return false;
}

double TPadStack::SolderMaskExpansion() const {
  const TPadsFileStructure* root = GetFileStructure(this);
  if (root == nullptr) return 0.0;
  bool any = false;
  double result = 0.0;
  const auto side = [&](int32_t maskSide, int32_t outerLayer) {
    const TPad* mask = FindPad(root->SolderMaskLayer(maskSide));
    const TPad* outer = FindPad(outerLayer);
    if (mask == nullptr || outer == nullptr) return;
    const double expansion = std::max(mask->Width - outer->Width, mask->Length - outer->Length);
    result = any ? std::max(result, expansion) : expansion;
    any = true;
  };
  side(PadsLayer::Top, PadsLayer::StackTop);
  side(PadsLayer::Bottom, PadsLayer::StackBottom);
  return result;
}

double TPadStack::PasteMaskExpansion() const {
  const TPadsFileStructure* root = GetFileStructure(this);
  int32_t index = -1;
  if (root == nullptr || !SmdPadIndex(index)) return 0.0;
  const TPad* pad = GetPad(index);
  if (pad == nullptr) return 0.0;
  const int32_t side = pad->Layer == PadsLayer::StackTop ? PadsLayer::Top : PadsLayer::Bottom;
  const TPad* paste = FindPad(root->PasteMaskLayer(side));
  if (paste == nullptr) return 0.0;
  return std::min(paste->Width - pad->Width, paste->Length - pad->Length);
}

double TPadsVia::GetDrill() const { return Drill != 0 ? Drill : TPadStack::GetDrill(); }

double TPadsVia::MaxPadWidth() const noexcept {
  double widest = 0.0;
  for (const TPad& pad : Pads) widest = std::max(widest, pad.Width);
  return widest;
}

double TPadsVia::MinPadLength() const {
  const TPad* first = GetPad(0);
  if (first == nullptr) return 0.0;
  const int32_t maxLayer = MaxLayerOrLastLayer();
  double shortest = first->Length;
  for (int32_t i = 1; i < Pads.Count(); ++i) {
    const TPad* pad = GetPad(i);
    if (pad->Layer <= maxLayer && pad->Length < shortest) shortest = pad->Length;
  }
  return shortest;
}

TPADSFootPrint::~TPADSFootPrint() = default;

const TPadStack* TPADSFootPrint::FindPadStackForPin(int32_t pinNumber) const noexcept {
  for (const TPadStack& stack : PadStacks)
    if (stack.PinNumber == pinNumber) return &stack;
  return nullptr;
}

std::string_view TPADSFootPrint::TerminalName(int64_t n) const noexcept {
  const TPadsPin* pin = n > 0 ? GetPin(n - 1) : nullptr;
  return pin != nullptr ? pin->PinName.view() : std::string_view();
}

std::string_view TPADSPartType::PinName(int64_t n) const noexcept {
  if (n <= 0 || static_cast<uint64_t>(n) > PinNames.size()) return {};
  return PinNames[static_cast<size_t>(n - 1)].view();
}

}  // namespace kestrane
