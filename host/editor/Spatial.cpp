#include "host/editor/Spatial.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace harnix::store {

namespace {

// The finest cells are 2^21 units (about 210 mil) on a side: a track of a real board fits one, and a
// duplicate test's window of 100 mil meets two or three of them across. Each grid above has cells twice
// as large; the coarsest, of 2^32 units, holds boxes across the whole 32-bit range. All cell arithmetic
// is done in 64 bits, so that such boxes never overflow.
constexpr int kFinestShift = 21;
constexpr int kGridCount = 32 - kFinestShift + 1;

struct Entry {
  Box box;
  std::int32_t handle = 0;
  std::int32_t kind = 0;
};

// The grid that holds a box: the finest whose cells are at least as large as the box's larger side.
int GridOf(const Box& b) {
  const std::int64_t extent = std::max<std::int64_t>(std::int64_t{b.right} - b.left, std::int64_t{b.top} - b.bottom);
  if (extent <= (std::int64_t{1} << kFinestShift)) return 0;
  const int grid = std::bit_width(static_cast<std::uint64_t>(extent - 1)) - kFinestShift;
  return std::min(grid, kGridCount - 1);
}

// The editor's boxes come with their corners in order; a box given otherwise is indexed by its extent.
Box Normalised(const Box& b) {
  return Box{std::min(b.left, b.right), std::min(b.bottom, b.top), std::max(b.left, b.right), std::max(b.bottom, b.top)};
}

bool Meets(const Box& a, const Box& w) { return a.left <= w.right && a.right >= w.left && a.bottom <= w.top && a.top >= w.bottom; }

// One grid: its occupied cells, in blocks of 2 by 2 found through an open-addressed hash table of block
// coordinates, each cell with its entries side by side. A query reads the cells around a window mostly
// from one or two blocks, so that a large board costs few more cache misses than a small one. Cell
// coordinates stay within +-2^(32 - kFinestShift) + 1, so the two of a block pack into one key.
class Grid {
 public:
  explicit Grid(int shift = kFinestShift) : shift_(shift) {}

  int Shift() const { return shift_; }
  std::size_t Used() const { return 4 * used_; }  // cells in the blocks in use

  // The cell's entries, nullptr when its block was never occupied.
  const std::vector<Entry>* Find(std::int64_t x, std::int64_t y) const {
    if (slots_.empty()) return nullptr;
    const std::uint64_t key = Key(x >> 1, y >> 1);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = Hash(key) & mask;; i = (i + 1) & mask) {
      if (slots_[i].key == key) return &slots_[i].cells[Lane(x, y)];
      if (slots_[i].key == kEmpty) return nullptr;
    }
  }
  std::vector<Entry>* Find(std::int64_t x, std::int64_t y) {
    return const_cast<std::vector<Entry>*>(static_cast<const Grid*>(this)->Find(x, y));
  }

  // The span of the cells ever occupied, so that a query skips the rows and columns beyond it.
  std::int64_t MinX() const { return minX_; }
  std::int64_t MaxX() const { return maxX_; }
  std::int64_t MinY() const { return minY_; }
  std::int64_t MaxY() const { return maxY_; }

  std::vector<Entry>& FindOrAdd(std::int64_t x, std::int64_t y) {
    minX_ = std::min(minX_, x), maxX_ = std::max(maxX_, x), minY_ = std::min(minY_, y), maxY_ = std::max(maxY_, y);
    std::vector<Entry>* cell = Find(x, y);
    if (cell == nullptr) {
      if (2 * (used_ + 1) > slots_.size()) Rehash(std::max<std::size_t>(64, 2 * slots_.size()));
      ++used_;
      cell = &Place(Key(x >> 1, y >> 1)).cells[Lane(x, y)];
    }
    if (cell->capacity() == 0) cell->reserve(4);  // the first few entries of a cell in one allocation
    return *cell;
  }

  // Every cell of the blocks in use, with its coordinates.
  template <class F>
  void ForEach(F&& f) const {
    for (const Slot& s : slots_) {
      if (s.key == kEmpty) continue;
      const std::int64_t bx = static_cast<std::int32_t>(s.key >> 32), by = static_cast<std::int32_t>(s.key & 0xFFFFFFFFu);
      for (std::size_t lane = 0; lane < 4; ++lane)
        f(2 * bx + static_cast<std::int64_t>(lane & 1), 2 * by + static_cast<std::int64_t>(lane >> 1), s.cells[lane]);
    }
  }

 private:
  // Cell coordinates lie far from the key's extremes: no block has this one.
  static constexpr std::uint64_t kEmpty = 0x8000000080000000ull;
  struct Slot {
    std::uint64_t key = kEmpty;
    std::array<std::vector<Entry>, 4> cells;
  };
  static std::size_t Lane(std::int64_t x, std::int64_t y) { return static_cast<std::size_t>((x & 1) | ((y & 1) << 1)); }
  static std::uint64_t Key(std::int64_t bx, std::int64_t by) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(bx)) << 32) | static_cast<std::uint32_t>(by);
  }
  // The finalizer of splitmix64: neighbouring blocks land far apart, so that runs of used slots stay short.
  static std::size_t Hash(std::uint64_t h) {
    h = (h ^ (h >> 30)) * 0xBF58476D1CE4E5B9ull;
    h = (h ^ (h >> 27)) * 0x94D049BB133111EBull;
    return static_cast<std::size_t>(h ^ (h >> 31));
  }
  Slot& Place(std::uint64_t key) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = Hash(key) & mask;
    while (slots_[i].key != kEmpty) i = (i + 1) & mask;
    slots_[i].key = key;
    return slots_[i];
  }
  void Rehash(std::size_t size) {
    std::vector<Slot> old(size);
    old.swap(slots_);
    for (Slot& s : old)
      if (s.key != kEmpty) Place(s.key).cells = std::move(s.cells);
  }

  int shift_;
  std::size_t used_ = 0;  // blocks
  std::int64_t minX_ = INT64_MAX, maxX_ = INT64_MIN, minY_ = INT64_MAX, maxY_ = INT64_MIN;
  std::vector<Slot> slots_;
};

}  // namespace

struct SpatialIndex::Layer {
  std::array<Grid, kGridCount> grids = [] {
    std::array<Grid, kGridCount> g;
    for (int i = 0; i < kGridCount; ++i) g[static_cast<std::size_t>(i)] = Grid(kFinestShift + i);
    return g;
  }();
  std::array<std::size_t, kGridCount> counts{};  // entries per grid
  std::size_t size = 0;
};

SpatialIndex::SpatialIndex() = default;
SpatialIndex::~SpatialIndex() = default;
SpatialIndex::SpatialIndex(SpatialIndex&&) noexcept = default;
SpatialIndex& SpatialIndex::operator=(SpatialIndex&&) noexcept = default;

void SpatialIndex::Insert(int layer, const Box& given, std::int32_t handle, int kind) {
  if (layer < 0 || layer >= static_cast<int>(layers_.size())) return;
  auto& l = layers_[static_cast<std::size_t>(layer)];
  if (!l) l = std::make_unique<Layer>();
  const Box box = Normalised(given);
  const int g = GridOf(box);
  Grid& grid = l->grids[static_cast<std::size_t>(g)];
  grid.FindOrAdd(std::int64_t{box.left} >> grid.Shift(), std::int64_t{box.bottom} >> grid.Shift())
      .push_back(Entry{box, handle, kind});
  ++l->counts[static_cast<std::size_t>(g)];
  ++l->size;
}

bool SpatialIndex::Remove(int layer, const Box& given, std::int32_t handle, int kind) {
  if (layer < 0 || layer >= static_cast<int>(layers_.size())) return false;
  const auto& l = layers_[static_cast<std::size_t>(layer)];
  if (!l) return false;
  const Box box = Normalised(given);
  const int g = GridOf(box);
  Grid& grid = l->grids[static_cast<std::size_t>(g)];
  std::vector<Entry>* cell = grid.Find(std::int64_t{box.left} >> grid.Shift(), std::int64_t{box.bottom} >> grid.Shift());
  if (cell == nullptr) return false;
  const auto it = std::find_if(cell->begin(), cell->end(), [&](const Entry& e) {
    return e.handle == handle && e.kind == kind && e.box == box;
  });
  if (it == cell->end()) return false;
  *it = cell->back();
  cell->pop_back();
  --l->counts[static_cast<std::size_t>(g)];
  --l->size;
  return true;
}

void SpatialIndex::Query(int layer, const Box& given, std::uint32_t kinds, std::vector<std::int32_t>& out) const {
  if (layer < 0 || layer >= static_cast<int>(layers_.size())) return;
  const auto& l = layers_[static_cast<std::size_t>(layer)];
  if (!l || l->size == 0) return;
  const Box w = Normalised(given);
  const auto take = [&](const std::vector<Entry>& cell) {
    for (const Entry& e : cell) {
      if (!Meets(e.box, w)) continue;
      if (kinds != 0 && (e.kind < 0 || e.kind >= 32 || (kinds & (1u << e.kind)) == 0)) continue;
      out.push_back(e.handle);
    }
  };
  for (int g = 0; g < kGridCount; ++g) {
    if (l->counts[static_cast<std::size_t>(g)] == 0) continue;
    const Grid& grid = l->grids[static_cast<std::size_t>(g)];
    // A box in cell (x, y) lies within x .. x + 1 and y .. y + 1: the cells left of and below the
    // window's own may hold boxes that reach into it.
    const std::int64_t x0 = std::max((std::int64_t{w.left} >> grid.Shift()) - 1, grid.MinX());
    const std::int64_t x1 = std::min(std::int64_t{w.right} >> grid.Shift(), grid.MaxX());
    const std::int64_t y0 = std::max((std::int64_t{w.bottom} >> grid.Shift()) - 1, grid.MinY());
    const std::int64_t y1 = std::min(std::int64_t{w.top} >> grid.Shift(), grid.MaxY());
    if (x0 > x1 || y0 > y1) continue;
    const auto span = static_cast<std::uint64_t>(x1 - x0 + 1) * static_cast<std::uint64_t>(y1 - y0 + 1);
    if (span <= grid.Used()) {
      for (std::int64_t y = y0; y <= y1; ++y)
        for (std::int64_t x = x0; x <= x1; ++x)
          if (const std::vector<Entry>* cell = grid.Find(x, y)) take(*cell);
    } else {
      grid.ForEach([&](std::int64_t x, std::int64_t y, const std::vector<Entry>& cell) {
        if (x >= x0 && x <= x1 && y >= y0 && y <= y1) take(cell);
      });
    }
  }
}

std::size_t SpatialIndex::Size() const {
  std::size_t n = 0;
  for (const auto& l : layers_)
    if (l) n += l->size;
  return n;
}

void SpatialIndex::Clear() {
  for (auto& l : layers_) l.reset();
}

}  // namespace harnix::store
