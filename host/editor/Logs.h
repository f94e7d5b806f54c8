#pragma once
// What the simulated PCB editor was asked to do, for tests and the host's command line to inspect. Lives
// in-process with libHarnix; the plug-in never sees it (it talks to the editor only through PcbApi_...).

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace harnix {

struct CommandRecord {
  std::string command;
  std::string parameters;  // the buffer's text as it arrived (up to its terminator or its size)
  uint16_t size = 0;
  int32_t window = 0;
};

struct EventRecord {
  int32_t source = 0;
  int32_t destination = 0;
  uint16_t code = 0;
  int32_t data = 0;
  bool operator==(const EventRecord&) const = default;
};

const std::vector<CommandRecord>& CommandLog();
void ClearCommandLog();
// A responder answers a command in the caller's buffer (e.g. the host's file prompt); it answers the
// value PcbApi_SendCommand returns. Commands without one answer 0 and leave the buffer alone.
using CommandResponder = std::function<int32_t(const char* command, char* parameters, uint16_t size, int32_t window)>;
void SetCommandResponder(const std::string& command, CommandResponder responder);  // empty one removes it

const std::vector<EventRecord>& EventLog();
void ClearEventLog();

// The progress bar.
struct ProgressState {
  std::string caption;
  int32_t total = 0;
  int32_t position = 0;
  bool active = false;
  uint64_t inits = 0, updates = 0, finishes = 0;
};
const ProgressState& Progress();
void ClearProgress();
// Where the bar is drawn: standard error by default; off draws nothing.
void SetProgressOutput(bool on);
// Ends the stage drawn, if any (a caller that never finished its last stage leaves it open).
void EndProgress();

// Empties every log above.
void ClearLogs();

}  // namespace harnix
