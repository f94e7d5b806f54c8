#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "padsreader/ReaderTestSupport.h"
#include "tests/support/Paths.h"

namespace kestrane {
namespace {

// What a routed board's *ROUTE* section holds, counted from the file record by record.
struct TRouteCounts {
  const char* file;
  int64_t signals;  // *SIGNAL* records
  int32_t nets;     // distinct net names
  size_t vias;      // distinct (net, x, y) among corners that name a via
  size_t segments;  // copper tracks between consecutive corners, once per (layer, end points)
  size_t hops;      // distinct (net, x, y) of zero-length layer-0 steps that name no via
};

class RealRoutes : public testing::TestWithParam<TRouteCounts> {};

// The messages the route grammar writes when something fails or is passed over.
bool IsRouteMessage(const std::string& text) {
  for (const char* start : {"Error loading connection list", "Bad  connection header", "Bad connection/track data",
                            "Can't load layer data", "Unknown via name", "Errors encountered while processing of *ROUTE*",
                            "*SIGNAL* lines end with", "Route corners carry"}) {
    if (text.rfind(start, 0) == 0) return true;
  }
  return false;
}

std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

bool IsSectionHeader(const std::string& word) {
  return word.size() > 2 && word.front() == '*' && word.back() == '*' && word != "*SIGNAL*" && word != "*REMARK*";
}

// The *ROUTE* section of a real board read on its own: the board holds the parts the *PART* section
// places (the line of each part: name, type, x, y, rotation, U|G, N|M ...), so that what is counted here is
// what the route grammar makes of the file whatever the other sections' readers do.
void ReadRouteSectionOf(test::TReading& t, const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in) << path;
  std::string line, header, route, section;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (header.empty()) header = line;
    const std::vector<std::string> words = Words(line);
    if (!words.empty() && IsSectionHeader(words[0])) section = words[0];
    if (section == "*PART*" && words.size() >= 8 && (words[5] == "U" || words[5] == "G") &&
        (words[6] == "N" || words[6] == "M") && words[2].find_first_not_of("-0123456789") == std::string::npos) {
      t.model.Board.Parts.AddPadsItemObject(words[0], std::make_unique<TPadsPart>(&t.model.Board));
    }
    if (section == "*ROUTE*") route += line + "\n";
  }
  ASSERT_TRUE(DialectOfHeader(header.substr(0, header.find(' '))).Accepted) << header;
  t.SetHeader(header.substr(0, header.find(' ')));
  t.Sections(route + "*END*\n");
}

TEST_P(RealRoutes, ReadEverySignalCornerAndVia) {
  const TRouteCounts& expected = GetParam();
  test::TReading t;
  ReadRouteSectionOf(t, test::RealFixture(expected.file));
  const TPADSPCBBoard& board = t.model.Board;
  EXPECT_EQ(SignalRecordCount(board), expected.signals);
  EXPECT_EQ(board.Signals.Count(), expected.nets);

  using Point = std::tuple<std::string, double, double>;
  std::set<Point> vias;
  std::set<Point> hops;
  std::set<std::tuple<int32_t, double, double, double, double>> segments;
  for (int32_t s = 0; s < board.Signals.Count(); ++s) {
    const TPadsSignal& signal = *board.GetSignal(s);
    for (const TPadsPinPairConnection& connection : signal.Connections) {
      ASSERT_FALSE(connection.Segments.empty()) << signal.Name << " " << connection.PinA;
      // Every connection ends at its pad, and only there.
      EXPECT_EQ(connection.GetSegment(connection.Segments.Count() - 1)->Stretch(), CornerStretch::PadEnd) << signal.Name;
      for (int32_t i = 0; i < connection.Segments.Count(); ++i) {
        const TPadsTrackOrArc& a = *connection.GetSegment(i);
        const std::string net(signal.Name.view());
        if (!a.ViaName.empty()) vias.insert({net, a.X, a.Y});
        if (i + 1 == connection.Segments.Count()) break;
        EXPECT_NE(a.Stretch(), CornerStretch::PadEnd) << signal.Name;
        const TPadsTrackOrArc& b = *connection.GetSegment(i + 1);
        if (a.Stretch() == CornerStretch::Copper) {
          EXPECT_GT(a.Layer, 0);
          const bool forward = std::tie(a.X, a.Y) < std::tie(b.X, b.Y);
          segments.insert(forward ? std::make_tuple(a.Layer, a.X, a.Y, b.X, b.Y)
                                  : std::make_tuple(a.Layer, b.X, b.Y, a.X, a.Y));
        } else if (a.X == b.X && a.Y == b.Y && a.ViaName.empty()) {
          hops.insert({net, a.X, a.Y});
        }
      }
    }
  }
  EXPECT_EQ(vias.size(), expected.vias);
  EXPECT_EQ(segments.size(), expected.segments);
  EXPECT_EQ(hops.size(), expected.hops);
  for (const std::string& error : t.Errors()) EXPECT_FALSE(IsRouteMessage(error)) << error;
  for (const std::string& warning : t.Warnings()) EXPECT_FALSE(IsRouteMessage(warning)) << warning;
}

INSTANTIATE_TEST_SUITE_P(Boards, RealRoutes,
                         testing::Values(TRouteCounts{"dock-v9.5-250l.asc", 29, 22, 75, 157, 0},
                                         TRouteCounts{"sub-v10-250l.asc", 13, 12, 121, 124, 0},
                                         TRouteCounts{"claysight-mk2rev-v10-250l.asc", 2, 2, 0, 73, 4},
                                         TRouteCounts{"daughterboards-v2005-250l.asc", 467, 347, 2127, 11348, 1},
                                         TRouteCounts{"carrier-v9.5-basic.asc", 346, 346, 0, 0, 0}));

}  // namespace
}  // namespace kestrane
