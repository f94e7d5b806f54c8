// Which files the importer accepts: the header table with whole-version matching, and how the first line
// is read from files that are odd in every way a file can be.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include <string>
#include <vector>

#include "import/Load.h"
#include "import/Recognition.h"
#include "tests/support/Paths.h"
#include "tests/support/Process.h"

namespace kestrane {
namespace {

struct HeaderCase {
  const char* header;
  bool accepted;
};

TEST(Recognition, HeaderTable) {
  const std::vector<HeaderCase> cases = {
      {"!PADS-POWERPCB-V1-MILS!", true},
      {"!PADS-POWERPCB-V1.5-BASIC!", true},
      {"!PADS-POWERPCB-V2-MILS!", true},
      {"!PADS-POWERPCB-V2.0-MILS!", true},
      {"!PADS-POWERPCB-V2.1-MILS! DESIGN DATABASE ASCII FILE 1.0", true},
      {"!PADS-POWERPCB-V3.0-METRIC!", true},
      {"!PADS-POWERPCB-V3.5-INCHES!", true},
      {"!PADS-POWERPCB-V3.5", true},  // the version at the very end of the line
      {"*PADS-PCB*", true},
      {"!PADS2000-V3.0-MILS!", true},
      {"*PERFORM*", true},
      {"!pads-powerpcb-v3.5-mils!", true},  // letter case does not matter
      {"!PADS-POWERPCB-V4.0-MILS!", true},
      {"!PADS-POWERPCB-V5.0-MILS!", true},
      {"!PADS-POWERPCB-V9.5-BASIC! DESIGN DATABASE ASCII FILE 1.0", true},
      {"!PADS-POWERPCB-V9.5-BASIC-250L! DESIGN DATABASE ASCII FILE 1.", true},
      {"!PADS-POWERPCB-V2005.0-MILS!", true},  // V2005, not V2
      {"!PADS-POWERPCB-V2007.0-MILS!", true},
      {"!PADS-POWERPCB-V10.0-MILS!", true},  // V10, not V1
      {"!PADS-POWERPCB-VX.2-MILS!", true},
      {"!PADS-POWERPCB-V6.0-MILS!", false},  // no release of that number
      {"!PADS-POWERPCB-V3.1-MILS!", false},
      {"!PADS-POWERPCB-V3.50-MILS!", false},  // not V3.5
      {"!PADS-LAYOUT-V3.5-MILS!", false},     // a version alone names no writer
      {"", false},
  };
  for (const HeaderCase& c : cases) EXPECT_EQ(IsSupportedHeader(c.header), c.accepted) << c.header;
}

TEST(Recognition, VersionWordsMatchOnlyWholeVersions) {
  EXPECT_TRUE(ContainsVersionWord("V2", "V2"));
  EXPECT_TRUE(ContainsVersionWord("-V2.1-", "V2"));
  EXPECT_FALSE(ContainsVersionWord("-V2005.0-", "V2"));
  EXPECT_FALSE(ContainsVersionWord("-V10.0-", "V1"));
  EXPECT_TRUE(ContainsVersionWord("-V10.0- -V1.5-", "V1"));  // a later occurrence counts
  EXPECT_TRUE(ContainsVersionWord("-v3.5-", "V3.5"));
}

TEST(Recognition, OnlyTheFirstLineOfARegularFileCounts) {
  test::ScratchFolder scratch;
  const std::string padding(300, 'X');
  struct FileCase {
    const char* name;
    std::string bytes;
    bool accepted;
  };
  const std::vector<FileCase> cases = {
      {"crlf.asc", "!PADS-POWERPCB-V3.5-MILS!\r\n*PCB*\r\n", true},
      {"cr-only.asc", "!PADS-POWERPCB-V2.0-MILS!\r*PCB*\r", true},
      {"no-line-end.asc", "*PADS2000*", true},
      {"second-line.asc", "\n!PADS-POWERPCB-V3.5-MILS!\n", false},
      {"header-after-255.asc", padding + "!PADS-POWERPCB-V3.5-MILS!\n", false},
      {"header-within-255.asc", "!PADS-POWERPCB-V3.5-MILS!" + padding + "\n", true},
      {"cut-at-255.asc", std::string(255 - 8, ' ') + "PADS2000" + "\n", true},
      {"cut-before-the-end.asc", std::string(255 - 7, ' ') + "PADS2000" + "\n", false},
      {"empty.asc", "", false},
      {"binary.asc", std::string("\x00\x01\xff\xfePADS\x00-PCB\x00", 14) + padding, false},
      {"binary-with-header.asc", std::string("\x00\xff*PADS-PCB*\x00", 14), true},
  };
  for (const FileCase& c : cases) {
    const std::string path = scratch.Write(c.name, c.bytes);
    EXPECT_EQ(RecognisedPCBFile(path), c.accepted) << c.name;
  }
  EXPECT_FALSE(RecognisedPCBFile(scratch.File("missing.asc")));
  EXPECT_FALSE(RecognisedPCBFile(scratch.Path()));  // a directory is no file
  EXPECT_FALSE(RecognisedPCBFile(""));
}

TEST(Recognition, UnreadableFileIsNotRecognised) {
  if (geteuid() == 0) GTEST_SKIP() << "every file is readable for root";
  test::ScratchFolder scratch;
  const std::string path = scratch.Write("locked.asc", "!PADS-POWERPCB-V3.5-MILS!\n");
  ASSERT_EQ(chmod(path.c_str(), 0), 0);
  EXPECT_FALSE(RecognisedPCBFile(path));
}

TEST(Recognition, PathOf255Characters) {
  test::ScratchFolder scratch;
  std::string path = scratch.Path() + "/";
  // Folders of 100 characters, then a file name that brings the path to exactly 255.
  while (path.size() + 101 < 255 - 10) {
    path += std::string(100, 'd') + "/";
    ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
  }
  path += std::string(255 - 4 - path.size(), 'f') + ".asc";
  ASSERT_EQ(path.size(), 255u);
  {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("!PADS-POWERPCB-V3.5-MILS!\n", f);
    std::fclose(f);
  }
  EXPECT_TRUE(RecognisedPCBFile(path));
}

}  // namespace
}  // namespace kestrane
