#include "host/editor/Spatial.h"

#include "host/editor/Chunks.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <new>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace harnix::store {

namespace {

// The finest cells are 2^21 units (about 210 mil) on a side: a track of a real board fits one, and a
// duplicate test's window of 100 mil meets one or two of them across. Each grid above has cells twice
// as large; the coarsest, of 2^32 units, is one cell that holds boxes across the whole 32-bit range.
constexpr int kFinestShift = 21;
constexpr int kGridCount = 32 - kFinestShift + 1;
// Cells are kept in square tiles of 16 by 16, reached through a directory per grid. A walking window
// reads the cells of one tile or two, side by side in memory, instead of a block scattered by a hash.
constexpr int kTileShift = 4;
constexpr std::uint64_t kTileSide = std::uint64_t{1} << kTileShift;

// Entries of one kind share their grids (see SpatialIndex::Layer), so that an entry needs no kind.
struct Entry {
  Box box;
  std::int32_t handle;
};

// The growth of a cell's room, in small steps: a cell of a routed board holds about five entries, and most
// cells of a sparse kind (vias, texts) one or two; the slack of doubling would cost more memory than the
// copies cost time. Step n holds kRoom[n] entries; a cell of n entries holds the room of the first step
// that takes them, so that the step follows from the size and the cell need not keep it.
constexpr int kRoomSteps = 56;  // the last holds more entries than memory does
constexpr std::array<std::uint64_t, kRoomSteps> kRoom = [] {
  std::array<std::uint64_t, kRoomSteps> room{};
  std::uint64_t c = 0;
  for (auto& r : room) r = c = c < 4 ? c + 2 : c + c / 2;
  return room;
}();

// The step that holds n entries (n at least 1): from a table for the sizes of nearly every cell.
constexpr std::uint32_t kSmallSizes = 64;
constexpr std::array<std::uint8_t, kSmallSizes> kSmallStep = [] {
  std::array<std::uint8_t, kSmallSizes> step{};
  int s = 0;
  for (std::uint32_t n = 1; n < kSmallSizes; ++n) {
    while (kRoom[static_cast<std::size_t>(s)] < n) ++s;
    step[n] = static_cast<std::uint8_t>(s);
  }
  return step;
}();
inline int StepFor(std::uint32_t n) {
  if (n < kSmallSizes) return kSmallStep[n];
  int s = kSmallStep[kSmallSizes - 1];
  while (kRoom[static_cast<std::size_t>(s)] < n) ++s;
  return s;
}
// True when a cell of n entries has no room for one more: it is empty, or its step is full. For the sizes
// of nearly every cell a bit of one word tells.
constexpr std::uint64_t kFullSmall = [] {
  std::uint64_t bits = 1;
  for (const std::uint64_t r : kRoom)
    if (r < kSmallSizes) bits |= std::uint64_t{1} << r;
  return bits;
}();
inline bool Full(std::uint32_t n) {
  if (n < kSmallSizes) return ((kFullSmall >> n) & 1u) != 0;
  return kRoom[static_cast<std::size_t>(StepFor(n))] == n;
}

// The room of the cells of one grid: blocks of each step cut from slabs of the index's arena, and given
// back to a list of their step when a cell outgrows them, for the next cell that needs that much. A board
// of millions of tracks so grows its cells without a call to the allocator for each, and frees them all
// in one go. A block is named by a 32-bit number, its slab in the upper bits and its place there in the
// lower, so that a cell's header is half the size of a pointer and a size.
class EntryPool {
 public:
  explicit EntryPool(ChunkArena& arena) : arena_(arena) {}

  Entry* At(std::uint32_t block) const { return slabs_[block >> kSlabShift] + (block & (kSlabEntries - 1)); }

  std::uint32_t Allocate(int step) {
    auto& spare = spare_[static_cast<std::size_t>(step)];
    if (!spare.empty()) {
      const std::uint32_t block = spare.back();
      spare.pop_back();
      return block;
    }
    const std::uint64_t n = kRoom[static_cast<std::size_t>(step)];
    if (n > left_) {
      // A block too large for a slab of its own size gets room of exactly its size; what the old slab
      // had left is kept for blocks that fit it.
      if (n > kSlabEntries / 4) return Take(n);
      next_ = Take(kSlabEntries);
      left_ = kSlabEntries;
    }
    const std::uint32_t block = next_;
    next_ += static_cast<std::uint32_t>(n);
    left_ -= n;
    return block;
  }
  void Release(std::uint32_t block, int step) { spare_[static_cast<std::size_t>(step)].push_back(block); }

 private:
  static constexpr int kSlabShift = 12;
  static constexpr std::uint64_t kSlabEntries = std::uint64_t{1} << kSlabShift;  // 80 KB: sparse grids stay small
  // Room for n entries under a slab number of its own: a block larger than a slab is named by its start.
  std::uint32_t Take(std::uint64_t n) {
    if (slabs_.size() >= (std::size_t{1} << (32 - kSlabShift))) throw std::bad_alloc();
    slabs_.reserve(slabs_.size() + 1);
    slabs_.push_back(static_cast<Entry*>(arena_.Allocate(static_cast<std::size_t>(n) * sizeof(Entry))));
    return static_cast<std::uint32_t>(slabs_.size() - 1) << kSlabShift;
  }
  ChunkArena& arena_;
  std::vector<Entry*> slabs_;
  std::uint32_t next_ = 0;
  std::uint64_t left_ = 0;
  std::array<std::vector<std::uint32_t>, kRoomSteps> spare_;
};

// A cell's entries side by side, behind a header of 8 bytes, so that a tile's cells fill half a page. The
// room comes from its grid's pool and is always that of the step its size needs: a cell that shrinks past
// a step moves to the smaller room, and an empty one holds none.
class Cell {
 public:
  bool empty() const { return size_ == 0; }
  std::uint32_t size() const { return size_; }
  const Entry* data(const EntryPool& pool) const { return pool.At(block_); }

  void Add(const Entry& e, EntryPool& pool) {
    Entry* const data = Full(size_) ? Move(pool, size_ == 0 ? -1 : StepFor(size_), StepFor(size_ + 1)) : pool.At(block_);
    data[size_++] = e;
  }
  // Takes out the first entry that same accepts, moving the last into its place; false when none does.
  template <class Same>
  bool Take(Same&& same, EntryPool& pool) {
    Entry* const data = pool.At(block_);
    for (std::uint32_t i = 0; i < size_; ++i) {
      if (!same(data[i])) continue;
      data[i] = data[--size_];
      const int step = StepFor(size_ + 1);
      if (size_ == 0)
        pool.Release(block_, step);
      else if (StepFor(size_) != step)
        Move(pool, step, StepFor(size_));
      return true;
    }
    return false;
  }

 private:
  // Moves the entries from the room of step `from` (-1: none) to new room of step `to`, and answers it.
  Entry* Move(EntryPool& pool, int from, int to) {
    const std::uint32_t block = pool.Allocate(to);
    Entry* const data = pool.At(block);
    if (from >= 0) {
      const Entry* old = pool.At(block_);
      std::copy(old, old + size_, data);
      pool.Release(block_, from);
    }
    block_ = block;
    return data;
  }
  std::uint32_t block_ = 0;
  std::uint32_t size_ = 0;
};
static_assert(sizeof(Cell) == 8);

bool KindTaken(std::uint32_t kinds, int kind) {
  return kinds == 0 || (kind >= 0 && kind < 32 && ((kinds >> kind) & 1u) != 0);
}

// Coordinates are mapped onto 0 .. 2^32 - 1 in their order, so that a cell number is a plain shift and
// never negative; the arithmetic is done in 64 bits, where a shift by 32 is defined.
std::uint64_t Unsigned(std::int32_t v) { return std::uint64_t{static_cast<std::uint32_t>(v) ^ 0x80000000u}; }

// The grid that holds a box: the finest whose cells are at least as large as the box's larger side, so
// that the box meets at most two cells across and two up.
[[gnu::always_inline]] inline int GridOf(const Box& b) {
  const std::int64_t extent = std::max<std::int64_t>(std::int64_t{b.right} - b.left, std::int64_t{b.top} - b.bottom);
  if (extent <= (std::int64_t{1} << kFinestShift)) return 0;
  const int grid = std::bit_width(static_cast<std::uint64_t>(extent - 1)) - kFinestShift;
  return std::min(grid, kGridCount - 1);
}

// The editor's boxes come with their corners in order; a box given otherwise is indexed by its extent.
[[gnu::always_inline]] inline Box Normalised(const Box& b) {
  return Box{std::min(b.left, b.right), std::min(b.bottom, b.top), std::max(b.left, b.right), std::max(b.bottom, b.top)};
}

// The cells of a grid a box meets, inclusive.
struct CellSpan {
  std::uint64_t x0, y0, x1, y1;
};

// The handles a query finds, gathered on the stack and handed over a few hundred at a time: growing the
// caller's vector entry by entry would cost more than the tests.
class Found {
 public:
  explicit Found(std::vector<std::int32_t>& out) : out_(out) {}
  Found(const Found&) = delete;
  Found& operator=(const Found&) = delete;
  ~Found() { Flush(); }

  // Room for n more handles, writable from Next() on.
  void Reserve(std::size_t n) {
    if (count_ + n > kCapacity) Flush();
  }
  std::int32_t* Next() { return buffer_.data() + count_; }
  void Took(std::size_t n) { count_ += n; }
  static constexpr std::size_t kCapacity = 256;

 private:
  void Flush() {
    out_.insert(out_.end(), buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(count_));
    count_ = 0;
  }
  std::vector<std::int32_t>& out_;
  std::size_t count_ = 0;
  std::array<std::int32_t, kCapacity> buffer_;
};

// What a query asks of the entries of one cell: to meet the window, and to have the lower left corner at
// or beyond minLeft and minBottom, the edges of the cell unless it lies on the window's first column or
// row (a box that begins left of or below such a cell is reported by the cell of its corner).
struct CellTest {
  Box window;
  std::int32_t minLeft, minBottom;
};

// Without branches: most entries read fail a test, at random. Where the processor compares four
// coordinates at once, a box is tested in two comparisons.
[[gnu::always_inline]] inline void Take(const Cell& cell, const EntryPool& pool, const CellTest& t, Found& found) {
  const Entry* e = cell.data(pool);
  const Entry* const end = e + cell.size();
  const Box w = t.window;
  const std::int32_t minLeft = t.minLeft, minBottom = t.minBottom;
#if defined(__SSE2__)
  // A box fails when left, bottom lie above these ...
  const __m128i high = _mm_setr_epi32(w.right, w.top, INT32_MAX, INT32_MAX);
  // ... or these lie above left, bottom, right, top.
  const __m128i low = _mm_setr_epi32(minLeft, minBottom, w.left, w.bottom);
#endif
  while (e != end) {
    const std::size_t chunk = std::min<std::size_t>(static_cast<std::size_t>(end - e), Found::kCapacity);
    found.Reserve(chunk);
    std::int32_t* const to = found.Next();
    std::size_t n = 0;
    for (const Entry* const stop = e + chunk; e != stop; ++e) {
#if defined(__SSE2__)
      const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&e->box));
      const bool meets = _mm_movemask_epi8(_mm_or_si128(_mm_cmpgt_epi32(b, high), _mm_cmpgt_epi32(low, b))) == 0;
#else
      const bool meets = (e->box.left <= w.right) & (e->box.left >= minLeft) & (e->box.bottom <= w.top) &
                         (e->box.bottom >= minBottom) & (e->box.right >= w.left) & (e->box.top >= w.bottom);
#endif
      to[n] = e->handle;
      n += static_cast<std::size_t>(meets);
    }
    found.Took(n);
  }
}

// One grid: its cells in tiles, allocated as objects arrive. An entry is kept in every cell its box meets
// (at most 2 by 2), so that a query reads only the cells of its window and nothing around it; a box met
// by the window is reported by one of them alone, the cell that holds the lower left corner of what box
// and window share.
class Grid {
 public:
  Grid(int shift, ChunkArena& arena)
      : shift_(shift),
        tileBits_(std::max(0, 32 - shift - kTileShift)),
        tiles_(std::size_t{1} << (2 * tileBits_)),
        arena_(arena),
        pool_(arena) {}

  CellSpan Span(const Box& b) const {
    return CellSpan{Unsigned(b.left) >> shift_, Unsigned(b.bottom) >> shift_, Unsigned(b.right) >> shift_,
                    Unsigned(b.top) >> shift_};
  }

  // Adds the entry to cell (x, y), making its tile when it has none.
  void Push(std::uint64_t x, std::uint64_t y, const Entry& e) {
    const std::uint64_t tx = x >> kTileShift, ty = y >> kTileShift;
    Tile*& tile = tiles_[TileIndex(tx, ty)];
    if (tile == nullptr) {
      tile = new (arena_.Allocate(sizeof(Tile))) Tile();
      minTx_ = std::min(minTx_, tx), maxTx_ = std::max(maxTx_, tx), minTy_ = std::min(minTy_, ty), maxTy_ = std::max(maxTy_, ty);
    }
    tile->cells[CellIndex(x, y)].Add(e, pool_);
  }

  EntryPool& Pool() { return pool_; }

  // The cell, nullptr when its tile was never occupied.
  Cell* Find(std::uint64_t x, std::uint64_t y) {
    Tile* tile = tiles_[TileIndex(x >> kTileShift, y >> kTileShift)];
    return tile == nullptr ? nullptr : &tile->cells[CellIndex(x, y)];
  }

  // Hands over the entries that meet the window and are reported by their cell here. Inlined into the
  // index's query, which calls it for every grid that holds objects of a kind asked for.
  [[gnu::always_inline]] void Query(const Box& w, Found& found) const {
    const CellSpan s = Span(w);
    CellTest t{w, 0, 0};
    const auto take = [&](const Tile& tile, std::uint64_t cx, std::uint64_t cy) __attribute__((always_inline)) {
      const Cell& cell = tile.cells[CellIndex(cx, cy)];
      if (cell.empty()) return;
      t.minLeft = cx == s.x0 ? INT32_MIN : Edge(cx);
      t.minBottom = cy == s.y0 ? INT32_MIN : Edge(cy);
      Take(cell, pool_, t, found);
    };
    if (s.x1 - s.x0 <= 1 && s.y1 - s.y0 <= 1) {
      // The window of a duplicate test: a cell or two across and up, each found through the directory.
      for (std::uint64_t cy = s.y0; cy <= s.y1; ++cy)
        for (std::uint64_t cx = s.x0; cx <= s.x1; ++cx)
          if (const Tile* tile = tiles_[TileIndex(cx >> kTileShift, cy >> kTileShift)]) take(*tile, cx, cy);
      return;
    }
    const std::uint64_t tx0 = std::max(s.x0 >> kTileShift, minTx_), tx1 = std::min(s.x1 >> kTileShift, maxTx_);
    const std::uint64_t ty0 = std::max(s.y0 >> kTileShift, minTy_), ty1 = std::min(s.y1 >> kTileShift, maxTy_);
    for (std::uint64_t ty = ty0; ty <= ty1; ++ty) {
      const std::uint64_t cy0 = std::max(s.y0, ty << kTileShift), cy1 = std::min(s.y1, (ty << kTileShift) + kTileSide - 1);
      for (std::uint64_t tx = tx0; tx <= tx1; ++tx) {
        const Tile* tile = tiles_[TileIndex(tx, ty)];
        if (tile == nullptr) continue;
        const std::uint64_t cx0 = std::max(s.x0, tx << kTileShift), cx1 = std::min(s.x1, (tx << kTileShift) + kTileSide - 1);
        for (std::uint64_t cy = cy0; cy <= cy1; ++cy)
          for (std::uint64_t cx = cx0; cx <= cx1; ++cx) take(*tile, cx, cy);
      }
    }
  }

 private:
  struct Tile {
    std::array<Cell, kTileSide * kTileSide> cells;
  };
  std::size_t TileIndex(std::uint64_t tx, std::uint64_t ty) const { return static_cast<std::size_t>((ty << tileBits_) | tx); }
  static std::size_t CellIndex(std::uint64_t x, std::uint64_t y) {
    return static_cast<std::size_t>(((y & (kTileSide - 1)) << kTileShift) | (x & (kTileSide - 1)));
  }
  // The lowest coordinate of a cell.
  std::int32_t Edge(std::uint64_t cell) const {
    return static_cast<std::int32_t>(static_cast<std::int64_t>(cell << shift_) - (std::int64_t{1} << 31));
  }

  int shift_;
  int tileBits_;  // tiles across the grid: 2^tileBits_
  std::uint64_t minTx_ = UINT64_MAX, maxTx_ = 0, minTy_ = UINT64_MAX, maxTy_ = 0;
  std::vector<Tile*> tiles_;  // in the arena, which outlives the grid
  ChunkArena& arena_;
  EntryPool pool_;
};

}  // namespace

// The grids of one kind of object on one layer.
struct Kind {
  explicit Kind(int k) : kind(k) {}
  int kind;
  std::array<std::unique_ptr<Grid>, kGridCount> grids;
  std::array<std::size_t, kGridCount> counts{};  // objects per grid
  std::uint32_t populated = 0;                   // a bit for each grid that holds objects
};

// A layer's objects by kind: a query for tracks reads no via, pad or text beside them, and tests no kind.
// A layer holds objects of a few kinds only.
struct SpatialIndex::Layer {
  std::vector<Kind> kinds;
  std::size_t size = 0;

  Kind* Find(int kind) {
    for (Kind& k : kinds)
      if (k.kind == kind) return &k;
    return nullptr;
  }
};

SpatialIndex::SpatialIndex() = default;
SpatialIndex::~SpatialIndex() = default;
SpatialIndex::SpatialIndex(SpatialIndex&&) noexcept = default;
SpatialIndex& SpatialIndex::operator=(SpatialIndex&& other) noexcept {
  // The old layers go before the arena their cells live in.
  layers_ = std::move(other.layers_);
  arena_ = std::move(other.arena_);
  return *this;
}

void SpatialIndex::Insert(int layer, const Box& given, std::int32_t handle, int kind) {
  if (layer < 0 || layer >= static_cast<int>(layers_.size())) return;
  auto& l = layers_[static_cast<std::size_t>(layer)];
  if (!l) l = std::make_unique<Layer>();
  if (!arena_) arena_ = std::make_unique<ChunkArena>();
  Kind* k = l->Find(kind);
  if (k == nullptr) k = &l->kinds.emplace_back(kind);
  const Box box = Normalised(given);
  const int g = GridOf(box);
  auto& grid = k->grids[static_cast<std::size_t>(g)];
  if (!grid) grid = std::make_unique<Grid>(kFinestShift + g, *arena_);
  const CellSpan s = grid->Span(box);
  for (std::uint64_t y = s.y0; y <= s.y1; ++y)
    for (std::uint64_t x = s.x0; x <= s.x1; ++x) grid->Push(x, y, Entry{box, handle});
  ++k->counts[static_cast<std::size_t>(g)];
  k->populated |= 1u << g;
  ++l->size;
}

bool SpatialIndex::Remove(int layer, const Box& given, std::int32_t handle, int kind) {
  if (layer < 0 || layer >= static_cast<int>(layers_.size())) return false;
  const auto& l = layers_[static_cast<std::size_t>(layer)];
  if (!l) return false;
  Kind* k = l->Find(kind);
  if (k == nullptr) return false;
  const Box box = Normalised(given);
  const int g = GridOf(box);
  const auto& grid = k->grids[static_cast<std::size_t>(g)];
  if (!grid) return false;
  const CellSpan s = grid->Span(box);
  const auto matches = [&](const Entry& e) { return e.handle == handle && e.box == box; };
  // Every cell the box meets holds a copy: when the first has none, there is none.
  Cell* first = grid->Find(s.x0, s.y0);
  EntryPool& pool = grid->Pool();
  if (first == nullptr || !first->Take(matches, pool)) return false;
  for (std::uint64_t y = s.y0; y <= s.y1; ++y)
    for (std::uint64_t x = s.x0; x <= s.x1; ++x)
      if (Cell* cell = grid->Find(x, y); cell != nullptr && cell != first) cell->Take(matches, pool);
  if (--k->counts[static_cast<std::size_t>(g)] == 0) k->populated &= ~(1u << g);
  --l->size;
  return true;
}

void SpatialIndex::Query(int layer, const Box& given, std::uint32_t kinds, std::vector<std::int32_t>& out) const {
  if (layer < 0 || layer >= static_cast<int>(layers_.size())) return;
  const auto& l = layers_[static_cast<std::size_t>(layer)];
  if (!l || l->size == 0) return;
  const Box w = Normalised(given);
  Found found(out);
  for (const Kind& k : l->kinds) {
    if (!KindTaken(kinds, k.kind)) continue;
    for (std::uint32_t grids = k.populated; grids != 0; grids &= grids - 1)
      k.grids[static_cast<std::size_t>(std::countr_zero(grids))]->Query(w, found);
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
  arena_.reset();
}

}  // namespace harnix::store
