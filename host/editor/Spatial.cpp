#include "host/editor/Spatial.h"

// The R* split of the library sorts fixed-capacity arrays that GCC cannot prove filled, and warns about it
// where the tree is instantiated: in this file only.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>

namespace harnix::store {

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

namespace {
using Point = bg::model::point<std::int32_t, 2, bg::cs::cartesian>;
using BBox = bg::model::box<Point>;
// The handle in the low 32 bits, the kind above it.
using Entry = std::pair<BBox, std::uint64_t>;

BBox ToBBox(const Box& b) { return BBox(Point(b.left, b.bottom), Point(b.right, b.top)); }
std::uint64_t Value(std::int32_t handle, int kind) {
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(kind)) << 32) | static_cast<std::uint32_t>(handle);
}
}  // namespace

// R*-tree splits with 16 entries a node: an import adds millions of tracks one by one, each after a window
// query, so the tree is never bulk-loaded; the R* insertion keeps its nodes tight, which keeps queries on
// a large board close to those on a small one, for an insertion cost close to the cheaper split rules.
struct SpatialIndex::Tree {
  bgi::rtree<Entry, bgi::rstar<16>> tree;
};

SpatialIndex::SpatialIndex() = default;
SpatialIndex::~SpatialIndex() = default;
SpatialIndex::SpatialIndex(SpatialIndex&&) noexcept = default;
SpatialIndex& SpatialIndex::operator=(SpatialIndex&&) noexcept = default;

void SpatialIndex::Insert(int layer, const Box& box, std::int32_t handle, int kind) {
  if (layer < 0 || layer >= static_cast<int>(trees_.size())) return;
  auto& tree = trees_[static_cast<std::size_t>(layer)];
  if (!tree) tree = std::make_unique<Tree>();
  tree->tree.insert(Entry(ToBBox(box), Value(handle, kind)));
}

bool SpatialIndex::Remove(int layer, const Box& box, std::int32_t handle, int kind) {
  if (layer < 0 || layer >= static_cast<int>(trees_.size())) return false;
  auto& tree = trees_[static_cast<std::size_t>(layer)];
  if (!tree) return false;
  return tree->tree.remove(Entry(ToBBox(box), Value(handle, kind))) > 0;
}

void SpatialIndex::Query(int layer, const Box& window, std::uint32_t kinds, std::vector<std::int32_t>& out) const {
  if (layer < 0 || layer >= static_cast<int>(trees_.size())) return;
  const auto& tree = trees_[static_cast<std::size_t>(layer)];
  if (!tree) return;
  const BBox w = ToBBox(window);
  for (auto it = tree->tree.qbegin(bgi::intersects(w)); it != tree->tree.qend(); ++it) {
    const auto kind = static_cast<std::uint32_t>(it->second >> 32);
    if (kinds != 0 && (kind >= 32 || (kinds & (1u << kind)) == 0)) continue;
    out.push_back(static_cast<std::int32_t>(it->second & 0xFFFFFFFFu));
  }
}

std::size_t SpatialIndex::Size() const {
  std::size_t n = 0;
  for (const auto& t : trees_)
    if (t) n += t->tree.size();
  return n;
}

void SpatialIndex::Clear() {
  for (auto& t : trees_) t.reset();
}

}  // namespace harnix::store
