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
  // A later release, by its header word.
  explicit TRouteReading(std::string_view header) : TRouteReading(3, 5) { SetHeader(header); }
  const TPadsSignal* Signal(std::string_view name) const { return model.Board.FindSignal(name); }
};

constexpr const char* kV2005 = "!PADS-POWERPCB-V2005.0-BASIC-250L!";
constexpr const char* kV95 = "!PADS-POWERPCB-V9.5-BASIC!";
constexpr const char* kV95L = "!PADS-POWERPCB-V9.5-BASIC-250L!";
constexpr const char* kV10 = "!PADS-POWERPCB-V10.0-BASIC-250L!";
constexpr const char* kV35 = "!PADS-POWERPCB-V3.5-MILS!";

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

struct SignalLineCase {
  const char* header;
  const char* line;
  uint64_t flags;
  int32_t color;
  const char* trailer;
  const char* defaultVia;
  double signalWidth;  // what the older releases read as the default width
};

class SignalLines : public testing::TestWithParam<SignalLineCase> {};

TEST_P(SignalLines, KeepFlagsColourAndComment) {
  const SignalLineCase& c = GetParam();
  TRouteReading t(c.header);
  t.Sections(Crlf({"*ROUTE*", c.line, "U1.1 U2.1", "0 0 1 10 0", "*END*"}));
  ASSERT_EQ(t.model.Board.Signals.Count(), 1);
  const TPadsSignal& signal = *t.model.Board.GetSignal(0);
  ASSERT_EQ(signal.Records.size(), 1u);
  const TPadsSignalRecord& record = signal.Records[0];
  EXPECT_EQ(record.Flags, c.flags);
  EXPECT_EQ(record.Color, c.color);
  EXPECT_EQ(record.Trailer, c.trailer);
  EXPECT_EQ(record.DefaultVia, c.defaultVia);
  ASSERT_EQ(signal.Connections.Count(), 1);
  EXPECT_EQ(signal.GetConnection(0)->SignalWidth, c.signalWidth);
  EXPECT_EQ(signal.GetConnection(0)->Segments.Count(), 1);
  EXPECT_TRUE(t.Errors().empty()) << t.Errors().front();
  EXPECT_TRUE(t.Warnings().empty()) << t.Warnings().front();
}

INSTANTIATE_TEST_SUITE_P(
    Releases, SignalLines,
    testing::Values(SignalLineCase{kV2005, "*SIGNAL* CIC0 2684354560 -2", 2684354560u, -2, "", "", 0},
                    SignalLineCase{kV95, "*SIGNAL* /ADC_CLK0_N 0 -2 ; (All)", 0, -2, "(All)", "", 0},
                    SignalLineCase{kV95L, "*SIGNAL* GND 1283 2 ;(ALL)", 1283, 2, "(ALL)", "", 0},
                    SignalLineCase{kV10, "*SIGNAL* N363767 536870912 -2 ;", 536870912, -2, "", "", 0},
                    SignalLineCase{kV10, "*SIGNAL* P5V 4294967295 3 VIA_STD ; (All)", 4294967295u, 3, "(All)",
                                   "VIA_STD", 0},
                    // An older release with the comment: the values it knows, and the comment kept.
                    SignalLineCase{kV35, "*SIGNAL* A 12 0 ; (All)", 0, 0, "(All)", "", 12}));

TEST(Routes, NetWrittenInSeveralSignalRecords) {
  TRouteReading t(kV95);
  t.Sections(Crlf({"*ROUTE*", "*SIGNAL* GND 1283 2 ; (ALL)", "U1.1 U2.1", "0 0 1 10 0", "5 5 65 10 0",
                   "*SIGNAL* VCC 0 -2 ;", "U1.3 U2.3", "0 0 1 10 0", "*SIGNAL* GND 536870912 -2 ;", "U1.2 U2.2",
                   "0 0 1 10 0", "U2.2 R5.2", "0 0 1 10 0", "*END*"}));
  EXPECT_EQ(t.model.Board.Signals.Count(), 2);
  EXPECT_EQ(SignalRecordCount(t.model.Board), 3);
  const TPadsSignal& gnd = *t.Signal("GND");
  ASSERT_EQ(gnd.Records.size(), 2u);
  EXPECT_EQ(gnd.Records[0].Flags, 1283u);
  EXPECT_EQ(gnd.Records[0].FirstConnection, 0);
  EXPECT_EQ(gnd.Records[1].Flags, 536870912u);
  EXPECT_EQ(gnd.Records[1].FirstConnection, 1);
  ASSERT_EQ(gnd.Connections.Count(), 3);
  EXPECT_EQ(gnd.GetConnection(2)->PinA, "U2.2");
}

// One corner line of a later release, read as the second corner of a connection.
struct CornerCase {
  const char* header;
  const char* line;
  const char* via;
  uint8_t thermal;
  const char* teardropP;  // "-" without a P block, else its flags word
  const char* teardropN;
  const char* jumper;
  const char* jumperEnd;
  const char* arc;
  uint8_t arcCentre;
  const char* reuse;
};

class LaterCorners : public testing::TestWithParam<CornerCase> {};

TEST_P(LaterCorners, ReadEveryFieldOfTheTail) {
  const CornerCase& c = GetParam();
  TRouteReading t(c.header);
  t.Sections(Crlf({"*ROUTE*", "*SIGNAL* A 0 -2", "U1.1 U2.1", "0 0 1 10 0", c.line, "9 9 65 10 0", "*END*"}));
  const TPadsPinPairConnection& connection = *t.Signal("A")->GetConnection(0);
  ASSERT_EQ(connection.Segments.Count(), 3);
  const TPadsTrackOrArc& corner = *connection.GetSegment(1);
  EXPECT_EQ(corner.ViaName, c.via);
  EXPECT_EQ(corner.Thermal, c.thermal);
  EXPECT_EQ(corner.TeardropP != 0, std::string_view(c.teardropP) != "-");
  if (corner.TeardropP != 0) {
    EXPECT_EQ(corner.TeardropPValue1(), 90);
    EXPECT_EQ(corner.TeardropPWord(), c.teardropP);
  }
  EXPECT_EQ(corner.TeardropN != 0, std::string_view(c.teardropN) != "-");
  if (corner.TeardropN != 0) {
    EXPECT_EQ(corner.TeardropNValue2(), 45);
    EXPECT_EQ(corner.TeardropNWord(), c.teardropN);
  }
  EXPECT_EQ(corner.Teardrop, corner.TeardropP != 0 || corner.TeardropN != 0 ? 1 : 0);
  EXPECT_EQ(corner.JumperName(), c.jumper);
  EXPECT_EQ(corner.JumperEnd(), c.jumperEnd);
  EXPECT_EQ(corner.ArcDirection, c.arc);
  EXPECT_EQ(corner.ArcCentre(), c.arcCentre != 0);
  EXPECT_EQ(corner.ReuseField1(), c.reuse);
  EXPECT_EQ(corner.Layer, 1);
  EXPECT_EQ(corner.Width, 304800);
  EXPECT_TRUE(t.Errors().empty()) << t.Errors().front();
  EXPECT_TRUE(t.Warnings().empty()) << t.Warnings().front();
}

INSTANTIATE_TEST_SUITE_P(
    Releases, LaterCorners,
    testing::Values(
        // Via names are kept whether or not the *VIA* section defines them.
        CornerCase{kV95L, "47625000 20574000 1 304800 65792 STANDARDVIA THERMAL  TEARDROP P 90 90  N 90 45",
                   "STANDARDVIA", 1, "", "", "", "", "", 0, ""},
        CornerCase{kV2005, "-125025000 77850000 1 304800 2816  THERMAL  TEARDROP P 90 90 A", "", 1, "A", "-", "", "",
                   "", 0, ""},
        CornerCase{kV2005, "1 2 1 304800 1792 VIA_STD THERMAL TEARDROP P 90 90 A N 90 45 A", "VIA_STD", 1, "A", "A", "",
                   "", "", 0, ""},
        CornerCase{kV10, "-14493621 -2385060 1 304800 1280  THERMAL  TEARDROP N 90 45 CA", "", 1, "-", "CA", "", "", "",
                   0, ""},
        CornerCase{kV10, "1 2 1 304800 0 TEARDROP P 90 90 CA N 90 45 CA", "", 0, "CA", "CA", "", "", "", 0, ""},
        // Jumper ends without the JUMPER word, alone, after a via and after a teardrop.
        CornerCase{kV95, "1 2 1 304800 0 J1 S", "", 0, "-", "-", "J1", "S", "", 0, ""},
        CornerCase{kV95, "1 2 1 304800 0 VIA_STD THERMAL J2 E", "VIA_STD", 1, "-", "-", "J2", "E", "", 0, ""},
        CornerCase{kV2005, "1 2 1 304800 0 TEARDROP P 90 90 A J3 S", "", 0, "A", "-", "J3", "S", "", 0, ""},
        CornerCase{kV95, "1 2 1 304800 0 JUMPER J4 E", "", 0, "-", "-", "J4", "E", "", 0, ""},
        // Arc centres: the direction word, flag 0x1000.
        CornerCase{kV10, "15011400 42153840 1 304800 5632 CW", "", 0, "-", "-", "", "", "CW", 1, ""},
        CornerCase{kV95, "1 2 1 304800 4096 CCW THERMAL", "", 1, "-", "-", "", "", "CCW", 1, ""},
        CornerCase{kV95, "1 2 1 304800 4096", "", 0, "-", "-", "", "", "", 1, ""},
        CornerCase{kV95, "1 2 1 304800 0 VIA_STD .REUSE. inst sig", "VIA_STD", 0, "-", "-", "", "", "", 0, "inst"},
        CornerCase{kV95, "1 2 1 304800 0 THERMAL REUSE inst sig", "", 1, "-", "-", "", "", "", 0, "inst"}));

TEST(Routes, LaterConnectionLinesWithReuseAndNumericDesignators) {
  TRouteReading t(kV95L);
  t.model.Board.Parts.AddPadsItemObject("42", std::make_unique<TPadsPart>(&t.model.Board));
  t.Sections(Crlf({"*ROUTE*", "*SIGNAL* A 0 -2 ;", "42.1 .REUSE. inst sig U1.1", "100 200 1 10 0",
                   "100 300 65 10 0", "U1.1 42.2", "*END*"}));
  const TPadsSignal& a = *t.Signal("A");
  ASSERT_EQ(a.Connections.Count(), 2);
  EXPECT_EQ(a.GetConnection(0)->PinA, "42.1");
  EXPECT_EQ(a.GetConnection(0)->ReuseField1(), "inst");
  EXPECT_EQ(a.GetConnection(0)->PinB, "U1.1");
  ASSERT_EQ(a.GetConnection(0)->Segments.Count(), 2);
  EXPECT_EQ(a.GetConnection(0)->GetSegment(1)->Y, 300);
  EXPECT_EQ(a.GetConnection(1)->PinB, "42.2");
  EXPECT_TRUE(t.Errors().empty()) << t.Errors().front();
}

TEST(Routes, FieldsNotKnownAreWarnedOnceAndTheirRecordsKept) {
  TRouteReading t(kV10);
  t.Sections(Crlf({"*ROUTE*", "*SIGNAL* A 0 -2 X1 Y1", "U1.1 U2.1", "0 0 1 10 0 VIA_STD THERMAL Q1 Q2 Q3",
                   "5 5 1 10 0 VIA_STD Q4", "9 9 65 10 0", "*SIGNAL* B 0 -2 Z ; (All)", "U1.2 U2.2", "0 0 1 10 0",
                   "*END*"}));
  const TPadsPinPairConnection& a = *t.Signal("A")->GetConnection(0);
  ASSERT_EQ(a.Segments.Count(), 3);
  EXPECT_EQ(a.GetSegment(0)->ViaName, "VIA_STD");
  EXPECT_EQ(a.GetSegment(0)->Thermal, 1);
  EXPECT_EQ(a.GetSegment(1)->ViaName, "VIA_STD");
  ASSERT_EQ(t.Signal("B")->Connections.Count(), 1);
  EXPECT_EQ(t.Warnings(), (std::vector<std::string>{
                              "*SIGNAL* lines end with fields this reader does not know; they are passed.",
                              "Route corners carry fields this reader does not know; they are passed."}));
  EXPECT_TRUE(t.Errors().empty()) << t.Errors().front();
}

TEST(Routes, LaterReleasesSayWhereConnectionsEndAndWhatIsUnrouted) {
  TRouteReading t(kV95L);
  t.Sections(Crlf({"*ROUTE*", "*SIGNAL* A 0 -2", "U1.1 U2.1", "0 0 2 10 0", "10 0 0 10 0", "10 0 3 10 0 VIA_STD",
                   "20 0 65 10 0", "U2.1 R5.1", "20 0 0 10 0", "30 0 65 10 0", "*END*"}));
  const TPadsPinPairConnection& routed = *t.Signal("A")->GetConnection(0);
  ASSERT_EQ(routed.Segments.Count(), 4);
  EXPECT_EQ(routed.GetSegment(0)->Stretch(), CornerStretch::Copper);
  EXPECT_EQ(routed.GetSegment(1)->Stretch(), CornerStretch::Unrouted);
  EXPECT_EQ(routed.GetSegment(1)->Layer, 0);
  EXPECT_EQ(routed.GetSegment(2)->Stretch(), CornerStretch::Copper);
  // The end code is no layer: the track arrives on layer 3, and 65 (a layer of 250-layer boards) is not
  // taken as the highest layer used.
  EXPECT_EQ(routed.GetSegment(3)->Stretch(), CornerStretch::PadEnd);
  EXPECT_EQ(routed.GetSegment(3)->Layer, 3);
  EXPECT_EQ(t.model.Board.MaxLayer, 3);
  const TPadsPinPairConnection& unrouted = *t.Signal("A")->GetConnection(1);
  EXPECT_EQ(unrouted.GetSegment(0)->Stretch(), CornerStretch::Unrouted);
  EXPECT_EQ(unrouted.GetSegment(1)->Stretch(), CornerStretch::PadEnd);
  EXPECT_EQ(unrouted.GetSegment(1)->Layer, 0);
}

TEST(Routes, OlderReleasesKeepLayer65AsWritten) {
  TRouteReading t(kV35);
  t.Sections(Crlf({"*ROUTE*", "*SIGNAL* A 10 0", "U1.1 U2.1", "0 0 0 10 0", "10 0 65 10 0", "*END*"}));
  const TPadsPinPairConnection& c = *t.Signal("A")->GetConnection(0);
  ASSERT_EQ(c.Segments.Count(), 2);
  EXPECT_EQ(c.GetSegment(0)->Stretch(), CornerStretch::Unrouted);
  EXPECT_EQ(c.GetSegment(1)->Layer, 65);
  EXPECT_EQ(c.GetSegment(1)->Stretch(), CornerStretch::Copper);
}

// Connections written as a bare pin pair, and remark or blank lines under a signal line, in every release.
struct KeptRecordCase {
  const char* header;
  std::vector<std::string_view> lines;
};

class KeptRecords : public testing::TestWithParam<KeptRecordCase> {};

TEST_P(KeptRecords, ConnectionsWithoutCornersAndRemarkLines) {
  const KeptRecordCase& c = GetParam();
  TRouteReading t(c.header);
  std::vector<std::string_view> lines{"*ROUTE*"};
  lines.insert(lines.end(), c.lines.begin(), c.lines.end());
  for (std::string_view l : {"*SIGNAL* B 10 0", "U1.1 U2.1", "U1.2 U2.2", "0 0 1 10 0", "U2.3 R5.1", "*VIA*",
                             "STD 30 0", "*END*"})
    lines.push_back(l);
  t.Sections(Crlf(lines));
  const TPadsSignal* a = t.Signal("A");
  ASSERT_NE(a, nullptr);
  ASSERT_EQ(a->Connections.Count(), 2);
  EXPECT_EQ(a->GetConnection(0)->Segments.Count(), 1);
  EXPECT_EQ(a->GetConnection(1)->PinA, "U2.1");
  EXPECT_EQ(a->GetConnection(1)->Segments.Count(), 0);
  const TPadsSignal* b = t.Signal("B");
  ASSERT_NE(b, nullptr);
  ASSERT_EQ(b->Connections.Count(), 3);
  EXPECT_EQ(b->GetConnection(0)->Segments.Count(), 0);
  EXPECT_EQ(b->GetConnection(1)->Segments.Count(), 1);
  EXPECT_EQ(b->GetConnection(2)->PinB, "R5.1");
  EXPECT_EQ(b->GetConnection(2)->Segments.Count(), 0);
  // The section after a last connection without corners keeps its first record.
  EXPECT_NE(t.model.Board.Vias.Find("STD"), nullptr);
  EXPECT_TRUE(t.Errors().empty()) << t.Errors().front();
}

INSTANTIATE_TEST_SUITE_P(
    Releases, KeptRecords,
    testing::Values(KeptRecordCase{kV35, {"*SIGNAL* A 10 0", "*REMARK* pins and corners", "U1.5 U2.5", "0 0 1 10 0",
                                          "U2.1 R5.1"}},
                    KeptRecordCase{kV35, {"*SIGNAL* A 10 0", "", "U1.5 U2.5", "0 0 1 10 0", "U2.1 R5.1", ""}},
                    KeptRecordCase{kV95, {"*SIGNAL* A 0 -2 ; (All)", "*REMARK* REFNM.PIN REFNM.PIN", "U1.5 U2.5",
                                          "*REMARK* XLOC YLOC", "0 0 1 10 0", "U2.1 R5.1"}},
                    KeptRecordCase{kV2005, {"*SIGNAL* A 2684354560 -2", "*REMARK* a", "*REMARK* b", "U1.5 U2.5",
                                            "0 0 1 10 0", "U2.1 R5.1"}}));

}  // namespace
}  // namespace kestrane
