// board.json and board.svg of a small board built through the editor's functions.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string_view>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "editor/EditorFixture.h"
#include "host/editor/Store.h"

namespace harnix::test {
namespace {

// Builds small boards through the PcbApi calls and checks the JSON and SVG made from them. The
// helpers create an object, write its fields through a query call and put it into a container;
// BuildBoard strings them together into one board with a bit of everything. A test then takes the
// board through BoardToJson and RenderSvgText, and several also draw it straight from the editor
// with DirectSvg and want the very same text. Lengths go in at 10,000 units to the mil, and the
// picture's coordinates are in mil, so 2000000 is drawn as 200.
class PicturesTest : public EditorTest {
 protected:
  // Returns the object it was given, so that creating and adding can be one expression. The check
  // does not stop the test, which a method returning a value could not do with ASSERT.
  int32_t Add(int32_t container, int32_t object) {
    EXPECT_EQ(PcbApi_AddObjectToContainer(container, object), 0);
    return object;
  }
  // The query calls take every field by address, so even the constants need a variable. The
  // parameters are this method's own copies, and a caller's values stay as they were.
  int32_t Via(int32_t x, int32_t y, int32_t net) {
    const int32_t v = PcbApi_CreateObject(3);
    uint16_t flags = 0;
    int16_t tag = 0;
    uint8_t layer = 74, primByte = 0, low = 1, high = 32;
    int32_t size = 400000, hole = 200000;
    uint32_t primWord = 0;
    PcbApi_QueryVia(2, v, &flags, &tag, &layer, &net, &primByte, &primWord, &x, &y, &size, &hole, &low, &high);
    return Add(board, v);
  }
  // One size and one shape serve all three layer sets, by passing the same variables three times.
  // The name must fit into 255 characters, as it is copied into a buffer of 256 with its
  // terminator.
  int32_t Pad(int32_t comp, int32_t x, int32_t y, uint8_t layer, int32_t sx, int32_t sy, uint8_t shape, int32_t hole,
              const char* name) {
    const int32_t p = PcbApi_CreateObject(2);
    uint16_t flags = 0;
    int16_t tag = 0;
    uint8_t primByte = 0, padByte = 0, plated = 1;
    int32_t net = 0;
    uint32_t primWord = 0;
    double rot = 0;
    char buf[256] = {};
    std::strcpy(buf, name);
    PcbApi_QueryPad(2, p, &flags, &tag, &layer, &net, &primByte, &primWord, &x, &y, &sx, &sy, &sx, &sy, &sx, &sy, &hole,
                    &shape, &shape, &shape, buf, &padByte, &plated, &rot);
    return Add(comp, p);
  }
  // Pads and outline are laid out around the origin first; the side and rotation follow, and the
  // position comes last. The component joins the board only once it is complete.
  int32_t Component(int32_t x, int32_t y, double rotation, uint8_t side, const char* designator) {
    const int32_t c = PcbApi_CreateObject(9);
    // The pins stand 100 mil apart, at x = 0, 1000000, 2000000 and 3000000, and are named "1" to
    // "4".
    for (int i = 0; i < 4; ++i)  // a 4-pin through-hole part, pin 1 square
      Pad(c, i * 1000000, 0, 74, 600000, 600000, i == 0 ? 2 : 1, 350000, std::to_string(i + 1).c_str());
    Pad(c, 1500000, 1500000, 1, 800000, 400000, 2, 0, "5");  // a surface pad
    // Four tracks on layer 33 close a rectangle from (-500000, -500000) to (3500000, 2200000)
    // around the pads.
    Add(c, MakeTrack(-500000, -500000, 3500000, -500000, 33, 80000));
    Add(c, MakeTrack(3500000, -500000, 3500000, 2200000, 33, 80000));
    Add(c, MakeTrack(3500000, 2200000, -500000, 2200000, 33, 80000));
    Add(c, MakeTrack(-500000, 2200000, -500000, -500000, 33, 80000));
    uint16_t flags = 0;
    int16_t tag = 0;
    uint8_t layer = 0, primByte = 0, a = 0, b = 0, cc = 0, mirrored = 0;
    int32_t des = 0, com = 0, px = 0, py = 0, word = 0, net = 0, size = 0, style = 0, lw = 0, aux = 0;
    uint32_t primWord = 0;
    double rot = 0;
    char pattern[256] = "DIP4";
    // The pattern is written first; the read that follows fetches the handle of the designator
    // text into des, which is needed to reach that text.
    PcbApi_QueryComponent(2, c, &flags, &tag, &layer, &primByte, &des, &com, pattern, &a, &b, &px, &py, &word, &rot, &cc);
    PcbApi_QueryComponent(1, c, &flags, &tag, &layer, &primByte, &des, &com, pattern, &a, &b, &px, &py, &word, &rot, &cc);
    char text[256] = {};
    int32_t tx = 0, ty = 2400000;
    double trot = 0;
    // Reading the text first fills in the fields that are not changed below, such as its style and
    // line width, so the write after it hands them back as they were.
    PcbApi_QueryText(1, des, &flags, &tag, &layer, &net, &primByte, &primWord, &px, &py, &size, &style, &trot, &mirrored,
                     text, &lw, &aux, &aux);
    std::strcpy(text, designator);
    size = 500000;
    // Position goes in through tx and ty, which puts the designator at (0, 2400000), just above
    // the outline's top edge at 2200000.
    PcbApi_QueryText(0, des, &flags, &tag, &layer, &net, &primByte, &primWord, &tx, &ty, &size, &style, &trot, &mirrored,
                     text, &lw, &aux, &aux);
    // The text calls used the same layer variable, so it has to be set again before it goes to the
    // component.
    layer = side, rot = rotation;
    PcbApi_QueryComponent(2, c, &flags, &tag, &layer, &primByte, &des, &com, pattern, &a, &b, &px, &py, &word, &rot, &cc);
    // The position is written by a call of its own, after the turn and the change of side, so px
    // and py hold the final place whatever the text calls left in them.
    px = x, py = y;
    PcbApi_QueryComponent(2, c, &flags, &tag, &layer, &primByte, &des, &com, pattern, &a, &b, &px, &py, &word, &rot, &cc);
    return Add(board, c);
  }

  // A 2-layer board of 60 x 40 mm-ish: outline, two parts (one on the bottom), routes, vias, a pour, text,
  // a keepout, a net, a class and a rule.
  void BuildBoard() {
    // The outline goes on layer 57 as four tracks, each starting where the one before it ends:
    // 2400 by 1600 mil.
    for (const auto& [x1, y1, x2, y2] : {std::array<int32_t, 4>{0, 0, 24000000, 0}, {24000000, 0, 24000000, 16000000},
                                         {24000000, 16000000, 0, 16000000}, {0, 16000000, 0, 0}})
      Add(board, MakeTrack(x1, y1, x2, y2, 57, 50000));
    // The net must exist before the vias and the pour, which are given its handle.
    net = Add(board, PcbApi_CreateObject(8));
    Component(3000000, 3000000, 0, 1, "U1");
    Component(14000000, 9000000, 90, 32, "U2");
    // The routes lie on layers 1, 32 and 2. The first two meet at (12000000, 3000000), where a via
    // joins them, and the one on layer 2 is what brings Mid Layer 1 into the picture.
    const int32_t r1 = Add(board, MakeTrack(6000000, 3000000, 12000000, 3000000, 1, 120000));
    Add(board, MakeTrack(12000000, 3000000, 12000000, 9000000, 32, 120000));
    Add(board, MakeTrack(2000000, 12000000, 20000000, 12000000, 2, 80000));
    Via(12000000, 3000000, net);
    Via(12000000, 9000000, net);
    (void)r1;
    // A pour on the top layer.
    const int32_t poly = PcbApi_CreateObject(10);
    uint16_t flags = 0;
    int16_t tag = 0;
    uint8_t layer = 1, primByte = 0, pa = 0, pb = 0, pc = 1, pd = 0, hatch = 0, split = 0;
    int32_t grid = 200000, tw = 100000, word = 0, count = 4;
    PcbApiVertex v[5] = {};
    // Four corners and the first one again, which closes the outline; count stays 4, as it leaves
    // out the repeated point.
    const int32_t corners[5][2] = {{16000000, 1000000}, {23000000, 1000000}, {23000000, 6000000}, {16000000, 6000000},
                                   {16000000, 1000000}};
    for (int i = 0; i < 5; ++i) v[i].x = corners[i][0], v[i].y = corners[i][1];
    // ASSERT returns from BuildBoard only. The test that called it runs on with a board that lacks
    // the pour and what comes after it.
    ASSERT_EQ(PcbApi_QueryPolygon(0, poly, &flags, &tag, &layer, &net, &primByte, &pa, &pb, &pc, &grid, &tw, &pd, &hatch,
                                  &word, &split, &count, v),
              0);
    Add(board, poly);
    // Free text and a keepout on the top layer.
    const int32_t text = PcbApi_CreateObject(5);
    {
      int32_t x = 1000000, y = 14500000, size = 700000, style = 1, lw = 100000, aux = 0, n = 0;
      double rot = 0;
      uint8_t mirrored = 0, l = 33;
      uint32_t primWord = 0;
      char s[256] = "KESTRANE TEST BOARD";
      PcbApi_QueryText(0, text, &flags, &tag, &l, &n, &primByte, &primWord, &x, &y, &size, &style, &rot, &mirrored, s, &lw,
                       &aux, &aux);
      Add(board, text);
    }
    // MakeTrack is given no flags, so a second call writes the 0x1000 that sets this track apart
    // as a keepout. The layer variable still holds the pour's layer, 1.
    const int32_t keepout = MakeTrack(18000000, 8000000, 22000000, 8000000, 1, 100000);
    uint16_t kflags = 0x1000;
    int32_t n = 0;
    uint32_t primWord = 0;
    PcbApi_QueryPrimitive(0, keepout, &kflags, &tag, &layer, &n, &primWord, &primByte);
    Add(board, keepout);
    const int32_t cls = PcbApi_CreateClassObjectEx(0);
    // The member is given by name. Nothing here names the net, and the JSON test expects "NewNet"
    // as the name a new net comes with.
    PcbApi_ClassMember_Add(cls, "NewNet");
    Add(board, cls);
    // This has to stay the last rule added, as the JSON test finds it at the back of the rules.
    Add(board, PcbApi_CreateRuleObject(3));
  }

  // The picture drawn straight from the editor.
  std::string DirectSvg(const std::string& name) {
    // The directory is shared, so callers pass file names of their own. If nothing was written and
    // no such file exists, the result is an empty string and the caller's comparison fails as
    // well.
    const std::string path = ::testing::TempDir() + name;
    EXPECT_TRUE(RenderBoardSvg(path, board));
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // Zero until BuildBoard has made the net.
  int32_t net = 0;
};

// Checks the counts against what BuildBoard placed, then checks them against the lists themselves,
// so that an object counted but not listed, or the reverse, shows up.
TEST_F(PicturesTest, BoardJsonCountsEveryObjectAndFollowsItsSchema) {
  BuildBoard();
  const auto j = BoardToJson(board);
  EXPECT_EQ(j["schema"], "kestrane-board/1");
  const auto& counts = j["counts"];
  // Two components of five pads, four outline tracks and two texts each.
  EXPECT_EQ(counts["component"], 2);
  EXPECT_EQ(counts["pad"], 10);
  // Outline, two components of four tracks, three routes and the keepout: 16.
  EXPECT_EQ(counts["track"], 4 + 8 + 3 + 1);
  EXPECT_EQ(counts["text"], 4 + 1);
  EXPECT_EQ(counts["via"], 2);
  EXPECT_EQ(counts["polygon"], 1);
  EXPECT_EQ(counts["net"], 1);
  EXPECT_EQ(counts["class"], 1);
  // BuildBoard adds one rule and the rest come with the board, so this is a lower bound and not an
  // exact number.
  EXPECT_GE(counts["rule"], 10);
  // Kinds with no objects must still be listed, with a zero: operator[] on a constant json does
  // not add a missing key.
  for (const char* key : {"arc", "fill", "fromto", "manualfromto"}) EXPECT_EQ(counts[key], 0) << key;

  // Stops the test if the list is short, as entry 38 is read below. Entries count from 0 and
  // layers from 1, so entry 0 is layer 1.
  ASSERT_EQ(j["layers"].size(), 82u);
  EXPECT_EQ(j["layers"][0]["name"], "Top Layer");
  EXPECT_EQ(j["layers"][38]["netName"], "(No Net)");
  std::size_t children = 0, top = 0;
  for (const auto& o : j["objects"]) {
    ++top;
    ASSERT_TRUE(o.contains("handle") && o.contains("kind") && o.contains("layer")) << o.dump();
    if (o["kind"] == "component") {
      children += o["children"].size();
      // The component's texts come with it when it is created, ahead of the pads and tracks added
      // later, so a text is its first child.
      EXPECT_EQ(o["children"][0]["kind"], "text");
    }
  }
  EXPECT_EQ(children, 2u * (5 + 4 + 2));
  // Nets, classes and rules have lists of their own outside "objects", hence the two ones and the
  // rules' size. By hand: 14 top objects, 22 children, 1 net and 1 class make 38, and the counts
  // without the rules also add up to 38.
  EXPECT_EQ(top + children + 1 + 1 + j["rules"].size(), [&] {
    std::size_t n = 0;
    for (const auto& [k, v] : counts.items()) n += v.get<std::size_t>();
    return n;
  }());
  EXPECT_EQ(j["classes"][0]["members"], nlohmann::ordered_json::array({"NewNet"}));
  EXPECT_EQ(j["nets"][0]["name"], "NewNet");
  const auto& length = j["rules"].back();
  EXPECT_EQ(length["ruleKindName"], "Length Constraint");
  EXPECT_EQ(length["values"]["maxLength"], 1000000000);
  EXPECT_EQ(length["scopes"].size(), 2u);
  ASSERT_TRUE(j.contains("commands"));
  ASSERT_TRUE(j.contains("notifications"));

  // The file holds the same document.
  const std::string path = ::testing::TempDir() + "editor-board.json";
  ASSERT_TRUE(WriteBoardJson(path, board));
  std::ifstream in(path);
  const auto parsed = nlohmann::ordered_json::parse(in);
  // An ordered_json compares its members in order too, so the file must keep the order of the keys
  // as well as their values.
  EXPECT_EQ(parsed, j);
}

// Looks for the groups and legend entries of the layers in use, then for the effect of the layer
// filter, and last compares the two ways of drawing.
TEST_F(PicturesTest, BoardSvgDrawsTheUsedLayersWithALegend) {
  BuildBoard();
  const auto j = BoardToJson(board);
  const std::string svg = RenderSvgText(j);
  for (const char* part : {"<svg", "id=\"layer-1\"", "id=\"layer-32\"", "id=\"layer-33\"", "id=\"layer-34\"",
                           "id=\"layer-74\"", "id=\"layer-57\"", ">Top Layer</text>", ">Keepout</text>",
                           "KESTRANE TEST BOARD", "</svg>"})
    EXPECT_NE(svg.find(part), std::string::npos) << part;
  EXPECT_NE(svg.find("id=\"layer-2\""), std::string::npos) << "Mid Layer 1 holds a track";

  // With a list of layers given, layers outside it must be left out even though they hold objects.
  SvgOptions only;
  only.layers = {1};
  const std::string one = RenderSvgText(j, only);
  EXPECT_NE(one.find("id=\"layer-1\""), std::string::npos);
  EXPECT_EQ(one.find("id=\"layer-32\""), std::string::npos);

  // Drawn straight from the editor, the picture is the same as drawn from board.json.
  EXPECT_EQ(DirectSvg("editor-board-direct.svg"), svg);

  const std::string path = ::testing::TempDir() + "editor-board.svg";
  ASSERT_TRUE(RenderSvg(j, path));
  // Prints where the picture went, so that it can be opened and looked at after the run.
  std::printf("picture: %s\n", path.c_str());
}

// A text with bytes of 0x80 and above (a Latin-1 or GBK name) makes valid JSON, each such byte escaped as
// its Latin-1 reading, and the bytes come back when the file is read in for render.
TEST_F(PicturesTest, NamesOfAnyBytesReachBoardJsonAndComeBack) {
  // A hex escape runs on over every hex digit after it. Here an "s", a space or another backslash
  // ends each one; a digit or a letter from a to f placed there would become part of the byte.
  const std::string name = "R\xE9sistance \xB0\xC4\xE3 \xFF";  // Latin-1 and GBK bytes, not UTF-8
  const int32_t text = PcbApi_CreateObject(5);
  uint16_t flags = 0;
  int16_t tag = 0;
  uint8_t layer = 33, primByte = 0, mirrored = 0;
  int32_t x = 0, y = 0, size = 700000, style = 1, lw = 100000, aux = 0, n = 0;
  uint32_t primWord = 0;
  double rot = 0;
  // The copy below brings no terminator along; the zeros filled in here end the text.
  char s[256] = {};
  std::memcpy(s, name.data(), name.size());
  PcbApi_QueryText(0, text, &flags, &tag, &layer, &n, &primByte, &primWord, &x, &y, &size, &style, &rot, &mirrored, s,
                   &lw, &aux, &aux);
  Add(board, text);
  const std::string path = ::testing::TempDir() + "editor-latin1.json";
  ASSERT_TRUE(WriteBoardJson(path, board));
  std::ifstream in(path, std::ios::binary);
  std::stringstream file;
  file << in.rdbuf();
  EXPECT_NE(file.str().find(R"("text":"R\u00e9sistance \u00b0\u00c4\u00e3 \u00ff")"), std::string::npos);
  for (const char c : file.str()) ASSERT_LT(static_cast<unsigned char>(c), 0x80u) << "board.json is ASCII";
  auto parsed = nlohmann::ordered_json::parse(file.str());
  ReadBackBoardJson(parsed);
  std::string read;
  for (const auto& o : parsed["objects"])
    if (o["kind"] == "text") read = o["text"];
  EXPECT_EQ(read, name);
  // The picture names each byte by its Latin-1 reading too.
  EXPECT_NE(RenderSvgText(parsed).find("R&#xE9;sistance &#xB0;&#xC4;&#xE3; &#xFF;"), std::string::npos);
}

// A long run of tracks of one width is split into paths of at most the longest path data a viewer takes
// (1,000,000 bytes by default; here 1,000, so that a small board shows it), every track still drawn.
TEST_F(PicturesTest, LongRunsOfTracksAreSplitIntoPathsViewersOpen) {
  constexpr int kTracks = 400;
  // Each track is 50000 long and the next starts 100000 further on, so no two touch and each needs
  // a move of its own in the path data. All share one layer and one width, so only the length
  // limit can split the run.
  for (int i = 0; i < kTracks; ++i)
    Add(board, MakeTrack(i * 100000, (i % 10) * 123457, i * 100000 + 50000, (i % 10) * 123457, 1, 100000));
  SvgOptions options;
  // Pins the default before it is lowered for this test.
  EXPECT_EQ(options.maxPathData, 1000000u);
  options.maxPathData = 1000;
  const std::string path = ::testing::TempDir() + "editor-long.svg";
  ASSERT_TRUE(RenderBoardSvg(path, board, options));
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  const std::string svg = text.str();
  std::size_t paths = 0, moves = 0, longest = 0;
  // The space in front of d keeps the id attributes from matching. The search string is four
  // characters long, so the path data starts at at + 4 and runs to the next quote.
  for (std::size_t at = svg.find(" d=\""); at != std::string::npos; at = svg.find(" d=\"", at + 1)) {
    const std::size_t end = svg.find('"', at + 4);
    const std::string_view d(svg.data() + at + 4, end - at - 4);
    longest = std::max(longest, d.size());
    ++paths;
    for (const char c : d) moves += c == 'M';
  }
  // The three checks belong together: no path is over the limit, the run really was split, and 400
  // moves show that no track got lost at a split.
  EXPECT_LE(longest, 1000u);
  EXPECT_GT(paths, 5u);
  EXPECT_EQ(moves, static_cast<std::size_t>(kTracks));
  // Drawn from board.json, the same split.
  EXPECT_EQ(RenderSvgText(BoardToJson(board), options), svg);
}

// One track on every layer: the legend gives each layer a colour of its own.
TEST_F(PicturesTest, EveryLayerHasAColourOfItsOwnInTheLegend) {
  // The tracks lie 100000 apart in y, one to a layer, so that each of the 74 layers has something
  // to draw.
  for (int l = 1; l <= 74; ++l) Add(board, MakeTrack(0, l * 100000, 5000000, l * 100000, static_cast<uint8_t>(l)));
  const std::string svg = RenderSvgText(BoardToJson(board));
  std::map<std::string, int> owner;
  int swatches = 0;
  for (std::size_t at = svg.find("<g id=\"layer-"); at != std::string::npos; at = svg.find("<g id=\"layer-", at + 1)) {
    // The search string is 13 characters long, so the number starts right after it, and atoi stops
    // at the closing quote.
    const int layer = std::atoi(svg.c_str() + at + 13);
    const std::size_t fill = svg.find("fill=\"", at) + 6;
    // Seven characters: the # and six hex digits.
    const std::string colour = svg.substr(fill, 7);
    ++swatches;
    // emplace leaves an existing entry alone, so for a repeated colour the iterator points to the
    // layer that had it first, which the message then names.
    const auto [it, fresh] = owner.emplace(colour, layer);
    EXPECT_TRUE(fresh) << "layers " << it->second << " and " << layer << " share " << colour;
  }
  // Without this count the loop would also pass if it found no groups, or only some of them.
  EXPECT_EQ(swatches, 74);
  EXPECT_EQ(owner.at("#FF0000"), 1);   // Top Layer keeps its red
  EXPECT_EQ(owner.at("#0000FF"), 32);  // Bottom Layer its blue
}

// Follows the cut-out from its byte in the editor to a named member in board.json and from there
// to a mask in the picture.
TEST_F(PicturesTest, ACutoutIsRecordedAndDrawnAsAHoleInItsLayer) {
  // A pour on the top layer and, inside it, a cut-out: the copper the designer took away.
  auto polygon = [&](int32_t left, int32_t bottom, int32_t right, int32_t top, uint8_t polyByteA) {
    const int32_t poly = PcbApi_CreateObject(10);
    uint16_t flags = 0;
    int16_t tag = 0;
    uint8_t layer = 1, primByte = 0, pb = 0, pc = 1, pd = 0, hatch = 0, split = 0;
    int32_t n = 0, grid = 200000, tw = 100000, word = 0, count = 4;
    PcbApiVertex v[5] = {};
    const int32_t corners[5][2] = {{left, bottom}, {right, bottom}, {right, top}, {left, top}, {left, bottom}};
    for (int i = 0; i < 5; ++i) v[i].x = corners[i][0], v[i].y = corners[i][1];
    // The lambda returns a handle, and ASSERT works only where nothing is returned, so a failure
    // here is recorded and the test goes on.
    EXPECT_EQ(PcbApi_QueryPolygon(0, poly, &flags, &tag, &layer, &n, &primByte, &polyByteA, &pb, &pc, &grid, &tw, &pd,
                                  &hatch, &word, &split, &count, v),
              0);
    return Add(board, poly);
  };
  polygon(0, 0, 10000000, 10000000, 0);
  // The pour goes in first and the cut-out second; the checks on polygons[0] and polygons[1] rely
  // on that order.
  polygon(2000000, 2000000, 4000000, 4000000, store::kCutoutPolygon);
  const auto j = BoardToJson(board);
  std::vector<nlohmann::ordered_json> polygons;
  for (const auto& o : j["objects"])
    if (o["kind"] == "polygon") polygons.push_back(o);
  ASSERT_EQ(polygons.size(), 2u);
  EXPECT_FALSE(polygons[0].contains("cutout"));
  EXPECT_EQ(polygons[1]["cutout"], true);
  EXPECT_FALSE(polygons[1].contains("polyByteA"));  // named, not carried

  const std::string svg = RenderSvgText(j);
  // The cut-out is masked out of the top layer's drawing, not painted over it in copper.
  const size_t mask = svg.find("<mask id=\"cutouts-1\"");
  ASSERT_NE(mask, std::string::npos) << svg;
  // The corners at 2000000 and 4000000 become 200 and 400 in mil.
  const size_t hole = svg.find("<path d=\"M200 200L400 200L400 400L200 400Z\"/>", mask);
  // A path that is not found gives npos, the largest value there is, so this fails for a missing
  // hole as well as for one after the mask's end.
  EXPECT_LT(hole, svg.find("</mask>", mask)) << svg;
  EXPECT_NE(svg.find("id=\"layer-1\" fill=\"#FF0000\" stroke=\"#FF0000\" opacity=\"0.75\" mask=\"url(#cutouts-1)\""),
            std::string::npos)
      << svg;
  // The first and the last match are at the same place only if there is no second one.
  EXPECT_EQ(svg.find("fill-opacity=\"0.45\""), svg.rfind("fill-opacity=\"0.45\"")) << "one copper polygon drawn";

  EXPECT_EQ(DirectSvg("editor-cutout-direct.svg"), svg);
}

// Sets up a text of two lines and a dimension, each with its extra fields written by a second
// call, and checks both in board.json and in the picture.
TEST_F(PicturesTest, DimensionsFontsAndTextsOfSeveralLinesAreRecordedAndDrawn) {
  // A text of two lines in a face of its own.
  const int32_t text = PcbApi_CreateObject(5);
  {
    uint16_t flags = 0;
    int16_t tag = 0;
    uint8_t layer = 33, primByte = 0, mirrored = 0, bold = 1, italic = 0;
    int32_t net = 0, x = 1000000, y = 2000000, size = 500000, style = 1, lw = 50000, aux2 = 0, aux3 = 0;
    uint32_t primWord = 0;
    double rotation = 0;
    char content[256] = "First\nSecond";
    char face[256] = "Arial";
    ASSERT_EQ(PcbApi_QueryText(0, text, &flags, &tag, &layer, &net, &primByte, &primWord, &x, &y, &size, &style,
                               &rotation, &mirrored, content, &lw, &aux2, &aux3),
              0);
    // The face is not among the fields of QueryText, so it takes a call of its own on the same
    // object.
    ASSERT_EQ(PcbApi_QueryTextFont(0, text, face, &bold, &italic), 0);
    Add(board, text);
  }
  // A linear dimension of 500 mil along X, its dimension line 300 mil above the measured points.
  const int32_t dim = PcbApi_CreateObject(11);
  {
    uint16_t flags = 0;
    int16_t tag = 0;
    uint8_t layer = 33, primByte = 0, kind = 0, units = 1, precision = 2;
    // The measured points are 5000000 apart, which is 500 mil or 12.7 mm. With a precision of 2
    // and the suffix "mm", the picture shows 12.70mm.
    int32_t x = 0, y = 0, x2 = 5000000, y2 = 0, lw = 50000, th = 250000, tlw = 25000;
    int32_t tx = 2200000, ty = 3200000, arrow = 400000, gap = 200000;
    double rotation = 0;
    char prefix[256] = "";
    char suffix[256] = "mm";
    ASSERT_EQ(PcbApi_QueryDimension(0, dim, &flags, &tag, &layer, &primByte, &kind, &x, &y, &x2, &y2, &lw, &th, &tlw,
                                    &rotation),
              0);
    ASSERT_EQ(PcbApi_QueryExtDimension(0, dim, &tx, &ty, &units, &precision, &arrow, &gap, prefix, suffix), 0);
    // The references are (0, 3000000) with anchor 1 and (5000000, 3000000) with anchor 2, which
    // gives the drawn line from 0 300 to 500 300.
    for (int32_t i = 0; i < 2; ++i) {
      int32_t object = 0, rx = i * 5000000, ry = 3000000, anchor = i + 1;
      ASSERT_EQ(PcbApi_References_At(0, dim, i, &object, &rx, &ry, &anchor), 0);
    }
    Add(board, dim);
  }
  const auto j = BoardToJson(board);
  nlohmann::ordered_json textJson, dimJson;
  // There is one object of each of these kinds on the board, so keeping the last match is enough.
  for (const auto& o : j["objects"]) {
    if (o["kind"] == "text") textJson = o;
    if (o["kind"] == "dimension") dimJson = o;
  }
  EXPECT_EQ(textJson["text"], "First\nSecond");
  EXPECT_EQ(textJson["font"], (nlohmann::ordered_json{{"name", "Arial"}, {"bold", true}, {"italic", false}}));
  ASSERT_EQ(dimJson["references"].size(), 2u);

  const std::string svg = RenderSvgText(j);
  // Each line of the text is a text of its own, the second below the first.
  EXPECT_NE(svg.find(">First</text>"), std::string::npos) << svg;
  EXPECT_NE(svg.find(">Second</text>"), std::string::npos) << svg;
  // The dimension shows its value from what it measures, and draws its line between its references.
  EXPECT_NE(svg.find(">12.70mm</text>"), std::string::npos) << svg;
  EXPECT_NE(svg.find("M0 300L500 300"), std::string::npos) << svg;
  EXPECT_EQ(DirectSvg("editor-dimension-direct.svg"), svg);
}

// Pads of the shapes and holes of later PADS releases: a rounded and a chamfered rectangle and a slotted
// hole, beside a plain pad whose entries must read as before.
TEST_F(PicturesTest, RoundedChamferedAndSlottedPadsAreRecordedAndDrawn) {
  // The component is neither moved nor turned, so the pads' positions here are also their
  // positions in the picture.
  const int32_t c = PcbApi_CreateObject(9);
  const int32_t rounded = Pad(c, 0, 0, 1, 800000, 400000, 4, 0, "R");
  const int32_t chamfered = Pad(c, 2000000, 0, 1, 800000, 400000, 5, 0, "C");
  const int32_t slotted = Pad(c, 4000000, 0, 74, 1000000, 600000, 1, 300000, "S");
  Pad(c, 6000000, 0, 1, 800000, 400000, 2, 0, "P");
  Add(board, c);
  // The call takes addresses, so the parameters by value give the constants below a variable to
  // live in.
  const auto detail = [](int32_t pad, int32_t corner, int32_t length, double rotation, int32_t offset) {
    EXPECT_EQ(PcbApi_QueryPadCornersAndSlot(0, pad, &corner, &length, &rotation, &offset), 0);
  };
  detail(rounded, 100000, 0, 0, 0);
  detail(chamfered, 150000, 0, 0, 0);
  detail(slotted, 0, 900000, 90.0, 50000);
  int32_t corner = 0, length = 0, offset = 0;
  double rotation = 0;
  ASSERT_EQ(PcbApi_QueryPadCornersAndSlot(1, slotted, &corner, &length, &rotation, &offset), 0);
  EXPECT_EQ(std::tuple(corner, length, rotation, offset), std::tuple(0, 900000, 90.0, 50000));
  // An object that is not a pad is refused with 1. The track is never added to the board, so it
  // does not show in the picture.
  EXPECT_EQ(PcbApi_QueryPadCornersAndSlot(1, MakeTrack(0, 0, 1, 1), &corner, &length, &rotation, &offset), 1);

  const auto j = BoardToJson(board);
  std::map<std::string, nlohmann::ordered_json> pads;
  for (const auto& o : j["objects"])
    if (o["kind"] == "component")
      for (const auto& child : o["children"])
        if (child["kind"] == "pad") pads[child["name"].get<std::string>()] = child;
  ASSERT_EQ(pads.size(), 4u);
  EXPECT_EQ(pads["R"]["cornerRadius"], 100000);
  // The rounded pad was given a slot length of 0, and a zero is left out of board.json; the
  // slotted pad's corner of 0 is left out likewise.
  EXPECT_FALSE(pads["R"].contains("slotLength"));
  EXPECT_EQ(pads["S"]["slotLength"], 900000);
  EXPECT_EQ(pads["S"]["slotRotation"], 90.0);
  EXPECT_EQ(pads["S"]["slotOffset"], 50000);
  EXPECT_FALSE(pads["S"].contains("cornerRadius"));
  for (const char* key : {"cornerRadius", "slotLength", "slotRotation", "slotOffset"})
    EXPECT_FALSE(pads["P"].contains(key)) << key;

  const std::string svg = RenderSvgText(j);
  // Coordinates in mil: the rounded pad keeps its radius, the chamfered one loses 15 mil at each corner,
  // the slot is a 90 mil stadium across the pad, 5 mil up from its centre.
  EXPECT_NE(svg.find("<rect stroke=\"none\" x=\"-40\" y=\"-20\" width=\"80\" height=\"40\" rx=\"10\""), std::string::npos) << svg;
  // The pad is centred on x = 200 and reaches from 160 to 240 and from -20 to 20. Taking 15 off at
  // each corner gives 175 and 225 along x, and -5 and 5 along y.
  EXPECT_NE(svg.find("<polygon stroke=\"none\" points=\"175,-20 225,-20 240,-5 240,5 225,20 175,20 160,5 160,-5 \""),
            std::string::npos)
      << svg;
  // The slot is given unturned: 90 wide from 355 to 445, and 30 high, the hole size, from -10 to
  // 20 around y = 5. The transform then turns it by 90 degrees about its own centre, (400, 5).
  EXPECT_NE(svg.find("<rect x=\"355\" y=\"-10\" width=\"90\" height=\"30\" rx=\"15\" transform=\"rotate(90 400 5)\"/>"),
            std::string::npos)
      << svg;
  EXPECT_EQ(DirectSvg("editor-pad-shapes-direct.svg"), svg);

  // Flipped to the bottom, the pad turns to -r and the slot, in the pad's own frame, to 180 - s.
  uint16_t flags = 0;
  int16_t tag = 0;
  uint8_t layer = 0, primByte = 0, a = 0, b = 0, cc = 0;
  int32_t des = 0, com = 0, px = 0, py = 0, word = 0;
  double rot = 0;
  char pattern[256] = "";
  // Reads the component's fields first, so that the write below changes nothing but the layer.
  PcbApi_QueryComponent(1, c, &flags, &tag, &layer, &primByte, &des, &com, pattern, &a, &b, &px, &py, &word, &rot, &cc);
  layer = 32;
  PcbApi_QueryComponent(2, c, &flags, &tag, &layer, &primByte, &des, &com, pattern, &a, &b, &px, &py, &word, &rot, &cc);
  ASSERT_EQ(PcbApi_QueryPadCornersAndSlot(1, slotted, &corner, &length, &rotation, &offset), 0);
  // A slot at 90 degrees maps to 180 - 90 = 90, so this flip leaves the rotation as it was, and
  // the length and offset are kept too.
  EXPECT_EQ(std::tuple(length, rotation, offset), std::tuple(900000, 90.0, 50000));
  // At 90 degrees the flip cannot be seen, so the slot is set to 30 while the part is on the
  // bottom. Going back to layer 1 must turn it to 180 - 30 = 150.
  detail(slotted, 0, 900000, 30.0, 0);
  layer = 1;
  PcbApi_QueryComponent(2, c, &flags, &tag, &layer, &primByte, &des, &com, pattern, &a, &b, &px, &py, &word, &rot, &cc);
  ASSERT_EQ(PcbApi_QueryPadCornersAndSlot(1, slotted, &corner, &length, &rotation, &offset), 0);
  EXPECT_DOUBLE_EQ(rotation, 150.0);
}

}  // namespace
}  // namespace harnix::test
