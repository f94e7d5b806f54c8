/*
 * Runs free-text records and label blocks from in-memory strings through the reader and compares
 * the loaded fields with the logged events, warnings and errors. Free text goes through the whole
 * section path, with a *TEXT* header and *END*, so a rejected record also brings the section's
 * closing errors. Labels skip that path: the block is attached and ReadLabels is called directly,
 * so line numbers start at the block itself. The format version has to be set before reading,
 * since it decides which fields a record has.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "padsreader/ReaderTestSupport.h"
#include "padsreader/SectionReaders.h"

namespace kestrane {
namespace {

using test::TReading;

constexpr int32_t kV2 = 2, kV35 = 3, kV5 = 5;

// One row of the table, filled by position, so the field order matters. The values from x to
// content are compared only when loaded is true. The errors list leaves out the two section
// messages that the test adds itself.
struct TextCase {
  const char* name;
  int32_t major;  // PowerPCB major version (V3.5 for 3)
  const char* record;
  bool loaded;
  double x, y, rotation;
  int32_t layer;
  double height, width;
  uint8_t mirrored, justification;
  const char* content;
  std::vector<const char*> errors;
  std::vector<const char*> warnings;
};

class FreeTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(FreeTextTest, Record) {
  const TextCase& c = GetParam();
  TReading t;
  t.SetPowerPcb(c.major, c.major == 3 ? 5 : -1);
  t.Sections(std::string("*TEXT*\r\n") + c.record + "\r\n*END*\r\n");
  // Fatal on purpose: GetText(0) further down needs the text to exist.
  ASSERT_EQ(t.model.Board.Texts.Count(), c.loaded ? 1 : 0) << c.name;
  size_t loadedEvents = 0;
  // rfind with start 0 can match only at the beginning, so this is a prefix test; each hit adds 1.
  for (const std::string& e : t.Events()) loadedEvents += e.rfind("Loaded text data from line: ", 0) == 0;
  EXPECT_EQ(loadedEvents, c.loaded ? 1u : 0u) << c.name;
  std::vector<std::string> errors(c.errors.begin(), c.errors.end());
  // A rejected record makes the whole section finish as failed, which appends these two messages
  // after the record's own errors.
  if (!c.loaded) {
    errors.push_back("Errors encountered while processing of *TEXT* section.");
    errors.push_back("Some data might be discarded. Please check the file.");
  }
  EXPECT_EQ(t.Errors(), errors) << c.name;
  EXPECT_EQ(t.Warnings(), std::vector<std::string>(c.warnings.begin(), c.warnings.end())) << c.name;
  if (!c.loaded) return;
  const TPadsText& text = *t.model.Board.GetText(0);
  EXPECT_EQ(text.X, c.x);
  EXPECT_EQ(text.Y, c.y);
  EXPECT_EQ(text.Rotation, c.rotation);
  EXPECT_EQ(text.Layer, c.layer);
  EXPECT_EQ(text.Height, c.height);
  EXPECT_EQ(text.Width, c.width);
  EXPECT_EQ(text.Mirrored, c.mirrored);
  EXPECT_EQ(text.Justification, c.justification) << c.name;
  EXPECT_EQ(text.Content, c.content) << c.name;
  EXPECT_EQ(text.Owner, &t.model.Board);
}

const std::vector<const char*> kDiscarded = {"Can't load Text Data.", "Please check data in this and previous line."};

std::vector<const char*> Discarded(std::initializer_list<const char*> before, const char* errorLine) {
  std::vector<const char*> e(before);
  e.push_back(errorLine);
  e.insert(e.end(), kDiscarded.begin(), kDiscarded.end());
  return e;
}

INSTANTIATE_TEST_SUITE_P(
    Records, FreeTextTest,
    ::testing::Values(
        TextCase{"V2 without mirror word", kV2, "100 200 0 1 80 8\r\nHello there", true, 100, 200, 0, 1, 80, 8, 0, 0,
                 "Hello there", {}, {}},
        TextCase{"V2 mirrored", kV2, "1.5 -2 90 26 80 8 M\r\n  Indented", true, 1.5, -2, 90, 26, 80, 8, 1, 0,
                 "Indented", {}, {}},
        TextCase{"V2 content after the token that follows the mirror", kV2, "0 0 0 1 80 8 N LEFT DOWN\r\nnext", true, 0, 0, 0, 1,
                 80, 8, 0, 0, "DOWN", {}, {}},
        TextCase{"V5 left down", kV5, "100 200 0 1 80 8 N LEFT DOWN\r\nHello", true, 100, 200, 0, 1, 80, 8, 0, 3,
                 "Hello", {}, {}},
        TextCase{"V3.5 right center", kV35, "0 0 0 1 80 8 N RIGHT CENTER\r\nHi", true, 0, 0, 0, 1, 80, 8, 0, 8, "Hi",
                 {}, {}},
        TextCase{"unknown vertical word", kV35, "0 0 0 1 80 8 N CENTER MIDDLE\r\nHi", true, 0, 0, 0, 1, 80, 8, 0, 0,
                 "Hi", {}, {}},
        TextCase{"content on the record line", kV35, "0 0 0 1 80 8 N LEFT UP Hello   world", true, 0, 0, 0, 1, 80, 8,
                 0, 1, "Hello world", {}, {}},
        TextCase{"reuse suffix of one word", kV35, "0 0 0 1 80 8 N LEFT UP .REUSE. inst1\r\nText", true, 0, 0, 0, 1,
                 80, 8, 0, 1, "Text", {}, {}},
        TextCase{"empty content is kept", kV35, "0 0 0 1 80 8 N LEFT UP\r\n", true, 0, 0, 0, 1, 80, 8, 0, 1, "", {},
                 {"Error in line: 4.", "Nothing to load, empty line!"}},
        TextCase{"unknown horizontal word", kV35, "0 0 0 1 80 8 N MIDDLE UP\r\nHi", false, 0, 0, 0, 0, 0, 0, 0, 0, "",
                 Discarded({"Error loading label text justification attributes from line: 3"}, "Error in line: 4."),
                 {}},
        TextCase{"bad mirror word", kV2, "0 0 0 1 80 8 X more\r\nHi", false, 0, 0, 0, 0, 0, 0, 0, 0, "",
                 Discarded({"Error in line: 2.", "Mirror information for text data incorect"}, "Error in line: 4."),
                 {}},
        TextCase{"bad layer", kV2, "0 0 0 top 80 8 N\r\nHi", false, 0, 0, 0, 0, 0, 0, 0, 0, "",
                 Discarded({"Expected integer in line: 2 at position 6",
                            "Expected number in line: 3 at position 0 and found this: **CRLF**",
                            "Expected number in line: 3 at position 0 and found this: **CRLF**"},
                           "Error in line: 4."),
                 {}}),
    [](const ::testing::TestParamInfo<TextCase>& info) {
      // Test names may hold only letters, digits and underscores, so "V3.5 right center" becomes
      // V3_5_right_center. Row names must still differ after this replacement.
      std::string n = info.param.name;
      for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

// Blank lines may stand before and between records, a record may end without a mirror word, and a
// word that starts no record is passed over without an error.
TEST(TextSection, EmptyLinesAndStrayWords) {
  TReading t;
  t.SetPowerPcb(2);
  t.Sections(test::Crlf({"*TEXT*", "", "0 0 0 1 80 8", "first", "", "", "stray", "10 0 0 1 80 8 N", "second",
                         "*END*"}));
  ASSERT_EQ(t.model.Board.Texts.Count(), 2);
  EXPECT_EQ(t.model.Board.GetText(0)->Content, "first");
  EXPECT_EQ(t.model.Board.GetText(1)->Content, "second");
  EXPECT_TRUE(t.Errors().empty());
  EXPECT_TRUE(t.HasEvent("Finished *TEXT* section."));
}

// ---- Labels, read directly from a label block.

struct LabelRead {
  // Runs ReadLabels in its constructor and keeps the reader, the list and the result for the test
  // to inspect. Count is set before the call because it tells ReadLabels how many labels to
  // expect. The added *END* gives the reader a section header to stop at.
  TReading t;
  TPADSLabelList labels{nullptr};
  bool ok = false;
  LabelRead(int32_t count, const std::string& block, int32_t major = 3) {
    t.SetPowerPcb(major, major == 3 ? 5 : -1);
    t.reader.Attach(t.model, block + "\r\n*END*\r\n");
    labels.Count = count;
    ok = ReadLabels(t.reader, labels);
  }
};

TEST(Labels, FieldsOfABlock) {
  // The words match in any letter case, as full_both shows, and a mirror field of 1 means the same
  // as M. The third label has the optional right-reading word, ANGLED, stored as 2.
  LabelRead r(3, test::Crlf({"VALUE 10 20 0 1 50 5 N LEFT UP", "Ref.Des.", "full_both 1.5 2 90 26 60 6 M RIGHT DOWN",
                             "Part Type", "NONE 0 0 0 1 50 5 1 CENTER CENTER ANGLED", "Angled text"}));
  EXPECT_TRUE(r.ok);
  ASSERT_EQ(r.labels.LabelTotal(), 3);
  const TPadsLabel& a = *r.labels.GetLabel(0);
  EXPECT_EQ(a.Visibility, 0);
  EXPECT_EQ(a.X, 10);
  EXPECT_EQ(a.Y, 20);
  EXPECT_EQ(a.Justification, 1);
  EXPECT_EQ(a.Content, "Ref.Des.");
  EXPECT_EQ(a.Owner, &r.labels);
  const TPadsLabel& b = *r.labels.GetLabel(1);
  EXPECT_EQ(b.Visibility, 3);
  EXPECT_EQ(b.Rotation, 90);
  EXPECT_EQ(b.Layer, 26);
  EXPECT_EQ(b.Mirrored, 1);
  EXPECT_EQ(b.Justification, 9);
  EXPECT_EQ(b.Content, "Part Type");
  const TPadsLabel& c = *r.labels.GetLabel(2);
  EXPECT_EQ(c.Visibility, 5);
  EXPECT_EQ(c.Mirrored, 1);
  EXPECT_EQ(c.Justification, 5);
  EXPECT_EQ(c.RightReading, 2);
  EXPECT_EQ(c.Content, "Angled text");
  EXPECT_TRUE(r.t.Errors().empty());
}

// A failed label makes the result false but leaves the labels before it in the list.
TEST(Labels, SecondLabelFailsAndIsDropped) {
  LabelRead r(2, test::Crlf({"VALUE 10 20 0 1 50 5 N LEFT UP", "Ref.Des.", "HIDDEN 0 0 0 1 50 5 N LEFT UP", "x"}));
  EXPECT_FALSE(r.ok);
  ASSERT_EQ(r.labels.LabelTotal(), 1);
  EXPECT_EQ(r.labels.GetLabel(0)->Content, "Ref.Des.");
  EXPECT_EQ(r.t.Errors(), std::vector<std::string>{"Error loading label visibility attribute from line: 3"});
}

TEST(Labels, BadMirrorAndRightReadingWords) {
  LabelRead r(2, test::Crlf({"VALUE 0 0 0 1 50 5 Y LEFT UP", "a", "VALUE 0 0 0 1 50 5 N LEFT UP SIDEWAYS", "b"}));
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.labels.LabelTotal(), 0);
  EXPECT_EQ(r.t.Errors(), (std::vector<std::string>{"Error loading label mirrored attribute from line: 1",
                                                    "Error loading label right-reading attribute from line: 3"}));
}

TEST(Labels, NotReadBeforeVersion3OrWithoutCount) {
  // Before version 3 the call succeeds without consuming anything, so VALUE is still the current
  // token for whoever reads next.
  LabelRead old(2, "VALUE 0 0 0 1 50 5 N LEFT UP\r\nx", 2);
  EXPECT_TRUE(old.ok);
  EXPECT_EQ(old.labels.LabelTotal(), 0);
  EXPECT_EQ(old.t.reader.Token(), "VALUE");
  LabelRead none(0, "VALUE 0 0 0 1 50 5 N LEFT UP\r\nx");
  EXPECT_EQ(none.labels.LabelTotal(), 0);
}

TEST(Labels, AnnouncedCountBeyondTheFile) {
  // The count is only an upper limit: the *END* header stops the loop after the one label that is
  // there.
  LabelRead r(2000000000, "VALUE 0 0 0 1 50 5 N LEFT UP\r\nonly one");
  EXPECT_EQ(r.labels.LabelTotal(), 1);
  EXPECT_EQ(r.t.reader.SectionType(), section::End);
}

TEST(Labels, NoneReadOnceTheFileHasEnded) {
  // The record before the labels ended the file, which set the end's section type: a count of two
  // thousand million must not be read as as many failing labels.
  TReading t;
  t.SetPowerPcb(3, 5);
  t.reader.Attach(t.model, "last");
  t.reader.NextToken();
  ASSERT_TRUE(t.reader.AtEnd());
  TPADSLabelList labels{nullptr};
  labels.Count = 2000000000;
  EXPECT_FALSE(ReadLabels(t.reader, labels));
  EXPECT_EQ(labels.LabelTotal(), 0);
  // At most one error may be logged here; one per announced label would flood the report.
  EXPECT_LE(t.Errors().size(), 1u);
}

}  // namespace
}  // namespace kestrane
