// Flag accessors, outline corners, per-layer pad geometry, vertex lists and text bounds.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "RecordingHost.h"
#include "pcb/PCBProcs.h"
#include "pcb/Pcbclass.h"

namespace kestrane {
namespace {

using testing::Rec;

class MirrorTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::InstallRecordingHost(); }
  void TearDown() override { BindPcbApi(); }
};

template <auto& Fn, class F>
void BindFake(F* fake) {
  Fn.Bind(reinterpret_cast<void (*)()>(fake));
}

// ---- flags -----------------------------------------------------------------------------------------

TEST_F(MirrorTest, FlagAccessorsTouchOnlyTheirBit) {
  struct Case {
    const char* name;
    bool inBitField3;
    uint16_t bit;
    bool inverse;  // the getter answers true when the bit is clear
    std::function<bool(const TPCBObject&)> get;
    std::function<void(TPCBObject&, bool)> set;
  };
  const Case cases[] = {
      {"selected", false, 0x0010, false, &TPCBObject::IsSelected, &TPCBObject::SetSelected},
      {"0x0008", false, 0x0008, false, &TPCBObject::GetFlags0008, &TPCBObject::SetFlags0008},
      {"0x0100 clear", false, 0x0100, true, &TPCBObject::GetFlags0100Clear, &TPCBObject::SetFlags0100Clear},
      {"0x0800", false, 0x0800, false, &TPCBObject::GetFlags0800, &TPCBObject::SetFlags0800},
      {"0x2000", false, 0x2000, false, &TPCBObject::GetFlags2000, &TPCBObject::SetFlags2000},
      {"keepout", false, 0x1000, false, &TPCBObject::IsKeepout, &TPCBObject::SetKeepout},
      {"0x4000", false, 0x4000, false, &TPCBObject::GetFlags4000, &TPCBObject::SetFlags4000},
      {"0x8000", false, 0x8000, false, &TPCBObject::GetFlags8000, &TPCBObject::SetFlags8000},
      {"top tenting", true, 0x2, false, &TPCBObject::GetTentingTop, &TPCBObject::SetTentingTop},
      {"bottom tenting", true, 0x4, false, &TPCBObject::GetTentingBottom, &TPCBObject::SetTentingBottom},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (uint16_t start : {uint16_t{0}, uint16_t{0xFFFF}}) {
      TPcbTrack t;
      t.Flags = start;
      t.BitField3 = start;
      uint16_t& word = c.inBitField3 ? t.BitField3 : t.Flags;
      const uint16_t other = c.inBitField3 ? t.Flags : t.BitField3;
      c.set(t, true);
      EXPECT_EQ(word, c.inverse ? (start & ~c.bit) : (start | c.bit));
      EXPECT_TRUE(c.get(t));
      c.set(t, false);
      EXPECT_EQ(word, c.inverse ? (start | c.bit) : (start & ~c.bit));
      EXPECT_FALSE(c.get(t));
      EXPECT_EQ(c.inBitField3 ? t.Flags : t.BitField3, other) << "the other word is untouched";
    }
  }
}

TEST_F(MirrorTest, TentingAndSecondFlagByte) {
  TPcbPad pad;
  EXPECT_FALSE(pad.IsTented());
  pad.SetTentingBottom(true);
  EXPECT_TRUE(pad.IsTented());
  pad.SetTented(true);
  EXPECT_EQ(pad.BitField3, kTopTentingBit | kBottomTentingBit);
  pad.BitField3 |= 0x100;
  pad.SetTented(false);
  EXPECT_EQ(pad.BitField3, 0x100);
  EXPECT_FALSE(pad.IsTented());

  const std::pair<uint8_t, std::function<bool(const TPCBObject&)>> bits[] = {
      {0x10, &TPCBObject::BitField2Flag10}, {0x01, &TPCBObject::BitField2Flag01}, {0x02, &TPCBObject::BitField2Flag02},
      {0x08, &TPCBObject::BitField2Flag08}, {0x20, &TPCBObject::BitField2Flag20}, {0x40, &TPCBObject::BitField2Flag40}};
  for (const auto& [bit, get] : bits) {
    pad.BitField2 = bit;
    EXPECT_TRUE(get(pad)) << int(bit);
    pad.BitField2 = static_cast<uint8_t>(~bit);
    EXPECT_FALSE(get(pad)) << int(bit);
  }
}

// ---- outline corners -------------------------------------------------------------------------------

struct CornerCase {
  const char* name;
  Coord x, y, x2, y2;
  double rotation;
  Coord margin;
  TCornerPoint corners[4];
};

TEST_F(MirrorTest, OutlineCornersOfARectangle) {
  const CornerCase cases[] = {
      {"plain", 0, 0, 100, 50, 0, 0, {{0, 0}, {100, 0}, {0, 50}, {100, 50}}},
      {"margin", 0, 0, 100, 50, 0, 10, {{-10, -10}, {110, -10}, {-10, 60}, {110, 60}}},
      {"corners given the other way", 100, 50, 0, 0, 0, 0, {{0, 0}, {100, 0}, {0, 50}, {100, 50}}},
      {"turned 90 degrees", 0, 0, 100, 50, 90, 0, {{75, -25}, {75, 75}, {25, -25}, {25, 75}}},
      {"flat", 0, 40, 100, 40, 0, 0, {{0, 40}, {100, 40}, {0, 40}, {100, 40}}},
      // Each coordinate is halved on its own, truncating: the centre of 3..5 is 1 + 2.
      {"odd ends", 3, 3, 5, 5, 0, 0, {{2, 2}, {4, 2}, {2, 4}, {4, 4}}},
  };
  for (const CornerCase& c : cases) {
    SCOPED_TRACE(c.name);
    TPcbFill fill;
    fill.X = c.x;
    fill.Y = c.y;
    fill.X2 = c.x2;
    fill.Y2 = c.y2;
    fill.Rotation = c.rotation;
    fill.Layer = kTopLayer;
    const Coord xs[4] = {fill.GetCorner1X(c.margin), fill.GetCorner2X(c.margin), fill.GetCorner3X(c.margin),
                         fill.GetCorner4X(c.margin)};
    const Coord ys[4] = {fill.GetCorner1Y(c.margin), fill.GetCorner2Y(c.margin), fill.GetCorner3Y(c.margin),
                         fill.GetCorner4Y(c.margin)};
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(xs[i], c.corners[i].X) << "corner " << i + 1;
      EXPECT_EQ(ys[i], c.corners[i].Y) << "corner " << i + 1;
      TCornerPoint const onLayer = fill.GetOutlineCornerOnLayer(kTopLayer, i + 1, c.margin);
      EXPECT_EQ(onLayer.X, c.corners[i].X);
      TCornerPoint const offLayer = fill.GetOutlineCornerOnLayer(kBottomLayer, i + 1, c.margin);
      EXPECT_EQ(offLayer.X, 0);
      EXPECT_EQ(offLayer.Y, 0);
    }
  }
}

TEST_F(MirrorTest, LayerFilteredQueriesOfATrack) {
  TPcbTrack t;
  t.Layer = kTopLayer;
  t.X = 10;
  t.Y = 20;
  t.X2 = 30;
  t.Y2 = 40;
  t.Width = 5;
  EXPECT_EQ(t.GetXOnLayer(kTopLayer), 10);
  EXPECT_EQ(t.GetY2OnLayer(kTopLayer), 40);
  EXPECT_EQ(t.GetWidthOnLayer(kTopLayer), 5);
  EXPECT_EQ(t.GetXOnLayer(kBottomLayer), 0);
  EXPECT_EQ(t.GetX2OnLayer(kBottomLayer), 0);
  EXPECT_EQ(t.GetWidthOnLayer(kBottomLayer), 0);
  // The base answers X, Y for X2, Y2 and Size for SizeX, SizeY.
  TPcbText text;
  text.X = 7;
  text.Y = 8;
  text.Size = 90;
  EXPECT_EQ(text.GetX2(), 7);
  EXPECT_EQ(text.GetY2(), 8);
  EXPECT_EQ(text.GetSizeX(), 90);
  EXPECT_EQ(text.GetSizeY(), 90);
}

int32_t PadSizeOnLayer(int32_t, uint8_t layer, int32_t* x, int32_t* y) {
  if (layer < 1 || layer > 32) return 1;
  *x = layer == kTopLayer ? 100 : layer == kBottomLayer ? 40 : 60;
  *y = layer == kTopLayer ? 40 : layer == kBottomLayer ? 100 : 60;
  return 0;
}
int32_t PadShapeOnLayer(int32_t, uint8_t layer, uint8_t* shape) {
  if (layer < 1 || layer > 32) return 1;
  *shape = layer == kTopLayer ? kRectangularShape : kRoundShape;
  return 0;
}

TEST_F(MirrorTest, PadGeometryPerLayerComesFromTheHost) {
  BindFake<pcbapi::PcbApi_QueryPadOrViaSizeOnLayer>(&PadSizeOnLayer);
  BindFake<pcbapi::PcbApi_QueryPadOrViaShapeOnLayer>(&PadShapeOnLayer);
  TPcbPad pad(5);
  pad.X = 1000;
  pad.Y = 2000;
  pad.Layer = kMultiLayer;

  EXPECT_EQ(pad.GetSizeOnLayer(kTopLayer), 40);  // the smaller of the two
  EXPECT_EQ(pad.GetSizeXOnLayer(kTopLayer), 100);
  EXPECT_EQ(pad.GetSizeYOnLayer(kTopLayer), 40);
  EXPECT_EQ(pad.GetShapeOnLayer(kTopLayer), kRectangularShape);
  EXPECT_EQ(pad.GetShapeOnLayer(2), kRoundShape);
  EXPECT_EQ(pad.GetSizeOnLayer(kTopOverlay), 0) << "the host has no size there";

  struct Corner {
    int corner;
    TCornerPoint point;
  };
  for (const Corner& c : {Corner{1, {945, 1975}}, Corner{2, {1055, 1975}}, Corner{3, {945, 2025}}, Corner{4, {1055, 2025}}}) {
    TCornerPoint const p = pad.GetOutlineCornerOnLayer(kTopLayer, c.corner, 5);
    EXPECT_EQ(p.X, c.point.X) << c.corner;
    EXPECT_EQ(p.Y, c.point.Y) << c.corner;
  }

  struct Ends {
    const char* name;
    PcbLayer layer;
    double rotation;
    Coord x1, y1, x2, y2;
  };
  const Ends ends[] = {
      {"wide", kTopLayer, 0, 970, 2000, 1030, 2000},
      {"wide turned", kTopLayer, 90, 1000, 1970, 1000, 2030},
      {"tall", kBottomLayer, 0, 1000, 2030, 1000, 1970},
      {"tall turned", kBottomLayer, 90, 970, 2000, 1030, 2000},
      {"square", 5, 45, 1000, 2000, 1000, 2000},
      {"no size", kTopOverlay, 0, 1000, 2000, 1000, 2000},
  };
  for (const Ends& e : ends) {
    SCOPED_TRACE(e.name);
    pad.Rotation = e.rotation;
    EXPECT_EQ(pad.GetXOnLayer(e.layer), e.x1);
    EXPECT_EQ(pad.GetYOnLayer(e.layer), e.y1);
    EXPECT_EQ(pad.GetX2OnLayer(e.layer), e.x2);
    EXPECT_EQ(pad.GetY2OnLayer(e.layer), e.y2);
  }
}

TEST_F(MirrorTest, ViaSizeAndShapeOnALayerComeFromTheHost) {
  BindFake<pcbapi::PcbApi_QueryPadOrViaSizeOnLayer>(&PadSizeOnLayer);
  BindFake<pcbapi::PcbApi_QueryPadOrViaShapeOnLayer>(&PadShapeOnLayer);
  TPcbVia via(6);
  via.Layer = kMultiLayer;
  via.Size = 77;
  EXPECT_EQ(via.GetSizeOnLayer(2), 60);
  EXPECT_EQ(via.GetSizeOnLayer(kMultiLayer), 0) << "a failing host answer gives 0";
  EXPECT_EQ(via.GetShapeOnLayer(kTopLayer), kRectangularShape);
  EXPECT_EQ(via.GetSizeXOnLayer(kMultiLayer), 77) << "the other filtered queries are the base ones";
}

// ---- vertex lists ----------------------------------------------------------------------------------

TEST_F(MirrorTest, VertexListIsClosedOnVertexZero) {
  const std::vector<std::pair<Coord, Coord>> open = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
  std::vector<std::pair<Coord, Coord>> closed = open;
  closed.push_back(open.front());

  auto build = [](const std::vector<std::pair<Coord, Coord>>& points) {
    TPcbPolygon p;
    p.ClearVertices();
    for (auto [x, y] : points) EXPECT_TRUE(p.AddVertex(x, y));
    p.CloseVertexList();
    return p;
  };
  TPcbPolygon const a = build(open);
  TPcbPolygon const b = build(closed);
  EXPECT_EQ(a.VertexCount, 4);
  EXPECT_EQ(a.Vertices[4].X, a.Vertices[0].X);
  EXPECT_EQ(a.Vertices[4].Y, a.Vertices[0].Y);
  EXPECT_EQ(a.Vertices[4].Kind, 0);
  EXPECT_EQ(b.VertexCount, 4);
  EXPECT_EQ(a.Vertices, b.Vertices);

  EXPECT_EQ(build({}).VertexCount, 0);
  EXPECT_EQ(build({{5, 5}}).VertexCount, 0);
  TPcbPolygon const line = build({{0, 0}, {10, 0}});
  EXPECT_EQ(line.VertexCount, 2);
  EXPECT_EQ(line.Vertices[2].X, 0);
}

TEST_F(MirrorTest, VertexListNeverOutgrowsTheRecord) {
  struct Case {
    const char* name;
    int points;
    bool lastRepeatsFirst;
    int corners;
    int dropped;
  };
  const Case cases[] = {
      {"fits with its closing copy", 500, false, 500, 0},
      {"full and closed by the input", 501, true, 500, 0},
      {"full, closing copy replaces the last", 501, false, 500, 1},
      {"far too many", 700, false, 500, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TPcbPolygon p;
    p.ClearVertices();
    int accepted = 0;
    for (int i = 0; i < c.points; ++i) {
      bool const last = i == c.points - 1;
      Coord const x = (last && c.lastRepeatsFirst) ? 0 : 10 * i + 10;
      Coord const y = (last && c.lastRepeatsFirst) ? 0 : 1;
      if (i == 0 && c.lastRepeatsFirst) accepted += p.AddVertex(0, 0);
      else accepted += p.AddVertex(x, y);
    }
    EXPECT_EQ(accepted, std::min(c.points, TPcbPolygon::kMaxVertices));
    p.CloseVertexList();
    EXPECT_EQ(p.VertexCount, c.corners);
    EXPECT_EQ(p.DroppedVertices, c.dropped);
    ASSERT_LE(p.VertexCount, TPcbPolygon::kMaxCorners);
    EXPECT_EQ(p.Vertices[static_cast<size_t>(p.VertexCount)].X, p.Vertices[0].X);
    EXPECT_EQ(p.Vertices[static_cast<size_t>(p.VertexCount)].Y, p.Vertices[0].Y);
  }
}

int32_t g_hostVertexCount = 0;
int32_t g_countSeenByHost = 0;
int32_t PolygonFake(uint8_t mode, int32_t, uint16_t*, int16_t*, uint8_t*, int32_t*, uint8_t*, uint8_t*, uint8_t*,
                    uint8_t*, int32_t*, int32_t*, uint8_t*, uint8_t*, int32_t*, uint8_t*, int32_t* count,
                    PcbApiVertex*) {
  if (mode == ReadFromHost) *count = g_hostVertexCount;
  else g_countSeenByHost = *count;
  return 0;
}

TEST_F(MirrorTest, PolygonCountsFromAndToTheHostStayInsideTheRecord) {
  BindFake<pcbapi::PcbApi_QueryPolygon>(&PolygonFake);
  TPcbPolygon p(3);
  for (auto [host, kept] : {std::pair{9999, 500}, {-3, 0}, {500, 500}, {12, 12}}) {
    g_hostVertexCount = host;
    p.Update(ReadFromHost);
    EXPECT_EQ(p.VertexCount, kept) << host;
  }
  p.VertexCount = 100000;
  p.Update(WriteToHost);
  EXPECT_EQ(g_countSeenByHost, TPcbPolygon::kMaxCorners);
}

// A host that answers `g_hostVertexCount` corners, writes the entries up to the closing one (X 7000 + i)
// and scribbles over the rest of the list; in a write it records the entries it may read.
std::vector<int32_t> g_xSeenByHost;
int32_t ScribblingPolygonHost(uint8_t mode, int32_t, uint16_t*, int16_t*, uint8_t*, int32_t*, uint8_t*, uint8_t*,
                              uint8_t*, uint8_t*, int32_t*, int32_t*, uint8_t*, uint8_t*, int32_t*, uint8_t*,
                              int32_t* count, PcbApiVertex* vertices) {
  if (mode == ReadFromHost) {
    *count = g_hostVertexCount;
    for (int32_t i = 0; i < kPcbApiMaxVertices; ++i) vertices[i].x = i <= *count ? 7000 + i : -1;
    return 0;
  }
  g_xSeenByHost.clear();
  for (int32_t i = 0; i <= *count; ++i) g_xSeenByHost.push_back(int32_t{vertices[i].x});  // a copy: the record is packed
  return 0;
}

TEST_F(MirrorTest, PolygonExchangesTheEntriesUpToTheClosingOne) {
  BindFake<pcbapi::PcbApi_QueryPolygon>(&ScribblingPolygonHost);
  for (int32_t corners : {0, 3, TPcbPolygon::kMaxCorners}) {
    TPcbPolygon p(3);
    for (auto& v : p.Vertices) v.X = 5;
    g_hostVertexCount = corners;
    p.Update(ReadFromHost);
    ASSERT_EQ(p.VertexCount, corners);
    for (int32_t i = 0; i < TPcbPolygon::kMaxVertices; ++i)
      ASSERT_EQ(p.Vertices[static_cast<size_t>(i)].X, i <= corners ? 7000 + i : 5) << corners << " " << i;

    for (int32_t i = 0; i <= corners; ++i) p.Vertices[static_cast<size_t>(i)].X = 100 + i;
    p.Update(WriteToHost);
    ASSERT_EQ(g_xSeenByHost.size(), static_cast<size_t>(corners) + 1);
    for (int32_t i = 0; i <= corners; ++i) EXPECT_EQ(g_xSeenByHost[static_cast<size_t>(i)], 100 + i) << corners;
  }
}

// ---- texts -----------------------------------------------------------------------------------------

int32_t UnterminatedText(uint8_t, int32_t, uint16_t*, int16_t*, uint8_t*, int32_t*, uint8_t*, uint32_t*, int32_t*,
                         int32_t*, int32_t*, int32_t*, double*, uint8_t*, char* text, int32_t*, int32_t*, int32_t*) {
  std::memset(text, 'x', kPcbApiTextSize);  // a host that forgets the terminator
  return 0;
}

TEST_F(MirrorTest, TextsAreKeptWithinTheirLengths) {
  std::string const long300(300, 'a');
  TPcbPad pad;
  pad.SetName("ABCDEFGHIJKLMNOPQRSTUVWXY");
  EXPECT_EQ(pad.Name, "ABCDEFGHIJKLMNOPQRST");
  TPcbText text;
  text.SetText(long300);
  EXPECT_EQ(text.Text.size(), 254u);
  TPcbNet net;
  net.SetName(long300);
  EXPECT_EQ(net.Name.size(), 255u);
  TPcbComponent component;
  component.SetPattern(long300);
  EXPECT_EQ(component.Pattern.size(), 250u);

  BindFake<pcbapi::PcbApi_QueryText>(&UnterminatedText);
  text.Handle = 4;
  text.Update(ReadFromHost);
  EXPECT_EQ(text.Text, std::string(254, 'x'));
}

}  // namespace
}  // namespace kestrane
