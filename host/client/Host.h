#pragma once
// The simulated host's main program as tests and the command line see it in-process: its settings, its
// scripted user and what happened (documents opened and shown, forms run, message boxes). The plug-in
// reaches the same host only through the exported client and runtime functions.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/client/FormScript.h"

namespace corvane {

inline constexpr int32_t kMainWindowHandle = 0x00C0FFEE;

struct DocumentRecord {
  std::string path;
  std::string kind;    // "Text" or "PCB"
  std::string module;  // "TextEdit" or "PCB"
  std::string text;    // a text document's contents as last loaded
  int loads = 0;       // file loads, the first one included
  int shows = 0;
  int cursorToTop = 0;  // "TextEdit:MoveCursorToTopOfDocument" runs on its first view
  int32_t board = 0;    // a PCB document's board in the editor
};

struct FormRecord {
  std::string className;
  std::string caption;
  int32_t parentWindow = 0;
  int32_t result = 0;
  std::vector<std::string> actions;  // the scripted actions it took, and their problems
  std::vector<std::string> summary;  // its labels and check boxes as it closed
};

struct MessageBoxRecord {
  std::string caption;
  std::string text;
};

struct HostSettings {
  // The path the focused project answers (the report location); empty: no project.
  std::string projectPath;
  // Print the report (path and contents) when the host shows a text document.
  bool viewReport = false;
  // Print forms, message boxes and documents on standard error.
  bool echo = true;
  // Ask standard input for actions when a form's scripted actions run out.
  bool interactive = false;
  // Cancel a form that refused one of the user's scripted actions (the command line's rule).
  bool refusalCancels = false;
  // The server kinds the host offers.
  std::vector<std::string> serverKinds{"PCB", "TextEdit"};
};

HostSettings& Settings();
FormScript& Script();

std::vector<DocumentRecord> Documents();
std::optional<DocumentRecord> FindDocument(const std::string& path);
const std::vector<FormRecord>& FormLog();
const std::vector<MessageBoxRecord>& MessageBoxLog();
// Everything the client was asked, one line per request ("open Text /out/board.rep", "show ...").
const std::vector<std::string>& ClientLog();

// Forgets documents and logs, empties the script and restores the default settings.
void ResetHost();

}  // namespace corvane
