#pragma once
// What the pipeline does on the host board after the translation: teardrops for the marked pads and
// vias, then the notifications for the polygons added.

#include <cstdint>

namespace kestrane {

inline constexpr uint16_t kSelectionFlag = 0x0010;
inline constexpr int kTeardropParameterSize = 1024;
inline constexpr const char* kTeardropCommand = "PCB:TearDropSelectedPads";

// Marks every object of TeardropObjects as selected, then asks the host to put teardrops on the
// selected pads and vias of TargetBoardHandle.
void RunTeardropCommand();

// Sets the selection flag of one host object through its object record.
void SetSelectionFlag(int32_t handle);

// Tells the board about the polygons of PouredPolygons, between the two notification groups.
void NotifyPolygonsAdded();

// The window of a board's editor, 0 when the host cannot say (or the handle is 0).
int32_t BoardWindowHandle(int32_t board);

}  // namespace kestrane
