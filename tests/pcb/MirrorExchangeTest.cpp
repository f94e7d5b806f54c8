// The order in which each mirror hands its fields to the host, against a recording host.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "MirrorCases.h"
#include "RecordingHost.h"
#include "pcb/PCBProcs.h"
#include "pcb/Pcbclass.h"

namespace kestrane {
namespace {

using testing::Cases;
using testing::F;
using testing::Fields;
using testing::MirrorCase;
using testing::Rec;

class RecordingHostTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::InstallRecordingHost(); }
  void TearDown() override { BindPcbApi(); }
};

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
