// The real board files of every release, read whole by the reader: each holds, in the model, what the
// file itself counts (the fixtures' README), with no load error. The same boards with their line ends
// rewritten (LF alone, CR alone) read the same.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <set>
#include <string>
#include <tuple>

#include "padsreader/ReaderTestSupport.h"
#include "tests/support/Paths.h"
#include "tests/support/Process.h"

namespace kestrane {
namespace {

// In the order of the README's columns.
struct BoardCounts {
  int64_t parts = 0;
  int64_t partTypes = 0;
  int64_t decals = 0;
  int64_t signalRecords = 0;
  int64_t nets = 0;
  int64_t vias = 0;  // distinct (net, x, y) of the route corners that name a via
  std::map<std::string, int64_t> pours;  // records by kind
  int64_t texts = 0;
  int64_t lineItems = 0;
  int64_t dimensions = 0;
  int64_t layers = 0;  // layer definitions other than LAYER 0
  int64_t ruleSets = 0;

  auto Tie() const {
    return std::tie(parts, partTypes, decals, signalRecords, nets, vias, pours, texts, lineItems, dimensions, layers,
                    ruleSets);
  }
  bool operator==(const BoardCounts& o) const { return Tie() == o.Tie(); }
};

std::ostream& operator<<(std::ostream& out, const BoardCounts& c) {
  out << "parts " << c.parts << ", part types " << c.partTypes << ", decals " << c.decals << ", signals "
      << c.signalRecords << " / " << c.nets << ", vias " << c.vias << ", pours {";
  for (const auto& [kind, n] : c.pours) out << " " << kind << " " << n;
  return out << " }, texts " << c.texts << ", line items " << c.lineItems << " (" << c.dimensions << "), layers "
             << c.layers << ", rule sets " << c.ruleSets;
}

struct RealBoard {
  const char* file;
  BoardCounts counts;
  int32_t highestLayer;
  uint8_t units;
};

void PrintTo(const RealBoard& b, std::ostream* out) { *out << b.file; }

BoardCounts CountsOf(const test::TReading& t) {
  const TPadsFileStructure& m = t.model;
  const TPADSPCBBoard& b = m.Board;
  BoardCounts c;
  c.parts = b.Parts.Count();
  c.partTypes = b.PartTypes.Count();
  c.decals = b.Decals.Count();
  // A net may span several *SIGNAL* records: the model keeps one signal a net, and the reader ends every
  // record with the event or the error of its connection list.
  for (const std::string& event : t.Events()) c.signalRecords += event.rfind("Loaded connection list for signal:", 0) == 0;
  for (const std::string& error : t.Errors())
    c.signalRecords += error.rfind("Error loading connection list for signal: ", 0) == 0;
  c.nets = b.Signals.Count();
  std::set<std::tuple<std::string, double, double>> vias;
  for (int64_t s = 0; s < b.Signals.Count(); ++s) {
    const TPadsSignal& signal = *b.GetSignal(s);
    for (int64_t k = 0; k < signal.Connections.Count(); ++k) {
      const TPadsPinPairConnection& connection = *signal.GetConnection(k);
      for (int64_t i = 0; i < connection.Segments.Count(); ++i) {
        const TPadsTrackOrArc& corner = *connection.GetSegment(i);
        if (!corner.ViaName.empty()) vias.emplace(signal.Name.str(), corner.X, corner.Y);
      }
    }
  }
  c.vias = static_cast<int64_t>(vias.size());
  for (int64_t i = 0; i < b.Pours.Count(); ++i) ++c.pours[b.GetPour(i)->PourType.str()];
  c.texts = b.Texts.Count();
  c.lineItems = b.Lines.Count();
  for (int64_t i = 0; i < b.Lines.Count(); ++i) c.dimensions += b.GetLine(i)->Name.view().substr(0, 3) == "DIM";
  std::set<int32_t> layers;
  for (int64_t i = 0; i < m.Layers.Count(); ++i)
    if (m.GetLayerDefinition(i)->Number != 0) layers.insert(m.GetLayerDefinition(i)->Number);
  c.layers = static_cast<int64_t>(layers.size());
  // Every rule set of these files holds one rule block besides its differential pairs.
  for (int64_t i = 0; i < m.Rules.Rules.Count(); ++i) c.ruleSets += m.Rules.Rules.Get(i)->Kind != RuleKind::DifferentialPair;
  return c;
}

const RealBoard kBoards[] = {
    {"logo-v2.1-mils.asc", BoardCounts{0, 0, 0, 0, 0, 0, {}, 0, 736, 0, 0, 0}, 30, PadsUnits::Mils},
    {"carrier-v9.5-basic.asc", BoardCounts{373, 30, 30, 346, 346, 0, {}, 3, 5, 0, 30, 3}, 30, PadsUnits::Basic},
    {"dock-v9.5-250l.asc",
     BoardCounts{12, 6, 6, 29, 22, 75,
                 {{"POUROUT", 2}, {"HATOUT", 14}, {"VOIDOUT", 35}, {"PADTHERM", 30}, {"VIATHERM", 136}}, 2, 354, 1, 250, 3},
     250, PadsUnits::Basic},
    {"sub-v10-250l.asc",
     BoardCounts{22, 7, 7, 13, 12, 121,
                 {{"POUROUT", 2}, {"HATOUT", 2}, {"VOIDOUT", 16}, {"PADTHERM", 16}, {"VIATHERM", 222}}, 13, 123, 2, 250, 3},
     250, PadsUnits::Basic},
    {"claysight-mk2rev-v10-250l.asc", BoardCounts{10, 3, 3, 2, 2, 0, {{"POUROUT", 2}}, 4, 84, 0, 19, 1}, 250,
     PadsUnits::Basic},
    {"daughterboards-v2005-250l.asc", BoardCounts{448, 44, 51, 467, 347, 2127, {{"POUROUT", 22}}, 25, 327, 0, 250, 18}, 250,
     PadsUnits::Basic},
};

std::string Stem(const char* file) {
  std::string name = file;
  name.resize(name.size() - 4);
  for (char& c : name)
    if (c == '-' || c == '.') c = '_';
  return name;
}

// The text with every line end (CR LF, LF or CR) written as `lineEnd`.
std::string WithLineEnds(const std::string& text, const std::string& lineEnd) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out += lineEnd;
    } else {
      out += text[i];
    }
  }
  return out;
}

class RealBoards : public ::testing::TestWithParam<RealBoard> {};

TEST_P(RealBoards, HoldWhatTheFileCountsWithoutLoadErrors) {
  const RealBoard& b = GetParam();
  test::TReading t;
  ASSERT_TRUE(t.reader.Load(t.model, test::RealFixture(b.file)));
  EXPECT_FALSE(t.reader.IsNetlist());
  EXPECT_EQ(t.model.FileUnits, b.units);
  EXPECT_EQ(t.model.Board.LayerSpace.Highest(), b.highestLayer);
  EXPECT_EQ(CountsOf(t), b.counts);
  const std::vector<std::string> errors = t.Errors();
  EXPECT_TRUE(errors.empty()) << errors.size() << " load errors, the first: " << errors.front();
}

TEST_P(RealBoards, ReadTheSameWithEveryKindOfLineEnd) {
  const RealBoard& b = GetParam();
  const std::string text = test::ReadFile(test::RealFixture(b.file));
  test::TReading asWritten;
  ASSERT_TRUE(asWritten.Load(text));
  const BoardCounts expected = CountsOf(asWritten);
  for (const char* lineEnd : {"\n", "\r", "\r\n"}) {
    test::TReading t;
    ASSERT_TRUE(t.Load(WithLineEnds(text, lineEnd)));
    EXPECT_EQ(CountsOf(t), expected) << "line ends " << (lineEnd[0] == '\n' ? "LF" : lineEnd[1] ? "CR LF" : "CR");
    EXPECT_EQ(t.Errors(), asWritten.Errors());
    EXPECT_EQ(t.Warnings(), asWritten.Warnings());
  }
}

INSTANTIATE_TEST_SUITE_P(Files, RealBoards, ::testing::ValuesIn(kBoards),
                         [](const ::testing::TestParamInfo<RealBoard>& info) { return Stem(info.param.file); });

// The file level of each board (header, *PCB*, *REUSE*), cut before its first record section: every
// keyword of the later releases is passed or read, with no message but events.
struct FileLevel {
  const char* file;
  const char* viaMode;
  int32_t maxLayer;
  double lineWidth;
  double originX;
  int32_t thermalFlags;
  uint8_t displayUnits;
};

void PrintTo(const FileLevel& f, std::ostream* out) { *out << f.file; }

class RealFileLevel : public ::testing::TestWithParam<FileLevel> {};

TEST_P(RealFileLevel, ReadsWithoutAWarning) {
  const FileLevel& f = GetParam();
  std::string text = test::ReadFile(test::RealFixture(f.file));
  const size_t cut = text.find("*TEXT*");
  ASSERT_NE(cut, std::string::npos);
  text.resize(cut);
  text += "*END*\r\n";
  test::TReading t;
  ASSERT_TRUE(t.Load(text));
  EXPECT_TRUE(t.Errors().empty()) << t.Errors().front();
  EXPECT_TRUE(t.Warnings().empty()) << t.Warnings().front();
  EXPECT_TRUE(t.HasEvent("Header data loaded."));
  EXPECT_EQ(t.model.FileUnits, PadsUnits::Basic);
  EXPECT_EQ(t.model.DisplayUnits, f.displayUnits);
  EXPECT_EQ(t.model.ViaMode, f.viaMode);
  EXPECT_EQ(t.model.Board.MaxLayer, f.maxLayer);
  EXPECT_EQ(t.model.LineWidth, f.lineWidth);
  EXPECT_EQ(t.model.OriginX, f.originX);
  EXPECT_EQ(t.model.ThermalFlags, f.thermalFlags);
  EXPECT_EQ(t.reader.SectionType(), section::End);
}

INSTANTIATE_TEST_SUITE_P(
    Files, RealFileLevel,
    ::testing::Values(FileLevel{"carrier-v9.5-basic.asc", "A", 2, 381000, 1066800000, 10486886, PadsUnits::Mils},
                      FileLevel{"dock-v9.5-250l.asc", "A", 4, 38100, 380390400, 1044735, PadsUnits::Metric},
                      FileLevel{"sub-v10-250l.asc", "A", 2, 190500, 206827691, 983295, PadsUnits::Metric},
                      // Another tool's export: the five settings it writes, no via mode, no line width.
                      FileLevel{"claysight-mk2rev-v10-250l.asc", "", 2, 0, 381000000, 1024, PadsUnits::Mils},
                      // Fourteen routing layers: within the 250-layer space.
                      FileLevel{"daughterboards-v2005-250l.asc", "T", 14, 381000, 495750108, 61695, PadsUnits::Mils}),
    [](const ::testing::TestParamInfo<FileLevel>& info) { return Stem(info.param.file); });

// The two netlists: recognised as such at their first part, with the one load error that says so, and
// no part, net or route half read.
class RealNetlists : public ::testing::TestWithParam<const char*> {};

TEST_P(RealNetlists, AreRecognisedAndHoldNothingPlaced) {
  test::TReading t;
  ASSERT_TRUE(t.reader.Load(t.model, test::RealFixture(GetParam())));
  EXPECT_TRUE(t.reader.IsNetlist());
  EXPECT_EQ(t.Count(MessageKind::LoadError, kNetlistRefused), 1u);
  // The netlist error is the one error: a header without units (the PADS-PCB form) is not news.
  EXPECT_EQ(t.Errors().size(), 1u);
  EXPECT_EQ(t.model.Board.Parts.Count(), 0);
  EXPECT_EQ(t.model.Board.Signals.Count(), 0);
  EXPECT_EQ(t.reader.SectionType(), section::End);
  for (const std::string& error : t.Errors()) {
    EXPECT_EQ(error.find("Expected number"), std::string::npos) << error;
    EXPECT_EQ(error.find("*PART*"), std::string::npos) << error;
  }
}

INSTANTIATE_TEST_SUITE_P(Files, RealNetlists,
                         ::testing::Values("carrier-netlist-padspcb.asc", "rf-netlist-v9.4-mils.asc"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return Stem(info.param); });

}  // namespace
}  // namespace kestrane
