#include "host/client/Render.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "host/client/CommandLine.h"
#include "host/editor/Editor.h"

namespace corvane {

namespace {

namespace fs = std::filesystem;

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// A layer given by number, by its name on the board, or by its usual name ("Top Layer"), letter case ignored.
int LayerFromText(const nlohmann::ordered_json& board, const std::string& text) {
  if (!text.empty() && text.find_first_not_of("0123456789") == std::string::npos) {
    const long n = std::strtol(text.c_str(), nullptr, 10);
    return n >= 1 && n <= 82 ? static_cast<int>(n) : 0;
  }
  const std::string wanted = Lower(text);
  if (board.contains("layers") && board["layers"].is_array())
    for (const auto& l : board["layers"]) {
      const int layer = l.value("layer", 0);
      if (Lower(l.value("name", std::string())) == wanted || Lower(l.value("defaultName", std::string())) == wanted)
        return layer;
    }
  return 0;
}

}  // namespace

std::string RenderUsage() { return "       kestrane render BOARD.json [-o BOARD.svg] [--layers L[,L...]]\n"; }

bool WriteBoardPictures(const std::string& folder, std::string& problem, bool json, bool svg) {
  const fs::path dir(folder);
  const std::string jsonPath = (dir / "board.json").string(), svgPath = (dir / "board.svg").string();
  if (json && !harnix::WriteBoardJson(jsonPath)) {
    problem = "cannot write " + jsonPath;
    return false;
  }
  if (svg && !harnix::RenderBoardSvg(svgPath)) {
    problem = "cannot write " + svgPath;
    return false;
  }
  return true;
}

int RenderCommandLine(const std::vector<std::string>& args) {
  std::string input, output, layers;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if ((a == "-o" || a == "--out") && i + 1 < args.size()) {
      output = args[++i];
    } else if (a == "--layers" && i + 1 < args.size()) {
      // Several --layers add up; each takes a comma-separated list.
      layers += (layers.empty() ? "" : ",") + args[++i];
    } else if (a.rfind("-", 0) == 0 || !input.empty()) {
      return ArgumentError("render: unexpected argument " + a);
    } else {
      input = a;
    }
  }
  if (input.empty()) return ArgumentError("render needs a BOARD.json");
  if (output.empty()) output = (fs::path(input).parent_path() / (fs::path(input).stem().string() + ".svg")).string();

  nlohmann::ordered_json board;
  {
    std::ifstream in(input, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "kestrane: render: cannot read %s\n", input.c_str());
      return 1;
    }
    board = nlohmann::ordered_json::parse(in, nullptr, false);
    if (board.is_discarded() || !board.is_object()) {
      std::fprintf(stderr, "kestrane: render: %s is no board.json\n", input.c_str());
      return 1;
    }
    harnix::ReadBackBoardJson(board);
  }
  harnix::SvgOptions options;
  std::stringstream list(layers);
  for (std::string item; std::getline(list, item, ',');) {
    while (!item.empty() && item.front() == ' ') item.erase(item.begin());
    while (!item.empty() && item.back() == ' ') item.pop_back();
    if (item.empty()) continue;
    const int layer = LayerFromText(board, item);
    if (layer == 0) return ArgumentError("render: no layer " + item + " on this board");
    options.layers.push_back(layer);
  }
  if (!harnix::RenderSvg(board, output, options)) {
    std::fprintf(stderr, "kestrane: render: cannot write %s\n", output.c_str());
    return 1;
  }
  std::printf("%s: picture in %s\n", input.c_str(), output.c_str());
  return 0;
}

}  // namespace corvane
