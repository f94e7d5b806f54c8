// Board iterators by kind and layer, and spatial iterators checked against a brute-force search.
#include <algorithm>
#include <climits>
#include <random>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "editor/EditorFixture.h"

namespace harnix::test {
namespace {

using IteratorTest = EditorTest;

std::vector<int32_t> Drain(int32_t it, bool spatial) {
  std::vector<int32_t> out;
  for (int32_t h = spatial ? PcbApi_GetFirstSpatialObject(it) : PcbApi_GetFirstObject(it); h != 0;
       h = spatial ? PcbApi_GetNextSpatialObject(it) : PcbApi_GetNextObject(it))
    out.push_back(h);
  if (spatial)
    EXPECT_EQ(PcbApi_DestroySpatialIterator(it), 0);
  else
    EXPECT_EQ(PcbApi_DestroyIterator(it), 0);
  return out;
}

TEST_F(IteratorTest, BoardIteratorsFilterByKindAndLayerInCreationOrder) {
  const int32_t t1 = MakeTrack(0, 0, 10, 0, 1);
  const int32_t t2 = MakeTrack(0, 0, 10, 0, 32);
  const int32_t comp = PcbApi_CreateObject(9);
  const int32_t pad = PcbApi_CreateObject(2);  // Multi Layer
  PcbApi_AddObjectToContainer(comp, pad);
  // Added out of creation order on purpose.
  ASSERT_EQ(PcbApi_AddObjectToContainer(board, t2), 0);
  ASSERT_EQ(PcbApi_AddObjectToContainer(board, comp), 0);
  ASSERT_EQ(PcbApi_AddObjectToContainer(board, t1), 0);

  EXPECT_EQ(Drain(PcbApi_CreateIterator(board, PcbApiKindBit(4), 0), false), (std::vector<int32_t>{t1, t2}));
  EXPECT_EQ(Drain(PcbApi_CreateIterator(board, PcbApiKindBit(4), 32), false), (std::vector<int32_t>{t2}));
  EXPECT_EQ(Drain(PcbApi_CreateIterator(board, PcbApiKindBit(4) | PcbApiKindBit(2), 0), false),
            (std::vector<int32_t>{t1, t2, pad}));
  // The board's iterators see the contents of components; a component's iterator sees only them.
  EXPECT_EQ(Drain(PcbApi_CreateIterator(board, 0, 74), false), (std::vector<int32_t>{pad}));
  const std::vector<int32_t> contents = Drain(PcbApi_CreateIterator(comp, 0, 0), false);
  EXPECT_EQ(contents.size(), 3u);  // designator, comment, pad
  EXPECT_EQ(contents.back(), pad);
  // A layer nothing is on yields nothing; so do unknown iterators and containers.
  EXPECT_TRUE(Drain(PcbApi_CreateIterator(board, 0, 60), false).empty());
  EXPECT_EQ(PcbApi_CreateIterator(t1, 0, 0), 0);
  EXPECT_EQ(PcbApi_GetFirstObject(123456), 0);
  EXPECT_EQ(PcbApi_DestroyIterator(123456), 1);
  EXPECT_EQ(PcbApi_DestroySpatialIterator(PcbApi_CreateObject(4)), 1);

  // The default rules of a new board are there to be found and removed.
  const std::vector<int32_t> rules = Drain(PcbApi_CreateIterator(board, PcbApiKindBit(14), 0), false);
  EXPECT_GE(rules.size(), 9u);
  for (int32_t r : rules) EXPECT_EQ(PcbApi_DestroyObject(r), 0);
  EXPECT_TRUE(Drain(PcbApi_CreateIterator(board, PcbApiKindBit(14), 0), false).empty());
}

struct Seg {
  int32_t handle;
  int32_t l, b, r, t;
  uint8_t layer;
  int kind;
};

// Random tracks and vias, some moved and some destroyed after they were added; every window query must
// find exactly what a scan of all bounding rectangles finds.
TEST_F(IteratorTest, SpatialQueriesMatchBruteForce) {
  std::mt19937 rng(20240611);
  std::uniform_int_distribution<int32_t> pos(-5000000, 5000000), len(-300000, 300000), width(1000, 200000);
  std::uniform_int_distribution<int> layerPick(0, 3);
  const uint8_t layers[] = {1, 2, 32, 74};
  std::vector<int32_t> handles;
  for (int i = 0; i < 4000; ++i) {
    const bool via = i % 5 == 0;
    int32_t h = 0;
    if (via) {
      h = PcbApi_CreateObject(3);
      uint16_t flags = 0;
      int16_t tag = 0;
      uint8_t layer = 74, primByte = 0, low = 1, high = 32;
      int32_t net = 0, x = pos(rng), y = pos(rng), size = width(rng), hole = size / 2;
      uint32_t primWord = 0;
      PcbApi_QueryVia(2, h, &flags, &tag, &layer, &net, &primByte, &primWord, &x, &y, &size, &hole, &low, &high);
    } else {
      const int32_t x = pos(rng), y = pos(rng);
      h = MakeTrack(x, y, x + len(rng), y + len(rng), layers[layerPick(rng)], width(rng));
    }
    ASSERT_EQ(PcbApi_AddObjectToContainer(board, h), 0);
    handles.push_back(h);
  }
  for (std::size_t i = 0; i < handles.size(); i += 7) {
    if (ObjectKind(handles[i]) != 4) continue;
    const int32_t x = pos(rng), y = pos(rng);
    WriteTrack(handles[i], x, y, x + 1000, y, 2, 5000);
  }
  for (std::size_t i = 3; i < handles.size(); i += 11) PcbApi_DestroyObject(handles[i]);

  std::vector<Seg> all;
  for (int32_t h : handles) {
    if (ObjectKind(h) == 0) continue;
    Seg s{h, 0, 0, 0, 0, 0, ObjectKind(h)};
    ASSERT_TRUE(BoundingRect(h, s.l, s.b, s.r, s.t));
    uint16_t flags = 0;
    int16_t tag = 0;
    int32_t net = 0;
    uint8_t primByte = 0;
    uint32_t primWord = 0;
    PcbApi_QueryPrimitive(1, h, &flags, &tag, &s.layer, &net, &primWord, &primByte);
    all.push_back(s);
  }

  std::uniform_int_distribution<int32_t> span(0, 1500000);
  const uint32_t kindFilters[] = {0, PcbApiKindBit(4), PcbApiKindBit(3), PcbApiKindBit(3) | PcbApiKindBit(4),
                                  PcbApiKindBit(1)};
  for (int q = 0; q < 300; ++q) {
    const int32_t l = pos(rng), b = pos(rng), r = l + span(rng), t = b + span(rng);
    const uint32_t kinds = kindFilters[q % 5];
    const uint8_t layer = q % 3 == 0 ? 0 : layers[layerPick(rng)];
    std::vector<int32_t> expected;
    for (const Seg& s : all) {
      if (kinds != 0 && (kinds & PcbApiKindBit(s.kind)) == 0) continue;
      if (layer != 0 && s.layer != layer) continue;
      if (s.r < l || s.l > r || s.t < b || s.b > t) continue;
      expected.push_back(s.handle);
    }
    std::sort(expected.begin(), expected.end());
    std::vector<int32_t> got = Drain(PcbApi_CreateSpatialIterator(board, l, b, r, t, kinds, layer), true);
    std::sort(got.begin(), got.end());
    ASSERT_EQ(got, expected) << "query " << q;
  }
}

// Layer iterators follow objects that change layer on the board, also while one is under way; a layer
// left empty yields nothing.
TEST_F(IteratorTest, LayerIteratorsFollowObjectsThatChangeLayer) {
  const int32_t pad = PcbApi_CreateObject(2);  // Multi Layer
  const int32_t a = MakeTrack(0, 0, 10, 0, 1);
  const int32_t b = MakeTrack(0, 0, 20, 0, 1);
  for (int32_t h : {pad, a, b}) ASSERT_EQ(PcbApi_AddObjectToContainer(board, h), 0);
  const auto moveTo = [](int32_t track, uint8_t layer) {
    uint8_t primByte = 0;
    uint16_t flags = 0;
    int16_t tag = 0;
    int32_t net = 0;
    uint32_t primWord = 0;
    ASSERT_EQ(PcbApi_QueryPrimitive(2, track, &flags, &tag, &layer, &net, &primWord, &primByte), 0);
  };
  const int32_t it = PcbApi_CreateIterator(board, 0, 2);
  EXPECT_EQ(PcbApi_GetFirstObject(it), 0);
  moveTo(b, 2);
  EXPECT_EQ(PcbApi_GetFirstObject(it), b);
  moveTo(a, 2);
  EXPECT_EQ(PcbApi_GetNextObject(it), 0);  // a comes before b, which the iterator has passed
  EXPECT_EQ(PcbApi_DestroyIterator(it), 0);
  EXPECT_EQ(Drain(PcbApi_CreateIterator(board, 0, 2), false), (std::vector<int32_t>{a, b}));
  EXPECT_TRUE(Drain(PcbApi_CreateIterator(board, PcbApiKindBit(4), 1), false).empty());
  EXPECT_EQ(Drain(PcbApi_CreateIterator(board, 0, 74), false), (std::vector<int32_t>{pad}));
}

// A layer iterator under way sees what changes ahead of it: objects destroyed, moved onto or off its layer,
// or added to the board after it ran out; the kinds stay merged in creation order meanwhile.
TEST_F(IteratorTest, LayerIteratorsSeeChangesAheadOfThem) {
  const auto moveTo = [](int32_t object, uint8_t layer) {
    uint8_t primByte = 0;
    uint16_t flags = 0;
    int16_t tag = 0;
    int32_t net = 0;
    uint32_t primWord = 0;
    ASSERT_EQ(PcbApi_QueryPrimitive(2, object, &flags, &tag, &layer, &net, &primWord, &primByte), 0);
  };
  const int32_t a = MakeTrack(0, 0, 10, 0, 1);
  const int32_t b = MakeTrack(0, 0, 10, 0, 2);
  const int32_t arc = PcbApi_CreateObject(1);  // Top Layer
  const int32_t c = MakeTrack(0, 0, 10, 0, 1);
  const int32_t d = MakeTrack(0, 0, 10, 0, 2);
  const int32_t e = MakeTrack(0, 0, 10, 0, 1);
  for (int32_t h : {a, b, arc, c, d, e}) ASSERT_EQ(PcbApi_AddObjectToContainer(board, h), 0);

  const int32_t it = PcbApi_CreateIterator(board, 0, 1);
  EXPECT_EQ(PcbApi_GetFirstObject(it), a);
  EXPECT_EQ(PcbApi_GetNextObject(it), arc);
  ASSERT_EQ(PcbApi_DestroyObject(c), 0);
  moveTo(d, 1);
  EXPECT_EQ(PcbApi_GetNextObject(it), d);
  moveTo(e, 2);
  EXPECT_EQ(PcbApi_GetNextObject(it), 0);
  const int32_t f = MakeTrack(0, 0, 10, 0, 1);
  ASSERT_EQ(PcbApi_AddObjectToContainer(board, f), 0);
  EXPECT_EQ(PcbApi_GetNextObject(it), f);
  EXPECT_EQ(PcbApi_GetNextObject(it), 0);
  EXPECT_EQ(PcbApi_GetFirstObject(it), a);  // started again: the layer as it is now
  EXPECT_EQ(PcbApi_DestroyIterator(it), 0);
  EXPECT_EQ(Drain(PcbApi_CreateIterator(board, 0, 1), false), (std::vector<int32_t>{a, arc, d, f}));
  EXPECT_EQ(Drain(PcbApi_CreateIterator(board, 0, 2), false), (std::vector<int32_t>{b, e}));
  EXPECT_EQ(BoardObjects(board, 4), (std::vector<Handle>{a, b, d, e, f}));

  // A layer byte beyond the stack is held and iterated like any other.
  const int32_t stray = MakeTrack(0, 0, 10, 0, 200);
  ASSERT_EQ(PcbApi_AddObjectToContainer(board, stray), 0);
  EXPECT_EQ(Drain(PcbApi_CreateIterator(board, 0, 200), false), (std::vector<int32_t>{stray}));
  EXPECT_EQ(Drain(PcbApi_CreateIterator(board, PcbApiKindBit(4), 0), false), (std::vector<int32_t>{a, b, d, e, f, stray}));
  EXPECT_EQ(PcbApi_DestroyObject(stray), 0);
  EXPECT_TRUE(Drain(PcbApi_CreateIterator(board, 0, 200), false).empty());
}

// Tracks and windows whose sizes spread over many powers of two, so that the index files them on grids of
// every cell size; some are then given a size of another scale (their entry moves to another grid) and
// some destroyed. Every query must find what a scan of all bounding rectangles finds.
struct ScaleCase {
  const char* name;
  int64_t reach;           // positions within -reach .. reach
  int smallest, largest;   // track lengths and windows of 2^smallest .. 2^largest units
};
void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.name; }

class SpatialScaleTest : public EditorTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(SpatialScaleTest, QueriesMatchBruteForce) {
  const ScaleCase& c = GetParam();
  std::mt19937_64 rng(977);
  std::uniform_int_distribution<int64_t> pos(-c.reach, c.reach);
  std::uniform_int_distribution<int> scale(c.smallest, c.largest), layerPick(0, 1), widthPick(0, 2);
  const auto sized = [&rng, &scale] {
    const int e = scale(rng);
    return std::uniform_int_distribution<int64_t>(0, (int64_t{1} << e) - 1)(rng) * (rng() % 2 == 0 ? 1 : -1);
  };
  const auto clamp = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
  const uint8_t layers[] = {1, 2};
  const int32_t widths[] = {0, 1, 100000};
  const auto geometry = [&](int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2) {
    const int64_t x = pos(rng), y = pos(rng);
    x1 = clamp(x), y1 = clamp(y), x2 = clamp(x + sized()), y2 = clamp(y + sized());
  };
  std::vector<int32_t> handles;
  for (int i = 0; i < 3000; ++i) {
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    geometry(x1, y1, x2, y2);
    const int32_t h = MakeTrack(x1, y1, x2, y2, layers[layerPick(rng)], widths[widthPick(rng)]);
    ASSERT_EQ(PcbApi_AddObjectToContainer(board, h), 0);
    handles.push_back(h);
  }
  for (std::size_t i = 0; i < handles.size(); i += 5) {
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    geometry(x1, y1, x2, y2);
    WriteTrack(handles[i], x1, y1, x2, y2, layers[layerPick(rng)], 1000);
  }
  for (std::size_t i = 2; i < handles.size(); i += 9) PcbApi_DestroyObject(handles[i]);

  std::vector<Seg> all;
  for (int32_t h : handles) {
    if (ObjectKind(h) == 0) continue;
    Seg s{h, 0, 0, 0, 0, 0, 4};
    ASSERT_TRUE(BoundingRect(h, s.l, s.b, s.r, s.t));
    uint16_t flags = 0;
    int16_t tag = 0;
    int32_t net = 0;
    uint8_t primByte = 0;
    uint32_t primWord = 0;
    PcbApi_QueryPrimitive(1, h, &flags, &tag, &s.layer, &net, &primWord, &primByte);
    all.push_back(s);
  }
  for (int q = 0; q < 400; ++q) {
    const int64_t x = pos(rng), y = pos(rng);
    const int32_t l = clamp(x), b = clamp(y), r = clamp(x + sized()), t = clamp(y + sized());
    const uint8_t layer = q % 4 == 0 ? 0 : layers[layerPick(rng)];
    const uint32_t kinds = q % 3 == 0 ? 0 : PcbApiKindBit(4);
    std::vector<int32_t> expected;
    for (const Seg& s : all) {
      if (layer != 0 && s.layer != layer) continue;
      if (s.r < std::min(l, r) || s.l > std::max(l, r) || s.t < std::min(b, t) || s.b > std::max(b, t)) continue;
      expected.push_back(s.handle);
    }
    std::sort(expected.begin(), expected.end());
    std::vector<int32_t> got = Drain(PcbApi_CreateSpatialIterator(board, l, b, r, t, kinds, layer), true);
    ASSERT_EQ(got, expected) << "query " << q << " window " << l << " " << b << " " << r << " " << t;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Scales, SpatialScaleTest,
    ::testing::Values(ScaleCase{"BoardSized", 5000000, 0, 23},
                      // Cells on both sides of the origin, where the cell of a negative corner is rounded down.
                      ScaleCase{"AroundTheOrigin", 1 << 21, 15, 23},
                      ScaleCase{"WholeRange", int64_t{INT32_MAX}, 0, 33}),
    [](const ::testing::TestParamInfo<ScaleCase>& info) { return std::string(info.param.name); });

TEST_F(IteratorTest, SpatialIteratorsSeeTheBoardAsItWasWhenMade) {
  const int32_t a = MakeTrack(0, 0, 100, 0);
  PcbApi_AddObjectToContainer(board, a);
  const int32_t it = PcbApi_CreateSpatialIterator(board, -10, -10, 10, 10, PcbApiKindBit(4), 1);
  const int32_t later = MakeTrack(0, 0, 0, 100);
  PcbApi_AddObjectToContainer(board, later);
  EXPECT_EQ(Drain(it, true), (std::vector<int32_t>{a}));
  // A window given with its corners swapped covers the same area; an object not on a board is never found.
  const int32_t loose = MakeTrack(0, 0, 5, 5);
  EXPECT_EQ(Drain(PcbApi_CreateSpatialIterator(board, 10, 10, -10, -10, PcbApiKindBit(4), 1), true),
            (std::vector<int32_t>{a, later}));
  EXPECT_NE(loose, 0);
  EXPECT_EQ(PcbApi_CreateSpatialIterator(a, 0, 0, 1, 1, 0, 0), 0);
}

TEST_F(IteratorTest, BoxesAcrossTheWholeCoordinateRangeAreIndexed) {
  // Objects of a damaged file clamped to the edges of the range: enough of them to split the tree's
  // nodes, whose measures are differences of the extreme coordinates.
  constexpr int32_t lo = INT32_MIN, hi = INT32_MAX;
  std::vector<int32_t> all;
  for (int i = 0; i < 100; ++i) {
    const int32_t t = i % 2 == 0 ? MakeTrack(lo, lo + i, hi, hi - i) : MakeTrack(hi - i, lo, hi, lo + i);
    ASSERT_EQ(PcbApi_AddObjectToContainer(board, t), 0);
    all.push_back(t);
  }
  std::vector<int32_t> found = Drain(PcbApi_CreateSpatialIterator(board, lo, lo, hi, hi, PcbApiKindBit(4), 1), true);
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, all);
  // The odd ones lie along the right edge only: a window at the left edge finds the even ones.
  EXPECT_EQ(Drain(PcbApi_CreateSpatialIterator(board, lo, 0, lo + 10, 0, PcbApiKindBit(4), 1), true).size(), 50u);
}

}  // namespace
}  // namespace harnix::test
