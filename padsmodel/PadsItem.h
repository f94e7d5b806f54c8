#pragma once
// The base of every item of the PADS design model, its owning containers and the shared codes
// (units, layer codes, rule scopes).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "padsmodel/PadsString.h"

namespace kestrane {

// The unit system of a PADS file (and of a decal's contents).
struct PadsUnits {
  enum : uint8_t { Basic = 0, Mils = 1, Metric = 2, Inches = 3, NotGiven = 4 };
};

// Coord (1/10000 mil) per file unit; units not given, and any other value, use the MILS factor.
double UnitFactorFor(uint8_t units);

// Codes of the layer fields of the model: the numbered layers of the file's layer space
// (TPadsLayerSpace), and these.
struct PadsLayer {
  enum : int32_t {
    StackTop = -2,     // top layer, inside a pad stack
    StackInner = -1,   // inner layers, inside a pad stack
    StackBottom = 0,   // bottom layer, inside a pad stack
    Top = -100,
    Bottom = -110,
    Keepout = -120,
    DecalOutline = -130,
    Inner = -140,      // keep-out pieces, "INNER"
    All = -150,        // keep-out pieces, "ALL"
    None = -200,       // no layer of its own
  };
};

// The numbered layers of a file, 1 .. Highest, which its format decides: 30 in every format read so far,
// up to 250 in the 250-layer mode. Storage indexed by layer number is sized for the largest space, so
// that a layer test stays one comparison with Highest.
class TPadsLayerSpace {
 public:
  static constexpr int32_t Classic = 30;   // the space of every format read so far
  static constexpr int32_t Largest = 250;  // the largest space a format has

  // A space beyond the largest is cut to it, so that a number the space contains always has its entry.
  constexpr explicit TPadsLayerSpace(int32_t highest = Classic) noexcept
      : highest_(std::clamp<int32_t>(highest, 1, Largest)) {}

  constexpr int32_t Highest() const noexcept { return highest_; }
  // One unsigned comparison (every object's layer is asked): a number below 1 wraps round above any space.
  constexpr bool Contains(int32_t number) const noexcept {
    return static_cast<uint32_t>(number) - 1u < static_cast<uint32_t>(highest_);
  }
  // The number just above the last layer, which a rule's layer uses for "every layer".
  constexpr int32_t EveryLayer() const noexcept { return highest_ + 1; }

  constexpr bool operator==(const TPadsLayerSpace&) const = default;

 private:
  int32_t highest_;
};

// A rule scope: its kind byte and its text (a name, "DEFAULT", a layer number or a pin pair).
struct TPadsScope {
  enum : uint8_t { Default = 0, NetClass = 1, Net = 2, Group = 3, Connection = 4, Layer = 5 };
  uint8_t Kind = Default;
  TShortString Text;
};

class TPADSItem;
class TPadsAbstractComplexPolygon;
class TPadsAbstractPolygon;
class TPadsFileStructure;
class TPadsPinPairConnection;
class TPadsSignal;
class TPadsRule;  // a design rule of the *MISC* section

// Names are compared as the collections do with SameName (padsmodel/PadsString.h).
// Orders names as the sorted collections do (case-insensitive, then by byte).
bool NameLess(std::string_view a, std::string_view b) noexcept;

class TPADSItem {
 public:
  explicit TPADSItem(TPADSItem* owner) noexcept : Owner(owner) {}
  virtual ~TPADSItem() = default;

  TPADSItem* GetOwner() const noexcept { return Owner; }
  // The item's PADS layer code; -200 when it has no layer of its own.
  virtual int32_t GetLayer() const { return PadsLayer::None; }
  // The name of the net the item belongs to; empty when none.
  virtual std::string_view GetNetName() const { return {}; }
  // The complex shape that contains the item, or none.
  virtual const TPadsAbstractComplexPolygon* GetShape() const { return nullptr; }
  // Whether the item lies in the scope of a rule.
  virtual bool MatchesScope(const TPadsScope& scope) const;
  // The translated rule of the given kind that applies to the item, or none.
  virtual const TPadsRule* FindRule(int32_t category) const;

  // The root, when the item is attached to one.
  virtual const TPadsFileStructure* AsFileStructure() const noexcept { return nullptr; }
  // The item as the kinds of owner that items look for (a corner its piece or connection, a piece its
  // shape, a connection its signal); none for an item of another kind. Asked per corner: a cast through
  // the type information would cost far more.
  virtual const TPadsAbstractPolygon* AsPiece() const noexcept { return nullptr; }
  virtual const TPadsAbstractComplexPolygon* AsComplexShape() const noexcept { return nullptr; }
  virtual const TPadsPinPairConnection* AsConnection() const noexcept { return nullptr; }
  virtual const TPadsSignal* AsSignal() const noexcept { return nullptr; }

  // Whether the item's own fields hold a heap block; record types answer for their own fields too.
  bool OwnsHeapData() const noexcept { return Name.OwnsBlock(); }

  TPADSItem* Owner;
  TShortString Name;

 protected:
  // Items are moved only by the record lists that hold them by value (route and shape corners).
  TPADSItem(TPADSItem&&) noexcept = default;
  TPADSItem& operator=(TPADSItem&&) noexcept = default;
  TPADSItem(const TPADSItem&) = delete;
  TPADSItem& operator=(const TPADSItem&) = delete;
};

// The two words of a reuse suffix, for the kinds of item that can carry one (parts, texts, line items,
// pours, connections; route corners keep theirs with their other rare fields). Not in every item: the
// millions of shape corners of a large board never carry one. The suffix is rare, so both words share one
// block that exists only when a suffix was read.
class TPadsReuseSuffix {
 public:
  std::string_view ReuseField1() const noexcept { return words_ ? words_->first.view() : std::string_view(); }
  std::string_view ReuseField2() const noexcept { return words_ ? words_->second.view() : std::string_view(); }
  void SetReuseField1(std::string_view text);
  void SetReuseField2(std::string_view text);

 private:
  std::unique_ptr<std::pair<TShortString, TShortString>> words_;
};

// Follows the owners from the item up to the root; none when the chain ends without one.
const TPadsFileStructure* GetFileStructure(const TPADSItem* item) noexcept;

// A forward iterator over a list's vector that yields what Reach finds in each element (the item a
// pointer owns, the record a slot holds).
template <class Inner, class T, class Reach>
class TListIterator {
 public:
  using iterator_category = std::forward_iterator_tag;
  using value_type = std::remove_const_t<T>;
  using difference_type = std::ptrdiff_t;
  using pointer = T*;
  using reference = T&;
  TListIterator() = default;
  explicit TListIterator(Inner it) : it_(it) {}
  T& operator*() const { return Reach{}(*it_); }
  T* operator->() const { return &Reach{}(*it_); }
  TListIterator& operator++() {
    ++it_;
    return *this;
  }
  TListIterator operator++(int) {
    TListIterator before = *this;
    ++it_;
    return before;
  }
  bool operator==(const TListIterator& other) const { return it_ == other.it_; }

 private:
  Inner it_;
};

// An ordered list that owns its items, in insertion order.
template <class T>
class TList_AutoDestructItems {
 public:
  TList_AutoDestructItems() = default;
  TList_AutoDestructItems(const TList_AutoDestructItems&) = delete;
  TList_AutoDestructItems& operator=(const TList_AutoDestructItems&) = delete;
  ~TList_AutoDestructItems() { Clear(); }

  // Takes the item; returns it (none for an empty pointer, which is not added).
  T* Add(std::unique_ptr<T> item) {
    if (!item) return nullptr;
    items_.push_back(std::move(item));
    return items_.back().get();
  }
  // Takes an item out without freeing it; empty when the list does not hold it.
  std::unique_ptr<T> Remove(const T* item) {
    auto found = std::find_if(items_.begin(), items_.end(), [item](const auto& p) { return p.get() == item; });
    if (found == items_.end()) return nullptr;
    std::unique_ptr<T> taken = std::move(*found);
    items_.erase(found);
    return taken;
  }
  // Frees the items from the last to the first.
  void Clear() noexcept {
    while (!items_.empty()) items_.pop_back();
  }

  // None for an index out of range.
  T* Get(int64_t index) const noexcept {
    return index >= 0 && static_cast<uint64_t>(index) < items_.size() ? items_[static_cast<size_t>(index)].get()
                                                                        : nullptr;
  }
  int32_t Count() const noexcept { return static_cast<int32_t>(items_.size()); }
  size_t size() const noexcept { return items_.size(); }
  bool empty() const noexcept { return items_.empty(); }

  // Iteration yields the items themselves.
  struct ReachItem {
    T& operator()(const std::unique_ptr<T>& item) const { return *item; }
  };
  using const_iterator = TListIterator<typename std::vector<std::unique_ptr<T>>::const_iterator, T, ReachItem>;
  const_iterator begin() const { return const_iterator(items_.begin()); }
  const_iterator end() const { return const_iterator(items_.end()); }

 private:
  std::vector<std::unique_ptr<T>> items_;
};

// An ordered list of small records held by value (the corners of routes and shapes: millions of them on a
// large board, so no separate allocation per corner). The records' owner must not move while they live.
//
// A record that holds no heap block of its own (T::OwnsHeapData, asked as it is added) has nothing for
// its destructor to do, and the list then frees its block without visiting the records: a large board's
// plain corners are never read again once translated. The records are read-only once added, so the
// answer given at Add stays true.
template <class T>
class TList_AutoDestructRecords {
  // A union does not destroy its member: the list decides whether the records need destroying.
  union Slot {
    explicit Slot(T&& from) noexcept : record(std::move(from)) {}
    // Growing moves the records; what is left behind holds nothing and is dropped.
    Slot(Slot&& other) noexcept : record(std::move(other.record)) {}
    Slot(const Slot&) = delete;
    Slot& operator=(const Slot&) = delete;
    Slot& operator=(Slot&&) = delete;
    ~Slot() {}  // NOLINT: deliberately empty
    T record;
  };

 public:
  TList_AutoDestructRecords() = default;
  TList_AutoDestructRecords(const TList_AutoDestructRecords&) = delete;
  TList_AutoDestructRecords& operator=(const TList_AutoDestructRecords&) = delete;
  ~TList_AutoDestructRecords() { Clear(); }

  const T& Add(T&& record) {
    const T& added = items_.emplace_back(std::move(record)).record;
    owning_ = owning_ || added.OwnsHeapData();
    return added;
  }
  // Gives back the spare capacity once a list is complete.
  void Compact() { items_.shrink_to_fit(); }
  // Room for n records (n records that have been read, never a count taken from the file).
  void Reserve(size_t n) { items_.reserve(n); }
  void Clear() noexcept {
    if (owning_) {
      for (Slot& slot : items_) std::destroy_at(&slot.record);
    }
    items_.clear();
    owning_ = false;
  }

  // None for an index out of range.
  const T* Get(int64_t index) const noexcept {
    return index >= 0 && static_cast<uint64_t>(index) < items_.size() ? &items_[static_cast<size_t>(index)].record
                                                                        : nullptr;
  }
  int32_t Count() const noexcept { return static_cast<int32_t>(items_.size()); }
  size_t size() const noexcept { return items_.size(); }
  bool empty() const noexcept { return items_.empty(); }

  // Iteration yields the records themselves.
  struct ReachRecord {
    const T& operator()(const Slot& slot) const { return slot.record; }
  };
  using const_iterator = TListIterator<typename std::vector<Slot>::const_iterator, const T, ReachRecord>;
  const_iterator begin() const { return const_iterator(items_.begin()); }
  const_iterator end() const { return const_iterator(items_.end()); }

 private:
  std::vector<Slot> items_;
  bool owning_ = false;  // some record holds a heap block
};

// The name index shared by every named list: an open-addressing hash of positions, names compared
// without regard to case. Each slot keeps the low half of its name's hash beside the position, so that a
// probe reads a name only when the hashes agree, and growing the table reads none. The hash is keyed
// per process (Hash), so that no file can choose names that pile up on one run of slots.
class TCaseInsensitiveIndex {
 public:
  // Position of the entry with this name, or -1. `nameOf`(i) gives the name of entry i.
  template <class NameOf>
  int64_t Find(std::string_view name, const NameOf& nameOf) const {
    if (slots_.empty()) return -1;
    const size_t mask = slots_.size() - 1;
    const size_t hash = Hash(name);
    const auto tag = static_cast<uint32_t>(hash);
    for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
      const Slot& s = slots_[slot];
      if (s.entry == kEmpty) return -1;
      if (s.hash == tag && SameName(nameOf(s.entry), name)) return s.entry;
    }
  }
  // Records entry `position` (its name not present yet); `count` is the number of entries after adding.
  template <class NameOf>
  void Insert(uint32_t position, size_t count, const NameOf& nameOf) {
    if (count * 2 > slots_.size()) {
      std::vector<Slot> grown(std::max<size_t>(16, slots_.size() * 2));
      slots_.swap(grown);
      // A table of more slots than 32 bits number needs more of the hash than a slot keeps.
      const bool rehash = slots_.size() > (size_t{1} << 32);
      for (const Slot& s : grown) {
        if (s.entry != kEmpty) Place(s.entry, rehash ? Hash(nameOf(s.entry)) : s.hash);
      }
    }
    Place(position, Hash(nameOf(position)));
  }
  void Clear() noexcept { slots_.clear(); }
  static size_t Hash(std::string_view name) noexcept;

 private:
  static constexpr uint32_t kEmpty = 0xFFFFFFFFu;
  struct Slot {
    uint32_t entry = kEmpty;
    uint32_t hash = 0;  // the low 32 bits of the name's hash
  };
  void Place(uint32_t entry, size_t hash) {
    const size_t mask = slots_.size() - 1;
    size_t slot = hash & mask;
    while (slots_[slot].entry != kEmpty) slot = (slot + 1) & mask;
    slots_[slot] = Slot{entry, static_cast<uint32_t>(hash)};
  }
  std::vector<Slot> slots_;
};

// A list of (name, item) pairs that owns its items. Names are unique without regard to case; the first
// item added under a name wins. A sorted list is indexed in name order, an unsorted one in insertion order.
template <class T>
class TStringList_AutoDestructObjects {
 public:
  explicit TStringList_AutoDestructObjects(bool sorted = true) : sorted_(sorted) {}
  TStringList_AutoDestructObjects(const TStringList_AutoDestructObjects&) = delete;
  TStringList_AutoDestructObjects& operator=(const TStringList_AutoDestructObjects&) = delete;
  ~TStringList_AutoDestructObjects() { Clear(); }

  // Adds the pair and returns the item; when the name is taken the new item is freed at once and none is
  // returned.
  T* AddPadsItemObject(std::string_view name, std::unique_ptr<T> item) {
    if (name.size() > TShortString::MaxLength) name = name.substr(0, TShortString::MaxLength);
    if (IndexOfName(name) >= 0 || entries_.size() >= 0xFFFFFFF0u) return nullptr;
    entries_.push_back(Entry{TShortString(name), std::move(item)});
    index_.Insert(static_cast<uint32_t>(entries_.size() - 1), entries_.size(), NameOf());
    order_.clear();
    return entries_.back().item.get();
  }

  // The item under this name (case-insensitive), or none.
  T* Find(std::string_view name) const {
    const int64_t at = IndexOfName(name);
    return at < 0 ? nullptr : entries_[static_cast<size_t>(at)].item.get();
  }
  bool Contains(std::string_view name) const { return IndexOfName(name) >= 0; }

  // The index-th item in list order (name order when sorted); none out of range.
  T* Get(int64_t index) const {
    const size_t at = Position(index);
    return at < entries_.size() ? entries_[at].item.get() : nullptr;
  }
  // The name stored with the index-th entry; empty out of range.
  std::string_view NameAt(int64_t index) const {
    const size_t at = Position(index);
    return at < entries_.size() ? entries_[at].name.view() : std::string_view();
  }
  // Visits the stored names in the order they were added; unlike NameAt it needs no name order.
  template <class Visit>
  void ForEachName(Visit&& visit) const {
    for (const Entry& entry : entries_) visit(entry.name.view());
  }
  int32_t Count() const noexcept { return static_cast<int32_t>(entries_.size()); }
  size_t size() const noexcept { return entries_.size(); }
  bool empty() const noexcept { return entries_.empty(); }
  bool Sorted() const noexcept { return sorted_; }

  // Frees the items from the last entry to the first.
  void Clear() noexcept {
    while (!entries_.empty()) entries_.pop_back();
    index_.Clear();
    order_.clear();
  }

 private:
  struct Entry {
    TShortString name;
    std::unique_ptr<T> item;
  };
  auto NameOf() const {
    return [this](uint32_t i) { return entries_[i].name.view(); };
  }
  int64_t IndexOfName(std::string_view name) const {
    if (name.size() > TShortString::MaxLength) name = name.substr(0, TShortString::MaxLength);
    return index_.Find(name, NameOf());
  }
  // Entry position of a list index; entries.size() when out of range. The name order is worked out
  // once, on the first indexed access after the list changed.
  size_t Position(int64_t index) const {
    if (index < 0 || static_cast<uint64_t>(index) >= entries_.size()) return entries_.size();
    if (!sorted_) return static_cast<size_t>(index);
    if (order_.size() != entries_.size()) {
      order_.resize(entries_.size());
      for (uint32_t i = 0; i < order_.size(); ++i) order_[i] = i;
      std::sort(order_.begin(), order_.end(),
                [this](uint32_t a, uint32_t b) { return NameLess(entries_[a].name, entries_[b].name); });
    }
    return order_[static_cast<size_t>(index)];
  }

  bool sorted_;
  std::vector<Entry> entries_;
  TCaseInsensitiveIndex index_;
  mutable std::vector<uint32_t> order_;
};

}  // namespace kestrane
