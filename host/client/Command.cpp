// The simulated host's side of the plug-in's server.
#include "host/client/Command.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <system_error>

#include "host/client/CommandLine.h"
#include "host/client/HostState.h"
#include "host/client/Render.h"
#include "host/editor/Logs.h"
#include "hostapi/ClientInterface.h"

extern "C" void ClientAPI_GetClientInterface(kestrane::IClient** client);

namespace corvane {

namespace {

namespace fs = std::filesystem;

constexpr const char* kFilePromptCommand = "Client:RunCommonDialog";

using ServerFactoryFn = void (*)(kestrane::IServerModule** module, kestrane::IClient* client);

struct Application {
  std::deque<uint32_t> threadQueue;
  std::vector<uint32_t> posted;
  int idleRuns = 0;
};
Application& App() {
  static Application app;
  return app;
}

struct FilePrompt {
  FilePromptAnswer answer;
  std::vector<std::string> requests;
};
FilePrompt& Prompt() {
  static FilePrompt prompt;
  return prompt;
}

std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

std::string Trimmed(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
  return s.substr(b, e - b);
}

// The name of a "Name=Value" item, trimmed and in lower case; empty for an item without "=".
std::string ItemName(const std::string& item) {
  const size_t eq = item.find('=');
  return eq == std::string::npos ? std::string() : Lower(Trimmed(item.substr(0, eq)));
}

std::vector<std::string> SplitItems(const std::string& text) {
  std::vector<std::string> items;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t bar = text.find('|', start);
    const size_t end = bar == std::string::npos ? text.size() : bar;
    items.push_back(text.substr(start, end - start));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  return items;
}

// The value of a parameter in a text the user typed (first match, any letter case); empty when absent.
std::string ParameterValue(const std::string& text, const std::string& name) {
  for (const std::string& item : SplitItems(text))
    if (ItemName(item) == Lower(name)) return Trimmed(item.substr(item.find('=') + 1));
  return {};
}

int32_t AnswerFilePrompt(const char*, char* parameters, uint16_t size, int32_t) {
  if (parameters == nullptr || size == 0) return 0;
  size_t n = 0;
  while (n < size && parameters[n] != '\0') ++n;
  Prompt().requests.emplace_back(parameters, n);
  return WriteFilePromptAnswer(parameters, size, Prompt().answer) ? 1 : 0;
}

void InstallFilePrompt() { harnix::SetCommandResponder(kFilePromptCommand, AnswerFilePrompt); }

void Say(const std::string& line) { std::fprintf(stderr, "kestrane: %s\n", line.c_str()); }

}  // namespace

// --- The file prompt --------------------------------------------------------------------------------------

void SetFilePromptAnswer(FilePromptAnswer answer) {
  Prompt().answer = std::move(answer);
  InstallFilePrompt();
}

const std::vector<std::string>& FilePromptRequests() { return Prompt().requests; }

void ResetFilePrompt() {
  Prompt() = FilePrompt{};
  InstallFilePrompt();
}

bool WriteFilePromptAnswer(char* buffer, uint16_t size, const FilePromptAnswer& answer) {
  if (buffer == nullptr || size == 0) return false;
  size_t n = 0;
  while (n < size && buffer[n] != '\0') ++n;
  std::vector<std::string> items = SplitItems(std::string(buffer, n));
  bool chose = answer.action == FilePromptAnswer::Action::ChooseFile;
  std::string text;
  for (const std::string& item : items) {
    const std::string name = ItemName(item);
    if (name == "result") continue;
    std::string written = item;
    if (name == "path" && chose) {
      written = "Path=" + answer.path;
      chose = false;
    }
    if (!text.empty()) text += '|';
    text += written;
  }
  if (chose) text += (text.empty() ? "" : "|") + ("Path=" + answer.path);
  text += text.empty() ? "" : "|";
  text += answer.action == FilePromptAnswer::Action::Cancel ? "Result=False" : "Result=True";
  if (text.size() + 1 > size) return false;
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return true;
}

// --- The plug-in's server ---------------------------------------------------------------------------------

ServerPlugin::~ServerPlugin() {
  if (module_ != nullptr) module_->Release();
}

bool ServerPlugin::Load(const std::string& pluginFile, std::string& problem) {
  library_ = dlopen(pluginFile.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library_ == nullptr) {
    const char* error = dlerror();
    problem = "cannot load the plug-in " + pluginFile + ": " + (error != nullptr ? error : "unknown error");
    return false;
  }
  void* symbol = dlsym(library_, "ServerFactory");
  ServerFactoryFn factory = nullptr;
  static_assert(sizeof(symbol) == sizeof(factory));
  std::memcpy(&factory, &symbol, sizeof(factory));
  if (factory == nullptr) {
    problem = "the plug-in " + pluginFile + " has no ServerFactory";
    return false;
  }
  kestrane::IClient* client = nullptr;
  ClientAPI_GetClientInterface(&client);
  kestrane::IServerModule* module = nullptr;
  factory(&module, client);
  if (module == nullptr) {
    problem = "the plug-in's ServerFactory made no server module";
    return false;
  }
  if (module_ != nullptr) module_->Release();
  module_ = module;
  InstallFilePrompt();
  return true;
}

int32_t ServerPlugin::Launch(const std::string& command, const std::string& parameters) {
  if (module_ == nullptr) return kCommandNotRegistered;
  kestrane::ICommandLauncher* launcher = module_->CommandLauncher();
  if (launcher == nullptr) return kCommandNotRegistered;
  InstallFilePrompt();
  return launcher->LaunchCommand(command.c_str(), parameters.c_str(), 0, nullptr);
}

// --- The command line -------------------------------------------------------------------------------------

std::string CommandLineUsage() {
  return "       kestrane command NAME [PARAMETERS] [--answer PATH | --cancel-prompt] [-o DIR] [-v | -q] [--no-json]\n"
         "                        [--no-svg] [--view-report] [--interactive] [--settings-dir DIR] [FORM ACTION ...]\n";
}

std::string CommandLineHelp() {
  return "command    launch a command of the plug-in's server module by NAME with its PARAMETERS (Name=Value,\n"
         "           several joined by \"|\"): KestranePCBFile [FileName=PATH] prompts for a PADS file, opens a new\n"
         "           PCB document and imports the file into its board; exit 0 when it imported, 1 when not\n"
         "           (also when no command of that NAME is registered)\n"
         "  --answer PATH    the file the user picks in the file prompt (default: confirm its starting path)\n"
         "  --cancel-prompt  the user cancels the file prompt\n"
         "           the other options are those of import:\n";
}

int RunCommandLine(const std::vector<std::string>& args, const std::string& pluginFile) {
  ResetHost();
  ResetFilePrompt();
  std::string name, parameters;
  bool haveAnswer = false;
  CommonOptions common;
  FilePromptAnswer answer;
  for (size_t at = 0; at < args.size();) {
    const std::string& arg = args[at];
    std::string error;
    if (name.empty() && !arg.empty() && arg[0] != '-') {
      name = arg;  // the first word that is no option; the words after it are its parameters
      ++at;
    } else if (const int used = ParseCommonOption(args, at, common, error); used != 0) {
      if (used < 0) return ArgumentError(error);
      at += static_cast<size_t>(used);
    } else if (arg == "--answer") {
      if (at + 1 >= args.size()) return ArgumentError(arg + " takes one argument");
      if (haveAnswer) return ArgumentError("--answer is given twice");
      answer = {FilePromptAnswer::Action::ChooseFile, args[at + 1]};
      haveAnswer = true;
      at += 2;
    } else if (arg == "--cancel-prompt") {
      if (haveAnswer) return ArgumentError("--answer and --cancel-prompt exclude each other");
      answer = {FilePromptAnswer::Action::Cancel, {}};
      haveAnswer = true;
      ++at;
    } else if (arg.rfind("-", 0) == 0) {
      const int used = ParseFormOption(args, at, Script(), error);
      if (used <= 0) return ArgumentError(used < 0 ? error : "unknown option " + arg);
      at += static_cast<size_t>(used);
    } else {
      parameters += (parameters.empty() ? "" : "|") + arg;
      ++at;
    }
  }
  if (name.empty()) return ArgumentError("command needs a NAME");
  HostSettings& settings = Settings();
  ApplyToHost(common);
  std::string out = common.out;
  const bool haveOut = common.haveOut;

  if (!haveOut) {
    std::string file = answer.action == FilePromptAnswer::Action::ChooseFile ? answer.path
                                                                             : ParameterValue(parameters, "FileName");
    const std::string stem = file.empty() ? name : fs::path(file).stem().string();
    out = (fs::current_path() / (stem + "-import")).string();
  }
  std::error_code error;
  const bool created = !fs::exists(out, error);
  fs::create_directories(out, error);
  if (error || !fs::is_directory(out)) return ArgumentError("cannot create the folder " + out);
  std::string folder = fs::absolute(out).lexically_normal().string();
  if (folder.back() != '/') folder += '/';
  settings.projectPath = folder;  // the report location the host answers
  SetFilePromptAnswer(answer);

  ServerPlugin plugin;
  std::string problem;
  if (!plugin.Load(pluginFile, problem)) {
    Say(problem);
    return kExitFailed;
  }
  harnix::ClearLogs();
  const int32_t outcome = plugin.Launch(name, parameters);
  if (outcome == kCommandNotRegistered) {
    if (created) fs::remove(out, error);  // only when still empty: nothing ran, nothing to keep
    std::printf("%s: no such command in the server module %s; nothing ran\n", name.c_str(),
                plugin.Module()->ModuleName());
    return kExitFailed;
  }
  if (!Script().Refused().empty()) {
    if (created) fs::remove_all(out, error);
    return ArgumentError(Script().Refused().front());
  }
  const bool imported = outcome == kCommandImported;
  // The board of the document the command opened is drawn as "kestrane import" draws its board; a
  // command that opened no document leaves nothing behind.
  int exitCode = imported ? kExitImported : kExitFailed;
  if (std::string pictureProblem;
      !Documents().empty() && !WriteBoardPictures(folder, pictureProblem, !common.noJson, !common.noSvg)) {
    Say(pictureProblem);
    exitCode = kExitFailed;
  }
  std::printf("%s: %s; output in %s\n", name.c_str(), imported ? "import succeeded" : "nothing imported",
              folder.c_str());
  if (common.verbose)
    for (const harnix::CommandRecord& command : harnix::CommandLog())
      std::fprintf(stderr, "editor: command %s \"%s\"\n", command.command.c_str(), command.parameters.c_str());
  return exitCode;
}

// --- The application's message queue -------------------------------------------------------------------

void QueueThreadMessage(uint32_t message) { App().threadQueue.push_back(message); }
void ClearThreadMessages() { App().threadQueue.clear(); }
std::vector<uint32_t> TakePostedMessages() {
  std::vector<uint32_t> out;
  out.swap(App().posted);
  return out;
}
int ApplicationIdleRuns() { return App().idleRuns; }

}  // namespace corvane

CLIENT_EXPORT uint8_t RuntimeUI_MessageWaiting() { return corvane::App().threadQueue.empty() ? 0 : 1; }
CLIENT_EXPORT void RuntimeUI_PostApplicationMessage(uint32_t message) { corvane::App().posted.push_back(message); }
CLIENT_EXPORT void RuntimeUI_ApplicationIdle() { ++corvane::App().idleRuns; }
