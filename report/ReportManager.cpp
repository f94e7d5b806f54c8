#include "report/ReportManager.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <ctime>
#include <functional>
#include <ostream>

#include "report/CoordinateText.h"

namespace kestrane {
namespace {

// Blocks grow from a small first one (most lists hold a few messages) to a size at which the waste of
// the last block does not matter.
constexpr size_t kFirstBlock = size_t{4} << 10;
constexpr size_t kLargestBlock = size_t{256} << 10;
// The slots of the table a list counts the repetitions of its texts in (a power of two).
constexpr size_t kTextsTracked = size_t{1} << 12;

std::vector<const MessageTemplate*>& Templates() {
  static std::vector<const MessageTemplate*> all;
  return all;
}

uint64_t GetVarint(const uint8_t*& p, const uint8_t* end) {
  uint64_t v = 0;
  for (int shift = 0; p < end && shift < 64; shift += 7) {
    const uint8_t b = *p++;
    v |= static_cast<uint64_t>(b & 0x7F) << shift;
    if ((b & 0x80) == 0) break;
  }
  return v;
}

int64_t UnZigZag(uint64_t v) { return static_cast<int64_t>(v >> 1) ^ -static_cast<int64_t>(v & 1); }
int64_t Sum(int64_t a, int64_t b) { return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b)); }

const char* const kHeadings[kMessageKindCount] = {
    "Load Event List :", "Load Warnings : ", "Load Errors : ",
    "Import Event List :", "Import Warnings : ", "Import Errors : ",
};

void AppendNumber(std::string& out, int64_t v) {
  char digits[24];
  const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, v);
  (void)ec;  // 24 characters hold any 64-bit value
  out.append(digits, end);
}

}  // namespace

MessageTemplate::MessageTemplate(const char* format, CoordinateText units) : format_(format), units_(units) {
  auto& all = Templates();
  id_ = static_cast<uint32_t>(all.size());
  all.push_back(this);
}

const MessageTemplate* MessageTemplate::FromId(uint32_t id) {
  const auto& all = Templates();
  return id < all.size() ? all[id] : nullptr;
}

void AppendTemplate(std::string& out, const MessageTemplate& tmpl, int64_t first, int64_t second) {
  const size_t start = out.size();
  const char* p = tmpl.Format();
  for (;;) {
    const char* q = p;
    while (*q != '\0' && *q != '%') ++q;
    out.append(p, q);
    if (*q == '\0') break;
    if (q[1] == '1' || q[1] == '2') {
      AppendNumber(out, q[1] == '1' ? first : second);
      p = q + 2;
    } else if ((q[1] == 'X' || q[1] == 'Y') && (q[2] == '1' || q[2] == '2')) {
      const auto packed = static_cast<uint64_t>(q[2] == '1' ? first : second);
      const auto c = static_cast<int32_t>(static_cast<uint32_t>(q[1] == 'X' ? packed >> 32 : packed));
      out += tmpl.Units() == CoordinateText::Mil ? CoordToMilText(c) : CoordToMmText(c);
      p = q + 3;
    } else {
      out += '%';
      p = q + 1;
    }
  }
  if (out.size() - start > kMaxMessageLength) out.resize(start + kMaxMessageLength);
}

std::string FormatTemplate(const MessageTemplate& tmpl, int64_t first, int64_t second) {
  std::string out;
  AppendTemplate(out, tmpl, first, second);
  return out;
}

TReportManager::TReportManager() {
  thresholds_[Index(MessageKind::LoadError)] = 2;
  thresholds_[Index(MessageKind::LoadWarning)] = 2;
  thresholds_[Index(MessageKind::LoadEvent)] = 0;
  thresholds_[Index(MessageKind::ImportError)] = 2;
  thresholds_[Index(MessageKind::ImportWarning)] = 2;
  thresholds_[Index(MessageKind::ImportEvent)] = 0;
}

void TReportManager::SetFileName(std::string_view path) {
  fileName_.assign(path.substr(0, kMaxMessageLength));
  fileNameCut_ = path.size() > kMaxMessageLength;
}

void TReportManager::SetThreshold(MessageKind kind, DetailLevel level) {
  thresholds_[Index(kind)] = std::min(level, kMaxDetailLevel);
}

void TReportManager::NewBlock(List& list, size_t room) {
  if (!list.blocks.empty()) list.blocks.back().used = static_cast<size_t>(list.put - list.blocks.back().bytes.get());
  size_t capacity = list.blocks.empty() ? kFirstBlock : std::min(list.blocks.back().capacity * 2, kLargestBlock);
  capacity = std::max(capacity, room);
  Block& block = list.blocks.emplace_back();
  block.bytes = std::make_unique_for_overwrite<uint8_t[]>(capacity);
  block.capacity = capacity;
  list.held += capacity;
  list.put = block.bytes.get();
  list.limit = list.put + capacity;
}

bool TReportManager::Room(List& list, size_t room) {
  if (static_cast<size_t>(list.limit - list.put) >= room) return true;
  if (list.held >= kListBytes) return false;
  NewBlock(list, room);
  return true;
}

void TReportManager::CountOnly(List& list, DetailLevel level, bool counted, const uint32_t* marker) {
  ++list.entries;
  if (counted) ++list.counts[level];
  if (marker != nullptr) {
    ++list.more[*marker];
  } else {
    ++list.dropped[level];
  }
}

uint32_t TReportManager::PutMarker(List& list, DetailLevel level) {
  const auto marker = static_cast<uint32_t>(list.more.size());
  list.more.push_back(0);
  uint8_t* p = list.put;
  *p++ = static_cast<uint8_t>(level | (kFormEscape << 3));
  p = PutVarint(p, kMoreMarker);
  list.put = PutVarint(p, marker);
  ++list.levelEntries[level];
  return marker;
}

void TReportManager::AddTemplatedRarely(List& list, DetailLevel level, uint32_t id, int64_t first,
                                        int64_t second) {
  if (id >= list.last.size()) {
    list.last.resize(static_cast<size_t>(id) + 1);
    list.kept.resize(list.last.size() * kLevels);
    list.markerOf.resize(list.last.size() * kLevels);
  }
  level = std::min(level, kMaxDetailLevel);
  const size_t kind = static_cast<size_t>(id) * kLevels + level;
  if (list.kept[kind] >= kKeptLike) {
    CountOnly(list, level, true, &list.markerOf[kind]);
    return;
  }
  if (!Room(list, kMaxTemplatedEntry + kMarkerEntry)) {
    CountOnly(list, level, true, nullptr);
    return;
  }
  uint8_t* p = list.put;
  if (id + 1 < kFormEscape) {
    *p++ = static_cast<uint8_t>(level | ((id + 1) << 3));
  } else {
    *p++ = static_cast<uint8_t>(level | (kFormEscape << 3));
    p = PutVarint(p, id);
  }
  PutValues(list, p, level, id, first, second);
  if (++list.kept[kind] == kKeptLike) list.markerOf[kind] = PutMarker(list, level);
}

void TReportManager::Add(MessageKind kind, std::string_view text, DetailLevel level) {
  List& list = lists_[Index(kind)];
  level = std::min(level, kMaxDetailLevel);
  text = text.substr(0, kMaxMessageLength);
  // A full list only counts, whatever the text: no look-up for it.
  if (!Room(list, kMaxTextEntry + kMarkerEntry)) {
    CountOnly(list, level, !text.empty(), nullptr);
    return;
  }
  // The reader adds an event text for nearly every record: one slot of a small table per text keeps the
  // look-up as cheap as the copy (a hash map of every text cost a sixth of the reading).
  if (list.texts.empty()) list.texts.resize(kTextsTracked);
  // The key is never 0, so that an empty slot is told from a text's.
  const uint64_t key = (std::hash<std::string_view>{}(text) * kLevels + level) | 1;
  List::TextSeen* const seen = &list.texts[key & (kTextsTracked - 1)];
  if (seen->key != key) *seen = List::TextSeen{key, 0, 0};
  if (seen->kept >= kKeptLike) {
    CountOnly(list, level, !text.empty(), &seen->marker);
    return;
  }
  uint8_t* p = list.put;
  *p++ = static_cast<uint8_t>(level | (kFormText << 3));
  p = PutVarint(p, text.size());
  if (!text.empty()) std::memcpy(p, text.data(), text.size());
  list.put = p + text.size();
  ++list.entries;
  ++list.levelEntries[level];
  if (!text.empty()) ++list.counts[level];
  if (++seen->kept == kKeptLike) seen->marker = PutMarker(list, level);
}

template <class Visit>
void TReportManager::ForEach(MessageKind kind, DetailLevel maxLevel, Visit&& visit) const {
  const List& list = lists_[Index(kind)];
  size_t remaining = 0;  // entries still to visit
  for (size_t level = 0; level <= std::min<size_t>(maxLevel, kMaxDetailLevel); ++level) remaining += list.levelEntries[level];
  std::string text;
  std::vector<std::array<int64_t, 2>> last;
  for (size_t b = 0; b < list.blocks.size() && remaining > 0; ++b) {
    const Block& block = list.blocks[b];
    const uint8_t* p = block.bytes.get();
    const uint8_t* const end = b + 1 == list.blocks.size() ? list.put : p + block.used;
    while (p < end && remaining > 0) {
      const uint8_t header = *p++;
      const auto level = static_cast<DetailLevel>(header & 7);
      const uint8_t form = header >> 3;
      if (form == kFormText) {
        const auto length = static_cast<size_t>(GetVarint(p, end));
        const size_t n = std::min(length, static_cast<size_t>(end - p));
        if (level <= maxLevel) {
          --remaining;
          visit(std::string_view(reinterpret_cast<const char*>(p), n), level);
        }
        p += n;
        continue;
      }
      const uint32_t id = form == kFormEscape ? static_cast<uint32_t>(GetVarint(p, end)) : form - 1u;
      if (id == kMoreMarker) {
        const auto marker = static_cast<size_t>(GetVarint(p, end));
        if (level > maxLevel) continue;
        --remaining;
        const uint64_t more = marker < list.more.size() ? list.more[marker] : 0;
        if (more == 0) continue;  // exactly kKeptLike came
        text.assign("... and ");
        AppendNumber(text, static_cast<int64_t>(std::min<uint64_t>(more, INT64_MAX)));
        text += " more like this";
        visit(std::string_view(text), level);
        continue;
      }
      const MessageTemplate* tmpl = MessageTemplate::FromId(id);
      const int64_t firstChange = UnZigZag(GetVarint(p, end));
      const int64_t secondChange = UnZigZag(GetVarint(p, end));
      if (tmpl == nullptr) {
        if (level <= maxLevel) {
          --remaining;
          visit(std::string_view(), level);
        }
        continue;
      }
      if (id >= last.size()) last.resize(id + 1);  // bounded by the number of templates
      const int64_t first = last[id][0] = Sum(last[id][0], firstChange);
      const int64_t second = last[id][1] = Sum(last[id][1], secondChange);
      if (level > maxLevel) continue;
      --remaining;
      text.clear();
      AppendTemplate(text, *tmpl, first, second);
      visit(std::string_view(text), level);
    }
  }
  // What came after the list was full: the report says how much is missing.
  uint64_t dropped = 0;
  for (size_t level = 0; level <= std::min<size_t>(maxLevel, kMaxDetailLevel); ++level) dropped += list.dropped[level];
  if (dropped > 0) {
    text.assign("... and ");
    AppendNumber(text, static_cast<int64_t>(std::min<uint64_t>(dropped, INT64_MAX)));
    text += " more";
    visit(std::string_view(text), static_cast<DetailLevel>(0));
  }
}

void TReportManager::ClearMessages() {
  for (List& list : lists_) list = List{};
}

void TReportManager::ClearList(MessageKind kind) { lists_[Index(kind)] = List{}; }

int32_t TReportManager::CountMessages(MessageKind kind) const {
  const List& list = lists_[Index(kind)];
  int64_t total = 0;
  for (int level = 0; level <= thresholds_[Index(kind)]; ++level) total += list.counts[level];
  return static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX));
}

std::vector<std::pair<std::string, DetailLevel>> TReportManager::Messages(MessageKind kind) const {
  std::vector<std::pair<std::string, DetailLevel>> out;
  ForEach(kind, kMaxDetailLevel,
          [&](std::string_view text, DetailLevel level) { out.emplace_back(std::string(text), level); });
  return out;
}

size_t TReportManager::MemoryUsed() const {
  size_t total = sizeof(*this);
  for (const List& list : lists_) {
    total += list.blocks.capacity() * sizeof(Block);
    total += list.held;
    total += (list.kept.capacity() + list.markerOf.capacity()) * sizeof(uint32_t) + list.more.capacity() * sizeof(uint64_t);
    total += list.texts.capacity() * sizeof(List::TextSeen);
  }
  return total;
}

template <class Line>
void TReportManager::EmitReport(Line&& line) const {
  line("Corvane Design System: PADS PowerPCB To Vexmoor Translator Report");

  std::string text = "PCB ASCII File : ";
  text += shownName_;
  line(text);

  const std::time_t now = std::time(nullptr);
  std::tm local{};
#if defined(_WIN32)
  localtime_s(&local, &now);
#else
  localtime_r(&now, &local);
#endif
  char date[64] = {};
  char time[64] = {};
  std::strftime(date, sizeof date, "%x", &local);
  std::strftime(time, sizeof time, "%X", &local);
  line(std::string("Date           : ") + date);
  line(std::string("Time           : ") + time);
  line("");
  line("");

  const auto listed = [&](MessageKind kind) {
    ForEach(kind, thresholds_[Index(kind)], [&](std::string_view message, DetailLevel) { line(message); });
  };
  const auto heading = [&](MessageKind kind) {
    text = kHeadings[Index(kind)];
    AppendNumber(text, CountMessages(kind));
    line(text);
  };
  for (MessageKind kind : {MessageKind::LoadError, MessageKind::ImportError, MessageKind::LoadWarning,
                           MessageKind::ImportWarning}) {
    heading(kind);
    listed(kind);
    line("");
  }
  for (MessageKind kind : {MessageKind::LoadEvent, MessageKind::ImportEvent}) {
    if (thresholds_[Index(kind)] > 0) heading(kind);
    listed(kind);
    if (kind == MessageKind::LoadEvent) line("");
  }
}

void TReportManager::BuildReport(std::vector<std::string>& lines) const {
  EmitReport([&](std::string_view line) { lines.emplace_back(line); });
}

bool TReportManager::WriteReport(std::ostream& out) const {
  EmitReport([&](std::string_view line) {
    out.write(line.data(), static_cast<std::streamsize>(line.size()));
    out.write("\r\n", 2);
  });
  out.flush();
  return static_cast<bool>(out);
}

void TReportManager::BuildReportText(std::string& text) const {
  EmitReport([&](std::string_view line) {
    text += line;
    text += "\r\n";
  });
}

}  // namespace kestrane
