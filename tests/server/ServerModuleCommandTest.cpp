// The server module "Ombrel" and its command "KestranePCBFile", run in-process against the simulated host:
// the file prompt, the new PCB document, the import into its board and what is left behind.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/client/Command.h"
#include "host/client/Host.h"
#include "host/editor/Editor.h"
#include "host/editor/Logs.h"
#include "import/Load.h"
#include "runtime/Client.h"
#include "hostapi/ClientInterface.h"
#include "server/Commands.h"
#include "server/ServerModule.h"
#include "tests/support/Paths.h"
#include "tests/support/Process.h"

namespace kestrane {
namespace {

namespace fs = std::filesystem;
using Action = corvane::FilePromptAnswer::Action;

const std::string kLogo = test::RealFixture("logo-v2.1-mils.asc");
const std::string kRequest =
    "Dialog=FileOpenSave|Mode=0|Prompt=PADS Layout File|DocumentType=All|FileType1=PADS PCB File (*.asc)|"
    "FileType2=All Files (*.*)|Path=";

// The prompt requests that reached the editor.
std::vector<harnix::CommandRecord> Prompts() {
  std::vector<harnix::CommandRecord> out;
  for (const harnix::CommandRecord& c : harnix::CommandLog())
    if (c.command == "Client:RunCommonDialog") out.push_back(c);
  return out;
}

std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  return names;
}

class ImportCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    BindHostFunctions();
    harnix::ResetAll();
    harnix::ClearLogs();
    corvane::ResetHost();
    corvane::ResetFilePrompt();
    corvane::Settings().echo = false;
    corvane::Settings().projectPath = scratch.Path() + "/";
    CreateServerModule(&module, nullptr);
    ASSERT_NE(module, nullptr);
  }
  void TearDown() override {
    if (module != nullptr) module->Release();
    ImportProbe = nullptr;
    SetServerClient(nullptr);
    harnix::SetCommandResponder("Client:RunCommonDialog", nullptr);
  }

  int32_t Launch(const char* command, const std::string& parameters) {
    return module->CommandLauncher()->LaunchCommand(command, parameters.c_str(), 0, nullptr);
  }
  void Answer(Action action, const std::string& path = "") { corvane::SetFilePromptAnswer({action, path}); }

  test::ScratchFolder scratch;
  IServerModule* module = nullptr;
};

TEST_F(ImportCommand, ModuleIsOmbrelWithItsOneCommandFoundInAnyLetterCase) {
  EXPECT_STREQ(module->ModuleName(), "Ombrel");
  void* asModule = nullptr;
  ASSERT_EQ(module->QueryInterface(IID_IServerModule, &asModule), 0);
  EXPECT_EQ(asModule, module);
  module->Release();
  EXPECT_EQ(module->DocumentCount(), 0);
  EXPECT_EQ(module->CreateDocument("PCB", kLogo.c_str()), nullptr);  // the module makes no documents itself

  Answer(Action::Cancel);
  struct Case {
    const char* name;
    int32_t answer;
  };
  const Case cases[] = {
      {"KestranePCBFile", kImportCommandNotImported},
      {"kestranepcbfile", kImportCommandNotImported},
      {"KESTRANEPCBFILE", kImportCommandNotImported},
      {"KestranePCBFil", 0},
      {"PCB:KestranePCBFile", 0},
      {"", 0},
  };
  for (const Case& c : cases) {
    harnix::ClearCommandLog();
    EXPECT_EQ(Launch(c.name, ""), c.answer) << c.name;
    // A command that runs shows the prompt; one that is not registered runs nothing.
    EXPECT_EQ(Prompts().size(), c.answer != 0 ? 1u : 0u) << c.name;
  }
  EXPECT_TRUE(corvane::Documents().empty());
}

TEST_F(ImportCommand, PromptIsTheSpecifiedRequestStartingAtTheGivenFileName) {
  Answer(Action::Cancel);
  struct Case {
    const char* why;
    std::string parameters;
    std::string startingPath;
  };
  const Case cases[] = {
      {"no parameters", "", ""},
      {"FileName", "FileName=" + kLogo, kLogo},
      {"other letter case", "filename=" + kLogo, kLogo},
      {"among others, blanks around", "Mode=3| FILENAME = /tmp/x.asc |Other=1", "/tmp/x.asc"},
      {"no value", "FileName=", ""},
  };
  for (const Case& c : cases) {
    harnix::ClearCommandLog();
    Launch("KestranePCBFile", c.parameters);
    const std::vector<harnix::CommandRecord> prompts = Prompts();
    ASSERT_EQ(prompts.size(), 1u) << c.why;
    EXPECT_EQ(prompts[0].parameters, kRequest + c.startingPath) << c.why;
    EXPECT_EQ(prompts[0].size, 4096) << c.why;
    EXPECT_EQ(prompts[0].window, 0) << c.why;
  }
}

// Which file is imported, by what the command was given and what the user did in the prompt.
TEST_F(ImportCommand, ImportsTheChosenFileOrOnCancelTheGivenOne) {
  const std::string missing = scratch.File("missing.asc");
  struct Case {
    const char* why;
    std::string parameters;
    Action action;
    std::string chosen;
    std::string imported;  // empty: nothing created, nothing reported
  };
  const std::vector<Case> cases = {
      {"chosen without a given name", "", Action::ChooseFile, kLogo, kLogo},
      {"chosen instead of the given name", "FileName=" + missing, Action::ChooseFile, kLogo, kLogo},
      {"cancelled with an existing given file", "FileName=" + kLogo, Action::Cancel, "", kLogo},
      {"given file confirmed", "FileName=" + kLogo, Action::ConfirmStartingPath, "", kLogo},
      {"cancelled without a name", "", Action::Cancel, "", ""},
      {"confirmed with an empty path", "", Action::ConfirmStartingPath, "", ""},
      {"chosen path names no file", "FileName=" + kLogo, Action::ChooseFile, missing, ""},
      {"chosen path is a folder", "", Action::ChooseFile, scratch.Path(), ""},
      {"cancelled with a missing given file", "FileName=" + missing, Action::Cancel, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    corvane::ResetHost();
    corvane::Settings().echo = false;
    const std::string out = scratch.File(std::to_string(&c - cases.data()));
    fs::create_directory(out);
    corvane::Settings().projectPath = out + "/";
    Answer(c.action, c.chosen);

    const int32_t answer = Launch("KestranePCBFile", c.parameters);
    const std::vector<corvane::DocumentRecord> documents = corvane::Documents();
    if (c.imported.empty()) {
      EXPECT_EQ(answer, kImportCommandNotImported);
      EXPECT_TRUE(documents.empty());
      EXPECT_TRUE(FilesIn(out).empty());
      EXPECT_TRUE(corvane::MessageBoxLog().empty());
      continue;
    }
    EXPECT_EQ(answer, kImportCommandImported);
    ASSERT_EQ(documents.size(), 1u);
    EXPECT_EQ(documents[0].kind, "PCB");
    EXPECT_EQ(documents[0].path, c.imported);
    EXPECT_EQ(documents[0].shows, 1);
    EXPECT_NE(documents[0].board, 0);
    EXPECT_EQ(harnix::CurrentBoard(), documents[0].board);  // the shown document's board is the editor's
    EXPECT_EQ(FilesIn(out), std::vector<std::string>{fs::path(c.imported).stem().string() + ".rep"});
  }
}

TEST_F(ImportCommand, BoardHandleAndDocumentAreSetOnlyWhileTheCommandRuns) {
  const int32_t before = harnix::CurrentBoard();
  std::vector<std::string> seen;
  harnix::SetCommandResponder("Client:RunCommonDialog", [&](const char*, char* buffer, uint16_t size, int32_t) {
    seen.push_back("prompt board " + std::to_string(CommandBoardHandle) +
                   (CommandDocument() == nullptr ? " no document" : " document"));
    corvane::WriteFilePromptAnswer(buffer, size, {Action::ChooseFile, kLogo});
    return 1;
  });
  ImportProbe = [&](ImportStage stage, TTranslationResult&) {
    if (stage == ImportStage::Started)
      seen.push_back(std::string("import board ") + (CommandBoardHandle == harnix::CurrentBoard() ? "current" : "other") +
                     (CommandDocument() != nullptr ? " document" : " no document"));
  };

  CommandBoardHandle = 4242;  // left over from somewhere: the command starts from none
  EXPECT_EQ(Launch("KestranePCBFile", ""), kImportCommandImported);
  EXPECT_EQ(seen, (std::vector<std::string>{"prompt board 0 no document", "import board current document"}));
  ASSERT_EQ(corvane::Documents().size(), 1u);
  EXPECT_NE(corvane::Documents()[0].board, before);
  EXPECT_EQ(harnix::CurrentBoard(), corvane::Documents()[0].board);
  EXPECT_EQ(CommandBoardHandle, 0);
  EXPECT_EQ(CommandDocument(), nullptr);

  // A run that stops early forgets them just the same, and a plain import afterwards works on the
  // editor's current board.
  CommandBoardHandle = 4242;
  harnix::SetCommandResponder("Client:RunCommonDialog", nullptr);
  EXPECT_EQ(Launch("KestranePCBFile", ""), kImportCommandNotImported);
  EXPECT_EQ(CommandBoardHandle, 0);
  EXPECT_EQ(CommandDocument(), nullptr);
}

TEST_F(ImportCommand, AnErrorInTheImportLeavesNoBoardHandleBehind) {
  Answer(Action::ChooseFile, kLogo);
  ImportProbe = [](ImportStage stage, TTranslationResult&) {
    if (stage == ImportStage::TranslatorCreated) throw std::runtime_error("probe");
  };
  EXPECT_EQ(Launch("KestranePCBFile", ""), kImportCommandNotImported);
  EXPECT_EQ(CommandBoardHandle, 0);
  EXPECT_EQ(CommandDocument(), nullptr);
}

// A client of the test's own, for what the simulated host never does: refuse a document.
class RefusingClient final : public IClient {
 public:
  class Answer final : public INewDocument {
   public:
    int32_t QueryInterface(const TGuid&, void**) override { return -1; }
    int32_t AddRef() override { return 1; }
    int32_t Release() override { return 1; }
    IServerDocument* Document() override { return nullptr; }
  };
  bool pcbServer = true;
  bool answerNothing = false;  // no answer object at all, rather than an answer without a document
  std::vector<std::string> asked;

  int32_t QueryInterface(const TGuid&, void**) override { return -1; }
  int32_t AddRef() override { return 1; }
  int32_t Release() override { return 1; }
  int32_t MainWindowHandle() override { return 0; }
  uint8_t IsServerKindAvailable(const char* kind) override {
    asked.push_back(std::string("kind ") + kind);
    return pcbServer ? 1 : 0;
  }
  INewDocument* NewDocument(const char* kind, const char* server, const char* path) override {
    asked.push_back(std::string("new ") + kind + " " + server + " " + path);
    return answerNothing ? nullptr : &answer_;
  }
  void ShowDocument(IServerDocument*) override { asked.push_back("show"); }
  IServerDocument* DocumentByPath(const char*) override { return nullptr; }
  void DocumentKindFromPath(const char*, char* kind, int32_t size) override {
    if (size > 0) kind[0] = '\0';
  }
  IServerDocument* OpenDocument(const char*, const char*) override { return nullptr; }
  IWorkspace* Workspace() override { return nullptr; }

 private:
  Answer answer_;
};

// A path longer than the host holds is refused whole. Cut to 255 characters it would name another
// board: here the cut path is a real file, which must not be imported in the long one's place.
TEST_F(ImportCommand, APathLongerThanTheHostHoldsIsRefusedNotCut) {
  const std::string prefix = scratch.File("");
  ASSERT_LT(prefix.size(), kHostPathLength);
  const std::string cut = prefix + std::string(kHostPathLength - prefix.size(), 'b');
  ASSERT_EQ(cut.size(), kHostPathLength);
  fs::copy_file(kLogo, cut);
  const std::string longPath = cut + "-the-other-board.asc";
  fs::copy_file(kLogo, longPath);
  struct Case {
    const char* why;
    std::string parameters;
    Action action;
    std::string chosen;
  };
  const Case cases[] = {
      {"given and the prompt cancelled", "FileName=" + longPath, Action::Cancel, ""},
      {"given and confirmed", "FileName=" + longPath, Action::ConfirmStartingPath, ""},
      {"chosen in the prompt", "", Action::ChooseFile, longPath},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    corvane::ResetHost();
    corvane::Settings().echo = false;
    const std::string out = scratch.File("out" + std::to_string(&c - cases));
    fs::create_directory(out);
    corvane::Settings().projectPath = out + "/";
    Answer(c.action, c.chosen);
    ImportProbe = [](ImportStage, TTranslationResult&) { ADD_FAILURE() << "the import ran"; };

    EXPECT_EQ(Launch("KestranePCBFile", c.parameters), kImportCommandNotImported);
    EXPECT_TRUE(corvane::Documents().empty());
    EXPECT_TRUE(FilesIn(out).empty());
    ASSERT_EQ(corvane::MessageBoxLog().size(), 1u);
    EXPECT_EQ(corvane::MessageBoxLog()[0].caption, "Tindale Error");
    EXPECT_EQ(corvane::MessageBoxLog()[0].text,
              "Cannot import " + longPath + "\rthe path is longer than 255 characters");
    ImportProbe = nullptr;
  }
}

// The report's place comes from the host; a folder that makes the report's path longer than the host
// holds gets no report rather than one at a cut path.
TEST_F(ImportCommand, AReportPathLongerThanTheHostHoldsIsRefusedNotCut) {
  std::string folder = scratch.File("reports");
  while (folder.size() <= kHostPathLength) folder += "/" + std::string(60, 'r');
  fs::create_directories(folder);
  corvane::Settings().projectPath = folder + "/";
  const std::string cut = (folder + "/logo-v2.1-mils.rep").substr(0, kHostPathLength);
  Answer(Action::ChooseFile, kLogo);

  EXPECT_EQ(Launch("KestranePCBFile", ""), kImportCommandImported);
  EXPECT_TRUE(FilesIn(folder).empty());
  EXPECT_FALSE(fs::exists(cut));
  ASSERT_EQ(corvane::MessageBoxLog().size(), 1u);
  EXPECT_EQ(corvane::MessageBoxLog()[0].text,
            "Cannot write the report " + folder + "/logo-v2.1-mils.rep\rthe path is longer than 255 characters");
}

TEST_F(ImportCommand, NoDocumentShowsTheErrorBoxAndImportsNothing) {
  for (const bool answerNothing : {false, true}) {
    SCOPED_TRACE(answerNothing ? "no answer" : "answer without a document");
    corvane::ResetHost();
    corvane::Settings().echo = false;
    corvane::Settings().projectPath = scratch.Path() + "/";
    RefusingClient client;
    client.answerNothing = answerNothing;
    SetServerClient(&client);
    Answer(Action::ChooseFile, kLogo);
    ImportProbe = [](ImportStage, TTranslationResult&) { ADD_FAILURE() << "the import ran"; };

    EXPECT_EQ(Launch("KestranePCBFile", ""), kImportCommandNotImported);
    EXPECT_EQ(client.asked, (std::vector<std::string>{"kind PCB", "new PCB PCB " + kLogo}));
    ASSERT_EQ(corvane::MessageBoxLog().size(), 1u);
    EXPECT_EQ(corvane::MessageBoxLog()[0].caption, "Tindale Error");
    EXPECT_EQ(corvane::MessageBoxLog()[0].text, "Could not create new Library\rShutdown server and try again");
    EXPECT_TRUE(FilesIn(scratch.Path()).empty());
    SetServerClient(nullptr);
    ImportProbe = nullptr;
  }
}

TEST_F(ImportCommand, WithoutAPcbServerTheCommandDoesNothing) {
  Answer(Action::ChooseFile, kLogo);
  corvane::Settings().serverKinds = {"TextEdit"};
  EXPECT_EQ(Launch("KestranePCBFile", "FileName=" + kLogo), kImportCommandNotImported);
  EXPECT_TRUE(Prompts().empty());
  EXPECT_TRUE(corvane::Documents().empty());
  EXPECT_TRUE(FilesIn(scratch.Path()).empty());

  RefusingClient client;  // the same through a client handed over with the module
  client.pcbServer = false;
  module->Release();
  CreateServerModule(&module, &client);
  EXPECT_EQ(Client(), &client);
  EXPECT_EQ(Launch("KestranePCBFile", ""), kImportCommandNotImported);
  EXPECT_EQ(client.asked, std::vector<std::string>{"kind PCB"});
  module->Release();
  module = nullptr;
  EXPECT_NE(Client(), &client);  // the module's client goes with the module
}

// What the host writes back into the prompt's buffer, and how much of it the plug-in believes.
TEST(PromptForPadsFile, TakesThePathOnlyWhenTheResultIsExactlyTrue) {
  BindHostFunctions();
  struct Case {
    const char* why;
    std::string answer;  // written over the request; empty: the host leaves the buffer alone
    bool chosen;
    std::string path;
  };
  const std::string longPath = "/" + std::string(300, 'p');
  const Case cases[] = {
      {"chosen", "Result=True|Path=/boards/a.asc", true, "/boards/a.asc"},
      {"result after the path, blanks around", "Path= /boards/b.asc |Result= True ", true, "/boards/b.asc"},
      {"chosen empty path", "Result=True|Path=", true, ""},
      {"chosen without a path", "Result=True", true, ""},
      {"result in other letter case", "Result=true|Path=/boards/a.asc", false, "/start.asc"},
      {"cancelled", "Result=False|Path=/boards/a.asc", false, "/start.asc"},
      {"no result", "Path=/boards/a.asc", false, "/start.asc"},
      {"host did not answer", "", false, "/start.asc"},
      {"path longer than a host text, taken whole", "Result=True|Path=" + longPath, true, longPath},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    harnix::SetCommandResponder("Client:RunCommonDialog", [&](const char*, char* buffer, uint16_t size, int32_t) {
      if (!c.answer.empty()) std::snprintf(buffer, size, "%s", c.answer.c_str());
      return 1;
    });
    std::string path = "/start.asc";
    EXPECT_EQ(PromptForPadsFile(path), c.chosen);
    EXPECT_EQ(path, c.path);
  }
  harnix::SetCommandResponder("Client:RunCommonDialog", nullptr);
}

TEST(PromptForPadsFile, StaysWithinItsBufferBothWays) {
  BindHostFunctions();
  harnix::ClearCommandLog();
  uint16_t sizeSeen = 0;
  // A host that fills the whole buffer and leaves no terminator.
  harnix::SetCommandResponder("Client:RunCommonDialog", [&](const char*, char* buffer, uint16_t size, int32_t) {
    sizeSeen = size;
    const std::string text = "Result=True|Path=/" + std::string(size, 'q');
    std::memcpy(buffer, text.data(), size);
    return 1;
  });
  std::string path(5000, 's');  // a starting path longer than the buffer
  EXPECT_TRUE(PromptForPadsFile(path));
  EXPECT_EQ(sizeSeen, 4096);
  EXPECT_EQ(path, "/" + std::string(4095 - std::strlen("Result=True|Path=/"), 'q'));
  ASSERT_FALSE(harnix::CommandLog().empty());
  const std::string& request = harnix::CommandLog().back().parameters;
  EXPECT_EQ(request.size(), 4095u);
  EXPECT_EQ(request.substr(0, kRequest.size()), kRequest);
  harnix::SetCommandResponder("Client:RunCommonDialog", nullptr);
}

}  // namespace
}  // namespace kestrane
