#include "host/editor/Chunks.h"

#include <sys/mman.h>

#include <cstdlib>

namespace harnix::store {

void* AllocateChunks(std::size_t bytes) {
  const std::size_t rounded = (bytes + kChunkBytes - 1) / kChunkBytes * kChunkBytes;
  if (rounded < bytes || rounded == 0) throw std::bad_alloc();
  void* p = std::aligned_alloc(kChunkBytes, rounded);
  if (p == nullptr) throw std::bad_alloc();
  madvise(p, rounded, MADV_HUGEPAGE);
  return p;
}

void FreeChunks(void* chunks) { std::free(chunks); }

void* ChunkArena::Allocate(std::size_t bytes) {
  bytes = (bytes + 15) & ~std::size_t{15};
  if (bytes > kChunkBytes / 4) {
    chunks_.reserve(chunks_.size() + 1);
    chunks_.push_back(AllocateChunks(bytes));
    return chunks_.back();
  }
  if (bytes > left_) {
    chunks_.reserve(chunks_.size() + 1);
    chunks_.push_back(AllocateChunks());
    next_ = static_cast<char*>(chunks_.back());
    left_ = kChunkBytes;
  }
  void* p = next_;
  next_ += bytes;
  left_ -= bytes;
  return p;
}

void ChunkArena::Clear() noexcept {
  for (void* c : chunks_) FreeChunks(c);
  chunks_.clear();
  next_ = nullptr;
  left_ = 0;
}

}  // namespace harnix::store
