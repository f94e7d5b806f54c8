// The decals, part types and parts of the real boards of the later releases: the counts each file's own
// records give, a few records checked field by field, and no message from the readers of these sections.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "padsreader/ReaderTestSupport.h"
#include "tests/support/Paths.h"

namespace kestrane {
namespace {

struct RealBoard {
  const char* file;
  int32_t parts;
  int32_t partTypes;
  int32_t decals;
};

const RealBoard kBoards[] = {
    {"carrier-v9.5-basic.asc", 373, 30, 30},
    {"dock-v9.5-250l.asc", 12, 6, 6},
    {"sub-v10-250l.asc", 22, 7, 7},
    {"claysight-mk2rev-v10-250l.asc", 10, 3, 3},
    {"daughterboards-v2005-250l.asc", 448, 44, 51},
};

// What the decal, terminal, pad, part type and part readers say when a record of theirs fails or keeps
// fields it does not know.
std::vector<std::string> LibraryMessages(const test::TReading& t) {
  static constexpr std::string_view kStarts[] = {
      "Bad pad data in line",       "Pad not loaded.",         "Invalid pin data discarded.",
      "'PAD' expected in line",     "Bad pad stack data",      "Can't load pad stack.",
      "Error Loading Footprint",    "Error loading part type", "Unknown fields at the end of a pad row",
      "Unknown fields at the end of a terminal ", "Unknown pad shape",
  };
  std::vector<std::string> found;
  for (MessageKind kind : {MessageKind::LoadError, MessageKind::LoadWarning})
    for (const std::string& text : t.Texts(kind))
      for (std::string_view start : kStarts)
        if (text.starts_with(start)) found.push_back(text);
  return found;
}

void PrintTo(const RealBoard& board, std::ostream* out) { *out << board.file; }

class RealLibraryTest : public ::testing::TestWithParam<RealBoard> {};

TEST_P(RealLibraryTest, EveryRecordOfTheSectionsLoads) {
  const RealBoard& board = GetParam();
  test::TReading t;
  ASSERT_TRUE(t.reader.Load(t.model, test::RealFixture(board.file)));
  EXPECT_EQ(LibraryMessages(t), std::vector<std::string>{});
  EXPECT_EQ(t.model.Board.PartTypes.Count(), board.partTypes);
  EXPECT_EQ(t.model.Board.Decals.Count(), board.decals);
  EXPECT_EQ(t.model.Board.Parts.Count(), board.parts);
  // Every part is placed with a decal the file defines.
  for (int32_t i = 0; i < t.model.Board.Parts.Count(); ++i) {
    const TPadsPart& part = *t.model.Board.Parts.Get(i);
    EXPECT_NE(t.model.Board.FindDecalForPart(part), nullptr) << part.Name;
  }
}

INSTANTIATE_TEST_SUITE_P(Boards, RealLibraryTest, ::testing::ValuesIn(kBoards), [](const auto& info) {
  std::string name(info.param.file);
  name.resize(name.size() - std::string_view(".asc").size());
  std::erase_if(name, [](char c) { return c == '-' || c == '.'; });
  return name;
});

TEST(RealLibraryRecords, CarrierV95) {
  test::TReading t;
  ASSERT_TRUE(t.reader.Load(t.model, test::RealFixture("carrier-v9.5-basic.asc")));
  const TPADSFootPrint* connector = t.model.Board.FindDecal("LSHM-130-XX.X-XX-DV-A-S");
  ASSERT_NE(connector, nullptr);
  EXPECT_EQ(connector->Units, PadsUnits::Basic);  // the M letter does not scale a BASIC file
  ASSERT_EQ(connector->Pins.Count(), 64);
  EXPECT_EQ(connector->TerminalName(1), "1");
  EXPECT_EQ(connector->TerminalName(61), "G1");
  EXPECT_EQ(connector->TerminalName(63), "MH1");
  EXPECT_EQ(connector->GetPin(62)->X, 12750000);
  // PAD 0: -2 450000 RF 90.000 2250000 0 0 0 N
  const TPadStack* defaults = connector->FindPadStackForPin(0);
  ASSERT_NE(defaults, nullptr);
  const TPad& finger = *defaults->GetPad(0);
  EXPECT_EQ(finger.Shape, PadShape::RF);
  EXPECT_EQ(finger.Rotation, 90);
  EXPECT_EQ(finger.Length, 2250000);
  EXPECT_EQ(finger.CornerRadius, 0);
  EXPECT_EQ(finger.Plated, 0);

  // -2 3000000 OF 90.000 6000000 0 1333500 P 90.000 4200000 0
  const TPADSFootPrint* power = t.model.Board.FindDecal("POWER");
  ASSERT_NE(power, nullptr);
  const TPad& slotted = *power->FindPadStackForPin(0)->GetPad(0);
  EXPECT_EQ(slotted.Shape, PadShape::OF);
  EXPECT_EQ(slotted.Drill, 1333500);
  EXPECT_EQ(slotted.Plated, 1);
  EXPECT_TRUE(slotted.HasSlot());
  EXPECT_EQ(slotted.SlotRotation, 90);
  EXPECT_EQ(slotted.SlotLength, 4200000);
  EXPECT_EQ(slotted.SlotOffset, 0);

  const TPADSPartType* type = t.model.Board.FindPartType("LSHM-130-XX.X-XX-DV-A-S");
  ASSERT_NE(type, nullptr);
  ASSERT_EQ(type->Gates.size(), 1U);
  ASSERT_EQ(type->Gates[0].Pins.size(), 62U);
  EXPECT_EQ(type->Gates[0].Pins[61].Pin, "G2");
  const TPadsPart* jm3 = t.model.Board.Parts.Find("JM3");
  ASSERT_NE(jm3, nullptr);
  EXPECT_EQ(jm3->Rotation, 270);
  EXPECT_EQ(jm3->Glued, 1);
  EXPECT_EQ(jm3->Mirrored, 1);
  EXPECT_EQ(jm3->PadName(63), "MH1");
}

TEST(RealLibraryRecords, DockAndSubCornerRadii) {
  test::TReading dock;
  ASSERT_TRUE(dock.reader.Load(dock.model, test::RealFixture("dock-v9.5-250l.asc")));
  const TPADSFootPrint* r0402 = dock.model.Board.FindDecal("R0402");
  ASSERT_NE(r0402, nullptr);
  const TPad& rounded = *r0402->FindPadStackForPin(0)->GetPad(0);  // -2 762000 S 150000 0 N
  EXPECT_EQ(rounded.Shape, PadShape::S);
  EXPECT_EQ(rounded.Width, 762000);
  EXPECT_EQ(rounded.CornerRadius, 150000);
  EXPECT_EQ(rounded.Drill, 0);
  EXPECT_EQ(rounded.Plated, 0);

  test::TReading sub;
  ASSERT_TRUE(sub.reader.Load(sub.model, test::RealFixture("sub-v10-250l.asc")));
  const TPADSFootPrint* c0201 = sub.model.Board.FindDecal("C0201");
  ASSERT_NE(c0201, nullptr);
  const TPadStack& stack = *c0201->GetPadStack(0);
  const TPad* paste = stack.FindPad(121);  // 121 540000 S 44958: a row of a documentation layer, kept
  ASSERT_NE(paste, nullptr);
  EXPECT_EQ(paste->Shape, PadShape::S);
  EXPECT_EQ(paste->CornerRadius, 44958);
}

TEST(RealLibraryRecords, DaughterboardsV2005) {
  test::TReading t;
  ASSERT_TRUE(t.reader.Load(t.model, test::RealFixture("daughterboards-v2005-250l.asc")));
  // TYPE@DECAL, and an alternate decal by its position in the type's list.
  const TPadsPart* s1 = t.model.Board.Parts.Find("S1");
  ASSERT_NE(s1, nullptr);
  EXPECT_EQ(s1->PartTypeName, "RESET@SSW2RP_008000010");
  EXPECT_EQ(t.model.Board.DecalNameForPart(*s1), "SSW2RP_008000010");
  const TPadsPart* m1 = t.model.Board.Parts.Find("M1");
  ASSERT_NE(m1, nullptr);
  EXPECT_EQ(m1->AltDecalIndex, 1);
  EXPECT_EQ(t.model.Board.DecalNameForPart(*m1), "HOLE_3.175_PAD");
  // V2005 terminals have no names.
  const TPADSFootPrint* decal = t.model.Board.FindDecalForPart(*m1);
  ASSERT_NE(decal, nullptr);
  EXPECT_EQ(decal->TerminalName(1), "");

  const TPADSPartType* flash = t.model.Board.FindPartType("M25P128VME6");
  ASSERT_NE(flash, nullptr);
  EXPECT_EQ(flash->DecalNames, "MLP8");
  EXPECT_EQ(flash->Family, "QFP");
  ASSERT_EQ(flash->Gates.size(), 1U);
  ASSERT_EQ(flash->Gates[0].Pins.size(), 8U);
  EXPECT_EQ(flash->Gates[0].Pins[4].Pin, "8");
  EXPECT_EQ(flash->Gates[0].Pins[4].Type, "S");
  EXPECT_EQ(flash->Gates[0].Pins[4].Function, "VCC");
}

}  // namespace
}  // namespace kestrane
