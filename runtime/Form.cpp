#include "runtime/Form.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "runtime/RuntimeAPI.h"

namespace kestrane::runtime {

// --- TControl -------------------------------------------------------------------------------------------

bool TControl::TakesFocus() const {
  switch (Kind) {
    case ControlKind::Button:
    case ControlKind::CheckBox:
    case ControlKind::ComboBox:
    case ControlKind::Edit:
    case ControlKind::RichEdit:
    case ControlKind::StringGrid:
    case ControlKind::ListBox:
      return true;
    default:
      return false;
  }
}

const std::string& TControl::Cell(int32_t col, int32_t row) const {
  static const std::string none;
  if (col < 0 || row < 0 || col >= ColCount || row >= RowCount) return none;
  const size_t at = static_cast<size_t>(row) * static_cast<size_t>(ColCount) + static_cast<size_t>(col);
  return at < Cells.size() ? Cells[at] : none;
}

void TControl::SetCell(int32_t col, int32_t row, std::string text) {
  if (col < 0 || row < 0 || col >= ColCount || row >= RowCount) return;
  const size_t at = static_cast<size_t>(row) * static_cast<size_t>(ColCount) + static_cast<size_t>(col);
  if (at < Cells.size()) Cells[at] = std::move(text);
}

void TControl::SetGridSize(int32_t cols, int32_t rows) {
  cols = std::max(cols, 0);
  rows = std::max(rows, 0);
  std::vector<std::string> cells(static_cast<size_t>(cols) * static_cast<size_t>(rows));
  for (int32_t r = 0; r < std::min(rows, RowCount); ++r)
    for (int32_t c = 0; c < std::min(cols, ColCount); ++c)
      cells[static_cast<size_t>(r) * static_cast<size_t>(cols) + static_cast<size_t>(c)] = Cell(c, r);
  Cells = std::move(cells);
  ColCount = cols;
  RowCount = rows;
  ColWidths.resize(static_cast<size_t>(cols), 64);
  Col = std::clamp(Col, 0, std::max(cols - 1, 0));
  Row = std::clamp(Row, 0, std::max(rows - 1, 0));
  TopRow = std::clamp(TopRow, 0, std::max(rows - 1, 0));
}

std::string TControl::Text() const {
  if (Kind != ControlKind::RichEdit) return Caption;
  std::string out;
  for (size_t i = 0; i < Items.size(); ++i) {
    if (i > 0) out += '\n';
    out += Items[i];
  }
  return out;
}

// --- TForm: building ------------------------------------------------------------------------------------

TForm::TForm(std::string className) : className_(std::move(className)) {}
TForm::~TForm() = default;

TControl& TForm::AddControl(std::string name, ControlKind kind, std::string caption, int32_t left, int32_t top,
                            int32_t width, int32_t height, int32_t tabOrder, std::string_view parent) {
  auto control = std::make_unique<TControl>();
  control->Name = std::move(name);
  control->Kind = kind;
  control->Caption = std::move(caption);
  control->Left = left;
  control->Top = top;
  control->Width = width;
  control->Height = height;
  control->TabOrder = tabOrder;
  control->Parent = parent.empty() ? -1 : IndexOf(parent);
  controls_.push_back(std::move(control));
  return *controls_.back();
}

int32_t TForm::IndexOf(std::string_view name) const {
  if (name.empty()) return -1;
  for (size_t i = 0; i < controls_.size(); ++i)
    if (controls_[i]->Name == name) return static_cast<int32_t>(i);
  return -1;
}

TControl* TForm::Control(std::string_view name) {
  const int32_t i = IndexOf(name);
  return i >= 0 ? controls_[static_cast<size_t>(i)].get() : nullptr;
}

const TControl* TForm::Control(std::string_view name) const {
  const int32_t i = IndexOf(name);
  return i >= 0 ? controls_[static_cast<size_t>(i)].get() : nullptr;
}

TControl& TForm::At(int32_t c) {
  if (!Valid(c)) {
    empty_ = TControl{};
    empty_.Visible = false;
    empty_.Enabled = false;
    return empty_;
  }
  return *controls_[static_cast<size_t>(c)];
}

// A parent chain is walked at most once per control, so a parent index that points back into the chain
// cannot loop.
bool TForm::EffectivelyVisible(int32_t c) const {
  for (size_t steps = 0; Valid(c) && steps <= controls_.size(); ++steps) {
    const TControl& control = *controls_[static_cast<size_t>(c)];
    if (!control.Visible) return false;
    if (control.Parent < 0) return true;
    c = control.Parent;
  }
  return false;
}

bool TForm::EffectivelyEnabled(int32_t c) const {
  for (size_t steps = 0; Valid(c) && steps <= controls_.size(); ++steps) {
    const TControl& control = *controls_[static_cast<size_t>(c)];
    if (!control.Enabled) return false;
    if (control.Parent < 0) return true;
    c = control.Parent;
  }
  return false;
}

const char* TForm::ControlCaption(int32_t c) {
  if (!Valid(c)) return "";
  TControl& control = At(c);
  if (control.Kind != ControlKind::RichEdit) return control.Caption.c_str();
  scratch_ = control.Text();
  return scratch_.c_str();
}

const char* TForm::Item(int32_t c, int32_t index) {
  const TControl& control = At(c);
  if (index < 0 || index >= static_cast<int32_t>(control.Items.size())) return "";
  return control.Items[static_cast<size_t>(index)].c_str();
}

int32_t TForm::GridVisibleRows(int32_t c) {
  const TControl& grid = At(c);
  if (grid.Kind != ControlKind::StringGrid || grid.RowCount <= 0) return 0;
  const int32_t perRow = std::max(grid.DefaultRowHeight + 1, 1);  // rows are separated by a grid line
  return std::clamp(grid.Height / perRow, 1, grid.RowCount);
}

int32_t TForm::GridColWidth(int32_t c, int32_t col) {
  const TControl& grid = At(c);
  if (col < 0 || col >= static_cast<int32_t>(grid.ColWidths.size())) return 0;
  return grid.ColWidths[static_cast<size_t>(col)];
}

// --- TForm: running -------------------------------------------------------------------------------------

bool TForm::SetFocus(std::string_view name) { return FocusControl(IndexOf(name)) != 0; }

const TControl* TForm::Focused() const {
  return Valid(focused_) ? controls_[static_cast<size_t>(focused_)].get() : nullptr;
}

int32_t TForm::ShowModal(int32_t parentWindow) {
  parentWindow_ = parentWindow;
  modalResult_ = modal::None;
  int32_t answer = modal::None;
  if (runtimeapi::RuntimeUI_RunModalForm.Bound())
    answer = runtimeapi::RuntimeUI_RunModalForm(this, parentWindow);
  else
    answer = RunWithoutHost();
  // The form's own result is the truth; a host that gave up without closing it cancelled it.
  int32_t result = modalResult_ != modal::None ? modalResult_ : answer;
  if (result == modal::None) result = modal::Cancel;
  modalResult_ = result;
  return result;
}

int32_t TForm::RunWithoutHost() {
  Activate();
  const int32_t button = DefaultButton();
  if (modalResult_ == modal::None && Usable(button)) Click(button);
  return modalResult_ != modal::None ? modalResult_ : modal::Cancel;
}

void TForm::Activate() {
  if (OnActivate) OnActivate(*this);
}

uint8_t TForm::FocusControl(int32_t c) {
  if (!Usable(c) || !At(c).TakesFocus()) return 0;
  if (focused_ != c) {
    const int32_t previous = focused_;
    focused_ = c;
    if (Valid(previous)) {
      TControl& old = At(previous);
      old.DroppedDown = false;
      if (old.OnExit) old.OnExit(old);
    }
    TControl& now = At(c);
    if (now.OnEnter) now.OnEnter(now);
  }
  return 1;
}

void TForm::Click(int32_t c) {
  TControl& control = At(c);
  switch (control.Kind) {
    case ControlKind::CheckBox:
      control.Checked = !control.Checked;
      break;
    case ControlKind::Button:
      if (control.ButtonModalResult != modal::None) modalResult_ = control.ButtonModalResult;
      break;
    case ControlKind::ComboBox:
      control.DroppedDown = !control.DroppedDown;
      if (control.DroppedDown && control.OnDropDown) control.OnDropDown(control);
      if (!control.DroppedDown && control.OnCloseUp) control.OnCloseUp(control);
      return;
    default:
      break;
  }
  if (control.OnClick) control.OnClick(control);
}

uint8_t TForm::ClickControl(int32_t c) {
  if (!Usable(c)) return 0;
  if (At(c).TakesFocus()) FocusControl(c);
  Click(c);
  return 1;
}

uint8_t TForm::KeyDown(int32_t key, int32_t shiftState) {
  if (modalResult_ != modal::None) return 0;
  int32_t k = key;
  if (KeyPreview && OnKeyDown) {
    OnKeyDown(*this, k, shiftState);
    if (k == 0 || modalResult_ != modal::None) return 1;
  }
  if (Valid(focused_)) {
    TControl& control = At(focused_);
    if (control.OnKeyDown) control.OnKeyDown(control, k, shiftState);
  } else if (!KeyPreview && OnKeyDown) {
    OnKeyDown(*this, k, shiftState);
  }
  // A handler that closed the form has had the last word.
  if (k != 0 && modalResult_ == modal::None) DefaultKeyHandling(focused_, k, shiftState);
  return 1;
}

// Tab goes through the controls of a container in their tab order, containers taking their own place in
// the order of their parent (by tab order, then by creation; one without a tab order after the others).
std::vector<std::pair<int32_t, int32_t>> TForm::TabPath(int32_t c) const {
  std::vector<std::pair<int32_t, int32_t>> path;
  for (size_t steps = 0; Valid(c) && steps <= controls_.size(); ++steps) {
    const TControl& control = *controls_[static_cast<size_t>(c)];
    path.emplace_back(control.TabOrder < 0 ? INT32_MAX : control.TabOrder, c);
    c = control.Parent;
  }
  return {path.rbegin(), path.rend()};
}

void TForm::MoveFocusByTab(bool backwards) {
  std::vector<int32_t> order;
  for (int32_t i = 0; i < ControlCount(); ++i)
    if (At(i).TabOrder >= 0 && At(i).TakesFocus() && Usable(i)) order.push_back(i);
  if (order.empty()) return;
  std::vector<std::pair<std::vector<std::pair<int32_t, int32_t>>, int32_t>> keyed;
  for (int32_t i : order) keyed.emplace_back(TabPath(i), i);
  std::sort(keyed.begin(), keyed.end());
  for (size_t k = 0; k < keyed.size(); ++k) order[k] = keyed[k].second;
  const auto here = std::find(order.begin(), order.end(), focused_);
  size_t next = 0;
  if (here != order.end()) {
    const size_t at = static_cast<size_t>(here - order.begin());
    next = backwards ? (at + order.size() - 1) % order.size() : (at + 1) % order.size();
  } else if (backwards) {
    next = order.size() - 1;
  }
  FocusControl(order[next]);
}

void TForm::Choose(int32_t c, int32_t index) {
  TControl& control = At(c);
  if (index < 0 || index >= static_cast<int32_t>(control.Items.size())) return;  // a handler changed the list
  const bool wasDropped = control.DroppedDown;
  control.ItemIndex = index;
  control.Caption = control.Items[static_cast<size_t>(index)];
  control.DroppedDown = false;
  if (control.OnChange) control.OnChange(control);
  if (wasDropped && control.OnCloseUp) control.OnCloseUp(control);
}

void TForm::DefaultKeyHandling(int32_t c, int32_t key, int32_t shiftState) {
  const bool valid = Valid(c);
  TControl* control = valid ? &At(c) : nullptr;
  const ControlKind kind = control != nullptr ? control->Kind : ControlKind::None;
  switch (key) {
    case keys::Tab:
      MoveFocusByTab((shiftState & shift::Shift) != 0);
      return;
    case keys::Enter:
      if (kind == ControlKind::ComboBox && control->DroppedDown) {
        control->DroppedDown = false;
        if (control->OnCloseUp) control->OnCloseUp(*control);
        return;
      }
      if (kind == ControlKind::Button) {
        Click(c);
        return;
      }
      if (Usable(DefaultButton())) Click(DefaultButton());
      return;
    case keys::Escape:
      if (kind == ControlKind::ComboBox && control->DroppedDown) {
        control->DroppedDown = false;
        if (control->OnCloseUp) control->OnCloseUp(*control);
        return;
      }
      if (Usable(CancelButton())) Click(CancelButton());
      return;
    case keys::Space:
      if (kind == ControlKind::Button || kind == ControlKind::CheckBox) Click(c);
      return;
    case keys::F4:
      if (kind == ControlKind::ComboBox) Click(c);
      return;
    case keys::Up:
    case keys::Down:
      if (kind == ControlKind::ComboBox || kind == ControlKind::ListBox) {
        if (key == keys::Down && (shiftState & shift::Alt) != 0) {
          if (kind == ControlKind::ComboBox) Click(c);
          return;
        }
        const int32_t index = control->ItemIndex + (key == keys::Down ? 1 : -1);
        if (index >= 0 && index < static_cast<int32_t>(control->Items.size())) Choose(c, index);
      } else if (kind == ControlKind::StringGrid) {
        SelectCell(c, control->Col, control->Row + (key == keys::Down ? 1 : -1));
      }
      return;
    case keys::Left:
    case keys::Right:
      if (kind == ControlKind::StringGrid) SelectCell(c, control->Col + (key == keys::Right ? 1 : -1), control->Row);
      return;
    default:
      return;
  }
}

uint8_t TForm::SelectItem(int32_t c, int32_t index) {
  if (!Usable(c)) return 0;
  TControl& control = At(c);
  if (control.Kind != ControlKind::ComboBox && control.Kind != ControlKind::ListBox) return 0;
  if (index < 0 || index >= static_cast<int32_t>(control.Items.size())) return 0;
  FocusControl(c);
  Choose(c, index);
  return 1;
}

uint8_t TForm::SetControlText(int32_t c, const char* text) {
  if (!Usable(c) || text == nullptr) return 0;
  TControl& control = At(c);
  if (control.Kind != ControlKind::Edit || control.ReadOnly) return 0;
  FocusControl(c);
  control.Caption = text;
  if (control.OnChange) control.OnChange(control);
  return 1;
}

uint8_t TForm::SelectCell(int32_t c, int32_t col, int32_t row) {
  if (!Usable(c)) return 0;
  TControl& grid = At(c);
  if (grid.Kind != ControlKind::StringGrid) return 0;
  if (col < 0 || row < 0 || col >= grid.ColCount || row >= grid.RowCount) return 0;
  FocusControl(c);
  bool canSelect = true;
  if (grid.OnSelectCell) grid.OnSelectCell(grid, col, row, canSelect);
  if (!canSelect) return 1;
  grid.Col = col;
  grid.Row = row;
  const int32_t visible = GridVisibleRows(c);
  int32_t top = grid.TopRow;
  if (row < top) top = row;
  if (row >= top + visible) top = row - visible + 1;
  if (top != grid.TopRow) {
    grid.TopRow = top;
    if (grid.OnTopLeftChanged) grid.OnTopLeftChanged(grid);
  }
  if (grid.OnClick) grid.OnClick(grid);
  return 1;
}

uint8_t TForm::ScrollGrid(int32_t c, int32_t topRow) {
  if (!Usable(c)) return 0;
  TControl& grid = At(c);
  if (grid.Kind != ControlKind::StringGrid) return 0;
  const int32_t top = std::clamp(topRow, 0, std::max(grid.RowCount - GridVisibleRows(c), 0));
  if (top != grid.TopRow) {
    grid.TopRow = top;
    if (grid.OnTopLeftChanged) grid.OnTopLeftChanged(grid);
  }
  return 1;
}

}  // namespace kestrane::runtime
