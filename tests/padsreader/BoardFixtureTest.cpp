#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "padsreader/ReaderTestSupport.h"
#include "tests/support/Paths.h"

namespace kestrane {
namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

std::string WithLineEnds(const std::string& crlf, const char* end) {
  std::string out;
  for (size_t i = 0; i < crlf.size(); ++i) {
    if (crlf[i] == '\r' && i + 1 < crlf.size() && crlf[i + 1] == '\n') {
      out += end;
      ++i;
    } else {
      out += crlf[i];
    }
  }
  return out;
}

// A small routed board read with CR LF, LF and CR line ends: the same model, the same messages.
TEST(BoardFixture, EveryLineEndFormReadsTheSameBoard) {
  const std::string crlf = ReadAll(test::TestData("padsreader/routes_board.asc"));
  ASSERT_FALSE(crlf.empty());
  std::vector<std::string> firstEvents;
  for (const char* end : {"\r\n", "\n", "\r"}) {
    test::TReading t;
    ASSERT_TRUE(t.Load(WithLineEnds(crlf, end)));
    const TPadsFileStructure& m = t.model;
    EXPECT_TRUE(t.Errors().empty()) << t.Errors().front();
    EXPECT_EQ(m.FormatVersion, 14);
    EXPECT_EQ(m.LineWidth, 10);
    EXPECT_EQ(m.OriginX, 1000);
    EXPECT_EQ(m.Board.Texts.Count(), 1);
    EXPECT_EQ(m.Board.GetText(0)->Content, "Small board");
    ASSERT_NE(m.Board.Lines.Find("OUTLINE"), nullptr);
    EXPECT_EQ(m.Board.Lines.Find("OUTLINE")->GetPiece(0)->Corners.Count(), 5);
    ASSERT_NE(m.Board.FindVia("STANDARDVIA"), nullptr);
    EXPECT_EQ(m.Board.FindVia("STANDARDVIA")->Pads.Count(), 3);
    EXPECT_EQ(m.Board.Decals.Count(), 1);
    EXPECT_EQ(m.Board.Parts.Count(), 2);
    ASSERT_NE(m.Board.FindSignal("VCC"), nullptr);
    const TPadsPinPairConnection& vcc = *m.Board.FindSignal("VCC")->GetConnection(0);
    ASSERT_EQ(vcc.Segments.Count(), 4);
    EXPECT_EQ(vcc.GetSegment(1)->ViaName, "STANDARDVIA");
    EXPECT_EQ(vcc.GetSegment(2)->Layer, 2);
    const TPadsPinPairConnection& gnd = *m.Board.FindSignal("GND")->GetConnection(0);
    EXPECT_EQ(gnd.GetSegment(1)->ArcDirection, "CW");
    EXPECT_EQ(gnd.GetSegment(2)->Thermal, 1);
    ASSERT_NE(m.Board.Pours.Find("GNDPOUR"), nullptr);
    EXPECT_EQ(m.Board.Pours.Find("GNDPOUR")->GetPiece(0)->Corners.Count(), 4);
    EXPECT_EQ(m.Board.MaxLayer, 4);
    EXPECT_EQ(t.reader.Line(), 89);  // the line of *END*: each line end counted once
    const std::vector<std::string> events = t.Events();
    if (firstEvents.empty())
      firstEvents = events;
    else
      EXPECT_EQ(events, firstEvents) << "line ends of " << std::strlen(end) << " characters";
  }
}

}  // namespace
}  // namespace kestrane
