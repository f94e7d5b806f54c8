#include "padsreader/Lexer.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "report/ReportManager.h"

namespace kestrane {
namespace {

// Character classes of the scanning loops: one table lookup per character answers every test a loop makes
// (blank, end of a token, line end, odd character, digit) without a chain of comparisons.
constexpr uint8_t kBlank = 1;    // passed between tokens
constexpr uint8_t kEnds = 2;     // ends a token
constexpr uint8_t kLineEnd = 4;  // CR or LF
constexpr uint8_t kOdd = 8;      // outside the characters the PADS tools write
constexpr uint8_t kDigit = 16;   // '0' to '9'

constexpr std::array<uint8_t, 256> MakeClasses() {
  std::array<uint8_t, 256> c{};
  for (int i = 0; i < 256; ++i) {
    if (i < 32 || i > 126) c[i] = kOdd;
    if (i >= '0' && i <= '9') c[i] = kDigit;
  }
  // A stray end-of-file mark inside the file is passed like a blank: it would end a token without
  // being passed itself, and nothing would move past it.
  for (int i : {0, 9, 26, 32}) c[i] = kBlank | kEnds;
  c[10] = c[13] = kEnds | kLineEnd;
  return c;
}
constexpr std::array<uint8_t, 256> kClass = MakeClasses();

inline uint8_t ClassOf(char ch) { return kClass[static_cast<unsigned char>(ch)]; }

struct HeaderEntry {
  std::string_view text;
  uint8_t type;
};
constexpr HeaderEntry kHeaders[] = {
    {"*PCB*", section::Pcb},         {"*TEXT*", section::Text},
    {"*LINES*", section::Lines},     {"*CLUSTER*", section::Cluster},
    {"*VIA*", section::Via},         {"*PARTDECAL*", section::PartDecal},
    {"*PARTTYPE*", section::PartType}, {"*PART*", section::Part},
    {"*JUMPER*", section::Jumper},   {"*CONNECTION*", section::Connection},
    {"*ROUTE*", section::Route},     {"*MISC*", section::Misc},
    {"*POUR*", section::Pour},       {"*TESTPOINT*", section::TestPoint},
    {"*NET*", section::Net},         {"*REUSE*", section::Reuse},
    {"*END*", section::End},
};

}  // namespace

uint8_t SectionTypeOfHeader(std::string_view token) {
  if (token.size() < 5 || token.front() != '*' || token.back() != '*') return 0;
  for (const HeaderEntry& h : kHeaders) {
    if (h.text == token) return h.type;
  }
  return 0;
}

bool ParseIntegerToken(std::string_view t, int32_t& value) {
  size_t i = 0;
  bool negative = false;
  if (!t.empty() && (t[0] == '+' || t[0] == '-')) {
    negative = t[0] == '-';
    i = 1;
  }
  if (i == t.size()) return false;
  int64_t v = 0;
  for (; i < t.size(); ++i) {
    const unsigned d = static_cast<unsigned char>(t[i]) - unsigned{'0'};
    if (d > 9) return false;
    v = v * 10 + d;
    if (v > int64_t{2147483648}) return false;
  }
  if (negative) v = -v;
  if (v > INT32_MAX) return false;
  value = static_cast<int32_t>(v);
  return true;
}

bool ParseNumberToken(std::string_view t, double& value) {
  // The grammar is checked here, so that "inf", "nan", hexadecimal forms and partial conversions are
  // refused whatever the conversion routine would accept.
  size_t i = 0;
  if (!t.empty() && (t[0] == '+' || t[0] == '-')) i = 1;
  size_t intDigits = 0, fracDigits = 0;
  int magnitude = 0;  // decimal exponent of the first significant digit, before the written exponent
  bool significant = false;
  while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
    if (t[i] != '0' || significant) {
      if (!significant) magnitude = -1;
      significant = true;
      ++magnitude;
    }
    ++i;
    ++intDigits;
  }
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
      if (!significant) {
        --magnitude;
        if (t[i] != '0') significant = true;
      }
      ++i;
      ++fracDigits;
    }
  }
  if (intDigits + fracDigits == 0) return false;
  long exponent = 0;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    bool negExp = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) negExp = t[i++] == '-';
    if (i == t.size()) return false;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
      if (exponent < 100000) exponent = exponent * 10 + (t[i] - '0');
      ++i;
    }
    if (negExp) exponent = -exponent;
  }
  if (i != t.size()) return false;
  std::string_view digits = t.substr(t[0] == '+' ? 1 : 0);
  double v = 0;
  const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
  if (ec == std::errc::result_out_of_range) {
    // Too small to hold is zero; too large is no number.
    if (significant && magnitude + exponent > 0) return false;
    v = t[0] == '-' ? -0.0 : 0.0;
  } else if (ec != std::errc() || ptr != digits.data() + digits.size()) {
    return false;
  }
  value = v;
  return true;
}

TokenKind ParseNumericToken(std::string_view token, int32_t& integer, double& number) {
  if (ParseIntegerToken(token, integer)) {
    number = integer;
    return TokenKind::Integer;
  }
  return ParseNumberToken(token, number) ? TokenKind::Number : TokenKind::None;
}

TPadsLexer::TPadsLexer() { Close(); }

TPadsLexer::~TPadsLexer() { Close(); }

void TPadsLexer::KeepToken() {
  if (tokenData_ >= storage_.data() && tokenData_ < storage_.data() + storage_.size()) {
    std::memmove(token_.data(), tokenData_, tokenLength_);
    tokenData_ = token_.data();
  }
}

void TPadsLexer::Close() {
  KeepToken();
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
  ReplaceBlock([this] {
    storage_.assign(1, '\n');
    buffer_ = p_ = storage_.data();
    end_ = buffer_;
    base_ = 0;
  });
}

bool TPadsLexer::OpenFile(std::string_view path) {
  Close();
  fileName_.assign(path);
  if (path.empty()) return false;
  std::error_code ec;
  if (std::filesystem::is_directory(std::filesystem::path(fileName_), ec)) return false;
  file_ = std::fopen(fileName_.c_str(), "rb");
  if (file_ == nullptr) return false;
  ReplaceBlock([this] {
    storage_.assign(kBlockSize + 1, '\n');
    buffer_ = p_ = end_ = storage_.data();
  });
  return true;
}

void TPadsLexer::OpenText(std::string_view text, std::string_view name) {
  Close();
  fileName_.assign(name);
  ReplaceBlock([this, text] {
    storage_.assign(text.begin(), text.end());
    storage_.push_back('\n');
    buffer_ = p_ = storage_.data();
    end_ = buffer_ + text.size();
  });
}

bool TPadsLexer::Refill() {
  if (file_ == nullptr) return false;
  // The current token may lie in the block about to be overwritten: it moves to token_ first.
  KeepToken();
  size_t n = 0;
  ReplaceBlock([this, &n] {
    base_ += end_ - buffer_;
    char* const block = storage_.data();
    n = std::fread(block, 1, kBlockSize, file_);
    buffer_ = p_ = block;
    end_ = block + n;
    storage_[n] = '\n';
  });
  return n > 0;
}

void TPadsLexer::RefillKeepingLookAhead() {
  KeepToken();
  ReplaceBlock([this] {
    char* const block = storage_.data();
    const size_t kept = static_cast<size_t>(end_ - p_);
    base_ += p_ - buffer_;
    std::memmove(block, p_, kept);
    const size_t n = std::fread(block + kept, 1, kBlockSize - kept, file_);
    buffer_ = p_ = block;
    end_ = block + kept + n;
    storage_[kept + n] = '\n';
  });
}

bool TPadsLexer::LineStartsWithSectionHeader() {
  // No header is longer than this; a longer word is none, wherever it ends.
  constexpr size_t kLongestHeader = 12;
  if (p_ == end_ || *p_ != '*') return false;
  const auto wordEnd = [this] {
    const char* q = p_;
    while (!(ClassOf(*q) & kEnds) && static_cast<size_t>(q - p_) <= kLongestHeader) ++q;
    return q;
  };
  const char* q = wordEnd();
  if (q == end_ && file_ != nullptr) {
    RefillKeepingLookAhead();
    q = wordEnd();
  }
  return SectionTypeOfHeader(std::string_view(p_, static_cast<size_t>(q - p_))) != 0;
}

void TPadsLexer::Start() {
  line_ = 1;
  SetLineStart(-1);
  tokenLength_ = 0;
  kind_ = TokenKind::None;
  sectionType_ = 0;
  endReported_ = false;
  tokenCount_ = 0;
  remarkLines_ = 0;
  SkipBlanks();
}

void TPadsLexer::SkipBlanks() {
  for (;;) {
    const char* p = p_;
    while (ClassOf(*p) & kBlank) ++p;  // the sentinel is no blank
    p_ = p;
    if (p != end_ || !Refill()) return;
  }
}

// The fast path of the number grammar (ParseNumericToken), inlined into NextToken: most tokens of a file
// are plain decimals, and this reads them in one scan without the word and its classification. `first` is
// the class of the current character, which is no blank and no line end; on success `after` is that of the
// character that ends the number.
[[gnu::always_inline]] inline bool TPadsLexer::ReadPlainNumber(uint8_t first, uint8_t& after) {
  // Taken here: [sign] digits [. [digits]], up to 15 digits, ended by a blank or a line end inside the
  // block, and as an integer only within 32 bits. The value is converted while it is scanned, as the
  // grammar's: the mantissa and 10^k are exact doubles, so mantissa / 10^k is the correctly rounded
  // value. Everything else, and a token the block end cuts, is answered false, and NextToken leaves it to
  // ReadWord and the grammar in Classify; tests/padsreader/NumberGrammarTest.cpp checks that the two agree.
  static constexpr double kPow10[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                      1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  const char* const start = p_;
  const char* p = start;
  bool negative = false;
  if (!(first & kDigit)) {
    negative = *p == '-';
    if (!negative && *p != '+') return false;
    ++p;
    if (!(ClassOf(*p) & kDigit)) return false;  // so that every plain number has a whole part
  }
  const char* const digits = p;
  uint64_t mantissa = 0;
  unsigned d;
  while ((d = static_cast<unsigned char>(*p) - unsigned{'0'}) <= 9) {
    mantissa = mantissa * 10 + d;
    ++p;
  }
  const size_t whole = static_cast<size_t>(p - digits);
  size_t fraction = 0;
  // d still holds the character that ended the digits, as its distance from '0'.
  const bool dot = d == static_cast<unsigned>('.' - '0');
  if (dot) {
    const char* const f = ++p;
    while ((d = static_cast<unsigned char>(*p) - unsigned{'0'}) <= 9) {
      mantissa = mantissa * 10 + d;
      ++p;
    }
    fraction = static_cast<size_t>(p - f);
  }
  // Classified once, before anything is stored: the caller passes the blanks from it. Only a line end
  // can be the block's sentinel.
  after = ClassOf(*p);
  if (whole + fraction > 15 || !(after & kEnds) || ((after & kLineEnd) && p == end_ && file_ != nullptr)) {
    return false;
  }
  if (dot) {
    const double v = static_cast<double>(mantissa) / kPow10[fraction];
    number_ = negative ? -v : v;
    kind_ = TokenKind::Number;
  } else {
    const int64_t v = negative ? -static_cast<int64_t>(mantissa) : static_cast<int64_t>(mantissa);
    if (v < INT32_MIN || v > INT32_MAX) return false;
    integer_ = static_cast<int32_t>(v);
    number_ = static_cast<double>(integer_);
    kind_ = TokenKind::Integer;
  }
  p_ = p;
  tokenData_ = start;
  tokenLength_ = static_cast<size_t>(p - start);
  position_ = Column() - static_cast<int32_t>(tokenLength_);
  return true;
}

// The line end just passed: the next line starts here. Inlined, as the three below: NextToken passes every
// line end and nearly every blank through them.
[[gnu::always_inline]] inline void TPadsLexer::StartLine() {
  ++line_;
  lineBias_ = Address(p_);
}

// The line end is the current token; it is read at the first column of the line it ends on.
[[gnu::always_inline]] inline void TPadsLexer::TakeLineEndToken() {
  tokenData_ = kLineEndToken.data();
  tokenLength_ = kLineEndToken.size();
  kind_ = TokenKind::LineEnd;
  position_ = 0;
}

// The blanks after a token: scanned inline, the block refilled only where it ends.
[[gnu::always_inline]] inline void TPadsLexer::PassBlanks() {
  const char* p = p_;
  while (ClassOf(*p) & kBlank) ++p;  // the sentinel is no blank
  p_ = p;
  if (p == end_) SkipBlanks();
}

// Inlined into NextToken: every line of a file ends with one.
[[gnu::always_inline]] inline void TPadsLexer::ReadLineEnd() {
  // The current character is CR or LF. A CR at the end of the block, and a lone CR, take the long way.
  const char* p = p_;
  if (*p == '\n') {
    ++p;
  } else if (p[1] == '\n' && p + 1 != end_) {
    p += 2;
  } else {
    ReadLineEndToken();
    return;
  }
  p_ = p;
  StartLine();
  TakeLineEndToken();
  PassBlanks();
}

void TPadsLexer::NextToken() {
  ++tokenCount_;
  // Every step ends past the blanks that follow its token, so a token starts at the current character
  // but after the grammar's own moves (passing a line, a character). The class of that character picks
  // the way; the block's end is its sentinel line feed, so it is asked only on the line-end way. The
  // likely branches are the way of most steps: a token that is no line end, and of those, a plain number.
  for (;;) {
    const uint8_t first = ClassOf(*p_);
    if (!(first & (kBlank | kLineEnd))) [[likely]] {
      uint8_t after = 0;
      if (ReadPlainNumber(first, after)) [[likely]] {
        if (after & kBlank) {
          // PassBlanks, but the number's end is known to be a blank: the scan starts behind it.
          const char* p = p_ + 1;
          while (ClassOf(*p) & kBlank) ++p;  // the sentinel is no blank
          p_ = p;
          if (p == end_) SkipBlanks();
        }
        // A number that ends on the block's sentinel is one of a text in memory, which has no more.
      } else {
        ReadWord();
        Classify();
        PassBlanks();
      }
      break;
    }
    if (first & kBlank) {
      PassBlanks();
      continue;
    }
    if (p_ != end_) {
      ReadLineEnd();
      break;
    }
    if (!Refill()) {
      EndOfFileReached();
      break;
    }
  }
  // Last, so that the scan above keeps its registers across no call.
  if (breathe_ != nullptr) breathe_();
}

void TPadsLexer::EndOfFileReached() {
  // A grammar that passes the rest of the *END* line of a file without a last line end reaches the end
  // of the file after *END*: that is no early end.
  if (!endReported_ && sectionType_ != section::End && report_ != nullptr) {
    report_->AddLoadError("End of file was reached before *END* token, invalid file:  " + fileName_, 1);
  }
  endReported_ = true;
  tokenLength_ = 0;
  kind_ = TokenKind::EndOfFile;
  sectionType_ = section::End;
  position_ = Column();
}

void TPadsLexer::PassLineEnd() {
  // The current character is CR or LF.
  if (*p_ == '\r') {
    ++p_;
    if (p_ == end_) Refill();
    if (p_ != end_ && *p_ == '\n') ++p_;
  } else {
    ++p_;
  }
  StartLine();
}

void TPadsLexer::ReadLineEndToken() {
  PassLineEnd();
  TakeLineEndToken();
  SkipBlanks();
}

void TPadsLexer::ReadWord() {
  const char* const start = p_;
  const char* p = start;
  while (!(ClassOf(*p) & kEnds)) ++p;  // the sentinel ends every word
  p_ = p;
  size_t length = static_cast<size_t>(p - start);
  if (p != end_ || file_ == nullptr) {
    // The common case: the word lies whole in the block.
    if (length > kMaxTokenLength) length = kMaxTokenLength;
    tokenData_ = start;
  } else {
    // Cut by the end of the block: gathered in token_, at most 255 characters kept.
    char* const out = token_.data();
    length = std::min(length, kMaxTokenLength);
    std::memcpy(out, start, length);
    tokenData_ = out;
    tokenLength_ = length;
    while (Refill()) {
      const char* const more = p_;
      const char* q = more;
      while (!(ClassOf(*q) & kEnds)) ++q;
      const size_t n = static_cast<size_t>(q - more);
      const size_t keep = std::min(n, kMaxTokenLength - length);
      std::memcpy(out + length, more, keep);
      length += keep;
      p_ = q;
      if (q != end_) break;
    }
    tokenData_ = out;
  }
  tokenLength_ = length;
  position_ = Column() - static_cast<int32_t>(length);
}

void TPadsLexer::Classify() {
  const std::string_view t = Token();
  const char c0 = t[0];
  if (c0 == '*') {
    if (SameName(t, "*REMARK*")) {
      ++remarkLines_;
      PassToLineEnd();
      if (p_ == end_) {
        EndOfFileReached();
      } else {
        ReadLineEndToken();
      }
      return;
    }
    if (t == kLineEndToken) {
      kind_ = TokenKind::LineEnd;
      return;
    }
    if (const uint8_t type = SectionTypeOfHeader(t); type != 0) {
      kind_ = TokenKind::SectionHeader;
      sectionType_ = type;
      return;
    }
    if (SameName(t, "*SIGNAL*")) {
      kind_ = TokenKind::SignalKeyword;
      return;
    }
  } else if (SameName(t, "PAD") || SameName(t, "SIGPIN")) {
    kind_ = TokenKind::SignalKeyword;
    return;
  } else if ((c0 >= '0' && c0 <= '9') || c0 == '-' || c0 == '+' || c0 == '.') {
    // Only a token that can begin a number is given to the grammar: most words here are names.
    if (const TokenKind numeric = ParseNumericToken(t, integer_, number_); numeric != TokenKind::None) {
      kind_ = numeric;
      return;
    }
  }
  kind_ = TokenKind::Text;
  CheckOddCharacters(t);
}

void TPadsLexer::CheckOddCharacters(std::string_view text) {
  uint8_t& flag = oddChars_[sectionType_ % section::Count];
  if (flag != 0) return;
  for (const char ch : text) {
    if ((ClassOf(ch) & kOdd) && ch != 0 && ch != 9 && ch != 10 && ch != 13 && ch != 26) {
      flag = 1;
      return;
    }
  }
}

void TPadsLexer::PassToLineEnd() {
  for (;;) {
    const char* p = p_;
    while (!(ClassOf(*p) & kLineEnd)) ++p;  // the sentinel is a line end
    p_ = p;
    if (p != end_ || !Refill()) return;
  }
}

void TPadsLexer::CopyToLineEnd(std::string& out) {
  out.clear();
  for (;;) {
    const char* const start = p_;
    const char* p = start;
    while (!(ClassOf(*p) & kLineEnd)) ++p;
    if (out.size() < kMaxTokenLength) {
      out.append(start, std::min(static_cast<size_t>(p - start), kMaxTokenLength - out.size()));
    }
    p_ = p;
    if (p != end_ || !Refill()) return;
  }
}

void TPadsLexer::PassCharacter() {
  if (p_ == end_ && !Refill()) return;
  if (ClassOf(*p_) & kLineEnd) {
    PassLineEnd();
  } else {
    ++p_;
  }
}

}  // namespace kestrane
