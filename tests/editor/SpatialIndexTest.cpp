// The editor's spatial index on its own, checked against a scan of every entry: boxes placed across the
// edges of its cells and tiles, on both sides of the origin, up to the whole coordinate range, of kinds
// inside and outside a query's mask, some removed again.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "host/editor/Spatial.h"

namespace harnix::test {
namespace {

using store::Box;
using store::SpatialIndex;

struct Item {
  int layer;
  Box box;
  int32_t handle;
  int kind;
};

int32_t Clamp(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

bool Meets(const Box& a, const Box& w) {
  return std::min(a.left, a.right) <= std::max(w.left, w.right) && std::max(a.left, a.right) >= std::min(w.left, w.right) &&
         std::min(a.bottom, a.top) <= std::max(w.bottom, w.top) && std::max(a.bottom, a.top) >= std::min(w.bottom, w.top);
}

bool KindAsked(int kind, uint32_t kinds) { return kinds == 0 || (kind >= 0 && kind < 32 && (kinds >> kind) & 1u); }

// Positions are drawn near multiples of a step (a cell, a tile of cells, or a coarse cell), so that boxes
// and windows begin and end on either side of, and exactly on, the lines between cells.
struct Scene {
  const char* name;
  int64_t reach;            // positions within -reach .. reach
  std::vector<int> steps;   // log2 of the spacings positions are drawn near
  int smallest, largest;    // box and window sides of 2^smallest .. 2^largest units
  int objects, queries;
};
void PrintTo(const Scene& s, std::ostream* os) { *os << s.name; }

class SpatialIndexTest : public ::testing::TestWithParam<Scene> {};

TEST_P(SpatialIndexTest, QueriesMatchAScanOfEveryEntry) {
  const Scene& sc = GetParam();
  std::mt19937_64 rng(31337);
  std::uniform_int_distribution<int64_t> pos(-sc.reach, sc.reach);
  std::uniform_int_distribution<int> stepPick(0, static_cast<int>(sc.steps.size()) - 1), scale(sc.smallest, sc.largest);
  std::uniform_int_distribution<int> jitter(-2, 2), layerPick(0, 2), kindPick(-1, 34);
  const auto near = [&] {
    const int64_t step = int64_t{1} << sc.steps[static_cast<std::size_t>(stepPick(rng))];
    const int64_t p = pos(rng);
    return rng() % 3 == 0 ? p : p - p % step + jitter(rng);  // on a line between cells, or a unit either side
  };
  const auto side = [&] {
    const int e = scale(rng);
    const int64_t full = int64_t{1} << e;
    return rng() % 4 == 0 ? full : std::uniform_int_distribution<int64_t>(0, full)(rng);
  };
  const auto box = [&] {
    const int64_t x = near(), y = near();
    Box b{Clamp(x), Clamp(y), Clamp(x + side()), Clamp(y + side())};
    if (rng() % 8 == 0) std::swap(b.left, b.right);  // corners out of order count by their extent
    return b;
  };
  const int layers[] = {1, 2, 82};

  SpatialIndex index;
  std::vector<Item> items;
  for (int i = 0; i < sc.objects; ++i) {
    const int k = kindPick(rng);
    const Item it{layers[layerPick(rng)], box(), i + 1, k == 34 ? 1000 : k};
    index.Insert(it.layer, it.box, it.handle, it.kind);
    items.push_back(it);
    if (i % 50 == 0) {  // the same entry twice is two entries
      index.Insert(it.layer, it.box, it.handle, it.kind);
      items.push_back(it);
    }
  }
  // Removal takes the exact entry: another kind, handle, box or layer removes nothing.
  for (std::size_t i = 0; i < items.size(); i += 3) {
    const Item& it = items[i];
    EXPECT_FALSE(index.Remove(it.layer, it.box, it.handle, it.kind + 1));
    EXPECT_FALSE(index.Remove(it.layer, it.box, it.handle + 1000000, it.kind));
    EXPECT_FALSE(index.Remove(it.layer == 1 ? 2 : 1, it.box, it.handle, it.kind));
    Box moved = it.box;
    moved.top = moved.top == INT32_MAX ? moved.top - 1 : moved.top + 1;
    EXPECT_FALSE(index.Remove(it.layer, moved, it.handle, it.kind));
    EXPECT_TRUE(index.Remove(it.layer, it.box, it.handle, it.kind));
  }
  std::vector<Item> kept;
  for (std::size_t i = 0; i < items.size(); ++i)
    if (i % 3 != 0) kept.push_back(items[i]);
  EXPECT_EQ(index.Size(), kept.size());

  const uint32_t masks[] = {0, 1u << 4, (1u << 0) | (1u << 31), 0xFFFFFFFFu, 1u << 17};
  for (int q = 0; q < sc.queries; ++q) {
    const Box w = q % 50 == 0 ? Box{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX} : box();
    const int layer = layers[layerPick(rng)];
    const uint32_t kinds = masks[q % 5];
    std::vector<int32_t> expected, got;
    for (const Item& it : kept)
      if (it.layer == layer && KindAsked(it.kind, kinds) && Meets(it.box, w)) expected.push_back(it.handle);
    index.Query(layer, w, kinds, got);
    std::sort(expected.begin(), expected.end());
    std::sort(got.begin(), got.end());
    ASSERT_EQ(got, expected) << "query " << q << " layer " << layer << " kinds " << kinds << " window " << w.left
                             << " " << w.bottom << " " << w.right << " " << w.top;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, SpatialIndexTest,
    ::testing::Values(
        // Tracks and windows of a routed board around the lines between the finest cells and their tiles.
        Scene{"RoutedBoard", 400000000, {21, 25}, 0, 22, 4000, 600},
        // Both sides of the origin, where the cell of a negative corner lies below it.
        Scene{"AroundTheOrigin", 1 << 26, {21, 22, 25}, 10, 24, 3000, 500},
        // Pours and outlines on the coarse grids, and boxes and windows up to the whole range.
        Scene{"WholeRange", int64_t{INT32_MAX}, {21, 25, 28, 31}, 0, 33, 3000, 500}),
    [](const ::testing::TestParamInfo<Scene>& info) { return std::string(info.param.name); });

// Layers outside the index's range hold nothing and break nothing; Clear empties every layer.
TEST(SpatialIndexEdgeTest, LayersOutOfRangeAndClear) {
  SpatialIndex index;
  const Box b{-10, -10, 10, 10};
  index.Insert(-1, b, 1, 4);
  index.Insert(83, b, 2, 4);
  EXPECT_EQ(index.Size(), 0u);
  EXPECT_FALSE(index.Remove(83, b, 2, 4));
  std::vector<int32_t> out;
  index.Query(-1, b, 0, out);
  index.Query(83, b, 0, out);
  EXPECT_TRUE(out.empty());
  index.Insert(0, b, 3, 4);
  index.Insert(82, b, 4, 4);
  EXPECT_EQ(index.Size(), 2u);
  index.Clear();
  EXPECT_EQ(index.Size(), 0u);
  index.Query(0, b, 0, out);
  index.Query(82, b, 0, out);
  EXPECT_TRUE(out.empty());
}

// A cell holding far more entries than a query hands over at once still yields them all.
TEST(SpatialIndexEdgeTest, CrowdedCell) {
  SpatialIndex index;
  for (int32_t h = 1; h <= 5000; ++h) index.Insert(1, Box{h, h, h + 10, h + 10}, h, 4);
  std::vector<int32_t> out = {-7};  // what the caller held before stays in front
  index.Query(1, Box{0, 0, 6000, 6000}, 1u << 4, out);
  ASSERT_EQ(out.size(), 5001u);
  EXPECT_EQ(out.front(), -7);
  std::sort(out.begin() + 1, out.end());
  for (int32_t h = 1; h <= 5000; ++h) ASSERT_EQ(out[static_cast<std::size_t>(h)], h);
}

// Many boxes of one kind in one cell: its room grows past the blocks a slab is cut into, past a slab, and
// to many slabs, then shrinks again as entries go, and grows once more from room given back.
TEST(SpatialIndexCrowdedCellTest, GrowsAndShrinksAcrossRoomSizes) {
  struct Case {
    int entries;
  };
  const Case cases[] = {{1025}, {4096}, {4097}, {20000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entries);
    SpatialIndex index;
    std::vector<Item> items;
    for (int i = 0; i < c.entries; ++i) {
      // All in the finest cell from 0 to 2^21, to its right and top edge.
      const int32_t x = static_cast<int32_t>((int64_t{i} * 7919) % ((1 << 21) - 100));
      const int32_t y = static_cast<int32_t>((int64_t{i} * 104729) % ((1 << 21) - 100));
      items.push_back(Item{1, Box{x, y, x + 100, y + 100}, i + 1, 4});
    }
    std::vector<bool> present(items.size(), false);
    const auto check = [&] {
      const Box windows[] = {{0, 0, (1 << 21) - 1, (1 << 21) - 1}, {1000, 5000, 700000, 1500000}, {-5, -5, 50, 50}};
      for (const Box& w : windows) {
        std::vector<int32_t> expected, got;
        for (std::size_t i = 0; i < items.size(); ++i)
          if (present[i] && Meets(items[i].box, w)) expected.push_back(items[i].handle);
        index.Query(1, w, 1u << 4, got);
        std::sort(got.begin(), got.end());
        ASSERT_EQ(got, expected) << "window " << w.left << " " << w.bottom << " " << w.right << " " << w.top;
      }
      EXPECT_EQ(index.Size(), static_cast<std::size_t>(std::count(present.begin(), present.end(), true)));
    };
    const auto insert = [&](std::size_t i) {
      index.Insert(items[i].layer, items[i].box, items[i].handle, items[i].kind);
      present[i] = true;
    };
    const auto remove = [&](std::size_t i) {
      EXPECT_TRUE(index.Remove(items[i].layer, items[i].box, items[i].handle, items[i].kind));
      present[i] = false;
    };
    for (std::size_t i = 0; i < items.size(); ++i) insert(i);
    check();
    // Every other one, from the back, then the rest from the front but for a few.
    for (std::size_t i = items.size(); i-- > 0;)
      if (i % 2 == 1) remove(i);
    check();
    for (std::size_t i = 0; i + 3 < items.size(); i += 2) remove(i);
    check();
    for (std::size_t i = 0; i < items.size(); ++i)
      if (!present[i]) insert(i);
    check();
    for (std::size_t i = 0; i < items.size(); ++i) remove(i);
    check();
    EXPECT_FALSE(index.Remove(items[0].layer, items[0].box, items[0].handle, items[0].kind));
  }
}

}  // namespace
}  // namespace harnix::test
