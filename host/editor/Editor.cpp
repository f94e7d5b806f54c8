// The simulated host's PCB editor module: documents, the current board, object creation and containers,
// and the inspection interface of host/editor/Editor.h.
#include "host/editor/Editor.h"

#include <bit>
#include <cstdint>

#include "host/editor/Exports.h"
#include "host/editor/Store.h"

namespace harnix {

using namespace store;

Handle NewBoard() { return CreateBoard(); }

bool SetCurrentBoard(Handle board) {
  if (GetBoard(board) == nullptr) return false;
  TheStore().current = board;
  return true;
}

Handle CurrentBoard() {
  Store& st = TheStore();
  if (GetBoard(st.current) == nullptr) st.current = CreateBoard();
  return st.current;
}

void ResetAll() { ResetStore(); }

bool IsBoard(Handle handle) { return GetBoard(handle) != nullptr; }

int ObjectKind(Handle handle) {
  const int kind = KindOf(handle);
  return IsObjectKind(kind) ? kind : 0;
}

Handle ContainerOf(Handle object) {
  const Common* c = GetCommon(object);
  return c == nullptr ? 0 : c->container;
}

Handle BoardOf(Handle object) {
  const Common* c = GetCommon(object);
  return c == nullptr ? 0 : c->board;
}

// What an iterator over the board yields, in the same order: every entry of the kinds' lists by handle,
// sorted through a bit per handle rather than a merge step per object.
std::vector<Handle> BoardObjects(Handle board, int kind) {
  std::vector<Handle> out;
  const BoardRec* b = GetBoard(board);
  if (b == nullptr) return out;
  const std::uint32_t kinds = kind == 0 ? 0u : PcbApiKindBit(kind);
  std::vector<std::uint64_t> bits(TheStore().slots.size() / 64 + 1);
  std::size_t count = 0;
  for (int k = 1; k < kMaxObjectKind; ++k) {
    if (kinds != 0 && (kinds & (1u << k)) == 0) continue;
    for (const Handle h : b->lists[static_cast<std::size_t>(k)].handles) {
      if (h == 0) continue;
      const auto u = static_cast<std::uint32_t>(h);
      bits[u >> 6] |= std::uint64_t{1} << (u & 63);
      ++count;
    }
  }
  out.reserve(count);
  for (std::size_t w = 0; w < bits.size(); ++w)
    for (std::uint64_t m = bits[w]; m != 0; m &= m - 1)
      out.push_back(static_cast<Handle>(w * 64 + static_cast<std::size_t>(std::countr_zero(m))));
  return out;
}

std::size_t CountObjects(Handle board, int kind) {
  const BoardRec* b = GetBoard(board);
  if (b == nullptr || kind < 0 || kind >= kMaxObjectKind) return 0;
  return b->liveCount[static_cast<std::size_t>(kind)];
}

std::vector<Handle> ComponentChildren(Handle component) {
  const ComponentRec* c = Get<ComponentRec>(component);
  return c == nullptr ? std::vector<Handle>{} : c->children;
}

bool BoundingRect(Handle object, std::int32_t& left, std::int32_t& bottom, std::int32_t& right, std::int32_t& top) {
  Box box;
  if (!ComputeBox(object, box)) return false;
  left = box.left, bottom = box.bottom, right = box.right, top = box.top;
  return true;
}

std::string KindName(int kind) {
  switch (kind) {
    case kArc: return "arc";
    case kPad: return "pad";
    case kVia: return "via";
    case kTrack: return "track";
    case kText: return "text";
    case kFill: return "fill";
    case kFromTo: return "fromto";
    case kNet: return "net";
    case kComponent: return "component";
    case kPolygon: return "polygon";
    case kDimension: return "dimension";
    case kCoordinate: return "coordinate";
    case kClass: return "class";
    case kRule: return "rule";
    case kManualFromTo: return "manualfromto";
    case kBoardOutline: return "boardoutline";
    default: return {};
  }
}

}  // namespace harnix

extern "C" {

HARNIX_EXPORT int32_t PcbApi_GetCurrentBoardHandle() { return harnix::CurrentBoard(); }

HARNIX_EXPORT int32_t PcbApi_CreateObject(uint8_t kind) { return harnix::store::CreateObject(kind); }

HARNIX_EXPORT int32_t PcbApi_DestroyObject(int32_t object) { return harnix::store::DestroyObject(object) ? 0 : 1; }

HARNIX_EXPORT int32_t PcbApi_AddObjectToContainer(int32_t container, int32_t object) {
  return harnix::store::AddToContainer(container, object);
}

HARNIX_EXPORT int32_t PcbApi_GetObjectIdFromObjectHandle(int32_t object) { return harnix::ObjectKind(object); }

}  // extern "C"
