#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "padsreader/ReaderTestSupport.h"
#include "tests/support/Paths.h"

namespace kestrane {
namespace {

using test::Crlf;
using test::TReading;

TEST(Load, FilesThatCannotBeOpened) {
  const std::string folder = std::filesystem::temp_directory_path().string();
  for (const std::string& path : {std::string(), std::string("/no/such/file.asc"), folder}) {
    TReading t;
    EXPECT_FALSE(t.reader.Load(t.model, path));
    EXPECT_EQ(t.Errors(), std::vector<std::string>{"Error opening file: " + path});
    EXPECT_EQ(t.model.Board.Lines.Count(), 0);
  }
}

TEST(Load, SetReportManagerClearsTheReport) {
  TReportManager report;
  report.AddLoadError("old", 1);
  TPADSReader reader;
  reader.SetReportManager(&report);
  EXPECT_EQ(report.ListSize(MessageKind::LoadError), 0u);
}

TEST(Load, EverySectionIsFoundAndFinished) {
  TReading t;
  ASSERT_TRUE(t.Load(Crlf({"!PADS-POWERPCB-V3.5-MILS! DESIGN DATABASE ASCII FILE 1.0", "*PCB*", "UNITS 0",
                           "*TEXT*", "*LINES*", "*CLUSTER*", "*VIA*", "*JUMPER*", "*ROUTE*", "*POUR*", "*END*"})));
  const std::vector<std::string> expected = {
      "*PCB* Section Found",    "*TEXT* Section Found",  "Finished *TEXT* section.",
      "*LINES* Section Found",  "Finished *LINES* section.", "*CLUSTER* Section Found",
      "Finished *CLUSTER* section.", "*VIA* Section Found", "Finished *VIA* section.",
      "*JUMPERS* Section Found", "Finished *JUMPER* section.", "*ROUTE* Section Found",
      "Finished *ROUTE* section.", "*POURS* Section Found", "Finished *POURS* section."};
  std::vector<std::string> sectionEvents;
  for (const std::string& e : t.Events()) {
    if (e.find("Section Found") != std::string::npos || e.rfind("Finished ", 0) == 0) sectionEvents.push_back(e);
  }
  EXPECT_EQ(sectionEvents, expected);
  EXPECT_TRUE(t.Errors().empty());
}

TEST(Load, DecalPartAndMiscSectionsAreDispatched) {
  TReading t;
  ASSERT_TRUE(t.Load(Crlf({"!PADS-POWERPCB-V3.5-MILS!", "*PARTDECAL*", "*PARTTYPE*", "*PART*", "*MISC*", "*END*"})));
  for (const char* found : {"*DECAL* Section Found", "*PARTTYPE* Section Found", "*PART* Section Found",
                            "*MISC* Section Found"}) {
    EXPECT_TRUE(t.HasEvent(found)) << found;
  }
}

TEST(Load, WithoutEndTheDataReadSoFarStays) {
  TReading t;
  ASSERT_TRUE(t.Load(Crlf({"!PADS-POWERPCB-V3.5-MILS!", "*PCB*", "LINEWIDTH 7", "*TEXT*"})));
  EXPECT_EQ(t.model.LineWidth, 7);
  EXPECT_EQ(t.Count(MessageKind::LoadError, "End of file was reached before *END* token, invalid file:  test.asc"), 1u);
}

TEST(Load, SkippedSectionsAndUnknownHeaders) {
  TReading t;
  // *CONNECTION* and *TESTPOINT* are passed over, up to the next section header; a header in lower case
  // is no header.
  ASSERT_TRUE(t.Load(Crlf({"!PADS-POWERPCB-V3.5-MILS!", "before the first section", "*CONNECTION*",
                           "*SIGNAL* A", "U1.1 U2.1", "*TESTPOINT*", "1 2 3", "*pcb*", "LINEWIDTH 9", "*PCB*",
                           "LINEWIDTH 5", "*END*"})));
  EXPECT_EQ(t.model.LineWidth, 5);
  EXPECT_TRUE(t.Errors().empty());
}

TEST(Load, SectionHeaderInTheMiddleOfARecordEndsTheSection) {
  TReading t;
  ASSERT_TRUE(t.Load(Crlf({"!PADS-POWERPCB-V3.5-MILS!", "*PCB*", "LINEWIDTH *LINES*", "*PCB*", "LINEWIDTH 3",
                           "*END*"})));
  EXPECT_TRUE(t.HasEvent("*LINES* Section Found"));
  EXPECT_EQ(t.model.LineWidth, 3);
}

// The read progress hears of the read's beginning (with the file's name) and end, and breathes in between.
TEST(Load, BeginProgressAndBreathsThenEnd) {
  static int pumps = 0;
  pumps = 0;
  struct TRecording : IReadProgress {
    std::vector<int> cursor;  // 1 at the beginning, 0 at the end
    std::vector<std::string> captions;
    int pumpsAtBegin = -1;
    int pumpsAtEnd = -1;
    void Begin(std::string_view caption) override {
      cursor.push_back(1);
      captions.emplace_back(caption);
      pumpsAtBegin = pumps;
    }
    BreatheFunction Breather() const override {
      return +[] { ++pumps; };
    }
    void End() override {
      cursor.push_back(0);
      pumpsAtEnd = pumps;
    }
  } progress;
  TReading t;
  t.reader.SetReadProgress(&progress);
  const bool ok = t.reader.LoadText(t.model, Crlf({"!PADS-POWERPCB-V3.5-MILS!", "*PCB*", "UNITS 0", "*END*"}),
                                    "/boards/test.asc");
  EXPECT_TRUE(ok);
  EXPECT_EQ(progress.cursor, (std::vector<int>{1, 0}));
  EXPECT_EQ(progress.captions, std::vector<std::string>{"Loading test.asc ..."});
  EXPECT_GE(pumps, 8);
  EXPECT_EQ(progress.pumpsAtBegin, 0);      // none before the beginning
  EXPECT_EQ(progress.pumpsAtEnd, pumps);    // nor after the end
}

TEST(Load, AFileThatCannotBeOpenedShowsNoProgress) {
  static int calls = 0;
  calls = 0;
  struct TCounting : IReadProgress {
    void Begin(std::string_view) override { ++calls; }
    BreatheFunction Breather() const override {
      return +[] { ++calls; };
    }
    void End() override { ++calls; }
  } progress;
  TReading t;
  t.reader.SetReadProgress(&progress);
  EXPECT_FALSE(t.reader.Load(t.model, "/no/such/file.asc"));
  EXPECT_EQ(calls, 0);
}

// A file cut at any byte reads without a crash, a hang or a leak, and reports the early end.
TEST(Load, TruncatedAtEveryByte) {
  const std::string full = Crlf({"!PADS-POWERPCB-V3.5-MILS!", "*PCB*", "UNITS 0", "TEXTSIZE 80 8", "*TEXT*",
                                 "100 200 0 1 80 8 N LEFT DOWN", "Hello", "*LINES*", "L1 LINES 0 0 1 0",
                                 "OPEN 2 10 1", "0 0", "10 0", "*VIA*", "STD 30 2", "-2 60 R", "0 60 R",
                                 "*JUMPER*", "J1 0 0 0 W 1 2 3 0", "*POUR*", "P1 POUROUT 0 0 1 0 0 NET",
                                 "POLY 2 0 10 1", "0 0", "10 10", "*CLUSTER*", "C 0 0 1 2 3 a b c", "*ROUTE*",
                                 "*SIGNAL* N 10 0", "U1.1 U2.1", "0 0 1 10 0", "*END*"});
  for (size_t cut = 0; cut <= full.size(); ++cut) {
    TReading t;
    ASSERT_TRUE(t.Load(std::string_view(full).substr(0, cut)));
    const bool ended = cut == full.size() || full.substr(0, cut).find("*END*") != std::string::npos;
    EXPECT_EQ(t.HasError("End of file was reached before *END* token, invalid file:  test.asc"), !ended) << cut;
  }
}

TEST(Load, HugeCountsInAShortFileEnd) {
  TReading t;
  ASSERT_TRUE(t.Load(Crlf({"!PADS-POWERPCB-V3.5-MILS!", "*LINES*", "L1 LINES 0 0 2000000000 2000000000",
                           "OPEN 2 10 1", "0 0", "*POUR*", "P1 POUROUT 0 0 2000000000 0 0 NET",
                           "POLY 2000000000 2000000000 10 1", "0 0", "*VIA*", "V 10 2000000000",
                           "*JUMPER*", "J1 0 0 0 W 1 2 3 2000000000", "*END*"})));
  EXPECT_TRUE(t.HasEvent("Finished *JUMPER* section."));
}

TEST(Load, BinaryGarbage) {
  std::string junk;
  uint32_t x = 12345;
  for (int i = 0; i < 200000; ++i) {
    x = x * 1103515245 + 12345;
    junk += static_cast<char>(x >> 24);
  }
  for (const std::string& text : {junk, "!PADS-POWERPCB-V3.5-MILS!\r\n*LINES*\r\n" + junk,
                                  "!PADS-POWERPCB-V3.5-MILS!\r\n*ROUTE*\r\n*SIGNAL* " + junk}) {
    TReading t;
    ASSERT_TRUE(t.Load(text));
  }
}

TEST(Load, ReadsFromAFile) {
  const std::filesystem::path path = std::filesystem::temp_directory_path() / "kestrane_reader_load.asc";
  {
    std::ofstream out(path, std::ios::binary);
    out << "!PADS-POWERPCB-V2.1-MILS!\n*PCB*\nLINEWIDTH 8\n*END*\n";
  }
  TReading t;
  EXPECT_TRUE(t.reader.Load(t.model, path.string()));
  std::filesystem::remove(path);
  EXPECT_EQ(t.model.FormatVersion, 12);
  EXPECT_EQ(t.model.LineWidth, 8);
  EXPECT_EQ(t.model.FileName, path.string());
  EXPECT_TRUE(t.Errors().empty());
}

}  // namespace
}  // namespace kestrane
