#pragma once
// The simulated host's side of the plug-in's server: it loads the plug-in's server module through
// ServerFactory, keeps it, and launches its commands; it answers the file prompt the commands ask for,
// and it keeps the application's message queue as the server module's idle step sees it.

#include <cstdint>
#include <string>
#include <vector>

namespace kestrane {
class IServerModule;
}

namespace corvane {

// --- The file prompt ("Client:RunCommonDialog") --------------------------------------------------------
// How the scripted user answers the prompt: confirm the starting path the plug-in proposed (the default),
// choose another file, or cancel.
struct FilePromptAnswer {
  enum class Action { ConfirmStartingPath, ChooseFile, Cancel };
  Action action = Action::ConfirmStartingPath;
  std::string path;  // the file chosen
};
// Sets the next answers (and makes the editor route the prompt command to the host).
void SetFilePromptAnswer(FilePromptAnswer answer);
// The request texts the prompt received, oldest first.
const std::vector<std::string>& FilePromptRequests();
// Back to confirming, no requests seen.
void ResetFilePrompt();

// Writes the prompt's answer into the request text: Path set to the chosen file (cancel keeps the
// request's), then Result. False, and the buffer unchanged, when the answer does not fit in `size` bytes.
bool WriteFilePromptAnswer(char* buffer, uint16_t size, const FilePromptAnswer& answer);

// --- The plug-in's server -------------------------------------------------------------------------------
class ServerPlugin {
 public:
  ServerPlugin() = default;
  ServerPlugin(const ServerPlugin&) = delete;
  ServerPlugin& operator=(const ServerPlugin&) = delete;
  ~ServerPlugin();  // releases the module

  // Loads the plug-in file, asks its ServerFactory for the module with the host's client and keeps it.
  bool Load(const std::string& pluginFile, std::string& problem);
  kestrane::IServerModule* Module() const { return module_; }
  // Launches a command through the module's launcher: 0 when the module has no command of that name.
  int32_t Launch(const std::string& command, const std::string& parameters);

 private:
  void* library_ = nullptr;
  kestrane::IServerModule* module_ = nullptr;
};

// What the import command answers through the launcher (the plug-in's own values).
inline constexpr int32_t kCommandNotRegistered = 0;
inline constexpr int32_t kCommandImported = 1;

// "kestrane command NAME [PARAMETERS] ...": the arguments after "command". `pluginFile` is the plug-in's
// path. Exit 0 when the command imported its file, 1 when it ran without importing or no such command is
// registered, 2 for a usage error.
int RunCommandLine(const std::vector<std::string>& args, const std::string& pluginFile);
// Its line of the host's usage text, and its explanation.
std::string CommandLineUsage();
std::string CommandLineHelp();

// --- The application's message queue -------------------------------------------------------------------
// Puts a message into the application thread's queue (it stays there: the idle step only looks).
void QueueThreadMessage(uint32_t message);
void ClearThreadMessages();
// The messages posted to the application's window since the last call, oldest first.
std::vector<uint32_t> TakePostedMessages();
// How often the application's idle processing has run.
int ApplicationIdleRuns();

}  // namespace corvane
