#pragma once
// The simulated host's side of the plug-in's server: the application's message queue as the server
// module's idle step sees it, and the "command" action of the host's command line.

#include <cstdint>
#include <vector>

namespace kestrane::host {

// Puts a message into the application thread's queue (it stays there: the idle step only looks).
void QueueThreadMessage(uint32_t message);
void ClearThreadMessages();
// The messages posted to the application's window since the last call, oldest first.
std::vector<uint32_t> TakePostedMessages();
// How often the application's idle processing has run.
int ApplicationIdleRuns();

}  // namespace kestrane::host
