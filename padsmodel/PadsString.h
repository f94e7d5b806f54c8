#pragma once
// TShortString: a text field of the design model, at most 255 characters (longer text is cut when it is
// stored), eight bytes in place.
//
// A large board holds millions of route corners, each with several text fields that are nearly always
// empty or a few characters long ("CW", "S", a short via name), and tens of thousands of pin names like
// "U1331.6". A std::string would spend 32 bytes on each of them. Texts of up to seven characters
// therefore live inside the eight bytes; longer ones in one heap block laid out as a length byte, the
// characters and a terminating zero.
//
// Byte 7 tells the forms apart. In place it is 7 minus the length, so that a text of seven characters
// ends on it as on its zero (all eight bytes zero is the empty text, which is why a text of seven whose
// first character is a zero goes to the heap). With its top bit set the bytes hold the block's address
// shifted right by three (blocks are whole 64-bit words, so nothing is lost), which leaves that byte's
// top bits free for the flags whatever the platform's addresses look like.

#include <bit>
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
  // A copy always holds its own text, also of a string that refers to another's.
  TShortString(const TShortString& other) { Assign(other.view()); }
  TShortString(TShortString&& other) noexcept {
    std::memcpy(raw_, other.raw_, sizeof raw_);
    std::memset(other.raw_, 0, sizeof other.raw_);
  }
  ~TShortString() {
    if (OwnsBlock()) ReleaseBlock();
  }

  TShortString& operator=(const TShortString& other);
  TShortString& operator=(TShortString&& other) noexcept;
  TShortString& operator=(std::string_view text) {
    Assign(text);
    return *this;
  }
  TShortString& operator=(const char* text) { return *this = std::string_view(text); }
  TShortString& operator=(const std::string& text) { return *this = std::string_view(text); }

  // Takes the text of `owner` without a copy of a long text: this string then refers to owner's block,
  // so owner must keep that text, unchanged, while this string (or one moved from it) lives. For a text
  // that thousands of fields repeat, such as the via name of route corners.
  void ReferTo(const TShortString& owner) noexcept;

  std::string_view view() const noexcept { return std::string_view(data(), size()); }
  operator std::string_view() const noexcept { return view(); }  // NOLINT: implicit on purpose
  std::string str() const { return std::string(view()); }
  const char* data() const noexcept {
    return IsInline() ? reinterpret_cast<const char*>(raw_) : reinterpret_cast<const char*>(Block() + 1);
  }
  const char* c_str() const noexcept { return data(); }
  size_t size() const noexcept {
    const unsigned char last = raw_[7];
    if (last == 0) return raw_[0] == 0 ? 0 : InlineCapacity;
    if ((last & kBlockFlag) == 0) return InlineCapacity - last;
    return Block()[0];
  }
  size_t length() const noexcept { return size(); }
  bool empty() const noexcept { return size() == 0; }
  void clear() noexcept { Release(); }
  // Whether the text lives in a heap block of this string's own (it is longer than fits in place).
  bool OwnsBlock() const noexcept { return (raw_[7] & (kBlockFlag | kReferFlag)) == kBlockFlag; }

  friend bool operator==(const TShortString& a, const TShortString& b) noexcept { return a.view() == b.view(); }
  friend bool operator==(const TShortString& a, std::string_view b) noexcept { return a.view() == b; }
  friend bool operator==(const TShortString& a, const char* b) noexcept { return a.view() == std::string_view(b); }
  friend bool operator==(const TShortString& a, const std::string& b) noexcept { return a.view() == b; }

  friend std::string operator+(std::string a, const TShortString& b) { return a.append(b.view()); }
  friend std::string operator+(const char* a, const TShortString& b) { return std::string(a).append(b.view()); }
  friend std::string operator+(const TShortString& a, std::string_view b) { return a.str().append(b); }
  friend std::string operator+(const TShortString& a, const char* b) { return a.str().append(b); }

 private:
  static constexpr size_t InlineCapacity = 7;
  static constexpr unsigned char kBlockFlag = 0x80;  // byte 7: the bytes hold a block's address
  static constexpr unsigned char kReferFlag = 0x40;  // byte 7: ... of a block another string owns
  static constexpr uint64_t kAddressBits = (uint64_t{1} << 61) - 1;

  void Assign(std::string_view text);
  void Release() noexcept {
    if (OwnsBlock()) ReleaseBlock();
    std::memset(raw_, 0, sizeof raw_);
  }
  void ReleaseBlock() noexcept;  // frees the heap block (the text is long)
  bool IsInline() const noexcept { return (raw_[7] & kBlockFlag) == 0; }
  // The eight bytes as a number whose top byte is byte 7.
  uint64_t Bits() const noexcept {
    uint64_t bits = 0;
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(&bits, raw_, sizeof bits);
    } else {
      for (size_t i = 0; i < sizeof raw_; ++i) bits |= uint64_t{raw_[i]} << (8 * i);
    }
    return bits;
  }
  const unsigned char* Block() const noexcept {
    return reinterpret_cast<const unsigned char*>(static_cast<uintptr_t>((Bits() & kAddressBits) << 3));
  }
  void SetBlock(const unsigned char* block, unsigned char flags) noexcept {
    const uint64_t bits = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(block)) >> 3;
    for (size_t i = 0; i < sizeof raw_; ++i) raw_[i] = static_cast<unsigned char>(bits >> (8 * i));
    raw_[7] |= flags;
  }
  static_assert(sizeof(uintptr_t) <= sizeof(uint64_t), "a block address must fit in the eight bytes");

  // The text and its zero (byte 7 the length tag), or a block address and the flags (see above).
  alignas(8) unsigned char raw_[8] = {};
};

std::ostream& operator<<(std::ostream& out, const TShortString& text);

// ---- Texts compared as PADS files spell names and keywords: ASCII letter case does not count, every other
// byte must agree. The one comparison of the model, the reader and the file recognition.

// The character with an ASCII capital made small; every other byte stays.
constexpr unsigned char FoldedChar(char c) noexcept {
  const auto u = static_cast<unsigned char>(c);
  return u >= 'A' && u <= 'Z' ? static_cast<unsigned char>(u + ('a' - 'A')) : u;
}
namespace folding {

inline constexpr uint64_t kEveryByte = 0x0101010101010101ull;
inline constexpr uint64_t kTopBits = 0x8080808080808080ull;

// Up to eight characters as a number, the first in the lowest byte.
inline uint64_t WordAt(const char* p) noexcept {
  uint64_t w;
  std::memcpy(&w, p, sizeof w);
  return w;
}
inline uint64_t HalfWordAt(const char* p) noexcept {
  uint32_t w;
  std::memcpy(&w, p, sizeof w);
  return w;
}
// FoldedChar on eight characters at once: a byte that is 'A' to 'Z' gains 0x20, every other stays.
inline uint64_t FoldWord(uint64_t w) noexcept {
  const uint64_t low = w & ~kTopBits;  // adding to seven bits cannot carry into the next byte
  const uint64_t fromA = low + (0x80 - 'A') * kEveryByte;
  const uint64_t pastZ = low + (0x80 - 'Z' - 1) * kEveryByte;
  const uint64_t upper = fromA & ~pastZ & ~w & kTopBits;
  return w | (upper >> 2);
}

}  // namespace folding

// Whether n characters at a and at b agree, letter case aside.
//
// Eight at a time. A last part shorter than eight is read as the word that ends with it, overlapping
// characters already compared, or for fewer than eight characters in all as two overlapping halves (or
// three single characters), so that nothing past the texts is read. Inline: the grammars compare nearly
// every token with keywords whose length the compiler knows, which leaves a load or two and a compare.
inline bool SameFoldedText(const char* a, const char* b, size_t n) noexcept {
  using namespace folding;
  if constexpr (std::endian::native != std::endian::little) {
    for (size_t i = 0; i < n; ++i)
      if (FoldedChar(a[i]) != FoldedChar(b[i])) return false;
    return true;
  } else {
    const auto same = [](uint64_t wa, uint64_t wb) { return FoldWord(wa) == FoldWord(wb); };
    if (n >= 8) {
      for (size_t i = 0; i + 8 <= n; i += 8)
        if (!same(WordAt(a + i), WordAt(b + i))) return false;
      return n % 8 == 0 || same(WordAt(a + n - 8), WordAt(b + n - 8));
    }
    if (n >= 4) {
      return same(HalfWordAt(a) | (HalfWordAt(a + n - 4) << 32), HalfWordAt(b) | (HalfWordAt(b + n - 4) << 32));
    }
    if (n == 0) return true;
    const auto three = [n](const char* p) {
      return uint64_t{static_cast<unsigned char>(p[0])} | uint64_t{static_cast<unsigned char>(p[n / 2])} << 8 |
             uint64_t{static_cast<unsigned char>(p[n - 1])} << 16;
    };
    return same(three(a), three(b));
  }
}
// Whether two names or keywords are the same, letter case aside. Inline: most tests fail on the length.
inline bool SameName(std::string_view a, std::string_view b) noexcept {
  return a.size() == b.size() && SameFoldedText(a.data(), b.data(), a.size());
}
// Where `part` first occurs in `text` at or after `from`, letter case aside; npos when it does not. An
// empty part occurs at `from` when that lies within the text.
size_t FindText(std::string_view text, std::string_view part, size_t from = 0) noexcept;
// Whether the keyword occurs in the text, letter case aside; an empty keyword matches only an empty text.
bool ContainsText(std::string_view keyword, std::string_view text) noexcept;

}  // namespace kestrane
