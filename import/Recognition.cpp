#include "import/Recognition.h"

#include <fstream>
#include <system_error>
#include <filesystem>

#include "padsmodel/PadsString.h"

namespace kestrane {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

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
  // Every comparison below ignores letter case.
  const std::string_view head = line.substr(0, kHeaderLineLength);
  if (ContainsText("POWERPCB", head)) {
    for (std::string_view version : {"V1", "V1.5", "V2", "V3.0", "V3.5"})
      if (ContainsVersionWord(head, version)) return true;
  }
  return ContainsText("PADS-PCB", head) || ContainsText("PADS2000", head) || ContainsText("PERFORM", head);
}

bool IsRecognisedPcbFile(std::string_view path) {
  std::string line;
  return ReadHeaderLine(path, line) && IsSupportedHeader(line);
}

}  // namespace kestrane
