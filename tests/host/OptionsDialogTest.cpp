// The import options dialog worked by the command-line host's user: options named after what the user
// sees, the OK check, and the dialog at the terminal fed through a pipe.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/Paths.h"
#include "tests/support/Process.h"

#include <nlohmann/json.hpp>

namespace kestrane {
namespace {

using test::ProcessResult;
using test::ScratchFolder;

// An import of the logo (PowerPCB V2.1, no layer data: the mapping by number) with a private settings
// folder, the user's actions and, for the terminal, the keystrokes.
ProcessResult Import(const ScratchFolder& scratch, std::vector<std::string> actions, const std::string& input = "") {
  std::vector<std::string> args = {"import", test::RealFixture("logo-v2.1-mils.asc"), "--out", scratch.File("out"),
                                   "--settings-dir", scratch.File("settings"), "--verbose"};
  args.insert(args.end(), actions.begin(), actions.end());
  return test::RunProgram(KESTRANE_HOST_EXE, args, scratch.Path(), input);
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(OptionsDialogHeadless, OKByDefaultShowsTheMappingByNumber) {
  ScratchFolder scratch;
  const ProcessResult r = Import(scratch, {});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(Has(r.err, "PADS PCB file name : logo-v2.1-mils.asc")) << r.err;
  for (const char* row : {"   1 L1-Top Layer ", "=> Top Layer\n", "   2 L2-Botom Layer", "=> Bottom Layer\n",
                          "   3 L3 ", "=> Mechanical Layer 1\n", "  26 L26-Silk Screen Top", "=> Top Overlay\n",
                          "  30 L30-Assembly Drawing Bottom => Mechanical Layer 16\n"})
    EXPECT_TRUE(Has(r.err, row)) << row << "\n" << r.err;
  EXPECT_TRUE(Has(r.err, "Status: All used layers mapped.")) << r.err;
  EXPECT_TRUE(Has(r.err, "form \"PADS PCB ASCII File Importer\" closed: 1 (OK)")) << r.err;
  EXPECT_TRUE(Has(r.err, "[ ] Change Attributes For Used Layers (greyed)")) << r.err;
  EXPECT_FALSE(std::filesystem::exists(scratch.File("settings/Kestrane.ini")));  // nothing asked of it
}

TEST(OptionsDialogHeadless, UsersChoicesReachTheDialog) {
  ScratchFolder scratch;
  const ProcessResult r = Import(scratch, {"--map", "3=Mid Layer 2", "--map", "4=#33", "--uncheck", "chbAddMissingVia",
                                           "--detail", "Full", "--events", "--uncheck", "View Warnings"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(Has(r.err, "   3 L3 ")) << r.err;
  EXPECT_TRUE(Has(r.err, "=> Mid Layer 2\n")) << r.err;
  EXPECT_TRUE(Has(r.err, "=> Top Overlay\n   5 L5")) << r.err;  // list number 33
  EXPECT_TRUE(Has(r.err, "[ ] Add Missing Via On Route Layer Change\n")) << r.err;
  EXPECT_TRUE(Has(r.err, "cmbDetailLevel: Full")) << r.err;
  EXPECT_TRUE(Has(r.err, "[x] View Events")) << r.err;
  EXPECT_TRUE(Has(r.err, "[ ] View Warnings")) << r.err;
  for (const char* action : {"action: --map 3=Mid Layer 2", "action: --detail Full", "action: --events", "action: --ok"})
    EXPECT_TRUE(Has(r.err, action)) << action << "\n" << r.err;
}

TEST(OptionsDialogHeadless, FailedCheckPrintsTheErrorBoxAndCancels) {
  ScratchFolder scratch;
  const ProcessResult r = Import(scratch, {"--map", "12=0", "--map", "5=Not Imported"});
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_TRUE(Has(r.err, "Tindale Error: All used PADS layers must be mapped to a Corvane layer.\n"
                         "L5 is not mapped and, is PADS layer type: No Layer Type Information Found!"))
      << r.err;
  EXPECT_TRUE(Has(r.err, "Status: 2 layers require mapping.  (not mapped: 5 (L5), 12 (L12))")) << r.err;
  EXPECT_TRUE(Has(r.err, "--ok: the dialog stayed open; not mapped: PADS layer 5 (L5), 12 (L12); cancelled")) << r.err;
  EXPECT_TRUE(Has(r.err, "closed: 2 (Cancel)")) << r.err;
  EXPECT_TRUE(Has(r.out, "import failed")) << r.out;
  EXPECT_TRUE(Has(test::ReadFile(scratch.File("out/logo-v2.1-mils.rep")), "WARNING: User canceled import."));
}

TEST(OptionsDialogHeadless, FinalActionsEnterAndCancel) {
  struct Case {
    std::vector<std::string> actions;
    int exitCode;
    const char* closed;
  };
  const Case cases[] = {
      {{"--map", "5=0", "--enter"}, 0, "closed: 1 (OK)"},  // the grid's Enter skips the check
      {{"--cancel"}, 1, "closed: 2 (Cancel)"},
      {{"--key", "Escape"}, 1, "closed: 2 (Cancel)"},
      {{"--focus", "chbAddMissingVia", "--key", "Enter"}, 0, "closed: 1 (OK)"},
  };
  for (const Case& c : cases) {
    ScratchFolder scratch;
    const ProcessResult r = Import(scratch, c.actions);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.actions[0] << "\n" << r.err;
    EXPECT_TRUE(Has(r.err, c.closed)) << c.actions[0] << "\n" << r.err;
    EXPECT_FALSE(Has(r.err, "Tindale Error")) << r.err;
  }
}

TEST(OptionsDialogHeadless, SettingsFileButtons) {
  ScratchFolder scratch;
  // First use: Reset To Defaults writes the file and shows its mapping; saving keeps the user's edit.
  ProcessResult r = Import(scratch, {"--reset-defaults", "--map", "30=Mechanical Layer 9", "--save-defaults"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(Has(r.err, "  17 L17 ")) << r.err;
  EXPECT_TRUE(Has(r.err, "=> Internal Plane 1\n")) << r.err;
  const std::string ini = test::ReadFile(scratch.File("settings/Kestrane.ini"));
  EXPECT_TRUE(Has(ini, "[Layer]\n1=Top Layer\n2=Bottom Layer\n3=Mid Layer 1\n")) << ini;
  EXPECT_TRUE(Has(ini, "30=Mechanical Layer 9\n")) << ini;

  // The next import loads it, and "Load Layer Info From File" goes back to the file's own proposal.
  r = Import(scratch, {"--reset-defaults"});
  EXPECT_TRUE(Has(r.err, "=> Mechanical Layer 9\n")) << r.err;
  r = Import(scratch, {"--reset-defaults", "--layers-from-file"});
  EXPECT_FALSE(Has(r.err, "=> Internal Plane 1\n")) << r.err;
  EXPECT_TRUE(Has(r.err, "  30 L30-Assembly Drawing Bottom => Mechanical Layer 16\n")) << r.err;
}

TEST(OptionsDialogHeadless, BadActionsAreNamed) {
  ScratchFolder scratch;
  ProcessResult r = Import(scratch, {"--map", "3"});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_TRUE(Has(r.err, "--map needs N=LAYER")) << r.err;
  // An action the dialog refuses cancels it: nothing is imported, and the action is named.
  const std::vector<std::pair<std::vector<std::string>, std::string>> refused = {
      {{"--map", "31=Top Layer"}, "--map 31=Top Layer: no PADS layer 31 (rows 1 to 30)"},
      {{"--map", "3=Nowhere"}, "--map 3=Nowhere: no host layer \"Nowhere\""},
      {{"--detail", "Loud"}, "--detail Loud: no detail level Loud"},
      // A greyed box stays off.
      {{"--check", "chbClearanceRules"}, "--check chbClearanceRules: chbClearanceRules is disabled or hidden"},
  };
  for (const auto& [actions, message] : refused) {
    r = Import(scratch, actions);
    EXPECT_EQ(r.exitCode, 2) << message << "\n" << r.err;
    EXPECT_TRUE(Has(r.err, "kestrane: " + message)) << r.err;
    EXPECT_TRUE(Has(r.err, "\ntry 'kestrane --help'\n")) << r.err;
    EXPECT_TRUE(Has(r.err, "closed: 2 (Cancel)")) << r.err;
  }
}

// A four-layer file with layer data: the proposal from its definitions, the plane net, the names and
// stack data of the layers and the origin in the board written back.
TEST(OptionsDialogHeadless, LayerDataFileMapsByItsDefinitions) {
  ScratchFolder scratch;
  const ProcessResult r = test::RunProgram(
      KESTRANE_HOST_EXE,
      {"import", test::TestData("translator_four-layer.asc"), "--out", scratch.File("out"), "--settings-dir",
       scratch.File("settings"), "--verbose", "--map", "26=Internal Plane 3", "--map", "26=Top Overlay"},
      scratch.Path());
  EXPECT_EQ(r.exitCode, 0) << r.err;
  for (const char* row : {"   2 GND                     => Internal Plane 1\n",
                          "   3 Power                   => Internal Plane 2\n",
                          "  22 Paste Mask Bottom       => Bottom Paste\n",
                          "  28 Solder Mask Bottom      => Bottom Solder Mask\n"})
    EXPECT_TRUE(Has(r.err, row)) << row << "\n" << r.err;
  EXPECT_TRUE(Has(r.err, "[x] Change Attributes For Used Layers\n")) << r.err;
  EXPECT_TRUE(Has(r.err, "Tindale Information: Mapping non plane layer types to internal planes can cause problems or "
                         "system hangs."))
      << r.err;
  const std::string report = test::ReadFile(scratch.File("out/translator_four-layer.rep"));
  EXPECT_TRUE(Has(report, "Import Warnings : 2\r\nMultiple nets assigned to PADS CAM layer: GND.\r\n")) << report;

  std::ifstream in(scratch.File("out/board.json"));
  ASSERT_TRUE(in) << r.err;
  const nlohmann::json board = nlohmann::json::parse(in);
  EXPECT_EQ(board["board"]["originX"], 10000000);
  EXPECT_EQ(board["board"]["originY"], 20000000);
  EXPECT_EQ(board["board"]["imperialUnits"], true);
  auto layer = [&](int n) -> const nlohmann::json& { return board["layers"][static_cast<size_t>(n - 1)]; };
  EXPECT_EQ(layer(1)["name"], "Top");
  EXPECT_EQ(layer(1)["copperThickness"], 14000);
  EXPECT_EQ(layer(1)["dielectric"]["height"], 100000);
  EXPECT_EQ(layer(1)["dielectric"]["constant"], 4.2);
  EXPECT_EQ(layer(32)["name"], "Bottom");
  EXPECT_EQ(layer(39)["name"], "GND");
  EXPECT_EQ(layer(39)["netName"], "GND");
  EXPECT_EQ(layer(40)["netName"], "(No Net)");  // a split plane gets no net
  for (int n = 39; n <= 54; ++n) EXPECT_TRUE(layer(n)["used"].get<bool>()) << n;
}

// ---- At the terminal -----------------------------------------------------------------------------

TEST(OptionsDialogInteractive, EditsLineByLineWithARedrawAfterEach) {
  ScratchFolder scratch;
  const std::string keys =
      "help\n"
      "3 Mid Layer 2\n"
      "5 0\n"
      "ok\n"             // the check fails: layer 5
      "5 top layer\n"
      "31 Top Layer\n"
      "E\n"              // View Errors off
      "detail Detailed\n"
      "A\n"              // greyed: refused
      "list\n"
      "ok\n";
  const ProcessResult r = Import(scratch, {"--interactive"}, keys);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  const std::string& s = r.err;
  EXPECT_TRUE(Has(s, "ROW LAYER     map PADS layer ROW")) << s;
  EXPECT_TRUE(Has(s, "> 3 Mid Layer 2\n")) << s;  // piped input is echoed after the prompt
  EXPECT_TRUE(Has(s, "Status: 1 layers require mapping.  (not mapped: 5 (L5))")) << s;
  EXPECT_TRUE(Has(s, "Tindale Error: All used PADS layers must be mapped to a Corvane layer.")) << s;
  EXPECT_TRUE(Has(s, "the dialog stayed open; not mapped: PADS layer 5 (L5)")) << s;
  EXPECT_TRUE(Has(s, "no PADS layer 31")) << s;
  EXPECT_TRUE(Has(s, "E [ ] View Errors")) << s;
  EXPECT_TRUE(Has(s, "D Detail Level: Detailed")) << s;
  EXPECT_TRUE(Has(s, "Import Clearance Rules is greyed")) << s;
  EXPECT_TRUE(Has(s, "74 Multi Layer")) << s;
  EXPECT_TRUE(Has(s, "(dialog closed: OK)")) << s;
  EXPECT_TRUE(Has(s, "closed: 1 (OK)")) << s;
  // One drawing at the start and one after each edit that left the dialog open.
  size_t screens = 0;
  for (size_t at = s.find("== PADS PCB ASCII File Importer"); at != std::string::npos;
       at = s.find("== PADS PCB ASCII File Importer", at + 1))
    ++screens;
  EXPECT_EQ(screens, 11u) << s;
}

TEST(OptionsDialogInteractive, EnterCancelAndTheEndOfInput) {
  struct Case {
    const char* keys;
    int exitCode;
    const char* closed;
  };
  for (const Case& c : {Case{"9 Not Imported\nenter\n", 0, "(dialog closed: OK)"},
                        Case{"cancel\n", 1, "(dialog closed: Cancel)"}, Case{"C\n", 1, "(dialog closed: Cancel)"},
                        Case{"", 1, "(end of input)"}}) {
    ScratchFolder scratch;
    const ProcessResult r = Import(scratch, {"--interactive"}, c.keys);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.keys << "\n" << r.err;
    EXPECT_TRUE(Has(r.err, c.closed)) << c.keys << "\n" << r.err;
  }
}

TEST(OptionsDialogInteractive, ScriptedActionsComeFirst) {
  ScratchFolder scratch;
  const ProcessResult r = Import(scratch, {"--map", "4=Mid Layer 9", "--interactive"}, "ok\n");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  const size_t screen = r.err.find("== PADS PCB ASCII File Importer");
  ASSERT_NE(screen, std::string::npos) << r.err;
  EXPECT_NE(r.err.find("=> Mid Layer 9\n", screen), std::string::npos) << r.err;
}

}  // namespace
}  // namespace kestrane
