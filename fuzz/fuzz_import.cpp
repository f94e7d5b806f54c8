// The whole import of arbitrary bytes into the simulated host, in process: recognition, reading, the
// options dialog (closed by its default button, as a user pressing Enter would), the translation, the
// post-import steps and the report file. Each input starts on a freshly reset editor and host.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "host/client/Host.h"
#include "host/editor/Editor.h"
#include "host/editor/Logs.h"
#include "import/Load.h"
#include "runtime/SettingsFile.h"

namespace {

namespace fs = std::filesystem;

std::string& Folder() {
  static std::string folder;
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  std::string pattern = (fs::temp_directory_path() / "kestrane-fuzz-import-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) std::abort();
  Folder() = pattern;
  // The options dialog's settings file stays in the scratch folder too.
  kestrane::runtime::SetSettingsFolder(pattern);
  // The folder goes with the process, however it ends normally.
  std::atexit([] {
    std::error_code ignored;
    fs::remove_all(Folder(), ignored);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = Folder() + "/fuzz.asc";
  {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
  }
  harnix::ResetAll();
  harnix::ClearLogs();
  harnix::SetProgressOutput(false);
  corvane::ResetHost();
  corvane::Settings().echo = false;
  corvane::Settings().projectPath = Folder() + "/";
  kestrane::CommandBoardHandle = 0;
  kestrane::ImportFileIntoPcb(path, "");
  std::error_code ignored;
  fs::remove(Folder() + "/fuzz.rep", ignored);
  return 0;
}
