#pragma once
// The board's spatial index: per host layer and kind of object, a hierarchy of grids of (bounding box,
// handle) entries. A box goes to the finest grid whose cells are at least as large as the box, and into
// every cell of it the box meets (at most 2 by 2); cells are kept in tiles of 16 by 16 reached through a
// directory per grid. A window query reads only the cells of its window, on the grids that hold objects
// of the kinds asked for, and reports each box from one cell alone (the one holding the lower left corner
// of what box and window share), so that its cost follows the objects near the window, not the size of
// the board. Insertion and removal touch the box's own cells.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace harnix::store {

class ChunkArena;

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
  // Declared first, so that the layers, whose cells and tiles live in it, go before it does.
  std::unique_ptr<ChunkArena> arena_;
  std::array<std::unique_ptr<Layer>, 83> layers_;
};

}  // namespace harnix::store
