// The host client as the plug-in uses it: opening a file in the host, the report location, and a host
// that offers nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "runtime/Client.h"
#include "runtime/ClientAPI.h"
#include "hostapi/ClientInterface.h"
#include "tests/support/HostSession.h"

namespace kestrane {
namespace {

class ClientTest : public test::HostSession {};

TEST_F(ClientTest, OpenDocumentInHostOpensThenReloads) {
  const std::string report = Scratch().Write("board.rep", "first\r\n");
  OpenDocumentInHost(report);
  auto document = corvane::FindDocument(report);
  ASSERT_TRUE(document.has_value());
  EXPECT_EQ(document->kind, "Text");
  EXPECT_EQ(document->module, "TextEdit");
  EXPECT_EQ(document->shows, 1);
  EXPECT_EQ(document->cursorToTop, 0);

  Scratch().Write("board.rep", "second\r\n");
  OpenDocumentInHost(report);
  document = corvane::FindDocument(report);
  EXPECT_EQ(document->loads, 2);
  EXPECT_EQ(document->shows, 2);
  EXPECT_EQ(document->cursorToTop, 1);
  EXPECT_EQ(document->text, "second\r\n");
  EXPECT_EQ(corvane::Documents().size(), 1u);
  EXPECT_EQ(corvane::ClientLog(),
            (std::vector<std::string>{"open Text " + report, "show " + report, "reload " + report, "show " + report,
                                      "run TextEdit:MoveCursorToTopOfDocument"}));
}

TEST_F(ClientTest, OpenDocumentInHostIgnoresWhatIsNoFile) {
  OpenDocumentInHost(Scratch().File("missing.rep"));
  OpenDocumentInHost(Scratch().Path());
  OpenDocumentInHost("");
  EXPECT_TRUE(corvane::Documents().empty());
  EXPECT_TRUE(corvane::ClientLog().empty());
}

TEST_F(ClientTest, AnOpenDocumentOfAnotherEditorIsOnlyReloadedAndShown) {
  const std::string board = Scratch().Write("board.pcbdoc", "board");
  OpenDocumentInHost(board);
  OpenDocumentInHost(board);
  const auto document = corvane::FindDocument(board);
  ASSERT_TRUE(document.has_value());
  EXPECT_EQ(document->module, "PCB");
  EXPECT_EQ(document->shows, 2);
  EXPECT_EQ(document->cursorToTop, 0);
}

TEST_F(ClientTest, ReportLocationChain) {
  const std::string project = Scratch().Write("design.prj", "");
  corvane::Settings().projectPath = project;
  EXPECT_EQ(ClientReportLocation(), Folder());
  corvane::Settings().projectPath = Folder() + "not-yet-there/";
  EXPECT_EQ(ClientReportLocation(), Folder() + "not-yet-there/");
  corvane::Settings().projectPath = "";
  EXPECT_EQ(ClientReportLocation(), "");
}

// A client of its own, as a server factory may be handed one.
class TOtherClient final : public IClient {
 public:
  int32_t QueryInterface(const TGuid&, void**) override { return -1; }
  int32_t AddRef() override { return 1; }
  int32_t Release() override { return 1; }
  int32_t MainWindowHandle() override { return 77; }
  uint8_t IsServerKindAvailable(const char*) override { return 0; }
  INewDocument* NewDocument(const char*, const char*, const char*) override { return nullptr; }
  void ShowDocument(IServerDocument*) override {}
  IServerDocument* DocumentByPath(const char*) override { return nullptr; }
  void DocumentKindFromPath(const char*, char* kind, int32_t) override { kind[0] = '\0'; }
  IServerDocument* OpenDocument(const char*, const char*) override { return nullptr; }
  IWorkspace* Workspace() override { return nullptr; }
};

TEST_F(ClientTest, TheServerFactorysClientTakesPrecedence) {
  IClient* host = Client();
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(ClientMainWindow(), corvane::kMainWindowHandle);
  TOtherClient other;
  SetServerClient(&other);
  EXPECT_EQ(ClientMainWindow(), 77);
  BindClientApi();  // binding again does not take the factory's client away
  EXPECT_EQ(Client(), &other);
  SetServerClient(nullptr);
  EXPECT_EQ(Client(), host);
}

TEST_F(ClientTest, AHostWithoutClientFunctionsAnswersNothing) {
  BindClientApi(nullptr);
  EXPECT_EQ(Client(), nullptr);
  EXPECT_EQ(ClientMainWindow(), 0);
  EXPECT_EQ(ClientReportLocation(), "");
  EXPECT_EQ(ClientExtractFileName("/a/b/board.asc"), "");
  EXPECT_EQ(clientapi::VFSAPI_VFS_FileExists("/"), 0);
  const std::string report = Scratch().Write("board.rep", "x");
  OpenDocumentInHost(report);
  EXPECT_TRUE(corvane::Documents().empty());

  BindClientApi();
  EXPECT_EQ(ClientExtractFileName("/a/b/board.asc"), "board.asc");
  EXPECT_EQ(ClientExtractFileName("C:\\pads\\board.asc"), "board.asc");
}

}  // namespace
}  // namespace kestrane
