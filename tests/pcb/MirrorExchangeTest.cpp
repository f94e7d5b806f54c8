// The order in which each mirror hands its fields to the host, against a recording host.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "RecordingHost.h"
#include "pcb/PCBProcs.h"
#include "pcb/Pcbclass.h"

namespace kestrane {
namespace {

using testing::FieldText;
using testing::Rec;
using Fields = std::vector<std::string>;

std::string F(double v) { return FieldText(v); }
std::string F(const std::string& s) { return s; }

class RecordingHostTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::InstallRecordingHost(); }
  void TearDown() override { BindPcbApi(); }
};

Fields Common(const TPCBObject& o) { return {F(o.BitField2), F(o.BitField3), F(o.Flags), F(o.Tag), F(o.Layer), F(o.Net)}; }

// Each kind: its mirror, its fields in the order the host must see them (the two flag calls first),
// and the calls of one exchange.
struct MirrorCase {
  const char* name;
  std::function<std::unique_ptr<TPCBObject>()> make;
  std::function<Fields(const TPCBObject&)> fields;
  std::vector<std::string> calls;
};

template <class T>
const T& As(const TPCBObject& o) {
  return static_cast<const T&>(o);
}

const std::vector<std::string> kFlagCalls = {"PcbApi_GetObjectBitField2", "PcbApi_GetObjectBitField3"};

std::vector<std::string> WithFlagCalls(std::vector<std::string> rest) {
  std::vector<std::string> all = kFlagCalls;
  all.insert(all.end(), rest.begin(), rest.end());
  return all;
}

std::vector<MirrorCase> Cases() {
  return {
      {"base", [] { return std::make_unique<TPCBObject>(); },
       [](const TPCBObject& o) {
         Fields f = Common(o);
         f.insert(f.end(), {F(o.PrimWord), F(o.PrimByte)});  // the base order puts PrimWord first
         return f;
       },
       WithFlagCalls({"PcbApi_QueryPrimitive"})},
      {"track", [] { return std::make_unique<TPcbTrack>(); },
       [](const TPCBObject& o) {
         auto& t = As<TPcbTrack>(o);
         Fields f = Common(o);
         f.insert(f.end(), {F(t.PrimByte), F(t.PrimWord), F(t.X), F(t.Y), F(t.X2), F(t.Y2), F(t.Width), F(t.Aux1),
                            F(t.Aux2), F(t.Aux3)});
         return f;
       },
       WithFlagCalls({"PcbApi_QueryTrack"})},
      {"via", [] { return std::make_unique<TPcbVia>(); },
       [](const TPCBObject& o) {
         auto& v = As<TPcbVia>(o);
         Fields f = Common(o);
         f.insert(f.end(), {F(v.PrimByte), F(v.PrimWord), F(v.X), F(v.Y), F(v.Size), F(v.HoleSize), F(v.LowLayer),
                            F(v.HighLayer)});
         return f;
       },
       WithFlagCalls({"PcbApi_QueryVia"})},
      {"fill", [] { return std::make_unique<TPcbFill>(); },
       [](const TPCBObject& o) {
         auto& v = As<TPcbFill>(o);
         Fields f = Common(o);
         f.insert(f.end(), {F(v.PrimByte), F(v.PrimWord), F(v.X), F(v.Y), F(v.X2), F(v.Y2), F(v.Aux1), F(v.Rotation)});
         return f;
       },
       WithFlagCalls({"PcbApi_QueryFill"})},
      {"arc", [] { return std::make_unique<TPcbArc>(); },
       [](const TPCBObject& o) {
         auto& v = As<TPcbArc>(o);
         Fields f = Common(o);
         f.insert(f.end(), {F(v.PrimByte), F(v.PrimWord), F(v.X), F(v.Y), F(v.Radius), F(v.StartAngle),
                            F(v.EndAngle), F(v.LineWidth), F(v.Aux1)});
         return f;
       },
       WithFlagCalls({"PcbApi_QueryArc"})},
      {"text", [] { return std::make_unique<TPcbText>(); },
       [](const TPCBObject& o) {
         auto& v = As<TPcbText>(o);
         Fields f = Common(o);
         f.insert(f.end(), {F(v.PrimByte), F(v.PrimWord), F(v.X), F(v.Y), F(v.Size), F(v.Style), F(v.Rotation),
                            F(v.Mirrored), F(v.Text), F(v.LineWidth), F(v.Aux2), F(v.Aux3)});
         return f;
       },
       WithFlagCalls({"PcbApi_QueryText"})},
      {"pad", [] { return std::make_unique<TPcbPad>(); },
       [](const TPCBObject& o) {
         auto& v = As<TPcbPad>(o);
         Fields f = Common(o);
         f.insert(f.end(), {F(v.PrimByte), F(v.PrimWord), F(v.X), F(v.Y), F(v.TopXSize), F(v.TopYSize),
                            F(v.MidXSize), F(v.MidYSize), F(v.BotXSize), F(v.BotYSize), F(v.HoleSize),
                            F(v.TopShape), F(v.MidShape), F(v.BotShape), F(v.Name), F(v.PadByte), F(v.Plated),
                            F(v.Rotation), F(v.StackMode)});
         return f;
       },
       WithFlagCalls({"PcbApi_QueryPad", "PcbApi_QueryPadStackMode"})},
      {"polygon", [] { return std::make_unique<TPcbPolygon>(); },
       [](const TPCBObject& o) {
         auto& v = As<TPcbPolygon>(o);
         Fields f = Common(o);
         f.insert(f.end(), {F(v.PrimByte), F(v.PolyByteA), F(v.PolyByteB), F(v.PolyByteC), F(v.GridSize),
                            F(v.TrackWidth), F(v.PolyByteD), F(v.HatchAngled), F(v.PolyWord), F(v.SplitPlane),
                            F(v.VertexCount), F(v.Vertices[0].x)});
         return f;
       },
       WithFlagCalls({"PcbApi_QueryPolygon"})},
      {"board outline", [] { return std::make_unique<TPcbBoardOutline>(); },
       [](const TPCBObject& o) {
         auto& v = As<TPcbPolygon>(o);
         Fields f = Common(o);
         f.insert(f.end(), {F(v.PrimByte), F(v.PolyByteA), F(v.PolyByteB), F(v.PolyByteC), F(v.GridSize),
                            F(v.TrackWidth), F(v.PolyByteD), F(v.HatchAngled), F(v.PolyWord), F(v.SplitPlane),
                            F(v.VertexCount), F(v.Vertices[0].x)});
         return f;
       },
       WithFlagCalls({"PcbApi_QueryPolygon"})},
      {"component", [] { return std::make_unique<TPcbComponent>(); },
       [](const TPCBObject& o) {
         auto& v = As<TPcbComponent>(o);
         Fields f = {F(v.BitField2), F(v.BitField3), F(v.ChannelOffset), F(v.ComponentKind), F(v.Flags), F(v.Tag),
                     F(v.Layer), F(v.PrimByte), F(v.DesignatorText), F(v.CommentText), F(v.Pattern),
                     F(v.CompByteA), F(v.CompByteB), F(v.X), F(v.Y), F(v.CompWordA), F(v.Rotation),
                     F(v.CompByteC), F(v.CompWordB), F(v.CompByteD), F(v.CompByteE), F(v.GroupIndex)};
         for (const std::string& link : v.SourceLinks) f.push_back(link);
         return f;
       },
       WithFlagCalls({"PcbApi_QueryComponentChannelOffset", "PcbApi_QueryComponentKind", "PcbApi_QueryComponent",
                      "PcbApi_QueryComponentEx", "PcbApi_QueryComponentSourceLinks"})},
      {"net", [] { return std::make_unique<TPcbNet>(); },
       [](const TPCBObject& o) {
         auto& v = As<TPcbNet>(o);
         return Fields{F(v.BitField2), F(v.BitField3), F(v.Tag), F(v.Name), F(v.NetByteA), F(v.NetByteB)};
       },
       WithFlagCalls({"PcbApi_QueryNet"})},
      {"from-to", [] { return std::make_unique<TPcbFromTo>(); },
       [](const TPCBObject& o) {
         auto& v = As<TPcbFromTo>(o);
         return Fields{F(v.BitField2), F(v.BitField3), F(v.Tag),     F(v.X),       F(v.Y),
                       F(v.FromLayer), F(v.X2),        F(v.Y2),      F(v.ToLayer), F(v.Net)};
       },
       WithFlagCalls({"PcbApi_QueryFromTo"})},
      {"manual from-to", [] { return std::make_unique<TPcbManualFromTo>(); },
       [](const TPCBObject& o) {
         auto& v = As<TPcbManualFromTo>(o);
         return Fields{F(v.BitField2), F(v.BitField3), F(v.Tag), v.FromPin, v.ToPin, v.NetName, v.FromToName};
       },
       WithFlagCalls({"PcbApi_QueryManualFromTo"})},
      {"coordinate", [] { return std::make_unique<TPcbCoordinate>(); },
       [](const TPCBObject& o) {
         auto& v = As<TPcbCoordinate>(o);
         Fields f = {F(v.BitField2), F(v.BitField3), F(v.Flags), F(v.Tag), F(v.PrimByte), F(v.X), F(v.Y), F(v.Layer)};
         for (int32_t value : v.CoordValues) f.push_back(F(value));
         return f;
       },
       WithFlagCalls({"PcbApi_QueryCoordinate"})},
      {"plain rule", [] { return std::make_unique<TPcbRule>(); },
       [](const TPCBObject& o) {
         auto& v = As<TPcbRule>(o);
         Fields f = Common(o);
         f.insert(f.end(), {F(v.PrimWord), F(v.PrimByte), F(v.Record[0])});
         return f;
       },
       WithFlagCalls({"PcbApi_QueryPrimitive", "PcbApi_QueryRule"})},
  };
}

// Reading hands every field the next number in the order above; writing back must hand the host the
// same values in the same order, through the same calls.
TEST_F(RecordingHostTest, EveryMirrorExchangesItsFieldsInHostOrder) {
  for (const MirrorCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    Rec().Clear();
    std::unique_ptr<TPCBObject> mirror = c.make();
    mirror->Handle = 7;
    EXPECT_EQ(mirror->Update(ReadFromHost), 0);
    EXPECT_EQ(Rec().CallNames(), c.calls);
    for (const std::string& call : Rec().calls) EXPECT_EQ(call.substr(call.find('(')), "(1,7)") << call;
    Fields const handed = Rec().handedOut;
    EXPECT_EQ(c.fields(*mirror), handed);

    Rec().calls.clear();
    EXPECT_EQ(mirror->Update(WriteToHostFull), 0);
    EXPECT_EQ(Rec().CallNames(), c.calls);
    for (const std::string& call : Rec().calls) EXPECT_EQ(call.substr(call.find('(')), "(2,7)") << call;
    EXPECT_EQ(Rec().seen, handed);
  }
}

TEST_F(RecordingHostTest, DimensionExchangesBlocksAndReferences) {
  Rec().fixedValues["PcbApi_References_Count"] = 2;
  TPcbDimension d(9);
  d.Update(ReadFromHost);
  EXPECT_EQ(Rec().CallNames(),
            (std::vector<std::string>{"PcbApi_GetObjectBitField2", "PcbApi_GetObjectBitField3", "PcbApi_QueryDimension",
                                      "PcbApi_QueryExtDimension", "PcbApi_References_Count", "PcbApi_References_At",
                                      "PcbApi_References_At"}));
  Fields const fields = {F(d.BitField2), F(d.BitField3), F(d.Flags), F(d.Tag), F(d.Layer), F(d.PrimByte),
                         F(d.DimensionKind), F(d.X), F(d.Y), F(d.X2), F(d.Y2), F(d.LineWidth), F(d.TextHeight),
                         F(d.TextLineWidth), F(d.Rotation), F(d.TextX), F(d.TextY), F(d.Units), F(d.Precision),
                         F(d.ArrowSize), F(d.ExtensionOffset), d.Prefix, d.Suffix};
  Fields handed = Rec().handedOut;
  ASSERT_EQ(handed.size(), fields.size() + 1 + 8);
  EXPECT_EQ(Fields(handed.begin(), handed.begin() + static_cast<long>(fields.size())), fields);
  ASSERT_EQ(d.References.size(), 2u);
  EXPECT_EQ(F(d.References[1].Anchor), handed.back());

  Rec().seen.clear();
  d.Update(WriteToHost);
  // The host is asked for its count again (a query without mode), then both references are written.
  handed.erase(handed.begin() + static_cast<long>(fields.size()));
  EXPECT_EQ(Rec().seen, handed);
}

TEST_F(RecordingHostTest, DimensionFailsWhenEitherBlockFails) {
  TPcbDimension d(9);
  EXPECT_EQ(d.Update(ReadFromHost), 0);
  Rec().answers["PcbApi_QueryExtDimension"] = 1;
  EXPECT_NE(d.Update(ReadFromHost), 0);
}

TEST_F(RecordingHostTest, PadFullStackExchangesEverySignalLayer) {
  Rec().fixedValues["PcbApi_QueryPadStackMode"] = TPcbPad::kFullStack;
  TPcbPad pad(5);
  pad.Update(ReadFromHost);
  EXPECT_EQ(pad.StackMode, TPcbPad::kFullStack);
  EXPECT_EQ(Rec().CallsOf("PcbApi_QueryPadOrViaShapeOnLayer").size(), 32u);
  EXPECT_EQ(Rec().CallsOf("PcbApi_QueryPadOrViaSizeOnLayer").size(), 32u);
  EXPECT_EQ(Rec().CallsOf("PcbApi_QueryPadOrViaShapeOnLayer").front(), "PcbApi_QueryPadOrViaShapeOnLayer(5,1)");
  EXPECT_EQ(Rec().CallsOf("PcbApi_QueryPadOrViaSizeOnLayer").back(), "PcbApi_QueryPadOrViaSizeOnLayer(5,32)");

  pad.ShapeOnLayer[0] = 2;
  pad.XSizeOnLayer[31] = 1234;
  pad.YSizeOnLayer[31] = 5678;
  Rec().calls.clear();
  pad.Update(WriteToHostFull);
  auto const shapes = Rec().CallsOf("PcbApi_SetPadShapeOnLayer");
  auto const sizes = Rec().CallsOf("PcbApi_SetPadSizeOnLayer");
  ASSERT_EQ(shapes.size(), 32u);
  ASSERT_EQ(sizes.size(), 32u);
  EXPECT_EQ(shapes.front(), "PcbApi_SetPadShapeOnLayer(5,1,2)");
  EXPECT_EQ(sizes.back(), "PcbApi_SetPadSizeOnLayer(5,32,1234,5678)");
}

TEST_F(RecordingHostTest, FailingPadQueryEndsThePadExchange) {
  Rec().answers["PcbApi_QueryPad"] = 1;
  Rec().fixedValues["PcbApi_QueryPadStackMode"] = TPcbPad::kFullStack;
  TPcbPad pad(5);
  EXPECT_EQ(pad.Update(ReadFromHost), 1);
  EXPECT_TRUE(Rec().CallsOf("PcbApi_QueryPadStackMode").empty());
  EXPECT_TRUE(Rec().CallsOf("PcbApi_QueryPadOrViaSizeOnLayer").empty());
}

TEST_F(RecordingHostTest, MirrorForHandleBuildsTheKindFromTheObjectId) {
  struct Case {
    int id;
    uint8_t kind;  // 0: no mirror
  };
  const Case cases[] = {{0x84, kTrackObject}, {kPadObject, kPadObject}, {0x100 | kBoardOutlineObject, kBoardOutlineObject},
                        {kRuleObject, kRuleObject}, {kClassObject, kClassObject}, {16, 0}, {0, 0}, {0x7F, 0}};
  for (const Case& c : cases) {
    Rec().Clear();
    Rec().answers["PcbApi_ClassMember_GetAt"] = 1;
    Rec().answers["PcbApi_GetObjectIdFromObjectHandle"] = c.id;
    std::unique_ptr<TPCBObject> mirror = MirrorForHandle(11);
    if (c.kind == 0) {
      EXPECT_EQ(mirror, nullptr) << c.id;
      continue;
    }
    ASSERT_NE(mirror, nullptr) << c.id;
    EXPECT_EQ(mirror->ObjectKind, c.kind);
    EXPECT_EQ(mirror->Handle, 11);
    EXPECT_FALSE(Rec().handedOut.empty()) << "read from the host";
  }
  Rec().answers["PcbApi_GetObjectIdFromObjectHandle"] = kTrackObject;
  EXPECT_NE(dynamic_cast<TPcbTrack*>(MirrorForHandle(3).get()), nullptr);
}

TEST_F(RecordingHostTest, ComponentNameIsItsDesignatorTextReadEachTime) {
  TPcbComponent component(4);
  component.DesignatorText = 12;
  std::string const first = component.GetName();
  EXPECT_FALSE(first.empty());
  EXPECT_EQ(Rec().CallsOf("PcbApi_QueryText").back(), "PcbApi_QueryText(1,12)");
  EXPECT_NE(component.GetName(), first) << "asked again, the host hands out a new text";
  EXPECT_EQ(Rec().CallsOf("PcbApi_QueryText").size(), 2u);
}

TEST_F(RecordingHostTest, SetterThatWritesAtOnce) {
  TPcbTrack track(3);
  track.SetFlags0008(true);
  track.SetFlags0100Clear(true);
  EXPECT_EQ(Rec().CallsOf("PcbApi_QueryTrack"),
            (std::vector<std::string>{"PcbApi_QueryTrack(0,3)", "PcbApi_QueryTrack(0,3)"}));
  track.SetKeepout(true);
  track.SetTented(true);
  EXPECT_EQ(Rec().CallsOf("PcbApi_QueryTrack").size(), 2u) << "the other setters only change the mirror";
}

}  // namespace
}  // namespace kestrane
