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


// The records the queries of the table exchange, among them the entry of a polygon's vertex list
// (PcbApiVertex).
#include "hostapi/records/Records.h"
