// Components carry their contents: moving, turning and flipping a component moves, turns and mirrors its
// pads, pieces and texts, as the import relies on when it places a footprint built at the origin.
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "editor/EditorFixture.h"

namespace harnix::test {
namespace {

struct Place {
  int32_t x = 0, y = 0;
  double rotation = 0;
  uint8_t layer = 1;
};

class ComponentTest : public EditorTest {
 protected:
  int32_t Write(int32_t comp, const Place& p) {
    uint16_t flags = 0;
    int16_t tag = 0;
    uint8_t layer = 0, primByte = 0, a = 0, b = 0, c = 0;
    int32_t des = 0, com = 0, x = 0, y = 0, word = 0;
    double rot = 0;
    char pattern[256] = {};
    PcbApi_QueryComponent(1, comp, &flags, &tag, &layer, &primByte, &des, &com, pattern, &a, &b, &x, &y, &word, &rot, &c);
    layer = p.layer, x = p.x, y = p.y, rot = p.rotation;
    return PcbApi_QueryComponent(2, comp, &flags, &tag, &layer, &primByte, &des, &com, pattern, &a, &b, &x, &y, &word,
                                 &rot, &c);
  }

  struct PadState {
    int32_t x, y;
    double rotation;
    uint8_t layer;
    int32_t topX, botX;
  };
  PadState ReadPad(int32_t pad) {
    uint16_t flags = 0;
    int16_t tag = 0;
    uint8_t layer = 0, primByte = 0, ts = 0, ms = 0, bs = 0, padByte = 0, plated = 0;
    int32_t net = 0, x = 0, y = 0, tx = 0, ty = 0, mx = 0, my = 0, bx = 0, by = 0, hole = 0;
    uint32_t primWord = 0;
    double rot = 0;
    char name[256] = {};
    PcbApi_QueryPad(1, pad, &flags, &tag, &layer, &net, &primByte, &primWord, &x, &y, &tx, &ty, &mx, &my, &bx, &by, &hole,
                    &ts, &ms, &bs, name, &padByte, &plated, &rot);
    return {x, y, rot, layer, tx, botX};
  }
  int32_t botX = 0;

  // An SMD pad on the top layer at (px, py), 40 x 20 with a 30 x 20 bottom set, inside the component.
  int32_t AddPad(int32_t comp, int32_t px, int32_t py) {
    const int32_t pad = PcbApi_CreateObject(2);
    uint16_t flags = 0;
    int16_t tag = 0;
    uint8_t layer = 1, primByte = 0, ts = 2, ms = 2, bs = 1, padByte = 0, plated = 0;
    int32_t net = 0, tx = 40, ty = 20, mx = 40, my = 20, bx = 30, by = 20, hole = 0;
    uint32_t primWord = 0;
    double rot = 0;
    char name[256] = "1";
    PcbApi_QueryPad(2, pad, &flags, &tag, &layer, &net, &primByte, &primWord, &px, &py, &tx, &ty, &mx, &my, &bx, &by,
                    &hole, &ts, &ms, &bs, name, &padByte, &plated, &rot);
    EXPECT_EQ(PcbApi_AddObjectToContainer(comp, pad), 0);
    return pad;
  }

  void TrackEnds(int32_t track, int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2, uint8_t& layer) {
    uint16_t flags = 0;
    int16_t tag = 0;
    int32_t net = 0, width = 0, aux = 0;
    uint8_t primByte = 0;
    uint32_t primWord = 0;
    PcbApi_QueryTrack(1, track, &flags, &tag, &layer, &net, &primByte, &primWord, &x1, &y1, &x2, &y2, &width, &aux,
                      &aux, &aux);
  }
};

TEST_F(ComponentTest, ANewComponentHasItsTwoTextsAtTheOrigin) {
  const int32_t comp = PcbApi_CreateObject(9);
  uint16_t flags = 0;
  int16_t tag = 0;
  uint8_t layer = 0, primByte = 0, a = 0, b = 0, c = 0;
  int32_t des = 0, com = 0, x = 1, y = 1, word = 0;
  double rot = 1;
  char pattern[256] = {};
  ASSERT_EQ(PcbApi_QueryComponent(1, comp, &flags, &tag, &layer, &primByte, &des, &com, pattern, &a, &b, &x, &y, &word,
                                  &rot, &c),
            0);
  EXPECT_EQ(layer, 1);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(rot, 0.0);
  EXPECT_EQ(ObjectKind(des), 5);
  EXPECT_EQ(ObjectKind(com), 5);
  EXPECT_EQ(ContainerOf(des), comp);
  // A write cannot swap the component's texts for others.
  int32_t other = PcbApi_CreateObject(5), other2 = other;
  PcbApi_QueryComponent(0, comp, &flags, &tag, &layer, &primByte, &other, &other2, pattern, &a, &b, &x, &y, &word,
                        &rot, &c);
  int32_t des2 = 0, com2 = 0;
  PcbApi_QueryComponent(1, comp, &flags, &tag, &layer, &primByte, &des2, &com2, pattern, &a, &b, &x, &y, &word, &rot, &c);
  EXPECT_EQ(std::pair(des2, com2), std::pair(des, com));
}

// Parameters are name and value pairs kept in the order first given; a name given again takes the new
// value in its old place. board.json shows them only on a component that has any, so that a board without
// them is written as before.
TEST_F(ComponentTest, ParametersKeepTheirOrderAndReachBoardJsonOnlyWhenGiven) {
  const int32_t plain = PcbApi_CreateObject(9);
  const int32_t comp = PcbApi_CreateObject(9);
  ASSERT_EQ(PcbApi_AddObjectToContainer(board, plain), 0);
  ASSERT_EQ(PcbApi_AddObjectToContainer(board, comp), 0);
  EXPECT_EQ(PcbApi_ComponentParameter_Add(comp, "Part Number", "ABC-1"), 0);
  EXPECT_EQ(PcbApi_ComponentParameter_Add(comp, "Tolerance", ""), 0);
  EXPECT_EQ(PcbApi_ComponentParameter_Add(comp, "Part Number", "ABC-2"), 0);
  EXPECT_EQ(PcbApi_ComponentParameter_Add(comp, "", "x"), 1);
  EXPECT_EQ(PcbApi_ComponentParameter_Add(PcbApi_CreateObject(5), "Name", "x"), 1);

  char name[256] = {}, value[256] = {};
  ASSERT_EQ(PcbApi_ComponentParameter_GetAt(comp, 0, name, value), 0);
  EXPECT_EQ(std::string(name) + "=" + value, "Part Number=ABC-2");
  ASSERT_EQ(PcbApi_ComponentParameter_GetAt(comp, 1, name, value), 0);
  EXPECT_EQ(std::string(name) + "=" + value, "Tolerance=");
  EXPECT_EQ(PcbApi_ComponentParameter_GetAt(comp, 2, name, value), 1);
  EXPECT_EQ(PcbApi_ComponentParameter_GetAt(plain, 0, name, value), 1);

  const std::string path = ::testing::TempDir() + "editor-parameters.json";
  ASSERT_TRUE(WriteBoardJson(path, board));
  std::ifstream in(path, std::ios::binary);
  std::stringstream file;
  file << in.rdbuf();
  const auto parsed = nlohmann::ordered_json::parse(file.str());
  int components = 0;
  for (const auto& o : parsed["objects"]) {
    if (o["kind"] != "component") continue;
    ++components;
    if (o["handle"] == plain) {
      EXPECT_FALSE(o.contains("parameters"));
    } else {
      EXPECT_EQ(o["parameters"].dump(),
                R"([{"name":"Part Number","value":"ABC-2"},{"name":"Tolerance","value":""}])");
    }
  }
  EXPECT_EQ(components, 2);
}

// The import's order: pieces written at the origin, then side and rotation in one write, then the place.
TEST_F(ComponentTest, PlacingTurningAndFlippingCarryTheContents) {
  struct Case {
    const char* what;
    Place place;
    int32_t padX, padY;
    double padRotation;
    uint8_t padLayer;
    bool swapped;  // top and bottom sets traded places
  } cases[] = {
      {"moved", {1000, 2000, 0, 1}, 1100, 2000, 0, 1, false},
      {"turned a quarter", {0, 0, 90, 1}, 0, 100, 90, 1, false},
      {"turned and moved", {1000, 2000, 90, 1}, 1000, 2100, 90, 1, false},
      {"flipped", {0, 0, 0, 32}, -100, 0, 0, 32, true},
      // A bottom part turned by 90 in the file is written with rotation -90.
      {"flipped and turned", {500, 500, -90, 32}, 500, 400, 90, 32, true},
  };
  for (const auto& c : cases) {
    const int32_t comp = PcbApi_CreateObject(9);
    const int32_t pad = AddPad(comp, 100, 0);
    const int32_t track = PcbApi_CreateObject(4);
    {
      uint16_t flags = 0;
      int16_t tag = 0;
      uint8_t layer = 33, primByte = 0;
      int32_t net = 0, x1 = 0, y1 = 0, x2 = 100, y2 = 50, width = 10, aux = 0;
      uint32_t primWord = 0;
      PcbApi_QueryTrack(0, track, &flags, &tag, &layer, &net, &primByte, &primWord, &x1, &y1, &x2, &y2, &width, &aux,
                        &aux, &aux);
      PcbApi_AddObjectToContainer(comp, track);
    }
    Place side = c.place;
    side.x = side.y = 0;
    ASSERT_EQ(Write(comp, side), 0);
    ASSERT_EQ(Write(comp, c.place), 0);
    ASSERT_EQ(PcbApi_AddObjectToContainer(board, comp), 0);

    const PadState p = ReadPad(pad);
    EXPECT_EQ(p.x, c.padX) << c.what;
    EXPECT_EQ(p.y, c.padY) << c.what;
    EXPECT_NEAR(std::fmod(p.rotation + 360.0, 360.0), std::fmod(c.padRotation + 360.0, 360.0), 1e-9) << c.what;
    EXPECT_EQ(p.layer, c.padLayer) << c.what;
    EXPECT_EQ(p.topX, c.swapped ? 30 : 40) << c.what;

    // The outline piece: its start at the component origin, its end turned like the pad, its layer flipped.
    int32_t x1, y1, x2, y2;
    uint8_t layer;
    TrackEnds(track, x1, y1, x2, y2, layer);
    EXPECT_EQ(std::pair(x1, y1), std::pair(c.place.x, c.place.y)) << c.what;
    EXPECT_EQ(layer, c.swapped ? 34 : 33) << c.what;
    const double a = c.place.rotation * M_PI / 180.0;
    double ex = 100 * std::cos(a) - 50 * std::sin(a), ey = 100 * std::sin(a) + 50 * std::cos(a);
    if (c.place.layer == 32) ex = -ex;
    EXPECT_EQ(x2, c.place.x + static_cast<int32_t>(std::lround(ex))) << c.what;
    EXPECT_EQ(y2, c.place.y + static_cast<int32_t>(std::lround(ey))) << c.what;
  }
}

TEST_F(ComponentTest, FlippedTextsAreMirroredAndTheBoundsFollowTheContents) {
  const int32_t comp = PcbApi_CreateObject(9);
  AddPad(comp, 100, 0);
  ASSERT_EQ(PcbApi_AddObjectToContainer(board, comp), 0);
  Write(comp, {0, 0, 0, 32});
  Write(comp, {5000, 0, 0, 32});

  uint16_t flags = 0;
  int16_t tag = 0;
  uint8_t layer = 0, primByte = 0, a = 0, b = 0, c = 0, mirrored = 0;
  int32_t des = 0, com = 0, x = 0, y = 0, word = 0, net = 0, size = 0, style = 0, lw = 0, aux = 0;
  uint32_t primWord = 0;
  double rot = 0;
  char text[256] = {};
  PcbApi_QueryComponent(1, comp, &flags, &tag, &layer, &primByte, &des, &com, text, &a, &b, &x, &y, &word, &rot, &c);
  PcbApi_QueryText(1, des, &flags, &tag, &layer, &net, &primByte, &primWord, &x, &y, &size, &style, &rot, &mirrored,
                   text, &lw, &aux, &aux);
  EXPECT_EQ(layer, 34);
  EXPECT_EQ(mirrored, 1);

  // The moved component is found where its contents now are, not where it was built.
  int32_t l = 0, bt = 0, r = 0, t = 0;
  ASSERT_EQ(PcbApi_QueryObjectBoundingRectangle(comp, &l, &bt, &r, &t), 0);
  EXPECT_LE(l, 4880);
  EXPECT_GE(r, 5000);
  const int32_t it = PcbApi_CreateSpatialIterator(board, 4880, -5, 4890, 5, PcbApiKindBit(9), 0);
  EXPECT_EQ(PcbApi_GetFirstSpatialObject(it), comp);
  PcbApi_DestroySpatialIterator(it);
  const int32_t old = PcbApi_CreateSpatialIterator(board, 90, -5, 110, 5, PcbApiKindBit(2), 0);
  EXPECT_EQ(PcbApi_GetFirstSpatialObject(old), 0);
  PcbApi_DestroySpatialIterator(old);
}

// Every exchange of a component may carry its contents: the common query moves them when it changes the
// side, while the exchanges of other fields leave them where they are, on the board or off it.
TEST_F(ComponentTest, OnlyWritesThatChangeThePlaceMoveTheContents) {
  for (const bool onBoard : {false, true}) {
    const int32_t comp = PcbApi_CreateObject(9);
    const int32_t pad = AddPad(comp, 100, 0);
    if (onBoard) {
      ASSERT_EQ(PcbApi_AddObjectToContainer(board, comp), 0);
    }
    uint16_t flags = 0;
    int16_t tag = 0;
    uint8_t layer = 0, primByte = 0, kind = 3;
    int32_t net = 0, offset = 7;
    uint32_t primWord = 0;
    ASSERT_EQ(PcbApi_QueryPrimitive(1, comp, &flags, &tag, &layer, &net, &primWord, &primByte), 0);
    layer = 32;
    ASSERT_EQ(PcbApi_QueryPrimitive(0, comp, &flags, &tag, &layer, &net, &primWord, &primByte), 0);
    ASSERT_EQ(PcbApi_QueryPrimitive(0, comp, &flags, &tag, &layer, &net, &primWord, &primByte), 0);  // no change
    ASSERT_EQ(PcbApi_QueryComponentKind(0, comp, &kind), 0);
    ASSERT_EQ(PcbApi_QueryComponentChannelOffset(2, comp, &offset), 0);
    const PadState p = ReadPad(pad);
    EXPECT_EQ(std::pair(p.x, p.y), std::pair(-100, 0)) << "on board: " << onBoard;
    EXPECT_EQ(p.layer, 32) << "on board: " << onBoard;
    EXPECT_EQ(p.topX, 30) << "on board: " << onBoard;  // flipped once: top and bottom sets traded places
    if (!onBoard) {
      ASSERT_EQ(PcbApi_AddObjectToContainer(board, comp), 0);
    }
    const int32_t it = PcbApi_CreateSpatialIterator(board, -110, -5, -90, 5, PcbApiKindBit(2), 0);
    EXPECT_EQ(PcbApi_GetFirstSpatialObject(it), pad) << "on board: " << onBoard;
    PcbApi_DestroySpatialIterator(it);
    ASSERT_EQ(PcbApi_DestroyObject(comp), 0);
  }
}

}  // namespace
}  // namespace harnix::test
