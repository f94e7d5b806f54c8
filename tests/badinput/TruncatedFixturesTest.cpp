// The real PADS files, whole and cut off at 100 points each, imported end to end by the command-line
// host: every run ends by itself with no word from the sanitizers (leaks included); a board imports and,
// cut before its *END*, reports the early end of the file; a netlist fails with the load error that says
// it is one, whole or cut. Two of the later files are also read under a V3.5 header, so that their
// sections go through the older grammars and the translation.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "padsreader/PadsReader.h"
#include "tests/badinput/HostRuns.h"
#include "tests/support/Paths.h"
#include "tests/support/Process.h"

namespace kestrane {
namespace {

constexpr int kCutPoints = 100;

enum class Outcome { Imported, Netlist };

struct Fixture {
  const char* file;
  Outcome outcome;
  const char* acceptedHeader;  // replaces the version word of the first line, when given
};

const Fixture kFixtures[] = {
    {"logo-v2.1-mils.asc", Outcome::Imported, nullptr},
    {"carrier-v9.5-basic.asc", Outcome::Imported, nullptr},
    {"dock-v9.5-250l.asc", Outcome::Imported, nullptr},
    {"sub-v10-250l.asc", Outcome::Imported, nullptr},
    {"claysight-mk2rev-v10-250l.asc", Outcome::Imported, nullptr},
    {"daughterboards-v2005-250l.asc", Outcome::Imported, nullptr},
    {"carrier-netlist-padspcb.asc", Outcome::Netlist, nullptr},
    {"rf-netlist-v9.4-mils.asc", Outcome::Netlist, nullptr},
    // V3.5 has no netlist form: under its header the netlist's parts are read, and fail, as records.
    {"carrier-v9.5-basic.asc", Outcome::Imported, "V3.5"},
    {"rf-netlist-v9.4-mils.asc", Outcome::Imported, "V3.5"},
};

std::string Name(const Fixture& f) {
  std::string name = f.file;
  name.resize(name.size() - 4);
  if (f.acceptedHeader != nullptr) name += "-as-" + std::string(f.acceptedHeader);
  for (char& c : name)
    if (c == '.') c = '_';
  return name;
}

void PrintTo(const Fixture& f, std::ostream* out) { *out << Name(f); }

class TruncatedFixture : public ::testing::TestWithParam<Fixture> {};

TEST_P(TruncatedFixture, ImportsCleanlyWholeAndCutAtEveryPoint) {
  const Fixture& f = GetParam();
  std::string text = test::ReadFile(test::RealFixture(f.file));
  ASSERT_GT(text.size(), 1000u) << f.file;
  if (f.acceptedHeader != nullptr) {
    const size_t v = text.find("-V9.");
    ASSERT_NE(v, std::string::npos);
    text.replace(v + 1, 4, f.acceptedHeader);
  }
  test::ScratchFolder scratch;
  std::vector<test::HostRun> runs;
  std::vector<std::string> files, reports;
  std::vector<size_t> lengths;
  for (int k = 0; k <= kCutPoints; ++k) {
    // Point 0 is the whole file; the others spread over it, the first one past the header line.
    const size_t length = k == 0 ? text.size() : text.size() * static_cast<size_t>(k) / (kCutPoints + 1);
    const std::string stem = "cut" + std::to_string(k);
    files.push_back(scratch.Write(stem + ".asc", text.substr(0, length)));
    reports.push_back(scratch.File(stem) + "/" + stem + ".rep");
    runs.push_back({{"import", files.back(), "--out", scratch.File(stem), "--settings-dir", scratch.Path()}});
    lengths.push_back(length);
  }
  const std::vector<test::HostOutcome> outcomes = test::RunHost(runs);
  for (size_t i = 0; i < runs.size(); ++i) {
    const test::HostOutcome& o = outcomes[i];
    const std::string what = Name(f) + " cut at " + std::to_string(lengths[i]) + " of " +
                             std::to_string(text.size()) + ": exit " + std::to_string(o.exitCode) +
                             (o.timedOut ? " TIMED OUT" : "") + "\n" + o.err.substr(0, 4000);
    EXPECT_FALSE(o.timedOut) << what;
    EXPECT_EQ(o.signal, 0) << what;
    EXPECT_EQ(test::SanitizerReport(o), "") << what;
    const std::vector<std::string> report = test::ReportLines(reports[i]);
    ASSERT_GE(report.size(), 6u) << what;
    EXPECT_EQ(o.exitCode, f.outcome == Outcome::Imported ? test::ImportedExitCode(report) : 1) << what;
    std::string all;
    for (size_t l = 2; l < report.size(); ++l) {
      EXPECT_LE(report[l].size(), 255u) << what;
      all += report[l] + "\n";
    }
    EXPECT_EQ(all.find("Import stopped by an unexpected error"), std::string::npos) << what << all.substr(0, 2000);
    EXPECT_EQ(all.find("Unsupported file version."), std::string::npos) << what;
    if (f.outcome == Outcome::Netlist) {
      EXPECT_NE(all.find(std::string(kNetlistRefused)), std::string::npos) << what << all.substr(0, 2000);
      continue;
    }
    const bool ended = text.substr(0, lengths[i]).find("*END*") != std::string::npos;
    EXPECT_EQ(all.find("End of file was reached before *END* token, invalid file:  " + files[i]) != std::string::npos,
              !ended)
        << what << all.substr(0, 2000);
  }
}

INSTANTIATE_TEST_SUITE_P(RealFiles, TruncatedFixture, ::testing::ValuesIn(kFixtures),
                         [](const ::testing::TestParamInfo<Fixture>& info) {
                           std::string name = Name(info.param);
                           for (char& c : name)
                             if (c == '-') c = '_';
                           return name;
                         });

}  // namespace
}  // namespace kestrane
