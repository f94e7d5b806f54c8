#include <gtest/gtest.h>

#include <string>

#include "padsreader/ReaderTestSupport.h"

namespace kestrane {
namespace {

using test::TReading;

TEST(TokenReaders, IntegerAndNumberLogTheirPositionAndLine) {
  TReading t;
  t.reader.Attach(t.model, "x\r\n  12   -3.5 7\r\n");
  // SkipLine stops on the line end token, and SkipLineEnds is then needed to reach 12 on the
  // second line.
  t.reader.SkipLine();
  t.reader.SkipLineEnds();
  int32_t i = 0;
  double d = 0, e = 0;
  EXPECT_TRUE(t.reader.ReadInteger(i));
  EXPECT_TRUE(t.reader.ReadNumber(d));
  EXPECT_TRUE(t.reader.ReadNumber(e));  // an integer is a number too
  EXPECT_EQ(i, 12);
  EXPECT_EQ(d, -3.5);
  EXPECT_EQ(e, 7);
  EXPECT_TRUE(t.reader.AtLineEnd());
  // Positions on later lines count from 0: two blanks put 12 at position 2, -3.5 starts at 7 and
  // the last 7 at 12. On the first line the count starts at 1 instead, as other tests here show.
  EXPECT_EQ(t.Events(), (std::vector<std::string>{"Loaded integer from position 2 in line: 2.",
                                                  "Loaded number from position 7 in line: 2.",
                                                  "Loaded number from position 12 in line: 2."}));
}

// A failed read leaves the caller's variable as it was and moves to the line end, so the remaining
// words of a bad record are not taken for further fields.
TEST(TokenReaders, FailuresReportSkipTheLineAndKeepTheValue) {
  TReading t;
  t.reader.Attach(t.model, "1.5 rest of line\r\nword more\r\nnext\r\n");
  int32_t i = 99;
  EXPECT_FALSE(t.reader.ReadInteger(i));
  EXPECT_EQ(i, 99);
  EXPECT_TRUE(t.reader.AtLineEnd());
  t.reader.NextToken();
  double d = 4;
  EXPECT_FALSE(t.reader.ReadNumber(d));
  EXPECT_EQ(d, 4);
  EXPECT_TRUE(t.reader.AtLineEnd());
  // On a line end both fail and leave the line end as the token.
  EXPECT_FALSE(t.reader.ReadNumber(d));
  EXPECT_TRUE(t.reader.AtLineEnd());
  t.reader.NextToken();
  EXPECT_EQ(t.reader.Token(), "next");
  EXPECT_EQ(t.Errors(), (std::vector<std::string>{"Expected integer in line: 1 at position 1",
                                                  "Expected number in line: 2 at position 0 and found this: word",
                                                  "Expected number in line: 3 at position 0 and found this: **CRLF**"}));
  for (auto& [text, level] : t.report.Messages(MessageKind::LoadError)) EXPECT_EQ(level, 1);
}

TEST(TokenReaders, StringTakesAnyTokenButASectionHeaderAndAdvances) {
  TReading t;
  t.reader.Attach(t.model, "name\r\n*TEXT* x\r\n");
  std::string a, b, c = "old";
  t.reader.ReadString(a);
  t.reader.ReadString(b);
  t.reader.ReadString(c);
  EXPECT_EQ(a, "name");
  EXPECT_EQ(b, "**CRLF**");
  // A header is never a record's string: it stays for the section loop.
  EXPECT_EQ(c, "");
  EXPECT_EQ(t.reader.Token(), "*TEXT*");
  EXPECT_EQ(t.reader.SectionType(), section::Text);
  EXPECT_EQ(t.Events().front(), "Loaded string from position 1 in line: 1.");
}

// The current token KEY is not part of the result. Blanks before the first word are dropped, while
// inner and trailing ones stay, and the byte above the ASCII range is kept but counted as odd.
TEST(TokenReaders, RestOfLineKeepsBlanksAndEndsAtTheLineEnd) {
  TReading t;
  t.reader.Attach(t.model, "KEY  a  b \xe9 \r\n   whole line here\r\nz");
  std::string rest, whole;
  t.reader.ReadRestOfLine(rest);
  EXPECT_EQ(rest, "a  b \xe9 ");
  EXPECT_TRUE(t.reader.AtLineEnd());
  EXPECT_EQ(t.model.OddCharsInSection[0], 1);
  t.reader.ReadWholeLine(whole);  // the token is a line end: the next line from its first non-blank
  EXPECT_EQ(whole, "whole line here");
  EXPECT_TRUE(t.reader.AtLineEnd());
  EXPECT_TRUE(t.HasEvent("Loaded whole line: 3."));
  t.reader.NextToken();
  EXPECT_EQ(t.reader.Token(), "z");
}

// Only the stored text is limited: of 400 characters 255 are kept, and the other 145 are still
// consumed, so the next token comes from the next line.
TEST(TokenReaders, RestOfLineIsCutAt255Characters) {
  TReading t;
  t.reader.Attach(t.model, "K " + std::string(400, 'a') + "\r\nnext\r\n");
  std::string rest;
  t.reader.ReadRestOfLine(rest);
  EXPECT_EQ(rest, std::string(255, 'a'));
  t.reader.NextToken();
  EXPECT_EQ(t.reader.Token(), "next");
}

// The end of the file closes the line just as a line end would.
TEST(TokenReaders, RestOfLineAtTheEndOfTheFile) {
  TReading t;
  t.reader.Attach(t.model, "K tail");
  std::string rest;
  t.reader.ReadRestOfLine(rest);
  EXPECT_EQ(rest, "tail");
  EXPECT_TRUE(t.reader.AtEnd());
}

// Both methods look at the same token, so they can be called in turn on one word. A word that is
// no plot type gives 9 and a word that is no device type gives 4, and neither counts as a failure.
// The starting value 100 proves that a result was written.
TEST(TokenReaders, PlotAndDeviceTypesDoNotAdvance) {
  struct Case {
    const char* token;
    uint8_t plot;
    uint8_t device;
  };
  const Case cases[] = {{"custom", 0, 4}, {"PLANE", 1, 4},         {"ROUTING", 2, 4},   {"PASTE_MASK", 3, 4},
                        {"SOLDER_MASK", 4, 4}, {"ASSEMBLY", 5, 4}, {"DRILL_DRAWING", 6, 4}, {"NC_DRILL", 7, 4},
                        {"VERIFY_PHOTO", 8, 4}, {"printer", 9, 0}, {"PEN", 9, 1},     {"Photo", 9, 2},
                        {"DRILL", 9, 3},       {"other", 9, 4}};
  for (const Case& c : cases) {
    TReading t;
    t.reader.Attach(t.model, std::string(c.token) + " x\r\n");
    uint8_t plot = 100, device = 100;
    EXPECT_TRUE(t.reader.ReadPlotType(plot));
    EXPECT_TRUE(t.reader.ReadCamDeviceType(device));
    EXPECT_EQ(plot, c.plot) << c.token;
    EXPECT_EQ(device, c.device) << c.token;
    EXPECT_EQ(t.reader.Token(), c.token);
    EXPECT_EQ(t.Events(), (std::vector<std::string>{"Loaded plot type from position 1 in line: 1.",
                                                    "Loaded CAM device type from position 1 in line: 1."}));
  }
}

// TokenIs tests the current token alone, while IsKeyword passes line ends first and leaves the
// word it finds as the token. Both ignore letter case.
TEST(TokenReaders, KeywordTests) {
  TReading t;
  t.reader.Attach(t.model, "\r\n\r\n  Pad 1\r\nnext word\r\n");
  EXPECT_FALSE(t.reader.TokenIs("PAD"));  // no line ends are skipped
  EXPECT_TRUE(t.reader.IsKeyword("PAD"));
  EXPECT_TRUE(t.reader.TokenIs("pad"));
  int32_t n = 0;
  EXPECT_TRUE(t.reader.NextInteger(n));
  EXPECT_EQ(n, 1);
  // Gets across the line end after 1 to the first word of the next line.
  EXPECT_TRUE(t.reader.NextIsKeyword("NEXT"));
  std::string w;
  EXPECT_TRUE(t.reader.NextString(w));
  EXPECT_EQ(w, "word");
}

// The current token NET is stepped over, and the string after it is appended together with the
// given layer.
TEST(TokenReaders, NextStringToPlaneNets) {
  TReading t;
  t.reader.Attach(t.model, "NET GND\r\n");
  EXPECT_TRUE(t.reader.NextStringToPlaneNets(3));
  ASSERT_EQ(t.model.PlaneNets.size(), 1u);
  EXPECT_EQ(t.model.PlaneNets[0].NetName, "GND");
  EXPECT_EQ(t.model.PlaneNets[0].Layer, 3);
}

TEST(Positioning, SkipLineVariants) {
  TReading t;
  // Seven lines, of which the fifth and sixth are empty. A line end that has become the token
  // counts as the following line, so Line() is 2 as soon as the first line is skipped.
  t.reader.Attach(t.model, "a b c\r\nd e\r\nf\r\ng h\r\n\r\n\r\ni\r\n");
  t.reader.SkipLine();
  EXPECT_TRUE(t.reader.AtLineEnd());
  t.reader.SkipLine();  // already at a line end: nothing
  EXPECT_EQ(t.reader.Line(), 2);
  t.reader.NextToken();  // d
  t.reader.SkipPastLine();  // the rest of "d e"
  EXPECT_TRUE(t.reader.AtLineEnd());
  EXPECT_EQ(t.reader.Line(), 3);
  t.reader.SkipPastLine();  // the token is a line end: the whole line "f"
  EXPECT_EQ(t.reader.Line(), 4);
  t.reader.NextToken();  // g
  t.reader.NextToken();  // h: a single token left, the current character is the line end
  t.reader.SkipPastLine();
  EXPECT_EQ(t.reader.Line(), 6);  // that line end and the empty line after it
  t.reader.SkipLineEnds();
  EXPECT_EQ(t.reader.Token(), "i");
}

// Once the end is reached, further skips return at once instead of looping, and the missing *END*
// is reported a single time however many skips follow.
TEST(Positioning, SkipLineStopsAtTheEndOfTheFile) {
  TReading t;
  t.reader.Attach(t.model, "a b c", "test.asc");
  t.reader.SkipLine();
  EXPECT_TRUE(t.reader.AtEnd());
  t.reader.SkipPastLine();
  t.reader.SkipLineEnds();
  t.reader.SkipSection();
  EXPECT_TRUE(t.reader.AtEnd());
  EXPECT_EQ(t.Count(MessageKind::LoadError, "End of file was reached before *END* token, invalid file:  test.asc"), 1u);
}

// The header that is already the token does not stop the skip; the next one does, even in the
// middle of a line.
TEST(Positioning, SkipSectionStopsAtTheNextHeader) {
  TReading t;
  t.reader.Attach(t.model, "*TESTPOINT* a\r\nb *LINES* c\r\n");
  t.reader.SkipSection();
  EXPECT_EQ(t.reader.Token(), "*LINES*");
  EXPECT_EQ(t.reader.SectionType(), section::Lines);
}

// The suffix is optional, so its absence returns true and leaves the token for the next read. When
// it is present, the token ends on the line end and the following line stays unread.
TEST(Positioning, ReuseSuffix) {
  struct Case {
    uint8_t major;
    const char* text;
    const char* field1;
    const char* field2;
    const char* tokenAfter;
  };
  const Case cases[] = {
      {3, ".REUSE. inst sig\r\nnext", "inst", "sig", "**CRLF**"},
      {3, "\r\nreuse inst sig\r\nnext", "inst", "sig", "**CRLF**"},  // a line end is passed first
      {3, "\r\nR anything else\r\nnext", "", "", "**CRLF**"},
      {3, "other\r\n", "", "", "other"},
      {2, ".REUSE. inst sig\r\n", "", "", ".REUSE."},  // older files have none
  };
  for (const Case& c : cases) {
    TReading t;
    t.SetPowerPcb(c.major);
    t.reader.Attach(t.model, c.text);
    TPadsText item(nullptr);
    EXPECT_TRUE(t.reader.ReadReuseSuffix(item));
    EXPECT_EQ(item.ReuseField1(), c.field1) << c.text;
    EXPECT_EQ(item.ReuseField2(), c.field2) << c.text;
    EXPECT_EQ(t.reader.Token(), c.tokenAfter) << c.text;
  }
}

// A failed section still logs its finished event; the failure only adds two errors, the second at
// detail level 3 instead of 1.
TEST(Sections, FoundAndDoneMessages) {
  TReading t;
  t.reader.Attach(t.model, "x");
  t.reader.SectionFound("*LINES*");
  t.reader.SectionDone(true, "*LINES*");
  t.reader.SectionDone(false, "*VIA*");
  EXPECT_EQ(t.Events(), (std::vector<std::string>{"*LINES* Section Found", "Finished *LINES* section.",
                                                  "Finished *VIA* section."}));
  const auto errors = t.report.Messages(MessageKind::LoadError);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0], (std::pair<std::string, DetailLevel>{"Errors encountered while processing of *VIA* section.", 1}));
  EXPECT_EQ(errors[1], (std::pair<std::string, DetailLevel>{"Some data might be discarded. Please check the file.", 3}));
}

TEST(Sections, SectionLoopMovesPastRecordsThatReadNothing) {
  TReading t;
  t.reader.Attach(t.model, "*LINES*\r\na b\r\nc\r\n*END*\r\n");
  int calls = 0;
  // The callback consumes nothing, so the loop itself has to move on or it would never end. The
  // words a, b and c give the three calls.
  EXPECT_TRUE(t.reader.SectionLoop(section::Lines, "*LINES*", [&](TPADSReader&) {
    ++calls;
    return true;
  }));
  EXPECT_EQ(t.reader.SectionType(), section::End);
  EXPECT_EQ(calls, 3);
}

// The load returns true despite a bad record and a missing *END*, and reporting has to cope with
// there being no manager to report to.
TEST(Sections, NothingIsReportedWithoutAManager) {
  TPadsFileStructure model;
  TPADSReader reader;
  EXPECT_TRUE(reader.LoadText(model, "!PADS-POWERPCB-V2-MILS!\r\n*LINES*\r\nbad\r\n"));
  EXPECT_EQ(model.FormatVersion, 12);
}

}  // namespace
}  // namespace kestrane
