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

// ---- The header forms of the releases after V3.5: every units word, with and without the 250-layer mode.

struct ModernHeaderCase {
  const char* header;
  PadsRelease release;
  uint8_t units;
  int32_t major;
  int32_t minor;
  bool layers250;
};

void PrintTo(const ModernHeaderCase& c, std::ostream* out) { *out << c.header; }

class ModernHeaderTest : public ::testing::TestWithParam<ModernHeaderCase> {};

TEST_P(ModernHeaderTest, ReleaseUnitsAndLayerSpace) {
  const ModernHeaderCase& c = GetParam();
  TReading t;
  ASSERT_TRUE(t.Load(std::string(c.header) + "\r\n*END*\r\n"));
  EXPECT_EQ(t.reader.Dialect().Release, c.release);
  EXPECT_EQ(t.model.FormatVersion, FormatCode::PowerPcbOther);
  EXPECT_EQ(t.model.Version.Major, c.major);
  EXPECT_EQ(t.model.Version.Minor, c.minor);
  EXPECT_EQ(t.model.FileUnits, c.units);
  EXPECT_EQ(t.model.UnitFactor, UnitFactorFor(c.units));
  EXPECT_EQ(t.model.Board.LayerSpace.Highest(), c.layers250 ? 250 : 30);
  EXPECT_TRUE(t.HasEvent("Header data loaded."));
  EXPECT_TRUE(t.Errors().empty()) << t.Errors().front();
  EXPECT_TRUE(t.Warnings().empty()) << t.Warnings().front();
}

// The highest routing layer a file may name is that of its layer space.
TEST_P(ModernHeaderTest, MaximumLayerWithinTheLayerSpace) {
  const ModernHeaderCase& c = GetParam();
  TReading t;
  ASSERT_TRUE(t.Load(Crlf({c.header, "*PCB*", "MAXIMUMLAYER 40", "*END*"})));
  EXPECT_EQ(t.model.Board.MaxLayer, c.layers250 ? 40 : 2);
}

using R = PadsRelease;
constexpr uint8_t kBasic = PadsUnits::Basic, kMilsUnits = PadsUnits::Mils, kMetric = PadsUnits::Metric,
                  kInches = PadsUnits::Inches;

INSTANTIATE_TEST_SUITE_P(
    Releases, ModernHeaderTest,
    ::testing::Values(
        ModernHeaderCase{"!PADS-POWERPCB-V4.0-INCHES! DESIGN DATABASE ASCII FILE 1.0", R::V4, kInches, 4, 0, false},
        ModernHeaderCase{"!PADS-POWERPCB-V5.0-MILS! DESIGN DATABASE ASCII FILE 1.0", R::V5, kMilsUnits, 5, 0, false},
        ModernHeaderCase{"!PADS-POWERPCB-V2005.0-BASIC-250L! DESIGN DATABASE ASCII FILE 1.", R::V2005, kBasic, 2005, 0,
                         true},
        ModernHeaderCase{"!PADS-POWERPCB-V2005.0-METRIC! DESIGN DATABASE ASCII FILE 1.0", R::V2005, kMetric, 2005, 0,
                         false},
        ModernHeaderCase{"!PADS-POWERPCB-V2007.0-INCHES! DESIGN DATABASE ASCII FILE 1.0", R::V2007, kInches, 2007, 0,
                         false},
        ModernHeaderCase{"!PADS-POWERPCB-V9.0-METRIC! DESIGN DATABASE ASCII FILE 1.0", R::V90, kMetric, 9, 0, false},
        ModernHeaderCase{"!PADS-POWERPCB-V9.4-MILS!", R::V94, kMilsUnits, 9, 4, false},
        ModernHeaderCase{"!PADS-POWERPCB-V9.5-BASIC! DESIGN DATABASE ASCII FILE 1.0", R::V95, kBasic, 9, 5, false},
        ModernHeaderCase{"!PADS-POWERPCB-V9.5-BASIC-250L! DESIGN DATABASE ASCII FILE 1.", R::V95, kBasic, 9, 5, true},
        ModernHeaderCase{"!PADS-POWERPCB-V9.5-MILS-250L-CP936!", R::V95, kMilsUnits, 9, 5, true},
        ModernHeaderCase{"!PADS-POWERPCB-V10.0-BASIC-250L! DESIGN DATABASE ASCII FILE 1.", R::V10, kBasic, 10, 0, true},
        ModernHeaderCase{"!PADS-POWERPCB-V10.0-METRIC-250L!", R::V10, kMetric, 10, 0, true},
        ModernHeaderCase{"!PADS-POWERPCB-V10.0-INCHES!", R::V10, kInches, 10, 0, false},
        ModernHeaderCase{"!PADS-POWERPCB-VX.1-MILS-250L!", R::VX, kMilsUnits, -1, -1, true},
        ModernHeaderCase{"!pads-powerpcb-v9.5-basic-250l!", R::V95, kBasic, 9, 5, true}),
    [](const ::testing::TestParamInfo<ModernHeaderCase>& info) {
      std::string n = info.param.header;
      n = n.substr(0, n.find(' '));
      std::string out;
      for (char ch : n)
        if (std::isalnum(static_cast<unsigned char>(ch))) out += ch;
      return out + "_" + std::to_string(info.index);
    });

// ---- The *PCB* section of the later releases.

const char* kV95 = "!PADS-POWERPCB-V9.5-BASIC! DESIGN DATABASE ASCII FILE 1.0";

// The settings of a V9.5 board, as PADS writes them: the keywords a reader has no field for are passed
// whole, those it has are read; nothing is reported.
const std::vector<const char*> kV95Settings = {
    "UNITS        0              2=Inches 1=Metric 0=Mils",
    "USERGRID     38100  38100   Space between USER grid points",
    "MAXIMUMLAYER 2              Maximum routing layer ",
    "WORKLEVEL    1              Level items will be created on",
    "DISPLAYLEVEL 1              toggle for displaying working level last",
    "LAYERPAIR    1      2       Layer pair used to route connection",
    "VIAMODE      A              Type of via to use when routing between layers",
    "LINEWIDTH    381000         Width items will be created with",
    "TEXTSIZE     3810000 381000  Height and LineWidth text will be created with",
    "JOBTIME      3710           Amount of time spent on this PCB design",
    "DOTGRID      38100  38100   Space between graphic dots",
    "SCALE        3.420          Scale of window expansion",
    "ORIGIN       1066800000 1066800000  User defined origin location",
    "WINDOWCENTER 1182284529 1200150000  Point defining the center of the window",
    "BACKUPTIME   20             Number of minutes between database backups",
    "REAL WIDTH   1500           Widths greater then this are displayed real size",
    "ALLSIGONOFF  1              All signal nets displayed on/off",
    "REFNAMESIZE  3810000 381000  Height and LineWidth used by part ref. names",
    "HIGHLIGHT    0              Highlight nets flag",
    "JOBNAME      TMS1mmProbeCard.pcb",
    "CONCOL 0",
    "FBGCOL 1 0",
    "HATCHGRID    381000         Copper pour hatching grid",
    "TEARDROP     3762266        Teardrop tracks",
    "THERLINEWID  571500         Copper pour thermal line width",
    "PSVIAGRID    38100  38100   Push & Shove Via Grid",
    "PADFILLWID   381000         CAM finger pad fill width",
    "THERSMDWID   571500         Copper pour thermal line width for SMD",
    "MINHATAREA   0              Minimum hatch area",
    "HATCHMODE    0              Hatch generation mode",
    "HATCHDISP    1              Hatch display flag",
    "DRILLHOLE    228600         Drill hole checking spacing",
    "MITRERADII   0.5 1.0 1.5 2.0 2.5 3.0 10.0",
    "MITRETYPE    2              Mitring type",
    "HATCHRAD     0.500000       Hatch outline smoothing radius",
    "MITREANG     180 180 180 180 180 180 90 ",
    "HATCHANG     0              Hatch angle",
    "THERFLAGS    10486886       Copper pour thermal line flags",
    "DRLOVERSIZE  114300         Drill oversize for plated holes",
    "PLANERAD     0.000000       Plane outline smoothing radius",
    "PLANEFLAGS   OUTLINE ALL Y Y Y N Y Y Y Y N N Y Y N Y Y N N N   Plane and Test Points flags",
    "COMPHEIGHT   0              Board Top Component Height Restriction",
    "KPTHATCHGRID 3810000        Copper pour hatching grid",
    "BOTCMPHEIGHT 0              Board Bottom Component Height Restriction",
    "FANOUTGRID   952500 952500  Fanout grid",
    "FANOUTLENGTH 9525000        Maximum fanout length",
    "ROUTERFLAGS  69199377       Autorouter specific flags",
    "VERIFYFLAGS  1861           Verify Design flags",
    "FABCHKFLAGS  3967           Fabrication checks flags",
    "ATMAXSIZE    114300         Acid Traps Maximum Size",
    "ATMAXANGLE   161999820      Acid Traps Maximum Angle",
    "SLMINCOPPER  114300         Slivers Minimum Copper",
    "SLMINMASK    114300         Slivers Minimum Mask",
    "STMINCLEAR   5              Starved Thermal Minimum Clearance",
    "STMINSPOKES  4              Starved Thermal Minimum Spokes",
    "TPMINWIDTH   114300         Minimum Trace Width",
    "TPMINSIZE    114300         Mimimum Pad Size",
    "SSMINGAP     114300         Silk Screen Over Pads Minimum Gap",
    "SBMINGAP     114300         Solder Bridges Minimum Gap",
    "SBLAYER      1              Solder Bridges Layer",
    "ARPTOM       114300         Pad To Mask Annular Ring",
    "ARPTOMLAYER  1              Pad To Mask Annular Ring Layer",
    "ARDTOM       114300         Drill To Mask Annular Ring",
    "ARDTOMLAYER  1              Drill To Mask Annular Ring Layer",
    "ARDTOP       114300         Drill To Pad Annular Ring",
    "ARDTOPLAYER  0              Drill To Pad Annular Ring Layer",
    "VIAPSPACING  3810000        Via patterns via spacing",
    "VIAPSHAPE    571500         Via patterns via to shape spacing",
    "VIAPTOTRACE  -1             Via patterns via to edge spacing",
    "VIAPFILL     1              Via patterns fill type",
    "VIAPSHSIG    NONE",
    "VIAPSHVIA    NONE",
    "VIAPFLAG     4              Via patterns flags",
    "FLOWFLAGS    4              Flow Flags",
    "OSNAP        486            Object snap flags",
    "OSNAPRAD     150000         Object snap radius",
    "BOTTOMVIEW   0              Bottom view flag",
    "PLNSEPGAP    228600         Plane separation gap",
    "IDFSHAPELAY  0              IDF shapes layer",
    "ASSOCIATEDNETNETCOUNT 5",
    "ASSOCIATEDNETPLANEPINCOUNT 25",
    "ASSOCIATEDNETPREFIX0 ",
    "ASSOCIATEDNETPREFIX1 ",
    "",
    "TEARDROPDATA     90     90 A",
};

INSTANTIATE_TEST_SUITE_P(
    LaterReleases, GlobalSettingsTest,
    ::testing::Values(
        SettingsCase{"every keyword of a V9.5 board",
                     kV95,
                     kV95Settings,
                     [](const TPadsFileStructure& s) {
                       EXPECT_EQ(s.FileUnits, PadsUnits::Basic);
                       EXPECT_EQ(s.DisplayUnits, PadsUnits::Mils);
                       EXPECT_EQ(s.UnitFactor, UnitFactorFor(PadsUnits::Basic));
                       EXPECT_EQ(s.ViaMode, "A");
                       EXPECT_EQ(s.Board.MaxLayer, 2);
                       EXPECT_EQ(s.LineWidth, 381000);
                       EXPECT_EQ(s.TextHeight, 3810000);
                       EXPECT_EQ(s.TextWidth, 381000);
                       EXPECT_EQ(s.OriginX, 1066800000);
                       EXPECT_EQ(s.OriginY, 1066800000);
                       EXPECT_EQ(s.HatchGrid, 381000);
                       EXPECT_EQ(s.ThermalWidth, 571500);
                       EXPECT_EQ(s.ThermalFlags, 10486886);
                       EXPECT_EQ(s.HatchAngle, 0);
                     },
                     {}},
        SettingsCase{"the few settings another tool's export writes",
                     "!PADS-POWERPCB-V10.0-BASIC-250L! DESIGN DATABASE ASCII FILE 1.",
                     {"UNITS         0", "MAXIMUMLAYER  2", "THERFLAGS     1024", "TEARDROP      2320474",
                      "ORIGIN        381000000 381000000"},
                     [](const TPadsFileStructure& s) {
                       EXPECT_EQ(s.FileUnits, PadsUnits::Basic);
                       EXPECT_EQ(s.ViaMode, "");
                       EXPECT_EQ(s.ThermalFlags, 1024);
                       EXPECT_EQ(s.OriginX, 381000000);
                     },
                     {}},
        SettingsCase{"metric display units of a BASIC file",
                     "!PADS-POWERPCB-V10.0-BASIC-250L! DESIGN DATABASE ASCII FILE 1.",
                     {"UNITS        1              2=Inches 1=Metric 0=Mils"},
                     [](const TPadsFileStructure& s) {
                       EXPECT_EQ(s.FileUnits, PadsUnits::Basic);
                       EXPECT_EQ(s.DisplayUnits, PadsUnits::Metric);
                     },
                     {}},
        SettingsCase{"automatic via mode in a V2005 file",
                     "!PADS-POWERPCB-V2005.0-MILS!",
                     {"VIAMODE A"},
                     [](const TPadsFileStructure& s) { EXPECT_EQ(s.ViaMode, "A"); },
                     {}},
        SettingsCase{"automatic via mode is no V3.5 setting",
                     kMils,
                     {"VIAMODE A"},
                     [](const TPadsFileStructure& s) { EXPECT_EQ(s.ViaMode, "T"); },
                     {"Error loading via mode global setting, using 'through' via as default."}}),
    [](const ::testing::TestParamInfo<SettingsCase>& info) {
      std::string n = info.param.name;
      for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

// ---- Sections at the file level: reuse blocks and the sections no grammar reads are passed whole, up
// to the next section header, whatever their records hold.

struct PassedSectionCase {
  const char* name;
  std::vector<const char*> lines;  // after the header line, before a *PCB* section that must still be read
};

void PrintTo(const PassedSectionCase& c, std::ostream* out) { *out << c.name; }

class PassedSectionTest : public ::testing::TestWithParam<PassedSectionCase> {};

TEST_P(PassedSectionTest, PassedWithoutMessagesUpToTheNextSection) {
  const PassedSectionCase& c = GetParam();
  std::vector<std::string_view> lines = {kV95};
  lines.insert(lines.end(), c.lines.begin(), c.lines.end());
  for (std::string_view l : {"*PCB*", "LINEWIDTH 250", "", "*END*     OF ASCII OUTPUT FILE"}) lines.push_back(l);
  TReading t;
  ASSERT_TRUE(t.Load(Crlf(lines)));
  EXPECT_TRUE(t.Errors().empty()) << c.name << ": " << t.Errors().front();
  EXPECT_TRUE(t.Warnings().empty()) << c.name << ": " << t.Warnings().front();
  EXPECT_EQ(t.model.LineWidth, 250) << c.name;
  EXPECT_EQ(t.model.Board.MaxLayer, 2) << c.name;
  EXPECT_FALSE(t.reader.IsNetlist()) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Sections, PassedSectionTest,
    ::testing::Values(
        PassedSectionCase{"reuse remarks",
                          {"*PCB*        GENERAL PARAMETERS OF THE PCB DESIGN", "", "UNITS        0",
                           "*REUSE*", "", "*REMARK* TYPE TYPENAME", "*REMARK* TIMESTAMP SECONDS",
                           "*REMARK* PART NAMING PARTNAMING", "*REMARK* PART NAME", "*REMARK* NET NAMING NETNAMING",
                           "*REMARK* NET MERGE NAME",
                           "*REMARK* REUSE INSTANCENM PARTNAMING NETNAMING X Y ORI GLUED", "", ""}},
        // Words of the records that the settings would take for keywords: units, line width, origin.
        PassedSectionCase{"populated reuse blocks",
                          {"*PCB*", "UNITS 0", "*REUSE*", "TYPE UNITS_LINEWIDTH", "TIMESTAMP 1183052130",
                           "PART NAMING ORIGINAL", "PART U1", "NET NAMING LINEWIDTH_NETS", "NET 1 GND",
                           "REUSE INST1 ORIGINAL LINEWIDTH 1000 2000 90.000 N", "TYPE MAXIMUMLAYER",
                           "TIMESTAMP 1183052131"}},
        PassedSectionCase{"an empty test point section",
                          {"*PCB*", "UNITS 0", "*TESTPOINT*", "", "*REMARK* TYPE X Y SIDE NET SYMBOL", ""}},
        PassedSectionCase{"test points",
                          {"*TESTPOINT*", "VIA 100 200 TOP GND 1", "PIN 300 400 BOTTOM +3V3 2", "LINEWIDTH 12"}},
        PassedSectionCase{"braces of a block",
                          {"*REUSE*", "DOCUMENTS_LIST PARENT", "{", "PAGE 1", "{", "LAYER 1", "{", "LAYER_NUMBER 1",
                           "}", "}", "}"}}),
    [](const ::testing::TestParamInfo<PassedSectionCase>& info) {
      std::string n = info.param.name;
      for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

// A later board as some write it: lone CR line ends and GBK bytes (above 127) in names and remarks. The
// bytes are only marked as odd characters of their section; the lines still end where they end.
TEST(FileLevel, LoneCarriageReturnsAndBytesAboveAscii) {
  TReading t;
  ASSERT_TRUE(t.Load("!PADS-POWERPCB-V9.5-BASIC-250L! DESIGN DATABASE ASCII FILE 1.\r*PCB*\r"
                     "JOBNAME      \xB2\xE2\xCA\xD4\xB0\xE5.pcb\rLINEWIDTH    250\r*REUSE*\r"
                     "*REMARK* \xB2\xE2\xCA\xD4 TYPE\r\rMAXIMUMLAYER 40\r*END*     OF ASCII OUTPUT FILE\r"));
  EXPECT_TRUE(t.Errors().empty()) << t.Errors().front();
  EXPECT_TRUE(t.Warnings().empty()) << t.Warnings().front();
  EXPECT_EQ(t.model.LineWidth, 250);
  EXPECT_EQ(t.model.Board.MaxLayer, 2);  // read in *REUSE*, not in *PCB*
  EXPECT_EQ(t.model.OddCharsInSection[section::Pcb], 1);
  EXPECT_EQ(t.reader.Line(), 9);
}

// ---- Netlists: parts without placement and nets without routes. Recognised at the first part record
// or at the section of nets, with one load error; nothing placed is kept.

struct NetlistCase {
  const char* name;
  std::string text;
  bool netlist;
  int64_t parts;  // what the model holds at the end
};

void PrintTo(const NetlistCase& c, std::ostream* out) { *out << c.name; }

class NetlistTest : public ::testing::TestWithParam<NetlistCase> {};

TEST_P(NetlistTest, RecognisedOnlyWhereTheFileHoldsNoLayout) {
  const NetlistCase& c = GetParam();
  TReading t;
  ASSERT_TRUE(t.Load(c.text));
  EXPECT_EQ(t.reader.IsNetlist(), c.netlist) << c.name;
  EXPECT_EQ(t.Count(MessageKind::LoadError, kNetlistRefused), c.netlist ? 1u : 0u) << c.name;
  EXPECT_EQ(t.model.Board.Parts.Count(), c.parts) << c.name;
  EXPECT_EQ(t.reader.SectionType(), section::End) << c.name;
  if (c.netlist) {
    EXPECT_EQ(t.model.Board.Signals.Count(), 0) << c.name;
    for (const std::string& e : t.Errors()) EXPECT_EQ(e.find("Expected number"), std::string::npos) << c.name << ": " << e;
  }
}

const std::string kV94Netlist = Crlf({"!PADS-POWERPCB-V9.4-MILS!", "", "*PART*", "C85 6R3S41X107MV4E@C-1210",
                                      "J10 142-0701-801@CONN\\SMA\\END\\062", "*CONNECTION*", "*SIGNAL* XTALP",
                                      "C85.1 J10.2", "*SIGNAL* VSW", "C85.2 J10.1", "*END*"});
const std::string kPlacedV95 = "!PADS-POWERPCB-V9.5-MILS!\r\n*PART*\r\nU1 T1 100 200 0.000 U N 0 -1 0 -1 0\r\n";

INSTANTIATE_TEST_SUITE_P(
    Files, NetlistTest,
    ::testing::Values(
        NetlistCase{"a V9.4 netlist", kV94Netlist, true, 0},
        NetlistCase{"a V9.4 netlist with LF line ends", Crlf({"!PADS-POWERPCB-V9.4-MILS!", "*PART*", "C85 CAP",
                                                               "*CONNECTION*", "*SIGNAL* A", "C85.1 C85.2", "*END*"}),
                    true, 0},
        NetlistCase{"a PADS-PCB netlist",
                    "*PADS-PCB*\n*PART*\n R14 RES0603\n C87 CAP0603\n\n*NET*\n*SIGNAL* Net-(R5-Pad1)\n R14.1\n C87.2\n*END*\n",
                    true, 0},
        NetlistCase{"nets without parts", Crlf({"!PADS-POWERPCB-V10.0-BASIC!", "*NET*", "*SIGNAL* A", "U1.1", "*END*"}),
                    true, 0},
        NetlistCase{"connections without parts",
                    Crlf({"!PADS-POWERPCB-V2005.0-MILS!", "*CONNECTION*", "*SIGNAL* A", "U1.1 U2.1", "*END*"}), true, 0},
        // A layout whose second part is cut stays a layout: the broken record is reported as such.
        NetlistCase{"a broken part after a placed one", kPlacedV95 + "U2 T1\r\n*END*\r\n", false, 1},
        // The end of the file, not of the line, after the part type: a board cut there.
        NetlistCase{"a board cut in its first part", "!PADS-POWERPCB-V9.5-MILS!\r\n*PART*\r\nU1 T1", false, 0},
        NetlistCase{"connections after placed parts", kPlacedV95 + "*CONNECTION*\r\n*SIGNAL* A\r\nU1.1 U1.2\r\n*END*\r\n",
                    false, 1},
        // V3.5 and earlier have no netlist form: what they read stays as it was.
        NetlistCase{"a V3.5 part without coordinates", "!PADS-POWERPCB-V3.5-MILS!\r\n*PART*\r\nU1 T1\r\n*END*\r\n", false,
                    0},
        NetlistCase{"a V3.5 connection section", "!PADS-POWERPCB-V3.5-MILS!\r\n*CONNECTION*\r\n*SIGNAL* A\r\n*END*\r\n",
                    false, 0}),
    [](const ::testing::TestParamInfo<NetlistCase>& info) {
      std::string n = info.param.name;
      for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

}  // namespace
}  // namespace kestrane
