// The command line's verdict as a user and a script see it, run as a program: each argument error is one
// line and exit 2 with nothing left behind, each input that cannot be imported says why in its own words,
// and the result line carries the figures of the board and the report with exit 0, 1 or 3.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/Paths.h"
#include "tests/support/Process.h"

namespace kestrane {
namespace {

namespace fs = std::filesystem;
using test::ProcessResult;
using test::ScratchFolder;

const std::string kLogo = test::RealFixture("logo-v2.1-mils.asc");

// The arguments with a private settings folder, given right after the subcommands that take one.
ProcessResult Host(const ScratchFolder& scratch, std::vector<std::string> args) {
  if (!args.empty() && (args.front() == "import" || args.front() == "command"))
    args.insert(args.begin() + 1, {"--settings-dir", scratch.File("settings")});
  return test::RunProgram(KESTRANE_HOST_EXE, args, scratch.Path());
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

size_t Lines(const std::string& text) {
  size_t n = 0;
  for (const char c : text) n += c == '\n';
  return n;
}

// Folders the run left in its working folder besides the private settings.
std::vector<std::string> LeftBehind(const ScratchFolder& scratch) {
  std::vector<std::string> out;
  for (const auto& entry : fs::directory_iterator(scratch.Path()))
    if (entry.path().filename() != "settings") out.push_back(entry.path().filename().string());
  return out;
}

struct ArgumentError {
  std::vector<std::string> args;
  std::string message;  // the start of the one line after "kestrane: "
};

TEST(CommandLineVerdict, EachArgumentErrorIsOneLineAndExit2WithNothingLeftBehind) {
  const std::vector<ArgumentError> cases = {
      {{"import"}, "import needs a FILE"},
      {{"import", "-"}, "import reads a FILE, not standard input"},
      {{"import", kLogo, "--bogus"}, "unknown option --bogus"},
      {{"import", kLogo, "-o"}, "-o takes one DIR"},
      {{"import", kLogo, "-v", "-q"}, "--verbose and --quiet exclude each other"},
      {{"import", kLogo, kLogo}, "import takes one FILE"},
      // Scripted form actions that cannot be applied: the dialog is cancelled before anything is imported.
      {{"import", kLogo, "--map", "26=Nope"}, "--map 26=Nope: no host layer \"Nope\""},
      {{"import", kLogo, "--map", "99=Top Layer"}, "--map 99=Top Layer: no PADS layer 99"},
      {{"import", kLogo, "--check", "chbGenerateTeardrops"}, "--check chbGenerateTeardrops: chbGenerateTeardrops is disabled"},
      {{"import", kLogo, "--check", "NoSuchBox"}, "--check NoSuchBox: no form of the import has a control NoSuchBox"},
      {{"import", kLogo, "--select", "cmbDetailLevel=Huge"}, "--select cmbDetailLevel=Huge: cmbDetailLevel has no item Huge"},
      {{"command"}, "command needs a NAME"},
      {{"command", "KestranePCBFile", "--answer"}, "--answer takes one argument"},
      {{"render"}, "render needs a BOARD.json"},
      {{"render", "a.json", "b.json"}, "render: unexpected argument b.json"},
      {{"frobnicate"}, "unknown command frobnicate"},
  };
  for (const ArgumentError& c : cases) {
    ScratchFolder scratch;
    const ProcessResult r = Host(scratch, c.args);
    std::string shown;
    for (const std::string& a : c.args) shown += a + " ";
    EXPECT_EQ(r.exitCode, 2) << shown << r.err;
    // The progress of an import that was begun may precede it; the error itself is the last two lines.
    const size_t at = r.err.rfind("kestrane: ");
    ASSERT_NE(at, std::string::npos) << shown << r.err;
    EXPECT_EQ(r.err.substr(at, 10 + c.message.size()), "kestrane: " + c.message) << shown << r.err;
    EXPECT_EQ(Lines(r.err.substr(at)), 2u) << shown << r.err;
    EXPECT_TRUE(Has(r.err.substr(at), "\ntry 'kestrane --help'\n")) << shown << r.err;
    EXPECT_EQ(r.out, "") << shown;
    EXPECT_EQ(LeftBehind(scratch), std::vector<std::string>{}) << shown;
  }
}

struct InputCase {
  const char* name;
  std::string file;          // empty: written into the scratch folder from `bytes`
  std::string bytes;
  std::string said;          // on standard output, or standard error for an unreadable file
  bool outputFolder;         // whether the output folder exists afterwards
};

TEST(CommandLineVerdict, EachInputThatCannotBeImportedSaysWhyAndExits1) {
  const std::vector<InputCase> cases = {
      {"missing", "no-such-board.asc", "", "kestrane: cannot read no-such-board.asc: No such file or directory", false},
      {"folder", ".", "", "kestrane: cannot read .: it is a folder", false},
      {"not PADS", "", "hello, world\n", "input.asc: not a PADS file (its first line reads \"hello, world\"", true},
      {"empty", "", "", "input.asc: not a PADS file (its first line is empty)", true},
      {"netlist header", "", "*PADS-NETLIST*\r\n*PART*\r\nR1 RES\r\n*END*\r\n",
       "input.asc: a PADS netlist (PADS-NETLIST), not a layout", true},
      {"netlist under a layout header", test::RealFixture("rf-netlist-v9.4-mils.asc"), "",
       ": a PADS netlist (POWERPCB V9.4), not a layout", true},
      {"release not read", "", "!PADS-POWERPCB-V6.0-MILS! DESIGN DATABASE ASCII FILE 2.0\r\n*END*\r\n",
       "input.asc: PADS POWERPCB V6.0 is a release the importer does not read; it reads PADS POWERPCB V1, V1.5, V2, V3.0, V3.5, V4, V5, V2005, V2007, V9, V10 or VX; PADS-PCB version V5.0", true},
  };
  for (const InputCase& c : cases) {
    ScratchFolder scratch;
    const std::string file = c.file.empty() ? "input.asc" : c.file;
    if (c.file.empty()) scratch.Write(file, c.bytes);
    const ProcessResult r = Host(scratch, {"import", file, "-o", "out"});
    EXPECT_EQ(r.exitCode, 1) << c.name << "\n" << r.out << r.err;
    EXPECT_TRUE(Has(c.outputFolder ? r.out : r.err, c.said)) << c.name << "\n" << r.out << r.err;
    EXPECT_EQ(fs::exists(scratch.File("out")), c.outputFolder) << c.name;
    if (c.outputFolder) {
      EXPECT_TRUE(Has(r.out, "; report " + scratch.File("out") + "/")) << c.name << r.out;
    }
  }
}

struct ResultCase {
  const char* name;
  std::vector<std::string> args;  // after "import FILE -o out"
  std::string file;
  int exitCode;
  std::string line;  // standard output, with OUT for the output folder
};

TEST(CommandLineVerdict, TheResultLineCarriesTheFiguresAndTheExitCodeTheReportsErrors) {
  const std::vector<ResultCase> cases = {
      {"clean import", {}, kLogo, 0,
       kLogo + ": imported, 0 components, 0 nets, 736 tracks, 0 vias, 0 polygons; 0 errors, 0 warnings; "
               "report OUT/logo-v2.1-mils.rep\n"},
      {"import with errors", {}, test::TestData("translator/comps_parts.asc"), 3,
       test::TestData("translator/comps_parts.asc") +
           ": imported, 3 components, 2 nets, 15 tracks, 0 vias, 0 polygons; 4 errors, 0 warnings; "
           "report OUT/comps_parts.rep\n"},
      {"cancelled", {"--cancel"}, kLogo, 1,
       kLogo + ": import failed: the options dialog was cancelled, nothing imported; report OUT/logo-v2.1-mils.rep\n"},
  };
  for (const ResultCase& c : cases) {
    ScratchFolder scratch;
    std::vector<std::string> args = {"import", c.file, "-o", scratch.File("out"), "-q"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ProcessResult r = Host(scratch, args);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.name << "\n" << r.out << r.err;
    std::string expected = c.line;
    expected.replace(expected.find("OUT"), 3, scratch.File("out"));
    EXPECT_EQ(r.out, expected) << c.name;
    EXPECT_EQ(r.err, "") << c.name << ": -q prints only the result line";
  }
}

TEST(CommandLineVerdict, AReportThatCannotBeWrittenIsSaidAndExits1) {
  ScratchFolder scratch;
  // A folder no one can create files in, not even the superuser.
  const ProcessResult r = Host(scratch, {"import", kLogo, "-o", "/proc/self", "-q"});
  EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
  EXPECT_TRUE(Has(r.err, "kestrane: cannot write the report /proc/self/logo-v2.1-mils.rep")) << r.err;
}

TEST(CommandLineVerdict, OutputsAreLeftOutOnRequest) {
  for (const char* left : {"--no-json", "--no-svg"}) {
    ScratchFolder scratch;
    const ProcessResult r = Host(scratch, {"import", kLogo, "-o", "out", "-q", left});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(fs::exists(scratch.File("out/board.json")), std::string(left) != "--no-json") << left;
    EXPECT_EQ(fs::exists(scratch.File("out/board.svg")), std::string(left) != "--no-svg") << left;
  }
}

TEST(CommandLineVerdict, HelpAndVersionGoToStandardOutput) {
  const std::vector<std::vector<std::string>> asks = {
      {"--help"}, {"-h"}, {"import", "--help"}, {"import", kLogo, "-h"}, {"command", "--help"}, {"render", "-h"}};
  for (const auto& ask : asks) {
    const ProcessResult r = test::RunProgram(KESTRANE_HOST_EXE, ask);
    EXPECT_EQ(r.exitCode, 0) << ask.front();
    EXPECT_EQ(r.out.rfind("usage: kestrane", 0), 0u) << ask.front();
    EXPECT_TRUE(Has(r.out, "  3  imported, but the report lists load or import errors")) << ask.front();
    EXPECT_EQ(r.err, "") << ask.front();
  }
  const ProcessResult version = test::RunProgram(KESTRANE_HOST_EXE, {"--version"});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out.rfind("kestrane ", 0), 0u) << version.out;
}

TEST(CommandLineVerdict, TheDialogIsDrawnOnlyWhenAskedFor) {
  ScratchFolder scratch;
  const ProcessResult quiet = Host(scratch, {"import", kLogo, "-o", "a"});
  EXPECT_FALSE(Has(quiet.err, "form \"")) << quiet.err;
  EXPECT_TRUE(Has(quiet.err, "Creating Tracks...: done\n")) << quiet.err;  // one line per stage off a terminal
  EXPECT_FALSE(Has(quiet.err, "%")) << quiet.err;
  const ProcessResult verbose = Host(scratch, {"import", kLogo, "-o", "b", "-v"});
  EXPECT_TRUE(Has(verbose.err, "form \"PADS PCB ASCII File Importer\" closed: 1 (OK)")) << verbose.err;
}

TEST(CommandLineVerdict, ACancelledDialogAsksNothingMoreOfAnInteractiveUser) {
  ScratchFolder scratch;
  // The user cancels at the terminal; the next line of input is the shell's, not the importer's.
  const ProcessResult r = test::RunProgram(
      KESTRANE_HOST_EXE, {"import", kLogo, "-o", "out", "--interactive", "--settings-dir", scratch.File("settings")},
      scratch.Path(), "cancel\n--uncheck \"View Report\"\n");
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_FALSE(Has(r.err, "actions:\n")) << r.err;  // the prompt for a form's actions
}

TEST(CommandLineVerdict, CommandTakesASettingsFolder) {
  ScratchFolder scratch;
  const ProcessResult r = Host(scratch, {"command", "KestranePCBFile", "--answer", kLogo, "-o", "out", "-q",
                                         "--save-defaults"});
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_TRUE(fs::exists(scratch.File("settings/Kestrane.ini")));
}

}  // namespace
}  // namespace kestrane
