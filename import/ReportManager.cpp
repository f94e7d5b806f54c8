#include "import/ReportManager.h"

#include <algorithm>
#include <ctime>

#include "server/ClientAPI.h"

namespace kestrane {
namespace {

// Header byte of an entry: bits 0-2 the level, bits 3-7 the form: 0 a text follows, 1 to 30 the template
// number plus one, 31 a template number follows.
constexpr uint8_t kFormText = 0;
constexpr uint8_t kFormEscape = 31;

std::vector<const MessageTemplate*>& Templates() {
  static std::vector<const MessageTemplate*> all;
  return all;
}

void PutVarint(std::vector<uint8_t>& out, uint64_t v) {
  while (v >= 0x80) {
    out.push_back(static_cast<uint8_t>(v | 0x80));
    v >>= 7;
  }
  out.push_back(static_cast<uint8_t>(v));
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

uint64_t ZigZag(int64_t v) { return (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63); }
int64_t UnZigZag(uint64_t v) { return static_cast<int64_t>(v >> 1) ^ -static_cast<int64_t>(v & 1); }
// Wrapping arithmetic, so that any two values round-trip without signed overflow.
int64_t Difference(int64_t a, int64_t b) { return static_cast<int64_t>(static_cast<uint64_t>(a) - static_cast<uint64_t>(b)); }
int64_t Sum(int64_t a, int64_t b) { return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b)); }

const char* const kHeadings[kMessageKindCount] = {
    "Load Event List :", "Load Warnings : ", "Load Errors : ",
    "Import Event List :", "Import Warnings : ", "Import Errors : ",
};

}  // namespace

MessageTemplate::MessageTemplate(const char* format) : format_(format) {
  auto& all = Templates();
  id_ = static_cast<uint32_t>(all.size());
  all.push_back(this);
}

const MessageTemplate* MessageTemplate::FromId(uint32_t id) {
  const auto& all = Templates();
  return id < all.size() ? all[id] : nullptr;
}

std::string FormatTemplate(const MessageTemplate& tmpl, int64_t first, int64_t second) {
  std::string out;
  for (const char* p = tmpl.Format(); *p != '\0'; ++p) {
    if (p[0] == '%' && (p[1] == '1' || p[1] == '2')) {
      out += std::to_string(p[1] == '1' ? first : second);
      ++p;
    } else {
      out += *p;
    }
  }
  if (out.size() > kMaxMessageLength) out.resize(kMaxMessageLength);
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
}

void TReportManager::SetThreshold(MessageKind kind, DetailLevel level) {
  thresholds_[Index(kind)] = std::min(level, kMaxDetailLevel);
}

void TReportManager::Count(List& list, DetailLevel level) {
  ++list.entries;
  if (level <= kMaxDetailLevel) ++list.counts[level];
}

void TReportManager::Add(MessageKind kind, std::string_view text, DetailLevel level) {
  List& list = lists_[Index(kind)];
  level = std::min(level, kMaxDetailLevel);
  text = text.substr(0, kMaxMessageLength);
  list.bytes.push_back(static_cast<uint8_t>(level | (kFormText << 3)));
  PutVarint(list.bytes, text.size());
  list.bytes.insert(list.bytes.end(), text.begin(), text.end());
  if (text.empty())
    ++list.entries;
  else
    Count(list, level);
}

void TReportManager::AddTemplated(MessageKind kind, DetailLevel level, const MessageTemplate& tmpl,
                                  int64_t first, int64_t second) {
  List& list = lists_[Index(kind)];
  level = std::min(level, kMaxDetailLevel);
  const uint32_t id = tmpl.Id();
  if (id + 1 < kFormEscape) {
    list.bytes.push_back(static_cast<uint8_t>(level | ((id + 1) << 3)));
  } else {
    list.bytes.push_back(static_cast<uint8_t>(level | (kFormEscape << 3)));
    PutVarint(list.bytes, id);
  }
  PutVarint(list.bytes, ZigZag(Difference(first, list.lastFirst)));
  PutVarint(list.bytes, ZigZag(Difference(second, list.lastSecond)));
  list.lastFirst = first;
  list.lastSecond = second;
  Count(list, level);
}

template <class Visit>
void TReportManager::ForEach(MessageKind kind, Visit&& visit) const {
  const List& list = lists_[Index(kind)];
  const uint8_t* p = list.bytes.data();
  const uint8_t* const end = p + list.bytes.size();
  int64_t first = 0;
  int64_t second = 0;
  while (p < end) {
    const uint8_t header = *p++;
    const auto level = static_cast<DetailLevel>(header & 7);
    const uint8_t form = header >> 3;
    if (form == kFormText) {
      const auto length = static_cast<size_t>(GetVarint(p, end));
      const size_t available = static_cast<size_t>(end - p);
      const size_t n = std::min(length, available);
      visit(std::string_view(reinterpret_cast<const char*>(p), n), level);
      p += n;
      continue;
    }
    const uint32_t id = form == kFormEscape ? static_cast<uint32_t>(GetVarint(p, end)) : form - 1u;
    first = Sum(first, UnZigZag(GetVarint(p, end)));
    second = Sum(second, UnZigZag(GetVarint(p, end)));
    const MessageTemplate* tmpl = MessageTemplate::FromId(id);
    const std::string text = tmpl ? FormatTemplate(*tmpl, first, second) : std::string();
    visit(std::string_view(text), level);
  }
}

void TReportManager::ClearMessages() {
  for (List& list : lists_) list = List{};
}

int32_t TReportManager::CountMessages(MessageKind kind) const {
  const List& list = lists_[Index(kind)];
  int64_t total = 0;
  for (int level = 0; level <= thresholds_[Index(kind)]; ++level) total += list.counts[level];
  return static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX));
}

std::vector<std::pair<std::string, DetailLevel>> TReportManager::Messages(MessageKind kind) const {
  std::vector<std::pair<std::string, DetailLevel>> out;
  ForEach(kind, [&](std::string_view text, DetailLevel level) { out.emplace_back(std::string(text), level); });
  return out;
}

size_t TReportManager::MemoryUsed() const {
  size_t total = sizeof(*this);
  for (const List& list : lists_) total += list.bytes.capacity();
  return total;
}

void TReportManager::AppendListed(MessageKind kind, std::vector<std::string>& lines) const {
  const DetailLevel threshold = thresholds_[Index(kind)];
  ForEach(kind, [&](std::string_view text, DetailLevel level) {
    if (level <= threshold) lines.emplace_back(text);
  });
}

void TReportManager::BuildReport(std::vector<std::string>& lines) const {
  lines.emplace_back("Corvane Design System: PADS PowerPCB To Vexmoor Translator Report");

  char name[kClientPathSize] = {};
  clientapi::ClientAPI_ExtractFileNameFromPath(fileName_.c_str(), name);
  name[kClientPathSize - 1] = '\0';
  lines.emplace_back(std::string("PCB ASCII File : ") + name);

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
  lines.emplace_back(std::string("Date           : ") + date);
  lines.emplace_back(std::string("Time           : ") + time);
  lines.emplace_back();
  lines.emplace_back();

  for (MessageKind kind : {MessageKind::LoadError, MessageKind::ImportError, MessageKind::LoadWarning,
                           MessageKind::ImportWarning}) {
    lines.emplace_back(kHeadings[Index(kind)] + std::to_string(CountMessages(kind)));
    AppendListed(kind, lines);
    lines.emplace_back();
  }
  for (MessageKind kind : {MessageKind::LoadEvent, MessageKind::ImportEvent}) {
    if (thresholds_[Index(kind)] > 0)
      lines.emplace_back(kHeadings[Index(kind)] + std::to_string(CountMessages(kind)));
    AppendListed(kind, lines);
    if (kind == MessageKind::LoadEvent) lines.emplace_back();
  }
}

}  // namespace kestrane
