#include "host/editor/Store.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <numbers>

#include "hostapi/Rounding.h"

namespace harnix::store {

namespace {

std::unique_ptr<Store>& StorePtr() {
  static std::unique_ptr<Store> store;
  return store;
}

std::int32_t Clamp32(double v) { return kestrane::RoundHalfEvenToInt32(v); }

std::int32_t Clamp64(std::int64_t v) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

constexpr double kDegToRad = std::numbers::pi / 180.0;

Handle NewSlot(std::uint8_t kind, std::uint32_t index) {
  auto& slots = TheStore().slots;
  if (slots.size() >= static_cast<std::size_t>(std::numeric_limits<Handle>::max() - 1)) return 0;
  slots.emplace_back(Slot{index, kind});
  return static_cast<Handle>(slots.size());
}

// A new object of the kind in a record of type R, given the editor's defaults for the kind by look(record);
// 0 when no handle is left.
template <class R, class Look>
Handle MakeObject(std::uint8_t kind, Look&& look) {
  auto& pool = PoolFor<R>(TheStore());
  const std::uint32_t index = pool.Add();
  R& r = pool.items[index];
  const Handle h = NewSlot(kind, index);
  if (h == 0) {
    pool.Free(index);
    return 0;
  }
  look(r);
  return h;
}
template <class R>
Handle MakeObject(std::uint8_t kind) {
  return MakeObject<R>(kind, [](R&) {});
}

// Default look of new objects, the values a designer gets when placing one in the editor.
constexpr std::int32_t kMil = 10000;

Handle MakeDefaultText(std::uint8_t layer, const char* text) {
  return MakeObject<TextRec>(kText, [&](TextRec& t) {
    t.layer = layer;
    t.size = 60 * kMil;
    t.lineWidth = 10 * kMil;
    t.text = text;
  });
}

void FreeBySlot(const Slot& s) {
  Store& st = TheStore();
  const auto free = [&st, &s]<class R>(R&) { PoolFor<R>(st).Free(s.index); };
  if (VisitRecord(s, free)) return;
  if (s.kind == kIterator || s.kind == kSpatialIterator) st.iterators.Free(s.index);
  if (s.kind == kBoard) st.boards[s.index].reset();
}

// --- Geometry -------------------------------------------------------------------------------------
struct BoxAcc {
  double l = std::numeric_limits<double>::max(), b = std::numeric_limits<double>::max();
  double r = std::numeric_limits<double>::lowest(), t = std::numeric_limits<double>::lowest();
  bool any = false;
  void Add(double x, double y) {
    l = std::min(l, x);
    b = std::min(b, y);
    r = std::max(r, x);
    t = std::max(t, y);
    any = true;
  }
  void Grow(double m) {
    l -= m;
    b -= m;
    r += m;
    t += m;
  }
  // Rounding noise of the trigonometry (cos 90 degrees is not quite 0) must not widen a box by a unit.
  Box ToBox() const {
    constexpr double e = 1e-6;
    return Box{ClampWhole(std::floor(l + e)), ClampWhole(std::floor(b + e)), ClampWhole(std::ceil(r - e)),
               ClampWhole(std::ceil(t - e))};
  }
  // Clamp32 of a whole number (or NaN or an infinity), which needs no rounding.
  static std::int32_t ClampWhole(double v) {
    if (!(v == v)) return 0;
    if (v >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) return std::numeric_limits<std::int32_t>::max();
    if (v <= static_cast<double>(std::numeric_limits<std::int32_t>::min())) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
  }
};

// A component's extent: the boxes of its children (childBox(i, box) gives that of child i, false when it
// has none), or its own place when no child has a box.
template <class ChildBox>
void AddComponentExtent(BoxAcc& acc, const ComponentRec& c, ChildBox&& childBox) {
  for (std::size_t i = 0; i < c.children.size(); ++i) {
    Box box;
    if (!childBox(i, box)) continue;
    acc.Add(box.left, box.bottom);
    acc.Add(box.right, box.top);
  }
  if (!acc.any) acc.Add(c.x, c.y);
}

// The magnitudes of the cosine and sine of a turn by a degrees.
struct Turn {
  double c = 1, s = 0;
};

Turn TurnOf(double a) { return {std::fabs(std::cos(a * kDegToRad)), std::fabs(std::sin(a * kDegToRad))}; }

// Nearly every pad stands at a quarter turn: those four turns are worked out once, by the same library
// calls as any other turn, so that their boxes come out exactly as before. The angles pass through a
// volatile so that the compiler cannot fold the calls with a trigonometry of its own.
Turn TurnOfAngle(double a) {
  static const std::array<Turn, 4> quarters = [] {
    std::array<Turn, 4> q;
    for (std::size_t i = 0; i < q.size(); ++i) {
      volatile double angle = 90.0 * static_cast<double>(i);
      q[i] = TurnOf(angle);
    }
    return q;
  }();
  if (a == 0.0) return quarters[0];
  if (a == 90.0) return quarters[1];
  if (a == 180.0) return quarters[2];
  if (a == 270.0) return quarters[3];
  return TurnOf(a);
}

// A rectangle of half sizes hx, hy turned by a degrees about (cx, cy).
void AddTurnedRect(BoxAcc& acc, double cx, double cy, double hx, double hy, double a) {
  const Turn turn = TurnOfAngle(a);
  const double c = turn.c, s = turn.s;
  const double ex = c * hx + s * hy, ey = s * hx + c * hy;
  acc.Add(cx - ex, cy - ey);
  acc.Add(cx + ex, cy + ey);
}

double NormaliseAngle(double a) {
  if (a >= 0 && a < 360.0) return a;  // as the remainder would give it, which is exact
  if (!std::isfinite(a)) return 0;
  a = std::fmod(a, 360.0);
  if (a < 0) a += 360.0;
  return a;
}

void AddArc(BoxAcc& acc, double cx, double cy, double radius, double start, double end, double halfWidth) {
  const double s = NormaliseAngle(start);
  double e = NormaliseAngle(end);
  if (e <= s) e += 360.0;
  if (std::fabs(end - start) >= 360.0) e = s + 360.0;
  auto point = [&](double deg) {
    acc.Add(cx + radius * std::cos(deg * kDegToRad), cy + radius * std::sin(deg * kDegToRad));
  };
  point(s);
  point(e);
  for (double q = 0; q < 720.0; q += 90.0)
    if (q > s && q < e) point(q);
  acc.Grow(halfWidth);
}

// The extent of a text: strokes of the editor's default font are two thirds of the height wide.
void AddText(BoxAcc& acc, const TextRec& t) {
  const double h = t.size;
  const double w = static_cast<double>(t.text.size()) * h * 2.0 / 3.0;
  const double a = t.rotation * kDegToRad;
  const double c = std::cos(a), s = std::sin(a);
  const double dir = t.mirrored ? -1.0 : 1.0;
  const double xs[2] = {0.0, dir * w};
  const double ys[2] = {0.0, h};
  for (double lx : xs)
    for (double ly : ys) acc.Add(t.x + lx * c - ly * s, t.y + lx * s + ly * c);
  acc.Grow(t.lineWidth / 2.0);
}

std::int32_t MaxOf(std::initializer_list<std::int32_t> v) { return std::max(v); }

}  // namespace

bool IsObjectKind(int kind) { return (kind >= kArc && kind <= kManualFromTo) || kind == kBoardOutline; }

Store::Store() {
#define HARNIX_TABLE(k, Rec) tables[k] = &PoolFor<Rec>(*this).items.Table();
  HARNIX_OBJECT_KINDS(HARNIX_TABLE)
#undef HARNIX_TABLE
}

Store* detail::theStore = nullptr;

Store& detail::MakeStore() {
  if (!StorePtr()) StorePtr() = std::make_unique<Store>();
  theStore = StorePtr().get();
  return *theStore;
}

void ResetStore() {
  StorePtr() = std::make_unique<Store>();
  detail::theStore = StorePtr().get();
}

Handle CreateObject(int kind) {
  const auto onLayer = [](std::uint8_t layer) { return [layer](Common& r) { r.layer = layer; }; };
  switch (kind) {
    case kTrack: return MakeObject<TrackRec>(kTrack, [](TrackRec& r) { r.layer = kTopLayer, r.width = 10 * kMil; });
    case kArc:
      return MakeObject<ArcRec>(kArc, [](ArcRec& r) {
        r.layer = kTopLayer;
        r.radius = 50 * kMil;
        r.startAngle = 0, r.endAngle = 360;
        r.lineWidth = 10 * kMil;
      });
    case kVia:
      return MakeObject<ViaRec>(kVia, [](ViaRec& r) {
        r.layer = kMultiLayer;
        r.size = 50 * kMil, r.holeSize = 28 * kMil;
        r.lowLayer = kTopLayer, r.highLayer = kBottomLayer;
      });
    case kPad:
      return MakeObject<PadRec>(kPad, [](PadRec& r) {
        r.layer = kMultiLayer;
        r.topXSize = r.topYSize = r.midXSize = r.midYSize = r.botXSize = r.botYSize = 60 * kMil;
        r.holeSize = 30 * kMil;
        r.topShape = r.midShape = r.botShape = 1;
        r.plated = 1;
        r.name = "0";
      });
    case kText: return MakeDefaultText(kTopOverlay, "String");
    case kFill:
      return MakeObject<FillRec>(kFill, [](FillRec& r) { r.layer = kTopLayer, r.x2 = r.y2 = 100 * kMil; });
    case kFromTo: return MakeObject<FromToRec>(kFromTo);
    case kNet: return MakeObject<NetRec>(kNet, [](NetRec& r) { r.name = "NewNet"; });
    case kComponent: {
      // The designator and comment texts are made first so that the component's record stays valid.
      const Handle designator = MakeDefaultText(kTopOverlay, "Designator");
      const Handle comment = MakeDefaultText(kTopOverlay, "Comment");
      const Handle h = MakeObject<ComponentRec>(kComponent, [&](ComponentRec& r) {
        r.layer = kTopLayer;
        r.designatorText = designator, r.commentText = comment;
        r.children = {designator, comment};
      });
      if (h == 0) {
        DestroyObject(designator);
        DestroyObject(comment);
        return 0;
      }
      if (auto* t = Get<TextRec>(designator)) t->container = h;
      if (auto* t = Get<TextRec>(comment)) {
        t->container = h;
        t->y = -80 * kMil;
      }
      return h;
    }
    case kPolygon:
    case kBoardOutline:
      return MakeObject<PolygonRec>(static_cast<std::uint8_t>(kind), [kind](PolygonRec& r) {
        r.layer = kind == kBoardOutline ? 0 : kTopLayer;
        r.gridSize = 20 * kMil, r.trackWidth = 10 * kMil;
      });
    case kDimension: return MakeObject<DimensionRec>(kDimension, onLayer(57));
    case kCoordinate: return MakeObject<CoordinateRec>(kCoordinate, onLayer(57));
    case kClass: return CreateClass(0);
    case kRule: return CreateRule(0);
    case kManualFromTo: return MakeObject<ManualFromToRec>(kManualFromTo);
    default: return 0;
  }
}

Handle CreateClass(int classKind) {
  return MakeObject<ClassRec>(kClass, [classKind](ClassRec& r) { r.classKind = static_cast<std::uint8_t>(classKind); });
}

namespace {
Handle NewIterator(std::uint8_t kind, Handle container, std::uint32_t kinds, std::uint8_t layer, IteratorRec** out) {
  Store& st = TheStore();
  auto& pool = st.iterators;
  const std::uint32_t index = pool.Add();
  IteratorRec* it = &pool.items[index];
  Handle h = 0;
  if (!st.freeIteratorHandles.empty()) {
    h = st.freeIteratorHandles.back();
    st.freeIteratorHandles.pop_back();
    st.slots[static_cast<std::size_t>(h) - 1] = Slot{index, kind};
  } else {
    h = NewSlot(kind, index);
  }
  if (h == 0) {
    pool.Free(index);
    return 0;
  }
  it->container = container;
  it->kinds = kinds;
  it->layer = layer;
  it->started = false;
  it->passed = 0;
  it->childPos = 0;
  it->resultPos = 0;
  it->removals = 0;
  it->board = GetBoard(container);
  *out = it;
  return h;
}

// The record is read only for an iterator over one layer.
bool Matches(const IteratorRec& it, Handle h) {
  const Slot* s = SlotOf(h);
  if (s == nullptr) return false;
  const int kind = s->kind;
  if (it.kinds != 0 && (kind >= 32 || (it.kinds & (1u << kind)) == 0)) return false;
  if (kind >= kMaxObjectKind) return false;
  if (it.layer == 0) return true;
  const Common* c = CommonOf(*s);
  return c != nullptr && c->layer == it.layer;
}
}  // namespace

Handle CreateIterator(Handle container, std::uint32_t kinds, std::uint8_t layer) {
  if (GetBoard(container) == nullptr && Get<ComponentRec>(container) == nullptr) return 0;
  IteratorRec* it = nullptr;
  return NewIterator(kIterator, container, kinds, layer, &it);
}

Handle CreateSpatialIterator(Handle board, const Box& window, std::uint32_t kinds, std::uint8_t layer) {
  BoardRec* b = GetBoard(board);
  if (b == nullptr) return 0;
  IteratorRec* it = nullptr;
  const Handle h = NewIterator(kSpatialIterator, board, kinds, layer, &it);
  if (h == 0) return 0;
  Box w = window;
  if (w.left > w.right) std::swap(w.left, w.right);
  if (w.bottom > w.top) std::swap(w.bottom, w.top);
  it->removals = b->removals;
  if (layer != 0) {
    b->spatial.Query(layer, w, kinds, it->results);
  } else {
    for (int l = 0; l < kLayerCount; ++l) b->spatial.Query(l, w, kinds, it->results);
  }
  // In creation order. A duplicate test finds a few objects, each cell's already in order: an insertion
  // sort costs less than setting up a general one.
  auto& found = it->results;
  if (found.size() <= 16) {
    for (std::size_t i = 1; i < found.size(); ++i)
      for (std::size_t j = i; j > 0 && found[j - 1] > found[j]; --j) std::swap(found[j - 1], found[j]);
  } else {
    std::sort(found.begin(), found.end());
  }
  // The caller reads the record of every object found: on a large board each slot and each record is a
  // cache miss, so they are fetched all together now rather than one after another later.
  auto& slots = TheStore().slots;
  for (const Handle r : it->results) __builtin_prefetch(&slots[static_cast<std::size_t>(r) - 1]);
  return h;
}

namespace {

// The first entry at or after pos that an iterator over the layer takes (0: any live entry).
std::uint32_t FindEntry(const KindList& list, std::uint32_t pos, std::uint8_t layer) {
  const std::size_t n = list.size();
  if (layer == 0) {
    while (pos < n && list.handles[pos] == 0) ++pos;
    return pos;
  }
  if (pos >= n) return static_cast<std::uint32_t>(n);
  const void* p = std::memchr(list.layers.data() + pos, layer, n - pos);
  return p == nullptr ? static_cast<std::uint32_t>(n)
                      : static_cast<std::uint32_t>(static_cast<const std::uint8_t*>(p) - list.layers.data());
}

Handle SpatialNext(IteratorRec& it) {
  // Objects destroyed or taken off the board since the query are passed over; while the board lost
  // nothing, the results stand as found.
  const BoardRec* b = it.board;
  const bool unchanged = b != nullptr && b->removals == it.removals;
  while (it.resultPos < it.results.size()) {
    const Handle h = it.results[it.resultPos++];
    if (unchanged) return h;
    const Common* c = GetCommon(h);
    if (c != nullptr && c->board == it.container) return h;
  }
  return 0;
}

// Merges the kind lists by handle, so that objects come in creation order: the next handle after the one
// passed, of the iterator's kinds and on its layer. Each kind's next entry is kept while the board's lists
// stay as they are, so that a step costs a look at each kind and a search in the one taken from.
Handle BoardNext(IteratorRec& it, const BoardRec& b) {
  const std::uint8_t layer = it.layer;
  if (layer != 0 && b.layerCount[layer] == 0) return 0;
  if (it.changes != b.changes) {
    it.considered = 0;
    for (int k = 1; k < kMaxObjectKind; ++k) {
      if (it.kinds != 0 && (it.kinds & (1u << k)) == 0) continue;
      const auto kk = static_cast<std::size_t>(k);
      if (b.liveCount[kk] == 0 || (layer != 0 && b.kindLayerCount[kk][layer] == 0)) continue;
      it.considered |= 1u << k;
      const KindList& list = b.lists[kk];
      auto& pos = it.cursor[kk];
      while (pos < list.size() && (list.handles[pos] == 0 || list.handles[pos] <= it.passed)) ++pos;
      it.next[kk] = FindEntry(list, pos, layer);
    }
    it.taken = -1;
    it.changes = b.changes;
  } else if (it.taken >= 0) {
    const auto kk = static_cast<std::size_t>(it.taken);
    it.next[kk] = FindEntry(b.lists[kk], it.next[kk] + 1, layer);
    it.taken = -1;
  }
  int best = -1;
  Handle bestHandle = 0;
  for (std::uint32_t m = it.considered; m != 0; m &= m - 1) {
    const auto k = static_cast<std::size_t>(std::countr_zero(m));
    const KindList& list = b.lists[k];
    if (it.next[k] >= list.size()) continue;
    const Handle h = list.handles[it.next[k]];
    if (best < 0 || h < bestHandle) {
      best = static_cast<int>(k);
      bestHandle = h;
    }
  }
  if (best < 0) {
    // The merge looked at every entry left on the way: a kind passed over resumes after the last of them.
    for (std::uint32_t m = it.considered; m != 0; m &= m - 1) {
      const KindList& list = b.lists[static_cast<std::size_t>(std::countr_zero(m))];
      std::size_t i = list.size();
      while (i > 0 && list.handles[i - 1] == 0) --i;
      if (i > 0) it.passed = std::max(it.passed, list.handles[i - 1]);
    }
    return 0;
  }
  it.passed = bestHandle;
  it.taken = best;
  return bestHandle;
}

Handle StartIterator(Slot& s) {
  Store& st = TheStore();
  auto& it = st.iterators.items[s.index];
  it.started = true;
  it.resultPos = 0;
  if (s.kind == kSpatialIterator) {
    // The record's place from the slot's kind and index, through the kind's own pool.
    const auto fetch = [](const auto& record) { __builtin_prefetch(&record); };
    for (const Handle r : it.results)
      if (r > 0 && static_cast<std::size_t>(r) <= st.slots.size()) VisitRecord(st.slots[static_cast<std::size_t>(r) - 1], fetch);
    return SpatialNext(it);
  }
  it.childPos = 0;
  it.cursor.fill(0);
  it.passed = 0;
  it.taken = -1;
  if (const BoardRec* b = it.board) {
    it.changes = b->changes - 1;  // look at the lists afresh
    return BoardNext(it, *b);
  }
  return IteratorNextOf(s);
}

}  // namespace

Handle IteratorFirstOf(Slot& s) { return StartIterator(s); }

Handle IteratorNextOf(Slot& s) {
  auto& it = TheStore().iterators.items[s.index];
  if (!it.started) return StartIterator(s);
  if (s.kind == kSpatialIterator) return SpatialNext(it);
  if (it.board != nullptr) return BoardNext(it, *it.board);  // a board is no component
  if (const ComponentRec* comp = Get<ComponentRec>(it.container)) {
    while (it.childPos < comp->children.size()) {
      const Handle h = comp->children[it.childPos++];
      if (Matches(it, h)) return h;
    }
  }
  return 0;
}

Handle IteratorFirst(Handle iterator) {
  Slot* s = SlotOf(iterator);
  if (s == nullptr || (s->kind != kIterator && s->kind != kSpatialIterator)) return 0;
  return StartIterator(*s);
}

Handle IteratorNext(Handle iterator) {
  Slot* s = SlotOf(iterator);
  if (s == nullptr || (s->kind != kIterator && s->kind != kSpatialIterator)) return 0;
  return IteratorNextOf(*s);
}

bool DestroyIterator(Handle h) {
  Slot* s = SlotOf(h);
  if (s == nullptr || (s->kind != kIterator && s->kind != kSpatialIterator)) return false;
  DestroyIteratorOf(h, *s);
  return true;
}

void DestroyIteratorOf(Handle h, Slot& s) {
  Store& st = TheStore();
  st.iterators.Free(s.index);
  s.kind = kNone;
  st.freeIteratorHandles.push_back(h);
}

// --- Boards and containers ---------------------------------------------------------------------------
namespace {

bool HasSpatialPresence(int kind) {
  switch (kind) {
    case kArc:
    case kPad:
    case kVia:
    case kTrack:
    case kText:
    case kFill:
    case kComponent:
    case kPolygon:
    case kDimension:
    case kCoordinate:
    case kBoardOutline: return true;
    default: return false;
  }
}

void RefreshComponentBounds(Handle component);

// An object as its slot gives it, looked up once for the steps that follow.
struct Object {
  Handle handle = 0;
  int kind = kNone;
  Common* record = nullptr;
};
Object ObjectOf(Handle h, const Slot* s) {
  Common* c = CommonOf(s);
  return c == nullptr ? Object{} : Object{h, s->kind, c};
}

// The box of an object that Register is handed, worked out before (a component's pieces): whether it has one.
struct KnownBox {
  bool has = false;
  Box box{};
  Object object;
};

// A component's box from the boxes of its children worked out before, as BoxOf gives it.
Box ComponentBoxFrom(const ComponentRec& c, const std::vector<KnownBox>& children) {
  BoxAcc acc;
  AddComponentExtent(acc, c, [&](std::size_t i, Box& box) {
    if (i >= children.size() || !children[i].has) return false;
    box = children[i].box;
    return true;
  });
  return acc.ToBox();
}

void Register(BoardRec& b, Handle board, const Object& o, const KnownBox* known = nullptr) {
  Common* c = o.record;
  const Handle h = o.handle;
  const int kind = o.kind;
  c->board = board;
  KindList& list = b.lists[static_cast<std::size_t>(kind)];
  auto& handles = list.handles;
  // Lists stay in creation (handle) order; an object added later than a newer one is put in its place.
  std::size_t pos = handles.size();
  while (pos > 0 && (handles[pos - 1] == 0 || handles[pos - 1] > h)) --pos;
  while (pos < handles.size() && handles[pos] == 0) ++pos;
  if (pos == handles.size()) {
    c->boardSlot = static_cast<std::uint32_t>(handles.size());
    handles.push_back(h);
    list.layers.push_back(c->layer);
  } else {
    handles.insert(handles.begin() + static_cast<std::ptrdiff_t>(pos), h);
    list.layers.insert(list.layers.begin() + static_cast<std::ptrdiff_t>(pos), c->layer);
    for (std::size_t i = pos; i < handles.size(); ++i)
      if (Common* other = GetCommon(handles[i])) other->boardSlot = static_cast<std::uint32_t>(i);
  }
  ++b.changes;
  ++b.liveCount[static_cast<std::size_t>(kind)];
  ++b.layerCount[c->layer];
  ++b.kindLayerCount[static_cast<std::size_t>(kind)][c->layer];
  if (kind == kComponent) {
    // The component's bounds come from its children's boxes, which their own index entries take too: each
    // is worked out once, as is each child's record. A component's pieces are of kinds with a place in the
    // index. The list is the component's own: registering a child may come back here.
    auto& comp = *static_cast<ComponentRec*>(c);
    std::vector<KnownBox> boxes;
    boxes.reserve(comp.children.size());
    for (Handle child : comp.children) {
      KnownBox& k = boxes.emplace_back();
      k.object = ObjectOf(child, SlotOf(child));
      k.has = k.object.record != nullptr && BoxOf(k.object.kind, *k.object.record, k.box);
    }
    const Box box = ComponentBoxFrom(comp, boxes);
    b.spatial.Insert(c->layer, box, h, kind);
    c->indexed = true;
    comp.bounds = box;
    comp.boundsLayer = c->layer;
    // Children are registered after the component, so that their own index entries come with them.
    for (std::size_t i = 0; i < comp.children.size() && i < boxes.size(); ++i)
      if (boxes[i].object.record != nullptr) Register(b, board, boxes[i].object, &boxes[i]);
  } else if (HasSpatialPresence(kind)) {
    Box box;
    const bool has = known != nullptr ? known->has : BoxOf(kind, *c, box);
    if (known != nullptr) box = known->box;
    if (has) {
      b.spatial.Insert(c->layer, box, h, kind);
      c->indexed = true;
    }
  }
}

void Unregister(Handle h) {
  Common* c = GetCommon(h);
  if (c == nullptr || c->board == 0) return;
  BoardRec* b = GetBoard(c->board);
  const int kind = KindOf(h);
  if (kind == kComponent)
    for (Handle child : Get<ComponentRec>(h)->children) Unregister(child);
  if (b != nullptr && kind < kMaxObjectKind) {
    KindList& list = b->lists[static_cast<std::size_t>(kind)];
    if (c->boardSlot < list.size() && list.handles[c->boardSlot] == h) {
      list.handles[c->boardSlot] = 0;
      list.layers[c->boardSlot] = kNoLayer;
    }
    ++b->changes;
    --b->liveCount[static_cast<std::size_t>(kind)];
    --b->layerCount[c->layer];
    --b->kindLayerCount[static_cast<std::size_t>(kind)][c->layer];
    if (c->indexed) {
      Box box;
      if (kind == kComponent) {
        const ComponentRec& comp = *Get<ComponentRec>(h);
        b->spatial.Remove(comp.boundsLayer, comp.bounds, h, kind);
      } else if (ComputeBox(h, box)) {
        b->spatial.Remove(c->layer, box, h, kind);
      }
      ++b->removals;
    }
  }
  c->indexed = false;
  c->board = 0;
  c->boardSlot = 0;
}

bool AllowedInComponent(int kind) {
  switch (kind) {
    case kArc:
    case kPad:
    case kVia:
    case kTrack:
    case kText:
    case kFill:
    case kPolygon:
    case kDimension:
    case kCoordinate: return true;
    default: return false;
  }
}

bool gMovingChildren = false;  // a component is carrying its children: its bounds follow once, at the end

void RefreshComponentBounds(Handle component) {
  ComponentRec* comp = Get<ComponentRec>(component);
  if (gMovingChildren || comp == nullptr || comp->board == 0 || !comp->indexed) return;
  BoardRec* b = GetBoard(comp->board);
  Box box;
  if (b == nullptr || !ComputeBox(component, box) || (box == comp->bounds && comp->layer == comp->boundsLayer)) return;
  b->spatial.Remove(comp->boundsLayer, comp->bounds, component, kComponent);
  b->spatial.Insert(comp->layer, box, component, kComponent);
  ++b->removals;
  comp->bounds = box;
  comp->boundsLayer = comp->layer;
}

}  // namespace

int AddToContainer(Handle container, Handle object) {
  const Object o = ObjectOf(object, SlotOf(object));
  Common* obj = o.record;
  if (obj == nullptr || object == container || obj->container != 0) return 1;
  const Slot* to = SlotOf(container);
  if (BoardRec* b = BoardOf(to)) {
    obj->container = container;
    Register(*b, container, o);
    return 0;
  }
  ComponentRec* comp = RecordOf<ComponentRec>(to);
  if (comp == nullptr || !AllowedInComponent(o.kind)) return 1;
  comp->children.push_back(object);
  obj->container = container;
  if (comp->board != 0) {
    if (BoardRec* b = GetBoard(comp->board)) Register(*b, comp->board, o);
    RefreshComponentBounds(container);
  }
  return 0;
}

void RemoveFromContainer(Handle object) {
  Common* obj = GetCommon(object);
  if (obj == nullptr || obj->container == 0) return;
  const Handle container = obj->container;
  Unregister(object);
  if (ComponentRec* comp = Get<ComponentRec>(container)) {
    auto& ch = comp->children;
    ch.erase(std::remove(ch.begin(), ch.end(), object), ch.end());
    if (comp->designatorText == object) comp->designatorText = 0;
    if (comp->commentText == object) comp->commentText = 0;
    RefreshComponentBounds(container);
  }
  if (Common* o = GetCommon(object)) o->container = 0;
}

bool DestroyObject(Handle object) {
  Slot* s = SlotOf(object);
  if (s == nullptr || !IsObjectKind(s->kind)) return false;
  RemoveFromContainer(object);
  if (s->kind == kComponent) {
    // Copy: destroying a child edits the list.
    const std::vector<Handle> children = Get<ComponentRec>(object)->children;
    for (Handle child : children) {
      if (Common* c = GetCommon(child)) {
        Unregister(child);
        c->container = 0;
      }
      DestroyObject(child);
    }
  }
  s = SlotOf(object);  // the slot table may have grown meanwhile
  if (s == nullptr) return false;
  FreeBySlot(*s);
  s->kind = kNone;
  return true;
}

ChangeToken BeginChange(Handle h) {
  const Slot* s = SlotOf(h);
  Common* c = CommonOf(s);
  if (c == nullptr || c->board == 0) return ChangeToken{h};
  return BeginChangeOnBoard(h, *c, s->kind);
}

ChangeToken BeginChangeOnBoard(Handle h, Common& c, int kind) {
  ChangeToken t;
  t.handle = h;
  t.onBoard = true;
  t.record = &c;
  t.kind = kind;
  t.layer = c.layer;
  if (c.indexed && t.kind != kComponent) t.hadBox = BoxOf(t.kind, c, t.box);
  return t;
}

void EndChangeOnBoard(const ChangeToken& t) {
  // The record stays where it is while it lives, and nothing between the two calls destroys it.
  Common* c = t.record;
  BoardRec* b = GetBoard(c->board);
  if (b == nullptr) return;
  const int kind = t.kind;
  if (c->layer != t.layer) {
    --b->layerCount[t.layer];
    ++b->layerCount[c->layer];
    if (kind < kMaxObjectKind) {
      --b->kindLayerCount[static_cast<std::size_t>(kind)][t.layer];
      ++b->kindLayerCount[static_cast<std::size_t>(kind)][c->layer];
      KindList& list = b->lists[static_cast<std::size_t>(kind)];
      if (c->boardSlot < list.size() && list.handles[c->boardSlot] == t.handle) list.layers[c->boardSlot] = c->layer;
      ++b->changes;
    }
  }
  if (kind == kComponent) {
    RefreshComponentBounds(t.handle);
  } else if (HasSpatialPresence(kind)) {
    Box box;
    const bool has = BoxOf(kind, *c, box);
    if (!(has && t.hadBox && box == t.box && c->layer == t.layer)) {
      if (c->indexed && t.hadBox) b->spatial.Remove(t.layer, t.box, t.handle, kind);
      ++b->removals;
      c->indexed = false;
      if (has) {
        b->spatial.Insert(c->layer, box, t.handle, kind);
        c->indexed = true;
      }
    }
  }
  if (c->container != 0 && KindOf(c->container) == kComponent) RefreshComponentBounds(c->container);
}

bool ComputeBox(Handle h, Box& box) {
  const Slot* s = SlotOf(h);
  const Common* c = CommonOf(s);
  return c != nullptr && BoxOf(s->kind, *c, box);
}

bool BoxOf(int kind, const Common& object, Box& box) {
  if (kind == kTrack) {
    // Most boxes asked for are those of tracks: in whole integer steps, before any of the floating point
    // work the other kinds need. Half an odd width widens the box by a unit on each side, as rounding
    // outward does.
    const auto& t = static_cast<const TrackRec&>(object);
    const std::int64_t half = (std::abs(std::int64_t{t.width}) + 1) / 2;
    box = Box{Clamp64(std::int64_t{std::min(t.x, t.x2)} - half), Clamp64(std::int64_t{std::min(t.y, t.y2)} - half),
              Clamp64(std::int64_t{std::max(t.x, t.x2)} + half), Clamp64(std::int64_t{std::max(t.y, t.y2)} + half)};
    return true;
  }
  BoxAcc acc;
  switch (kind) {
    case kArc: {
      const auto& a = static_cast<const ArcRec&>(object);
      AddArc(acc, a.x, a.y, std::fabs(static_cast<double>(a.radius)), a.startAngle, a.endAngle,
             std::fabs(a.lineWidth / 2.0));
      break;
    }
    case kVia: {
      const auto& v = static_cast<const ViaRec&>(object);
      const std::int64_t half = (std::abs(std::int64_t{v.size}) + 1) / 2;
      box = Box{Clamp64(v.x - half), Clamp64(v.y - half), Clamp64(v.x + half), Clamp64(v.y + half)};
      return true;
    }
    case kPad: {
      const auto& p = static_cast<const PadRec&>(object);
      std::int32_t xs = MaxOf({p.topXSize, p.midXSize, p.botXSize});
      std::int32_t ys = MaxOf({p.topYSize, p.midYSize, p.botYSize});
      if (p.stackMode == 2 && p.stack) {
        for (int l = 1; l <= 32; ++l) {
          xs = std::max(xs, p.stack->xSize[static_cast<std::size_t>(l)]);
          ys = std::max(ys, p.stack->ySize[static_cast<std::size_t>(l)]);
        }
      }
      AddTurnedRect(acc, p.x, p.y, std::fabs(xs / 2.0), std::fabs(ys / 2.0), p.rotation);
      break;
    }
    case kText: AddText(acc, static_cast<const TextRec&>(object)); break;
    case kFill: {
      const auto& f = static_cast<const FillRec&>(object);
      const double cx = (static_cast<double>(f.x) + f.x2) / 2.0, cy = (static_cast<double>(f.y) + f.y2) / 2.0;
      AddTurnedRect(acc, cx, cy, std::fabs((static_cast<double>(f.x2) - f.x) / 2.0),
                    std::fabs((static_cast<double>(f.y2) - f.y) / 2.0), f.rotation);
      break;
    }
    case kComponent: {
      const auto& c = static_cast<const ComponentRec&>(object);
      AddComponentExtent(acc, c, [&](std::size_t i, Box& box) { return ComputeBox(c.children[i], box); });
      break;
    }
    case kPolygon:
    case kBoardOutline: {
      const auto& p = static_cast<const PolygonRec&>(object);
      const std::size_t n = std::min<std::size_t>(p.vertices.size(), static_cast<std::size_t>(std::max(p.vertexCount, 0)));
      for (std::size_t i = 0; i < n; ++i) acc.Add(p.vertices[i].x, p.vertices[i].y);
      if (!acc.any) return false;
      break;
    }
    case kDimension:
    case kCoordinate: {
      acc.Add(object.x, object.y);
      break;
    }
    default: return false;
  }
  if (!acc.any) return false;
  box = acc.ToBox();
  return true;
}

// --- Components carry their pieces -------------------------------------------------------------------
namespace {

// A component's frame: its pieces are turned by the component's rotation about its origin and, on the
// bottom side, mirrored in X about that origin (seen from the top).
// The turns are worked out once per component, not once per point.
struct Frame {
  double x = 0, y = 0, rot = 0;
  bool bottom = false;
  double cosIn = 1, sinIn = 0;    // of -rot: board to local
  double cosOut = 1, sinOut = 0;  // of rot: local to board
  void ToLocal(double& px, double& py) const {
    double dx = px - x, dy = py - y;
    if (bottom) dx = -dx;
    px = dx * cosIn - dy * sinIn;
    py = dx * sinIn + dy * cosIn;
  }
  void ToBoard(double& px, double& py) const {
    double dx = px * cosOut - py * sinOut;
    const double dy = px * sinOut + py * cosOut;
    if (bottom) dx = -dx;
    px = x + dx;
    py = y + dy;
  }
};

Frame FrameOf(const ComponentPlace& c) {
  Frame f;
  f.x = static_cast<double>(c.x);
  f.y = static_cast<double>(c.y);
  f.rot = c.rotation;
  f.bottom = c.layer == kBottomLayer;
  f.cosIn = std::cos(-f.rot * kDegToRad);
  f.sinIn = std::sin(-f.rot * kDegToRad);
  f.cosOut = std::cos(f.rot * kDegToRad);
  f.sinOut = std::sin(f.rot * kDegToRad);
  return f;
}

struct Move {
  Frame from, to;
  bool flip() const { return from.bottom != to.bottom; }
  void Point(std::int32_t& x, std::int32_t& y) const {
    double px = x, py = y;
    from.ToLocal(px, py);
    to.ToBoard(px, py);
    x = Clamp32(px);
    y = Clamp32(py);
  }
  // An object's own rotation (pads, texts, fills): turned with the component, negated by a mirror.
  double Rotation(double r) const {
    double local = (from.bottom ? -r : r) - from.rot;
    double board = local + to.rot;
    if (to.bottom) board = -board;
    return NormaliseAngle(board);
  }
  // A direction (arc ends): a mirror in X takes direction a to 180 - a.
  double Direction(double a) const {
    double local = (from.bottom ? 180.0 - a : a) - from.rot;
    double board = local + to.rot;
    if (to.bottom) board = 180.0 - board;
    return NormaliseAngle(board);
  }
};

void MoveChild(Handle h, const Move& m) {
  const Slot* s = SlotOf(h);
  Common* c = CommonOf(s);
  if (c == nullptr) return;
  const ChangeToken token = BeginChange(h, *c);
  const bool flip = m.flip();
  if (flip) c->layer = static_cast<std::uint8_t>(FlippedLayer(c->layer));
  switch (s->kind) {
    case kTrack: {
      auto& t = static_cast<TrackRec&>(*c);
      m.Point(t.x, t.y);
      m.Point(t.x2, t.y2);
      break;
    }
    case kArc: {
      auto& a = static_cast<ArcRec&>(*c);
      m.Point(a.x, a.y);
      const bool full = std::fabs(a.endAngle - a.startAngle) >= 360.0;
      double s = m.Direction(a.startAngle), e = m.Direction(a.endAngle);
      if (flip) std::swap(s, e);  // a mirror turns counter-clockwise into clockwise
      if (full) e = s + 360.0;
      a.startAngle = s;
      a.endAngle = e;
      break;
    }
    case kVia: {
      auto& v = static_cast<ViaRec&>(*c);
      m.Point(v.x, v.y);
      if (flip) {
        const std::uint8_t lo = static_cast<std::uint8_t>(FlippedLayer(v.lowLayer));
        const std::uint8_t hi = static_cast<std::uint8_t>(FlippedLayer(v.highLayer));
        v.lowLayer = std::min(lo, hi);
        v.highLayer = std::max(lo, hi);
      }
      break;
    }
    case kPad: {
      auto& p = static_cast<PadRec&>(*c);
      m.Point(p.x, p.y);
      p.rotation = m.Rotation(p.rotation);
      if (flip) {
        std::swap(p.topXSize, p.botXSize);
        std::swap(p.topYSize, p.botYSize);
        std::swap(p.topShape, p.botShape);
        // The pad turns to -r: in its own frame the mirror takes a slot's direction s to 180 - s.
        if (p.slotLength != 0) p.slotRotation = NormaliseAngle(180.0 - p.slotRotation);
        if (p.stack) {
          // Mid layers keep their place in the stack; top and bottom trade places.
          std::swap(p.stack->xSize[1], p.stack->xSize[32]);
          std::swap(p.stack->ySize[1], p.stack->ySize[32]);
          std::swap(p.stack->shape[1], p.stack->shape[32]);
        }
      }
      break;
    }
    case kText: {
      auto& t = static_cast<TextRec&>(*c);
      m.Point(t.x, t.y);
      t.rotation = m.Rotation(t.rotation);
      if (flip) t.mirrored = t.mirrored ? 0 : 1;
      break;
    }
    case kFill: {
      auto& f = static_cast<FillRec&>(*c);
      // Turn the centre and keep the size; the fill's own rotation takes the turn.
      const double hx = (static_cast<double>(f.x2) - f.x) / 2.0, hy = (static_cast<double>(f.y2) - f.y) / 2.0;
      std::int32_t cx = Clamp32((static_cast<double>(f.x) + f.x2) / 2.0);
      std::int32_t cy = Clamp32((static_cast<double>(f.y) + f.y2) / 2.0);
      m.Point(cx, cy);
      f.x = Clamp32(cx - hx);
      f.y = Clamp32(cy - hy);
      f.x2 = Clamp32(cx + hx);
      f.y2 = Clamp32(cy + hy);
      f.rotation = m.Rotation(f.rotation);
      break;
    }
    case kPolygon:
    case kBoardOutline: {
      auto& p = static_cast<PolygonRec&>(*c);
      for (auto& v : p.vertices) {
        m.Point(v.x, v.y);
        if (v.kind != 0) {
          m.Point(v.centreX, v.centreY);
          double s = m.Direction(v.startAngle), e = m.Direction(v.endAngle);
          if (flip) std::swap(s, e);
          v.startAngle = s;
          v.endAngle = e;
        }
      }
      break;
    }
    case kDimension: {
      auto& d = static_cast<DimensionRec&>(*c);
      m.Point(d.x, d.y);
      m.Point(d.x2, d.y2);
      m.Point(d.textX, d.textY);
      d.rotation = m.Rotation(d.rotation);
      break;
    }
    default: m.Point(c->x, c->y); break;
  }
  EndChange(token);
}

}  // namespace

void TransformComponentChildren(Handle component, const ComponentPlace& before) {
  const ComponentRec* comp = Get<ComponentRec>(component);
  if (comp == nullptr) return;
  const ComponentPlace after = PlaceOf(*comp);
  if (SamePlace(before, after)) return;
  const Move m{FrameOf(before), FrameOf(after)};
  // Moving a piece never edits the list of pieces, and the record stays where it is.
  gMovingChildren = true;
  for (std::size_t i = 0; i < comp->children.size(); ++i) MoveChild(comp->children[i], m);
  gMovingChildren = false;
  RefreshComponentBounds(component);
}

// --- Layers ------------------------------------------------------------------------------------------
const char* DefaultLayerName(int layer) {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n(kLayerCount);
    n[0] = "Any Layer";
    n[1] = "Top Layer";
    for (int i = 1; i <= 30; ++i) n[static_cast<std::size_t>(i + 1)] = "Mid Layer " + std::to_string(i);
    n[32] = "Bottom Layer";
    n[33] = "Top Overlay";
    n[34] = "Bottom Overlay";
    n[35] = "Top Paste";
    n[36] = "Bottom Paste";
    n[37] = "Top Solder Mask";
    n[38] = "Bottom Solder Mask";
    for (int i = 1; i <= 16; ++i) n[static_cast<std::size_t>(i + 38)] = "Internal Plane " + std::to_string(i);
    n[55] = "Drill Guide";
    n[56] = "Keep Out Layer";
    for (int i = 1; i <= 16; ++i) n[static_cast<std::size_t>(i + 56)] = "Mechanical Layer " + std::to_string(i);
    n[73] = "Drill Drawing";
    n[74] = "Multi Layer";
    n[75] = "Connect Layer";
    n[76] = "BackGround";
    n[77] = "DRC Errors";
    n[78] = "Highlight Layer";
    n[79] = "Grid Color 1";
    n[80] = "Grid Color 10";
    n[81] = "Pad Hole Layer";
    n[82] = "Via Hole Layer";
    return n;
  }();
  if (layer < 0 || layer >= kLayerCount) return "";
  return names[static_cast<std::size_t>(layer)].c_str();
}

int FlippedLayer(int layer) {
  switch (layer) {
    case 1: return 32;
    case 32: return 1;
    case 33: return 34;
    case 34: return 33;
    case 35: return 36;
    case 36: return 35;
    case 37: return 38;
    case 38: return 37;
    default: return layer;
  }
}

}  // namespace harnix::store
