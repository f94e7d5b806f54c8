#include "host/editor/Spatial.h"

#include <algorithm>
#include <bit>

namespace harnix::store {

namespace {

// The finest cells are 2^20 units (about 105 mil) on a side: a track of a real board fits one, and a
// duplicate test's window of 100 mil meets at most three of them across. Each grid above has cells twice
// as large; the coarsest, of 2^32 units, holds boxes across the whole 32-bit range. All cell arithmetic
// is done in 64 bits, so that such boxes never overflow.
constexpr int kFinestShift = 20;
constexpr int kGridCount = 32 - kFinestShift + 1;

constexpr std::uint32_t kNone = 0;  // "no entry" / "no cell": links and table slots hold index + 1

struct Entry {
  Box box;
  std::int32_t handle = 0;
  std::uint32_t next = kNone;  // the next entry of the same cell
  std::uint8_t kind = 0;
};

struct Cell {
  std::int64_t x = 0, y = 0;
  std::uint32_t head = kNone;  // the cell's first entry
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

// One grid: its occupied cells, found through an open-addressed hash table of cell coordinates.
class Grid {
 public:
  explicit Grid(int shift = kFinestShift) : shift_(shift) {}

  int Shift() const { return shift_; }
  const std::vector<Cell>& Cells() const { return cells_; }
  std::vector<Cell>& Cells() { return cells_; }

  // Index + 1 of the cell, kNone when it was never occupied.
  std::uint32_t Find(std::int64_t x, std::int64_t y) const {
    if (table_.empty()) return kNone;
    const std::size_t mask = table_.size() - 1;
    for (std::size_t i = Hash(x, y) & mask;; i = (i + 1) & mask) {
      const std::uint32_t c = table_[i];
      if (c == kNone) return kNone;
      const Cell& cell = cells_[c - 1];
      if (cell.x == x && cell.y == y) return c;
    }
  }

  Cell& FindOrAdd(std::int64_t x, std::int64_t y) {
    if (const std::uint32_t c = Find(x, y); c != kNone) return cells_[c - 1];
    if (2 * (cells_.size() + 1) > table_.size()) Rehash(std::max<std::size_t>(64, 2 * table_.size()));
    cells_.push_back(Cell{x, y, kNone});
    Place(static_cast<std::uint32_t>(cells_.size()));
    return cells_.back();
  }

 private:
  static std::size_t Hash(std::int64_t x, std::int64_t y) {
    std::uint64_t h = static_cast<std::uint64_t>(x) * 0x9E3779B97F4A7C15ull ^ static_cast<std::uint64_t>(y) * 0xC2B2AE3D27D4EB4Full;
    h ^= h >> 31;
    return static_cast<std::size_t>(h);
  }

  void Place(std::uint32_t c) {
    const std::size_t mask = table_.size() - 1;
    std::size_t i = Hash(cells_[c - 1].x, cells_[c - 1].y) & mask;
    while (table_[i] != kNone) i = (i + 1) & mask;
    table_[i] = c;
  }

  void Rehash(std::size_t size) {
    table_.assign(size, kNone);
    for (std::size_t c = 1; c <= cells_.size(); ++c) Place(static_cast<std::uint32_t>(c));
  }

  int shift_;
  std::vector<Cell> cells_;
  std::vector<std::uint32_t> table_;
};

}  // namespace

struct SpatialIndex::Layer {
  std::array<Grid, kGridCount> grids = [] {
    std::array<Grid, kGridCount> g;
    for (int i = 0; i < kGridCount; ++i) g[static_cast<std::size_t>(i)] = Grid(kFinestShift + i);
    return g;
  }();
  std::array<std::size_t, kGridCount> counts{};  // entries per grid
  std::vector<Entry> entries;
  std::vector<std::uint32_t> freeEntries;  // index + 1 of entries removed, for reuse
  std::size_t size = 0;

  Grid& GridFor(const Box& b, int& g) {
    g = GridOf(b);
    return grids[static_cast<std::size_t>(g)];
  }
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
  int g = 0;
  Grid& grid = l->GridFor(box, g);
  Cell& cell = grid.FindOrAdd(std::int64_t{box.left} >> grid.Shift(), std::int64_t{box.bottom} >> grid.Shift());
  std::uint32_t e = kNone;
  if (!l->freeEntries.empty()) {
    e = l->freeEntries.back();
    l->freeEntries.pop_back();
  } else {
    l->entries.emplace_back();
    e = static_cast<std::uint32_t>(l->entries.size());
  }
  l->entries[e - 1] = Entry{box, handle, cell.head, static_cast<std::uint8_t>(kind)};
  cell.head = e;
  ++l->counts[static_cast<std::size_t>(g)];
  ++l->size;
}

bool SpatialIndex::Remove(int layer, const Box& given, std::int32_t handle, int kind) {
  if (layer < 0 || layer >= static_cast<int>(layers_.size())) return false;
  const auto& l = layers_[static_cast<std::size_t>(layer)];
  if (!l) return false;
  const Box box = Normalised(given);
  int g = 0;
  Grid& grid = l->GridFor(box, g);
  const std::uint32_t c = grid.Find(std::int64_t{box.left} >> grid.Shift(), std::int64_t{box.bottom} >> grid.Shift());
  if (c == kNone) return false;
  std::uint32_t* link = &grid.Cells()[c - 1].head;
  while (*link != kNone) {
    Entry& entry = l->entries[*link - 1];
    if (entry.handle == handle && entry.kind == kind && entry.box == box) {
      const std::uint32_t e = *link;
      *link = entry.next;
      entry = Entry{};
      l->freeEntries.push_back(e);
      --l->counts[static_cast<std::size_t>(g)];
      --l->size;
      return true;
    }
    link = &entry.next;
  }
  return false;
}

void SpatialIndex::Query(int layer, const Box& given, std::uint32_t kinds, std::vector<std::int32_t>& out) const {
  if (layer < 0 || layer >= static_cast<int>(layers_.size())) return;
  const auto& l = layers_[static_cast<std::size_t>(layer)];
  if (!l || l->size == 0) return;
  const Box w = Normalised(given);
  const auto take = [&](std::uint32_t e) {
    for (; e != kNone; e = l->entries[e - 1].next) {
      const Entry& entry = l->entries[e - 1];
      if (!Meets(entry.box, w)) continue;
      if (kinds != 0 && (entry.kind >= 32 || (kinds & (1u << entry.kind)) == 0)) continue;
      out.push_back(entry.handle);
    }
  };
  for (int g = 0; g < kGridCount; ++g) {
    if (l->counts[static_cast<std::size_t>(g)] == 0) continue;
    const Grid& grid = l->grids[static_cast<std::size_t>(g)];
    // A box in cell (x, y) lies within x .. x + 1 and y .. y + 1: the cells left of and below the
    // window's own may hold boxes that reach into it.
    const std::int64_t x0 = (std::int64_t{w.left} >> grid.Shift()) - 1, x1 = std::int64_t{w.right} >> grid.Shift();
    const std::int64_t y0 = (std::int64_t{w.bottom} >> grid.Shift()) - 1, y1 = std::int64_t{w.top} >> grid.Shift();
    const auto span = static_cast<std::uint64_t>(x1 - x0 + 1) * static_cast<std::uint64_t>(y1 - y0 + 1);
    if (span <= grid.Cells().size()) {
      for (std::int64_t x = x0; x <= x1; ++x)
        for (std::int64_t y = y0; y <= y1; ++y)
          if (const std::uint32_t c = grid.Find(x, y); c != kNone) take(grid.Cells()[c - 1].head);
    } else {
      for (const Cell& cell : grid.Cells())
        if (cell.x >= x0 && cell.x <= x1 && cell.y >= y0 && cell.y <= y1) take(cell.head);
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
