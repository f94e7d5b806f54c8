// The board record and the rule and class transfers against a recording host, and without a host.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "RecordingHost.h"
#include "pcb/PCBProcs.h"
#include "pcb/PcbBoard.h"
#include "pcb/Pcbclass.h"

namespace kestrane {
namespace {

using testing::Rec;

// Replaces the bound functions with a host that records each call and the values exchanged. The
// bindings are shared by the whole process, so TearDown binds the normal module again for the
// tests that follow.
class RecordedBoardTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::InstallRecordingHost(); }
  void TearDown() override { BindPcbApi(); }
};

// Gives the index of the first call with this name, or names.size() when there is none, so a
// result used as a position to erase must belong to a call that was made.
size_t FirstCall(const std::vector<std::string>& names, const std::string& name) {
  return static_cast<size_t>(std::find(names.begin(), names.end(), name) - names.begin());
}

TEST_F(RecordedBoardTest, ReadThenWriteHandsTheHostTheSameValues) {
  // The host hands out this count instead of a generated value, so that the number of layer pairs
  // is known.
  Rec().fixedValues["PcbApi_QueryBoardLayerPairsCount"] = 3;
  TPcbBoard board(42);
  ASSERT_EQ(board.Update(ReadFromHost), 0);
  // Copied before the write, so that what the host gave while reading can be compared with what it
  // receives afterwards.
  std::vector<std::string> const handed = Rec().handedOut;
  std::vector<std::string> const readCalls = Rec().CallNames();

  // Only the call list is emptied; handedOutBy is still needed below to find the place of the
  // count.
  Rec().calls.clear();
  ASSERT_EQ(board.Update(WriteToHost), 0);
  std::vector<std::string> writeCalls = Rec().CallNames();

  // The count is only asked when reading; everything else is handed back as it came, in the same order.
  std::vector<std::string> expectedCalls = readCalls;
  expectedCalls.erase(expectedCalls.begin() + static_cast<long>(FirstCall(expectedCalls, "PcbApi_QueryBoardLayerPairsCount")));
  EXPECT_EQ(writeCalls, expectedCalls);
  std::vector<std::string> handedBack = handed;
  // handedOutBy runs parallel to handedOut and names the call behind each value. The index found
  // here therefore removes the layer pair count, the one value that is not written back.
  auto const countAt = std::find(Rec().handedOutBy.begin(), Rec().handedOutBy.end(), "PcbApi_QueryBoardLayerPairsCount");
  handedBack.erase(handedBack.begin() + (countAt - Rec().handedOutBy.begin()));
  EXPECT_EQ(Rec().seen, handedBack);
}

TEST_F(RecordedBoardTest, UpdateOrderAndFieldPlaces) {
  Rec().fixedValues["PcbApi_QueryBoardLayerPairsCount"] = 2;
  TPcbBoard board(42);
  board.Update(ReadFromHost);
  std::vector<std::string> const names = Rec().CallNames();
  auto count = [&](const std::string& n) { return std::count(names.begin(), names.end(), n); };
  EXPECT_EQ(names.front(), "PcbApi_QueryBoard");
  EXPECT_EQ(count("PcbApi_QueryBoardLayerInfo"), 82);
  // Each of the 82 layers has one record: the 16 internal planes use their own query and the other
  // 66 use the plain one.
  EXPECT_EQ(count("PcbApi_QueryLayer"), 82 - 16);
  EXPECT_EQ(count("PcbApi_QueryInternalPlane"), 16);
  EXPECT_EQ(count("PcbApi_QueryLayerDielectric"), 82);
  EXPECT_EQ(count("PcbApi_QueryBoardOutputOptionsPlotLayers"), 109);
  EXPECT_EQ(count("PcbApi_QueryBoardOutputOptionsFlipLayers"), 109);
  EXPECT_EQ(count("PcbApi_QueryBoardPrinterOptionsPlotterPen"), 8);
  EXPECT_EQ(count("PcbApi_QueryBoardPrinterOptionsCompositeLayer"), 82);
  EXPECT_EQ(count("PcbApi_QueryBoardLayerPairAt"), 2);
  EXPECT_EQ(names.back(), "PcbApi_QueryBoardExternalDielectrics");
  const char* const order[] = {"PcbApi_QueryBoard",
                               "PcbApi_QueryBoardLayerInfo",
                               "PcbApi_QueryLayer",
                               "PcbApi_QueryBoardGridsEx",
                               "PcbApi_QueryBoardOutputOptions",
                               "PcbApi_QueryBoardOutputOptionsPlotLayers",
                               "PcbApi_QueryBoardOutputOptionsFlipLayers",
                               "PcbApi_QueryBoardGerberOptions",
                               "PcbApi_QueryBoardPrinterOptions",
                               "PcbApi_QueryBoardPrinterOptionsPlotterPen",
                               "PcbApi_QueryBoardPrinterOptionsCompositeLayer",
                               "PcbApi_QueryBoardPlacerOptions",
                               "PcbApi_QueryBoardChangeOrderOptions",
                               "PcbApi_QueryBoardLayerPairsCount",
                               "PcbApi_QueryBoardLayerPairAt",
                               "PcbApi_QueryBoardExternalDielectrics"};
  // A call that was never made gets names.size() and fails as the left side of the next pair. The
  // last name has no next pair, which the check of names.back() makes up for.
  for (size_t i = 1; i < std::size(order); ++i) EXPECT_LT(FirstCall(names, order[i - 1]), FirstCall(names, order[i])) << order[i];

  // Layer info before the layer records, each layer record followed by its dielectric.
  EXPECT_EQ(Rec().calls[1], "PcbApi_QueryBoardLayerInfo(1,42,1)");
  // Call 0 is the board and calls 1 to 82 are the layer infos, so the layer records start at 83.
  // The first argument is 1 when reading and 0 when writing.
  EXPECT_EQ(Rec().calls[83], "PcbApi_QueryLayer(1,1,42)");
  EXPECT_EQ(Rec().calls[84], "PcbApi_QueryLayerDielectric(1,1,42)");
  // Every layer takes two calls, its record and its dielectric. Layer 39 has 38 layers before it,
  // which puts its record at 83 + 76 = 159.
  EXPECT_EQ(Rec().calls[83 + 2 * 38], "PcbApi_QueryInternalPlane(1,39,42)");

  // The settings record: window, text, byte, origin, two values, imperial flag, byte, six bytes.
  const std::vector<std::string>& h = Rec().handedOut;
  // Following the order given above, the origin takes places 3 and 4, the imperial flag place 7,
  // and the six bytes begin at place 9.
  EXPECT_EQ(std::to_string(board.WindowHandle), h[0]);
  EXPECT_EQ(board.Settings, h[1]);
  EXPECT_EQ(std::to_string(board.OriginX), h[3]);
  EXPECT_EQ(std::to_string(board.OriginY), h[4]);
  EXPECT_TRUE(board.ImperialUnits);
  EXPECT_EQ(std::to_string(board.SettingsSixBytes[0]), h[9]);
  // A plane's net takes the last place of the layer record.
  auto const* plane = static_cast<const TInternalPlane*>(board.LayerObject(39));
  // The recording host's texts begin with t, so the first letter shows that the net came from the
  // host and is not the default "(No Net)".
  EXPECT_EQ(plane->NetName.substr(0, 1), "t");
  EXPECT_EQ(board.GetPlaneNetName(39), plane->NetName);
  ASSERT_EQ(board.LayerPairs.size(), 2u);

  // Emptied so that the pair calls of the read do not mix with those of the write, which must pass
  // 0 as the first argument and go through the pairs by index from 0.
  Rec().calls.clear();
  board.Update(WriteToHost);
  EXPECT_EQ(Rec().CallsOf("PcbApi_QueryBoardLayerPairAt"),
            (std::vector<std::string>{"PcbApi_QueryBoardLayerPairAt(0,42,0)", "PcbApi_QueryBoardLayerPairAt(0,42,1)"}));
}

TEST_F(RecordedBoardTest, NoLayerPairsWhenTheHostOffersNoCount) {
  Rec().fixedValues["PcbApi_QueryBoardLayerPairsCount"] = 5;
  // A nonzero answer means the call was refused, so the 5 that the host hands out with it must not
  // be used.
  Rec().answers["PcbApi_QueryBoardLayerPairsCount"] = 1;
  TPcbBoard board(42);
  board.Update(ReadFromHost);
  EXPECT_TRUE(board.LayerPairs.empty());
  Rec().fixedValues["PcbApi_QueryBoardLayerPairsCount"] = 1 << 30;
  // The refusal has to be lifted first, or the huge count would be ignored for that reason and the
  // upper limit would go untested.
  Rec().answers.clear();
  board.Update(ReadFromHost);
  EXPECT_EQ(board.LayerPairs.size(), static_cast<size_t>(TPcbBoard::kMaxLayerPairs)) << "an absurd count is not believed";
}

TEST_F(RecordedBoardTest, PlaneNetsOnlyForInternalPlanesAndAddObjectOfNoHandle) {
  TPcbBoard board(42);
  // Internal planes are layers 39 to 54, so 38 and 55 are the nearest layers without a net.
  // Numbers outside the layer range, such as 0 and 200, also give an empty name.
  EXPECT_EQ(board.GetPlaneNetName(38), "");
  EXPECT_EQ(board.GetPlaneNetName(55), "");
  EXPECT_EQ(board.GetPlaneNetName(0), "");
  EXPECT_EQ(board.GetPlaneNetName(200), "");
  // Setting a net on a layer that is not an internal plane is ignored without an error.
  board.SetPlaneNetName(1, "GND");
  EXPECT_EQ(board.GetPlaneNetName(1), "");
  board.SetPlaneNetName(54, "VCC");
  EXPECT_EQ(board.GetPlaneNetName(54), "VCC");
  board.SetLayerUsed(0, true);  // no record: nothing happens
  board.SetLayerUsed(83, true);
  EXPECT_EQ(board.LayerObject(0), nullptr);
  EXPECT_EQ(board.LayerObject(83), nullptr);

  EXPECT_EQ(board.AddObject(0), 1);
  // The handle 0 is turned down before the host is asked. The empty list also shows that none of
  // the plane net and layer calls above reached the host.
  EXPECT_TRUE(Rec().calls.empty());
  EXPECT_EQ(board.AddObject(9), 0);
  EXPECT_EQ(Rec().calls, (std::vector<std::string>{"PcbApi_AddObjectToContainer(42,9)"}));
}

// ---- rules and classes -----------------------------------------------------------------------------

TEST_F(RecordedBoardTest, RuleTransferOrderAndReversedParameters) {
  TPcbRuleExt rule(7);
  rule.RuleKind = kClearanceRule;
  // Distinct values make the order visible: the parameters 10, 20, 30, 40 reach the host as 40,
  // 30, 20, 10, and the numbers 3 and 5 as 5 and 3.
  rule.FirstScope.Add(kNetScope, "GND", 3, 5).Parameters = {10, 20, 30, 40};
  rule.Update(WriteToHost);
  EXPECT_EQ(Rec().CallNames(),
            (std::vector<std::string>{"PcbApi_GetObjectBitField2", "PcbApi_GetObjectBitField3", "PcbApi_QueryPrimitive",
                                      "PcbApi_QueryRuleExt", "PcbApi_QueryRuleExtEx", "PcbApi_RuleSubScopes_DeleteAll",
                                      "PcbApi_RuleSubScopes_Add", "PcbApi_RuleSubScopes_DeleteAll"}));
  EXPECT_EQ(Rec().CallsOf("PcbApi_RuleSubScopes_Add"),
            (std::vector<std::string>{"PcbApi_RuleSubScopes_Add(7,0,8,40,30,20,10,5,3,GND)"}));
  // The second scope has no entries but is still cleared at the host, so that entries from an
  // earlier write do not remain there.
  EXPECT_EQ(Rec().CallsOf("PcbApi_RuleSubScopes_DeleteAll").back(), "PcbApi_RuleSubScopes_DeleteAll(7,1)");

  Rec().Clear();
  // The same count answers for both scopes, so reading asks for entries 0 and 1 of scope 0 and
  // then of scope 1.
  Rec().answers["PcbApi_RuleSubScopes_Count"] = 2;
  rule.Update(ReadFromHost);
  EXPECT_EQ(Rec().CallsOf("PcbApi_RuleSubScopes_GetAt"),
            (std::vector<std::string>{"PcbApi_RuleSubScopes_GetAt(7,0,0)", "PcbApi_RuleSubScopes_GetAt(7,0,1)",
                                      "PcbApi_RuleSubScopes_GetAt(7,1,0)", "PcbApi_RuleSubScopes_GetAt(7,1,1)"}));
  ASSERT_EQ(rule.FirstScope.SubScopes.size(), 2u);
  // GetAt hands parameter 4 first: it lands in the last place of the record.
  EXPECT_LT(rule.FirstScope.SubScopes[0].Parameters[0], rule.FirstScope.SubScopes[0].Parameters[3] + 4);
  // Parameter 4 is handed out first and parameter 1 three values later. With rising values the
  // first place is larger than the last, but by less than 4.
  EXPECT_GT(rule.FirstScope.SubScopes[0].Parameters[0], rule.FirstScope.SubScopes[0].Parameters[3]);
}

// A refusal ends the transfer at that call and is returned to the caller. The sub-scope calls
// never start, so the entries the host already has are not deleted.
TEST_F(RecordedBoardTest, RuleTransferStopsWhenTheHostRefuses) {
  struct Case {
    const char* failing;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"PcbApi_QueryRuleExt", {"PcbApi_GetObjectBitField2", "PcbApi_GetObjectBitField3", "PcbApi_QueryPrimitive",
                               "PcbApi_QueryRuleExt"}},
      {"PcbApi_QueryRuleExtEx", {"PcbApi_GetObjectBitField2", "PcbApi_GetObjectBitField3", "PcbApi_QueryPrimitive",
                                 "PcbApi_QueryRuleExt", "PcbApi_QueryRuleExtEx"}},
  };
  for (const Case& c : cases) {
    // Clear also removes the prepared answers; otherwise the refusal of the first case would end
    // the second one too early.
    Rec().Clear();
    Rec().answers[c.failing] = 1;
    TPcbRuleExt rule(7);
    EXPECT_EQ(rule.Update(WriteToHost), 1) << c.failing;
    EXPECT_EQ(Rec().CallNames(), c.calls) << c.failing;
  }
}

TEST_F(RecordedBoardTest, ClassTransfer) {
  // A nonzero answer at the first index means the class has no members, so the stale entry must be
  // gone and nothing put in its place.
  Rec().answers["PcbApi_ClassMember_GetAt"] = 1;
  TPCBObjectClass cls(8);
  cls.Members = {"stale"};
  cls.Update(ReadFromHost);
  EXPECT_TRUE(cls.Members.empty()) << "read until the host says there is none";
  EXPECT_EQ(Rec().CallsOf("PcbApi_QueryClass"), (std::vector<std::string>{"PcbApi_QueryClass(1,8)"}));
  // The class query exchanges the object's Tag again, after the common fields.
  EXPECT_EQ(std::to_string(cls.Tag), Rec().handedOut[8]);  // after flag byte, flag word and the six common fields

  Rec().Clear();
  cls.Members = {"A", "B"};
  cls.Update(WriteToHost);
  // An Add as the last call shows that the host's list is not cleared after the members were sent.
  // One RemoveAll and one Add per member replace the list instead of extending it.
  EXPECT_EQ(Rec().CallNames().back(), "PcbApi_ClassMember_Add");
  EXPECT_EQ(Rec().CallsOf("PcbApi_ClassMembers_RemoveAll"), (std::vector<std::string>{"PcbApi_ClassMembers_RemoveAll(8)"}));
  EXPECT_EQ(Rec().CallsOf("PcbApi_ClassMember_Add"),
            (std::vector<std::string>{"PcbApi_ClassMember_Add(8,A)", "PcbApi_ClassMember_Add(8,B)"}));

  Rec().Clear();
  Rec().answers["PcbApi_QueryClass"] = 1;
  EXPECT_EQ(cls.Update(WriteToHost), 1);
  EXPECT_TRUE(Rec().CallsOf("PcbApi_ClassMembers_RemoveAll").empty()) << "a refused class keeps its host members";
}

// ---- without a host --------------------------------------------------------------------------------

class NoHostTest : public ::testing::Test {
 protected:
  // Binding to a module that is not loaded fails and leaves each function as a no-op with a fixed
  // answer. TearDown restores the normal binding for later tests.
  void SetUp() override { EXPECT_FALSE(BindPcbApi("NoSuchHostModule")); }
  void TearDown() override { BindPcbApi(); }
};

// Without a host the queries write nothing into the fields passed to them, so the values set by
// the constructors have to survive a read that still returns 0.
TEST_F(NoHostTest, BoardKeepsEveryDefault) {
  TPcbBoard board(0);
  EXPECT_EQ(board.Update(ReadFromHost), 0);
  for (int layer = 1; layer <= kLastLayer; ++layer) {
    const TLayerObject* l = board.LayerObject(static_cast<PcbLayer>(layer));
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->Name, LayerIdentifier(static_cast<PcbLayer>(layer)));
    EXPECT_EQ(l->CopperThickness, 14000);
    EXPECT_EQ(l->DielectricMaterial, "FR-4");
    EXPECT_EQ(l->DielectricType, 1);
    EXPECT_DOUBLE_EQ(l->DielectricConstant, 4.8);
    EXPECT_EQ(l->DielectricHeight, 126000);
    EXPECT_FALSE(l->Used);
    // Plane layers start with the placeholder net "(No Net)", while other layers give an empty
    // string, so an empty name does not mean a plane without a net.
    EXPECT_EQ(board.GetPlaneNetName(static_cast<PcbLayer>(layer)), IsInternalPlaneLayer(static_cast<PcbLayer>(layer)) ? "(No Net)" : "");
  }
  EXPECT_EQ(board.FirstExternalDielectric.Material, "FR-4");
  EXPECT_EQ(board.SecondExternalDielectric.Height, 126000);
  EXPECT_TRUE(board.LayerPairs.empty());
  EXPECT_EQ(board.Update(WriteToHost), 0);
  // The handle 0 gives 1 here as well, the same result as with a host.
  EXPECT_EQ(board.AddObject(0), 1);
}

// Strings, sizes and lists must keep their empty state, and a read of a list has to end although
// no host ever reports a last entry.
TEST_F(NoHostTest, MirrorsStayEmpty) {
  TPcbPad pad(3);
  EXPECT_EQ(pad.Update(ReadFromHost), 0);
  EXPECT_EQ(pad.TopXSize, 0);
  EXPECT_EQ(pad.Name, "");
  EXPECT_EQ(pad.GetSizeOnLayer(kTopLayer), 0);
  TPcbText text(4);
  EXPECT_EQ(text.Update(ReadFromHost), 0);
  EXPECT_EQ(text.Text, "");
  TPCBObjectClass cls(5);
  EXPECT_EQ(cls.Update(ReadFromHost), 0);
  EXPECT_TRUE(cls.Members.empty());
  TPcbRuleExt rule(6);
  EXPECT_EQ(rule.Update(ReadFromHost), 0);
  EXPECT_TRUE(rule.FirstScope.SubScopes.empty());
  TPcbManualFromTo m(7);
  EXPECT_EQ(m.Update(ReadFromHost), 1) << "the manual from-to query answers 1 without a host";
  // No object can be built for a handle without a host, so callers have to expect a null pointer.
  EXPECT_EQ(MirrorForHandle(9), nullptr);
  EXPECT_TRUE(TPcbTrack(1).IsNotImportedFromUser());
}

TEST(RuleKinds, NamesByNumber) {
  EXPECT_EQ(RuleKindName(kClearanceRule), "Clearance Constraint");
  EXPECT_EQ(RuleKindName(kPlaneConnectStyleRule), "Power Plane Connect Style");
  EXPECT_EQ(RuleKindName(29), "Overshoot - Falling Edge");
  EXPECT_EQ(RuleKindName(49), "Fanout Control");
  // The valid numbers end at 49. Numbers just outside either end give an empty string, so a caller
  // may pass an unchecked kind.
  EXPECT_EQ(RuleKindName(50), "");
  EXPECT_EQ(RuleKindName(-1), "");
  // Goes through the whole table, so a kind added without a name fails here, as does a name longer
  // than 30 characters.
  for (int k = 0; k < kRuleKindCount; ++k) {
    EXPECT_FALSE(RuleKindName(k).empty()) << k;
    EXPECT_LE(RuleKindName(k).size(), 30u) << k;
  }
}

}  // namespace
}  // namespace kestrane
