#include "padsmodel/PadsCam.h"

#include <algorithm>

#include "padsmodel/PadsFile.h"

namespace kestrane {

namespace {

// The mask layer of a side: from the design's layer definitions when the section belongs to a design,
// else the layers PADS uses by default.
int32_t MaskLayerOf(const TPADSCamDocumentSection& section, bool solder, int32_t side) {
  if (const TPadsFileStructure* design = GetFileStructure(&section))
    return solder ? design->SolderMaskLayer(side) : design->PasteMaskLayer(side);
  return DefaultMaskLayer(solder, side);
}

// Devices in the order in which their documents are trusted: film output first, the drill plot last.
constexpr uint8_t kDevicesByPreference[] = {CamDeviceType::Photo, CamDeviceType::Pen, CamDeviceType::Printer};

}  // namespace

void TPADSCamDocument::IncludeLayer(int32_t layer) noexcept {
  if (LayerSpaceOfDesign(GetFileStructure(this)).Contains(layer)) included_.set(static_cast<size_t>(layer));
}

double TPADSCamDocumentSection::LargestOversize(uint8_t plotType, uint8_t deviceType, int32_t layer) const {
  double largest = 0;
  bool found = false;
  for (int32_t i = 0; i < Documents.Count(); ++i) {
    const TPADSCamDocument* document = Documents.Get(i);
    if (document == nullptr || document->PlotType != plotType || document->DeviceType != deviceType ||
        !document->IncludesLayer(layer))
      continue;
    largest = found ? std::max(largest, document->PadOversize) : document->PadOversize;
    found = true;
  }
  return largest;
}

double TPADSCamDocumentSection::SolderMaskOversize() const {
  const int32_t top = MaskLayerOf(*this, true, PadsLayer::Top);
  const int32_t bottom = MaskLayerOf(*this, true, PadsLayer::Bottom);
  const auto bothSides = [&](uint8_t device) {
    return std::max(LargestOversize(CamPlotType::SolderMask, device, top),
                    LargestOversize(CamPlotType::SolderMask, device, bottom));
  };
  for (const uint8_t device : kDevicesByPreference) {
    const double value = bothSides(device);
    if (value != 0) return value;
  }
  return bothSides(CamDeviceType::Drill);
}

double TPADSCamDocumentSection::PasteMaskOversize(int32_t side) const {
  const int32_t layer = MaskLayerOf(*this, false, side);
  for (const uint8_t device : kDevicesByPreference) {
    const double value = LargestOversize(CamPlotType::PasteMask, device, layer);
    if (value != 0) return value;
  }
  return LargestOversize(CamPlotType::PasteMask, CamDeviceType::Drill, layer);
}

}  // namespace kestrane
