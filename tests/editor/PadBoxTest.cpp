// Bounding boxes of pads at quarter turns, which the editor works out without trigonometry.
#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "editor/EditorFixture.h"

namespace harnix::test {
namespace {

class PadBoxTest : public EditorTest {};

// A pad of the given sizes on all three layer sets, centred at (x, y) and turned by `rotation`; its box.
std::vector<int64_t> PadBox(int32_t x, int32_t y, int32_t xs, int32_t ys, double rotation) {
  const int32_t pad = PcbApi_CreateObject(2);
  uint16_t flags = 0;
  int16_t tag = 0;
  uint8_t layer = 74, primByte = 0, ts = 1, ms = 1, bs = 1, padByte = 0, plated = 1;
  int32_t net = 0, hole = 0;
  uint32_t primWord = 0;
  Text256 name;
  int32_t tx = xs, mx = xs, bx = xs, ty = ys, my = ys, by = ys;
  PcbApi_QueryPad(0, pad, &flags, &tag, &layer, &net, &primByte, &primWord, &x, &y, &tx, &ty, &mx, &my, &bx, &by, &hole,
                  &ts, &ms, &bs, name.s, &padByte, &plated, &rotation);
  int32_t l = 0, b = 0, r = 0, t = 0;
  EXPECT_EQ(PcbApi_QueryObjectBoundingRectangle(pad, &l, &b, &r, &t), 0);
  return {l, b, r, t};
}

// A quarter-turned pad's box must be the box of its sizes laid along the turned axes, and the same as the
// box of the same turn that the general formula works out (a full turn more, or the other way round). Odd
// sizes round outward; large pads far out must pick up no rounding noise.
TEST_F(PadBoxTest, QuarterTurnsMatchTheGeneralTurn) {
  struct Size {
    int32_t x, y, xs, ys;
  };
  const Size sizes[] = {
      {0, 0, 200, 100},
      {0, 0, 7, 3},
      {-12345, 678, 1, 0},
      {1000000, -2000000, 600001, 399999},
      {400000000, -400000000, 300000000, 123456789},
      {-2000000000, 2000000000, 99999999, 100000001},
  };
  struct Turn {
    double quarter;
    double sameTurn;  // worked out by the general formula
  };
  const Turn turns[] = {{0, 360}, {90, -270}, {180, -180}, {270, -90}, {90, 450}, {0, -0.0}};
  const auto clamp = [](int64_t v) { return std::clamp<int64_t>(v, INT32_MIN, INT32_MAX); };
  for (const Size& s : sizes) {
    for (const Turn& turn : turns) {
      const bool across = turn.quarter == 90 || turn.quarter == 270;
      const int64_t hx = (int64_t{across ? s.ys : s.xs} + 1) / 2, hy = (int64_t{across ? s.xs : s.ys} + 1) / 2;
      const std::vector<int64_t> expected = {clamp(s.x - hx), clamp(s.y - hy), clamp(s.x + hx), clamp(s.y + hy)};
      const std::string what =
          std::to_string(s.xs) + " by " + std::to_string(s.ys) + " at " + std::to_string(turn.quarter) + " degrees";
      EXPECT_EQ(PadBox(s.x, s.y, s.xs, s.ys, turn.quarter), expected) << what;
      EXPECT_EQ(PadBox(s.x, s.y, s.xs, s.ys, turn.sameTurn), expected) << what << ", as " << turn.sameTurn;
    }
  }
}

}  // namespace
}  // namespace harnix::test
