// The form base driven like a user would drive it (directly, through the host UI, and without a host),
// the status dialog's keys, and the message boxes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "import/TranslationComplete.h"
#include "runtime/Form.h"
#include "runtime/MessageBox.h"
#include "runtime/RuntimeAPI.h"
#include "tests/support/HostSession.h"

namespace kestrane {
namespace {

using runtime::TControl;
using runtime::TForm;

struct KeyCase {
  const char* name;
  const char* focus;  // nullptr: where activation puts it
  int32_t key;
  int32_t result;
  bool checkedAfter;
};

TEST(TranslationStatus, KeysCloseAsTheUserExpects) {
  const std::vector<KeyCase> cases = {
      {"Escape after activation", nullptr, keys::Escape, modal::Cancel, true},
      {"Escape on the check box", "CheckBoxViewReport", keys::Escape, modal::Cancel, true},
      {"Enter on Close", "ButtonOK", keys::Enter, modal::OK, true},
      {"Space on Close", "ButtonOK", keys::Space, modal::OK, true},
      {"Enter on the check box presses the default button", "CheckBoxViewReport", keys::Enter, modal::OK, true},
      {"Space on the check box toggles it", "CheckBoxViewReport", keys::Space, modal::None, false},
      {"Tab moves on", "ButtonOK", keys::Tab, modal::None, true},
      {"other keys do nothing", "ButtonOK", 'A', modal::None, true},
  };
  for (const KeyCase& c : cases) {
    TTranslationStatus dialog;
    dialog.SetViewReport(true);
    dialog.Activate();
    EXPECT_EQ(dialog.FocusedControl(), dialog.FindControl("ButtonOK")) << c.name;
    if (c.focus != nullptr) {
      ASSERT_TRUE(dialog.SetFocus(c.focus)) << c.name;
    }
    dialog.KeyDown(c.key, shift::None);
    EXPECT_EQ(dialog.ModalResult(), c.result) << c.name;
    EXPECT_EQ(dialog.ViewReport(), c.checkedAfter) << c.name;
  }
}

TEST(TranslationStatus, LooksAsDesigned) {
  TTranslationStatus dialog;
  EXPECT_STREQ(dialog.FormCaption(), "PADS PCB Importer");
  EXPECT_EQ(dialog.FormHasCloseBox(), 0);
  EXPECT_EQ(dialog.FormClientWidth(), 239);
  EXPECT_EQ(dialog.FormClientHeight(), 100);
  const int32_t box = dialog.FindControl("CheckBoxViewReport");
  const int32_t ok = dialog.FindControl("ButtonOK");
  EXPECT_STREQ(dialog.ControlCaption(box), "&View Report");
  EXPECT_EQ(dialog.ControlTabOrder(box), 0);
  EXPECT_STREQ(dialog.ControlCaption(ok), "Close");
  EXPECT_EQ(dialog.ControlTabOrder(ok), 1);
  EXPECT_EQ(dialog.DefaultButton(), ok);
  EXPECT_EQ(dialog.CancelButton(), -1);
  EXPECT_EQ(dialog.ControlKindOf(dialog.FindControl("BevelDesignRules")), ControlKind::Bevel);
  EXPECT_EQ(dialog.ControlTabOrder(dialog.FindControl("LabelStatus")), -1);
}

class FormHostTest : public test::HostSession {};

// A form whose OK button checks something first, like a dialog that refuses to close while a choice is
// missing.
class TPickyForm : public TForm {
 public:
  explicit TPickyForm(bool satisfied) : TForm("TPickyForm") {
    Caption = "Picky";
    AddControl("chbReady", ControlKind::CheckBox, "&Ready", 8, 8, 100, 17, 0).Checked = satisfied;
    TControl& ok = AddControl("ButtonOK", ControlKind::Button, "&OK", 8, 40, 75, 25, 1);
    TControl& cancel = AddControl("ButtonCancel", ControlKind::Button, "&Cancel", 90, 40, 75, 25, 2);
    cancel.ButtonModalResult = modal::Cancel;
    ok.OnClick = [this](TControl&) {
      if (Control("chbReady")->Checked) SetModalResult(modal::OK);
    };
    DefaultButtonName = "ButtonOK";
    CancelButtonName = "ButtonCancel";
  }
};

TEST_F(FormHostTest, WithoutAHostTheDefaultButtonAnswers) {
  BindRuntimeApi(nullptr);
  TTranslationStatus status;
  EXPECT_EQ(status.ShowModal(), modal::OK);
  TPickyForm ready(true);
  EXPECT_EQ(ready.ShowModal(), modal::OK);
  TPickyForm notReady(false);  // its OK does not close it
  EXPECT_EQ(notReady.ShowModal(), modal::Cancel);
  TForm bare("TBare");
  EXPECT_EQ(bare.ShowModal(), modal::Cancel);
  EXPECT_TRUE(corvane::FormLog().empty());
}

TEST_F(FormHostTest, TheHostRunsFormsWithTheScriptInOrder) {
  // The first form has no CheckBoxViewReport, so that action and the ones after it wait for the second.
  Script({"--check", "chbReady", "--uncheck", "CheckBoxViewReport", "--cancel"});
  TPickyForm picky(false);
  EXPECT_EQ(picky.ShowModal(1234), modal::OK);
  TTranslationStatus status;
  status.SetViewReport(true);
  EXPECT_EQ(status.ShowModal(), modal::Cancel);
  EXPECT_FALSE(status.ViewReport());

  ASSERT_EQ(corvane::FormLog().size(), 2u);
  const corvane::FormRecord& first = corvane::FormLog()[0];
  EXPECT_EQ(first.className, "TPickyForm");
  EXPECT_EQ(first.parentWindow, 1234);
  EXPECT_EQ(first.actions, (std::vector<std::string>{"--check chbReady", "(default button)"}));
  EXPECT_EQ(corvane::FormLog()[1].actions, (std::vector<std::string>{"--uncheck CheckBoxViewReport", "--cancel"}));
  EXPECT_TRUE(corvane::Script().Empty());
}

TEST_F(FormHostTest, AHeadlessHostCancelsWhatItsDefaultButtonCannotClose) {
  TPickyForm picky(false);
  EXPECT_EQ(picky.ShowModal(), modal::Cancel);
  EXPECT_EQ(corvane::FormLog().at(0).actions, (std::vector<std::string>{"(default button)", "(cancel button)"}));
}

TEST_F(FormHostTest, RefusedActionsAreLoggedAndTheFormGoesOn) {
  Script({"--click", "ButtonGone", "--select", "chbReady=x"});
  TPickyForm picky(true);
  picky.Control("chbReady")->Enabled = false;
  Script({"--check", "chbReady"});
  // "ButtonGone" names nothing on this form: it and everything after it wait for a later form.
  EXPECT_EQ(picky.ShowModal(), modal::OK);
  EXPECT_EQ(corvane::Script().Size(), 3u);
  corvane::Script().Clear();
  Script({"--uncheck", "chbReady", "--enter"});
  TPickyForm again(true);
  again.Control("chbReady")->Enabled = false;
  EXPECT_EQ(again.ShowModal(), modal::OK);  // the greyed box stayed checked
  EXPECT_EQ(corvane::FormLog().back().actions.front(), "--uncheck chbReady: chbReady is disabled or hidden");
}

// A form laid out like the import options dialog: a page control with one sheet, labels, a rich text,
// check boxes (one greyed), a drop-down list, a 3-column, 30-row grid with a hidden list that floats over
// the cell being edited, a status panel, and OK / Cancel below.
class TMappingForm : public TForm {
 public:
  TMappingForm() : TForm("TMappingForm") {
    Caption = "Mapping";
    ClientWidth = 590;
    ClientHeight = 448;
    AddControl("PageControl", ControlKind::PageControl, "", 8, 8, 574, 400);
    AddControl("TabSheetOptions", ControlKind::TabSheet, "Options", 4, 24, 566, 372, -1, "PageControl");
    AddControl("lbFileName", ControlKind::Label, "board.asc", 120, 8, 200, 13, -1, "TabSheetOptions");
    TControl& description =
        AddControl("reDescription", ControlKind::RichEdit, "", 8, 28, 540, 40, -1, "TabSheetOptions");
    description.Items = {"first line ", "second line"};
    description.ReadOnly = true;
    description.Enabled = false;
    TControl& grid =
        AddControl("StringGridLayerAssociations", ControlKind::StringGrid, "", 8, 80, 270, 200, 0, "TabSheetOptions");
    grid.SetGridSize(3, 30);
    grid.ColWidths = {103, 20, 125};
    for (int32_t r = 0; r < 30; ++r) {
      grid.SetCell(0, r, "L" + std::to_string(r + 1));
      grid.SetCell(1, r, "=>");
      grid.SetCell(2, r, "Not Imported");
    }
    TControl& list = AddControl("ComboBoxLayers", ControlKind::ComboBox, "", 0, 0, 125, 18, 1, "TabSheetOptions");
    list.Items = {"Not Imported", "Top Layer", "Bottom Layer", "Mid Layer 1"};
    list.Visible = false;
    AddControl("chbViewErrors", ControlKind::CheckBox, "View &Errors", 300, 80, 100, 17, 2, "TabSheetOptions").Checked =
        true;
    AddControl("chbClearanceRules", ControlKind::CheckBox, "Import Cle&arance Rules", 300, 100, 150, 17, 3,
               "TabSheetOptions")
        .Enabled = false;
    TControl& level =
        AddControl("cmbDetailLevel", ControlKind::ComboBox, "Normal", 300, 120, 100, 21, 4, "TabSheetOptions");
    level.Items = {"Brief", "Normal", "Full", "Detailed"};
    level.ItemIndex = 1;
    AddControl("StatusPanel", ControlKind::Panel, "", 8, 290, 540, 24, -1, "TabSheetOptions");
    AddControl("LabelStatus", ControlKind::Label, "30 layers require mapping.", 60, 4, 300, 13, -1, "StatusPanel");
    TControl& ok = AddControl("ButtonOK", ControlKind::Button, "&OK", 420, 416, 75, 25, 5);
    TControl& cancel = AddControl("ButtonCancel", ControlKind::Button, "&Cancel", 505, 416, 75, 25, 6);
    cancel.ButtonModalResult = modal::Cancel;
    CancelButtonName = "ButtonCancel";
    ok.OnClick = [this](TControl&) { SetModalResult(modal::OK); };

    grid.OnSelectCell = [this](TControl& g, int32_t col, int32_t row, bool&) {
      TControl& l = *Control("ComboBoxLayers");
      if (col != 2) {
        l.Visible = false;
        return;
      }
      l.Left = g.ColWidths[0] + g.Left + g.ColWidths[1] + 2;
      l.Top = (row - g.TopRow) * 18 + g.Top + (row - g.TopRow);
      l.ItemIndex = 0;
      for (int32_t i = 0; i < static_cast<int32_t>(l.Items.size()); ++i)
        if (l.Items[static_cast<size_t>(i)] == g.Cell(2, row)) l.ItemIndex = i;
      l.Visible = true;
    };
    grid.OnTopLeftChanged = [this](TControl&) { Control("ComboBoxLayers")->Visible = false; };
    grid.OnKeyDown = [this](TControl&, int32_t& key, int32_t) {
      if (key == keys::Enter) {
        SetModalResult(modal::OK);
        key = 0;
      }
    };
    list.OnChange = [this](TControl& l) {
      TControl& g = *Control("StringGridLayerAssociations");
      g.SetCell(2, g.Row, l.Caption);
      Control("LabelStatus")->Caption = "changed";
    };
  }
};

TEST(FormModel, RepresentsAMappingDialog) {
  TMappingForm form;
  const int32_t grid = form.FindControl("StringGridLayerAssociations");
  const int32_t list = form.FindControl("ComboBoxLayers");
  EXPECT_EQ(form.GridColCount(grid), 3);
  EXPECT_EQ(form.GridRowCount(grid), 30);
  EXPECT_EQ(form.GridVisibleRows(grid), 10);  // 200 pixels of 18-pixel rows with their grid lines
  EXPECT_STREQ(form.GridCell(grid, 0, 29), "L30");
  EXPECT_STREQ(form.GridCell(grid, 3, 0), "");  // outside the grid
  EXPECT_STREQ(form.ControlCaption(form.FindControl("reDescription")), "first line \nsecond line");
  EXPECT_EQ(form.ControlVisible(form.FindControl("LabelStatus")), 1);
  EXPECT_EQ(form.SelectItem(list, 1), 0);  // hidden: nobody can choose from it

  // Clicking a cell of the third column floats the list over it, showing that cell's layer.
  ASSERT_EQ(form.SelectCell(grid, 2, 4), 1);
  EXPECT_EQ(form.ControlVisible(list), 1);
  EXPECT_EQ(form.ControlLeft(list), 103 + 8 + 20 + 2);
  EXPECT_EQ(form.ControlTop(list), 4 * 18 + 80 + 4);
  EXPECT_EQ(form.ItemIndex(list), 0);
  ASSERT_EQ(form.SelectItem(list, 3), 1);
  EXPECT_STREQ(form.GridCell(grid, 2, 4), "Mid Layer 1");
  EXPECT_STREQ(form.ControlCaption(form.FindControl("LabelStatus")), "changed");

  // Going below the visible rows scrolls the grid, which hides the list.
  form.SelectCell(grid, 2, 4);
  EXPECT_EQ(form.ControlVisible(list), 1);
  ASSERT_EQ(form.SelectCell(grid, 2, 15), 1);
  EXPECT_EQ(form.GridTopRow(grid), 6);
  EXPECT_EQ(form.ControlVisible(list), 0);
  form.SelectCell(grid, 0, 15);
  EXPECT_EQ(form.ControlVisible(list), 0);
  EXPECT_EQ(form.ScrollGrid(grid, 100), 1);
  EXPECT_EQ(form.GridTopRow(grid), 20);  // as far as the last row allows

  // A greyed box cannot be switched on; a list answers the keyboard.
  const int32_t rules = form.FindControl("chbClearanceRules");
  EXPECT_EQ(form.ClickControl(rules), 0);
  EXPECT_EQ(form.ControlChecked(rules), 0);
  const int32_t level = form.FindControl("cmbDetailLevel");
  ASSERT_EQ(form.FocusControl(level), 1);
  form.KeyDown(keys::Down, shift::None);
  EXPECT_STREQ(form.ControlCaption(level), "Full");
  form.KeyDown(keys::Down, shift::Alt);
  EXPECT_EQ(form.DroppedDown(level), 1);
  form.KeyDown(keys::Escape, shift::None);  // closes the list, not the form
  EXPECT_EQ(form.DroppedDown(level), 0);
  EXPECT_EQ(form.ModalResult(), modal::None);

  // Tab walks the sheet's controls in their order, skipping what is greyed or hidden.
  ASSERT_EQ(form.FocusControl(grid), 1);
  std::vector<std::string> visited;
  for (int i = 0; i < 5; ++i) {
    form.KeyDown(keys::Tab, shift::None);
    visited.push_back(form.ControlName(form.FocusedControl()));
  }
  EXPECT_EQ(visited, (std::vector<std::string>{"chbViewErrors", "cmbDetailLevel", "ButtonOK", "ButtonCancel",
                                               "StringGridLayerAssociations"}));
  form.KeyDown(keys::Tab, shift::Shift);
  EXPECT_STREQ(form.ControlName(form.FocusedControl()), "ButtonCancel");

  // Enter on the grid closes with OK through its own handler; Escape elsewhere presses Cancel.
  form.FocusControl(grid);
  form.KeyDown(keys::Enter, shift::None);
  EXPECT_EQ(form.ModalResult(), modal::OK);
  TMappingForm other;
  other.FocusControl(other.FindControl("chbViewErrors"));
  other.KeyDown(keys::Escape, shift::None);
  EXPECT_EQ(other.ModalResult(), modal::Cancel);
}

TEST(FormModel, BadIndexesReadAsNothing) {
  TMappingForm form;
  for (int32_t bad : {-1, form.ControlCount(), 1 << 30}) {
    EXPECT_STREQ(form.ControlName(bad), "");
    EXPECT_EQ(form.ControlVisible(bad), 0);
    EXPECT_EQ(form.ClickControl(bad), 0);
    EXPECT_EQ(form.FocusControl(bad), 0);
    EXPECT_EQ(form.SelectItem(bad, 0), 0);
    EXPECT_EQ(form.SelectCell(bad, 0, 0), 0);
    EXPECT_STREQ(form.Item(bad, 0), "");
  }
  const int32_t grid = form.FindControl("StringGridLayerAssociations");
  EXPECT_EQ(form.SelectCell(grid, 3, 0), 0);
  EXPECT_EQ(form.SelectCell(grid, 0, 30), 0);
  EXPECT_EQ(form.FindControl(nullptr), -1);
}

TEST_F(FormHostTest, MessageBoxesGoThroughTheHost) {
  runtime::ShowErrorBox("All used PADS layers must be mapped to a Corvane layer.\rL3 is not mapped");
  runtime::ShowInformationBox("Mapping non plane layer types to internal planes can cause problems or system hangs.");
  ASSERT_EQ(corvane::MessageBoxLog().size(), 2u);
  EXPECT_EQ(corvane::MessageBoxLog()[0].caption, "Tindale Error");
  EXPECT_EQ(corvane::MessageBoxLog()[0].text, "All used PADS layers must be mapped to a Corvane layer.\rL3 is not mapped");
  EXPECT_EQ(corvane::MessageBoxLog()[1].caption, "Tindale Information");

  BindRuntimeApi(nullptr);
  runtime::ShowErrorBox("nobody sees this");
  EXPECT_EQ(corvane::MessageBoxLog().size(), 2u);
}

}  // namespace
}  // namespace kestrane
