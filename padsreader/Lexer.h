#pragma once
// The character level of the PADS ASCII reader: one pass over the file, one character of look-ahead,
// tokens of at most 255 characters.
//
// The file is read in large blocks, but what a caller sees is a one-pass lexer: the current character
// (look-ahead), the current token with its kind, the line and the column where the token starts.
//
// Line ends: CR LF, a lone LF and a lone CR are each one line end. The line number grows by one per line
// end and the column counts the characters passed on the current line (from 1 on the first line, from 0
// on every later one, as the PADS tools count them).

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "padsmodel/PadsString.h"
#include "padsreader/ReadProgress.h"

namespace kestrane {

class TReportManager;

// The kinds of token the lexer tells apart.
enum class TokenKind : uint8_t {
  None = 0,
  SignalKeyword = 2,  // "*SIGNAL*", "SIGPIN" or "PAD", ignoring case
  Integer = 4,        // the whole token is a signed 32-bit integer
  Number = 5,         // the whole token is a floating value and no integer
  Text = 6,
  SectionHeader = 8,
  LineEnd = 9,
  EndOfFile = 10,
};

// Section types, set when a section header is read (and End at the end of the file).
namespace section {
inline constexpr uint8_t None = 0;
inline constexpr uint8_t Pcb = 1;
inline constexpr uint8_t Text = 2;
inline constexpr uint8_t Lines = 3;
inline constexpr uint8_t Cluster = 4;
inline constexpr uint8_t Via = 5;
inline constexpr uint8_t PartDecal = 6;
inline constexpr uint8_t PartType = 7;
inline constexpr uint8_t Part = 8;
inline constexpr uint8_t Jumper = 9;
inline constexpr uint8_t Connection = 10;
inline constexpr uint8_t Route = 11;
inline constexpr uint8_t Misc = 12;
inline constexpr uint8_t Net = 13;    // the nets of a netlist (PADS-PCB netlists)
inline constexpr uint8_t Reuse = 14;  // reuse blocks (V4 and later), passed
inline constexpr uint8_t Pour = 15;
inline constexpr uint8_t TestPoint = 16;
inline constexpr uint8_t End = 17;
inline constexpr int Count = 19;  // size of the per-section flag arrays of the model
}  // namespace section

inline constexpr size_t kMaxTokenLength = 255;
inline constexpr std::string_view kLineEndToken = "**CRLF**";
inline constexpr char kEndOfFileMark = 26;

// The section type a header text names (exact comparison), or 0 when it names none.
uint8_t SectionTypeOfHeader(std::string_view token);
// The number grammar, on whole tokens. An integer is a signed 32-bit decimal: [+|-] digits. A number is a
// finite decimal value: [+|-] digits [. [digits]] or [+|-] . digits, then an optional exponent (e or E,
// [+|-] digits); a value too small to hold is zero, one too large is no number. No other form ("inf",
// "nan", hexadecimal) is a number.
// ParseNumericToken gives the token's kind: Integer (the value in both `integer` and `number`), Number
// (the value in `number`) or None, when it is neither (nothing is written then). The lexer classifies every
// token by it; its fast path takes only plain decimals, with the values this grammar gives them.
TokenKind ParseNumericToken(std::string_view token, int32_t& integer, double& number);
// The two halves of the grammar: whether the whole token is an integer, whether it is a number (an integer
// is one too); the value is written only when it is.
bool ParseIntegerToken(std::string_view token, int32_t& value);
bool ParseNumberToken(std::string_view token, double& value);

class TPadsLexer {
 public:
  // The file is read in blocks of this size.
  static constexpr size_t kBlockSize = size_t{1} << 20;

  TPadsLexer();
  ~TPadsLexer();
  TPadsLexer(const TPadsLexer&) = delete;
  TPadsLexer& operator=(const TPadsLexer&) = delete;

  // Input. OpenFile answers false when the path is empty, a folder, or cannot be opened for reading.
  bool OpenFile(std::string_view path);
  // Reads from a copy of the given text (tests and tools); `name` stands for the file name in messages.
  void OpenText(std::string_view text, std::string_view name = {});
  void Close();
  const std::string& FileName() const { return fileName_; }

  // Where messages go (none: nothing is reported) and where the odd-character flags are set (19 bytes,
  // indexed by section type; none: the lexer keeps its own).
  void SetLexerReport(TReportManager* report) { report_ = report; }
  void SetOddCharFlags(uint8_t* flags) { oddChars_ = flags != nullptr ? flags : ownOddChars_.data(); }
  const uint8_t* OddCharFlags() const { return oddChars_; }
  // Who hears of the reading's progress (none: nobody); it must outlive the reading.
  void SetReadProgress(IReadProgress* progress) {
    progress_ = progress != nullptr ? progress : &NoReadProgress();
    breathe_ = progress_->Breather();
  }

  // Line 1, column 0, then blanks are skipped, which reads the first character.
  void Start();
  // One lexer step: blanks are skipped, the next token is read, then the read progress breathes.
  void NextToken();

  std::string_view Token() const { return {tokenData_, tokenLength_}; }
  TokenKind Kind() const { return kind_; }
  bool AtLineEnd() const { return kind_ == TokenKind::LineEnd; }
  bool AtEnd() const { return kind_ == TokenKind::EndOfFile; }
  // Integer or Number: IntegerValue and NumberValue then hold the converted token (NumberValue for both).
  bool IsNumeric() const { return kind_ == TokenKind::Integer || kind_ == TokenKind::Number; }
  int32_t IntegerValue() const { return integer_; }
  double NumberValue() const { return number_; }

  uint8_t SectionType() const { return sectionType_; }
  int32_t Line() const { return line_; }
  // Column where the current token starts: the column minus the token length; for a line end the column.
  int32_t Position() const { return position_; }
  // Characters passed on the current line.
  int32_t Column() const {
    const int64_t c = Address(p_) - lineBias_;
    return c > INT32_MAX ? INT32_MAX : static_cast<int32_t>(c);
  }
  // The look-ahead character: 26 at the end of the file.
  char CurrentChar() const { return p_ != end_ ? *p_ : kEndOfFileMark; }
  // Number of lexer steps so far; a loop that must make progress compares it before and after a step.
  uint64_t TokenCount() const { return tokenCount_; }
  // Number of *REMARK* lines passed so far (PADS writes them at the head of every section; other writers
  // of the format may write none).
  uint64_t RemarkLines() const { return remarkLines_; }
  // Whether the line the look-ahead stands at begins with a section header; asked at a line end, before
  // a grammar takes the line as text. Reads no token: a header cut by the block's end is made whole first.
  bool LineStartsWithSectionHeader();

 protected:
  // Passes characters up to the next line end (not included) or the end of the file.
  void PassToLineEnd();
  // The same, keeping the first 255 characters passed in `out`.
  void CopyToLineEnd(std::string& out);
  // Passes the current character; a line end is passed as one (CR LF together).
  void PassCharacter();
  // Sets the odd-character flag of the current section when the text holds a character outside the
  // accepted set (0, 9, 10, 13, 26, 32 to 126). Runs only while the flag is clear: once set, the flag has
  // nothing more to learn, and the texts of the section are not scanned again.
  void CheckOddCharacters(std::string_view text);

  TReportManager* report_ = nullptr;
  IReadProgress* progress_ = &NoReadProgress();

 private:
  IReadProgress::BreatheFunction breathe_ = nullptr;  // the progress's, called once per step
  bool Refill();
  // Moves the characters from the look-ahead on to the start of the block and fills the rest from the file.
  void RefillKeepingLookAhead();
  // Moves a token that lies in the block into token_, before the block is overwritten or freed.
  void KeepToken();
  static int64_t Address(const char* p) { return static_cast<int64_t>(reinterpret_cast<uintptr_t>(p)); }
  // The file offset where the column is 0, kept as lineBias_: that offset's address in the current
  // block (it may lie before the block), so that a column is one subtraction. A new block moves it.
  int64_t LineStart() const { return lineBias_ - Address(buffer_) + base_; }
  void SetLineStart(int64_t offset) { lineBias_ = Address(buffer_) - base_ + offset; }
  // Points the lexer at another block: `install` replaces what the storage holds and sets buffer_, p_,
  // end_ and base_. The line's start keeps its place in the file, read while the old block is still there.
  template <class Install>
  void ReplaceBlock(Install&& install) {
    const int64_t lineStart = LineStart();
    install();
    SetLineStart(lineStart);
  }
  void SkipBlanks();
  void PassBlanks();
  void StartLine();
  void TakeLineEndToken();
  void PassLineEnd();
  void ReadLineEndToken();
  void ReadLineEnd();
  void ReadWord();
  void Classify();
  bool ReadPlainNumber(uint8_t first, uint8_t& after);
  void EndOfFileReached();

  // Input: [buffer_, end_) holds the current block; *end_ is a sentinel line feed, so that scanning
  // loops need one test per character. base_ is the file offset of buffer_[0].
  std::FILE* file_ = nullptr;
  std::vector<char> storage_;
  const char* buffer_ = nullptr;
  const char* p_ = nullptr;
  const char* end_ = nullptr;
  int64_t base_ = 0;
  int64_t lineBias_ = -1;  // see LineStart; no block yet: the offset itself
  std::string fileName_;

  // The token: in the current block when it lies there whole, else in token_ (a token cut by a block
  // boundary). Valid until the next lexer step.
  std::array<char, kMaxTokenLength + 1> token_{};
  const char* tokenData_ = token_.data();
  size_t tokenLength_ = 0;
  TokenKind kind_ = TokenKind::None;
  int32_t integer_ = 0;
  double number_ = 0;
  uint8_t sectionType_ = 0;
  int32_t line_ = 1;
  int32_t position_ = 0;
  uint64_t tokenCount_ = 0;
  uint64_t remarkLines_ = 0;
  bool endReported_ = false;

  std::array<uint8_t, section::Count> ownOddChars_{};
  uint8_t* oddChars_ = ownOddChars_.data();
};

}  // namespace kestrane
