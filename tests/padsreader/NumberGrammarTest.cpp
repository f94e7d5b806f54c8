// The lexer reads plain decimals on a fast path of its own and gives every other token to the number
// grammar (ParseNumericToken). Whichever way a token goes, it must come out with the grammar's kind and
// value, to the bit. Each tricky token is read where the fast path may take it (before a blank, before a
// line end, at the end of a text in memory) and where it never does (cut by the end of a file block), and
// compared with the grammar's answer for the token the lexer kept.
#include <gtest/gtest.h>
#include <unistd.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "padsreader/Lexer.h"

namespace kestrane {
namespace {

struct NumberCase {
  std::string token;
  TokenKind kind;  // what the grammar makes of it
};

std::ostream& operator<<(std::ostream& out, const NumberCase& c) {
  return out << '"' << c.token.substr(0, 40) << (c.token.size() > 40 ? "...\"" : "\"");
}

constexpr TokenKind kInt = TokenKind::Integer;
constexpr TokenKind kNum = TokenKind::Number;
constexpr TokenKind kText = TokenKind::Text;

std::vector<NumberCase> Cases() {
  return {
      // Signs and leading zeros.
      {"0", kInt}, {"-0", kInt}, {"+0", kInt}, {"00", kInt}, {"007", kInt}, {"-007", kInt}, {"+7", kInt},
      {"--1", kText}, {"+-1", kText}, {"-+1", kText}, {"-", kText}, {"+", kText},
      // The ends of 32 bits, and past them: a number, no integer.
      {"2147483647", kInt}, {"-2147483648", kInt}, {"2147483648", kNum}, {"-2147483649", kNum},
      {"4294967296", kNum}, {"-000000002147483648", kInt},
      // Digit runs around the fast path's 15 digits, and far past what a 64-bit mantissa holds.
      {"999999999999999", kNum}, {"9999999999999999", kNum}, {"123456789012345678901234567890", kNum},
      {"18446744073709551616", kNum}, {"12345678.9012345", kNum}, {"12345678.90123456", kNum},
      {"0.00000000000001", kNum}, {"0.000000000000001", kNum}, {"3.14159265358979", kNum},
      {"0.30000000000000", kNum}, {"9007199254740993", kNum}, {"0.1", kNum}, {"0.3", kNum},
      {"0.123456789012345", kNum}, {"-9.87654321098765", kNum}, {"123.456789012345", kNum}, {"1.1", kNum},
      // Points: a lone point, and a point with digits on one side only.
      {".", kText}, {"-.", kText}, {"+.", kText}, {"1.", kNum}, {"-1.", kNum}, {"+1.", kNum}, {"-0.", kNum},
      {".5", kNum}, {"-.5", kNum}, {"+.5", kNum}, {".0", kNum}, {"-.0", kNum}, {"0.0", kNum}, {"-0.0", kNum},
      {"1..2", kText}, {"1.2.3", kText}, {"..5", kText},
      // Exponents.
      {"1e5", kNum}, {"1E5", kNum}, {"1e+5", kNum}, {"1e-5", kNum}, {"-1.5e3", kNum}, {".5e1", kNum},
      {"5.e1", kNum}, {"1e0000000000000000001", kNum}, {"1e", kText}, {"1e+", kText}, {"1e-", kText},
      {"e5", kText}, {"1e5.0", kText}, {"1e5e5", kText}, {".e5", kText},
      // Too large is no number; too small is zero; the largest and the smallest doubles stay.
      {"1e400", kText}, {"-1e400", kText}, {"1.8e308", kText}, {"1.7976931348623157e308", kNum},
      {"1e-400", kNum}, {"-1e-400", kNum}, {"0e999999", kNum}, {"0.0000001e-99999999", kNum},
      // Denormals, and values that round to the smallest denormal or to zero.
      {"4.9e-324", kNum}, {"2.5e-324", kNum}, {"2.4e-324", kNum}, {"1e-310", kNum}, {"-1e-310", kNum},
      {"2.2250738585072011e-308", kNum}, {"2.2250738585072014e-308", kNum},
      // Trailing junk.
      {"12abc", kText}, {"1.5x", kText}, {"1-", kText}, {"1+1", kText}, {"1,5", kText}, {"5%", kText},
      {"-x1", kText}, {"7;", kText},
      // Hexadecimal and other forms a conversion routine might take.
      {"0x10", kText}, {"0X1F", kText}, {"0x", kText}, {"0x1p3", kText}, {"1e5f", kText}, {"0b101", kText},
      {"inf", kText}, {"-inf", kText}, {"+inf", kText}, {"infinity", kText}, {"nan", kText}, {"-NaN", kText},
      // Longer than a token holds: the lexer keeps 255 characters, and the grammar judges those.
      {std::string(300, '7'), kNum}, {"-0." + std::string(300, '0') + "1", kNum},
      {std::string(254, '1') + "x", kText}, {std::string(255, '1') + "x", kNum},
  };
}

enum class Place { BeforeABlank, BeforeALineEnd, AtTheEndOfTheText, CutByABlockEnd };

const char* NameOf(Place place) {
  switch (place) {
    case Place::BeforeABlank: return "BeforeABlank";
    case Place::BeforeALineEnd: return "BeforeALineEnd";
    case Place::AtTheEndOfTheText: return "AtTheEndOfTheText";
    case Place::CutByABlockEnd: return "CutByABlockEnd";
  }
  return "";
}

void PrintTo(Place place, std::ostream* out) { *out << NameOf(place); }

struct Read {
  std::string token;
  TokenKind kind = TokenKind::None;
  int32_t integer = 0;
  double number = 0;
};

// The first token of the text, read as the lexer reads it at the given place.
Read FirstToken(const std::string& token, Place place) {
  TPadsLexer lexer;
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("kestrane_number_grammar_" + std::to_string(::getpid()) + ".asc");
  switch (place) {
    case Place::BeforeABlank: lexer.OpenText(token + " next\r\n"); break;
    case Place::BeforeALineEnd: lexer.OpenText(token + "\r\nnext\r\n"); break;
    case Place::AtTheEndOfTheText: lexer.OpenText(token); break;
    case Place::CutByABlockEnd: {
      // The token's first character is the last of the first block.
      {
        std::ofstream out(path, std::ios::binary);
        out << std::string(TPadsLexer::kBlockSize - 1, ' ') << token << " next\r\n";
      }
      EXPECT_TRUE(lexer.OpenFile(path.string()));
      break;
    }
  }
  lexer.Start();
  lexer.NextToken();
  Read read{std::string(lexer.Token()), lexer.Kind(), lexer.IntegerValue(), lexer.NumberValue()};
  if (place == Place::CutByABlockEnd) {
    lexer.Close();
    std::filesystem::remove(path);
  }
  return read;
}

class NumberGrammarTest : public ::testing::TestWithParam<std::tuple<NumberCase, Place>> {};

TEST_P(NumberGrammarTest, TheLexerGivesTheGrammarsKindAndValue) {
  const auto& [c, place] = GetParam();
  const Read read = FirstToken(c.token, place);
  ASSERT_EQ(read.token, c.token.substr(0, kMaxTokenLength));

  int32_t integer = 0;
  double number = 0;
  const TokenKind grammar = ParseNumericToken(read.token, integer, number);
  EXPECT_EQ(grammar == TokenKind::None ? kText : grammar, c.kind);
  EXPECT_EQ(read.kind, grammar == TokenKind::None ? kText : grammar);
  if (grammar == TokenKind::Integer) {
    EXPECT_EQ(read.integer, integer);
  }
  if (grammar != TokenKind::None) {
    EXPECT_EQ(std::bit_cast<uint64_t>(read.number), std::bit_cast<uint64_t>(number)) << read.number << " " << number;
  }
}

INSTANTIATE_TEST_SUITE_P(TrickyNumbers, NumberGrammarTest,
                         ::testing::Combine(::testing::ValuesIn(Cases()),
                                            ::testing::Values(Place::BeforeABlank, Place::BeforeALineEnd,
                                                              Place::AtTheEndOfTheText, Place::CutByABlockEnd)),
                         [](const ::testing::TestParamInfo<NumberGrammarTest::ParamType>& info) {
                           return std::string(NameOf(std::get<1>(info.param))) + "_" + std::to_string(info.index);
                         });

// The halves of the grammar agree with the whole: an integer is a number too, of the same value (readers
// that take a number from part of a token, such as a terminal's "T-50", rely on it).
TEST(NumberGrammar, AnIntegerIsANumberOfTheSameValue) {
  for (const NumberCase& c : Cases()) {
    int32_t integer = 0;
    double number = 0;
    double alone = 0;
    const TokenKind kind = ParseNumericToken(c.token, integer, number);
    EXPECT_EQ(ParseNumberToken(c.token, alone), kind != TokenKind::None) << c;
    if (kind == TokenKind::None) continue;
    EXPECT_EQ(alone, number) << c;  // "-0" is the number -0 and the integer 0
    if (kind == TokenKind::Integer) {
      EXPECT_EQ(number, static_cast<double>(integer)) << c;
    }
  }
}

}  // namespace
}  // namespace kestrane
