// The whole command path on arbitrary bytes, in process against the simulated host, as the host program
// runs it: the import with its outputs (the report, board.json and board.svg written into a scratch
// folder) and the options dialog driven by the host's script, then the server module's command
// "KestranePCBFile" with a parameter string of the input's choosing and the file prompt answered in one
// of its three ways.
//
// Input: the first line (up to its LF, at most 1024 bytes) is the command's parameter text; its first
// byte also picks the prompt's answer. The rest is the PADS file.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "host/client/Command.h"
#include "host/client/Host.h"
#include "host/client/OptionsDialogDriver.h"
#include "host/client/Render.h"
#include "host/editor/Editor.h"
#include "host/editor/Logs.h"
#include "hostapi/ClientInterface.h"
#include "import/Load.h"
#include "runtime/Client.h"
#include "runtime/SettingsFile.h"
#include "server/ServerModule.h"

namespace {

namespace fs = std::filesystem;

std::string& Folder() {
  static std::string folder;
  return folder;
}

void ResetHostForOneRun() {
  harnix::ResetAll();
  harnix::ClearLogs();
  harnix::SetProgressOutput(false);
  corvane::ResetHost();
  corvane::ResetFilePrompt();
  corvane::Settings().echo = false;
  corvane::Settings().projectPath = Folder() + "/out/";
  kestrane::CommandBoardHandle = 0;
}

void ClearOutputs() {
  std::error_code ignored;
  fs::remove_all(Folder() + "/out", ignored);
  fs::create_directories(Folder() + "/out", ignored);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  std::string pattern = (fs::temp_directory_path() / "kestrane-fuzz-command-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) std::abort();
  Folder() = pattern;
  // The options dialog's settings file stays in the scratch folder too.
  kestrane::runtime::SetSettingsFolder(pattern);
  kestrane::BindHostFunctions();
  std::atexit([] {
    std::error_code ignored;
    fs::remove_all(Folder(), ignored);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t lineEnd = input.substr(0, 1024).find('\n');
  const std::string_view parameters = lineEnd == std::string_view::npos ? std::string_view() : input.substr(0, lineEnd);
  const std::string_view file = lineEnd == std::string_view::npos ? input : input.substr(lineEnd + 1);

  const std::string path = Folder() + "/fuzz.asc";
  {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) std::abort();
    if (!file.empty() && std::fwrite(file.data(), 1, file.size(), f) != file.size()) std::abort();
    std::fclose(f);
  }

  // ---- The import, as "kestrane import FILE --out DIR" runs it: the dialog closed by its script's OK,
  // the report and both pictures of the board written.
  ResetHostForOneRun();
  ClearOutputs();
  corvane::CompleteOptionsDialogScript(corvane::Script(), false);
  harnix::SetCurrentBoard(harnix::NewBoard());
  kestrane::ImportFileIntoPcb(path, "");
  std::string problem;
  corvane::WriteBoardPictures(Folder() + "/out/", problem);

  // ---- The server command with the input's parameter text; the prompt confirms, picks the file or is
  // cancelled.
  ResetHostForOneRun();
  ClearOutputs();
  corvane::CompleteOptionsDialogScript(corvane::Script(), false);
  using Action = corvane::FilePromptAnswer::Action;
  const auto pick = parameters.empty() ? 0 : static_cast<unsigned char>(parameters.front()) % 3;
  const Action action = pick == 0 ? Action::ConfirmStartingPath : pick == 1 ? Action::ChooseFile : Action::Cancel;
  corvane::SetFilePromptAnswer({action, path});
  kestrane::IServerModule* module = nullptr;
  kestrane::CreateServerModule(&module, nullptr);
  if (module != nullptr) {
    const std::string text(parameters);
    if (kestrane::ICommandLauncher* launcher = module->CommandLauncher())
      launcher->LaunchCommand("KestranePCBFile", text.c_str(), 0, nullptr);
    module->Release();
  }
  kestrane::SetServerClient(nullptr);
  return 0;
}
