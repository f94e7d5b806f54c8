#pragma once
// Memory for the editor's large structures, in chunks of 2 MB that the system is asked to back with large
// pages. A board of millions of objects is read at random (records, slots, index cells, list entries): in
// pages of 4 KB nearly every such read misses the address cache as well as the data cache, and in a
// virtual machine each of those misses walks two page tables. In large pages the same reads cost a
// fraction of that, and a fresh chunk costs one page fault instead of 512.

#include <cstddef>
#include <new>
#include <vector>

namespace harnix::store {

inline constexpr std::size_t kChunkBytes = std::size_t{1} << 21;

// `bytes` rounded up to whole chunks, aligned to a chunk; never null (std::bad_alloc when memory is out).
void* AllocateChunks(std::size_t bytes = kChunkBytes);
void FreeChunks(void* chunks);

// Pieces of chunks, given back all at once: for structures that grow and are dropped together (the cells
// of a spatial index). A piece larger than a quarter of a chunk gets chunks of its own.
class ChunkArena {
 public:
  ChunkArena() = default;
  ChunkArena(const ChunkArena&) = delete;
  ChunkArena& operator=(const ChunkArena&) = delete;
  ~ChunkArena() { Clear(); }

  // Uninitialised room for `bytes`, aligned to 16.
  void* Allocate(std::size_t bytes);
  void Clear() noexcept;

 private:
  std::vector<void*> chunks_;
  char* next_ = nullptr;
  std::size_t left_ = 0;
};

// An allocator for containers that may grow large (a board's object lists): a block of a megabyte or more
// comes in chunks of large pages, a smaller one from the heap as usual.
template <class T>
struct LargePageAllocator {
  using value_type = T;
  static constexpr std::size_t kThreshold = std::size_t{1} << 20;

  LargePageAllocator() = default;
  template <class U>
  LargePageAllocator(const LargePageAllocator<U>&) noexcept {}  // NOLINT: rebinding, as allocators do

  T* allocate(std::size_t n) {
    if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
    const std::size_t bytes = n * sizeof(T);
    if (bytes >= kThreshold) return static_cast<T*>(AllocateChunks(bytes));
    return static_cast<T*>(::operator new(bytes));
  }
  void deallocate(T* p, std::size_t n) noexcept {
    if (n * sizeof(T) >= kThreshold)
      FreeChunks(p);
    else
      ::operator delete(p);
  }
  template <class U>
  bool operator==(const LargePageAllocator<U>&) const noexcept {
    return true;
  }
};

template <class T>
using LargeVector = std::vector<T, LargePageAllocator<T>>;

}  // namespace harnix::store
