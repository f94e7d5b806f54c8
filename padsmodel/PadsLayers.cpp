#include "padsmodel/PadsLayers.h"

#include "padsmodel/PadsFile.h"

namespace kestrane {

int32_t DefaultMaskLayer(bool solder, int32_t side) noexcept {
  if (side == PadsLayer::Top) return solder ? 21 : 23;
  if (side == PadsLayer::Bottom) return solder ? 28 : 22;
  return 0;
}

namespace {

// The component layer of a side (layer 1 for the top, any higher layer for the bottom) names its mask
// layer; the number of the definition of that name is the answer.
int32_t MaskLayerFromDefinitions(const TPadsFileStructure& design, bool solder, int32_t side) {
  const int32_t fallback = DefaultMaskLayer(solder, side);
  if (fallback == 0 || !design.LayersLoaded) return fallback;
  for (int32_t i = 0; i < design.Layers.Count(); ++i) {
    const TPadsLayer* layer = design.Layers.Get(i);
    if (layer == nullptr || layer->Component != "Y") continue;
    if (side == PadsLayer::Top ? layer->Number != 1 : layer->Number <= 1) continue;
    const TShortString& maskName = solder ? layer->AssociatedSolderMask : layer->AssociatedPasteMask;
    if (maskName.empty()) return fallback;
    const TPadsLayer* mask = design.Layers.Find(maskName);
    return mask != nullptr ? mask->Number : fallback;
  }
  return fallback;
}

}  // namespace

const TPadsLayer* TPadsFileStructure::FindLayerDefinition(int32_t number) const {
  for (int32_t i = 0; i < Layers.Count(); ++i) {
    const TPadsLayer* layer = Layers.Get(i);
    if (layer != nullptr && layer->Number == number) return layer;
  }
  return nullptr;
}

int32_t TPadsFileStructure::SolderMaskLayer(int32_t side) const {
  return MaskLayerFromDefinitions(*this, true, side);
}

int32_t TPadsFileStructure::PasteMaskLayer(int32_t side) const {
  return MaskLayerFromDefinitions(*this, false, side);
}

}  // namespace kestrane
