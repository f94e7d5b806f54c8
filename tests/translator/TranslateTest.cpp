// Translate as a whole: the options dialog run by the host's scripted user, the values taken from it,
// the board record written back.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "host/client/OptionsDialogDriver.h"
#include "import/Load.h"
#include "padsreader/PadsReader.h"
#include "support/LayerDesigns.h"
#include "support/Paths.h"
#include "translator/TranslatorTestSupport.h"

namespace kestrane {
namespace {

// The switches the dialog starts from: missing vias always, each other one exactly when the design holds
// what it is about.
TEST(DefaultImportOptions, EachSwitchFollowsItsOwnFlagOfTheDesign) {
  struct Case {
    const char* name;
    uint8_t TPadsFileStructure::*flag;
    bool TImportOptions::*option;
  };
  const Case cases[] = {
      {"layers", &TPadsFileStructure::LayersLoaded, &TImportOptions::ChangeLayerNames},
      {"clearance", &TPadsFileStructure::HasClearanceRules, &TImportOptions::CreateClearanceRules},
      {"routing", &TPadsFileStructure::HasRoutingRules, &TImportOptions::CreateRoutingRules},
      {"high speed", &TPadsFileStructure::HasHighSpeedRules, &TImportOptions::CreateHighSpeedRules},
      {"teardrops", &TPadsFileStructure::HasTeardrops, &TImportOptions::GenerateTeardrops},
      {"thermals", &TPadsFileStructure::HasThermals, &TImportOptions::GenerateThermalRules},
      {"inner pads", &TPadsFileStructure::HasInnerPads, &TImportOptions::OverrideInnerWithLargest},
  };
  const auto on = [](const TImportOptions& o) {
    std::vector<bool> v = {o.AddMissingVias,       o.OverrideInnerWithLargest, o.CreateClearanceRules,
                           o.CreateRoutingRules,   o.CreateHighSpeedRules,     o.ChangeLayerNames,
                           o.GenerateTeardrops,    o.GenerateThermalRules};
    return v;
  };
  TImportOptions onlyVias;
  onlyVias.AddMissingVias = true;
  EXPECT_EQ(on(DefaultImportOptions(TPadsFileStructure{})), on(onlyVias));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TPadsFileStructure design;
    design.*c.flag = 1;
    TImportOptions expected = onlyVias;
    expected.*c.option = true;
    EXPECT_EQ(on(DefaultImportOptions(design)), on(expected));
  }
}

class TranslateTest : public test::TranslatorTest {
 protected:
  void SetUp() override {
    TranslatorTest::SetUp();
    design_.FileName = "/boards/stack.asc";
    design_.FileUnits = 1;
    design_.SetUnits(1);
    design_.OriginX = 1000;
    design_.OriginY = -250.5;
    design_.Board.MaxLayer = 4;
    design_.HasTeardrops = 1;
    design_.HasClearanceRules = 1;
    test::AddLayers(design_, test::FourLayerStack());
    test::AddPlaneNet(design_, "GND", 2);
  }
  // Scripted user actions for the options dialog, as on the command line.
  static void User(const std::vector<std::string>& args) {
    for (size_t at = 0; at < args.size();) {
      std::string error;
      const int used = corvane::ParseFormOption(args, at, corvane::Script(), error);
      ASSERT_GT(used, 0) << args[at] << ": " << error;
      at += static_cast<size_t>(used);
    }
  }
  const corvane::FormRecord& OptionsForm() const {
    for (const corvane::FormRecord& f : corvane::FormLog())
      if (f.className == "TTranslateDialog") return f;
    static const corvane::FormRecord none;
    ADD_FAILURE() << "the options dialog was not shown";
    return none;
  }

  TPadsFileStructure design_;
};

TEST_F(TranslateTest, OKRunsTheStepsAndWritesTheBoardBack) {
  User({"--select", "cmbDetailLevel=Full", "--check", "chbViewEvents"});
  harnix::ClearEventLog();
  ASSERT_TRUE(TranslateWithDialog(design_));
  EXPECT_EQ(OptionsForm().result, modal::OK);
  EXPECT_EQ(OptionsForm().parentWindow, corvane::kMainWindowHandle);
  ASSERT_FALSE(harnix::EventLog().empty());
  EXPECT_EQ(harnix::EventLog().front(), (harnix::EventRecord{0, 0, 13, 0}));  // before the dialog
  EXPECT_EQ(harnix::Progress().finishes, 1u);
  EXPECT_EQ(harnix::Progress().caption, "Creating Polygons...");

  // The options as the dialog had them, the report levels from its report settings.
  EXPECT_TRUE(translator_->Options.AddMissingVias);
  EXPECT_TRUE(translator_->Options.CreateClearanceRules);
  EXPECT_FALSE(translator_->Options.CreateRoutingRules);
  EXPECT_TRUE(translator_->Options.ChangeLayerNames);
  EXPECT_TRUE(result_.TeardropsRequested);
  for (const MessageKind kind : {MessageKind::LoadError, MessageKind::LoadWarning, MessageKind::LoadEvent,
                                 MessageKind::ImportError, MessageKind::ImportWarning, MessageKind::ImportEvent})
    EXPECT_EQ(report_.Threshold(kind), 3) << static_cast<int>(kind);
  EXPECT_EQ(translator_->LayerMap, BuildMappingFromLayerData(design_));

  // Origin, plane net and layer names reach the host when the translator goes.
  const TPcbBoard before = HostBoard();
  EXPECT_EQ(before.OriginX, 10000000);  // written before the stages
  EXPECT_EQ(before.OriginY, -2505000);
  translator_.reset();
  const TPcbBoard after = HostBoard();
  EXPECT_TRUE(after.ImperialUnits);
  EXPECT_EQ(after.GetPlaneNetName(39), "GND");
  EXPECT_EQ(after.LayerObject(39)->Name, "GND");
  EXPECT_EQ(after.LayerObject(33)->Name, "Silkscreen Top");
  EXPECT_TRUE(after.LayerObject(39)->Used);
}

TEST_F(TranslateTest, BoxesTheUserClearedAreOffAndNoViewBoxMeansNoReport) {
  User({"--uncheck", "chbGenerateTeardrops", "--uncheck", "chbChangeLayerNames", "--uncheck", "chbViewErrors",
        "--uncheck", "chbViewWarnings"});
  const std::string topName = HostBoard().LayerObject(1)->Name;
  design_.FileUnits = 2;  // shown in millimetres
  ASSERT_TRUE(TranslateWithDialog(design_));
  EXPECT_FALSE(translator_->Options.GenerateTeardrops);
  EXPECT_FALSE(result_.TeardropsRequested);
  for (const MessageKind kind : {MessageKind::LoadError, MessageKind::LoadWarning, MessageKind::LoadEvent,
                                 MessageKind::ImportError, MessageKind::ImportWarning, MessageKind::ImportEvent})
    EXPECT_EQ(report_.Threshold(kind), 0) << static_cast<int>(kind);
  translator_.reset();
  EXPECT_FALSE(HostBoard().ImperialUnits);
  EXPECT_EQ(HostBoard().LayerObject(1)->Name, topName);  // no renaming asked for
}

TEST_F(TranslateTest, CancelEndsBeforeAnythingReachesTheBoard) {
  User({"--cancel"});
  const TPcbBoard before = HostBoard();
  EXPECT_FALSE(TranslateWithDialog(design_));
  EXPECT_EQ(OptionsForm().result, modal::Cancel);
  EXPECT_EQ(report_.Messages(MessageKind::ImportWarning),
            (std::vector<std::pair<std::string, DetailLevel>>{{"WARNING: User canceled import.", 1}}));
  EXPECT_EQ(harnix::Progress().finishes, 1u);
  EXPECT_FALSE(result_.TeardropsRequested);
  translator_.reset();
  EXPECT_EQ(HostBoard().OriginX, before.OriginX);
  EXPECT_EQ(HostBoard().LayerObject(39)->Name, before.LayerObject(39)->Name);
}

TEST_F(TranslateTest, EnterLeavesAnUnmappedLayerOnNoHostLayer) {
  User({"--map", "2=Not Imported", "--enter"});
  ASSERT_TRUE(TranslateWithDialog(design_));
  EXPECT_EQ(translator_->LayerMap[2], 0);
  EXPECT_EQ(translator_->MapPadsLayer(2), 0);
  EXPECT_EQ(translator_->LayerMap[0], 0);
  EXPECT_EQ(HostBoard().GetPlaneNetName(39), "(No Net)");  // GND's layer has no plane now
}

TEST_F(TranslateTest, FailedCheckOfTheScriptedOKCancels) {
  User({"--map", "7=Not Imported"});
  corvane::CompleteOptionsDialogScript(corvane::Script(), false);
  EXPECT_FALSE(TranslateWithDialog(design_));
  ASSERT_FALSE(corvane::MessageBoxLog().empty());
  EXPECT_EQ(corvane::MessageBoxLog()[0].caption, "Tindale Error");
  ASSERT_FALSE(OptionsForm().actions.empty());
  EXPECT_NE(OptionsForm().actions.back().find("not mapped: PADS layer 7 (Layer_7)"), std::string::npos)
      << OptionsForm().actions.back();
}

// The pipeline on a real file: the board record written back carries the origin and the used flags.
TEST_F(TranslateTest, RealFileImportWritesOriginAndUsedFlags) {
  const std::string path = test::RealFixture("logo-v2.1-mils.asc");
  TPadsFileStructure model;
  {
    TReportManager report;
    TPADSReader reader;
    reader.SetReportManager(&report);
    ASSERT_TRUE(reader.Load(model, path));
  }
  translator_.reset();
  // The report goes into the host's project folder, not beside the shared file.
  std::filesystem::create_directories(settings_);
  corvane::Settings().projectPath = settings_.string() + "/";
  ASSERT_TRUE(ImportFileIntoPcb(path, ""));
  const TPcbBoard board = HostBoard();
  EXPECT_EQ(board.OriginX, static_cast<Coord>(std::nearbyint(model.OriginX * model.UnitFactor)));
  EXPECT_EQ(board.OriginY, static_cast<Coord>(std::nearbyint(model.OriginY * model.UnitFactor)));
  for (int layer = 1; layer <= kMultiLayer; ++layer) {
    const int32_t it = pcbapi::PcbApi_CreateIterator(board_, 0, static_cast<uint8_t>(layer));
    const bool hasObject = pcbapi::PcbApi_GetFirstObject(it) != 0;
    pcbapi::PcbApi_DestroyIterator(it);
    if (hasObject || IsInternalPlaneLayer(static_cast<PcbLayer>(layer))) {
      EXPECT_TRUE(board.LayerObject(static_cast<PcbLayer>(layer))->Used) << layer;
    }
  }
}

}  // namespace
}  // namespace kestrane
