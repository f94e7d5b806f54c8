// kestrane: the simulated host's main program. It holds the PCB editor module and the client (linked in),
// loads the importer plug-in from beside the executable, binds its exports by name and calls them.
#include <dlfcn.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "host/client/Command.h"
#include "host/client/Host.h"
#include "host/client/OptionsDialogDriver.h"
#include "host/client/Render.h"
#include "host/editor/Editor.h"
#include "host/editor/Logs.h"

namespace {

namespace fs = std::filesystem;

constexpr int kExitTrue = 0;
constexpr int kExitFalse = 1;
constexpr int kExitUsage = 2;
constexpr size_t kMaxShortString = 255;

using RecognisedFn = uint8_t (*)(const uint8_t*);
using ImportFn = uint8_t (*)(const uint8_t*, const uint8_t*);
using DescriptionFn = const char* (*)();

void PrintUsage() {
  std::fprintf(stderr,
               "usage: kestrane recognise FILE\n"
               "       kestrane import FILE [--out DIR] [--view-report] [--interactive] [--settings-dir DIR]\n"
               "                        [FORM ACTION ...]\n"
               "%s%s"
               "\n"
               "recognise  exit 0 when the importer accepts FILE, 1 when not\n"
               "import     import FILE into a new board; the report goes into DIR (default ./<file stem>-import/);\n"
               "           exit 0 when the import succeeded, 1 when not\n"
               "%s"
               "  --out DIR        where the report (and later the board) is written\n"
               "  --view-report    when the report is opened in the host, print its path and contents\n"
               "  --interactive    ask for form actions on standard input when the scripted ones run out\n"
               "                   (the options dialog is drawn in the terminal and edited line by line)\n"
               "  --settings-dir DIR  keep the plug-in's settings (Kestrane.ini) in DIR instead of the user's\n"
               "                   configuration folder\n"
               "\n"
               "Form actions, applied in order to the modal forms the import shows (each form takes them until\n"
               "it closes; one naming a control the form lacks waits for the next form; a form whose actions\n"
               "run out is closed with its default button):\n%s"
               "exit 2: wrong arguments\n",
               corvane::RenderUsage().c_str(), corvane::CommandLineUsage().c_str(), corvane::CommandLineHelp().c_str(),
               corvane::FormOptionsUsage().c_str());
}

int Usage(const std::string& problem) {
  if (!problem.empty()) std::fprintf(stderr, "kestrane: %s\n", problem.c_str());
  PrintUsage();
  return kExitUsage;
}

std::string ExecutableFolder() {
  std::array<char, 4096> buffer{};
  const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (n <= 0) return ".";
  return fs::path(std::string(buffer.data(), static_cast<size_t>(n))).parent_path().string();
}

// The plug-in, as the host loads it: by file, then its exports by name.
struct Plugin {
  void* handle = nullptr;
  RecognisedFn recognised = nullptr;
  ImportFn import = nullptr;
  DescriptionFn description = nullptr;

  bool Load(std::string& problem) {
    const std::string file = ExecutableFolder() + "/" + KESTRANE_PLUGIN_FILE;
    handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
      const char* error = dlerror();
      problem = "cannot load the importer " + file + ": " + (error ? error : "unknown error");
      return false;
    }
    recognised = reinterpret_cast<RecognisedFn>(dlsym(handle, "RecognisedPCBFile"));
    import = reinterpret_cast<ImportFn>(dlsym(handle, "ImportFileIntoPcb"));
    description = reinterpret_cast<DescriptionFn>(dlsym(handle, "GetPcbImporterDescription"));
    if (recognised == nullptr || import == nullptr) {
      problem = "the importer " + file + " lacks its entry points";
      return false;
    }
    return true;
  }
};

// A length-prefixed string for the importer: one length byte, then the characters.
std::vector<uint8_t> ShortString(const std::string& text) {
  std::vector<uint8_t> out;
  out.push_back(static_cast<uint8_t>(text.size()));
  out.insert(out.end(), text.begin(), text.end());
  return out;
}

int Recognise(const std::vector<std::string>& args) {
  if (args.size() != 1) return Usage("recognise takes one FILE");
  const std::string& file = args[0];
  if (file.size() > kMaxShortString) return Usage("a path for the importer has at most 255 characters");
  Plugin plugin;
  std::string problem;
  if (!plugin.Load(problem)) {
    std::fprintf(stderr, "kestrane: %s\n", problem.c_str());
    return kExitUsage;
  }
  const std::vector<uint8_t> path = ShortString(file);
  const bool yes = plugin.recognised(path.data()) != 0;
  std::printf("%s: %s\n", file.c_str(), yes ? "recognised" : "not recognised");
  return yes ? kExitTrue : kExitFalse;
}

int Import(const std::vector<std::string>& args) {
  std::string file, out;
  bool haveFile = false, haveOut = false;
  corvane::ResetHost();
  corvane::HostSettings& settings = corvane::Settings();
  for (size_t at = 0; at < args.size();) {
    const std::string& arg = args[at];
    if (arg == "--out") {
      if (at + 1 >= args.size() || haveOut) return Usage("--out takes one DIR");
      out = args[at + 1];
      haveOut = true;
      at += 2;
    } else if (arg == "--view-report") {
      settings.viewReport = true;
      ++at;
    } else if (arg == "--interactive") {
      settings.interactive = true;
      ++at;
    } else if (arg == "--settings-dir") {
      if (at + 1 >= args.size() || args[at + 1].empty()) return Usage("--settings-dir takes one DIR");
      corvane::SetSettingsFolder(args[at + 1]);
      at += 2;
    } else if (arg.rfind("--", 0) == 0) {
      std::string error;
      const int used = corvane::ParseFormOption(args, at, corvane::Script(), error);
      if (used <= 0) return Usage(used < 0 ? error : "unknown option " + arg);
      at += static_cast<size_t>(used);
    } else {
      if (haveFile) return Usage("import takes one FILE");
      file = arg;
      haveFile = true;
      ++at;
    }
  }
  if (!haveFile || file.empty()) return Usage("import needs a FILE");
  corvane::CompleteOptionsDialogScript(corvane::Script(), settings.interactive);
  if (file.size() > kMaxShortString) return Usage("a path for the importer has at most 255 characters");
  if (!haveOut) out = (fs::current_path() / (fs::path(file).stem().string() + "-import")).string();

  std::error_code error;
  fs::create_directories(out, error);
  if (error || !fs::is_directory(out)) return Usage("cannot create the folder " + out);
  std::string folder = fs::absolute(out).lexically_normal().string();
  if (folder.back() != '/') folder += '/';
  settings.projectPath = folder;  // the report location the host answers

  Plugin plugin;
  std::string problem;
  if (!plugin.Load(problem)) {
    std::fprintf(stderr, "kestrane: %s\n", problem.c_str());
    return kExitUsage;
  }
  harnix::ClearLogs();
  harnix::SetCurrentBoard(harnix::NewBoard());  // the import goes onto a new board
  const std::vector<uint8_t> path = ShortString(file);
  const std::vector<uint8_t> options = ShortString("");
  const bool ok = plugin.import(path.data(), options.data()) != 0;

  if (std::string pictureProblem; !corvane::WriteBoardPictures(folder, pictureProblem))
    std::fprintf(stderr, "kestrane: %s\n", pictureProblem.c_str());
  std::printf("%s: import %s; output in %s\n", file.c_str(), ok ? "succeeded" : "failed", folder.c_str());
  for (const harnix::CommandRecord& command : harnix::CommandLog())
    std::fprintf(stderr, "editor: command %s \"%s\"\n", command.command.c_str(), command.parameters.c_str());
  return ok ? kExitTrue : kExitFalse;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  if (args.empty()) return Usage("");
  const std::string command = args.front();
  args.erase(args.begin());
  if (command == "recognise" || command == "recognize") return Recognise(args);
  if (command == "import") return Import(args);
  if (command == "render") return corvane::RenderCommandLine(args);
  if (command == "command") return corvane::RunCommandLine(args, ExecutableFolder() + "/" + KESTRANE_PLUGIN_FILE);
  if (command == "--help" || command == "-h" || command == "help") {
    PrintUsage();
    return kExitTrue;
  }
  return Usage("unknown command " + command);
}
