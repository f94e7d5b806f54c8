#pragma once
// The editor's object store: one handle table for boards, objects and iterators, one typed pool per kind,
// and the board documents with their layer stack, option groups, object lists and spatial index.
// Records are plain structs per kind so that millions of tracks stay small and fast.

#include <array>
#include <bit>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "host/editor/Chunks.h"
#include "host/editor/Spatial.h"
#include "hostapi/PcbApiTable.h"

namespace harnix::store {

using Handle = std::int32_t;

enum Kind : std::uint8_t {
  kNone = 0,
  kArc = 1,
  kPad = 2,
  kVia = 3,
  kTrack = 4,
  kText = 5,
  kFill = 6,
  kFromTo = 7,
  kNet = 8,
  kComponent = 9,
  kPolygon = 10,
  kDimension = 11,
  kCoordinate = 12,
  kClass = 13,
  kRule = 14,
  kManualFromTo = 15,
  kBoardOutline = 21,
  // Handles that are not board objects.
  kBoard = 100,
  kIterator = 101,
  kSpatialIterator = 102,
};
inline constexpr int kMaxObjectKind = 22;  // object kinds are below this number
bool IsObjectKind(int kind);

inline constexpr int kLayerCount = 83;  // PcbLayer 0 to 82
inline constexpr int kMultiLayer = 74;
inline constexpr int kTopLayer = 1;
inline constexpr int kBottomLayer = 32;
inline constexpr int kTopOverlay = 33;

// The common record every object starts with.
struct Common {
  std::int32_t x = 0, y = 0;
  std::int32_t net = 0;
  std::uint32_t primWord = 0;
  std::uint16_t flags = 0;
  std::uint16_t bitField3 = 0;
  std::int16_t tag = 0;
  std::uint8_t bitField2 = 0;
  std::uint8_t layer = 0;
  std::uint8_t primByte = 0;
  // Bookkeeping of the editor, not exchanged.
  bool indexed = false;          // present in its board's spatial index under the box geometry gives
  std::int32_t container = 0;    // board or component it was added to
  std::int32_t board = 0;        // board it is on (through its component too)
  std::uint32_t boardSlot = 0;   // position in the board's list of its kind
};

// The stored form of a field of the kind its record's description gives.
template <class T, class Kind>
struct StoredOf : pcbrec::HeldOf<T, Kind> {};
template <class T, class Kind>
using Stored = typename StoredOf<T, Kind>::type;

// A record's own fields (the F rows of its description) as members, widest first, so that a record holds
// no padding between them whatever order the host exchanges them in: a board holds millions of records.
// A field's width comes from its type in the description (a text and a vertex list are held in 8-byte
// aligned objects).
#define HARNIX_WIDTH_double(w8, w4, w2, w1) w8
#define HARNIX_WIDTH_char(w8, w4, w2, w1) w8
#define HARNIX_WIDTH_PcbApiVertex(w8, w4, w2, w1) w8
#define HARNIX_WIDTH_int32_t(w8, w4, w2, w1) w4
#define HARNIX_WIDTH_uint32_t(w8, w4, w2, w1) w4
#define HARNIX_WIDTH_int16_t(w8, w4, w2, w1) w2
#define HARNIX_WIDTH_uint16_t(w8, w4, w2, w1) w2
#define HARNIX_WIDTH_uint8_t(w8, w4, w2, w1) w1
#define HARNIX_MEMBER(type, param, mirrorField, storeField, ...) \
  ::harnix::store::Stored<type, PCBREC_KIND(__VA_ARGS__)> storeField{};
#define HARNIX_MEMBER_8(type, ...) \
  HARNIX_WIDTH_##type(HARNIX_MEMBER, PCBREC_SKIP, PCBREC_SKIP, PCBREC_SKIP)(type, __VA_ARGS__)
#define HARNIX_MEMBER_4(type, ...) \
  HARNIX_WIDTH_##type(PCBREC_SKIP, HARNIX_MEMBER, PCBREC_SKIP, PCBREC_SKIP)(type, __VA_ARGS__)
#define HARNIX_MEMBER_2(type, ...) \
  HARNIX_WIDTH_##type(PCBREC_SKIP, PCBREC_SKIP, HARNIX_MEMBER, PCBREC_SKIP)(type, __VA_ARGS__)
#define HARNIX_MEMBER_1(type, ...) \
  HARNIX_WIDTH_##type(PCBREC_SKIP, PCBREC_SKIP, PCBREC_SKIP, HARNIX_MEMBER)(type, __VA_ARGS__)
#define HARNIX_RECORD_FIELDS(LIST)                                                                 \
  LIST(HARNIX_MEMBER_8, PCBREC_SKIP) LIST(HARNIX_MEMBER_4, PCBREC_SKIP) LIST(HARNIX_MEMBER_2, PCBREC_SKIP) \
  LIST(HARNIX_MEMBER_1, PCBREC_SKIP)

struct TrackRec : Common {
  HARNIX_RECORD_FIELDS(PCBREC_TRACK)
};

// The pad and via cache: per-object overrides of rule values, each with its mode (0 from the rules, 1 the
// host's own, 2 given for this object). A board holds one of these in every pad and via.
struct PadCache {
  HARNIX_RECORD_FIELDS(PCBREC_PAD_CACHE)
  // What a new pad or via has: the values of the editor's default rules, taken from the rules.
  PadCache() {
    reliefConductorWidth = reliefAirGap = 100000;
    planeReliefExpansion = planeClearance = 200000;
    solderMaskExpansion = 40000;
    planeConnectStyle = 1;
    reliefConductorCount = 4;
  }
  bool operator==(const PadCache&) const = default;
};

struct ViaRec : Common {
  HARNIX_RECORD_FIELDS(PCBREC_VIA)
  PadCache cache;
};

struct FillRec : Common {
  HARNIX_RECORD_FIELDS(PCBREC_FILL)
};

struct ArcRec : Common {
  HARNIX_RECORD_FIELDS(PCBREC_ARC)
};

struct TextRec : Common {
  HARNIX_RECORD_FIELDS(PCBREC_TEXT)
  HARNIX_RECORD_FIELDS(PCBREC_TEXT_FONT)
};
// Whether a text was given a font of its own (a face, bold or italic) rather than the editor's stroke font.
inline bool HasFont(const TextRec& t) { return !t.fontName.empty() || t.bold != 0 || t.italic != 0; }

// The per-layer part of a pad, held only once a pad has a full stack or was given per-layer values.
struct PadStack {
  std::array<std::int32_t, 33> xSize{};  // index by signal layer 1 to 32; entry 0 unused
  std::array<std::int32_t, 33> ySize{};
  std::array<std::uint8_t, 33> shape{};
};

struct PadRec : Common {
  HARNIX_RECORD_FIELDS(PCBREC_PAD)
  HARNIX_RECORD_FIELDS(PCBREC_PAD_STACK_MODE)
  HARNIX_RECORD_FIELDS(PCBREC_PAD_CORNERS_AND_SLOT)
  std::unique_ptr<PadStack> stack;
  PadCache cache;
};

struct NetRec : Common {
  HARNIX_RECORD_FIELDS(PCBREC_NET)
};

struct ComponentRec : Common {
  HARNIX_RECORD_FIELDS(PCBREC_COMPONENT_CHANNEL_OFFSET)
  HARNIX_RECORD_FIELDS(PCBREC_COMPONENT_KIND)
  HARNIX_RECORD_FIELDS(PCBREC_COMPONENT)
  HARNIX_RECORD_FIELDS(PCBREC_COMPONENT_EX)
  std::array<std::string, kPcbApiSourceLinkCount> sourceLinks;
  std::vector<std::pair<std::string, std::string>> parameters;  // name, value; names unique
  std::vector<Handle> children;  // designator and comment text first, then the pieces in the order added
  Box bounds{};                  // bounds of the children as last indexed
  std::uint8_t boundsLayer = 0;  // layer it was indexed under
};

struct Vertex {
  HARNIX_RECORD_FIELDS(PCBREC_VERTEX)
};
inline constexpr int kMaxVertices = kPcbApiMaxVertices;
template <>
struct StoredOf<PcbApiVertex, pcbrec::VertexList> {
  using type = std::vector<Vertex>;  // vertexCount + 1 entries in use, at most kMaxVertices
};

struct PolygonRec : Common {
  HARNIX_RECORD_FIELDS(PCBREC_POLYGON)
  HARNIX_RECORD_FIELDS(PCBREC_POLYGON_POUR_ORDER)
};
// The value of a polygon's polyByteA that makes it a cut-out: an area whose copper the polygons around it
// leave out, a hole in them rather than copper of its own.
inline constexpr std::uint8_t kCutoutPolygon = 1;

struct FromToRec : Common {
  HARNIX_RECORD_FIELDS(PCBREC_FROM_TO)
};

struct ManualFromToRec : Common {
  HARNIX_RECORD_FIELDS(PCBREC_MANUAL_FROM_TO)
};

struct CoordinateRec : Common {
  std::array<std::int32_t, 6> values{};
};

struct DimensionRef {
  HARNIX_RECORD_FIELDS(PCBREC_REFERENCE)
};

struct DimensionRec : Common {
  HARNIX_RECORD_FIELDS(PCBREC_DIMENSION)
  HARNIX_RECORD_FIELDS(PCBREC_EXT_DIMENSION)
  std::vector<DimensionRef> references;
  DimensionRec() { precision = 2; }  // a new dimension shows two decimals
};

struct ClassRec : Common {
  HARNIX_RECORD_FIELDS(PCBREC_CLASS)
  std::vector<std::string> members;
};

struct SubScope {
  std::uint8_t kind = 0;
  std::string name;
  std::uint8_t layer = 0;
  std::uint8_t objectKinds = 0;
  std::array<std::int32_t, 4> parameters{};
};

// Constraint values of a rule; each kind uses its own few (see RuleConstraintNames in Rules.cpp).
struct RuleValues {
  std::int32_t gap = 0;                             // clearance, plane clearance, component clearance
  std::int32_t verticalGap = 0;                     // component clearance: the second setting
  std::int32_t minWidth = 0, preferredWidth = 0, maxWidth = 0;
  std::uint8_t connectStyle = 0, conductorCount = 0;
  std::int32_t conductorWidth = 0, airGap = 0, reliefExpansion = 0;
  std::int32_t expansion = 0;                       // solder and paste mask
  std::int32_t minLength = 0, maxLength = 0, stubLength = 0;
  std::int32_t parallelGap = 0, parallelLimit = 0;
  double minImpedance = 0, maxImpedance = 0, flightTime = 0;
  std::int32_t tolerance = 0;                       // matched lengths, with the host's three settings
  std::uint8_t matchedStyle = 0;
  std::int32_t matchedAmplitude = 0, matchedGap = 0;
  std::int32_t smdToCorner = 0;
  std::int32_t maxViaCount = 0;                     // maximum via count
  std::uint8_t topology = 0;
  std::int32_t priority = 0;
  std::array<std::uint8_t, 32> layerDirections{};   // routing layers: Top Layer first
  std::int32_t minViaWidth = 0, maxViaWidth = 0, preferredViaWidth = 0;
  std::int32_t minViaHole = 0, maxViaHole = 0, preferredViaHole = 0;
};

struct RuleRec : Common {
  std::uint8_t ruleKind = 0, option1 = 0, option2 = 0;
  HARNIX_RECORD_FIELDS(PCBREC_RULE_NAME)
  std::array<std::vector<SubScope>, 2> scopes;
  RuleValues values;
  std::vector<std::uint8_t> plainRecord;  // the plain rule record, kept as given (empty until written)
};

// --- Boards --------------------------------------------------------------------------------------
// A board's objects of one kind in handle order, each with its layer beside it, so that an iterator over one
// layer finds the next entry there with a byte search instead of a visit to every record. Destroyed or
// removed entries are 0, with a layer no object has.
inline constexpr std::uint8_t kNoLayer = 0xFF;
struct KindList {
  LargeVector<Handle> handles;
  LargeVector<std::uint8_t> layers;
  std::size_t size() const { return handles.size(); }
};

struct LayerRec {
  std::string name;
  std::int32_t copperThickness = 14000;
  std::uint8_t hostByte1 = 0;
  std::uint8_t used = 0;
  std::uint8_t previousLayer = 0, nextLayer = 0;
  std::uint8_t hostByte2 = 0;
  std::string netName;  // internal planes only
  std::string dielectricMaterial = "FR-4";
  std::uint8_t dielectricType = 1;
  double dielectricConstant = 4.8;
  std::int32_t dielectricHeight = 126000;
};

struct LayerInfo {
  std::uint8_t flag1 = 0, flag2 = 0;
  std::int32_t value = 0;
};

struct LayerPair {
  std::uint8_t firstLayer = 0, secondLayer = 0, byte1 = 0, byte2 = 0;
};

struct Dielectric {
  std::string material = "FR-4";
  std::uint8_t type = 1;
  double constant = 4.8;
  std::int32_t height = 126000;
};

struct BoardRec {
  Handle handle = 0;
  std::int32_t window = 0;
  std::string settingsText;
  std::uint8_t value1 = 0;
  std::int32_t originX = 0, originY = 0, value2 = 0, value3 = 0;
  std::uint8_t imperialUnits = 1, value4 = 0;
  std::array<std::uint8_t, 6> sixBytes{};
  std::array<LayerRec, kLayerCount> layers;
  std::array<LayerInfo, kLayerCount> layerInfo;
  std::vector<LayerPair> layerPairs;
  std::array<Dielectric, 2> externalDielectrics;
  // Option groups by query name (and index for the per-layer, per-pen queries). Every value of these
  // groups is a byte, a 32-bit integer or a double, all of which a double holds exactly.
  std::map<std::string, std::vector<double>> options;

  // Objects on the board, per kind, in creation order.
  std::array<KindList, kMaxObjectKind> lists;
  std::uint64_t changes = 0;  // list entries added, taken out or moved to another layer: iterators look again
  std::array<std::size_t, kMaxObjectKind> liveCount{};
  // Objects per layer, any kind, and per kind and layer: an iterator over one layer passes over the kinds
  // that have none there. Indexed by any layer byte, since a caller may give an object one beyond the stack.
  std::array<std::size_t, 256> layerCount{};
  std::array<std::array<std::uint32_t, 256>, kMaxObjectKind> kindLayerCount{};
  SpatialIndex spatial;
  std::uint64_t removals = 0;  // index entries taken out so far: spatial iterators made before it may hold stale ones
};

// --- Iterators -----------------------------------------------------------------------------------
struct IteratorRec {
  Handle container = 0;      // board, or component for its contents only
  std::uint32_t kinds = 0;   // bit k for object kind k; 0: every kind
  std::uint8_t layer = 0;    // 0: every layer
  bool started = false;
  // Board iterator: the kind lists (in creation order) merged by handle. Per kind a cursor before which
  // every entry is 0 or passed, and the entry the merge takes next from that kind, found while the board's
  // lists stood as they were at `changes`. Component iterator: position in the children.
  std::array<std::uint32_t, kMaxObjectKind> cursor{};
  std::array<std::uint32_t, kMaxObjectKind> next{};
  std::uint32_t considered = 0;  // kinds whose lists the merge reads, one bit each
  int taken = -1;                // kind whose entry was handed out last: its next entry is still to be found
  std::uint64_t changes = 0;
  Handle passed = 0;  // the last handle the merge took: a kind passed over resumes after it
  std::size_t childPos = 0;
  // Spatial iterator: the objects found when it was made.
  std::vector<Handle> results;
  std::size_t resultPos = 0;
  std::uint64_t removals = 0;  // the board's count when the query ran
  const BoardRec* board = nullptr;  // the container, when a board: boards live as long as the store
};

// --- The store -----------------------------------------------------------------------------------
// A freed record is set back to a new one. An iterator keeps the room of its results, since an import makes
// and drops a spatial iterator for every track it adds; the rest of it is set when it is made or started.
template <class R>
void ResetRecord(R& r) {
  r = R{};
}
inline void ResetRecord(IteratorRec& r) { r.results.clear(); }

// Where the elements of a ChunkedArray lie, without their type: enough to find the address of an element
// by its index, for the kind byte of a slot to reach its record through a table of these.
struct ChunkTable {
  void* const* chunks = nullptr;
  std::uint64_t magic = 0;     // 2^64 / perChunk rounded up: the quotient of a 32-bit index is one multiply
  std::uint32_t perChunk = 0;
  std::uint32_t elementBytes = 0;
  void* At(std::uint32_t i) const {
    __extension__ using Wide = unsigned __int128;
    const auto chunk = static_cast<std::uint32_t>((Wide{magic} * i) >> 64);
    const std::uint32_t within = i - chunk * perChunk;
    return static_cast<char*>(chunks[chunk]) + std::size_t{within} * elementBytes;
  }
};

// An array that grows by chunks of 2 MB and never moves what it holds: a record's address stays valid for
// its whole life, growth copies nothing, and a board of millions of objects takes its memory in large pages.
template <class T>
class ChunkedArray {
 public:
  static_assert(sizeof(T) <= kChunkBytes / 2);
  // As many as fill a chunk: a power of two for slots and tracks, whose index then costs a shift.
  static constexpr std::size_t kPerChunk = kChunkBytes / sizeof(T);

  ChunkedArray() = default;
  ChunkedArray(const ChunkedArray&) = delete;
  ChunkedArray& operator=(const ChunkedArray&) = delete;
  ~ChunkedArray() {
    for (std::size_t i = 0; i < size_; ++i) std::destroy_at(&(*this)[i]);
    for (T* c : chunks_) FreeChunks(c);
  }

  T& operator[](std::size_t i) { return chunks_[i / kPerChunk][i % kPerChunk]; }
  const T& operator[](std::size_t i) const { return chunks_[i / kPerChunk][i % kPerChunk]; }
  std::size_t size() const { return size_; }
  // Stays at its place while the array lives; its chunk list follows the array's growth.
  const ChunkTable& Table() const { return table_; }

  template <class... A>
  T& emplace_back(A&&... args) {
    if (size_ / kPerChunk == chunks_.size()) {
      chunks_.reserve(chunks_.size() + 1);
      chunks_.push_back(static_cast<T*>(AllocateChunks()));
      table_.chunks = reinterpret_cast<void* const*>(chunks_.data());
    }
    T* p = std::construct_at(&chunks_[size_ / kPerChunk][size_ % kPerChunk], std::forward<A>(args)...);
    ++size_;
    return *p;
  }

 private:
  std::vector<T*> chunks_;
  std::size_t size_ = 0;
  ChunkTable table_{nullptr, UINT64_MAX / kPerChunk + 1, static_cast<std::uint32_t>(kPerChunk),
                    static_cast<std::uint32_t>(sizeof(T))};
};

template <class R>
struct Pool {
  ChunkedArray<R> items;
  std::vector<std::uint32_t> freeSlots;  // records freed, as new ones
  std::uint32_t Add() {
    if (!freeSlots.empty()) {
      const std::uint32_t i = freeSlots.back();
      freeSlots.pop_back();
      return i;
    }
    items.emplace_back();
    return static_cast<std::uint32_t>(items.size() - 1);
  }
  void Free(std::uint32_t i) {
    ResetRecord(items[i]);
    freeSlots.push_back(i);
  }
};

// A pool for each of the record types, found by the type.
template <class... R>
struct Pools {
  std::tuple<Pool<R>...> pools;
  template <class T>
  Pool<T>& Of() {
    return std::get<Pool<T>>(pools);
  }
};

// Every host call starts from a handle: its slot gives the kind and the place in the kind's pool (or in the
// boards). Eight bytes, so that the slots of a board of millions of objects miss the cache half as often.
struct Slot {
  std::uint32_t index = 0;
  std::uint8_t kind = kNone;
};
static_assert(sizeof(Slot) == 8);

struct Store {
  Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;
  ChunkedArray<Slot> slots;  // handle h lives in slots[h - 1]
  Handle current = 0;
  // One pool per record type of the objects (polygons and board outlines share one).
  Pools<TrackRec, ArcRec, ViaRec, PadRec, TextRec, FillRec, FromToRec, NetRec, ComponentRec, PolygonRec,
        DimensionRec, CoordinateRec, ClassRec, RuleRec, ManualFromToRec>
      objects;
  std::vector<std::unique_ptr<BoardRec>> boards;  // by slot index
  Pool<IteratorRec> iterators;
  // Handles of destroyed iterators, for the next ones: an import makes and drops an iterator for every
  // track it adds, and new handles for them would spread the objects' slots apart.
  std::vector<Handle> freeIteratorHandles;
  // The slot a record exchange looked up last: a mirror's update makes several calls on one object in a row.
  // A slot stays at its address while the store lives, so the pair never goes stale; it starts at an empty
  // slot, which answers handle 0 as SlotOf does.
  Slot noSlot;
  Handle exchangeHandle = 0;
  Slot* exchangeSlot = &noSlot;
  Common* exchangeRecord = nullptr;
  // The pool of each object kind (null for a number that is no object kind), for a record's address from
  // its slot alone.
  std::array<const ChunkTable*, kMaxObjectKind> tables{};
};

// Every object kind with the record type that holds it: the per-kind plumbing (typed access, freeing) is
// generated from this list.
#define HARNIX_OBJECT_KINDS(X)                                                                               \
  X(kTrack, TrackRec) X(kArc, ArcRec) X(kVia, ViaRec) X(kPad, PadRec) X(kText, TextRec) X(kFill, FillRec)   \
  X(kFromTo, FromToRec) X(kNet, NetRec) X(kComponent, ComponentRec) X(kPolygon, PolygonRec)                 \
  X(kBoardOutline, PolygonRec) X(kDimension, DimensionRec) X(kCoordinate, CoordinateRec) X(kClass, ClassRec) \
  X(kRule, RuleRec) X(kManualFromTo, ManualFromToRec)

// The store is reached on every host call: a plain pointer, set when the store is first made.
namespace detail {
extern Store* theStore;
Store& MakeStore();
}  // namespace detail
inline Store& TheStore() { return detail::theStore != nullptr ? *detail::theStore : detail::MakeStore(); }
void ResetStore();

template <class R>
Pool<R>& PoolFor(Store& st) {
  return st.objects.Of<R>();
}

// True when objects of the kind are held in records of type R.
template <class R>
constexpr bool KindMatches(std::uint8_t kind) {
  switch (kind) {
#define HARNIX_KIND_MATCHES(k, Rec) \
  case k: return std::is_same_v<R, Rec>;
    HARNIX_OBJECT_KINDS(HARNIX_KIND_MATCHES)
#undef HARNIX_KIND_MATCHES
    default: return false;
  }
}

// The live slot of a handle; nullptr for 0, out-of-range or freed handles.
inline Slot* SlotOf(Handle h) {
  auto& slots = TheStore().slots;
  if (h <= 0 || static_cast<std::size_t>(h) > slots.size()) return nullptr;
  Slot& s = slots[static_cast<std::size_t>(h) - 1];
  return s.kind == kNone ? nullptr : &s;
}

// Object kinds are the kinds below kMaxObjectKind; boards and iterators come above it.
// A slot of an object kind exists only once the store does; an empty slot's kind has no pool.
inline Common* CommonOf(const Slot& s) {
  if (s.kind >= kMaxObjectKind) return nullptr;
  const ChunkTable* t = detail::theStore->tables[s.kind];
  return t == nullptr ? nullptr : static_cast<Common*>(t->At(s.index));
}
inline Common* CommonOf(const Slot* s) { return s == nullptr ? nullptr : CommonOf(*s); }

inline int KindOf(Handle h) {  // kNone for 0, out-of-range or freed handles
  const Slot* s = SlotOf(h);
  return s == nullptr ? static_cast<int>(kNone) : static_cast<int>(s->kind);
}

// The record of a live slot as type R; nullptr for no slot or one of another kind.
template <class R>
R* RecordOf(const Slot* s) {
  if (s == nullptr || !KindMatches<R>(s->kind)) return nullptr;
  return &PoolFor<R>(*detail::theStore).items[s->index];
}

// Typed access; nullptr when the handle is not of that kind.
template <class R>
R* Get(Handle h) {
  return RecordOf<R>(SlotOf(h));
}

// GetCommon and Get for the record exchanges, through the slot the last one looked up and its
// record. An object's slot keeps its kind and record while it lives, and a handle of an object is never
// given out again, so the record found for the slot stays right for as long as the slot is live. The
// record is found through the pool of R when the slot's kind is of that type.
template <class R>
inline Common* ExchangeRecordFor(const Slot& s) {
  if constexpr (!std::is_same_v<R, Common>)
    if (KindMatches<R>(s.kind)) return &PoolFor<R>(*detail::theStore).items[s.index];
  return CommonOf(s);
}
// The store, with the exchange's slot and record those of h; nullptr for no live slot.
template <class R>
[[gnu::always_inline]] inline Store* ExchangeFind(Handle h) {
  // Before the store is made no handle was ever given out; no call here, so that a read saves no registers.
  Store* st = detail::theStore;
  if (st == nullptr) return nullptr;
  if (h != st->exchangeHandle) {
    if (h <= 0 || static_cast<std::size_t>(h) > st->slots.size()) return nullptr;
    Slot* s = &st->slots[static_cast<std::size_t>(h) - 1];
    st->exchangeHandle = h;
    st->exchangeSlot = s;
    st->exchangeRecord = ExchangeRecordFor<R>(*s);
  }
  return st->exchangeSlot->kind == kNone ? nullptr : st;
}
inline Common* ExchangeCommon(Handle h) {
  Store* st = ExchangeFind<Common>(h);
  return st == nullptr ? nullptr : st->exchangeRecord;
}
template <class R>
[[gnu::always_inline]] inline R* ExchangeGet(Handle h) {
  Store* st = ExchangeFind<R>(h);
  if (st == nullptr || !KindMatches<R>(st->exchangeSlot->kind)) return nullptr;
  return static_cast<R*>(st->exchangeRecord);
}

// Calls f with the record of an object slot; false (f not called) when the slot holds no object.
template <class F>
bool VisitRecord(const Slot& s, F&& f) {
  switch (s.kind) {
#define HARNIX_VISIT(k, Rec) \
  case k: f(PoolFor<Rec>(*detail::theStore).items[s.index]); return true;
    HARNIX_OBJECT_KINDS(HARNIX_VISIT)
#undef HARNIX_VISIT
    default: return false;
  }
}

inline Common* GetCommon(Handle h) { return CommonOf(SlotOf(h)); }  // any object kind
inline BoardRec* BoardOf(const Slot* s) {
  if (s == nullptr || s->kind != kBoard) return nullptr;
  return TheStore().boards[s->index].get();
}
inline BoardRec* GetBoard(Handle h) { return BoardOf(SlotOf(h)); }

inline IteratorRec* GetIterator(Handle h) {
  const Slot* s = SlotOf(h);
  if (s == nullptr || (s->kind != kIterator && s->kind != kSpatialIterator)) return nullptr;
  return &TheStore().iterators.items[s->index];
}

// Object life cycle.
Handle CreateObject(int kind);        // 0 for a kind the editor does not make
Handle CreateRule(int ruleKind);      // a rule object with the kind's defaults
Handle CreateClass(int classKind);
Handle CreateBoard();
void FillDefaultOptions(BoardRec& board);
Handle CreateIterator(Handle container, std::uint32_t kinds, std::uint8_t layer);
Handle CreateSpatialIterator(Handle board, const Box& window, std::uint32_t kinds, std::uint8_t layer);
Handle IteratorFirst(Handle iterator);
Handle IteratorNext(Handle iterator);
Handle IteratorNextOf(Slot& iterator);  // the live slot of an iterator
Handle IteratorFirstOf(Slot& iterator);
bool DestroyIterator(Handle h);
void DestroyIteratorOf(Handle h, Slot& iterator);  // the live slot of iterator h
// Adds an object to a board or component. 0 on success, 1 when refused.
int AddToContainer(Handle container, Handle object);
// Removes the object from its board or component (it stays alive, as created).
void RemoveFromContainer(Handle object);
// Destroys the object (a component with its children). False for a handle that is not an object.
bool DestroyObject(Handle object);

// Geometry bookkeeping: call BeginChange before a record's geometry or layer may change and EndChange after.
struct ChangeToken {
  Handle handle = 0;
  bool onBoard = false;
  Box box{};
  bool hadBox = false;
  std::uint8_t layer = 0;
  Common* record = nullptr;
  int kind = kNone;
};
ChangeToken BeginChange(Handle h);
ChangeToken BeginChangeOnBoard(Handle h, Common& record, int kind);  // the record of h, on a board
// The same for the object's record already in hand. An object on no board has no index entry or count for
// its record to keep in step, so it answers at once: objects are written while they are built, before they
// join a board, and these writes then cost no lookup.
inline ChangeToken BeginChange(Handle h, Common& record) {
  return record.board != 0 ? BeginChangeOnBoard(h, record, KindOf(h)) : ChangeToken{};
}
void EndChangeOnBoard(const ChangeToken& token);
inline void EndChange(const ChangeToken& token) {
  if (token.onBoard) EndChangeOnBoard(token);
}

// The bounding box of an object from its geometry; false when it has none (net, rule, class, ...).
bool ComputeBox(Handle h, Box& box);
bool BoxOf(int kind, const Common& object, Box& box);  // the same for a record of the kind

// Moves, turns and flips a component's children when its place, rotation or side changed.
struct ComponentPlace {
  std::int32_t x = 0, y = 0;
  double rotation = 0;
  std::uint8_t layer = 0;
};
inline ComponentPlace PlaceOf(const ComponentRec& c) { return {c.x, c.y, c.rotation, c.layer}; }
// Places between which a component's children stay where they are: the same position and rotation, on the
// same side. An exchange that leaves the place so need not call TransformComponentChildren.
inline bool SamePlace(const ComponentPlace& a, const ComponentPlace& b) {
  return a.x == b.x && a.y == b.y && a.rotation == b.rotation && (a.layer == kBottomLayer) == (b.layer == kBottomLayer);
}
void TransformComponentChildren(Handle component, const ComponentPlace& before);
inline void TransformComponentChildren(Handle component, const ComponentRec& before) {
  TransformComponentChildren(component, PlaceOf(before));
}

// Host layer names, the default names of a new document.
const char* DefaultLayerName(int layer);
const char* RuleKindName(int ruleKind);  // "" outside 0..49
inline constexpr int kRuleKindCount = 50;
int FlippedLayer(int layer);

}  // namespace harnix::store
