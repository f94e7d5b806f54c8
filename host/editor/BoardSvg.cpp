#include <fstream>

#include <nlohmann/json.hpp>

#include "host/editor/Editor.h"

namespace harnix {
std::string RenderSvgText(const nlohmann::json&, const SvgOptions&) { return "<svg xmlns=\"http://www.w3.org/2000/svg\"/>\n"; }
bool RenderSvg(const nlohmann::json& board, const std::string& path, const SvgOptions& options) {
  std::ofstream out(path, std::ios::binary);
  out << RenderSvgText(board, options);
  return static_cast<bool>(out);
}
}  // namespace harnix
