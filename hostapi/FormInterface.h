#pragma once
// A modal form as the host's user interface sees it: its controls to inspect, and what a user can do to
// it. The plug-in's form base implements it; the host runs a form through it (RuntimeUI_RunModalForm).
// Both sides compile this header, so only plain C types cross and operations are only ever appended.
//
// Controls are addressed by index, 0 .. ControlCount() - 1, found by name with FindControl (-1 when
// absent). An index out of range reads as an empty, hidden, disabled control and every action on it
// answers 0. Texts stay valid until the form next changes.

#include <cstdint>

namespace kestrane {

enum class ControlKind : int32_t {
  None = 0,
  Label = 1,
  Button = 2,
  CheckBox = 3,
  ComboBox = 4,     // a drop-down list: items, an item index, dropped down or not
  Edit = 5,         // a single line of text
  RichEdit = 6,     // lines of text (its items)
  StringGrid = 7,   // cells by column and row
  Panel = 8,
  PageControl = 9,  // holds tab sheets
  TabSheet = 10,
  Bevel = 11,       // a line or frame, never focused
  ListBox = 12,
};

namespace modal {
inline constexpr int32_t None = 0;
inline constexpr int32_t OK = 1;
inline constexpr int32_t Cancel = 2;
}  // namespace modal

// Key codes as the keyboard gives them, and the shift state bits that come with them.
namespace keys {
inline constexpr int32_t Tab = 9;
inline constexpr int32_t Enter = 13;
inline constexpr int32_t Escape = 27;
inline constexpr int32_t Space = 32;
inline constexpr int32_t PageUp = 33;
inline constexpr int32_t PageDown = 34;
inline constexpr int32_t End = 35;
inline constexpr int32_t Home = 36;
inline constexpr int32_t Left = 37;
inline constexpr int32_t Up = 38;
inline constexpr int32_t Right = 39;
inline constexpr int32_t Down = 40;
inline constexpr int32_t F1 = 112;
inline constexpr int32_t F4 = 115;
}  // namespace keys
namespace shift {
inline constexpr int32_t None = 0;
inline constexpr int32_t Shift = 1;
inline constexpr int32_t Alt = 2;
inline constexpr int32_t Ctrl = 4;
}  // namespace shift

class IForm {
 public:
  // --- The form --------------------------------------------------------------------------------------
  virtual const char* FormClassName() = 0;  // e.g. "TTranslationStatus"
  virtual const char* FormCaption() = 0;
  virtual int32_t FormClientWidth() = 0;
  virtual int32_t FormClientHeight() = 0;
  virtual int32_t FormParentWindow() = 0;
  virtual uint8_t FormHasCloseBox() = 0;
  virtual int32_t DefaultButton() = 0;   // control index, -1 when none
  virtual int32_t CancelButton() = 0;    // control index, -1 when none
  virtual int32_t FocusedControl() = 0;  // -1 when none
  virtual int32_t ModalResult() = 0;     // 0 while the form is open

  // --- Its controls ----------------------------------------------------------------------------------
  virtual int32_t ControlCount() = 0;
  virtual int32_t FindControl(const char* name) = 0;  // exact name; -1 when absent
  virtual const char* ControlName(int32_t control) = 0;
  virtual ControlKind ControlKindOf(int32_t control) = 0;
  virtual int32_t ControlParent(int32_t control) = 0;  // -1 for the form itself
  // Label, button, check box, panel, tab sheet: the caption ("&" marks the accelerator). Combo box and
  // edit: the text shown. Rich text: its lines joined with "\n".
  virtual const char* ControlCaption(int32_t control) = 0;
  virtual const char* ControlHint(int32_t control) = 0;
  virtual int32_t ControlLeft(int32_t control) = 0;  // relative to the parent
  virtual int32_t ControlTop(int32_t control) = 0;
  virtual int32_t ControlWidth(int32_t control) = 0;
  virtual int32_t ControlHeight(int32_t control) = 0;
  virtual uint8_t ControlEnabled(int32_t control) = 0;  // the control and all its parents
  virtual uint8_t ControlVisible(int32_t control) = 0;  // the control and all its parents
  virtual uint8_t ControlChecked(int32_t control) = 0;
  virtual uint8_t ControlReadOnly(int32_t control) = 0;
  virtual int32_t ControlTabOrder(int32_t control) = 0;  // -1 when it takes no focus by Tab
  // Combo box and list box items, rich-text lines.
  virtual int32_t ItemCount(int32_t control) = 0;
  virtual const char* Item(int32_t control, int32_t index) = 0;
  virtual int32_t ItemIndex(int32_t control) = 0;  // -1 when none is selected
  virtual uint8_t DroppedDown(int32_t control) = 0;
  // String grid.
  virtual int32_t GridColCount(int32_t control) = 0;
  virtual int32_t GridRowCount(int32_t control) = 0;
  virtual const char* GridCell(int32_t control, int32_t col, int32_t row) = 0;
  virtual int32_t GridCol(int32_t control) = 0;  // the current cell
  virtual int32_t GridRow(int32_t control) = 0;
  virtual int32_t GridTopRow(int32_t control) = 0;
  virtual int32_t GridVisibleRows(int32_t control) = 0;
  virtual int32_t GridColWidth(int32_t control, int32_t col) = 0;
  virtual int32_t GridRowHeight(int32_t control) = 0;

  // --- What a user does ------------------------------------------------------------------------------
  // Each answers 1 when it was taken: the control exists and is visible and enabled. The form may close
  // as a result (ModalResult() becomes non-zero).
  virtual void Activate() = 0;                        // the form comes to the front
  virtual uint8_t FocusControl(int32_t control) = 0;  // click into it or tab to it
  virtual uint8_t ClickControl(int32_t control) = 0;  // mouse click: buttons, check boxes, labels
  virtual uint8_t KeyDown(int32_t key, int32_t shiftState) = 0;  // to the focused control or the form
  virtual uint8_t SelectItem(int32_t control, int32_t index) = 0;  // choose from a list
  virtual uint8_t SetControlText(int32_t control, const char* text) = 0;  // type into an edit
  virtual uint8_t SelectCell(int32_t control, int32_t col, int32_t row) = 0;  // click a grid cell
  virtual uint8_t ScrollGrid(int32_t control, int32_t topRow) = 0;

 protected:
  ~IForm() = default;
};

}  // namespace kestrane
