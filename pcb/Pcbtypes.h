#pragma once
// The host's layer catalogue, the small unit conversions used in messages, and the shared host types.

#include <cstdint>
#include <string>
#include <string_view>

namespace kestrane {

// A host coordinate or length: 10000 per mil.
using Coord = int32_t;
// A host layer number, 0 to 82.
using PcbLayer = uint8_t;

// The first argument of every record exchange with the host.
enum TransferMode : uint8_t {
  WriteToHost = 0,
  ReadFromHost = 1,
  WriteToHostFull = 2,  // also writes; what it adds is the host's business
};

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

Coord MilsToCoord(double mils);
double CoordToMils(Coord c);
double CoordToMillimetres(Coord c);
std::string CoordToMilText(Coord c);
std::string CoordToMmText(Coord c);
std::string CoordToUnitText(Coord c, bool imperial);
double DegreesToRadians(double degrees);

// Nearest integer, halves to even, held inside the Coord range (NaN gives 0), so that no geometry can
// overflow the host's 32-bit coordinates.
Coord RoundToCoord(double value);

}  // namespace kestrane
