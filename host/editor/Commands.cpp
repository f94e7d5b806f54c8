// The editor's text commands and board notifications: kept in order so that callers can see exactly what
// reached the editor.
#include <map>

#include "host/editor/Exports.h"
#include "host/editor/Logs.h"

namespace harnix {
namespace {

std::vector<CommandRecord>& Commands() {
  static std::vector<CommandRecord> log;
  return log;
}

std::vector<EventRecord>& Events() {
  static std::vector<EventRecord> log;
  return log;
}

std::map<std::string, CommandResponder>& Responders() {
  static std::map<std::string, CommandResponder> responders;
  return responders;
}

}  // namespace

const std::vector<CommandRecord>& CommandLog() { return Commands(); }
void ClearCommandLog() { Commands().clear(); }
const std::vector<EventRecord>& EventLog() { return Events(); }
void ClearEventLog() { Events().clear(); }

void SetCommandResponder(const std::string& command, CommandResponder responder) {
  if (responder)
    Responders()[command] = std::move(responder);
  else
    Responders().erase(command);
}

void ClearLogs() {
  ClearCommandLog();
  ClearEventLog();
  ClearProgress();
}

}  // namespace harnix

extern "C" {

HARNIX_EXPORT int32_t PcbApi_SendCommand(const char* command, char* parameters, uint16_t size, int32_t window) {
  harnix::CommandRecord record;
  record.command = command != nullptr ? command : "";
  if (parameters != nullptr) {
    size_t n = 0;
    while (n < size && parameters[n] != '\0') ++n;
    record.parameters.assign(parameters, n);
  }
  record.size = size;
  record.window = window;
  harnix::Commands().push_back(record);
  const auto found = harnix::Responders().find(record.command);
  if (found == harnix::Responders().end()) return 0;
  return found->second(command, parameters, size, window);
}

HARNIX_EXPORT int32_t PcbApi_EventRouter_SendMessage(int32_t source, int32_t destination, uint16_t code, int32_t data) {
  harnix::Events().push_back(harnix::EventRecord{source, destination, code, data});
  return 0;
}

}  // extern "C"
