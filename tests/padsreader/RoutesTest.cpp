#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "padsreader/ReaderTestSupport.h"

namespace kestrane {
namespace {

using test::Crlf;

// A reading whose board already holds the parts U1, U2 and R5 and the via VIA_STD, as the *PART* and
// *VIA* sections would have left them.
struct TRouteReading : test::TReading {
  explicit TRouteReading(int32_t major, int32_t minor = -1, bool withParts = true) {
    SetPowerPcb(major, minor);
    if (withParts) {
      for (const char* p : {"U1", "U2", "R5"}) model.Board.Parts.AddPadsItemObject(p, std::make_unique<TPadsPart>(&model.Board));
    }
    auto via = std::make_unique<TPadsVia>(&model.Board);
    via->Name = "VIA_STD";
    model.Board.Vias.AddPadsItemObject("VIA_STD", std::move(via));
  }
  const TPadsSignal* Signal(std::string_view name) const { return model.Board.FindSignal(name); }
};

TEST(Routes, NewerCornerLayouts) {
  TRouteReading t(3, 5);
  t.Sections(Crlf({"*ROUTE*", "", "*SIGNAL* GND 12 0 1.5 2.5 3 4 5", "U1.1 .REUSE. inst sig U2.3 word 7 8",
                   "1000 2000 1 12 0", "1100 2000 2 12 0 VIA_STD", "1200 2000 6 10 0 CW THERMAL",
                   "1300 2000 1 10 0 TEARDROP P 10 20 pw N 15 25 nw JUMPER J1 S",
                   "1400 2000 1 10 0 TEARDROP N 1 2", "1500 2000 1 0 0 .REUSE. i2 s2", "U2.3 R5.1", "5 5 40 1 0",
                   "*END*"}));
  const TPadsSignal* gnd = t.Signal("GND");
  ASSERT_NE(gnd, nullptr);
  ASSERT_EQ(gnd->Connections.Count(), 2);
  const TPadsPinPairConnection& c = *gnd->GetConnection(0);
  EXPECT_EQ(c.PinA, "U1.1");
  EXPECT_EQ(c.PinB, "U2.3");
  EXPECT_EQ(c.ReuseField1(), "inst");
  EXPECT_EQ(c.ReuseField2(), "sig");
  EXPECT_EQ(c.ConnectionWord, "word");
  EXPECT_EQ(c.ConnectionNumber1, 7);
  EXPECT_EQ(c.ConnectionNumber2, 8);
  EXPECT_EQ(c.SignalWidth, 12);
  EXPECT_EQ(c.SignalNum1, 1.5);
  EXPECT_EQ(c.SignalNum2, 2.5);
  EXPECT_EQ(c.SignalInt2, 3);
  EXPECT_EQ(c.SignalInt4, 5);
  ASSERT_EQ(c.Segments.Count(), 6);
  const TPadsTrackOrArc& s0 = *c.GetSegment(0);
  EXPECT_EQ(s0.X, 1000);
  EXPECT_EQ(s0.Layer, 1);
  EXPECT_EQ(s0.Width, 12);
  EXPECT_EQ(c.GetSegment(1)->ViaName, "VIA_STD");
  const TPadsTrackOrArc& arc = *c.GetSegment(2);
  EXPECT_EQ(arc.ArcDirection, "CW");
  EXPECT_EQ(arc.Thermal, 1);
  const TPadsTrackOrArc& td = *c.GetSegment(3);
  EXPECT_EQ(td.Teardrop, 1);
  EXPECT_EQ(td.TeardropP, 1);
  EXPECT_EQ(td.TeardropPValue1(), 10);
  EXPECT_EQ(td.TeardropPValue2(), 20);
  EXPECT_EQ(td.TeardropPWord(), "pw");
  EXPECT_EQ(td.TeardropN, 1);
  EXPECT_EQ(td.TeardropNValue1(), 15);
  EXPECT_EQ(td.TeardropNValue2(), 25);
  EXPECT_EQ(td.TeardropNWord(), "nw");
  EXPECT_EQ(td.JumperName(), "J1");
  EXPECT_EQ(td.JumperEnd(), "S");
  const TPadsTrackOrArc& tdn = *c.GetSegment(4);
  EXPECT_EQ(tdn.TeardropP, 0);
  EXPECT_EQ(tdn.TeardropN, 1);
  EXPECT_EQ(tdn.TeardropNValue2(), 2);
  EXPECT_EQ(c.GetSegment(5)->ReuseField1(), "i2");
  EXPECT_EQ(t.model.HasTeardrops, 1);
  EXPECT_EQ(t.model.Board.MaxLayer, 6);  // layer 40 of the last corner does not count
  EXPECT_EQ(gnd->GetConnection(1)->GetSegment(0)->Layer, 40);
  EXPECT_EQ(gnd->GetConnection(1)->SignalWidth, 12);
  EXPECT_TRUE(t.Errors().empty());
  EXPECT_TRUE(t.HasEvent("Loading Signal: GND"));
  EXPECT_TRUE(t.HasEvent("Loaded connection list for signal:GND"));
  EXPECT_TRUE(t.HasEvent("Loaded segment/track list for connection from pin: U1.1 to pin: U2.3"));
  EXPECT_TRUE(t.HasEvent("Loaded connection header information from line: 5"));
  EXPECT_TRUE(t.HasEvent("For signal: GND"));
  EXPECT_TRUE(t.HasEvent("Loaded connection segment/track from line:6"));
}

TEST(Routes, UnknownViaNameOfAVersion2File) {
  TRouteReading t(2);
  t.Sections(Crlf({"*ROUTE*", "*SIGNAL* A 10 0", "U1.1 U2.1", "1000 2000 1 12 0 VIA_STD", "1000 2000 1 12 0 VIA_X",
                   "*END*"}));
  const TPadsPinPairConnection& c = *t.Signal("A")->GetConnection(0);
  ASSERT_EQ(c.Segments.Count(), 2);
  EXPECT_EQ(c.GetSegment(0)->ViaName, "VIA_STD");
  EXPECT_EQ(c.GetSegment(1)->ViaName, "");
  EXPECT_EQ(t.Errors(), (std::vector<std::string>{"Error in line: 5", "Unknown via name: VIA_X"}));
}

TEST(Routes, OlderLayoutWithLayerLetters) {
  TRouteReading t(2);
  t.Sections(Crlf({"*ROUTE*", "*SIGNAL* A 10 0", "U1.1 U2.1", "100 100 T3 8", "200 100", "300 100 VIA_STD b1",
                   "400 100 Q", "*SIGNAL* B 10 0", "U2.2 R5.2", "0 0", "*END*"}));
  const TPadsPinPairConnection& c = *t.Signal("A")->GetConnection(0);
  ASSERT_EQ(c.Segments.Count(), 4);
  EXPECT_EQ(c.GetSegment(0)->Layer, 3);
  EXPECT_EQ(c.GetSegment(0)->Width, 8);
  EXPECT_EQ(c.GetSegment(0)->LayerLetter, 'T');
  EXPECT_EQ(c.GetSegment(0)->LayerByLetter, 1);
  EXPECT_EQ(c.GetSegment(1)->Layer, 3);  // the last layer named carries on
  EXPECT_EQ(c.GetSegment(1)->LayerByLetter, 0);
  EXPECT_EQ(c.GetSegment(2)->ViaName, "VIA_STD");
  EXPECT_EQ(c.GetSegment(2)->Layer, 1);
  EXPECT_EQ(c.GetSegment(2)->LayerLetter, 'B');
  EXPECT_EQ(c.GetSegment(3)->Layer, 1);
  EXPECT_EQ(t.Signal("B")->GetConnection(0)->GetSegment(0)->Layer, 1);  // also into the next signal
  EXPECT_EQ(t.Errors(), (std::vector<std::string>{"Error in line: 7",
                                                  "Can't load layer data for net segment in connection:U1.1 to pin U2.1",
                                                  "TokenValue: Q"}));
}

TEST(Routes, SignalNamedTwiceIsOneSignal) {
  TRouteReading t(3, 5);
  t.Sections(Crlf({"*ROUTE*", "*SIGNAL* N1 10 0", "U1.1 U2.1", "0 0 1 10 0", "*SIGNAL* n1 10 0", "U1.2 U2.2",
                   "0 0 1 10 0", "*END*"}));
  ASSERT_EQ(t.model.Board.Signals.Count(), 1);
  const TPadsSignal& s = *t.Signal("N1");
  ASSERT_EQ(s.Connections.Count(), 2);
  EXPECT_EQ(s.GetConnection(1)->PinA, "U1.2");
  EXPECT_EQ(t.Count(MessageKind::LoadEvent, "Loading Signal: N1"), 1u);
}

TEST(Routes, RouteBeforeAnyPartFindsNoConnection) {
  TRouteReading t(3, 5, false);
  t.Sections(Crlf({"*ROUTE*", "*SIGNAL* N1 10 0", "U1.1 U2.1", "0 0 1 10 0", "*END*"}));
  ASSERT_NE(t.Signal("N1"), nullptr);
  EXPECT_EQ(t.Signal("N1")->Connections.Count(), 0);
  EXPECT_TRUE(t.Errors().empty());
}

TEST(Routes, ConnectionSectionAfterRouteUsesTheSameGrammar) {
  TRouteReading t(3, 5);
  t.Sections(Crlf({"*ROUTE*", "*SIGNAL* N1 10 0", "U1.1 U2.1", "0 0 1 10 0", "*CONNECTION*", "*SIGNAL* N2 10 0",
                   "U1.5 U2.5", "*END*"}));
  ASSERT_NE(t.Signal("N2"), nullptr);
  EXPECT_EQ(t.Signal("N2")->Connections.Count(), 1);
  EXPECT_EQ(t.Count(MessageKind::LoadEvent, "Finished *ROUTE* section."), 1u);
}

TEST(Routes, PinReferencesIgnoreCaseAndTakeLongAndNumericNames) {
  TRouteReading t(3, 5);
  for (const char* p : {"LONG_PART_NAME_12345", "42"}) {
    t.model.Board.Parts.AddPadsItemObject(p, std::make_unique<TPadsPart>(&t.model.Board));
  }
  t.Sections(Crlf({"*ROUTE*", "*SIGNAL* N1 10 0", "long_part_name_12345.1 u1.2", "0 0 1 10 0", "42.1 r5.1",
                   "5 5 1 10 0", "LONG_PART_NAME_1234.1 U2.1", "*END*"}));
  const TPadsSignal& s = *t.Signal("N1");
  ASSERT_EQ(s.Connections.Count(), 2);
  EXPECT_EQ(s.GetConnection(0)->PinA, "long_part_name_12345.1");
  EXPECT_EQ(s.GetConnection(1)->PinA, "42.1");
  // A designator that names no part starts no connection: its line is read as a corner, and fails.
  EXPECT_EQ(s.GetConnection(1)->Segments.Count(), 1);
}

TEST(Routes, BadCornersAndConnectionHeaders) {
  TRouteReading t(3, 5);
  t.Sections(Crlf({"*ROUTE*", "*SIGNAL* N1 10 0", "U1.1 U2.1", "0 0 1 10 0", "x 0 1 10 0", "5 5 1 10 0",
                   "U1.2 U2.2 word bad", "7 7 1 10 0", "*END*"}));
  const TPadsSignal& s = *t.Signal("N1");
  ASSERT_EQ(s.Connections.Count(), 1);
  EXPECT_EQ(s.GetConnection(0)->Segments.Count(), 2);
  EXPECT_TRUE(t.HasError("Bad connection/track data."));
  EXPECT_TRUE(t.HasError("Error loading connection list for connection from pin: U1.1 to pin: U2.1"));
  EXPECT_TRUE(t.HasError("Bad  connection header information for signal: N1"));
  EXPECT_TRUE(t.HasError("Error loading connection list for signal: N1"));
  EXPECT_TRUE(t.HasError("Errors encountered while processing of *ROUTE* section."));
}

}  // namespace
}  // namespace kestrane
