#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "report/ReportManager.h"
#include "padsreader/Lexer.h"

namespace kestrane {
namespace {

struct Seen {
  std::string text;
  TokenKind kind;
  int32_t line;
  int32_t position;
  uint8_t section;
  bool operator==(const Seen&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Seen& s) {
  return out << "{\"" << s.text << "\" kind " << int(s.kind) << " line " << s.line << " pos " << s.position
             << " section " << int(s.section) << "}";
}

std::vector<Seen> Tokens(TPadsLexer& lexer, size_t limit = 10000000) {
  std::vector<Seen> out;
  lexer.Start();
  for (size_t i = 0; i < limit; ++i) {
    lexer.NextToken();
    out.push_back({std::string(lexer.Token()), lexer.Kind(), lexer.Line(), lexer.Position(), lexer.SectionType()});
    if (lexer.AtEnd()) break;
  }
  return out;
}

std::vector<Seen> Tokens(std::string_view text) {
  TPadsLexer lexer;
  lexer.OpenText(text, "t.asc");
  return Tokens(lexer);
}

// The tokens of `text` as the lexer reads it from a file, block by block; none when the file cannot be opened.
std::vector<Seen> TokensThroughFile(const std::string& text, const std::filesystem::path& path) {
  {
    std::ofstream out(path, std::ios::binary);
    out << text;
  }
  TPadsLexer fromFile;
  if (!fromFile.OpenFile(path.string())) return {};
  return Tokens(fromFile);
}

struct KindCase {
  const char* token;
  TokenKind kind;
  double value;  // for kinds 4 and 5
};

class TokenKindTest : public ::testing::TestWithParam<KindCase> {};

TEST_P(TokenKindTest, ClassifiesTheWholeToken) {
  const KindCase& c = GetParam();
  TPadsLexer lexer;
  lexer.OpenText(std::string(c.token) + " next\r\n");
  lexer.Start();
  lexer.NextToken();
  EXPECT_EQ(lexer.Kind(), c.kind) << c.token;
  EXPECT_EQ(lexer.Token(), c.token);
  if (c.kind == TokenKind::Integer) {
    EXPECT_EQ(lexer.IntegerValue(), static_cast<int32_t>(c.value));
  }
  if (c.kind == TokenKind::Integer || c.kind == TokenKind::Number) {
    EXPECT_EQ(lexer.NumberValue(), c.value);
  }
  lexer.NextToken();
  EXPECT_EQ(lexer.Token(), "next");
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, TokenKindTest,
    ::testing::Values(KindCase{"123", TokenKind::Integer, 123}, KindCase{"-0", TokenKind::Integer, 0},
                      KindCase{"+7", TokenKind::Integer, 7}, KindCase{"-2147483648", TokenKind::Integer, -2147483648.0},
                      KindCase{"2147483647", TokenKind::Integer, 2147483647},
                      KindCase{"2147483648", TokenKind::Number, 2147483648.0},
                      KindCase{"99999999999", TokenKind::Number, 99999999999.0},
                      KindCase{"000000000000042", TokenKind::Integer, 42}, KindCase{"1.5", TokenKind::Number, 1.5},
                      KindCase{"-.5", TokenKind::Number, -0.5}, KindCase{"5.", TokenKind::Number, 5},
                      KindCase{"1e3", TokenKind::Number, 1000}, KindCase{"2.5E-1", TokenKind::Number, 0.25},
                      KindCase{"+1.25", TokenKind::Number, 1.25}, KindCase{"1e-400", TokenKind::Number, 0},
                      KindCase{"1e400", TokenKind::Text, 0}, KindCase{"NaN", TokenKind::Text, 0},
                      KindCase{"-inf", TokenKind::Text, 0}, KindCase{"1e", TokenKind::Text, 0},
                      KindCase{"1.2.3", TokenKind::Text, 0}, KindCase{"0x10", TokenKind::Text, 0},
                      KindCase{"1,5", TokenKind::Text, 0}, KindCase{"-", TokenKind::Text, 0},
                      KindCase{"+.5", TokenKind::Number, 0.5}, KindCase{"-x1", TokenKind::Text, 0},
                      KindCase{"--1", TokenKind::Text, 0}, KindCase{"-1-", TokenKind::Text, 0},
                      KindCase{".", TokenKind::Text, 0}, KindCase{"*PCB*", TokenKind::SectionHeader, 0},
                      KindCase{"*pcb*", TokenKind::Text, 0}, KindCase{"*SIGNAL*", TokenKind::SignalKeyword, 0},
                      KindCase{"*signal*", TokenKind::SignalKeyword, 0}, KindCase{"SigPin", TokenKind::SignalKeyword, 0},
                      KindCase{"pad", TokenKind::SignalKeyword, 0}, KindCase{"PADS", TokenKind::Text, 0},
                      KindCase{"**CRLF**", TokenKind::LineEnd, 0}, KindCase{"U1.7", TokenKind::Text, 0}));

TEST(Lexer, SectionHeadersSetTheSectionType) {
  const char* headers[] = {"*PCB*",  "*TEXT*",       "*LINES*", "*CLUSTER*", "*VIA*",  "*PARTDECAL*",
                           "*PARTTYPE*", "*PART*",   "*JUMPER*", "*CONNECTION*", "*ROUTE*", "*MISC*",
                           "*POUR*", "*TESTPOINT*", "*END*"};
  const uint8_t types[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 15, 16, 17};
  for (size_t i = 0; i < std::size(headers); ++i) {
    TPadsLexer lexer;
    lexer.OpenText(std::string("x ") + headers[i] + "\r\n");
    lexer.Start();
    lexer.NextToken();
    EXPECT_EQ(lexer.SectionType(), 0);
    lexer.NextToken();
    EXPECT_EQ(lexer.Kind(), TokenKind::SectionHeader) << headers[i];
    EXPECT_EQ(lexer.SectionType(), types[i]) << headers[i];
  }
}

// The same records with each form of line end give the same tokens, lines and positions.
TEST(Lexer, EveryLineEndFormIsOneLineEnd) {
  const std::string records = "!PADS-POWERPCB-V3.5-MILS!|*PCB*  x|  UNITS 0||1000 -2.5 T3 8|*END*|";
  std::vector<Seen> expected;
  for (const char* end : {"\r\n", "\n", "\r"}) {
    std::string text;
    for (char c : records) {
      if (c == '|')
        text += end;
      else
        text += c;
    }
    const std::vector<Seen> seen = Tokens(text);
    if (expected.empty()) {
      expected = seen;
      continue;
    }
    EXPECT_EQ(seen, expected) << "line end of " << text.size() << " characters";
  }
  const std::vector<Seen> want = {
      {"!PADS-POWERPCB-V3.5-MILS!", TokenKind::Text, 1, 1, 0},
      {"**CRLF**", TokenKind::LineEnd, 2, 0, 0},
      {"*PCB*", TokenKind::SectionHeader, 2, 0, 1},
      {"x", TokenKind::Text, 2, 7, 1},
      {"**CRLF**", TokenKind::LineEnd, 3, 0, 1},
      {"UNITS", TokenKind::Text, 3, 2, 1},
      {"0", TokenKind::Integer, 3, 8, 1},
      {"**CRLF**", TokenKind::LineEnd, 4, 0, 1},
      {"**CRLF**", TokenKind::LineEnd, 5, 0, 1},
      {"1000", TokenKind::Integer, 5, 0, 1},
      {"-2.5", TokenKind::Number, 5, 5, 1},
      {"T3", TokenKind::Text, 5, 10, 1},
      {"8", TokenKind::Integer, 5, 13, 1},
      {"**CRLF**", TokenKind::LineEnd, 6, 0, 1},
      {"*END*", TokenKind::SectionHeader, 6, 0, 17},
      {"**CRLF**", TokenKind::LineEnd, 7, 0, 17},
      {"", TokenKind::EndOfFile, 7, 0, 17},
  };
  EXPECT_EQ(expected, want);
}

TEST(Lexer, MixedLineEndsCountOnceEach) {
  // CR LF, LF, CR, then LF CR (two line ends), each counted once, and no character lost after a lone CR.
  const std::vector<Seen> seen = Tokens("a\r\nb\nc\rd\n\re");
  std::vector<std::string> texts;
  std::vector<int32_t> lines;
  for (const Seen& s : seen) {
    if (s.kind == TokenKind::LineEnd || s.kind == TokenKind::EndOfFile) continue;
    texts.push_back(s.text);
    lines.push_back(s.line);
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"a", "b", "c", "d", "e"}));
  EXPECT_EQ(lines, (std::vector<int32_t>{1, 2, 3, 4, 6}));
}

TEST(Lexer, RemarksVanishUpToTheirLineEnd) {
  const std::vector<Seen> seen = Tokens("A *remark* B C\r\n*REMARK*\r\nD\r\n*Remark* at the end");
  std::vector<std::string> texts;
  for (const Seen& s : seen) texts.push_back(s.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"A", "**CRLF**", "**CRLF**", "D", "**CRLF**", ""}));
  EXPECT_EQ(seen.back().kind, TokenKind::EndOfFile);
}

TEST(Lexer, LongTokensKeepTheirFirst255Characters) {
  const std::string longToken(300, 'x');
  const std::vector<Seen> seen = Tokens(longToken + " y\r\n");
  ASSERT_GE(seen.size(), 2u);
  EXPECT_EQ(seen[0].text, std::string(255, 'x'));
  EXPECT_EQ(seen[0].kind, TokenKind::Text);
  EXPECT_EQ(seen[1].text, "y");
}

TEST(Lexer, EndOfFileIsReportedOnceAndSetsTheEndSection) {
  TReportManager report;
  TPadsLexer lexer;
  lexer.SetLexerReport(&report);
  lexer.OpenText("*PCB* last", "board.asc");
  lexer.Start();
  lexer.NextToken();
  lexer.NextToken();
  EXPECT_EQ(lexer.Token(), "last");  // the last character of the file is not lost
  for (int i = 0; i < 3; ++i) {
    lexer.NextToken();
    EXPECT_TRUE(lexer.AtEnd());
    EXPECT_EQ(lexer.SectionType(), 17);
  }
  const auto errors = report.Messages(MessageKind::LoadError);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].first, "End of file was reached before *END* token, invalid file:  board.asc");
  EXPECT_EQ(errors[0].second, 1);
}

TEST(Lexer, EndOfFileAfterTheEndHeaderIsNoEarlyEnd) {
  // The file's last line is "*END*" without a line end, and the reader passes the rest of that line.
  TReportManager report;
  TPadsLexer lexer;
  lexer.SetLexerReport(&report);
  lexer.OpenText("*PART*\r\nU1 *END*", "board.asc");
  EXPECT_EQ(Tokens(lexer).back().kind, TokenKind::EndOfFile);
  EXPECT_TRUE(report.Messages(MessageKind::LoadError).empty());
}

TEST(Lexer, EmptyAndBlankFilesEndAtOnce) {
  for (const char* text : {"", " \t ", "\r\n\r\n", "\x1a"}) {
    const std::vector<Seen> seen = Tokens(std::string_view(text));
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back().kind, TokenKind::EndOfFile);
    EXPECT_LE(seen.size(), 3u);
  }
}

TEST(Lexer, BlanksAndBinaryBytesSeparateTokens) {
  // NUL, tab and a stray end-of-file mark separate tokens like blanks; other control bytes stay in them.
  const std::string text = std::string("a\0b\tc\x1a" "d e\x01" "f\r\n", 14);
  std::vector<std::string> texts;
  for (const Seen& s : Tokens(text)) texts.push_back(s.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"a", "b", "c", "d", "e\x01" "f", "**CRLF**", ""}));
}

TEST(Lexer, OddCharactersSetTheFlagOfTheirSection) {
  TPadsLexer lexer;
  std::array<uint8_t, section::Count> flags{};
  lexer.SetOddCharFlags(flags.data());
  lexer.OpenText("caf\xe9 *TEXT* plain 12 *LINES* \x7f\r\n*VIA* 12 ok\r\n");
  Tokens(lexer);
  EXPECT_EQ(flags[0], 1);  // a text token before the first section
  EXPECT_EQ(flags[section::Text], 0);
  EXPECT_EQ(flags[section::Lines], 1);  // DEL is outside the accepted set
  EXPECT_EQ(flags[section::Via], 0);
}

TEST(Lexer, OddCharacterInTextTokenOfTextSection) {
  TPadsLexer lexer;
  std::array<uint8_t, section::Count> flags{};
  lexer.SetOddCharFlags(flags.data());
  lexer.OpenText("*TEXT* na\xefve\r\n");
  Tokens(lexer);
  EXPECT_EQ(flags[section::Text], 1);
}

TEST(Lexer, TheReadProgressBreathesOncePerToken) {
  static int calls = 0;
  calls = 0;
  struct TCounting : IReadProgress {
    BreatheFunction Breather() const override {
      return +[] { ++calls; };
    }
  } counting;
  TPadsLexer lexer;
  lexer.SetReadProgress(&counting);
  lexer.OpenText("a b\r\nc\r\n", "t.asc");
  const size_t tokens = Tokens(lexer).size();
  EXPECT_EQ(calls, static_cast<int>(tokens));
}

// Blocks are read one after the other: a token, a CR LF pair and a number cut by a block boundary read as
// they do from memory.
TEST(Lexer, BlockBoundariesAreInvisible) {
  const size_t block = size_t{1} << 20;
  std::string text;
  text.reserve(3 * block);
  int i = 0;
  while (text.size() < block - 7) {
    text += std::to_string(i % 1000) + (i % 7 == 0 ? "\r\n" : " ");
    ++i;
  }
  text.resize(block - 8);
  text += ' ';
  text += "abcdefgh 1.25\r\n";       // the token "abcdefgh" straddles the first boundary
  while (text.size() < 2 * block - 1) text += 'x';
  text += "\r\n";                    // CR ends the second block, LF begins the third
  text += "\rlast\r";               // lone CRs
  const std::filesystem::path path = std::filesystem::temp_directory_path() / "kestrane_lexer_blocks.asc";
  const std::vector<Seen> a = TokensThroughFile(text, path);
  const std::vector<Seen> b = Tokens(text);
  std::filesystem::remove(path);
  ASSERT_FALSE(a.empty());
  EXPECT_EQ(a.size(), b.size());
  EXPECT_TRUE(a == b);
  bool found = false;
  for (const Seen& s : a) found |= s.text == "abcdefgh";
  EXPECT_TRUE(found);
  EXPECT_EQ(a.back().line, b.back().line);
}

// Every place of a block's end in a line of numbers, blanks and words: inside or just after a number (its
// value must not be taken before the next block tells where it ends), inside the blanks, just before a
// line end.
TEST(Lexer, BlockEndAnywhereInALine) {
  const size_t block = size_t{1} << 20;
  const std::string line = "12.5  -7\t+3 ab  9\r\n  4 \r\n";
  const std::filesystem::path path = std::filesystem::temp_directory_path() / "kestrane_lexer_block_end.asc";
  for (size_t at = 0; at <= line.size(); ++at) {
    std::string text(block - at, 'x');
    text[0] = 'A';
    text[text.size() - 1] = ' ';
    text += line;
    const std::vector<Seen> a = TokensThroughFile(text, path);
    const std::vector<Seen> b = Tokens(text);
    EXPECT_EQ(a, b) << at;
    ASSERT_GE(b.size(), 10u);
  }
  std::filesystem::remove(path);
}

TEST(Lexer, OpenFileRefusesMissingPathsAndFolders) {
  TPadsLexer lexer;
  EXPECT_FALSE(lexer.OpenFile(""));
  EXPECT_FALSE(lexer.OpenFile("/no/such/file.asc"));
  EXPECT_FALSE(lexer.OpenFile(std::filesystem::temp_directory_path().string()));
}

TEST(TextComparisons, ContainsAndSame) {
  EXPECT_TRUE(ContainsText("mils", "!PADS-POWERPCB-V2.1-MILS!"));
  EXPECT_FALSE(ContainsText("METRIC", "MET"));
  EXPECT_TRUE(ContainsText("", ""));
  EXPECT_FALSE(ContainsText("", "x"));
  EXPECT_TRUE(SameText("RePort", "REPORT"));
  EXPECT_FALSE(SameText("REPORT", "REPORTS"));
}

}  // namespace
}  // namespace kestrane
