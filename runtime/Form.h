#pragma once
// The base of the plug-in's dialogs: a form holding a model of its controls (what they show, their state
// and their event handlers) that the host's user interface inspects and drives through IForm, the way a
// user would with mouse and keyboard.
//
// ShowModal hands the form to the host (RuntimeUI_RunModalForm). Without a host there is nobody to ask:
// the form is activated and its default button pressed, and the result is what that press gives; when
// the press does not close the form (or there is no default button), the answer is Cancel.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "hostapi/FormInterface.h"

namespace kestrane::runtime {

class TForm;

struct TControl {
  std::string Name;
  ControlKind Kind = ControlKind::None;
  std::string Caption;  // or the text of a combo box / edit
  std::string Hint;
  int32_t Left = 0, Top = 0, Width = 0, Height = 0;
  bool Enabled = true;
  bool Visible = true;
  bool Checked = false;
  bool ReadOnly = false;
  int32_t TabOrder = -1;  // -1: not reached by Tab
  int32_t Parent = -1;    // control index of the container, -1 for the form
  int32_t ButtonModalResult = modal::None;  // what clicking this button sets as the form's result

  std::vector<std::string> Items;  // list items, or the lines of a rich text
  int32_t ItemIndex = -1;
  bool DroppedDown = false;

  // String grid.
  int32_t ColCount = 0, RowCount = 0;
  int32_t Col = 0, Row = 0, TopRow = 0;
  int32_t DefaultRowHeight = 18;
  std::vector<int32_t> ColWidths;
  std::vector<std::string> Cells;  // row-major

  // Events. A key handler may set the key to 0 to stop the control's own handling.
  std::function<void(TControl&)> OnClick;
  std::function<void(TControl&)> OnChange;  // item chosen, text edited
  std::function<void(TControl&, int32_t& key, int32_t shiftState)> OnKeyDown;
  std::function<void(TControl&)> OnEnter;
  std::function<void(TControl&)> OnExit;
  std::function<void(TControl&)> OnDropDown;
  std::function<void(TControl&)> OnCloseUp;
  std::function<void(TControl&, int32_t col, int32_t row, bool& canSelect)> OnSelectCell;
  std::function<void(TControl&)> OnTopLeftChanged;  // the grid scrolled

  bool TakesFocus() const;
  const std::string& Cell(int32_t col, int32_t row) const;
  void SetCell(int32_t col, int32_t row, std::string text);
  void SetGridSize(int32_t cols, int32_t rows);
  std::string Text() const;  // a rich text's lines joined with "\n", else the caption
};

class TForm : public IForm {
 public:
  explicit TForm(std::string className);
  virtual ~TForm();
  TForm(const TForm&) = delete;
  TForm& operator=(const TForm&) = delete;

  // --- Building ----------------------------------------------------------------------------------------
  TControl& AddControl(std::string name, ControlKind kind, std::string caption, int32_t left, int32_t top,
                       int32_t width, int32_t height, int32_t tabOrder = -1, std::string_view parent = {});
  TControl* Control(std::string_view name);
  const TControl* Control(std::string_view name) const;
  int32_t IndexOf(std::string_view name) const;

  std::string Caption;
  int32_t ClientWidth = 0;
  int32_t ClientHeight = 0;
  bool HasCloseBox = true;
  bool KeyPreview = false;  // the form's key handler sees every key first
  std::string FontName = "MS Sans Serif";
  int32_t FontHeight = -11;
  std::string DefaultButtonName;
  std::string CancelButtonName;

  std::function<void(TForm&)> OnActivate;
  std::function<void(TForm&, int32_t& key, int32_t shiftState)> OnKeyDown;

  // --- Running -----------------------------------------------------------------------------------------
  // Shows the form modally over the parent window and answers how it was closed (never 0).
  int32_t ShowModal(int32_t parentWindow = 0);
  void SetModalResult(int32_t result) { modalResult_ = result; }
  bool SetFocus(std::string_view name);
  const TControl* Focused() const;

  // --- IForm ---------------------------------------------------------------------------------------------
  const char* FormClassName() override { return className_.c_str(); }
  const char* FormCaption() override { return Caption.c_str(); }
  int32_t FormClientWidth() override { return ClientWidth; }
  int32_t FormClientHeight() override { return ClientHeight; }
  int32_t FormParentWindow() override { return parentWindow_; }
  uint8_t FormHasCloseBox() override { return HasCloseBox ? 1 : 0; }
  int32_t DefaultButton() override { return IndexOf(DefaultButtonName); }
  int32_t CancelButton() override { return IndexOf(CancelButtonName); }
  int32_t FocusedControl() override { return focused_; }
  int32_t ModalResult() override { return modalResult_; }

  int32_t ControlCount() override { return static_cast<int32_t>(controls_.size()); }
  int32_t FindControl(const char* name) override { return name != nullptr ? IndexOf(name) : -1; }
  const char* ControlName(int32_t c) override { return At(c).Name.c_str(); }
  ControlKind ControlKindOf(int32_t c) override { return At(c).Kind; }
  int32_t ControlParent(int32_t c) override { return At(c).Parent; }
  const char* ControlCaption(int32_t c) override;
  const char* ControlHint(int32_t c) override { return At(c).Hint.c_str(); }
  int32_t ControlLeft(int32_t c) override { return At(c).Left; }
  int32_t ControlTop(int32_t c) override { return At(c).Top; }
  int32_t ControlWidth(int32_t c) override { return At(c).Width; }
  int32_t ControlHeight(int32_t c) override { return At(c).Height; }
  uint8_t ControlEnabled(int32_t c) override { return EffectivelyEnabled(c) ? 1 : 0; }
  uint8_t ControlVisible(int32_t c) override { return EffectivelyVisible(c) ? 1 : 0; }
  uint8_t ControlChecked(int32_t c) override { return At(c).Checked ? 1 : 0; }
  uint8_t ControlReadOnly(int32_t c) override { return At(c).ReadOnly ? 1 : 0; }
  int32_t ControlTabOrder(int32_t c) override { return At(c).TabOrder; }
  int32_t ItemCount(int32_t c) override { return static_cast<int32_t>(At(c).Items.size()); }
  const char* Item(int32_t c, int32_t index) override;
  int32_t ItemIndex(int32_t c) override { return At(c).ItemIndex; }
  uint8_t DroppedDown(int32_t c) override { return At(c).DroppedDown ? 1 : 0; }
  int32_t GridColCount(int32_t c) override { return At(c).ColCount; }
  int32_t GridRowCount(int32_t c) override { return At(c).RowCount; }
  const char* GridCell(int32_t c, int32_t col, int32_t row) override { return At(c).Cell(col, row).c_str(); }
  int32_t GridCol(int32_t c) override { return At(c).Col; }
  int32_t GridRow(int32_t c) override { return At(c).Row; }
  int32_t GridTopRow(int32_t c) override { return At(c).TopRow; }
  int32_t GridVisibleRows(int32_t c) override;
  int32_t GridColWidth(int32_t c, int32_t col) override;
  int32_t GridRowHeight(int32_t c) override { return At(c).DefaultRowHeight; }

  void Activate() override;
  uint8_t FocusControl(int32_t c) override;
  uint8_t ClickControl(int32_t c) override;
  uint8_t KeyDown(int32_t key, int32_t shiftState) override;
  uint8_t SelectItem(int32_t c, int32_t index) override;
  uint8_t SetControlText(int32_t c, const char* text) override;
  uint8_t SelectCell(int32_t c, int32_t col, int32_t row) override;
  uint8_t ScrollGrid(int32_t c, int32_t topRow) override;

 protected:
  // A control's own handling of a key its handlers left alone.
  virtual void DefaultKeyHandling(int32_t control, int32_t key, int32_t shiftState);

 private:
  TControl& At(int32_t c);
  bool Valid(int32_t c) const { return c >= 0 && c < static_cast<int32_t>(controls_.size()); }
  bool EffectivelyVisible(int32_t c) const;
  bool EffectivelyEnabled(int32_t c) const;
  bool Usable(int32_t c) const { return EffectivelyVisible(c) && EffectivelyEnabled(c); }
  void Click(int32_t c);
  void MoveFocusByTab(bool backwards);
  std::vector<std::pair<int32_t, int32_t>> TabPath(int32_t c) const;
  void Choose(int32_t c, int32_t index);
  int32_t RunWithoutHost();

  std::string className_;
  std::vector<std::unique_ptr<TControl>> controls_;
  TControl empty_;
  std::string scratch_;
  int32_t focused_ = -1;
  int32_t modalResult_ = modal::None;
  int32_t parentWindow_ = 0;
};

}  // namespace kestrane::runtime
