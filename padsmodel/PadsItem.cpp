#include "padsmodel/PadsItem.h"

#include <bit>
#include <cstring>

#include "padsmodel/PadsFile.h"

namespace kestrane {

namespace {

constexpr unsigned char Fold(char c) noexcept {
  const auto u = static_cast<unsigned char>(c);
  return u >= 'A' && u <= 'Z' ? static_cast<unsigned char>(u + ('a' - 'A')) : u;
}

}  // namespace

double UnitFactorFor(uint8_t units) {
  switch (units) {
    case PadsUnits::Basic:
      return 0.26246719160104987;
    case PadsUnits::Metric:
      return 393700.7874015748;
    case PadsUnits::Inches:
      return 10000000.0;
    default:
      return 10000.0;
  }
}

namespace {

constexpr uint64_t kEveryByte = 0x0101010101010101ull;
constexpr uint64_t kTopBits = 0x8080808080808080ull;

// Up to eight characters as a number, the first in the lowest byte.
uint64_t Word(const char* p) noexcept {
  uint64_t w;
  std::memcpy(&w, p, sizeof w);
  return w;
}
uint64_t HalfWord(const char* p) noexcept {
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

// Whether the first n characters of a and b agree once folded.
//
// Eight at a time. A last part shorter than eight is read as the word that ends with it, overlapping
// characters already compared, or for fewer than eight characters in all as two overlapping halves (or
// three single characters), so that nothing past the texts is read.
bool FoldedEqual(const char* a, const char* b, size_t n) noexcept {
  if constexpr (std::endian::native != std::endian::little) {
    for (size_t i = 0; i < n; ++i)
      if (Fold(a[i]) != Fold(b[i])) return false;
    return true;
  } else {
    const auto same = [](uint64_t wa, uint64_t wb) { return FoldWord(wa) == FoldWord(wb); };
    if (n >= 8) {
      for (size_t i = 0; i + 8 <= n; i += 8)
        if (!same(Word(a + i), Word(b + i))) return false;
      return n % 8 == 0 || same(Word(a + n - 8), Word(b + n - 8));
    }
    if (n >= 4) return same(HalfWord(a) | (HalfWord(a + n - 4) << 32), HalfWord(b) | (HalfWord(b + n - 4) << 32));
    if (n == 0) return true;
    const auto three = [n](const char* p) {
      return uint64_t{static_cast<unsigned char>(p[0])} | uint64_t{static_cast<unsigned char>(p[n / 2])} << 8 |
             uint64_t{static_cast<unsigned char>(p[n - 1])} << 16;
    };
    return same(three(a), three(b));
  }
}

}  // namespace

bool SameFoldedText(const char* a, const char* b, size_t n) noexcept { return FoldedEqual(a, b, n); }

bool NameLess(std::string_view a, std::string_view b) noexcept {
  // Character by character: names that are sorted differ early, mostly in characters of the same case.
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    if (a[i] == b[i]) continue;
    const unsigned char fa = Fold(a[i]);
    const unsigned char fb = Fold(b[i]);
    if (fa != fb) return fa < fb;
  }
  if (a.size() != b.size()) return a.size() < b.size();
  // Names equal but for case never share a unique list; this only keeps the order total.
  return a < b;
}

size_t TCaseInsensitiveIndex::Hash(std::string_view name) noexcept {
  uint64_t h = 1469598103934665603ull;
  for (char c : name) {
    h ^= Fold(c);
    h *= 1099511628211ull;
  }
  return static_cast<size_t>(h ^ (h >> 29));
}

void TPadsReuseSuffix::SetReuseField1(std::string_view text) {
  if (!words_) words_ = std::make_unique<std::pair<TShortString, TShortString>>();
  words_->first = text;
}

void TPadsReuseSuffix::SetReuseField2(std::string_view text) {
  if (!words_) words_ = std::make_unique<std::pair<TShortString, TShortString>>();
  words_->second = text;
}

bool TPADSItem::MatchesScope(const TPadsScope&) const { return false; }

const TPadsFileStructure* GetFileStructure(const TPADSItem* item) noexcept {
  // The model is a few levels deep; the bound only guards against a chain that never ends.
  for (int depth = 0; item != nullptr && depth < 64; ++depth) {
    if (const TPadsFileStructure* root = item->AsFileStructure()) return root;
    item = item->GetOwner();
  }
  return nullptr;
}

}  // namespace kestrane
