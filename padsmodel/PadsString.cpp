#include "padsmodel/PadsString.h"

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
