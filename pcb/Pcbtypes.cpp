#include "pcb/Pcbtypes.h"

#include <numbers>

#include "hostapi/Rounding.h"

namespace kestrane {

Coord RoundToCoord(double value) {
  DefaultRounding const rounding;
  return RoundHalfEvenToInt32(value);
}

Coord MilsToCoord(double mils) {
  DefaultRounding const rounding;
  return RoundToCoord(mils * 10000.0);
}

double DegreesToRadians(double degrees) { return degrees * std::numbers::pi / 180.0; }

}  // namespace kestrane
