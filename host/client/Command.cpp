// The simulated host's side of the plug-in's server.
#include "host/client/Command.h"

#include <deque>

#define CLIENT_EXPORT extern "C" __attribute__((visibility("default")))

namespace kestrane::host {

namespace {
struct Application {
  std::deque<uint32_t> threadQueue;
  std::vector<uint32_t> posted;
  int idleRuns = 0;
};
Application& App() {
  static Application app;
  return app;
}
}  // namespace

void QueueThreadMessage(uint32_t message) { App().threadQueue.push_back(message); }
void ClearThreadMessages() { App().threadQueue.clear(); }
std::vector<uint32_t> TakePostedMessages() {
  std::vector<uint32_t> out;
  out.swap(App().posted);
  return out;
}
int ApplicationIdleRuns() { return App().idleRuns; }

}  // namespace kestrane::host

CLIENT_EXPORT uint8_t RuntimeUI_MessageWaiting() { return kestrane::host::App().threadQueue.empty() ? 0 : 1; }
CLIENT_EXPORT void RuntimeUI_PostApplicationMessage(uint32_t message) { kestrane::host::App().posted.push_back(message); }
CLIENT_EXPORT void RuntimeUI_ApplicationIdle() { ++kestrane::host::App().idleRuns; }
