// Decals, part types and parts as the releases after V3.5 write them: the pad rows of each release, the
// terminal names, the gate and signal pin blocks, the part line. Each case is a whole small file with the
// header of its release, so the reader takes the dialect from the header as it does for real files.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "padsreader/ReaderTestSupport.h"

namespace kestrane {
namespace {

std::string Header(const char* version, const char* units = "BASIC", bool layers250 = false) {
  return std::string("!PADS-POWERPCB-") + version + "-" + units + (layers250 ? "-250L" : "") +
         "! DESIGN DATABASE ASCII FILE 1.0\n";
}

std::vector<std::string> RecordErrors(const test::TReading& t) {
  std::vector<std::string> errors = t.Errors();
  std::erase_if(errors, [](const std::string& e) {
    return e.rfind("Errors encountered while processing of", 0) == 0 || e.rfind("Some data might be", 0) == 0;
  });
  return errors;
}

// ---- Pad rows: one decal with one terminal and a default stack of the one row.

struct PadRowCase {
  const char* what;
  std::string header;
  const char* row;
  int32_t layer;
  uint8_t shape;
  double drill;
  uint8_t plated;
  double corner;
  double slotRotation, slotLength, slotOffset;
  double rotation = 0, length = 0, offset = 0;  // OF and RF only
  double inner = 0;
  bool trailerWarning = false;
};

const std::vector<PadRowCase>& PadRows() {
  static const std::vector<PadRowCase> cases = {
      {"V4 rounded finger with drill", Header("V4.0", "MILS"), "-2 60 RF 0 120 5 30 N", -2, PadShape::RF, 30, 0, 0,
       0, 0, 0, 0, 120, 5},
      {"V5 round drill, not plated", Header("V5.0"), "-2 60 R 35 N", -2, PadShape::R, 35, 0, 0, 0, 0, 0},
      {"V5 explicitly plated", Header("V5.0", "METRIC"), "-2 1.5 R 0.8 P", -2, PadShape::R, 0.8, 1, 0, 0, 0, 0},
      {"V2005 mounting hole", Header("V2005.0"), "-2 0 R 2250000 N", -2, PadShape::R, 2250000, 0, 0, 0, 0, 0},
      {"V2005 250-layer mask row", Header("V2005.0", "BASIC", true), "121 450000 OF 0.000 1800000 0", 121,
       PadShape::OF, 0, 1, 0, 0, 0, 0, 0, 1800000, 0},
      {"V2005 square: the number is the drill", Header("V2005.0"), "-2 1500000 S 450000", -2, PadShape::S,
       450000, 1, 0, 0, 0, 0},
      {"V9.4 square: corner, then drill and plating", Header("V9.4"), "-2 1828800 S 190500 0 N", -2,
       PadShape::S, 0, 0, 190500, 0, 0, 0},
      {"V9.5 square: a negative corner is a chamfer", Header("V9.5"), "-2 100 S -20 35 P", -2, PadShape::S, 35,
       1, -20, 0, 0, 0},
      {"V9.5 inner square with the corner only", Header("V9.5"), "-1 0 S 0", -1, PadShape::S, 0, 1, 0, 0, 0, 0},
      {"V9.0 square with two numbers: corner and drill", Header("V9.0"), "-2 100 S 10 0 N", -2, PadShape::S, 0,
       0, 10, 0, 0, 0},
      {"V9.0 square with one number: the drill", Header("V9.0"), "-2 100 S 35", -2, PadShape::S, 35, 1, 0, 0, 0,
       0},
      {"V5 annular: inner diameter, then the drill", Header("V5.0"), "-2 60 A 20 35", -2, PadShape::A, 35, 1, 0,
       0, 0, 0, 0, 0, 0, 20},
      {"V5 finger with drill", Header("V5.0", "MILS"), "-2 60 OF 90 120 10 35 N", -2, PadShape::OF, 35, 0, 0, 0,
       0, 0, 90, 120, 10},
      {"V3.5 finger: no drill read, as before", Header("V3.5", "MILS"), "-2 60 OF 90 120 10 35 N", -2,
       PadShape::OF, 0, 1, 0, 0, 0, 0, 90, 120, 10},
      {"V9.5 finger with a slot after the plating", Header("V9.5"),
       "-2 2895600 OF 0.000 10500000 0 1350000 P 0.000 9000000 0", -2, PadShape::OF, 1350000, 1, 0, 0, 9000000,
       0, 0, 10500000, 0},
      {"V9.5 finger with a drill 0 and nothing more", Header("V9.5", "BASIC", true), "-2 1219200 OF 90.000 1371600 0 0",
       -2, PadShape::OF, 0, 1, 0, 0, 0, 0, 90, 1371600, 0},
      {"V2007 rounded finger: drill, no corner", Header("V2007.0"), "-2 1943100 RF 0.000 2247900 0 0 N", -2,
       PadShape::RF, 0, 0, 0, 0, 0, 0, 0, 2247900, 0},
      {"V9.5 rounded finger: corner before the drill", Header("V9.5"), "-2 450000 RF 90.000 1275000 0 75000 0",
       -2, PadShape::RF, 0, 1, 75000, 0, 0, 0, 90, 1275000, 0},
      {"V10 rounded finger: corner, drill, plating, slot", Header("V10.0", "BASIC", true),
       "-2 2399995 RF 0 2399995 0 0 1499997 P 90 3000000 150", -2, PadShape::RF, 1499997, 1, 0, 90, 3000000, 150,
       0, 2399995, 0},
      {"VX reads as V10", Header("VX.1"), "-2 450000 RF 90 2250000 0 -5000 0 N", -2, PadShape::RF, 0, 0, -5000,
       0, 0, 0, 90, 2250000, 0},
      {"V10 250-layer paste row kept with its corner", Header("V10.0", "BASIC", true), "121 540000 S 44958", 121,
       PadShape::S, 0, 1, 44958, 0, 0, 0},
      {"V9.5 documentation row of a 30-layer file", Header("V9.5"), "21 675000 RF 0.000 2175000 0 0", 21,
       PadShape::RF, 0, 1, 0, 0, 0, 0, 0, 2175000, 0},
      {"V9.5 anti-pad", Header("V9.5"), "-1 2925000 RA", -1, PadShape::RA, 0, 1, 0, 0, 0, 0},
      {"V9.5 fields past the known ones", Header("V9.5"), "-2 60 R 35 P 7 8", -2, PadShape::R, 35, 1, 0, 0, 0, 0,
       0, 0, 0, 0, true},
  };
  return cases;
}

class PadRowTest : public ::testing::TestWithParam<size_t> {};

TEST_P(PadRowTest, Row) {
  const PadRowCase& c = PadRows()[GetParam()];
  SCOPED_TRACE(c.what);
  test::TReading t;
  const std::string text = c.header + "*PARTDECAL*\nDEC M 0 0 0 1 1 0 0\nT0 0 0 0\nPAD 0 1\n" + c.row + "\n*END*\n";
  ASSERT_TRUE(t.Load(text));
  EXPECT_EQ(RecordErrors(t), std::vector<std::string>{});
  const TPADSFootPrint* decal = t.model.Board.FindDecal("DEC");
  ASSERT_NE(decal, nullptr);
  ASSERT_EQ(decal->PadStacks.Count(), 1);
  const TPad* pad = decal->GetPadStack(0)->GetPad(0);
  ASSERT_NE(pad, nullptr);
  EXPECT_EQ(pad->Layer, c.layer);
  EXPECT_EQ(pad->Shape, c.shape);
  EXPECT_EQ(pad->Drill, c.drill);
  EXPECT_EQ(pad->Plated, c.plated);
  EXPECT_EQ(pad->CornerRadius, c.corner);
  EXPECT_EQ(pad->SlotRotation, c.slotRotation);
  EXPECT_EQ(pad->SlotLength, c.slotLength);
  EXPECT_EQ(pad->SlotOffset, c.slotOffset);
  EXPECT_EQ(pad->HasSlot(), c.slotLength != 0);
  EXPECT_EQ(pad->InnerDiameter, c.inner);
  if (c.shape == PadShape::OF || c.shape == PadShape::RF) {
    EXPECT_EQ(pad->Rotation, c.rotation);
    EXPECT_EQ(pad->Length, c.length);
    EXPECT_EQ(pad->Offset, c.offset);
  } else {
    EXPECT_EQ(pad->Length, pad->Width);
  }
  EXPECT_EQ(t.Warnings().size(), c.trailerWarning ? 1U : 0U);
  if (c.trailerWarning) {
    EXPECT_EQ(t.Warnings().front(),
              "Unknown fields at the end of a pad row record passed, line: 6 (reported once for this kind).");
  }
}

INSTANTIATE_TEST_SUITE_P(Releases, PadRowTest, ::testing::Range<size_t>(0, PadRows().size()));

// Thermal rows keep the decal order (angle, outer size, spoke width, spokes) in every release, and a file
// reports rows with unknown fields once, keeping each.
TEST(ModernPadRows, ThermalsAndOneTrailerWarningPerFile) {
  test::TReading t;
  ASSERT_TRUE(t.Load(Header("V9.5") +
                     "*PARTDECAL*\nDEC M 0 0 0 1 2 0 0\nT0 0 0 0\nPAD 0 2\n-1 2325000 RT 45.000 2925000 375000 4\n"
                     "-2 60 R 35 P 7\nPAD 1 1\n-2 60 S 0 35 N 9\n*END*\n"));
  const TPADSFootPrint* decal = t.model.Board.FindDecal("DEC");
  ASSERT_NE(decal, nullptr);
  ASSERT_EQ(decal->PadStacks.Count(), 2);
  const TPad& thermal = *decal->GetPadStack(0)->GetPad(0);
  EXPECT_EQ(thermal.Shape, PadShape::RT);
  EXPECT_EQ(thermal.ThermalRotation, 45);
  EXPECT_EQ(thermal.Length, 2925000);
  EXPECT_EQ(thermal.SpokeWidth, 375000);
  EXPECT_EQ(thermal.SpokeCount, 4);
  EXPECT_EQ(decal->GetPadStack(1)->PinNumber, 1);
  EXPECT_EQ(decal->GetPadStack(1)->GetPad(0)->Plated, 0);
  EXPECT_EQ(t.Warnings(), std::vector<std::string>{
                              "Unknown fields at the end of a pad row record passed, line: 7 (reported once for this kind)."});
}

// ---- Terminals, and the names connections give the pins.

struct TerminalCase {
  const char* what;
  std::string header;
  std::vector<std::string> names;  // of the two terminals
};

class TerminalTest : public ::testing::TestWithParam<TerminalCase> {};

TEST_P(TerminalTest, NamesKeptFromTheirRelease) {
  const TerminalCase& c = GetParam();
  test::TReading t;
  ASSERT_TRUE(t.Load(c.header +
                     "*PARTDECAL*\nDEC M 0 0 0 2 1 0 0\nT12750000 -1275000 12750000 -1275000 MH1\n"
                     "T-5625000 2850000 -5625000 2850000 G2\nPAD 0 1\n-2 60 R\n"
                     "*PARTTYPE*\nTYPE DEC UND 0 0 0 0 Y\n"
                     "*PART*\nP1 TYPE 0 0 0.000 U N 0 -1 0 -1 0\n*END*\n"));
  EXPECT_EQ(RecordErrors(t), std::vector<std::string>{});
  const TPADSFootPrint* decal = t.model.Board.FindDecal("DEC");
  ASSERT_NE(decal, nullptr);
  ASSERT_EQ(decal->Pins.Count(), 2);
  EXPECT_EQ(decal->GetPin(0)->X, 12750000);
  EXPECT_EQ(decal->GetPin(1)->Y2, 2850000);
  EXPECT_EQ(decal->GetPin(1)->PinNumber, 2);
  const TPadsPart* part = t.model.Board.Parts.Find("P1");
  ASSERT_NE(part, nullptr);
  for (int n = 1; n <= 2; ++n) {
    EXPECT_EQ(decal->TerminalName(n), c.names[n - 1]) << n;
    // The part type lists no pin names: connections know the pin by the terminal's own name.
    EXPECT_EQ(part->PadName(n), c.names[n - 1]) << n;
  }
  EXPECT_EQ(decal->TerminalName(3), "");
  EXPECT_TRUE(t.Warnings().empty());
}

INSTANTIATE_TEST_SUITE_P(Releases, TerminalTest,
                         ::testing::Values(TerminalCase{"V2005", Header("V2005.0"), {"", ""}},
                                           TerminalCase{"V5", Header("V5.0", "MILS"), {"", ""}},
                                           TerminalCase{"V2007", Header("V2007.0"), {"MH1", "G2"}},
                                           TerminalCase{"V9.5", Header("V9.5"), {"MH1", "G2"}},
                                           TerminalCase{"V10 250L", Header("V10.0", "BASIC", true), {"MH1", "G2"}}),
                         [](const auto& info) {
                           std::string name = info.param.what;
                           std::erase_if(name, [](char ch) { return ch == '.' || ch == ' '; });
                           return name;
                         });

// The part type's pin names come first; the terminal name fills in only where it lists none.
TEST(ModernTerminals, PartTypePinNamesComeFirst) {
  test::TReading t;
  ASSERT_TRUE(t.Load(Header("V9.5") +
                     "*PARTDECAL*\nLED M 0 0 0 2 1 0 0\nT-645000 0 -645000 0 1\nT645000 0 645000 0 2\nPAD 0 1\n-2 60 R\n"
                     "*PARTTYPE*\nLED LED DIO 1 0 1 0 Y\nG 0 2\n1.0.U.K 2.0.U.A\nK\n"
                     "*PART*\nD1 LED 0 0 0.000 U N 0 -1 0 -1 0\n*END*\n"));
  const TPadsPart* part = t.model.Board.Parts.Find("D1");
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(part->PadName(1), "K");
  EXPECT_EQ(part->PadName(2), "2");
}

// Numbers past an int32 where the model keeps one (gate and pin swap groups, a font's height and descent)
// are passed, not cast: the sanitizer build stops on an undefined conversion (found by fuzzing).
TEST(ModernTerminals, NumbersPastAnInt32AreNotCast) {
  test::TReading t;
  ASSERT_TRUE(t.Load(Header("V9.5") +
                     "*PARTDECAL*\nLED M 0 0 0 2 1 1 0\nT-645000 0 -645000 0 1\nT645000 0 645000 0 2\n"
                     "VALUE 0 0 0.000 1 100 10 N LEFT DOWN 0\nRegular,H=1e40,D=-1e40 Arial\nText\nPAD 0 1\n-2 60 R\n"
                     "*PARTTYPE*\nLED LED DIO 1 0 1 0 Y\nG 1e30 2\n1.9e99.U.K 2.nan.U.A\nK\n"
                     "*PART*\nD1 LED 0 0 0.000 U N 0 -1 0 -1 0\n*END*\n"));
  const TPADSPartType* type = t.model.Board.PartTypes.Find("LED");
  ASSERT_NE(type, nullptr);
  ASSERT_FALSE(type->Gates.empty());
  EXPECT_EQ(type->Gates[0].Pins.size(), 2u);
}

// A terminal line with more than the name keeps the terminal and its name, with one warning a file.
TEST(ModernTerminals, FieldsAfterTheNameArePassed) {
  test::TReading t;
  ASSERT_TRUE(t.Load(Header("V10.0") +
                     "*PARTDECAL*\nDEC M 0 0 0 2 1 0 0\nT0 0 0 0 A1 7 8\nT1 0 1 0 A2 9\nPAD 0 1\n-2 60 R\n*END*\n"));
  EXPECT_EQ(RecordErrors(t), std::vector<std::string>{});
  const TPADSFootPrint* decal = t.model.Board.FindDecal("DEC");
  ASSERT_NE(decal, nullptr);
  EXPECT_EQ(decal->TerminalName(1), "A1");
  EXPECT_EQ(decal->TerminalName(2), "A2");
  EXPECT_EQ(t.Warnings(), std::vector<std::string>{
                              "Unknown fields at the end of a terminal record passed, line: 4 (reported once for this kind)."});
}

// ---- Part types.

TEST(ModernPartTypes, BothHeaderFormsWithGatesSignalPinsAndPinNames) {
  test::TReading t;
  ASSERT_TRUE(t.Load(Header("V2005.0") +
                     "*PARTTYPE*\n"
                     "M25P128VME6 MLP8 I QFP  1   1   0     0 Y\n"
                     "G 0 8\n"
                     "6.0.L.C 5.0.L.D 2.0.L.Q 1.0.L.\\S 8.0.S.VCC 3.0.S.\\W\\/VPP\n"
                     "7.0.S.\\HOLD 4.0.S.VSS\n"
                     "SIGPIN 9 12 GND\n"
                     "CAP0402 0402-C:0402-W M CAP  1   0   2     0 Y\n"
                     "G 0 2\n"
                     "1.1.U 2.1.U\n"
                     "A1 B1\n"
                     "*END*\n"));
  EXPECT_EQ(RecordErrors(t), std::vector<std::string>{});
  const TPADSPartType* flash = t.model.Board.FindPartType("M25P128VME6");
  ASSERT_NE(flash, nullptr);
  EXPECT_EQ(flash->DecalNames, "MLP8");
  EXPECT_EQ(flash->Units, PadsUnits::Mils);
  EXPECT_EQ(flash->Family, "QFP");
  EXPECT_EQ(flash->GateCount, 1);
  EXPECT_EQ(flash->SignalPinCount, 1);
  ASSERT_EQ(flash->Gates.size(), 1U);
  const TPadsGate& gate = flash->Gates[0];
  EXPECT_EQ(gate.Kind, 'G');
  EXPECT_EQ(gate.Swap, 0);
  ASSERT_EQ(gate.Pins.size(), 8U);
  EXPECT_EQ(gate.Pins[0].Pin, "6");
  EXPECT_EQ(gate.Pins[0].Type, "L");
  EXPECT_EQ(gate.Pins[0].Function, "C");
  EXPECT_EQ(gate.Pins[5].Function, "\\W\\/VPP");
  EXPECT_EQ(gate.Pins[7].Pin, "4");
  EXPECT_EQ(gate.Pins[7].Function, "VSS");
  ASSERT_EQ(flash->SignalPins.size(), 1U);
  EXPECT_EQ(flash->SignalPins[0].Pin, "9");
  EXPECT_EQ(flash->SignalPins[0].Width, "12");
  EXPECT_EQ(flash->SignalPins[0].Signal, "GND");

  const TPADSPartType* cap = t.model.Board.FindPartType("CAP0402");
  ASSERT_NE(cap, nullptr);
  EXPECT_EQ(cap->Units, PadsUnits::Metric);
  ASSERT_EQ(cap->Gates.size(), 1U);
  EXPECT_EQ(cap->Gates[0].Pins[1].Pin, "2");
  EXPECT_EQ(cap->Gates[0].Pins[1].Swap, 1);
  EXPECT_EQ(cap->Gates[0].Pins[1].Type, "U");
  EXPECT_EQ(cap->Gates[0].Pins[1].Function, "");
  EXPECT_EQ(cap->PinName(2), "B1");
}

TEST(ModernPartTypes, HeaderWithoutUnitsLetter) {
  test::TReading t;
  ASSERT_TRUE(t.Load(Header("V9.5") +
                     "*PARTTYPE*\n"
                     "LED LED:LED-S:0805 DIO 1 1 2 0 Y\n"
                     "G 0 2\n"
                     "K.0.U. A.0.U.\n"
                     "SIGPIN 3 GND\n"
                     "K A\n"
                     "*END*\n"));
  EXPECT_EQ(RecordErrors(t), std::vector<std::string>{});
  const TPADSPartType* led = t.model.Board.FindPartType("LED");
  ASSERT_NE(led, nullptr);
  EXPECT_EQ(led->DecalNames, "LED:LED-S:0805");
  EXPECT_EQ(led->Family, "DIO");
  EXPECT_EQ(led->Flags, 0);
  ASSERT_EQ(led->Gates.size(), 1U);
  EXPECT_EQ(led->Gates[0].Pins[0].Pin, "K");
  EXPECT_EQ(led->Gates[0].Pins[0].Type, "U");
  EXPECT_EQ(led->Gates[0].Pins[0].Function, "");
  ASSERT_EQ(led->SignalPins.size(), 1U);
  EXPECT_EQ(led->SignalPins[0].Pin, "3");
  EXPECT_EQ(led->SignalPins[0].Width, "");
  EXPECT_EQ(led->SignalPins[0].Signal, "GND");
  ASSERT_EQ(led->PinNames.size(), 2U);
  EXPECT_EQ(led->PinName(1), "K");
  EXPECT_EQ(led->PinName(2), "A");
}

// ---- Parts: the part line and the decal each part is placed with.

TEST(ModernParts, PartLineAndDecalChoice) {
  test::TReading t;
  const std::string decal = " M 0 0 0 1 1 0 0\nT0 0 0 0 1\nPAD 0 1\n-2 60 R\n";
  ASSERT_TRUE(t.Load(Header("V2007.0") + "*PARTDECAL*\nLED" + decal + "LED-S" + decal + "0805" + decal +
                     "*PARTTYPE*\nLED LED:LED-S:0805 DIO 0 0 0 0 Y\n"
                     "*PART*\n"
                     "D1 LED 427482000 130873500 0.000 U N 1 -1 0 -1 0\n"
                     "D2 LED@0805 1000 -2000 90.000 G M 0 7 1 3 0\n"
                     "D3 LED 0 0 180.000 U N 0 -1 0 -1 0\n"
                     "*END*\n"));
  EXPECT_EQ(RecordErrors(t), std::vector<std::string>{});
  const TPadsPart* d1 = t.model.Board.Parts.Find("D1");
  const TPadsPart* d2 = t.model.Board.Parts.Find("D2");
  const TPadsPart* d3 = t.model.Board.Parts.Find("D3");
  ASSERT_NE(d1, nullptr);
  ASSERT_NE(d2, nullptr);
  ASSERT_NE(d3, nullptr);
  EXPECT_EQ(d1->X, 427482000);
  EXPECT_EQ(d1->Y, 130873500);
  EXPECT_EQ(d1->AltDecalIndex, 1);
  EXPECT_EQ(d1->ExtraNumber1, -1);
  EXPECT_EQ(d1->ExtraNumber2, 0);
  EXPECT_EQ(d1->ExtraText, "-1");
  EXPECT_EQ(t.model.Board.DecalNameForPart(*d1), "LED-S");
  EXPECT_EQ(d2->Glued, 1);
  EXPECT_EQ(d2->Mirrored, 1);
  EXPECT_EQ(d2->Rotation, 90);
  EXPECT_EQ(d2->ExtraNumber1, 7);
  EXPECT_EQ(d2->ExtraNumber2, 1);
  EXPECT_EQ(d2->ExtraText, "3");
  EXPECT_EQ(t.model.Board.DecalNameForPart(*d2), "0805");
  EXPECT_EQ(t.model.Board.DecalNameForPart(*d3), "LED");
  EXPECT_EQ(t.model.Board.FindDecalForPart(*d1), t.model.Board.FindDecal("LED-S"));
}

// A V9.5 file with every new pad field, terminal names, gates and signal pins, cut after every byte and
// spoilt with binary bytes: each read ends and keeps no more than the whole file gives (the sanitiser
// build checks the memory).
TEST(ModernLibrarySections, CutOrSpoiltFilesEndCleanly) {
  const std::string whole = Header("V9.5") +
                            "*PARTDECAL*\nDEC M 0 0 0 2 2 0 0\nT-50 0 -50 0 A1\nT50 0 50 0 B1\n"
                            "PAD 0 3\n-2 60 OF 90 120 10 35 P 90 80 0\n-1 80 RT 45 100 10 4\n21 70 S -5\n"
                            "PAD 2 2\n-2 60 RF 0 120 0 12 30 N 0 90 5\n0 60 A 20 30 N\n"
                            "*PARTTYPE*\nT1 DEC UND 1 1 2 0 Y\nG 0 2\nA1.0.U.IN B1.0.U.OUT\nSIGPIN B1 10 GND\nIN OUT\n"
                            "*PART*\nU1 T1 0 0 0 U N 0 -1 0 -1 0\n*END*\n";
  {
    test::TReading t;
    ASSERT_TRUE(t.Load(whole));
    EXPECT_EQ(RecordErrors(t), std::vector<std::string>{});
    ASSERT_EQ(t.model.Board.Decals.Count(), 1);
    ASSERT_EQ(t.model.Board.PartTypes.Count(), 1);
    ASSERT_EQ(t.model.Board.Parts.Count(), 1);
    const TPADSFootPrint& decal = *t.model.Board.FindDecal("DEC");
    ASSERT_EQ(decal.PadStacks.Count(), 2);
    const TPad& rounded = *decal.GetPadStack(1)->GetPad(0);
    EXPECT_EQ(rounded.CornerRadius, 12);
    EXPECT_EQ(rounded.Drill, 30);
    EXPECT_EQ(rounded.Plated, 0);
    EXPECT_EQ(rounded.SlotLength, 90);
    EXPECT_EQ(rounded.SlotOffset, 5);
    EXPECT_EQ(decal.GetPadStack(0)->GetPad(2)->CornerRadius, -5);
    EXPECT_EQ(decal.GetPadStack(1)->GetPad(1)->InnerDiameter, 20);
    EXPECT_EQ(t.model.Board.Parts.Find("U1")->PadName(2), "OUT");
  }
  for (size_t cut = 0; cut < whole.size(); ++cut) {
    test::TReading t;
    ASSERT_TRUE(t.Load(std::string_view(whole).substr(0, cut)));
    EXPECT_LE(t.model.Board.Decals.Count(), 1) << cut;
    EXPECT_LE(t.model.Board.PartTypes.Count(), 1) << cut;
    EXPECT_LE(t.model.Board.Parts.Count(), 1) << cut;
  }
  for (size_t at = 0; at < whole.size(); at += 2) {
    for (char bad : {'\0', '\x1a', '\xff', '\r', '\n'}) {
      std::string spoilt = whole;
      spoilt[at] = bad;
      test::TReading t;
      ASSERT_TRUE(t.Load(spoilt));
      EXPECT_LE(t.model.Board.Decals.Count(), 1) << at;
      EXPECT_LE(t.model.Board.Parts.Count(), 1) << at;
    }
  }
}

}  // namespace
}  // namespace kestrane
