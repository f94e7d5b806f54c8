// Mirrors, rules, classes and the board record exchanged with the simulated editor itself.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "MirrorCases.h"
#include "RecordingHost.h"
#include "host/editor/Editor.h"
#include "pcb/PCBProcs.h"
#include "pcb/PcbBoard.h"
#include "pcb/Pcbclass.h"

namespace kestrane {
namespace {

using testing::Fields;
using testing::Rec;

class EditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(BindPcbApi());
    harnix::ResetAll();
    board_ = harnix::NewBoard();
    harnix::SetCurrentBoard(board_);
  }
  void TearDown() override {
    BindPcbApi();
    harnix::ResetAll();
  }
  int32_t board_ = 0;
};

// Every field given a distinct value, written, and read back into a fresh mirror: the same record.
TEST_F(EditorTest, EveryMirrorRoundTripsThroughTheEditor) {
  for (const testing::MirrorCase& c : testing::Cases()) {
    if (c.make()->ObjectKind == 0) continue;  // the base mirror stands for no host kind of its own
    SCOPED_TRACE(c.name);
    int32_t const handle = pcbapi::PcbApi_CreateObject(c.make()->ObjectKind);
    ASSERT_NE(handle, 0);
    std::unique_ptr<TPCBObject> defaults = c.make();
    defaults->Handle = handle;
    ASSERT_EQ(defaults->Update(ReadFromHost), 0);

    // Distinct values for every field, handed out by the recording host.
    testing::InstallRecordingHost();
    std::unique_ptr<TPCBObject> mirror = c.make();
    mirror->Update(ReadFromHost);
    BindPcbApi();
    mirror->Handle = handle;
    if (auto* component = dynamic_cast<TPcbComponent*>(mirror.get())) {
      // The component's two texts are the editor's own objects.
      auto* hostDefaults = static_cast<TPcbComponent*>(defaults.get());
      component->DesignatorText = hostDefaults->DesignatorText;
      component->CommentText = hostDefaults->CommentText;
    }
    if (auto* polygon = dynamic_cast<TPcbPolygon*>(mirror.get())) {
      polygon->ClearVertices();
      for (auto [x, y] : {std::pair{0, 0}, {1000, 0}, {1000, 500}}) polygon->AddVertex(x, y);
      polygon->CloseVertexList();
    }
    mirror->Net = 0;
    ASSERT_EQ(mirror->Update(WriteToHostFull), 0);

    std::unique_ptr<TPCBObject> fresh = c.make();
    fresh->Handle = handle;
    ASSERT_EQ(fresh->Update(ReadFromHost), 0);
    EXPECT_EQ(c.fields(*fresh), c.fields(*mirror));
  }
}

TEST_F(EditorTest, PolygonVerticesRoundTrip) {
  TPcbPolygon p(pcbapi::PcbApi_CreateObject(kPolygonObject));
  p.Update(ReadFromHost);
  p.ClearVertices();
  for (int i = 0; i < 600; ++i) p.AddVertex(i * 100, (i % 2) * 100);
  p.CloseVertexList();
  ASSERT_EQ(p.Update(WriteToHost), 0);
  TPcbPolygon back(p.Handle);
  back.Update(ReadFromHost);
  EXPECT_EQ(back.VertexCount, TPcbPolygon::kMaxCorners);
  for (int i = 0; i <= back.VertexCount; ++i) {
    EXPECT_EQ(back.Vertices[static_cast<size_t>(i)].X, p.Vertices[static_cast<size_t>(i)].X) << i;
    EXPECT_EQ(back.Vertices[static_cast<size_t>(i)].Y, p.Vertices[static_cast<size_t>(i)].Y) << i;
  }
}

TEST_F(EditorTest, PadStackPerLayerOnlyWithAFullStack) {
  TPcbPad pad(pcbapi::PcbApi_CreateObject(kPadObject));
  pad.Update(ReadFromHost);
  pad.StackMode = TPcbPad::kFullStack;
  for (int i = 0; i < TPcbPad::kStackLayers; ++i) {
    pad.XSizeOnLayer[static_cast<size_t>(i)] = 1000 + i;
    pad.YSizeOnLayer[static_cast<size_t>(i)] = 2000 + i;
    pad.ShapeOnLayer[static_cast<size_t>(i)] = static_cast<uint8_t>(1 + i % 2);
  }
  ASSERT_EQ(pad.Update(WriteToHostFull), 0);
  TPcbPad back(pad.Handle);
  back.Update(ReadFromHost);
  EXPECT_EQ(back.StackMode, TPcbPad::kFullStack);
  EXPECT_EQ(back.XSizeOnLayer, pad.XSizeOnLayer);
  EXPECT_EQ(back.YSizeOnLayer, pad.YSizeOnLayer);
  EXPECT_EQ(back.ShapeOnLayer, pad.ShapeOnLayer);
  EXPECT_EQ(back.GetSizeXOnLayer(kBottomLayer), 1031);

  TPcbPad simple(pcbapi::PcbApi_CreateObject(kPadObject));
  simple.Update(ReadFromHost);
  ASSERT_NE(simple.StackMode, TPcbPad::kFullStack);
  EXPECT_EQ(simple.XSizeOnLayer, (std::array<Coord, 32>{})) << "no per-layer values are exchanged";
}

// ---- rules and classes -----------------------------------------------------------------------------

TEST_F(EditorTest, RuleScopesAreReplacedOnCommit) {
  int32_t const rule = pcbapi::PcbApi_CreateRuleObject(kClearanceRule);
  ASSERT_NE(rule, 0);
  TPcbRuleExt r(rule);
  ASSERT_EQ(r.Update(ReadFromHost), 0);
  EXPECT_EQ(r.RuleKind, kClearanceRule);
  EXPECT_FALSE(r.SecondScope.SubScopes.empty()) << "a new rule carries the host's default scopes";

  r.SetRuleName("'Default' PADS rule");
  r.Option2 = 1;
  r.FirstScope.Clear();
  r.FirstScope.Add(kNetScope, "GND");
  r.FirstScope.Add(kObjectKindScope, {}, 0, ObjectKindBit(kScopeVia));
  r.SecondScope.Clear();
  ASSERT_EQ(r.Update(WriteToHost), 0);

  EXPECT_EQ(pcbapi::PcbApi_RuleSubScopes_Count(rule, 1), 0) << "an empty scope deletes and adds nothing";
  TPcbRuleExt back(rule);
  ASSERT_EQ(back.Update(ReadFromHost), 0);
  EXPECT_EQ(back.RuleName, "'Default' PADS rule");
  EXPECT_EQ(back.Option2, 1);
  EXPECT_EQ(back.FirstScope.SubScopes, r.FirstScope.SubScopes);
  EXPECT_TRUE(back.SecondScope.SubScopes.empty());
}

TEST_F(EditorTest, RuleScopeReadKeepsHostOrderAndParameters) {
  int32_t const rule = pcbapi::PcbApi_CreateRuleObject(kWidthRule);
  pcbapi::PcbApi_RuleSubScopes_DeleteAll(rule, 0);
  pcbapi::PcbApi_RuleSubScopes_Add(rule, 0, kNetClassScope, 4, 3, 2, 1, 0, 0, "Power");
  pcbapi::PcbApi_RuleSubScopes_Add(rule, 0, kLayerScope, 0, 0, 0, 0, 0, kBottomLayer, "");
  pcbapi::PcbApi_RuleSubScopes_Add(rule, 0, 99, 40, 30, 20, 10, 0x7F, 0, "host's own");
  TPcbRuleExt r(rule);
  r.Update(ReadFromHost);
  ASSERT_EQ(r.FirstScope.SubScopes.size(), 3u);
  EXPECT_EQ(r.FirstScope.SubScopes[0].Name, "Power");
  EXPECT_EQ(r.FirstScope.SubScopes[0].Parameters, (std::array<int32_t, 4>{1, 2, 3, 4}));
  EXPECT_EQ(r.FirstScope.SubScopes[1].Layer, kBottomLayer);
  EXPECT_EQ(r.FirstScope.SubScopes[2].Kind, 99);
  EXPECT_EQ(r.FirstScope.SubScopes[2].ObjectKinds, 0x7F);

  // Written back unchanged, the host holds the same records.
  r.Update(WriteToHost);
  TPcbRuleExt back(rule);
  back.Update(ReadFromHost);
  EXPECT_EQ(back.FirstScope.SubScopes, r.FirstScope.SubScopes);
}

TEST_F(EditorTest, ClassMembersAreReplacedOnCommit) {
  int32_t const cls = pcbapi::PcbApi_CreateClassObjectEx(TPCBObjectClass::kFromToClass);
  ASSERT_NE(cls, 0);
  pcbapi::PcbApi_ClassMember_Add(cls, "C");
  TPCBObjectClass c(cls);
  ASSERT_EQ(c.Update(ReadFromHost), 0);
  EXPECT_EQ(c.ClassKind, TPCBObjectClass::kFromToClass);
  EXPECT_EQ(c.Members, (std::vector<std::string>{"C"}));

  c.SetClassName("Pairs");
  c.Members = {"A", "B"};
  ASSERT_EQ(c.Update(WriteToHost), 0);
  TPCBObjectClass back(cls);
  back.Update(ReadFromHost);
  EXPECT_EQ(back.ClassName, "Pairs");
  EXPECT_EQ(back.Members, (std::vector<std::string>{"A", "B"}));
}

// ---- board -----------------------------------------------------------------------------------------

TEST_F(EditorTest, BoardChangesReachTheEditor) {
  TPcbBoard b(board_);
  ASSERT_EQ(b.Update(ReadFromHost), 0);
  EXPECT_NE(b.LayerObject(kTopLayer)->Name, "");
  b.OriginX = 123400;
  b.OriginY = -5000;
  b.ImperialUnits = !b.ImperialUnits;
  b.LayerObject(5)->SetName("Inner 4");
  b.LayerObject(5)->CopperThickness = 7000;
  b.LayerObject(5)->DielectricConstant = 3.9;
  b.SetPlaneNetName(40, "GND");
  b.SetLayerUsed(5, true);
  ASSERT_EQ(b.Update(WriteToHost), 0);

  TPcbBoard back(board_);
  ASSERT_EQ(back.Update(ReadFromHost), 0);
  EXPECT_EQ(back.OriginX, 123400);
  EXPECT_EQ(back.OriginY, -5000);
  EXPECT_EQ(back.ImperialUnits, b.ImperialUnits);
  EXPECT_EQ(back.LayerObject(5)->Name, "Inner 4");
  EXPECT_EQ(back.LayerObject(5)->CopperThickness, 7000);
  EXPECT_DOUBLE_EQ(back.LayerObject(5)->DielectricConstant, 3.9);
  EXPECT_TRUE(back.LayerObject(5)->Used);
  EXPECT_EQ(back.GetPlaneNetName(40), "GND");
  EXPECT_EQ(back.GetPlaneNetName(41), kNoPlaneNet);
  EXPECT_EQ(back.LayerPairs.size(), b.LayerPairs.size());
}

// Everything read from the editor and written back unchanged is what the editor holds afterwards.
TEST_F(EditorTest, BoardReadThenWrittenUnchangedStaysTheSame) {
  TPcbBoard first(board_);
  ASSERT_EQ(first.Update(ReadFromHost), 0);
  ASSERT_EQ(first.Update(WriteToHost), 0);
  TPcbBoard second(board_);
  ASSERT_EQ(second.Update(ReadFromHost), 0);

  EXPECT_EQ(second.WindowHandle, first.WindowHandle);
  EXPECT_EQ(second.Settings, first.Settings);
  EXPECT_EQ(second.SettingsByte1, first.SettingsByte1);
  EXPECT_EQ(second.OriginX, first.OriginX);
  EXPECT_EQ(second.OriginY, first.OriginY);
  EXPECT_EQ(second.SettingsValue2, first.SettingsValue2);
  EXPECT_EQ(second.SettingsValue3, first.SettingsValue3);
  EXPECT_EQ(second.ImperialUnits, first.ImperialUnits);
  EXPECT_EQ(second.SettingsByte4, first.SettingsByte4);
  EXPECT_EQ(second.SettingsSixBytes, first.SettingsSixBytes);
  EXPECT_EQ(second.FirstExternalDielectric, first.FirstExternalDielectric);
  EXPECT_EQ(second.SecondExternalDielectric, first.SecondExternalDielectric);
  EXPECT_EQ(second.LayerInfo, first.LayerInfo);
  EXPECT_EQ(second.Grids, first.Grids);
  EXPECT_EQ(second.OutputOptions, first.OutputOptions);
  EXPECT_EQ(second.GerberOptions, first.GerberOptions);
  EXPECT_EQ(second.PrinterOptions, first.PrinterOptions);
  EXPECT_EQ(second.PlacerOptions, first.PlacerOptions);
  EXPECT_EQ(second.ChangeOrderOptions, first.ChangeOrderOptions);
  EXPECT_EQ(second.LayerPairs, first.LayerPairs);
  for (int layer = 1; layer <= kLastLayer; ++layer) {
    SCOPED_TRACE(layer);
    const TLayerObject& a = *first.LayerObject(static_cast<PcbLayer>(layer));
    const TLayerObject& b = *second.LayerObject(static_cast<PcbLayer>(layer));
    EXPECT_EQ(b.Name, a.Name);
    EXPECT_EQ(b.CopperThickness, a.CopperThickness);
    EXPECT_EQ(b.DielectricMaterial, a.DielectricMaterial);
    EXPECT_EQ(b.DielectricType, a.DielectricType);
    EXPECT_EQ(b.DielectricConstant, a.DielectricConstant);
    EXPECT_EQ(b.DielectricHeight, a.DielectricHeight);
    EXPECT_EQ(b.HostByte1, a.HostByte1);
    EXPECT_EQ(b.Used, a.Used);
    EXPECT_EQ(b.PreviousLayer, a.PreviousLayer);
    EXPECT_EQ(b.NextLayer, a.NextLayer);
    EXPECT_EQ(b.HostByte2, a.HostByte2);
    EXPECT_EQ(second.GetPlaneNetName(static_cast<PcbLayer>(layer)), first.GetPlaneNetName(static_cast<PcbLayer>(layer)));
  }
  // The editor names its layers itself; the identifiers are only the defaults before the first read.
  EXPECT_EQ(first.LayerObject(kTopLayer)->Name, "Top Layer");
}

TEST_F(EditorTest, BoardAddsObjects) {
  TPcbBoard b(board_);
  int32_t const track = pcbapi::PcbApi_CreateObject(kTrackObject);
  EXPECT_EQ(b.AddObject(track), 0);
  EXPECT_EQ(harnix::ContainerOf(track), board_);
  EXPECT_NE(b.AddObject(track), 0) << "already on the board";
  EXPECT_EQ(b.AddObject(0), 1);
}

}  // namespace
}  // namespace kestrane
