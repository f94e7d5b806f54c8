#include "padsmodel/PadsString.h"

#include <bit>
#include <cstring>
#include <memory>
#include <ostream>

namespace kestrane {

namespace {

// A heap block is made of whole words, so its address has three clear low bits.
struct alignas(8) Word {
  unsigned char bytes[8];
};

size_t WordsFor(size_t length) { return (length + 2 + sizeof(Word) - 1) / sizeof(Word); }

}  // namespace

TShortString& TShortString::operator=(const TShortString& other) {
  if (this != &other) Assign(other.view());
  return *this;
}

TShortString& TShortString::operator=(TShortString&& other) noexcept {
  if (this != &other) {
    Release();
    std::memcpy(raw_, other.raw_, sizeof raw_);
    std::memset(other.raw_, 0, sizeof other.raw_);
  }
  return *this;
}

void TShortString::ReferTo(const TShortString& owner) noexcept {
  if (this == &owner) return;
  Release();
  if (owner.IsInline()) {
    std::memcpy(raw_, owner.raw_, sizeof raw_);
  } else {
    SetBlock(owner.Block(), kBlockFlag | kReferFlag);
  }
}

void TShortString::ReleaseBlock() noexcept {
  auto* block = const_cast<unsigned char*>(Block());
  std::allocator<Word>().deallocate(reinterpret_cast<Word*>(block), WordsFor(block[0]));
}

void TShortString::Assign(std::string_view text) {
  if (text.size() > MaxLength) text = text.substr(0, MaxLength);
  if (text.empty()) {
    Release();
    return;
  }
  if (text.size() < InlineCapacity || (text.size() == InlineCapacity && text[0] != '\0')) {
    unsigned char fresh[8] = {};
    std::memcpy(fresh, text.data(), text.size());  // text may alias this string: copy before release
    fresh[7] = static_cast<unsigned char>(InlineCapacity - text.size());
    Release();
    std::memcpy(raw_, fresh, sizeof raw_);
    return;
  }
  Word* words = std::allocator<Word>().allocate(WordsFor(text.size()));
  auto* block = reinterpret_cast<unsigned char*>(words);
  block[0] = static_cast<unsigned char>(text.size());
  std::memcpy(block + 1, text.data(), text.size());
  block[1 + text.size()] = 0;
  Release();
  SetBlock(block, kBlockFlag);
}

std::ostream& operator<<(std::ostream& out, const TShortString& text) { return out << text.view(); }

namespace {

constexpr uint64_t kEveryByte = 0x0101010101010101ull;
constexpr uint64_t kTopBits = 0x8080808080808080ull;

// Up to eight characters as a number, the first in the lowest byte.
uint64_t WordAt(const char* p) noexcept {
  uint64_t w;
  std::memcpy(&w, p, sizeof w);
  return w;
}
uint64_t HalfWordAt(const char* p) noexcept {
  uint32_t w;
  std::memcpy(&w, p, sizeof w);
  return w;
}

// Fold on eight characters at once: a byte that is 'A' to 'Z' gains 0x20, every other stays.
uint64_t FoldWord(uint64_t w) noexcept {
  const uint64_t low = w & ~kTopBits;  // adding to seven bits cannot carry into the next byte
  const uint64_t fromA = low + (0x80 - 'A') * kEveryByte;
  const uint64_t pastZ = low + (0x80 - 'Z' - 1) * kEveryByte;
  const uint64_t upper = fromA & ~pastZ & ~w & kTopBits;
  return w | (upper >> 2);
}

}  // namespace

// Eight at a time. A last part shorter than eight is read as the word that ends with it, overlapping
// characters already compared, or for fewer than eight characters in all as two overlapping halves (or
// three single characters), so that nothing past the texts is read.
bool SameFoldedText(const char* a, const char* b, size_t n) noexcept {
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

size_t FindText(std::string_view text, std::string_view part, size_t from) noexcept {
  if (part.empty()) return from <= text.size() ? from : std::string_view::npos;
  // Character by character: a keyword mostly differs from the text at its first character.
  for (size_t i = from; i + part.size() <= text.size(); ++i) {
    size_t k = 0;
    while (k < part.size() && FoldedChar(text[i + k]) == FoldedChar(part[k])) ++k;
    if (k == part.size()) return i;
  }
  return std::string_view::npos;
}

bool ContainsText(std::string_view keyword, std::string_view text) noexcept {
  if (keyword.empty()) return text.empty();
  return FindText(text, keyword) != std::string_view::npos;
}

}  // namespace kestrane
