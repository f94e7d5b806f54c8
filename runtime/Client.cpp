#include "runtime/Client.h"

#include <array>

#include "runtime/ClientAPI.h"
#include "hostapi/ClientInterface.h"

namespace kestrane {
namespace {

IClient* g_hostClient = nullptr;
IClient* g_serverClient = nullptr;

// Copies a zero-terminated text out of a host buffer, never reading past it even when the host forgot
// the terminator.
std::string FromBuffer(const char* buffer, size_t size) {
  size_t n = 0;
  while (n < size && buffer[n] != '\0') ++n;
  return std::string(buffer, n);
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

}  // namespace

IClient* Client() { return g_serverClient != nullptr ? g_serverClient : g_hostClient; }
void SetHostClient(IClient* client) { g_hostClient = client; }
void SetServerClient(IClient* client) { g_serverClient = client; }

int32_t ClientMainWindow() {
  IClient* client = Client();
  return client != nullptr ? client->MainWindowHandle() : 0;
}

std::string ClientReportLocation() {
  IClient* client = Client();
  if (client == nullptr) return {};
  IWorkspace* workspace = client->Workspace();
  if (workspace == nullptr) return {};
  IProject* project = workspace->FocusedProject();
  if (project == nullptr) return {};
  std::array<char, kClientPathSize> path{};
  project->ProjectFullPath(path.data(), kClientPathSize);
  std::string location = FromBuffer(path.data(), path.size());
  if (!location.empty() && clientapi::VFSAPI_VFS_FileExists(location.c_str()) != 0) {
    std::array<char, kClientPathSize> folder{};
    clientapi::VFSAPI_VFS_ExtractFilePath(location.c_str(), folder.data());
    location = FromBuffer(folder.data(), folder.size());
  }
  return location;
}

std::string ClientExtractFileName(std::string_view path) {
  std::array<char, kClientPathSize> name{};
  const std::string text(path);
  clientapi::ClientAPI_ExtractFileNameFromPath(text.c_str(), name.data());
  return FromBuffer(name.data(), name.size());
}

std::string PathTooLongMessage(std::string_view what, std::string_view path) {
  return std::string(what) + " " + std::string(path) + "\rthe path is longer than " + std::to_string(kHostPathLength) +
         " characters";
}

void OpenDocumentInHost(std::string_view path) {
  const std::string file(path);
  if (clientapi::VFSAPI_VFS_FileExists(file.c_str()) == 0) return;
  IClient* client = Client();
  if (client == nullptr) return;

  if (IServerDocument* open = client->DocumentByPath(file.c_str())) {
    open->DoFileLoad();
    client->ShowDocument(open);
    IServerModule* module = open->ServerModule();
    const char* name = module != nullptr ? module->ModuleName() : nullptr;
    if (name != nullptr && EqualsIgnoringCase(name, "TextEdit")) {
      ICommandLauncher* launcher = module->CommandLauncher();
      if (launcher != nullptr)
        launcher->LaunchCommand("TextEdit:MoveCursorToTopOfDocument", "", 0, open->View(0));
    }
    return;
  }

  std::array<char, kClientPathSize> kind{};
  client->DocumentKindFromPath(file.c_str(), kind.data(), kClientPathSize);
  const std::string kindText = FromBuffer(kind.data(), kind.size());
  if (IServerDocument* opened = client->OpenDocument(kindText.c_str(), file.c_str())) client->ShowDocument(opened);
}

}  // namespace kestrane
