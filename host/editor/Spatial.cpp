#include "host/editor/Spatial.h"

#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>

namespace harnix::store {

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

namespace {
using Point = bg::model::point<std::int32_t, 2, bg::cs::cartesian>;
using BBox = bg::model::box<Point>;
using Entry = std::pair<BBox, std::int32_t>;

BBox ToBBox(const Box& b) { return BBox(Point(b.left, b.bottom), Point(b.right, b.top)); }
}  // namespace

// Quadratic splits with 16 entries a node: cheap inserts (an import adds millions of tracks one by one,
// each after a window query) and queries close to those of a bulk-loaded tree.
struct SpatialIndex::Tree {
  bgi::rtree<Entry, bgi::quadratic<16>> tree;
};

SpatialIndex::SpatialIndex() = default;
SpatialIndex::~SpatialIndex() = default;
SpatialIndex::SpatialIndex(SpatialIndex&&) noexcept = default;
SpatialIndex& SpatialIndex::operator=(SpatialIndex&&) noexcept = default;

void SpatialIndex::Insert(int layer, const Box& box, std::int32_t handle) {
  if (layer < 0 || layer >= static_cast<int>(trees_.size())) return;
  auto& tree = trees_[static_cast<std::size_t>(layer)];
  if (!tree) tree = std::make_unique<Tree>();
  tree->tree.insert(Entry(ToBBox(box), handle));
}

bool SpatialIndex::Remove(int layer, const Box& box, std::int32_t handle) {
  if (layer < 0 || layer >= static_cast<int>(trees_.size())) return false;
  auto& tree = trees_[static_cast<std::size_t>(layer)];
  if (!tree) return false;
  return tree->tree.remove(Entry(ToBBox(box), handle)) > 0;
}

void SpatialIndex::Query(int layer, const Box& window, std::vector<std::int32_t>& out) const {
  if (layer < 0 || layer >= static_cast<int>(trees_.size())) return;
  const auto& tree = trees_[static_cast<std::size_t>(layer)];
  if (!tree) return;
  const BBox w = ToBBox(window);
  for (auto it = tree->tree.qbegin(bgi::intersects(w)); it != tree->tree.qend(); ++it) out.push_back(it->second);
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
