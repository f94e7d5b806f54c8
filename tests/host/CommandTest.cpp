// The host's side of the plug-in's server: the file prompt's answer, the plug-in's module loaded through
// ServerFactory, and "kestrane command" on the command line.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "host/client/Command.h"
#include "host/client/Host.h"
#include "host/editor/Editor.h"
#include "host/editor/Logs.h"
#include "hostapi/ClientInterface.h"
#include "tests/support/Paths.h"
#include "tests/support/Process.h"

extern "C" void ClientAPI_GetClientInterface(kestrane::IClient** client);

namespace kestrane {
namespace {

namespace fs = std::filesystem;
using Action = corvane::FilePromptAnswer::Action;

const std::string kLogo = test::RealFixture("logo-v2.1-mils.asc");

TEST(FilePromptAnswer, SetsPathAndResultInTheRequestWithinTheBuffer) {
  struct Case {
    const char* why;
    std::string request;
    corvane::FilePromptAnswer answer;
    uint16_t size;
    bool written;
    std::string text;  // the buffer afterwards
  };
  const Case cases[] = {
      {"chosen", "Dialog=FileOpenSave|Path=/a.asc", {Action::ChooseFile, "/b.asc"}, 256, true,
       "Dialog=FileOpenSave|Path=/b.asc|Result=True"},
      {"confirmed", "Dialog=FileOpenSave|Path=/a.asc", {Action::ConfirmStartingPath, ""}, 256, true,
       "Dialog=FileOpenSave|Path=/a.asc|Result=True"},
      {"cancelled", "Dialog=FileOpenSave|Path=/a.asc", {Action::Cancel, "/b.asc"}, 256, true,
       "Dialog=FileOpenSave|Path=/a.asc|Result=False"},
      {"no path in the request", "Dialog=FileOpenSave", {Action::ChooseFile, "/b.asc"}, 256, true,
       "Dialog=FileOpenSave|Path=/b.asc|Result=True"},
      {"empty request", "", {Action::Cancel, ""}, 256, true, "Result=False"},
      {"an earlier result goes", "Result=False|path=/a.asc", {Action::ChooseFile, "/b.asc"}, 256, true,
       "Path=/b.asc|Result=True"},
      {"just fits", "Path=", {Action::ChooseFile, "/b"}, 20, true, "Path=/b|Result=True"},
      {"does not fit", "Path=", {Action::ChooseFile, "/bc"}, 20, false, "Path="},
  };
  for (const Case& c : cases) {
    std::vector<char> buffer(c.size, '\0');
    std::memcpy(buffer.data(), c.request.c_str(), c.request.size() + 1);
    EXPECT_EQ(corvane::WriteFilePromptAnswer(buffer.data(), c.size, c.answer), c.written) << c.why;
    EXPECT_EQ(std::string(buffer.data()), c.text) << c.why;
  }
}

// The plug-in as the host loads it: its own copy of the importer, reached only through ServerFactory.
class LoadedServer : public ::testing::Test {
 protected:
  void SetUp() override {
    harnix::ResetAll();
    harnix::ClearLogs();
    corvane::ResetHost();
    corvane::ResetFilePrompt();
    corvane::Settings().echo = false;
    corvane::Settings().projectPath = scratch.Path() + "/";
    std::string problem;
    ASSERT_TRUE(plugin.Load(KESTRANE_PLUGIN_PATH, problem)) << problem;
  }
  test::ScratchFolder scratch;
  corvane::ServerPlugin plugin;
};

TEST_F(LoadedServer, OffersOmbrelWithItsCommand) {
  IServerModule* module = plugin.Module();
  ASSERT_NE(module, nullptr);
  EXPECT_STREQ(module->ModuleName(), "Ombrel");
  EXPECT_NE(module->InstanceHandle(), 0);
  IClient* client = nullptr;
  ClientAPI_GetClientInterface(&client);
  EXPECT_EQ(module->Client(), client);
  void* launcher = nullptr;
  ASSERT_EQ(module->QueryInterface(IID_ICommandLauncher, &launcher), static_cast<int32_t>(0x80004002u));
  EXPECT_EQ(launcher, nullptr);

  corvane::SetFilePromptAnswer({Action::Cancel, ""});
  EXPECT_EQ(plugin.Launch("NoSuchCommand", "FileName=" + kLogo), corvane::kCommandNotRegistered);
  EXPECT_TRUE(harnix::CommandLog().empty());
  EXPECT_TRUE(corvane::Documents().empty());

  EXPECT_EQ(plugin.Launch("kestranepcbfile", "FileName=" + kLogo), corvane::kCommandImported);
  ASSERT_EQ(corvane::FilePromptRequests().size(), 1u);
  const std::vector<corvane::DocumentRecord> documents = corvane::Documents();
  ASSERT_EQ(documents.size(), 1u);
  EXPECT_EQ(documents[0].path, kLogo);
  EXPECT_EQ(harnix::CurrentBoard(), documents[0].board);
  EXPECT_TRUE(fs::exists(scratch.File("logo-v2.1-mils.rep")));
}

// The outputs of one run, by file name, with the report's time of day left out.
std::map<std::string, std::string> Outputs(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    // board.json also logs the commands the host received, and the command's file prompt is one of
    // them: only its presence is compared.
    const std::string name = entry.path().filename().string();
    std::string text = name == "board.json" ? std::string("present") : test::ReadFile(entry.path().string());
    const size_t time = text.find("Time           : ");
    if (time != std::string::npos) text.erase(time, text.find("\r\n", time) - time);
    files[entry.path().filename().string()] = text;
  }
  return files;
}

test::ProcessResult Host(const std::vector<std::string>& args, const std::string& folder = "") {
  return test::RunProgram(KESTRANE_HOST_EXE, args, folder);
}

TEST(CommandLineCommand, ImportsThePickedFileWithTheOutputsOfAnImport) {
  test::ScratchFolder scratch;
  const test::ProcessResult command =
      Host({"command", "KestranePCBFile", "--answer", kLogo, "--out", scratch.File("command"), "--verbose"});
  ASSERT_EQ(command.exitCode, 0) << command.out << command.err;
  EXPECT_NE(command.out.find("import succeeded"), std::string::npos) << command.out;
  const test::ProcessResult import = Host({"import", kLogo, "--out", scratch.File("import")});
  ASSERT_EQ(import.exitCode, 0) << import.out << import.err;

  const auto commandOutputs = Outputs(scratch.File("command"));
  EXPECT_FALSE(commandOutputs.empty());
  EXPECT_EQ(commandOutputs, Outputs(scratch.File("import")));
  EXPECT_NE(command.err.find("host: new PCB PCB " + kLogo), std::string::npos) << command.err;
}

TEST(CommandLineCommand, ExitsWithTheOutcome) {
  test::ScratchFolder scratch;
  struct Case {
    const char* why;
    std::vector<std::string> args;
    int exitCode;
    std::string says;  // on standard output, or for usage errors on standard error
    std::string report;  // the report expected in the scratch folder's "out", or empty for none
  };
  const std::string out = scratch.File("out");
  const std::vector<Case> cases = {
      {"cancelled with a given file", {"command", "KestranePCBFile", "FileName=" + kLogo, "--cancel-prompt"}, 0,
       "import succeeded", "logo-v2.1-mils.rep"},
      {"given file confirmed", {"command", "kestranepcbfile", "filename=" + kLogo}, 0, "import succeeded",
       "logo-v2.1-mils.rep"},
      {"cancelled without a file", {"command", "KestranePCBFile", "--cancel-prompt"}, 1, "nothing imported", ""},
      {"picked file missing", {"command", "KestranePCBFile", "--answer", scratch.File("none.asc")}, 1,
       "nothing imported", ""},
      {"not registered", {"command", "KestranePCBFiles", "--answer", kLogo}, 1, "nothing ran", ""},
      {"no name", {"command"}, 2, "command needs a NAME", ""},
      {"answer without a path", {"command", "KestranePCBFile", "--answer"}, 2, "--answer takes one argument", ""},
      {"answer and cancel", {"command", "KestranePCBFile", "--answer", kLogo, "--cancel-prompt"}, 2,
       "exclude each other", ""},
  };
  for (const Case& c : cases) {
    fs::remove_all(out);
    std::vector<std::string> args = c.args;
    if (c.exitCode != 2) args.insert(args.end(), {"--out", out});
    const test::ProcessResult r = Host(args, scratch.Path());
    EXPECT_EQ(r.exitCode, c.exitCode) << c.why << "\n" << r.out << r.err;
    EXPECT_NE((c.exitCode == 2 ? r.err : r.out).find(c.says), std::string::npos) << c.why << "\n" << r.out << r.err;
    std::set<std::string> files;
    if (fs::is_directory(out))
      for (const auto& entry : fs::directory_iterator(out)) files.insert(entry.path().filename().string());
    const std::set<std::string> expected =
        c.report.empty() ? std::set<std::string>{} : std::set<std::string>{c.report, "board.json", "board.svg"};
    EXPECT_EQ(files, expected) << c.why;
    if (c.says == "nothing ran") {
      EXPECT_FALSE(fs::exists(out)) << "a folder for a command that never ran";
    }
  }
}

}  // namespace
}  // namespace kestrane
