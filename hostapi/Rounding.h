#pragma once
// Rounding a double to a 32-bit integer the way the plug-in and the simulated editor both must: to the
// nearest integer, halves to even, NaN to 0, anything beyond the range held at its ends.
//
// Every coordinate of a board passes here, so it is written without a library call and without the
// floating-point rounding mode: the host process may have changed the mode, and a result must not depend
// on it. Truncation and the subtraction of the integer part are exact for every double below 2^52, which
// covers the whole 32-bit range.

#include <cfenv>
#include <cstdint>
#include <limits>

static_assert(std::numeric_limits<double>::is_iec559, "the rounding below relies on IEEE doubles");

namespace kestrane {

inline int32_t RoundHalfEvenToInt32(double value) {
  // NaN fails both comparisons and ends as 0 below.
  if (value >= 2147483647.5) return std::numeric_limits<int32_t>::max();
  if (value <= -2147483648.5) return std::numeric_limits<int32_t>::min();
  if (!(value == value)) return 0;
  auto whole = static_cast<int64_t>(value);  // towards zero
  const double fraction = value - static_cast<double>(whole);
  if (fraction > 0.5 || (fraction == 0.5 && (whole & 1) != 0)) ++whole;
  else if (fraction < -0.5 || (fraction == -0.5 && (whole & 1) != 0)) --whole;
  return static_cast<int32_t>(whole);
}


// Arithmetic whose result must not depend on the caller's rounding mode (a product before its rounding,
// a fraction scaled for display) runs under one of these: it sets the default mode, to nearest, and gives
// the caller's back.
class DefaultRounding {
 public:
  DefaultRounding() : saved_(std::fegetround()) {
    if (saved_ != FE_TONEAREST) std::fesetround(FE_TONEAREST);
  }
  ~DefaultRounding() {
    if (saved_ != FE_TONEAREST) std::fesetround(saved_);
  }
  DefaultRounding(const DefaultRounding&) = delete;
  DefaultRounding& operator=(const DefaultRounding&) = delete;

 private:
  int saved_;
};

}  // namespace kestrane
