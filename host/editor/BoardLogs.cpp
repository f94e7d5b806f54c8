// The command log and the notifications of board.json: what the editor was asked to do besides storing
// objects (the teardrop command, the board notifications after an import).
#include "host/editor/JsonParts.h"
#include "host/editor/Logs.h"

namespace harnix::json {

void AddLogs(nlohmann::ordered_json& j) {
  auto commands = nlohmann::ordered_json::array();
  for (const CommandRecord& c : CommandLog())
    commands.push_back({{"command", c.command}, {"parameters", c.parameters}, {"size", c.size}, {"window", c.window}});
  auto notifications = nlohmann::ordered_json::array();
  for (const EventRecord& e : EventLog())
    notifications.push_back(
        {{"source", e.source}, {"destination", e.destination}, {"code", e.code}, {"data", e.data}});
  j["commands"] = std::move(commands);
  j["notifications"] = std::move(notifications);
}

}  // namespace harnix::json
