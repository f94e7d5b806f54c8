#pragma once
// Types and records that the rows of hostapi/PcbApiTable.def refer to; include before expanding the table.

#include <cstdint>

// Whole-table constants shared by the plug-in and the simulated editor.
inline constexpr int kPcbApiTextSize = 256;          // every char* field: 255 characters and the terminator
inline constexpr int kPcbApiMaxVertices = 501;       // entries of a polygon's vertex array
inline constexpr int kPcbApiMaxVertexCount = kPcbApiMaxVertices - 1;  // VertexCount: the entry after the
                                                                       // last corner repeats corner 0
inline constexpr int kPcbApiRuleRecordSize = 2588;   // bytes of the plain rule record
inline constexpr int kPcbApiSignalLayerCount = 32;   // routing-layer directions: Top Layer .. Bottom Layer
inline constexpr int kPcbApiSourceLinkCount = 7;     // source link texts of a component
inline constexpr int kPcbApiBoardSixBytes = 6;       // the six-byte value of the board settings

// Object kind bits for the iterator filters: bit k selects object kind k (1 arc ... 21 board outline);
// a mask of 0 selects every kind.
inline constexpr uint32_t PcbApiKindBit(int kind) { return kind >= 0 && kind < 32 ? (1u << kind) : 0u; }

#pragma pack(push, 1)
// One entry of a polygon's vertex array, 37 bytes as the host lays it out. Kind 0 is a straight vertex;
// the arc data (centre, radius, angles in degrees) belongs to arc vertices and is 0 otherwise.
struct PcbApiVertex {
  uint8_t kind;
  int32_t x;
  int32_t y;
  int32_t centreX;
  int32_t centreY;
  int32_t radius;
  double startAngle;
  double endAngle;
};
#pragma pack(pop)
static_assert(sizeof(PcbApiVertex) == 37, "the host's vertex record is 37 bytes");

// The records the queries of the table exchange.
#include "hostapi/records/Records.h"
