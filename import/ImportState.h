#pragma once
// The module-wide state of the import running now, shared by the pipeline, the translator and the import
// command. One import runs at a time: the pipeline resets the lists and the flag when it starts.

#include <cstdint>
#include <vector>

namespace kestrane {

// Pads and vias to receive teardrops (bare host handles: the host owns the objects).
inline std::vector<int32_t> TeardropObjects;
// Polygons the host accepted during this import, announced to the board after it.
inline std::vector<int32_t> PouredPolygons;
// Set by a completed translation that was asked to generate teardrops.
inline bool TeardropsRequested = false;
// The board the translation works on (recorded by the translator).
inline int32_t TargetBoardHandle = 0;
// The board the import command chose for its own import; 0 means the editor's current board.
inline int32_t CommandBoardHandle = 0;

// What the pipeline does first: empties both lists and clears the flag.
inline void ResetImportState() {
  TeardropObjects.clear();
  PouredPolygons.clear();
  TeardropsRequested = false;
}

}  // namespace kestrane
