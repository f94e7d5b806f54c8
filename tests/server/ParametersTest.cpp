// Parameter strings: how texts are read, how one parameter is changed, and that the caller's buffer is
// never overrun.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/Parameters.h"

namespace kestrane {
namespace {

struct ReadCase {
  const char* text;
  const char* name;
  bool found;
  const char* value;
};

TEST(Parameters, ReadingTable) {
  const std::vector<ReadCase> cases = {
      {"FileName=C:\\board.asc", "FileName", true, "C:\\board.asc"},
      {"Path=C:=x", "Path", true, "C:=x"},  // "=" inside a value is kept
      {"filename=a.asc", "FILENAME", true, "a.asc"},
      {"  Result  =  True  |Path=x", "Result", true, "True"},  // blanks around name and value are not theirs
      {"Result", "Result", false, ""},                         // no "=": defines nothing
      {"=x|Result=True", "", false, ""},
      {"=x|Result=True", "Result", true, "True"},  // an item starting with "=" is dropped, the rest stands
      {"A=1|A=2", "A", true, "1"},                 // the first one wins
      {"Empty=|Next=1", "Empty", true, ""},
      {"Blank= |Next=1", "Blank", true, ""},
      {"Value=a|b", "Value", true, "a"},  // "|" cannot be part of a value
      {"Value=a|b", "b", false, ""},
      {"|||Name=v|||", "Name", true, "v"},
      {"", "Name", false, ""},
      {"X=\ttabbed\r\n", "X", true, "tabbed"},
  };
  for (const ReadCase& c : cases) {
    std::string value = "stale";
    EXPECT_EQ(GetParameter(c.text, c.name, value), c.found) << c.text << " / " << c.name;
    EXPECT_EQ(value, c.value) << c.text << " / " << c.name;
  }
  std::string value = "stale";
  EXPECT_FALSE(GetParameter(nullptr, "A", value));
  EXPECT_EQ(value, "");
}

TEST(Parameters, LongNamesAndValuesAreCut) {
  const std::string longName(300, 'N');
  const std::string longValue(1000, 'v');
  const std::string text = longName + "=" + longValue;
  std::string value;
  EXPECT_TRUE(GetParameter(text.c_str(), longName.substr(0, 255), value));
  EXPECT_EQ(value, longValue.substr(0, 255));
  const TParameterList list = TParameterList::Parse(text);
  ASSERT_EQ(list.Count(), 1u);
  EXPECT_EQ(list.Items()[0].Name.size(), 255u);
  EXPECT_EQ(list.Items()[0].Value->size(), 1000u);
}

TEST(Parameters, TheSameTextIsParsedOnce) {
  const std::string text = "Dialog=FileOpenSave|Result=True|Path=/tmp/board.asc";
  std::string value;
  const uint64_t before = GetParameterParseCount();
  EXPECT_TRUE(GetParameter(text.c_str(), "Result", value));
  EXPECT_TRUE(GetParameter(text.c_str(), "Path", value));
  EXPECT_EQ(value, "/tmp/board.asc");
  EXPECT_EQ(GetParameterParseCount(), before + 1);
  const std::string changed = text + "|More=1";
  EXPECT_TRUE(GetParameter(changed.c_str(), "More", value));
  EXPECT_EQ(GetParameterParseCount(), before + 2);
}

TEST(Parameters, SettingKeepsPositionsAndAppendsNewOnes) {
  std::array<char, 256> buffer{};
  EXPECT_TRUE(SetParameter(buffer.data(), buffer.size(), "Dialog", "FileOpenSave"));
  EXPECT_TRUE(SetParameter(buffer.data(), buffer.size(), "Path", "  /tmp/a.asc  "));
  EXPECT_TRUE(SetParameter(buffer.data(), buffer.size(), "Empty", ""));
  EXPECT_TRUE(SetParameter(buffer.data(), buffer.size(), "dialog", "Other"));
  EXPECT_TRUE(SetParameter(buffer.data(), buffer.size(), "   ", "nameless"));
  EXPECT_STREQ(buffer.data(), "Dialog=Other|Path=/tmp/a.asc|Empty= ");
  std::string value = "stale";
  EXPECT_TRUE(GetParameter(buffer.data(), "Empty", value));
  EXPECT_EQ(value, "");
}

TEST(Parameters, SettingNeverWritesPastTheBuffer) {
  // The buffer sits inside a larger block whose bytes around it must stay untouched.
  std::array<char, 64> block{};
  block.fill('#');
  char* const buffer = block.data() + 16;
  constexpr size_t kSize = 24;
  std::memcpy(buffer, "A=1", 4);
  EXPECT_TRUE(SetParameter(buffer, kSize, "B", "22"));
  EXPECT_STREQ(buffer, "A=1|B=22");
  EXPECT_FALSE(SetParameter(buffer, kSize, "C", "a value far too long"));
  EXPECT_STREQ(buffer, "A=1|B=22");  // left as it was
  EXPECT_TRUE(SetParameter(buffer, kSize, "C", "fits_exactly"));  // 23 characters and the terminator
  EXPECT_STREQ(buffer, "A=1|B=22|C=fits_exactly");
  for (size_t i = 0; i < 16; ++i) EXPECT_EQ(block[i], '#') << i;
  for (size_t i = 16 + kSize; i < block.size(); ++i) EXPECT_EQ(block[i], '#') << i;

  // A buffer without a terminator is read up to its size only.
  std::array<char, 8> unterminated;
  std::memcpy(unterminated.data(), "X=123456", 8);
  EXPECT_FALSE(SetParameter(unterminated.data(), unterminated.size(), "Y", "1"));
  EXPECT_TRUE(SetParameter(unterminated.data(), unterminated.size(), "X", "9"));
  EXPECT_STREQ(unterminated.data(), "X=9");
  EXPECT_FALSE(SetParameter(nullptr, 10, "X", "1"));
  EXPECT_FALSE(SetParameter(unterminated.data(), 0, "X", "1"));
}

}  // namespace
}  // namespace kestrane
