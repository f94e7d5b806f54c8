#include "import/Recognition.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "padsreader/Dialect.h"

namespace kestrane {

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
  return DialectOfHeader(line.substr(0, kHeaderLineLength)).Accepted;
}

bool IsRecognisedPcbFile(std::string_view path) {
  std::string line;
  return ReadHeaderLine(path, line) && IsSupportedHeader(line);
}

}  // namespace kestrane
