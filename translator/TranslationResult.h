#pragma once
// What a translation leaves for the pipeline's steps on the board after it: the teardrops and the polygon
// notifications.

#include <cstdint>
#include <vector>

namespace kestrane {

struct TTranslationResult {
  // The board the translation worked on.
  int32_t TargetBoard = 0;
  // Pads and vias to receive teardrops (bare host handles: the host owns the objects).
  std::vector<int32_t> TeardropObjects;
  // Polygons the board accepted, to be announced to it.
  std::vector<int32_t> PouredPolygons;
  // The translation ran to its end and was asked to generate teardrops.
  bool TeardropsRequested = false;
};

}  // namespace kestrane
