#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "padsreader/ReaderTestSupport.h"

namespace kestrane {
namespace {

using test::Crlf;
using test::TReading;

struct HeaderCase {
  const char* header;
  uint8_t code;
  uint8_t units;
  PadsProgram program;
  int32_t major;
  int32_t minor;
};

class HeaderTest : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(HeaderTest, ProgramVersionAndUnits) {
  const HeaderCase& c = GetParam();
  TReading t;
  ASSERT_TRUE(t.Load(std::string(c.header) + " DESIGN DATABASE ASCII FILE 1.0\r\n*END*\r\n"));
  EXPECT_EQ(t.model.FormatVersion, c.code) << c.header;
  EXPECT_EQ(t.model.FileUnits, c.units) << c.header;
  EXPECT_EQ(t.model.UnitFactor, UnitFactorFor(c.units));
  EXPECT_EQ(t.model.Version.Program, c.program) << c.header;
  EXPECT_EQ(t.model.Version.Major, c.major) << c.header;
  EXPECT_EQ(t.model.Version.Minor, c.minor) << c.header;
  const bool programOk = c.code != 0;
  const bool unitsOk = c.units != PadsUnits::NotGiven;
  EXPECT_EQ(t.HasEvent("Found program name in header data."), programOk);
  EXPECT_EQ(t.HasError("Missing program name or version  from header data."), !programOk);
  EXPECT_EQ(t.HasEvent("Found file metrics information in header data."), unitsOk);
  EXPECT_EQ(t.HasWarning("Mils will be used as default units, unless display unit info found."), !unitsOk);
  EXPECT_EQ(t.HasEvent("Header data loaded."), programOk && unitsOk);
  EXPECT_EQ(t.HasError("Errors encountered loading header, at line number: 1."), !(programOk && unitsOk));
}

// The header gives the layer space, whatever the model held before: 30 layers for every format read so far.
TEST_P(HeaderTest, TheFormatGivesTheLayerSpaceOfThirty) {
  TReading t;
  t.model.Board.LayerSpace = TPadsLayerSpace(TPadsLayerSpace::Largest);
  ASSERT_TRUE(t.Load(std::string(GetParam().header) + " DESIGN DATABASE ASCII FILE 1.0\r\n*END*\r\n"));
  EXPECT_EQ(t.model.Board.LayerSpace.Highest(), 30) << GetParam().header;
}

constexpr auto P2000 = PadsProgram::Pads2000;
constexpr auto PPcb = PadsProgram::PowerPcb;
constexpr auto PadsPcb = PadsProgram::PadsPcb;
constexpr auto Perf = PadsProgram::Perform;

INSTANTIATE_TEST_SUITE_P(
    Headers, HeaderTest,
    ::testing::Values(HeaderCase{"!PADS2000-V3.0-BASIC!", 2, 0, P2000, 3, 0},
                      HeaderCase{"!PADS2000-V4-MILS!", 3, 1, P2000, 4, -1},
                      HeaderCase{"!PADS2000-V13.0-BASIC!", 1, 0, P2000, 13, 0},  // "3" only as the major number
                      HeaderCase{"!PADS2000-V2.3-BASIC!", 1, 0, P2000, 2, 3},
                      HeaderCase{"!PADS-PCB-V5.0-MILS!", 5, 1, PadsPcb, 5, 0},
                      HeaderCase{"*PADS-PCB*", 4, 4, PadsPcb, -1, -1},
                      HeaderCase{"!PERFORM-V6-INCHES!", 7, 3, Perf, 6, -1},
                      HeaderCase{"!PERFORM-V7-MILS!", 6, 1, Perf, 7, -1},
                      HeaderCase{"!PADS-POWERPCB-V1-MILS!", 11, 1, PPcb, 1, -1},
                      HeaderCase{"!PADS-POWERPCB-V1.5-MILS!", 11, 1, PPcb, 1, 5},
                      HeaderCase{"!PADS-POWERPCB-V2.1-MILS!", 12, 1, PPcb, 2, 1},
                      HeaderCase{"!PADS-POWERPCB-V3.0-MILS!", 13, 1, PPcb, 3, 0},
                      HeaderCase{"!PADS-POWERPCB-V3.5-METRIC!", 14, 2, PPcb, 3, 5},
                      HeaderCase{"!pads-powerpcb-v3.5-basic!", 14, 0, PPcb, 3, 5},
                      HeaderCase{"!PADS-POWERPCB-V5.0-MILS!", 15, 1, PPcb, 5, 0},
                      HeaderCase{"!PADS-POWERPCB-V2005.0-MILS!", 15, 1, PPcb, 2005, 0},
                      HeaderCase{"!PADS-POWERPCB-V10.0-MILS!", 15, 1, PPcb, 10, 0},
                      HeaderCase{"!PADS-POWERPCB-V9.5-BASIC!", 15, 0, PPcb, 9, 5},
                      HeaderCase{"!PADS-POWERPCB-MILS!", 15, 1, PPcb, -1, -1},
                      HeaderCase{"!SOMETHING-V3.5-MILS!", 0, 1, PadsProgram::None, 3, 5},
                      HeaderCase{"hello", 0, 4, PadsProgram::None, -1, -1}));

TEST(Header, EmptyFileReportsEverything) {
  TReading t;
  ASSERT_TRUE(t.Load(""));
  EXPECT_EQ(t.model.FormatVersion, 0);
  EXPECT_EQ(t.model.FileUnits, PadsUnits::NotGiven);
  EXPECT_TRUE(t.HasError("End of file was reached before *END* token, invalid file:  test.asc"));
  EXPECT_TRUE(t.HasError("Header data missing or corrupted. Please check the file."));
}

TEST(Header, MetricHeaderSetsTheOriginDefaults) {
  TReading t;
  ASSERT_TRUE(t.Load("!PADS-POWERPCB-V3.5-METRIC!\r\n*END*\r\n"));
  EXPECT_NEAR(t.model.OriginX, 1269.9873, 1e-4);
  EXPECT_EQ(t.model.OriginX, t.model.OriginY);
}

// ---- The *PCB* section.

struct SettingsCase {
  const char* name;
  const char* header;
  std::vector<const char*> lines;
  std::function<void(const TPadsFileStructure&)> check;
  std::vector<const char*> warnings;
};

class GlobalSettingsTest : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(GlobalSettingsTest, Values) {
  const SettingsCase& c = GetParam();
  std::string text = std::string(c.header) + "\r\n*PCB*        GENERAL PARAMETERS OF THE PCB DESIGN\r\n\r\n";
  for (const char* l : c.lines) text += std::string(l) + "\r\n";
  text += "*END*\r\n";
  TReading t;
  ASSERT_TRUE(t.Load(text));
  c.check(t.model);
  EXPECT_EQ(t.Warnings(), std::vector<std::string>(c.warnings.begin(), c.warnings.end())) << c.name;
  EXPECT_TRUE(t.HasEvent("*PCB* Section Found"));
  EXPECT_FALSE(t.HasEvent("Finished *PCB* section."));
}

const char* kMils = "!PADS-POWERPCB-V3.5-MILS!";
const char* kNoUnits = "!PADS-POWERPCB-V3.5!";
const char* kNoUnitsWarnings[] = {"Missing information about file metrics from header data.",
                                  "Mils will be used as default units, unless display unit info found.",
                                  "Header line should contain data about used metrics within file."};

std::vector<const char*> NoUnits(std::initializer_list<const char*> more) {
  std::vector<const char*> w(std::begin(kNoUnitsWarnings), std::end(kNoUnitsWarnings));
  w.insert(w.end(), more);
  return w;
}

INSTANTIATE_TEST_SUITE_P(
    Settings, GlobalSettingsTest,
    ::testing::Values(
        SettingsCase{"all good",
                     kMils,
                     {"UNITS        2              2=Inches 1=Metric 0=Mils", "VIAMODE      B", "LINEWIDTH    12",
                      "TEXTSIZE     80 8", "ORIGIN       100 -200", "KPTHATCHGRID 5", "HATCHGRID    25",
                      "SROUTLWID    7.5", "THERLINEWID  14", "THERFLAGS    2097152", "HATCHANG     45",
                      "MAXIMUMLAYER 6", "JobName      UNITS 1", "USERGRID 10 10 Space between grid points"},
                     [](const TPadsFileStructure& s) {
                       EXPECT_EQ(s.DisplayUnits, PadsUnits::Inches);
                       EXPECT_EQ(s.FileUnits, PadsUnits::Mils);
                       EXPECT_EQ(s.ViaMode, "B");
                       EXPECT_EQ(s.LineWidth, 12);
                       EXPECT_EQ(s.TextHeight, 80);
                       EXPECT_EQ(s.TextWidth, 8);
                       EXPECT_EQ(s.OriginX, 100);
                       EXPECT_EQ(s.OriginY, -200);
                       EXPECT_EQ(s.HatchGrid, 25);
                       EXPECT_EQ(s.RoutedLineWidth, 7.5);
                       EXPECT_EQ(s.ThermalWidth, 14);
                       EXPECT_EQ(s.ThermalFlags, 2097152);
                       EXPECT_EQ(s.HatchAngle, 45);
                       EXPECT_EQ(s.Board.MaxLayer, 6);
                     },
                     {}},
        SettingsCase{"units from the display units",
                     kNoUnits,
                     {"UNITS 1"},
                     [](const TPadsFileStructure& s) {
                       EXPECT_EQ(s.FileUnits, PadsUnits::Metric);
                       EXPECT_EQ(s.UnitFactor, 393700.7874015748);
                       EXPECT_NEAR(s.OriginX, 1269.9873, 1e-4);
                     },
                     NoUnits({"Using display units, as default file units."})},
        SettingsCase{"no units anywhere stays in mils",
                     kNoUnits,
                     {"LINEWIDTH 5"},
                     [](const TPadsFileStructure& s) {
                       EXPECT_EQ(s.FileUnits, PadsUnits::NotGiven);
                       EXPECT_EQ(s.UnitFactor, 10000.0);
                     },
                     NoUnits({})},
        SettingsCase{"origin before units is reset",
                     kNoUnits,
                     {"ORIGIN 10 20", "UNITS 0"},
                     [](const TPadsFileStructure& s) {
                       EXPECT_EQ(s.FileUnits, PadsUnits::Mils);
                       EXPECT_EQ(s.OriginX, 49999.5);
                       EXPECT_EQ(s.OriginY, 49999.5);
                     },
                     NoUnits({"Using display units, as default file units."})},
        SettingsCase{"origin after units is kept",
                     kNoUnits,
                     {"UNITS 0", "ORIGIN 10 20"},
                     [](const TPadsFileStructure& s) {
                       EXPECT_EQ(s.OriginX, 10);
                       EXPECT_EQ(s.OriginY, 20);
                     },
                     NoUnits({"Using display units, as default file units."})},
        SettingsCase{"lower-case via mode",
                     kMils,
                     {"VIAMODE t"},
                     [](const TPadsFileStructure& s) { EXPECT_EQ(s.ViaMode, "T"); },
                     {"Error loading via mode global setting, using 'through' via as default."}},
        SettingsCase{"one text size value",
                     kMils,
                     {"TEXTSIZE 80"},
                     [](const TPadsFileStructure& s) {
                       EXPECT_EQ(s.TextHeight, 100);
                       EXPECT_EQ(s.TextWidth, 10);
                     },
                     {"Error loading text size global setting.", "Using default text size of 100, 10."}},
        SettingsCase{"one origin value",
                     kMils,
                     {"ORIGIN 5"},
                     [](const TPadsFileStructure& s) {
                       EXPECT_EQ(s.OriginX, 49999.5);
                       EXPECT_EQ(s.OriginY, 49999.5);
                     },
                     {"Board origin information not found.", "Seting default board origin on the midle of the board."}},
        SettingsCase{"maximum layer above 30",
                     kMils,
                     {"MAXIMUMLAYER 40"},
                     [](const TPadsFileStructure& s) { EXPECT_EQ(s.Board.MaxLayer, 2); },
                     {}},
        SettingsCase{"bad values take their defaults",
                     "!PADS-POWERPCB-V3.5-METRIC!",
                     {"HATCHGRID x", "SROUTLWID x", "THERLINEWID x", "THERFLAGS 1.5", "HATCHANG x", "MAXIMUMLAYER x",
                      "LINEWIDTH x"},
                     [](const TPadsFileStructure& s) {
                       EXPECT_DOUBLE_EQ(s.HatchGrid, 0.254);
                       EXPECT_DOUBLE_EQ(s.RoutedLineWidth, 0.254);
                       EXPECT_DOUBLE_EQ(s.ThermalWidth, 0.254);
                       EXPECT_EQ(s.ThermalFlags, 0);
                       EXPECT_EQ(s.HatchAngle, 0);
                       EXPECT_EQ(s.LineWidth, 0);
                       EXPECT_EQ(s.Board.MaxLayer, 2);
                     },
                     {"Error loading hatch grid global setting.", "Using default hatch grid size of 10 mils.",
                      "Error loading routed line width global setting.", "Using default routed line width size of 10 mils.",
                      "Error loading thermal width global setting.", "Using default thermal width size of 10 mils.",
                      "Error loading thermal flags global setting.", "Using default thermal flags.",
                      "Error loading hatch angle global setting.", "Using default hatch angle of 0 degrees.",
                      "Error loading maximum routing layer global setting.", "Trying to reconstruct maximum routing layer.",
                      "Error loading line width global setting."}}),
    [](const ::testing::TestParamInfo<SettingsCase>& info) {
      std::string n = info.param.name;
      for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST(GlobalSettings, SecondValueAfterAFailureIsReportedMissingToo) {
  TReading t;
  ASSERT_TRUE(t.Load(Crlf({kMils, "*PCB*", "TEXTSIZE x 8", "*END*"})));
  EXPECT_TRUE(t.HasError("Expected number in line: 3 at position 9 and found this: x"));
  EXPECT_TRUE(t.HasError("Expected number in line: 4 at position 0 and found this: **CRLF**"));
}

}  // namespace
}  // namespace kestrane
