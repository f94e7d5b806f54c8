#include "server/Commands.h"

#include <array>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "import/Load.h"
#include "pcb/PCBProcs.h"
#include "runtime/MessageBox.h"
#include "runtime/Client.h"
#include "hostapi/ClientInterface.h"
#include "runtime/Parameters.h"

namespace kestrane {

namespace {

IServerDocument* gCommandDocument = nullptr;

// Whatever way a run ends, the board and document it chose are forgotten with it.
struct CommandRunState {
  CommandRunState() { Clear(); }
  ~CommandRunState() { Clear(); }
  CommandRunState(const CommandRunState&) = delete;
  CommandRunState& operator=(const CommandRunState&) = delete;
  static void Clear() {
    CommandBoardHandle = 0;
    gCommandDocument = nullptr;
  }
};

// A file, not a folder: the prompt answers whatever path the user typed.
bool FileExists(const std::string& path) {
  if (path.empty()) return false;
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  return !ec && std::filesystem::exists(status) && !std::filesystem::is_directory(status);
}

}  // namespace

IServerDocument* CommandDocument() { return gCommandDocument; }

bool PromptForPadsFile(std::string& path) {
  std::array<char, kCommonDialogBufferSize> buffer{};
  const std::string request = std::string(kPadsFilePromptRequest) + path;
  const size_t n = std::min(request.size(), buffer.size() - 1);
  std::memcpy(buffer.data(), request.data(), n);

  pcbapi::PcbApi_SendCommand(kCommonDialogCommand, buffer.data(), static_cast<uint16_t>(buffer.size()), 0);
  // The host writes its answer into the same buffer; never read past it, terminated or not.
  buffer.back() = '\0';

  std::string result;
  if (!GetParameter(buffer.data(), "Result", result) || result != "True") return false;
  std::string chosen;
  GetParameter(buffer.data(), "Path", chosen, kCommonDialogBufferSize);
  path = chosen;
  return true;
}

IServerDocument* CreatePcbDocument(const std::string& path) {
  IClient* const client = Client();
  INewDocument* const answer = client != nullptr ? client->NewDocument("PCB", "PCB", path.c_str()) : nullptr;
  IServerDocument* const document = answer != nullptr ? answer->Document() : nullptr;
  if (document == nullptr) runtime::ShowErrorBox(kNoDocumentMessage);
  return document;
}

int32_t RunImportCommand(IInterface* /*context*/, const char* parameters) {
  const CommandRunState run;
  IClient* const client = Client();
  if (client == nullptr || client->IsServerKindAvailable("PCB") == 0) return kImportCommandNotImported;

  std::string fileName;
  GetParameter(parameters, "FileName", fileName, kParameterValueLength);
  PromptForPadsFile(fileName);
  if (fileName.size() > kHostPathLength) {
    runtime::ShowErrorBox(PathTooLongMessage("Cannot import", fileName));
    return kImportCommandNotImported;
  }
  if (!FileExists(fileName)) return kImportCommandNotImported;

  IServerDocument* const document = CreatePcbDocument(fileName);
  if (document == nullptr) return kImportCommandNotImported;
  gCommandDocument = document;
  client->ShowDocument(document);

  CommandBoardHandle = pcbapi::PcbApi_GetCurrentBoardHandle();
  const bool imported = ImportFileIntoPcb(fileName, "");
  return imported ? kImportCommandImported : kImportCommandNotImported;
}

}  // namespace kestrane
