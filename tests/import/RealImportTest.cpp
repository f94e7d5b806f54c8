// The real boards of the modern releases imported end to end by the command-line host: the board the
// editor holds afterwards against what each file itself counts (parts, nets, the vias its routes name,
// the pours its designer drew), with no load or import error in the report.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/Paths.h"
#include "tests/support/Process.h"

#include <nlohmann/json.hpp>

namespace kestrane {
namespace {

using nlohmann::json;
using test::ProcessResult;
using test::ScratchFolder;

struct ImportedBoard {
  ProcessResult run;
  std::string report;
  json board;
};

ImportedBoard ImportReal(const ScratchFolder& scratch, const std::string& file) {
  ImportedBoard b;
  b.run = test::RunProgram(KESTRANE_HOST_EXE,
                           {"import", test::RealFixture(file + ".asc"), "--out", scratch.File("out"), "--no-svg", "-q"},
                           scratch.Path());
  std::ifstream report(scratch.File("out/" + file + ".rep"), std::ios::binary);
  std::stringstream text;
  text << report.rdbuf();
  b.report = text.str();
  std::ifstream in(scratch.File("out/board.json"));
  if (in) b.board = json::parse(in);
  return b;
}

// The count under a heading of the report ("Import Errors : 3"), -1 when the heading is missing.
int ReportCount(const std::string& report, const std::string& heading) {
  const size_t at = report.find(heading + " : ");
  if (at == std::string::npos) return -1;
  return std::stoi(report.substr(at + heading.size() + 3));
}

// Every object of the board, components' children included, in file order.
void EachObject(const json& objects, const std::function<void(const json&)>& visit) {
  for (const json& o : objects) {
    visit(o);
    if (o.contains("children")) EachObject(o["children"], visit);
  }
}

struct RealBoard {
  const char* file;
  int components;  // the file's parts
  int nets;        // distinct net names
  // Distinct (net, x, y) among the corners that name a via, and the layer changes made in one place
  // without one (a file written by another tool has no via definitions at all).
  int vias;
  int netTracks;  // routed segments, each shared stretch once
  // Polygons that hold copper: the pours the designer drew (POUROUT) and the closed copper pieces of the
  // line items; and the cut-outs: the voids of the fill (VOIDOUT) and the COPCUT items.
  int pours, copperPieces, cutouts;
  int dimensions;
};

void PrintTo(const RealBoard& b, std::ostream* os) { *os << b.file; }

std::string TestName(const char* file) {
  std::string name = file;
  for (char& c : name)
    if (!isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

class RealImport : public ::testing::TestWithParam<RealBoard> {};

TEST_P(RealImport, GivesTheFilesCountsWithoutErrors) {
  const RealBoard& want = GetParam();
  ScratchFolder scratch;
  const ImportedBoard got = ImportReal(scratch, want.file);
  EXPECT_EQ(got.run.exitCode, 0) << got.run.err << got.report;
  EXPECT_EQ(ReportCount(got.report, "Load Errors"), 0) << got.report;
  EXPECT_EQ(ReportCount(got.report, "Import Errors"), 0) << got.report;
  ASSERT_TRUE(got.board.is_object()) << got.run.err;
  const json& counts = got.board["counts"];
  EXPECT_EQ(counts["component"], want.components);
  EXPECT_EQ(counts["net"], want.nets);
  EXPECT_EQ(counts["via"], want.vias);
  EXPECT_EQ(counts["dimension"], want.dimensions);
  int netTracks = 0, copper = 0, cutouts = 0;
  for (const json& o : got.board["objects"]) {
    const std::string kind = o["kind"];
    if (kind == "track" && o.contains("net")) ++netTracks;
    if (kind == "polygon") ++(o.contains("cutout") ? cutouts : copper);
  }
  EXPECT_EQ(netTracks, want.netTracks);
  EXPECT_EQ(copper, want.pours + want.copperPieces);
  EXPECT_EQ(cutouts, want.cutouts);
}

const RealBoard kRealBoards[] = {
    {"carrier-v9.5-basic", 373, 346, 0, 0, 0, 0, 3, 0},
    {"dock-v9.5-250l", 12, 22, 75, 157, 2, 11, 35, 1},
    {"sub-v10-250l", 22, 12, 121, 124, 2, 4, 16, 2},
    {"claysight-mk2rev-v10-250l", 10, 2, 4, 73, 2, 0, 0, 0},
    {"daughterboards-v2005-250l", 448, 347, 2127, 11348, 22, 3, 0, 0},
};
INSTANTIATE_TEST_SUITE_P(Modern, RealImport, ::testing::ValuesIn(kRealBoards),
                         [](const auto& info) { return TestName(info.param.file); });

// A few pads of the real boards, as the host holds them (10000 units a mil): named by the part type or,
// where it names none, by the decal's terminal; rounded corners, slots and holes as the pad rows give.
struct RealPad {
  const char* file;
  const char* pin;  // designator.pad name
  int layer;        // 1 top, 32 bottom, 74 every layer
  int shape;        // 1 round, 2 rectangular, 4 rounded rectangle
  int xSize, ySize, hole;
  bool plated;
  int cornerRadius, slotLength;
  const char* net;  // "" for none
};

void PrintTo(const RealPad& p, std::ostream* os) { *os << p.file << " " << p.pin; }

class RealImportPad : public ::testing::TestWithParam<RealPad> {};

TEST_P(RealImportPad, IsOnTheBoardAsTheFileDrawsIt) {
  const RealPad& want = GetParam();
  ScratchFolder scratch;
  const ImportedBoard got = ImportReal(scratch, want.file);
  ASSERT_TRUE(got.board.is_object()) << got.run.err;
  std::map<int64_t, std::string> nets;
  for (const json& n : got.board["nets"]) nets[n["handle"].get<int64_t>()] = n["name"];
  const json* pad = nullptr;
  for (const json& c : got.board["objects"]) {
    if (c["kind"] != "component" || !c.contains("children")) continue;
    for (const json& p : c["children"])
      if (p["kind"] == "pad" && c["designator"].get<std::string>() + "." + p.value("name", "") == want.pin) pad = &p;
  }
  ASSERT_NE(pad, nullptr) << want.pin;
  const json& p = *pad;
  EXPECT_EQ(p["layer"], want.layer);
  const bool top = want.layer != 32;
  EXPECT_EQ(p[top ? "topShape" : "botShape"], want.shape);
  EXPECT_EQ(p[top ? "topXSize" : "botXSize"], want.xSize);
  EXPECT_EQ(p[top ? "topYSize" : "botYSize"], want.ySize);
  EXPECT_EQ(p["holeSize"], want.hole);
  EXPECT_EQ(p["plated"], want.plated);
  EXPECT_EQ(p.value("cornerRadius", 0), want.cornerRadius);
  EXPECT_EQ(p.value("slotLength", 0), want.slotLength);
  EXPECT_EQ(p.contains("net") ? nets[p["net"].get<int64_t>()] : std::string(), want.net);
}

const RealPad kRealPads[] = {
    {"dock-v9.5-250l", "J1.A6", 1, 4, 334646, 118110, 0, true, 19685, 0, "D+P"},
    {"dock-v9.5-250l", "J1.E1", 74, 1, 433071, 433071, 275591, true, 0, 0, "GND_EARTH"},
    {"dock-v9.5-250l", "R2.1", 1, 4, 200000, 200000, 0, false, 39370, 0, "GND"},
    {"carrier-v9.5-basic", "CON1.1", 74, 1, 1574803, 787402, 350000, true, 0, 1102362, "NET-(CON1-PAD1)"},
    {"carrier-v9.5-basic", "JM1.MH1", 74, 1, 0, 0, 570866, false, 0, 0, ""},
    {"carrier-v9.5-basic", "JM1.G1", 74, 1, 590551, 590551, 393701, true, 0, 0, "DGND"},
    {"sub-v10-250l", "C1.1", 1, 2, 200000, 200000, 0, false, 0, 0, "N425262"},
    {"claysight-mk2rev-v10-250l", "U2.1", 74, 2, 787400, 787400, 393700, true, 0, 0, ""},
};
INSTANTIATE_TEST_SUITE_P(Modern, RealImportPad, ::testing::ValuesIn(kRealPads), [](const auto& info) {
  return TestName(info.param.file) + "_" + TestName(info.param.pin);
});

}  // namespace
}  // namespace kestrane
