#pragma once
// What the pipeline does on the host board after the translation: teardrops for the marked pads and
// vias, then the notifications for the polygons added.

#include <cstdint>

#include "translator/TranslationResult.h"

namespace kestrane {

inline constexpr uint16_t kSelectionFlag = 0x0010;
inline constexpr int kTeardropParameterSize = 1024;
inline constexpr const char* kTeardropCommand = "PCB:TearDropSelectedPads";

// Marks every object of the translation's TeardropObjects as selected, then asks the host to put
// teardrops on the selected pads and vias of its target board.
void RunTeardropCommand(const TTranslationResult& translation);

// Sets the selection flag of one host object through its object record.
void SetSelectionFlag(int32_t handle);

// Tells the target board about the translation's PouredPolygons, between the two notification groups.
void NotifyPolygonsAdded(const TTranslationResult& translation);

// The window of a board's editor, 0 when the host cannot say (or the handle is 0).
int32_t BoardWindowHandle(int32_t board);

}  // namespace kestrane
