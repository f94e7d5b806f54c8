#include "padsmodel/PadsItem.h"

#include "padsmodel/PadsFile.h"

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

size_t TCaseInsensitiveIndex::Hash(std::string_view name) noexcept {
  uint64_t h = 1469598103934665603ull;
  for (char c : name) {
    h ^= FoldedChar(c);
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
