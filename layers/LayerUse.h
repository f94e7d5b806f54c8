#pragma once
// What lies on each numbered PADS layer of a design: the dialog offers the layers that hold something,
// and the layers no host layer is left for are reported with what they would have carried.

#include <array>
#include <cstdint>

#include "padsmodel/PadsItem.h"

namespace kestrane {

class TPadsFileStructure;

// Counts the records of the design on each layer of its layer space: free texts, the pieces and texts
// of line items, decals and pours, the labels of parts and jumpers, the pad rows of decals and vias, and
// the route corners a copper stretch leaves. A decal's records count once, however many parts use it.
// The route corners, by far the most records of a board, can be passed over by a caller that takes
// the layers they lie on (never above the design's MaxLayer, which the reader raises for them) as used.
class TPadsLayerUse {
 public:
  enum class Corners { Count, Skip };
  explicit TPadsLayerUse(const TPadsFileStructure& design, Corners corners = Corners::Count);

  // The records on PADS layer n; 0 for a number outside the design's space.
  int64_t Objects(int32_t n) const noexcept { return space_.Contains(n) ? counts_[static_cast<size_t>(n)] : 0; }
  bool Used(int32_t n) const noexcept { return Objects(n) > 0; }

 private:
  void Add(int32_t n) noexcept {
    if (space_.Contains(n)) ++counts_[static_cast<size_t>(n)];
  }

  TPadsLayerSpace space_;
  std::array<int64_t, TPadsLayerSpace::Largest + 1> counts_{};
};

}  // namespace kestrane
