// kestrane: the simulated host's main program. It holds the PCB editor module and the client (linked in),
// loads the importer plug-in from beside the executable, binds its exports by name and calls them.
#include <dlfcn.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "host/client/Command.h"
#include "host/client/CommandLine.h"
#include "host/client/Host.h"
#include "host/client/OptionsDialogDriver.h"
#include "host/client/Render.h"
#include "host/client/Verdict.h"
#include "host/editor/Editor.h"
#include "host/editor/Logs.h"
#include "hostapi/FormInterface.h"

namespace {

namespace fs = std::filesystem;
using corvane::ArgumentError;
using corvane::kExitFailed;
using corvane::kExitImported;
using corvane::kExitUsage;
using corvane::kExitWithErrors;

constexpr size_t kMaxShortString = 255;
constexpr const char* kOptionsDialogClass = "TTranslateDialog";

using RecognisedFn = uint8_t (*)(const uint8_t*);
using ImportFn = uint8_t (*)(const uint8_t*, const uint8_t*);
using DescriptionFn = const char* (*)();

void PrintUsage() {
  std::printf(
      "usage: kestrane recognise FILE\n"
      "       kestrane import FILE [-o DIR] [-v | -q] [--no-json] [--no-svg] [--view-report] [--interactive]\n"
      "                        [--settings-dir DIR] [FORM ACTION ...]\n"
      "%s%s"
      "       kestrane --help | --version\n"
      "\n"
      "recognise  exit 0 when the importer accepts FILE, 1 when not\n"
      "import     import FILE into a new board; the report, board.json and board.svg go into DIR (default\n"
      "           ./<file stem>-import/); on success it prints one line:\n"
      "             FILE: imported, N components, N nets, N tracks, N vias, N polygons; E errors, W warnings;\n"
      "             report DIR/NAME.rep\n"
      "           and otherwise why FILE could not be imported; nothing is created for a FILE that cannot be read\n"
      "%s"
      "%s"
      "  -h, --help       this text (also after a subcommand)\n"
      "  --version        the version of kestrane\n"
      "\n"
      "Form actions, applied in order to the modal forms the import shows (each form takes them until\n"
      "it closes; one naming a control the form lacks waits for the next form; a form whose actions\n"
      "run out is closed with its default button). An action a form refuses (a greyed box, an item or a\n"
      "layer the list lacks) or that no form takes is an argument error: its form is cancelled, exit 2.\n%s"
      "\n"
      "Saved defaults: \"--save-defaults\" keeps the options in Kestrane.ini; they come back with\n"
      "\"--reset-defaults\" (the dialog's Reset To Defaults (*.ini)).\n"
      "\n"
      "Progress goes to standard error: on a terminal one bar per stage, redrawn in place; elsewhere one line\n"
      "per stage.\n"
      "\n"
      "Exit codes of import and command:\n"
      "  0  imported, and the report lists no load or import errors\n"
      "  1  not imported (the file cannot be read or is not a PADS layout the importer reads, the import\n"
      "     failed or was cancelled), or the report or an output could not be written\n"
      "  2  wrong arguments\n"
      "  3  imported, but the report lists load or import errors\n",
      corvane::RenderUsage().c_str(), corvane::CommandLineUsage().c_str(), corvane::CommonOptionsHelp().c_str(),
      corvane::CommandLineHelp().c_str(), corvane::FormOptionsUsage().c_str());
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

bool WantsHelp(const std::vector<std::string>& args) {
  for (const std::string& a : args)
    if (a == "-h" || a == "--help") return true;
  return false;
}

int Recognise(const std::vector<std::string>& args) {
  if (args.size() != 1) return ArgumentError("recognise takes one FILE");
  const std::string& file = args[0];
  if (file.size() > kMaxShortString) return ArgumentError("a path for the importer has at most 255 characters");
  Plugin plugin;
  std::string problem;
  if (!plugin.Load(problem)) {
    std::fprintf(stderr, "kestrane: %s\n", problem.c_str());
    return kExitUsage;
  }
  const std::vector<uint8_t> path = ShortString(file);
  const bool yes = plugin.recognised(path.data()) != 0;
  std::printf("%s: %s\n", file.c_str(), yes ? "recognised" : "not recognised");
  return yes ? kExitImported : kExitFailed;
}

// Empty when FILE can be read; else why not ("No such file or directory").
std::string WhyUnreadable(const std::string& file) {
  std::error_code error;
  if (fs::is_directory(file, error)) return "it is a folder";
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::strerror(errno != 0 ? errno : ENOENT);
  return {};
}

bool OptionsDialogShown() {
  for (const corvane::FormRecord& form : corvane::FormLog())
    if (form.className == kOptionsDialogClass) return true;
  return false;
}

bool OptionsDialogCancelled() {
  for (const corvane::FormRecord& form : corvane::FormLog())
    if (form.className == kOptionsDialogClass && form.result != kestrane::modal::OK) return true;
  return false;
}

std::string ResultLine(const std::string& file, const corvane::ReportCounts& counts, const std::string& report) {
  const harnix::Handle board = harnix::CurrentBoard();
  auto count = [&](int kind, const char* what) {
    return std::to_string(harnix::CountObjects(board, kind)) + " " + what;
  };
  // Host kind numbers: 9 component, 8 net, 4 track, 3 via, 10 polygon.
  return file + ": imported, " + count(9, "components") + ", " + count(8, "nets") + ", " + count(4, "tracks") +
         ", " + count(3, "vias") + ", " + count(10, "polygons") + "; " + std::to_string(counts.Errors()) +
         " errors, " + std::to_string(counts.Warnings()) + " warnings; report " + report;
}

int Import(const std::vector<std::string>& args) {
  std::string file;
  bool haveFile = false;
  corvane::ResetHost();
  corvane::CommonOptions common;
  for (size_t at = 0; at < args.size();) {
    const std::string& arg = args[at];
    std::string error;
    if (const int used = corvane::ParseCommonOption(args, at, common, error); used != 0) {
      if (used < 0) return ArgumentError(error);
      at += static_cast<size_t>(used);
    } else if (arg == "-") {
      return ArgumentError("import reads a FILE, not standard input (\"-\")");
    } else if (arg.size() > 1 && arg[0] == '-') {
      const int formUsed = corvane::ParseFormOption(args, at, corvane::Script(), error);
      if (formUsed <= 0) return ArgumentError(formUsed < 0 ? error : "unknown option " + arg);
      at += static_cast<size_t>(formUsed);
    } else {
      if (haveFile) return ArgumentError("import takes one FILE (a second: " + arg + ")");
      file = arg;
      haveFile = true;
      ++at;
    }
  }
  if (!haveFile || file.empty()) return ArgumentError("import needs a FILE");
  corvane::HostSettings& settings = corvane::Settings();
  corvane::ApplyToHost(common);
  corvane::CompleteOptionsDialogScript(corvane::Script(), settings.interactive);
  if (file.size() > kMaxShortString) return ArgumentError("a path for the importer has at most 255 characters");
  std::string out = common.out;
  if (!common.haveOut) out = (fs::current_path() / (fs::path(file).stem().string() + "-import")).string();

  // Nothing is created for an input that cannot be read.
  if (const std::string why = WhyUnreadable(file); !why.empty()) {
    std::fprintf(stderr, "kestrane: cannot read %s: %s\n", file.c_str(), why.c_str());
    return kExitFailed;
  }
  Plugin plugin;
  std::string problem;
  if (!plugin.Load(problem)) {
    std::fprintf(stderr, "kestrane: %s\n", problem.c_str());
    return kExitFailed;
  }
  const std::vector<uint8_t> path = ShortString(file);
  const bool recognised = plugin.recognised(path.data()) != 0;
  const corvane::HeaderReading header = corvane::ReadHeader(file);

  std::error_code error;
  const bool created = !fs::exists(out, error);
  fs::create_directories(out, error);
  if (error || !fs::is_directory(out)) return ArgumentError("cannot create the folder " + out);
  std::string folder = fs::absolute(out).lexically_normal().string();
  if (folder.back() != '/') folder += '/';
  settings.projectPath = folder;  // the report location the host answers

  harnix::ClearLogs();
  harnix::SetCurrentBoard(harnix::NewBoard());  // the import goes onto a new board
  const std::vector<uint8_t> options = ShortString("");
  const bool ok = plugin.import(path.data(), options.data()) != 0;
  harnix::EndProgress();

  // A scripted action that could not be applied is an argument error; its form was cancelled.
  std::vector<std::string> mistakes = corvane::Script().Refused();
  if (mistakes.empty() && OptionsDialogShown()) mistakes = corvane::Script().Untaken();
  if (!mistakes.empty()) {
    if (created) fs::remove_all(out, error);
    return ArgumentError(mistakes.front());
  }

  int exitCode = kExitImported;
  if (std::string pictureProblem; !corvane::WriteBoardPictures(folder, pictureProblem, !common.noJson, !common.noSvg)) {
    std::fprintf(stderr, "kestrane: %s\n", pictureProblem.c_str());
    exitCode = kExitFailed;
  }
  const std::string report = folder + fs::path(file).stem().string() + ".rep";
  const corvane::ReportCounts counts = corvane::ReadReportCounts(report);
  if (!counts.read) {
    std::fprintf(stderr, "kestrane: cannot write the report %s\n", report.c_str());
    exitCode = kExitFailed;
  }
  const std::string reportNote = counts.read ? "; report " + report : std::string();
  if (ok) {
    std::printf("%s\n", ResultLine(file, counts, counts.read ? report : "not written").c_str());
    if (exitCode == kExitImported && counts.Errors() > 0) exitCode = kExitWithErrors;
  } else if (OptionsDialogCancelled()) {
    std::printf("%s: import failed: the options dialog was cancelled, nothing imported%s\n", file.c_str(), reportNote.c_str());
    exitCode = kExitFailed;
  } else {
    std::printf("%s%s\n", corvane::FailureLine(file, header, recognised, counts).c_str(), reportNote.c_str());
    exitCode = kExitFailed;
  }
  if (common.verbose)
    for (const harnix::CommandRecord& command : harnix::CommandLog())
      std::fprintf(stderr, "editor: command %s \"%s\"\n", command.command.c_str(), command.parameters.c_str());
  return exitCode;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  if (args.empty()) return ArgumentError("which command? (import, recognise, render, command)");
  const std::string command = args.front();
  if (command == "--help" || command == "-h" || command == "help" || WantsHelp(args)) {
    PrintUsage();
    return kExitImported;
  }
  if (command == "--version") {
    std::printf("kestrane %s\n", KESTRANE_VERSION);
    return kExitImported;
  }
  args.erase(args.begin());
  if (command == "recognise" || command == "recognize") return Recognise(args);
  if (command == "import") return Import(args);
  if (command == "render") return corvane::RenderCommandLine(args);
  if (command == "command") return corvane::RunCommandLine(args, ExecutableFolder() + "/" + KESTRANE_PLUGIN_FILE);
  return ArgumentError("unknown command " + command);
}
