#pragma once
// TShortString: a text field of the design model, at most 255 characters (longer text is cut when it is
// stored), eight bytes in place.
//
// A large board holds millions of route corners, each with several text fields that are nearly always
// empty or a few characters long ("CW", "S", a short via name). A std::string would spend 32 bytes on each
// of them. Texts of up to six characters therefore live inside the eight bytes; longer ones in one heap
// block laid out as a length byte, the characters and a terminating zero.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iosfwd>
#include <string>
#include <string_view>

namespace kestrane {

class TShortString {
 public:
  static constexpr size_t MaxLength = 255;

  TShortString() noexcept = default;
  TShortString(std::string_view text) { Assign(text); }             // NOLINT: implicit, like std::string
  TShortString(const char* text) { Assign(std::string_view(text)); }  // NOLINT
  TShortString(const std::string& text) { Assign(text); }           // NOLINT
  TShortString(const TShortString& other) { Assign(other.view()); }
  TShortString(TShortString&& other) noexcept {
    std::memcpy(raw_, other.raw_, sizeof raw_);
    std::memset(other.raw_, 0, sizeof other.raw_);
  }
  ~TShortString() {
    if (!IsInline() && !IsEmptyPointer()) ReleaseBlock();
  }

  TShortString& operator=(const TShortString& other);
  TShortString& operator=(TShortString&& other) noexcept;
  TShortString& operator=(std::string_view text) {
    Assign(text);
    return *this;
  }
  TShortString& operator=(const char* text) { return *this = std::string_view(text); }
  TShortString& operator=(const std::string& text) { return *this = std::string_view(text); }

  std::string_view view() const noexcept { return std::string_view(data(), size()); }
  operator std::string_view() const noexcept { return view(); }  // NOLINT: implicit on purpose
  std::string str() const { return std::string(view()); }
  const char* data() const noexcept {
    if (IsInline()) return reinterpret_cast<const char*>(raw_ + 1);
    const unsigned char* block = Block();
    return block == nullptr ? "" : reinterpret_cast<const char*>(block + 1);
  }
  const char* c_str() const noexcept { return data(); }
  size_t size() const noexcept {
    if (IsInline()) return raw_[0] >> 1;
    const unsigned char* block = Block();
    return block == nullptr ? 0 : block[0];
  }
  size_t length() const noexcept { return size(); }
  bool empty() const noexcept { return size() == 0; }
  void clear() noexcept { Release(); }
  // Whether the text lives in a heap block (it is longer than fits in place).
  bool OwnsBlock() const noexcept { return !IsInline() && !IsEmptyPointer(); }

  friend bool operator==(const TShortString& a, const TShortString& b) noexcept { return a.view() == b.view(); }
  friend bool operator==(const TShortString& a, std::string_view b) noexcept { return a.view() == b; }
  friend bool operator==(const TShortString& a, const char* b) noexcept { return a.view() == std::string_view(b); }
  friend bool operator==(const TShortString& a, const std::string& b) noexcept { return a.view() == b; }

  friend std::string operator+(std::string a, const TShortString& b) { return a.append(b.view()); }
  friend std::string operator+(const char* a, const TShortString& b) { return std::string(a).append(b.view()); }
  friend std::string operator+(const TShortString& a, std::string_view b) { return a.str().append(b); }
  friend std::string operator+(const TShortString& a, const char* b) { return a.str().append(b); }

 private:
  static constexpr size_t InlineCapacity = 6;  // byte 0 is the tag, the text and its zero follow
  void Assign(std::string_view text);
  void Release() noexcept {
    if (!IsInline() && !IsEmptyPointer()) ReleaseBlock();
    std::memset(raw_, 0, sizeof raw_);
  }
  void ReleaseBlock() noexcept;  // frees the heap block (the text is long)
  bool IsInline() const noexcept { return (raw_[0] & 1u) != 0; }
  bool IsEmptyPointer() const noexcept {
    uint64_t bits = 0;
    std::memcpy(&bits, raw_, sizeof bits);
    return bits == 0;
  }
  const unsigned char* Block() const noexcept {
    const unsigned char* block = nullptr;
    std::memcpy(&block, raw_, sizeof block);
    return block;
  }

  // Either a tag byte (bit 0 set, length in the upper bits) followed by the text, or a pointer to a heap
  // block (its low bit is always clear: the block is allocated as 64-bit words), or all zero for empty.
  alignas(8) unsigned char raw_[8] = {};
};

std::ostream& operator<<(std::ostream& out, const TShortString& text);

}  // namespace kestrane
