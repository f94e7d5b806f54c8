// What the translation drops for a reason the file gives is named in the report: a connection to a part
// or a pin that does not exist, a pour on a net that does not exist.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "translator/RoutesTestSupport.h"

namespace kestrane {
namespace {

// Two parts, U1 and U2, of a footprint with the pins 1 and 2; `sections` follows them.
std::string TwoPinBoard(std::string_view sections) {
  std::string text =
      "!PADS-POWERPCB-V3.5-MILS! DESIGN DATABASE ASCII FILE 1.0\n"
      "*PCB*        GENERAL PARAMETERS OF THE PCB DESIGN\n"
      "UNITS        0\nMAXIMUMLAYER 2\nORIGIN       0 0\n"
      "*PARTDECAL*  ITEMS\nTWO I 0 0 0 2 1 0 0\nT-50 0 -50 0 1\nT50 0 50 0 2\nPAD 0 3\n-2 60 R 35\n-1 60 R\n0 60 R\n"
      "*PARTTYPE*   ITEMS\nTT TWO I UND 0 0 0 0 0\n"
      "*PART*       ITEMS\nU1 TT 0 0 0 U N 0\nU2 TT 1000 0 0 U N 0\n";
  text += sections;
  text += "*END*\n";
  return text;
}

std::string Connection(std::string_view pins) { return std::string(pins) + "\n-50 0 1 10 0\n950 0 1 10 0\n"; }

constexpr std::string_view kPour =
    "*POUR*       POUR ITEMS\nP1 POUROUT 0 0 1 0 w3 NOSUCH\nPOLY 4 0 10 1\n0 0\n100 0\n100 100\n0 100\n";

struct DropCase {
  const char* name;
  std::string sections;
  std::vector<std::string> warnings;  // the drop warnings, in order
};

std::vector<DropCase> Cases() {
  const std::string route = "*ROUTE*\n*SIGNAL* N1 10 0\n";
  return {
      {"connection_to_a_missing_part",
       route + Connection("U1.1 U9.1"),
       {"WARNING: Connection U1.1 - U9.1 of net N1 dropped: there is no part U9."}},
      {"connection_to_a_missing_pin",
       route + Connection("U1.1 U2.7"),
       {"WARNING: Connection U1.1 - U2.7 of net N1 dropped: part U2 has no pin 7."}},
      {"connection_that_reaches_its_pins", route + Connection("U1.1 U2.2"), {}},
      {"pour_on_a_missing_net",
       route + Connection("U1.1 U2.2") + std::string(kPour),
       {"WARNING: Polygon P1 is on net NOSUCH, which does not exist: its net is dropped, the polygon has no net."}},
      {"pour_on_a_net_that_exists",
       "*ROUTE*\n*SIGNAL* NOSUCH 10 0\n" + Connection("U1.1 U2.2") + std::string(kPour),
       {}},
  };
}

class DroppedObjectsTest : public test::TImportTest, public ::testing::WithParamInterface<DropCase> {};

// The drop warnings only: the file's other warnings (pads without through connectivity and the like)
// are not what these cases are about.
std::vector<std::string> DropWarnings(const std::vector<std::string>& warnings) {
  std::vector<std::string> out;
  std::copy_if(warnings.begin(), warnings.end(), std::back_inserter(out), [](const std::string& w) {
    return w.rfind("WARNING: Connection ", 0) == 0 || w.rfind("WARNING: Polygon ", 0) == 0 ||
           w.find(" more ") != std::string::npos;
  });
  return out;
}

TEST_P(DroppedObjectsTest, AreNamed) {
  Import(TwoPinBoard(GetParam().sections));
  EXPECT_EQ(DropWarnings(Plain(MessageKind::ImportWarning)), GetParam().warnings);
}

INSTANTIATE_TEST_SUITE_P(Cases, DroppedObjectsTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<DropCase>& info) { return info.param.name; });

class DroppedObjectsFloodTest : public test::TImportTest {};

// Many drops of one kind: the first are named, the rest counted in one line.
TEST_F(DroppedObjectsFloodTest, NamesTheFirstAndCountsTheRest) {
  std::string route = "*ROUTE*\n*SIGNAL* N1 10 0\n";
  constexpr int kDrops = static_cast<int>(TDropCount::kNamed) + 5;
  for (int i = 0; i < kDrops; ++i) route += Connection("U1.1 U9." + std::to_string(i + 1));
  Import(TwoPinBoard(route));
  const std::vector<std::string> warnings = DropWarnings(Plain(MessageKind::ImportWarning));
  ASSERT_EQ(warnings.size(), static_cast<size_t>(TDropCount::kNamed) + 1);
  EXPECT_EQ(warnings.front(), "WARNING: Connection U1.1 - U9.1 of net N1 dropped: there is no part U9.");
  EXPECT_EQ(warnings.back(), "WARNING: 5 more connections to missing parts or pins were dropped.");
}

}  // namespace
}  // namespace kestrane
