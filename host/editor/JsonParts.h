#pragma once
// Pieces of board.json shared by the writer and its tests.

#include <nlohmann/json.hpp>

#include "host/editor/Store.h"

namespace harnix::json {

inline constexpr const char* kSchema = "kestrane-board/1";

nlohmann::ordered_json ObjectJson(store::Handle h);
nlohmann::ordered_json RuleValuesJson(const store::RuleRec& rule);
// Adds "commands" and "notifications": what the editor was asked to do besides storing objects.
void AddLogs(nlohmann::ordered_json& j);

}  // namespace harnix::json
