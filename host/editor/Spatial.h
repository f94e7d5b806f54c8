#pragma once
// The board's spatial index: one R-tree per host layer of (bounding box, handle) entries, so that a window
// query on one layer costs O(log n) however many objects the other layers hold.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace harnix::store {

struct Box {
  std::int32_t left = 0, bottom = 0, right = 0, top = 0;
  bool operator==(const Box&) const = default;
};

class SpatialIndex {
 public:
  SpatialIndex();
  ~SpatialIndex();
  SpatialIndex(SpatialIndex&&) noexcept;
  SpatialIndex& operator=(SpatialIndex&&) noexcept;

  // Entries carry the object's kind, so that a query filters by kind without touching the objects.
  void Insert(int layer, const Box& box, std::int32_t handle, int kind);
  // Removes the entry given exactly as inserted; false when there is none.
  bool Remove(int layer, const Box& box, std::int32_t handle, int kind);
  // Handles whose box meets the window (edges touching count), on one layer, of the kinds whose bits are
  // set in the mask (0: every kind).
  void Query(int layer, const Box& window, std::uint32_t kinds, std::vector<std::int32_t>& out) const;
  std::size_t Size() const;
  void Clear();

 private:
  struct Tree;
  std::array<std::unique_ptr<Tree>, 83> trees_;
};

}  // namespace harnix::store
