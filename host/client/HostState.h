#pragma once
// The host's state shared by its source files (not for the plug-in, not for tests: see Host.h).

#include <string>
#include <vector>

#include "host/client/Host.h"

#define CLIENT_EXPORT extern "C" __attribute__((visibility("default")))

namespace corvane::detail {

struct State {
  HostSettings settings;
  FormScript script;
  std::vector<FormRecord> forms;
  std::vector<MessageBoxRecord> boxes;
  std::vector<std::string> clientLog;
};

State& TheState();
void ResetDocuments();
// A line on standard error when the host echoes what happens.
void Echo(const std::string& line);

}  // namespace corvane::detail
