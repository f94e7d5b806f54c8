#pragma once
// Collects every message of one import in six lists and writes the translation report.
//
// The reader logs an event for almost every token, so a large file yields tens of millions of messages.
// They are kept as a compact byte stream per list (a header byte, then either the text or a template
// number with two integers) and formatted only when the report is built. The stream is held in blocks
// that are never moved once written: growing it copies nothing, and its peak is what it holds.
//
// What is kept is bounded by the file's worth, not by the number of messages: of one template (or one
// text) at one level, a list keeps the first kKeptLike and counts the rest, which the report gives as
// "... and N more like this" after the last one kept; and a list holds at most kListBytes, after which
// its messages are only counted ("... and N more" at its end). The counts in the report's headings stay
// exact.

#include <array>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kestrane {

enum class MessageKind : uint8_t {
  LoadEvent = 0,
  LoadWarning = 1,
  LoadError = 2,
  ImportEvent = 3,
  ImportWarning = 4,
  ImportError = 5,
};
inline constexpr int kMessageKindCount = 6;

using DetailLevel = uint8_t;
inline constexpr DetailLevel kMaxDetailLevel = 4;
inline constexpr size_t kMaxMessageLength = 255;
// Messages of one template or one text, at one level, a list keeps before it only counts them.
inline constexpr uint32_t kKeptLike = 1000;
// The bytes a list holds at most.
inline constexpr size_t kListBytes = size_t{16} << 20;

// How a template shows the host coordinates its values carry.
enum class CoordinateText : uint8_t { Mil, Millimetre };

// A fixed message text with up to two integer fields, written "%1" and "%2" in the text. A field may also
// carry a pair of host coordinates, the first in its high 32 bits (`PackCoordinates`): "%X1" shows the
// first coordinate of field 1, "%Y1" the second, in mil or mm as the template says. Positions in the
// messages of millions of objects are so kept as numbers and written out only when the report lists them.
// Define each template once with static storage; its number is given on construction.
class MessageTemplate {
 public:
  explicit MessageTemplate(const char* format, CoordinateText units = CoordinateText::Mil);
  const char* Format() const { return format_; }
  CoordinateText Units() const { return units_; }
  uint32_t Id() const { return id_; }
  static const MessageTemplate* FromId(uint32_t id);

 private:
  const char* format_;
  CoordinateText units_;
  uint32_t id_;
};

inline int64_t PackCoordinates(int32_t first, int32_t second) {
  return static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(first)) << 32) | static_cast<uint32_t>(second));
}

// Formats a template with its two values, cut to the message length.
std::string FormatTemplate(const MessageTemplate& tmpl, int64_t first, int64_t second);
// The same, appended to `out`.
void AppendTemplate(std::string& out, const MessageTemplate& tmpl, int64_t first, int64_t second);

// Objects of one kind that an import drops for a reason the file gives (a second part of a designator, a
// connection to a pin no part has, a pour on a net no signal names). Each is named in a warning up to
// kNamed of them; past that they are only counted, so that a flood of them costs one line at the end.
class TDropCount {
 public:
  static constexpr int64_t kNamed = 200;
  // Counts one drop and answers whether it is still to be named.
  bool NameNext() { return ++count_ <= kNamed; }
  int64_t Unnamed() const { return count_ > kNamed ? count_ - kNamed : 0; }

 private:
  int64_t count_ = 0;
};

class TReportManager {
 public:
  TReportManager();

  // The PADS file's path (cut to the message length) and the name the report's header shows for it,
  // which is the host's to extract; a report without one names no file.
  void SetFileName(std::string_view path);
  const std::string& FileName() const { return fileName_; }
  // The path given was longer than FileName keeps: nothing can be named after it.
  bool FileNameCut() const { return fileNameCut_; }
  void SetShownName(std::string_view name) { shownName_.assign(name); }

  void SetLoadErrorLevel(DetailLevel level) { SetThreshold(MessageKind::LoadError, level); }
  void SetLoadWarningLevel(DetailLevel level) { SetThreshold(MessageKind::LoadWarning, level); }
  void SetLoadEventLevel(DetailLevel level) { SetThreshold(MessageKind::LoadEvent, level); }
  void SetImportErrorLevel(DetailLevel level) { SetThreshold(MessageKind::ImportError, level); }
  void SetImportWarningLevel(DetailLevel level) { SetThreshold(MessageKind::ImportWarning, level); }
  void SetImportEventLevel(DetailLevel level) { SetThreshold(MessageKind::ImportEvent, level); }
  void SetThreshold(MessageKind kind, DetailLevel level);
  DetailLevel Threshold(MessageKind kind) const { return thresholds_[Index(kind)]; }

  void AddLoadEvent(std::string_view text, DetailLevel level) { Add(MessageKind::LoadEvent, text, level); }
  void AddLoadWarning(std::string_view text, DetailLevel level) { Add(MessageKind::LoadWarning, text, level); }
  void AddLoadError(std::string_view text, DetailLevel level) { Add(MessageKind::LoadError, text, level); }
  void AddImportEvent(std::string_view text, DetailLevel level) { Add(MessageKind::ImportEvent, text, level); }
  void AddImportWarning(std::string_view text, DetailLevel level) { Add(MessageKind::ImportWarning, text, level); }
  void AddImportError(std::string_view text, DetailLevel level) { Add(MessageKind::ImportError, text, level); }

  // Texts longer than 255 characters are cut; an empty text is listed but not counted.
  void Add(MessageKind kind, std::string_view text, DetailLevel level);
  // The compact form of Add for messages made from a template and two integers.
  // Inlined into the token readers, where kind, level and template are constants: it runs for almost
  // every token of a file.
  [[gnu::always_inline]] void AddTemplated(MessageKind kind, DetailLevel level, const MessageTemplate& tmpl,
                                           int64_t first, int64_t second = 0) {
    List& list = lists_[Index(kind)];
    const uint32_t id = tmpl.Id();
    if (id >= list.last.size() || id + 1 >= kFormEscape) [[unlikely]] {
      AddTemplatedRarely(list, level, id, first, second);
      return;
    }
    level = level < kMaxDetailLevel ? level : kMaxDetailLevel;
    const size_t like = id * kLevels + level;
    const uint32_t kept = list.kept[like];
    if (kept >= kKeptLike) {
      // Only counted: cheaper than keeping it, as most messages of a large file are.
      ++list.entries;
      ++list.counts[level];
      ++list.more[list.markerOf[like]];
      return;
    }
    // The last one kept, which the marker follows, and a full block go the long way.
    if (kept + 1 == kKeptLike || static_cast<size_t>(list.limit - list.put) < kMaxTemplatedEntry) [[unlikely]] {
      AddTemplatedRarely(list, level, id, first, second);
      return;
    }
    list.kept[like] = kept + 1;
    uint8_t* p = list.put;
    *p++ = static_cast<uint8_t>(level | ((id + 1) << 3));
    PutValues(list, p, level, id, first, second);
  }

  void ClearMessages();
  // Empties one list (its messages and counts).
  void ClearList(MessageKind kind);
  int32_t CountMessages(MessageKind kind) const;
  // Number of entries in a list, whatever their level (empty ones included).
  size_t ListSize(MessageKind kind) const { return lists_[Index(kind)].entries; }
  // The texts of one list with their levels, in insertion order (for tests and diagnostics).
  std::vector<std::pair<std::string, DetailLevel>> Messages(MessageKind kind) const;
  // Bytes held by the message lists.
  size_t MemoryUsed() const;

  void BuildReport(std::vector<std::string>& lines) const;
  // The report as the file holds it: every line ended by CR LF, appended to `text`.
  void BuildReportText(std::string& text) const;
  // The same written to `out` line by line, never held whole; false when a write failed.
  bool WriteReport(std::ostream& out) const;
  // Where the report was written (empty until the pipeline writes it).
  const std::string& ReportPath() const { return reportPath_; }
  void SetReportPath(std::string path) { reportPath_ = std::move(path); }

 private:
  // Header byte of an entry: bits 0-2 the level, bits 3-7 the form: 0 a text follows, 1 to 30 the
  // template number plus one, 31 a template number follows.
  static constexpr uint8_t kFormText = 0;
  static constexpr uint8_t kFormEscape = 31;
  // The longest entries: a header, a template number and two values; a header, a length and a text.
  static constexpr size_t kMaxTemplatedEntry = 1 + 5 + 10 + 10;
  static constexpr size_t kMaxTextEntry = 1 + 2 + kMaxMessageLength;
  // "... and N more like this": the escape form with this number, then the number of its count.
  static constexpr uint32_t kMoreMarker = 0x0FFFFFFFu;
  static constexpr size_t kMarkerEntry = 1 + 5 + 5;
  static constexpr size_t kLevels = kMaxDetailLevel + 1;

  struct Block {
    std::unique_ptr<uint8_t[]> bytes;
    size_t capacity = 0;
    size_t used = 0;  // set when the next block is started; the last block's end is the list's `put`
  };
  struct List {
    std::vector<Block> blocks;
    uint8_t* put = nullptr;    // where the next entry goes, in the last block
    uint8_t* limit = nullptr;  // end of the last block
    size_t entries = 0;
    // Template values are stored as differences from the values the same template had last in the
    // list (by template number): they are mostly line numbers and positions, which change little from
    // one message of a kind to the next.
    std::vector<std::array<int64_t, 2>> last;
    std::array<int32_t, kMaxDetailLevel + 1> counts{};
    // Entries per level, the empty texts too: a report that lists none of a list's levels skips the list
    // without decoding it, and stops once it has listed the last entry it lists.
    std::array<size_t, kMaxDetailLevel + 1> levelEntries{};
    // Per template and level: how many are kept, and which count of `more` takes the rest.
    std::vector<uint32_t> kept;
    std::vector<uint32_t> markerOf;
    // The same per text and level, by a hash of both.
    // A direct-mapped table: a text whose slot another one took starts its count again (the list's bytes
    // still bound it), and a look-up costs one slot whatever the file holds.
    struct TextSeen {
      uint64_t key = 0;
      uint32_t kept = 0;
      uint32_t marker = 0;
    };
    std::vector<TextSeen> texts;
    std::vector<uint64_t> more;  // messages counted, not kept, per "... and N more like this"
    size_t held = 0;             // bytes of the blocks
    // Messages beyond kListBytes, per level: only counted.
    std::array<uint64_t, kMaxDetailLevel + 1> dropped{};
  };
  static size_t Index(MessageKind kind) { return static_cast<size_t>(kind) % kMessageKindCount; }
  static uint8_t* PutVarint(uint8_t* p, uint64_t v) {
    while (v >= 0x80) {
      *p++ = static_cast<uint8_t>(v | 0x80);
      v >>= 7;
    }
    *p++ = static_cast<uint8_t>(v);
    return p;
  }
  static uint64_t ZigZag(int64_t v) { return (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63); }
  // Wrapping arithmetic, so that any two values round-trip without signed overflow.
  static int64_t Difference(int64_t a, int64_t b) {
    return static_cast<int64_t>(static_cast<uint64_t>(a) - static_cast<uint64_t>(b));
  }
  // The rest of a templated entry after its header at p: the values as changes from the template's last
  // ones in the list, then the counts.
  [[gnu::always_inline]] static void PutValues(List& list, uint8_t* p, DetailLevel level, uint32_t id, int64_t first,
                                               int64_t second) {
    std::array<int64_t, 2>& last = list.last[id];
    p = PutVarint(p, ZigZag(Difference(first, last[0])));
    p = PutVarint(p, ZigZag(Difference(second, last[1])));
    last = {first, second};
    list.put = p;
    ++list.entries;
    ++list.counts[level];
    ++list.levelEntries[level];
  }
  // Starts a block with room for at least `room` bytes.
  static void NewBlock(List& list, size_t room);
  // Makes room for `room` bytes in the last block; false when the list holds all it may.
  static bool Room(List& list, size_t room);
  // An entry not kept: counted in the list, and in `more` (a marker's count) or else as dropped.
  static void CountOnly(List& list, DetailLevel level, bool counted, const uint32_t* marker);
  // Writes the marker entry after the last kept message of a kind, and answers its count's number.
  static uint32_t PutMarker(List& list, DetailLevel level);
  // AddTemplated when a block is full, the template is new to the list or its number needs an escape.
  static void AddTemplatedRarely(List& list, DetailLevel level, uint32_t id, int64_t first, int64_t second);
  // Visits the entries of a list up to `maxLevel` in insertion order, as (text, level); a templated entry
  // is formatted into a buffer that is valid during the visit.
  template <class Visit>
  void ForEach(MessageKind kind, DetailLevel maxLevel, Visit&& visit) const;
  // The report's lines, given one at a time to `line`.
  template <class Line>
  void EmitReport(Line&& line) const;

  std::array<DetailLevel, kMessageKindCount> thresholds_{};
  std::array<List, kMessageKindCount> lists_;
  std::string fileName_;
  bool fileNameCut_ = false;
  std::string shownName_;
  std::string reportPath_;
};

}  // namespace kestrane
