// The one rounding of doubles to 32-bit integers that the translator and the simulated editor share:
// halves to even, NaN to 0, the range's ends held; under a DefaultRounding the same answer whatever mode
// the caller had set, and the caller's mode given back.

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "hostapi/Rounding.h"

namespace kestrane {
namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr double kInf = std::numeric_limits<double>::infinity();

struct RoundingCase {
  double value;
  int32_t expected;
};

class RoundingTest : public ::testing::TestWithParam<int> {};

TEST_P(RoundingTest, HalvesGoToEvenAndTheRangeHoldsUnderTheDefaultRounding) {
  static const RoundingCase cases[] = {
      {0.0, 0},          {-0.0, 0},         {0.5, 0},           {1.5, 2},          {2.5, 2},
      {-0.5, 0},         {-1.5, -2},        {-2.5, -2},         {0.49999999999999994, 0},
      {2.4999999999999996, 2},              {-2.5000000000000004, -3},             {7.5, 8},
      {1e-310, 0},       {-1e-310, 0},      {123456.7, 123457}, {-123456.7, -123457},
      {2147483646.5, 2147483646},           {2147483647.4, kMax},                  {2147483647.5, kMax},
      {-2147483648.4, kMin},                {-2147483648.5, kMin},                 {-2147483647.5, -2147483648},
      {4503599627370497.0, kMax},           {1e300, kMax},      {-1e300, kMin},    {kInf, kMax},
      {-kInf, kMin},     {std::nan(""), 0},
  };
  const int saved = std::fegetround();
  ASSERT_EQ(std::fesetround(GetParam()), 0);
  {
    DefaultRounding const rounding;
    for (const RoundingCase& c : cases) EXPECT_EQ(RoundHalfEvenToInt32(c.value), c.expected) << c.value;
  }
  EXPECT_EQ(std::fegetround(), GetParam());
  std::fesetround(saved);
}

INSTANTIATE_TEST_SUITE_P(Modes, RoundingTest, ::testing::Values(FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO));

TEST(Rounding, AgreesWithTheLibraryOnFractionsAcrossTheRange) {
  // nearbyint under the default mode is the reference for every value the range check lets through.
  for (int64_t whole = -2147483648LL; whole <= 2147483647LL; whole += 8589931) {
    for (const double fraction : {-0.75, -0.5, -0.25, 0.0, 0.25, 0.5, 0.75}) {
      const double value = static_cast<double>(whole) + fraction;
      if (!(value > -2147483648.5 && value < 2147483647.5)) continue;
      ASSERT_EQ(RoundHalfEvenInRange(value), static_cast<int32_t>(std::nearbyint(value))) << value;
    }
  }
}

}  // namespace
}  // namespace kestrane
