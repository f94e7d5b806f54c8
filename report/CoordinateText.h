#pragma once
// Host coordinates (10000 per mil) as the report's messages show them: in mil with up to three decimals,
// or in mm with up to five, trailing zeros dropped ("12.5mil", "0.0254mm"). The texts are the same
// whatever rounding mode the host process has set.

#include <cstdint>
#include <string>

namespace kestrane {

double CoordToMils(int32_t c);
double CoordToMillimetres(int32_t c);
std::string CoordToMilText(int32_t c);
std::string CoordToMmText(int32_t c);
std::string CoordToUnitText(int32_t c, bool imperial);

}  // namespace kestrane
