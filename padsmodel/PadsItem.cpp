#include "padsmodel/PadsItem.h"

#include "padsmodel/PadsFile.h"

#include <bit>
#include <chrono>
#include <cstring>
#include <random>

namespace kestrane {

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

bool NameLess(std::string_view a, std::string_view b) noexcept {
  // Character by character: names that are sorted differ early, mostly in characters of the same case.
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    if (a[i] == b[i]) continue;
    const unsigned char fa = FoldedChar(a[i]);
    const unsigned char fb = FoldedChar(b[i]);
    if (fa != fb) return fa < fb;
  }
  if (a.size() != b.size()) return a.size() < b.size();
  // Names equal but for case never share a unique list; this only keeps the order total.
  return a < b;
}

namespace {

// The index's hash is keyed by two numbers drawn afresh in every process: names chosen to fall on one
// slot (a file of 100,000 decals that all probe the same run) can only be chosen knowing the keys.
struct HashKeys {
  uint64_t first;
  uint64_t second;
};

HashKeys DrawHashKeys() noexcept {
  uint64_t a = 0x9e3779b97f4a7c15ull;
  uint64_t b = 0xc2b2ae3d27d4eb4full;
  try {
    std::random_device device;
    a ^= (uint64_t{device()} << 32) | device();
    b ^= (uint64_t{device()} << 32) | device();
  } catch (...) {
    // Without a random device, the clock and where this process was loaded still differ between runs.
  }
  a ^= static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  b ^= static_cast<uint64_t>(reinterpret_cast<uintptr_t>(&a));
  // Odd multipliers: a key of zero would make a step of the mix lose its input.
  return {a | 1, b | 1};
}

const HashKeys kHashKeys = DrawHashKeys();

// The high and low halves of the full product, folded: every bit of either factor reaches every bit.
inline uint64_t Mix(uint64_t a, uint64_t b) noexcept {
  __extension__ using Wide = unsigned __int128;
  const Wide product = static_cast<Wide>(a) * b;
  return static_cast<uint64_t>(product) ^ static_cast<uint64_t>(product >> 64);
}

}  // namespace

size_t TCaseInsensitiveIndex::Hash(std::string_view name) noexcept {
  using namespace folding;
  const char* p = name.data();
  size_t n = name.size();
  uint64_t h = kHashKeys.first ^ n;
  // Eight characters at a time, letter case folded; the last part is padded with zeros (the length,
  // mixed in first, keeps "a" and "a\0" apart).
  for (; n >= 8; p += 8, n -= 8) h = Mix(FoldWord(WordAt(p)) ^ kHashKeys.first, h ^ kHashKeys.second);
  if (n > 0) {
    uint64_t w = 0;
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(&w, p, n);
    } else {
      for (size_t i = 0; i < n; ++i) w |= uint64_t{static_cast<unsigned char>(p[i])} << (8 * i);
    }
    h = Mix(FoldWord(w) ^ kHashKeys.first, h ^ kHashKeys.second);
  }
  return static_cast<size_t>(Mix(h, kHashKeys.second));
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
