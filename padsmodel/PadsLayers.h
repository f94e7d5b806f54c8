#pragma once
// The layer definitions of a PADS file and the nets it gives its plane layers.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "padsmodel/PadsItem.h"

namespace kestrane {

// One layer definition. The texts are kept as written; the translator compares them case-sensitively
// ("ROUTING", "Y").
class TPadsLayer : public TPADSItem {
 public:
  TPadsLayer(TPADSItem* owner, int32_t number) noexcept : TPADSItem(owner), Number(number) {}

  int32_t Number = 0;
  TShortString LayerName;
  TShortString LayerType;  // "UNASSIGNED", "ROUTING", "COMPONENT", "SOLDER_MASK", "PASTE_MASK", ...
  TShortString Plane;      // "CAM", "MIXED" or anything else
  TShortString RoutingDirection;
  TShortString AssociatedSilkScreen;
  TShortString AssociatedPasteMask;
  TShortString AssociatedSolderMask;
  TShortString AssociatedAssembly;
  TShortString Component;
  TShortString Routable;
  TShortString Visible;
  TShortString Selectable;
  double LayerThickness = 0;   // file units
  double CopperThickness = 0;  // file units
  double Dielectric = 0;       // dielectric constant
  // Releases from V4 on.
  TShortString Enabled;
  double Cost = 0;
};

// The definitions in reading order under their names; the first definition of a name wins.
class TPadsLayerList : public TStringList_AutoDestructObjects<TPadsLayer> {
 public:
  TPadsLayerList() : TStringList_AutoDestructObjects<TPadsLayer>(false) {}
  // Takes the definition under its LayerName; none (and the definition freed) when the name is taken.
  TPadsLayer* Add(std::unique_ptr<TPadsLayer> layer) {
    if (!layer) return nullptr;
    const TShortString name = layer->LayerName;
    return AddPadsItemObject(name, std::move(layer));
  }

  // The nameless LAYER 0 that opens LAYER DATA from V4 on (the thickness and dielectric below the stack).
  // It is no PADS layer, so it stays out of the list: the k-th definition is PADS layer k.
  std::unique_ptr<TPadsLayer> Zero;
};

// A net named for a plane layer, with the layer's PADS number.
struct TPlaneNet {
  TShortString NetName;
  int32_t Layer = 0;
};
using TPlaneNetList = std::vector<TPlaneNet>;

// The mask layers PADS uses when the file has no layer definitions: solder mask 21 top and 28 bottom,
// paste mask 23 top and 22 bottom; 0 for a side other than -100 (top) and -110 (bottom).
int32_t DefaultMaskLayer(bool solder, int32_t side) noexcept;

}  // namespace kestrane
