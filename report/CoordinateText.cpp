#include "report/CoordinateText.h"

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

#include "hostapi/Rounding.h"

namespace kestrane {
namespace {

double RoundHalfEven(double value) { return std::nearbyint(value); }

// The integer part, truncated, plus the fraction rounded to 1/scale, halves to even.
double KeepDecimals(double value, double scale) {
  double const whole = std::trunc(value);
  return whole + RoundHalfEven((value - whole) * scale) / scale;
}

// Fixed-point text with the given decimals, trailing fraction zeros and a bare point removed.
std::string TrimmedFixed(double value, int decimals) {
  // Exact, like printf's "%.*f" under round-to-nearest (which the callers set), at a tenth of its cost:
  // every position in the report passes here.
  char buffer[400];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  std::string text = error == std::errc() ? std::string(buffer, end) : std::string("0");
  if (text.find('.') != std::string::npos) {
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
  }
  if (text == "-0") text = "0";
  return text;
}

}  // namespace

double CoordToMils(int32_t c) {
  DefaultRounding const rounding;
  return KeepDecimals(c / 10000.0, 1000.0);
}

double CoordToMillimetres(int32_t c) {
  DefaultRounding const rounding;
  return KeepDecimals(c * 0.0254 / 10000.0, 100000.0);
}

std::string CoordToMilText(int32_t c) {
  DefaultRounding const rounding;
  return TrimmedFixed(CoordToMils(c), 3) + "mil";
}

std::string CoordToMmText(int32_t c) {
  DefaultRounding const rounding;
  return TrimmedFixed(CoordToMillimetres(c), 5) + "mm";
}

std::string CoordToUnitText(int32_t c, bool imperial) { return imperial ? CoordToMilText(c) : CoordToMmText(c); }

}  // namespace kestrane
