// The command-line host, run as a program: recognition answers, the import's exit codes and report, the
// scripted status dialog, and usage errors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/Paths.h"
#include "tests/support/Process.h"

namespace kestrane {
namespace {

using test::ProcessResult;
using test::RunProgram;
using test::ScratchFolder;

ProcessResult Host(const std::vector<std::string>& args, const std::string& folder = "") {
  return RunProgram(KESTRANE_HOST_EXE, args, folder);
}

struct RecogniseCase {
  const char* name;
  std::string path;
  int exitCode;
};

TEST(CommandLineRecognise, AnswersByExitCode) {
  ScratchFolder scratch;
  const std::vector<RecogniseCase> cases = {
      {"PowerPCB V2.1 logo", test::RealFixture("logo-v2.1-mils.asc"), 0},
      {"PowerPCB V3.5 header", test::TestData("powerpcb-v3.5-mils.asc"), 0},
      {"PADS-PCB netlist", test::RealFixture("carrier-netlist-padspcb.asc"), 0},
      {"PowerPCB V9.5 board", test::RealFixture("carrier-v9.5-basic.asc"), 0},
      {"PowerPCB V2005.0 header", test::TestData("powerpcb-v2005.0-mils.asc"), 0},
      {"PowerPCB V10.0 header", test::TestData("powerpcb-v10.0-mils.asc"), 0},
      {"PowerPCB V6.0 header", test::TestData("powerpcb-v6.0-mils.asc"), 1},
      {"empty file", test::TestData("empty.asc"), 1},
      {"missing file", scratch.File("no-such-file.asc"), 1},
      {"directory", scratch.Path(), 1},
  };
  for (const RecogniseCase& c : cases) {
    const ProcessResult r = Host({"recognise", c.path});
    EXPECT_EQ(r.exitCode, c.exitCode) << c.name << "\n" << r.out << r.err;
    EXPECT_NE(r.out.find(c.exitCode == 0 ? ": recognised" : ": not recognised"), std::string::npos) << c.name;
  }
}

TEST(CommandLineImport, UnsupportedFileFailsAndReportsTheLoadError) {
  ScratchFolder scratch;
  const std::string out = scratch.File("out");
  const ProcessResult r = Host({"import", test::TestData("powerpcb-v6.0-mils.asc"), "--out", out, "--verbose"});
  EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
  const std::string report = test::ReadFile(out + "/powerpcb-v6.0-mils.rep");
  EXPECT_NE(report.find("\r\nLoad Errors : 1\r\nUnsupported file version. Please try to import ASCII files created "
                        "using one of the following programs:\rPADS POWERPCB V1, V1.5, V2, V3.0, V3.5, V4, V5, V2005, "
                        "V2007, V9, V10 or VX,\rPADS-PCB version V5.0\rPADS2000 versions V3.0 and V4.0,\rPERFORM "
                        "version V6.\r\n"),
            std::string::npos)
      << report;
  // The load error shows the status dialog; its default button closes it with the report to be opened.
  EXPECT_NE(r.err.find("Errors occured during translation"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("[x] View Report"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("the report would be opened: " + out + "/powerpcb-v6.0-mils.rep"), std::string::npos) << r.err;
}

TEST(CommandLineImport, SupportedFileSucceedsIntoTheDefaultFolder) {
  ScratchFolder scratch;
  const ProcessResult r = Host({"import", test::RealFixture("logo-v2.1-mils.asc")}, scratch.Path());
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  const std::string report = test::ReadFile(scratch.File("logo-v2.1-mils-import/logo-v2.1-mils.rep"));
  EXPECT_EQ(report.rfind("Corvane Design System: PADS PowerPCB To Vexmoor Translator Report\r\n"
                         "PCB ASCII File : logo-v2.1-mils.asc\r\n", 0),
            0u)
      << report;
}

TEST(CommandLineImport, ViewReportPrintsThePathAndContents) {
  ScratchFolder scratch;
  const std::string out = scratch.File("out");
  const ProcessResult r = Host({"import", test::TestData("powerpcb-v6.0-mils.asc"), "--out", out, "--view-report"});
  EXPECT_EQ(r.exitCode, 1);
  const std::string path = out + "/powerpcb-v6.0-mils.rep";
  EXPECT_NE(r.out.find("== " + path + "\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(test::ReadFile(path)), std::string::npos) << r.out;
}

TEST(CommandLineImport, EscapeInTheStatusDialogLeavesTheReportClosed) {
  ScratchFolder scratch;
  const std::string out = scratch.File("out");
  const ProcessResult r =
      Host({"import", test::TestData("empty.asc"), "--out", out, "--view-report", "--key", "Escape", "-v"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("closed: 2 (Cancel)"), std::string::npos) << r.err;
  EXPECT_EQ(r.out.find("== "), std::string::npos) << r.out;
  EXPECT_EQ(r.err.find("host: show"), std::string::npos) << r.err;
}

TEST(CommandLineImport, UncheckingViewReportLeavesTheReportClosed) {
  ScratchFolder scratch;
  const ProcessResult r = Host(
      {"import", test::TestData("empty.asc"), "--out", scratch.Path(), "--uncheck", "CheckBoxViewReport", "--enter", "-v"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("closed: 1 (OK)"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("[ ] View Report"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("host: show"), std::string::npos) << r.err;
}

TEST(CommandLineImport, InteractiveActionsComeFromStandardInput) {
  ScratchFolder scratch;
  const ProcessResult r = RunProgram(KESTRANE_HOST_EXE,
                                     {"import", test::TestData("empty.asc"), "--out", scratch.Path(), "--interactive", "-v"},
                                     "", "--uncheck \"View Report\"\n--key Enter\n");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("*ButtonOK (button) \"Close\""), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("action: --uncheck View Report"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("[ ] View Report"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("host: show"), std::string::npos) << r.err;
}

TEST(CommandLineUsage, WrongArgumentsSayOneLineAndExit2) {
  ScratchFolder scratch;
  const std::string longPath = "/" + std::string(300, 'x') + ".asc";
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"frobnicate"},
      {"recognise"},
      {"recognise", "a.asc", "b.asc"},
      {"import"},
      {"import", "a.asc", "b.asc"},
      {"import", "a.asc", "--out"},
      {"import", "a.asc", "--no-such-option"},
      {"import", "a.asc", "--key", "NoSuchKey"},
      {"import", "a.asc", "--select", "NoEqualsSign"},
      {"recognise", longPath},
  };
  for (const auto& args : cases) {
    const ProcessResult r = Host(args, scratch.Path());
    std::string shown;
    for (const auto& a : args) shown += a.substr(0, 40) + " ";
    EXPECT_EQ(r.exitCode, 2) << shown;
    // One line naming the problem, and where help is.
    EXPECT_EQ(r.err.rfind("kestrane: ", 0), 0u) << shown << r.err;
    EXPECT_NE(r.err.find("\ntry 'kestrane --help'\n"), std::string::npos) << shown << r.err;
    EXPECT_EQ(r.err.find("usage: kestrane"), std::string::npos) << shown << r.err;
  }
}

}  // namespace
}  // namespace kestrane
