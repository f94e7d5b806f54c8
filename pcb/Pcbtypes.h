#pragma once
// The host types every mirror uses (coordinates, the direction of a record exchange) and the conversions
// of host coordinates.

#include <cstdint>
#include <string>
#include <string_view>

#include "layers/HostLayers.h"

namespace kestrane {

// A host coordinate or length: 10000 per mil.
using Coord = int32_t;

// The first argument of every record exchange with the host.
enum TransferMode : uint8_t {
  WriteToHost = 0,
  ReadFromHost = 1,
  WriteToHostFull = 2,  // also writes; what it adds is the host's business
};

Coord MilsToCoord(double mils);
double DegreesToRadians(double degrees);

// Nearest integer, halves to even, held inside the Coord range (NaN gives 0), so that no geometry can
// overflow the host's 32-bit coordinates.
Coord RoundToCoord(double value);

}  // namespace kestrane
