#include "padsmodel/PadsString.h"

#include <cstring>
#include <memory>
#include <ostream>

namespace kestrane {

namespace {

using Word = std::uint64_t;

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

void TShortString::ReleaseBlock() noexcept {
  unsigned char* block = nullptr;
  std::memcpy(&block, raw_, sizeof block);
  std::allocator<Word>().deallocate(reinterpret_cast<Word*>(block), WordsFor(block[0]));
}

void TShortString::Assign(std::string_view text) {
  if (text.size() > MaxLength) text = text.substr(0, MaxLength);
  if (text.empty()) {
    Release();
    return;
  }
  if (text.size() <= InlineCapacity) {
    unsigned char fresh[8] = {};
    fresh[0] = static_cast<unsigned char>((text.size() << 1) | 1u);
    std::memcpy(fresh + 1, text.data(), text.size());  // text may alias this string: copy before release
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
  std::memcpy(raw_, &block, sizeof block);
}

std::ostream& operator<<(std::ostream& out, const TShortString& text) { return out << text.view(); }

}  // namespace kestrane
