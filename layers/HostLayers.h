#pragma once
// The host's layer catalogue: the numbers of its layers, the two sets the import tests membership of, and
// the names the host shows and keeps for each layer.

#include <cstdint>
#include <string>
#include <string_view>

namespace kestrane {

// A host layer number, 0 to 82.
using PcbLayer = uint8_t;

inline constexpr PcbLayer kNoLayer = 0;
inline constexpr PcbLayer kTopLayer = 1;
inline constexpr PcbLayer kBottomLayer = 32;
inline constexpr PcbLayer kTopOverlay = 33;
inline constexpr PcbLayer kBottomOverlay = 34;
inline constexpr PcbLayer kTopPaste = 35;
inline constexpr PcbLayer kBottomPaste = 36;
inline constexpr PcbLayer kTopSolder = 37;
inline constexpr PcbLayer kBottomSolder = 38;
inline constexpr PcbLayer kFirstInternalPlane = 39;
inline constexpr PcbLayer kLastInternalPlane = 54;
inline constexpr PcbLayer kDrillGuide = 55;
inline constexpr PcbLayer kKeepOutLayer = 56;
inline constexpr PcbLayer kFirstMechanical = 57;
inline constexpr PcbLayer kLastMechanical = 72;
inline constexpr PcbLayer kDrillDrawing = 73;
inline constexpr PcbLayer kMultiLayer = 74;
inline constexpr PcbLayer kLastLayer = 82;

// Membership tests of the two layer sets.
constexpr bool IsSignalLayer(PcbLayer layer) { return layer >= kTopLayer && layer <= kBottomLayer; }
constexpr bool IsInternalPlaneLayer(PcbLayer layer) {
  return layer >= kFirstInternalPlane && layer <= kLastInternalPlane;
}

// "Top Layer", "Mid Layer 1", ...; the empty text above 82.
std::string LayerDisplayName(PcbLayer layer);
// "TopLayer", "MidLayer1", ...; the empty text above 82.
std::string LayerIdentifier(PcbLayer layer);
// The layer whose display name equals the text (ASCII letters in any case, blanks kept); 0 when none.
PcbLayer LayerFromName(std::string_view name);

// The mid layers, "Mid Layer 1" to "Mid Layer 30".
inline constexpr PcbLayer kFirstMidLayer = 2;
inline constexpr PcbLayer kLastMidLayer = 31;

}  // namespace kestrane
