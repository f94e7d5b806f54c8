#pragma once
// The board's spatial index: per host layer, a hierarchy of grids of (bounding box, handle) entries. An
// object lives in exactly one cell: that of its lower left corner, on the finest grid whose cells are at
// least as large as the object, so that it lies within that cell and its neighbours up and to the right.
// A cell keeps its entries side by side. Insertion costs a hash probe, removal that and a scan of one
// cell; a window query reads, on each grid that holds objects, the cells around the window (or every
// occupied cell of that grid, when there are fewer), so its cost follows the objects near the window,
// not the size of the board.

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
  // set in the mask (0: every kind), in no particular order.
  void Query(int layer, const Box& window, std::uint32_t kinds, std::vector<std::int32_t>& out) const;
  std::size_t Size() const;
  void Clear();

 private:
  struct Layer;
  std::array<std::unique_ptr<Layer>, 83> layers_;
};

}  // namespace harnix::store
