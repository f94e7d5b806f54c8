#include <fstream>

#include <nlohmann/json.hpp>

#include "host/editor/Editor.h"

namespace harnix {
nlohmann::json BoardToJson(Handle) { return nlohmann::json::object(); }
bool WriteBoardJson(const std::string& path, Handle board) {
  std::ofstream out(path, std::ios::binary);
  out << BoardToJson(board).dump(1) << "\n";
  return static_cast<bool>(out);
}
}  // namespace harnix
