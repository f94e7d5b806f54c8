#include "import/Recognition.h"

#include <fstream>
#include <system_error>
#include <filesystem>

namespace kestrane {
namespace {

char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Finds `pattern` in `text` from `from` on, ignoring ASCII letter case.
size_t FindText(std::string_view text, std::string_view pattern, size_t from = 0) {
  if (pattern.empty()) return from <= text.size() ? from : std::string_view::npos;
  for (size_t i = from; i + pattern.size() <= text.size(); ++i) {
    size_t k = 0;
    while (k < pattern.size() && UpperAscii(text[i + k]) == UpperAscii(pattern[k])) ++k;
    if (k == pattern.size()) return i;
  }
  return std::string_view::npos;
}

bool ContainsText(std::string_view text, std::string_view pattern) {
  return FindText(text, pattern) != std::string_view::npos;
}

}  // namespace

bool ContainsVersionWord(std::string_view text, std::string_view word) {
  for (size_t at = FindText(text, word); at != std::string_view::npos; at = FindText(text, word, at + 1)) {
    const size_t after = at + word.size();
    if (after >= text.size() || !IsDigit(text[after])) return true;
  }
  return false;
}

bool ReadHeaderLine(std::string_view path, std::string& line) {
  line.clear();
  if (path.empty()) return false;
  const std::filesystem::path file{std::string(path)};
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error) || error) return false;
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  // A line ends at CR or LF; only its first 255 characters are looked at.
  char c = 0;
  while (line.size() < kHeaderLineLength && in.get(c)) {
    if (c == '\r' || c == '\n') break;
    line += c;
  }
  return !in.bad();
}

bool IsSupportedHeader(std::string_view line) {
  std::string upper(line.substr(0, kHeaderLineLength));
  for (char& c : upper) c = UpperAscii(c);
  if (ContainsText(upper, "POWERPCB")) {
    for (std::string_view version : {"V1", "V1.5", "V2", "V3.0", "V3.5"})
      if (ContainsVersionWord(upper, version)) return true;
  }
  return ContainsText(upper, "PADS-PCB") || ContainsText(upper, "PADS2000") || ContainsText(upper, "PERFORM");
}

bool IsRecognisedPcbFile(std::string_view path) {
  std::string line;
  return ReadHeaderLine(path, line) && IsSupportedHeader(line);
}

}  // namespace kestrane
