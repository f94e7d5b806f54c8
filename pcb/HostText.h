#pragma once
// A text buffer for one char* field of a host record exchange: written zero-terminated and bounded, read
// back without trusting the host to have terminated it.
//
// Only the text and its terminator are written, never the whole buffer: a component exchange passes eight
// of them, and the host reads a text no further than its terminator. The last byte is kept zero as well,
// so that a scan of the buffer ends inside it whatever the host leaves there.

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <string_view>

#include "hostapi/PcbApiTable.h"

namespace kestrane {

class THostText {
 public:
  THostText() {
    buffer_.front() = '\0';
    buffer_.back() = '\0';
  }
  explicit THostText(std::string_view text) {
    buffer_.back() = '\0';
    Set(text);
  }

  void Set(std::string_view text) {
    size_t const n = std::min(text.size(), buffer_.size() - 1);
    if (n != 0) std::memcpy(buffer_.data(), text.data(), n);  // most source links are empty
    buffer_[n] = '\0';
  }
  char* Data() { return buffer_.data(); }

  // The text up to its terminator (or the whole buffer but the last byte), at most maxLength characters.
  std::string Get(size_t maxLength) const {
    if (buffer_.front() == '\0') return {};
    size_t const limit = buffer_.size() - 1;
    const void* end = std::memchr(buffer_.data(), '\0', limit);
    size_t n = end ? static_cast<size_t>(static_cast<const char*>(end) - buffer_.data()) : limit;
    return std::string(buffer_.data(), std::min(n, maxLength));
  }

 private:
  std::array<char, kPcbApiTextSize> buffer_;  // not cleared: see above
};

// The first maxLength characters of a text, for fields that the host keeps shorter than a buffer.
inline std::string Bounded(std::string_view text, size_t maxLength) {
  return std::string(text.substr(0, std::min(text.size(), maxLength)));
}

}  // namespace kestrane
