// The board record: a new document's layers and rules, the current board, and the record handed back
// exactly as it was read.
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "editor/EditorFixture.h"

namespace harnix::test {
namespace {

using BoardTest = EditorTest;

struct LayerFields {
  Text256 name;
  int32_t copper = 0;
  uint8_t hostByte1 = 0, used = 0, prev = 0, next = 0, hostByte2 = 0;
  Text256 net;
  Text256 material;
  uint8_t type = 0;
  double constant = 0;
  int32_t height = 0;
  int32_t Query(uint8_t mode, int32_t board, uint8_t layer) {
    const int32_t r = layer >= 39 && layer <= 54
                          ? PcbApi_QueryInternalPlane(mode, layer, board, name.s, &copper, &hostByte1, &used, &prev,
                                                      &next, net.s)
                          : PcbApi_QueryLayer(mode, layer, board, name.s, &copper, &hostByte1, &used, &prev, &next,
                                              &hostByte2);
    PcbApi_QueryLayerDielectric(mode, layer, board, material.s, &type, &constant, &height);
    return r;
  }
};

TEST_F(BoardTest, ANewDocumentLooksLikeOne) {
  LayerFields top, bottom, mid, plane, overlay;
  ASSERT_EQ(top.Query(1, board, 1), 0);
  ASSERT_EQ(bottom.Query(1, board, 32), 0);
  ASSERT_EQ(mid.Query(1, board, 2), 0);
  ASSERT_EQ(plane.Query(1, board, 39), 0);
  ASSERT_EQ(overlay.Query(1, board, 33), 0);
  EXPECT_EQ(top.name.str(), "Top Layer");
  EXPECT_EQ(bottom.name.str(), "Bottom Layer");
  EXPECT_EQ(overlay.name.str(), "Top Overlay");
  EXPECT_EQ(plane.name.str(), "Internal Plane 1");
  EXPECT_EQ(plane.net.str(), "(No Net)");
  EXPECT_EQ(std::tuple(top.used, top.prev, top.next), std::tuple(uint8_t{1}, uint8_t{0}, uint8_t{32}));
  EXPECT_EQ(std::tuple(bottom.used, bottom.prev, bottom.next), std::tuple(uint8_t{1}, uint8_t{1}, uint8_t{0}));
  EXPECT_EQ(mid.used, 0);
  EXPECT_EQ(top.copper, 14000);
  EXPECT_EQ(top.material.str(), "FR-4");
  EXPECT_EQ(top.constant, 4.8);
  EXPECT_EQ(top.height, 126000);
  // The plane query is for planes only, the layer query for the others.
  EXPECT_EQ(PcbApi_QueryLayer(1, 39, board, top.name.s, &top.copper, &top.hostByte1, &top.used, &top.prev, &top.next,
                              &top.hostByte2),
            1);
  EXPECT_EQ(PcbApi_QueryInternalPlane(1, 1, board, top.name.s, &top.copper, &top.hostByte1, &top.used, &top.prev,
                                      &top.next, top.net.s),
            1);
  EXPECT_EQ(PcbApi_QueryLayer(1, 83, board, top.name.s, &top.copper, &top.hostByte1, &top.used, &top.prev, &top.next,
                              &top.hostByte2),
            1);

  std::set<int> kinds;
  const int32_t it = PcbApi_CreateIterator(board, PcbApiKindBit(14), 0);
  for (int32_t r = PcbApi_GetFirstObject(it); r != 0; r = PcbApi_GetNextObject(it)) {
    uint8_t k = 0, o1 = 0, o2 = 0;
    PcbApi_QueryRuleExt(1, r, &k, &o1, &o2);
    kinds.insert(k);
  }
  PcbApi_DestroyIterator(it);
  for (int k : {0, 2, 6, 7, 8, 9, 11, 12, 13, 14}) EXPECT_TRUE(kinds.count(k)) << "default rule of kind " << k;

  int32_t pairs = 0;
  ASSERT_EQ(PcbApi_QueryBoardLayerPairsCount(board, &pairs), 0);
  EXPECT_EQ(pairs, 1);
}

TEST_F(BoardTest, CurrentBoardAndDocuments) {
  EXPECT_EQ(PcbApi_GetCurrentBoardHandle(), board);
  const Handle second = NewBoard();
  EXPECT_NE(second, board);
  EXPECT_EQ(PcbApi_GetCurrentBoardHandle(), board) << "a new document is not shown by itself";
  EXPECT_TRUE(SetCurrentBoard(second));
  EXPECT_EQ(PcbApi_GetCurrentBoardHandle(), second);
  EXPECT_FALSE(SetCurrentBoard(PcbApi_CreateObject(4)));
  EXPECT_EQ(PcbApi_GetCurrentBoardHandle(), second);
  ResetAll();
  EXPECT_NE(PcbApi_GetCurrentBoardHandle(), 0) << "the editor always shows a document";
}

// Reading every group of the board record and writing it back unchanged hands the editor its own values.
TEST_F(BoardTest, ReadThenWriteKeepsEveryValue) {
  // Give the board values that differ from the defaults first.
  int32_t window = 0, ox = 123, oy = -456, v2 = 7, v3 = 8;
  uint8_t v1 = 3, imperial = 0, v4 = 5, six[6] = {1, 2, 3, 4, 5, 6};
  Text256 settings;
  std::strcpy(settings.s, "settings");
  ASSERT_EQ(PcbApi_QueryBoard(0, board, &window, settings.s, &v1, &ox, &oy, &v2, &v3, &imperial, &v4, six), 0);
  uint8_t f1 = 1, f2 = 2;
  int32_t val = 99;
  PcbApi_QueryBoardLayerInfo(0, board, 17, &f1, &f2, &val);
  int32_t grid[5] = {11, 12, 13, 14, 15};
  uint8_t gflags[3] = {0, 1, 1};
  ASSERT_EQ(PcbApi_QueryBoardGridsEx(0, board, &grid[0], &grid[1], &grid[2], &grid[3], &grid[4], &gflags[0], &grid[0],
                                     &grid[1], &gflags[1], &gflags[2]),
            0);
  uint8_t plot = 1;
  ASSERT_EQ(PcbApi_QueryBoardOutputOptionsPlotLayers(0, board, 109, &plot), 0);
  EXPECT_EQ(PcbApi_QueryBoardOutputOptionsPlotLayers(0, board, 110, &plot), 1);
  double scale = 2.5, xc = 1.25, yc = 0.75;
  uint8_t pm[3] = {1, 0, 1};
  PcbApi_QueryBoardPrinterOptions(0, board, &scale, &xc, &yc, &pm[0], &pm[1], &pm[2]);
  uint8_t a = 32, b = 1, c = 7, d = 8;
  ASSERT_EQ(PcbApi_QueryBoardLayerPairAt(0, board, 1, &a, &b, &c, &d), 0) << "writing at the count appends";
  EXPECT_EQ(PcbApi_QueryBoardLayerPairAt(0, board, 5, &a, &b, &c, &d), 1);
  EXPECT_EQ(PcbApi_QueryBoardLayerPairAt(1, board, 2, &a, &b, &c, &d), 1);
  const auto before = BoardToJson(board);

  // The plug-in's board update: every group read, then every group written with what was read.
  for (uint8_t mode : {1, 0}) {
    ASSERT_EQ(PcbApi_QueryBoard(mode, board, &window, settings.s, &v1, &ox, &oy, &v2, &v3, &imperial, &v4, six), 0);
    static uint8_t info[83][2];
    static int32_t infoValue[83];
    static LayerFields layers[83];
    for (uint8_t l = 1; l <= 82; ++l) {
      ASSERT_EQ(PcbApi_QueryBoardLayerInfo(mode, board, l, &info[l][0], &info[l][1], &infoValue[l]), 0);
      ASSERT_EQ(layers[l].Query(mode, board, l), 0);
    }
    static int32_t gi[7];
    static uint8_t gb[3];
    PcbApi_QueryBoardGridsEx(mode, board, &gi[0], &gi[1], &gi[2], &gi[3], &gi[4], &gb[0], &gi[5], &gi[6], &gb[1], &gb[2]);
    static uint8_t plots[110], flips[110];
    for (int32_t i = 1; i <= 109; ++i) {
      ASSERT_EQ(PcbApi_QueryBoardOutputOptionsPlotLayers(mode, board, i, &plots[i]), 0);
      ASSERT_EQ(PcbApi_QueryBoardOutputOptionsFlipLayers(mode, board, i, &flips[i]), 0);
    }
    static double pd[3];
    static uint8_t pb[3];
    PcbApi_QueryBoardPrinterOptions(mode, board, &pd[0], &pd[1], &pd[2], &pb[0], &pb[1], &pb[2]);
    static uint8_t penUsed[9];
    static int32_t penWidth[9];
    for (int32_t p = 1; p <= 8; ++p) PcbApi_QueryBoardPrinterOptionsPlotterPen(mode, board, p, &penUsed[p], &penWidth[p]);
    static uint8_t comp[83][3];
    static int32_t colour[83];
    for (uint8_t l = 1; l <= 82; ++l)
      PcbApi_QueryBoardPrinterOptionsCompositeLayer(mode, board, l, &comp[l][0], &comp[l][1], &comp[l][2], &colour[l]);
    static Text256 m1, m2;
    static uint8_t t1, t2;
    static double c1, c2;
    static int32_t h1, h2;
    PcbApi_QueryBoardExternalDielectrics(mode, board, m1.s, &t1, &c1, &h1, m2.s, &t2, &c2, &h2);
    static uint8_t pairs[2][4];
    int32_t count = 0;
    PcbApi_QueryBoardLayerPairsCount(board, &count);
    ASSERT_EQ(count, 2);
    for (int32_t i = 0; i < count; ++i)
      PcbApi_QueryBoardLayerPairAt(mode, board, i, &pairs[i][0], &pairs[i][1], &pairs[i][2], &pairs[i][3]);
  }
  EXPECT_EQ(BoardToJson(board)["board"], before["board"]);
  EXPECT_EQ(BoardToJson(board)["layers"], before["layers"]);
  EXPECT_EQ(BoardToJson(board)["board"]["options"]["grids"]["snapGridX"], 11);
  EXPECT_EQ(BoardToJson(board)["board"]["options"]["plotLayers"][108], 1);
  EXPECT_EQ(BoardToJson(board)["board"]["options"]["printer"]["scale"], 2.5);
  EXPECT_EQ(BoardToJson(board)["board"]["layerPairs"][1]["hostByte1"], 7);
  EXPECT_EQ(BoardToJson(board)["board"]["window"], window) << "the board keeps its own window";
}

}  // namespace
}  // namespace harnix::test
