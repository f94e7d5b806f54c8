// The editor's exported functions for iterating over a board's objects, by kind and layer, and over a
// window of the board through its spatial index.
#include "host/editor/Exports.h"
#include "host/editor/Store.h"

using namespace harnix::store;

extern "C" {

HARNIX_EXPORT int32_t PcbApi_CreateIterator(int32_t container, uint32_t kinds, uint8_t layer) {
  return CreateIterator(container, kinds, layer);
}

namespace {
Slot* IteratorSlot(int32_t iterator, int kind) {
  Slot* s = SlotOf(iterator);
  return s != nullptr && s->kind == kind ? s : nullptr;
}
}  // namespace

HARNIX_EXPORT int32_t PcbApi_GetFirstObject(int32_t iterator) {
  Slot* s = IteratorSlot(iterator, kIterator);
  return s != nullptr ? IteratorFirstOf(*s) : 0;
}

HARNIX_EXPORT int32_t PcbApi_GetNextObject(int32_t iterator) {
  Slot* s = IteratorSlot(iterator, kIterator);
  return s != nullptr ? IteratorNextOf(*s) : 0;
}

HARNIX_EXPORT int32_t PcbApi_DestroyIterator(int32_t iterator) {
  Slot* s = IteratorSlot(iterator, kIterator);
  if (s == nullptr) return 1;
  DestroyIteratorOf(iterator, *s);
  return 0;
}

HARNIX_EXPORT int32_t PcbApi_CreateSpatialIterator(int32_t board, int32_t left, int32_t bottom, int32_t right,
                                                   int32_t top, uint32_t kinds, uint8_t layer) {
  return CreateSpatialIterator(board, Box{left, bottom, right, top}, kinds, layer);
}

HARNIX_EXPORT int32_t PcbApi_GetFirstSpatialObject(int32_t iterator) {
  Slot* s = IteratorSlot(iterator, kSpatialIterator);
  return s != nullptr ? IteratorFirstOf(*s) : 0;
}

HARNIX_EXPORT int32_t PcbApi_GetNextSpatialObject(int32_t iterator) {
  Slot* s = IteratorSlot(iterator, kSpatialIterator);
  return s != nullptr ? IteratorNextOf(*s) : 0;
}

HARNIX_EXPORT int32_t PcbApi_DestroySpatialIterator(int32_t iterator) {
  Slot* s = IteratorSlot(iterator, kSpatialIterator);
  if (s == nullptr) return 1;
  DestroyIteratorOf(iterator, *s);
  return 0;
}

}  // extern "C"
