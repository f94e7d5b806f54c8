#include "runtime/Parameters.h"

#include <cstring>
#include <memory>

namespace kestrane {
namespace {

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool SameName(std::string_view a, std::string_view b) {
  a = TrimParameterText(a);
  b = TrimParameterText(b);
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (UpperAscii(a[i]) != UpperAscii(b[i])) return false;
  return true;
}

struct KeptText {
  std::string text;
  TParameterList list;
  bool valid = false;
  uint64_t parses = 0;
};

KeptText& Kept() {
  static KeptText kept;
  return kept;
}

}  // namespace

std::string_view TrimParameterText(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

TParameterList TParameterList::Parse(std::string_view text) {
  TParameterList list;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('|', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view item = text.substr(start, end - start);
    const size_t equals = item.find('=');
    if (equals != std::string_view::npos) {
      std::string_view name = TrimParameterText(item.substr(0, equals));
      if (name.size() > kParameterNameLength) name = TrimParameterText(name.substr(0, kParameterNameLength));
      const std::string_view value = item.substr(equals + 1, kParameterValueLength);
      if (!name.empty())
        list.items_.emplace_back(std::string(name),
                                 value.empty() ? std::nullopt : std::optional<std::string>(std::string(value)));
    }
    start = end + 1;
  }
  return list;
}

const TParameter* TParameterList::Find(std::string_view name) const {
  for (const TParameter& p : items_)
    if (SameName(p.Name, name)) return &p;
  return nullptr;
}

TParameter* TParameterList::Find(std::string_view name) {
  for (TParameter& p : items_)
    if (SameName(p.Name, name)) return &p;
  return nullptr;
}

void TParameterList::Set(std::string_view name, std::string_view value) {
  value = TrimParameterText(value).substr(0, kParameterValueLength);
  std::optional<std::string> stored = value.empty() ? std::nullopt : std::optional<std::string>(std::string(value));
  if (TParameter* existing = Find(name)) {
    existing->Value = std::move(stored);
    return;
  }
  std::string_view trimmed = TrimParameterText(name);
  if (trimmed.size() > kParameterNameLength) trimmed = TrimParameterText(trimmed.substr(0, kParameterNameLength));
  if (trimmed.empty()) return;
  items_.emplace_back(std::string(trimmed), std::move(stored));
}

std::string TParameterList::Text() const {
  std::string out;
  for (size_t i = 0; i < items_.size(); ++i) {
    if (i > 0) out += '|';
    out += items_[i].Name;
    out += '=';
    out += items_[i].Value ? *items_[i].Value : std::string(" ");
  }
  return out;
}

bool GetParameter(const char* text, std::string_view name, std::string& value, size_t longest) {
  value.clear();
  if (text == nullptr || text[0] == '\0') return false;
  size_t length = 0;
  while (length < kParameterTextLength && text[length] != '\0') ++length;
  const std::string_view current(text, length);
  KeptText& kept = Kept();
  if (!kept.valid || current != kept.text) {
    kept.text.assign(current);
    kept.list = TParameterList::Parse(kept.text);
    kept.valid = true;
    ++kept.parses;
  }
  const TParameter* found = kept.list.Find(name);
  if (found == nullptr) return false;
  if (found->Value)
    value.assign(TrimParameterText(std::string_view(*found->Value).substr(0, longest)));
  return true;
}

uint64_t GetParameterParseCount() { return Kept().parses; }

bool SetParameter(char* buffer, size_t size, std::string_view name, std::string_view value) {
  if (buffer == nullptr || size == 0) return false;
  size_t length = 0;
  while (length < size && buffer[length] != '\0') ++length;
  TParameterList list = TParameterList::Parse(std::string_view(buffer, length));
  list.Set(name, value);
  const std::string text = list.Text();
  if (text.size() + 1 > size) return false;
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return true;
}

}  // namespace kestrane
