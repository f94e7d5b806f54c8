#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/LayerDesigns.h"
#include "ui/LayerSettings.h"
#include "ui/UserTranslate.h"
#include "ui/UiTestSupport.h"

namespace kestrane {
namespace {

using test::ShownBoxes;

constexpr const char* kGrid = "StringGridLayerAssociations";
constexpr const char* kList = "ComboBoxCorvaneLayers";

TImportOptions AllOn() {
  TImportOptions o;
  o.AddMissingVias = o.OverrideInnerWithLargest = o.CreateClearanceRules = o.CreateRoutingRules = true;
  o.CreateHighSpeedRules = o.ChangeLayerNames = o.GenerateTeardrops = o.GenerateThermalRules = true;
  return o;
}

class TranslateDialogTest : public test::DialogTest {
 protected:
  TranslateDialogTest() {
    plain_.FileName = "/boards/some dir/demo.asc";
    plain_.Board.MaxLayer = 4;
    layered_.FileName = "C:\\boards\\layered.asc";
    layered_.Board.MaxLayer = 4;
    test::AddLayers(layered_, test::FourLayerStack());
  }

  static int32_t Index(TTranslateDialog& d, const char* name) { return d.FindControl(name); }
  static const runtime::TControl& C(const TTranslateDialog& d, const char* name) { return *d.Control(name); }
  // A user picks a host layer (by list index) for PADS layer n: scroll the row into view, click the
  // cell, choose from the list.
  static void Map(TTranslateDialog& d, int32_t n, int32_t layer) {
    const int32_t grid = Index(d, kGrid);
    const int32_t row = n - 1;
    if (row < d.GridTopRow(grid) || row >= d.GridTopRow(grid) + d.GridVisibleRows(grid))
      d.ScrollGrid(grid, row);
    ASSERT_TRUE(d.SelectCell(grid, 2, row));
    ASSERT_TRUE(d.SelectItem(Index(d, kList), layer));
  }
  static void Key(TTranslateDialog& d, const char* focus, int32_t key, int32_t shiftState = 0) {
    ASSERT_TRUE(d.FocusControl(Index(d, focus)));
    d.KeyDown(key, shiftState);
  }

  TPadsFileStructure plain_;
  TPadsFileStructure layered_;
};

TEST(DetailLevelFromText, ExactTextsElseNormal) {
  const std::pair<const char*, DetailLevel> table[] = {
      {"None", 0}, {"Brief", 1}, {"Normal", 2}, {"Full", 3}, {"Detailed", 4},
      {"full", 2}, {" Full", 2}, {"", 2},       {"Verbose", 2}};
  for (const auto& [text, level] : table) EXPECT_EQ(DetailLevelFromText(text), level) << text;
}

TEST_F(TranslateDialogTest, StartsWithTheCaptionsAndStatesOfTheForm) {
  TTranslateDialog d(plain_);
  EXPECT_STREQ(d.FormCaption(), "PADS PCB ASCII File Importer");
  EXPECT_EQ(d.FormClientWidth(), 590);
  EXPECT_EQ(d.FormClientHeight(), 448);
  EXPECT_EQ(d.CancelButton(), Index(d, "ButtonCancel"));
  EXPECT_EQ(d.DefaultButton(), Index(d, "ButtonOK"));
  struct Expect {
    const char* name;
    const char* caption;
    bool checked;
    bool enabled;
    bool visible;
  };
  const Expect table[] = {
      {"LabelSourceFormatFileName", "PADS PCB file name :", false, true, true},
      {"lbFileName", "demo.asc", false, true, true},
      {"lbLayerMapping", "&Layer Mapping", false, true, true},
      {"chbSaveAsDefault", "&Save As .Ini Defaults On Exit", false, true, true},
      {"ComboBoxCorvaneLayers", "", false, true, false},
      {"lbStatus", "Status: ", false, true, true},
      {"LabelStatus", "All used layers mapped.", false, true, true},
      {"ButtonResetDefaults", "&Reset To Defaults (*.ini)", false, true, true},
      {"ButtonResetToInfoFromFile", "Load Layer Info From &File", false, true, true},
      {"lbReportSettings", "Report Settings", false, true, true},
      {"chbViewErrors", "View &Errors", true, true, true},
      {"chbViewWarnings", "View &Warnings", true, true, true},
      {"chbViewEvents", "View E&vents", false, true, true},
      {"lbDetailLevel", "&Detail Level", false, true, true},
      {"cmbDetailLevel", "Normal", false, true, true},
      {"lbOptions", "Options", false, true, true},
      {"chbAddMissingVia", "Add M&issing Via On Route Layer Change", false, false, true},
      {"chbOverrideInnerViaWithLargest", "Override &Pad Inner Value With Largest Found", false, false, true},
      {"chbGenerateTeardrops", "Generate &Teardrops", false, false, true},
      {"chbGenerateRulesForThermals", "Generate Rules For Ther&mals In Pad Stacks", false, false, true},
      {"chbChangeLayerNames", "Cha&nge Attributes For Used Layers", false, false, true},
      {"lbDesignRules", "Design Rules", false, true, true},
      {"chbClearanceRules", "Import Cle&arance Rules", false, false, true},
      {"chbRoutingRules", "Import Ro&uting Rules", false, false, true},
      {"chbHighSpeedRules", "Import Hi&gh Speed Rules", false, false, true},
      {"ButtonOK", "&OK", false, true, true},
      {"ButtonCancel", "&Cancel", false, true, true},
  };
  for (const Expect& e : table) {
    const int32_t i = Index(d, e.name);
    ASSERT_GE(i, 0) << e.name;
    EXPECT_STREQ(d.ControlCaption(i), e.caption) << e.name;
    EXPECT_EQ(d.ControlChecked(i) != 0, e.checked) << e.name;
    EXPECT_EQ(d.ControlEnabled(i) != 0, e.enabled) << e.name;
    EXPECT_EQ(d.ControlVisible(i) != 0, e.visible) << e.name;
  }
  const int32_t description = Index(d, "reDescription");
  EXPECT_EQ(d.ItemCount(description), 3);
  EXPECT_STREQ(d.Item(description, 2), "creation of design rules and missing vias.");
  EXPECT_FALSE(d.ControlEnabled(description));
  EXPECT_TRUE(d.ControlReadOnly(description));
  EXPECT_STREQ(d.ControlHint(Index(d, "ButtonResetToInfoFromFile")),
               "Maping list is created acording to layer usage in file");
  EXPECT_STREQ(d.ControlCaption(Index(d, "tsOptions")), "Options");
  const int32_t detail = Index(d, "cmbDetailLevel");
  ASSERT_EQ(d.ItemCount(detail), 4);
  EXPECT_STREQ(d.Item(detail, 0), "Brief");
  EXPECT_STREQ(d.Item(detail, 3), "Detailed");
  EXPECT_EQ(TTranslateDialog(layered_).Control("lbFileName")->Caption, "layered.asc");
}

TEST_F(TranslateDialogTest, GridShowsThirtyRowsAndTheListHoldsEveryHostLayer) {
  TTranslateDialog d(plain_);
  const int32_t grid = Index(d, kGrid);
  ASSERT_EQ(d.GridColCount(grid), 3);
  ASSERT_EQ(d.GridRowCount(grid), 30);
  EXPECT_EQ(d.GridColWidth(grid, 0), 103);
  EXPECT_EQ(d.GridColWidth(grid, 1), 20);
  EXPECT_EQ(d.GridColWidth(grid, 2), 125);
  EXPECT_EQ(d.GridRowHeight(grid), 18);
  EXPECT_STREQ(d.GridCell(grid, 0, 0), "L1-Top Layer");
  EXPECT_STREQ(d.GridCell(grid, 1, 0), "=>");
  EXPECT_STREQ(d.GridCell(grid, 2, 0), "Top Layer");
  EXPECT_STREQ(d.GridCell(grid, 0, 2), "L3");
  EXPECT_STREQ(d.GridCell(grid, 0, 3), "L4-Botom Layer");
  EXPECT_STREQ(d.GridCell(grid, 2, 3), "Bottom Layer");
  const int32_t list = Index(d, kList);
  ASSERT_EQ(d.ItemCount(list), 75);
  EXPECT_STREQ(d.Item(list, 0), "Not Imported");
  EXPECT_STREQ(d.Item(list, 1), "Top Layer");
  EXPECT_STREQ(d.Item(list, 74), "Multi Layer");

  TTranslateDialog withData(layered_);
  EXPECT_STREQ(withData.GridCell(grid, 0, 1), "GND");
  EXPECT_STREQ(withData.GridCell(grid, 2, 1), "Internal Plane 1");
}

TEST_F(TranslateDialogTest, OptionBoxesFollowTheirSwitchesAndGreyedOnesStayOff) {
  TTranslateDialog d(plain_);
  TImportOptions o = AllOn();
  o.CreateClearanceRules = false;
  d.SetOptions(o);
  EXPECT_TRUE(C(d, "chbRoutingRules").Checked);
  EXPECT_TRUE(d.ControlEnabled(Index(d, "chbRoutingRules")));
  const int32_t clearance = Index(d, "chbClearanceRules");
  EXPECT_FALSE(d.ControlChecked(clearance));
  EXPECT_FALSE(d.ControlEnabled(clearance));
  EXPECT_FALSE(d.ClickControl(clearance));  // the user cannot switch it on
  EXPECT_FALSE(d.Options().CreateClearanceRules);
  d.ClickControl(Index(d, "chbGenerateTeardrops"));
  const TImportOptions back = d.Options();
  EXPECT_FALSE(back.GenerateTeardrops);
  EXPECT_TRUE(back.AddMissingVias && back.OverrideInnerWithLargest && back.CreateRoutingRules &&
              back.CreateHighSpeedRules && back.ChangeLayerNames && back.GenerateThermalRules);
}

TEST_F(TranslateDialogTest, DetailLevelIsGreyedWithoutAnyViewBox) {
  TTranslateDialog d(plain_);
  const int32_t detail = Index(d, "cmbDetailLevel");
  d.ClickControl(Index(d, "chbViewErrors"));
  d.ClickControl(Index(d, "chbViewWarnings"));
  EXPECT_FALSE(d.ControlEnabled(detail));
  d.ClickControl(Index(d, "chbViewEvents"));
  EXPECT_TRUE(d.ControlEnabled(detail));
  d.ClickControl(Index(d, "chbViewEvents"));
  EXPECT_FALSE(d.ControlEnabled(detail));
  EXPECT_FALSE(d.ViewErrors() || d.ViewWarnings() || d.ViewEvents());
}

TEST_F(TranslateDialogTest, ActivationSelectsNormalAndFocusesOK) {
  TTranslateDialog d(plain_);
  d.SelectItem(Index(d, "cmbDetailLevel"), 2);
  EXPECT_EQ(d.DetailLevelText(), "Full");
  d.Activate();
  EXPECT_EQ(d.DetailLevelText(), "Normal");
  EXPECT_EQ(d.FocusedControl(), Index(d, "ButtonOK"));
}

TEST_F(TranslateDialogTest, LayerListOpensOverTheCellOfColumnTwo) {
  TTranslateDialog d(plain_);
  const int32_t grid = Index(d, kGrid);
  const int32_t list = Index(d, kList);
  ASSERT_TRUE(d.SelectCell(grid, 2, 3));
  EXPECT_TRUE(d.ControlVisible(list));
  EXPECT_EQ(d.ControlLeft(list), 103 + d.ControlLeft(grid) + 20 + 2);
  EXPECT_EQ(d.ControlTop(list), 3 * 18 + d.ControlTop(grid) + 3);
  EXPECT_EQ(d.ItemIndex(list), 32);  // the cell's layer: Bottom Layer
  d.SelectCell(grid, 0, 3);
  EXPECT_FALSE(d.ControlVisible(list));

  // Scrolled, the list follows the row on screen; scrolling hides it.
  d.ScrollGrid(grid, 5);
  d.SelectCell(grid, 2, 7);
  EXPECT_EQ(d.ControlTop(list), 2 * 18 + d.ControlTop(grid) + 2);
  d.ScrollGrid(grid, 0);
  EXPECT_FALSE(d.ControlVisible(list));
}

TEST_F(TranslateDialogTest, ChoosingALayerUpdatesCellMappingAndStatus) {
  TTranslateDialog d(plain_);
  const int32_t grid = Index(d, kGrid);
  Map(d, 5, 0);
  EXPECT_STREQ(d.GridCell(grid, 2, 4), "Not Imported");
  EXPECT_EQ(C(d, "LabelStatus").Caption, "1 layers require mapping.");
  Map(d, 12, 0);
  EXPECT_EQ(C(d, "LabelStatus").Caption, "2 layers require mapping.");
  Map(d, 3, 4);
  EXPECT_STREQ(d.GridCell(grid, 2, 2), "Mid Layer 3");
  EXPECT_EQ(d.LayerMapping()[3], 4);
  EXPECT_EQ(d.LayerMapping()[5], 0);
  EXPECT_TRUE(ShownBoxes().empty());
}

TEST_F(TranslateDialogTest, OKNamesTheFirstUnmappedLayerAndStaysOpen) {
  TTranslateDialog d(layered_);
  const int32_t grid = Index(d, kGrid);
  Map(d, 12, 0);
  Map(d, 5, 0);
  d.SelectCell(grid, 0, 20);
  ASSERT_TRUE(d.ClickControl(Index(d, "ButtonOK")));
  EXPECT_EQ(d.ModalResult(), 0);
  ASSERT_EQ(ShownBoxes().size(), 1u);
  EXPECT_EQ(ShownBoxes()[0].caption, "Tindale Error");
  EXPECT_EQ(ShownBoxes()[0].text,
            "All used PADS layers must be mapped to a Corvane layer.\rLayer_5 is not mapped and, is PADS layer type: "
            "UNASSIGNED layer");
  EXPECT_EQ(d.GridRow(grid), 4);

  Map(d, 5, 5);
  d.ClickControl(Index(d, "ButtonOK"));
  ASSERT_EQ(ShownBoxes().size(), 2u);
  EXPECT_NE(ShownBoxes()[1].text.find("Layer_12 is not mapped"), std::string::npos);
  Map(d, 12, 6);
  d.ClickControl(Index(d, "ButtonOK"));
  EXPECT_EQ(d.ModalResult(), modal::OK);
  EXPECT_EQ(ShownBoxes().size(), 2u);
  EXPECT_FALSE(std::filesystem::exists(IniPath()));  // not asked to save
}

// A design whose space is wider than 30 and that has no layer definitions offers its copper layers and
// the documentation layers of its numbering, not 250 rows; the status, the OK check and the settings
// file go through those rows, and the file keeps reading by position for a 30-layer design.
TEST_F(TranslateDialogTest, AWiderLayerSpaceOffersItsCopperAndDocumentationLayers) {
  TPadsFileStructure wide;
  wide.Board.LayerSpace = TPadsLayerSpace(TPadsLayerSpace::Largest);
  wide.Board.MaxLayer = 4;
  TTranslateDialog d(wide);
  const int32_t grid = Index(d, kGrid);
  ASSERT_EQ(d.GridRowCount(grid), 13);
  EXPECT_STREQ(d.GridCell(grid, 0, 3), "L4-Botom Layer");
  EXPECT_STREQ(d.GridCell(grid, 0, 4), "L121-Solder Mask Top");
  EXPECT_STREQ(d.GridCell(grid, 2, 4), "Top Solder Mask");
  EXPECT_STREQ(d.GridCell(grid, 0, 12), "L130-Assembly Drawing Bottom");
  EXPECT_STREQ(d.GridCell(grid, 2, 12), "Mechanical Layer 16");
  EXPECT_EQ(d.LayerMapping(), BuildMappingByNumber(wide));
  EXPECT_EQ(C(d, "LabelStatus").Caption, "All used layers mapped.");

  // The defaults of a first use give the documentation layers the places of 21 .. 30.
  d.ClickControl(Index(d, "ButtonResetDefaults"));
  EXPECT_EQ(C(d, "LabelStatus").Caption, "All used layers mapped.");
  EXPECT_STREQ(d.GridCell(grid, 2, 3), "Mid Layer 2");  // the default of key 4
  EXPECT_STREQ(d.GridCell(grid, 2, 8), "Top Overlay");  // 126
  EXPECT_EQ(d.LayerMapping()[25], 0);                   // no row: not read

  // Saving writes the rows after the thirty keys the first use wrote.
  TTranslateDialog again(wide);
  Map(again, 5, 10);  // row 5: PADS layer 121
  EXPECT_EQ(again.LayerMapping()[121], 10);
  again.ClickControl(Index(again, "chbSaveAsDefault"));
  again.ClickControl(Index(again, "ButtonOK"));
  ASSERT_EQ(again.ModalResult(), modal::OK);
  std::ifstream in(IniPath(), std::ios::binary);
  const std::string ini((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(ini.find("\n30=Mechanical Layer 2\n121=Mid Layer 9\n"), std::string::npos) << ini;
  EXPECT_NE(ini.find("\n130=Mechanical Layer 16\n"), std::string::npos) << ini;

  // The wide design reads its own keys back; a 30-layer one still reads its thirty by position.
  TTranslateDialog back(wide);
  back.ClickControl(Index(back, "ButtonResetDefaults"));
  EXPECT_EQ(back.LayerMapping(), again.LayerMapping());
  TTranslateDialog classic(plain_);
  classic.ClickControl(Index(classic, "ButtonResetDefaults"));
  EXPECT_EQ(classic.LayerMapping()[3], 3);   // saved from the wide design's row for PADS layer 3
  EXPECT_EQ(classic.LayerMapping()[4], 32);
  EXPECT_EQ(classic.LayerMapping()[30], 58);  // written by the first use
  EXPECT_EQ(classic.LayerMapping()[121], 0);
}

// A 250-layer file defines every layer of its numbering; the dialog shows the ones it set up, by their
// names as the file writes them (bytes of a local code page included), and needs no edit to close.
TEST_F(TranslateDialogTest, AWideFileShowsTheLayersItSetUp) {
  TPadsFileStructure wide;
  wide.Board.LayerSpace = TPadsLayerSpace(TPadsLayerSpace::Largest);
  wide.Board.MaxLayer = 3;
  std::vector<test::LayerDef> defs = {test::TopComponent(), test::Routing(2, "\xC4\xDA\xB2\xE3 2"),
                                      test::Routing(3, "Bottom", "NONE", "Y")};
  for (int32_t n = 4; n <= 250; ++n) defs.push_back(test::Doc(n, "", "UNASSIGNED"));
  defs[120] = test::Doc(121, "Solder Mask Top", "SOLDER_MASK");
  defs[125] = test::Doc(126, "Silkscreen Top", "SILK_SCREEN");
  test::AddLayers(wide, defs);
  TTranslateDialog d(wide);
  const int32_t grid = Index(d, kGrid);
  ASSERT_EQ(d.GridRowCount(grid), 5);
  const char* names[] = {"Top", "\xC4\xDA\xB2\xE3 2", "Bottom", "Solder Mask Top", "Silkscreen Top"};
  const char* hosts[] = {"Top Layer", "Mid Layer 1", "Bottom Layer", "Top Solder Mask", "Top Overlay"};
  for (int32_t row = 0; row < 5; ++row) {
    EXPECT_STREQ(d.GridCell(grid, 0, row), names[row]) << row;
    EXPECT_STREQ(d.GridCell(grid, 2, row), hosts[row]) << row;
  }
  d.ClickControl(Index(d, "ButtonOK"));
  EXPECT_EQ(d.ModalResult(), modal::OK);
  EXPECT_TRUE(ShownBoxes().empty());
}

TEST_F(TranslateDialogTest, UnmappedLayerWithoutDefinitionSaysSo) {
  TTranslateDialog d(plain_);
  Map(d, 7, 0);
  d.ClickControl(Index(d, "ButtonOK"));
  ASSERT_EQ(ShownBoxes().size(), 1u);
  EXPECT_EQ(ShownBoxes()[0].text,
            "All used PADS layers must be mapped to a Corvane layer.\rL7 is not mapped and, is PADS layer type: No Layer "
            "Type Information Found!");
}

TEST_F(TranslateDialogTest, PlaneWarningForLayersThatAreNoPlanes) {
  struct Case {
    int32_t padsLayer;
    bool warned;
  };
  // 26 silk screen, 1 top copper (component), 4 bottom copper (component), 2 and 3 plane layers.
  for (const Case c : {Case{26, true}, Case{1, true}, Case{4, true}, Case{2, false}, Case{3, false}}) {
    ShownBoxes().clear();
    TTranslateDialog d(layered_);
    Map(d, c.padsLayer, 41);  // Internal Plane 3
    ASSERT_EQ(ShownBoxes().size(), c.warned ? 1u : 0u) << c.padsLayer;
    EXPECT_EQ(d.LayerMapping()[static_cast<size_t>(c.padsLayer)], 41);  // the choice stands
    if (c.warned) {
      EXPECT_EQ(ShownBoxes()[0].caption, "Tindale Information");
      EXPECT_EQ(ShownBoxes()[0].text, "Mapping non plane layer types to internal planes can cause problems or system hangs.");
    }
  }
  ShownBoxes().clear();
  TTranslateDialog noData(plain_);
  Map(noData, 26, 41);  // without layer data nothing is known about the layer
  EXPECT_TRUE(ShownBoxes().empty());
}

TEST_F(TranslateDialogTest, KeyboardOfGridListAndBoxes) {
  struct Case {
    const char* focus;
    int32_t key;
    int32_t shiftState;
    int32_t result;
  };
  const Case table[] = {
      {kGrid, keys::Enter, 0, modal::OK},  // without the check although layer 5 is unmapped
      {kGrid, keys::Escape, 0, modal::Cancel},
      {"chbViewEvents", keys::Enter, 0, modal::OK},
      {"chbViewErrors", keys::Escape, 0, modal::Cancel},
      {"chbAddMissingVia", keys::Enter, 0, modal::OK},
      {"chbHighSpeedRules", keys::Escape, 0, modal::Cancel},
  };
  for (const Case& c : table) {
    TTranslateDialog d(plain_);
    d.SetOptions(AllOn());
    Map(d, 5, 0);
    Key(d, c.focus, c.key, c.shiftState);
    EXPECT_EQ(d.ModalResult(), c.result) << c.focus << " " << c.key;
    EXPECT_TRUE(ShownBoxes().empty());
  }

  TTranslateDialog d(plain_);
  const int32_t grid = Index(d, kGrid);
  const int32_t list = Index(d, kList);
  d.SelectCell(grid, 2, 1);
  Key(d, kGrid, keys::Space);
  EXPECT_EQ(d.FocusedControl(), list);
  EXPECT_FALSE(d.DroppedDown(list));
  Key(d, kList, keys::Enter);
  EXPECT_EQ(d.FocusedControl(), grid);
  Key(d, kGrid, keys::F4);
  EXPECT_EQ(d.FocusedControl(), list);
  EXPECT_TRUE(d.DroppedDown(list));
  d.KeyDown(keys::Escape, 0);
  EXPECT_EQ(d.FocusedControl(), grid);
  EXPECT_EQ(d.ModalResult(), 0);  // Escape in the list only returns to the grid
  Key(d, kGrid, keys::Down, shift::Alt);
  EXPECT_TRUE(d.DroppedDown(list));
  d.KeyDown(keys::Tab, 0);
  EXPECT_EQ(d.FocusedControl(), grid);
  // The list's own arrow keys choose a layer like a click would.
  Key(d, kList, keys::Down);
  EXPECT_EQ(d.LayerMapping()[2], 3);
}

TEST_F(TranslateDialogTest, CancelHidesTheListAndCloses) {
  TTranslateDialog d(plain_);
  d.SelectCell(Index(d, kGrid), 2, 0);
  ASSERT_TRUE(d.ControlVisible(Index(d, kList)));
  d.ClickControl(Index(d, "ButtonCancel"));
  EXPECT_FALSE(d.ControlVisible(Index(d, kList)));
  EXPECT_EQ(d.ModalResult(), modal::Cancel);
}

TEST_F(TranslateDialogTest, LabelClickFocusesTheGrid) {
  TTranslateDialog d(plain_);
  d.ClickControl(Index(d, "lbLayerMapping"));
  EXPECT_EQ(d.FocusedControl(), Index(d, kGrid));
}

TEST_F(TranslateDialogTest, ResetToDefaultsOnFirstUseCreatesTheSettingsFile) {
  TTranslateDialog d(layered_);
  const int32_t grid = Index(d, kGrid);
  d.SelectCell(grid, 2, 6);
  d.ClickControl(Index(d, "ButtonResetDefaults"));
  EXPECT_TRUE(std::filesystem::exists(IniPath()));
  EXPECT_EQ(d.LayerMapping(), DefaultSettingsLayerMap());
  EXPECT_STREQ(d.GridCell(grid, 2, 1), "Bottom Layer");
  EXPECT_STREQ(d.GridCell(grid, 2, 16), "Internal Plane 1");
  EXPECT_STREQ(d.GridCell(grid, 0, 1), "GND");
  EXPECT_TRUE(d.ControlVisible(Index(d, kList)));  // shown again over the current cell
  EXPECT_EQ(d.ItemIndex(Index(d, kList)), DefaultSettingsLayerMap()[7]);

  // "Load Layer Info From File" brings the file's own proposal back.
  d.ClickControl(Index(d, "ButtonResetToInfoFromFile"));
  EXPECT_EQ(d.LayerMapping(), BuildMappingFromLayerData(layered_));
  EXPECT_STREQ(d.GridCell(grid, 2, 1), "Internal Plane 1");
}

TEST_F(TranslateDialogTest, SaveAsDefaultsWritesTheMappingOnOK) {
  TTranslateDialog d(plain_);
  Map(d, 3, 10);
  d.ClickControl(Index(d, "chbSaveAsDefault"));
  d.ClickControl(Index(d, "ButtonOK"));
  ASSERT_EQ(d.ModalResult(), modal::OK);
  TLayerMap loaded{};
  LoadLayerMapFromSettings(loaded, PadsLayerRows(TPadsLayerSpace()));
  EXPECT_EQ(loaded, d.LayerMapping());
  EXPECT_EQ(loaded[3], 10);

  // The Enter key closes without saving.
  std::filesystem::remove(IniPath());
  TTranslateDialog e(plain_);
  e.ClickControl(Index(e, "chbSaveAsDefault"));
  Key(e, kGrid, keys::Enter);
  EXPECT_EQ(e.ModalResult(), modal::OK);
  EXPECT_FALSE(std::filesystem::exists(IniPath()));
}

}  // namespace
}  // namespace kestrane
