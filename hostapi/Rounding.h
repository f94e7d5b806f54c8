#pragma once
// Rounding a double to a 32-bit integer the way the plug-in and the simulated editor both must: to the
// nearest integer, halves to even, NaN to 0, anything beyond the range held at its ends.
//
// Every coordinate of a board passes here, so it is written without a library call: adding and taking away
// 1.5 * 2^52 leaves no fraction bits, and the sum is rounded as the floating-point rounding mode says. The
// answer is halves to even only in the default mode, to nearest; the host process may have changed it, so
// whatever computes values to round (the import as a whole, the conversions the catalogue offers) runs
// under a DefaultRounding.

#include <cfenv>
#include <cstdint>
#include <limits>

static_assert(std::numeric_limits<double>::is_iec559, "the rounding below relies on IEEE doubles");

namespace kestrane {

// The value must lie strictly between -2147483648.5 and 2147483647.5 (NaN does not).
inline int32_t RoundHalfEvenInRange(double value) {
  constexpr double kShift = 6755399441055744.0;  // 1.5 * 2^52: a sum with it keeps no fraction bits
  return static_cast<int32_t>((value + kShift) - kShift);
}

inline int32_t RoundHalfEvenToInt32(double value) {
  if (value > -2147483648.5 && value < 2147483647.5) return RoundHalfEvenInRange(value);
  if (value >= 2147483647.5) return std::numeric_limits<int32_t>::max();
  if (value <= -2147483648.5) return std::numeric_limits<int32_t>::min();
  return 0;  // NaN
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
