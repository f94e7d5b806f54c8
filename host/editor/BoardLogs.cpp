// The command log and the notifications of board.json.
#include "host/editor/JsonParts.h"

namespace harnix::json {

void AddLogs(nlohmann::ordered_json& j) {
  j["commands"] = nlohmann::ordered_json::array();
  j["notifications"] = nlohmann::ordered_json::array();
}

}  // namespace harnix::json
