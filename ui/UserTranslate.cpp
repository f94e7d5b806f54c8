#include "ui/UserTranslate.h"

#include <string_view>
#include <utility>

#include "padsmodel/PadsFile.h"
#include "runtime/MessageBox.h"
#include "ui/LayerSettings.h"

namespace kestrane {

namespace {

using runtime::TControl;

constexpr const char* kGrid = "StringGridLayerAssociations";
constexpr const char* kList = "ComboBoxCorvaneLayers";
constexpr const char* kTab = "tsOptions";
constexpr int32_t kRowHeight = 18;
constexpr int32_t kGridLeft = 8;
constexpr int32_t kGridTop = 94;

// The eight option boxes in the order of the switches.
constexpr const char* kOptionBoxes[] = {
    "chbAddMissingVia",        "chbOverrideInnerViaWithLargest", "chbClearanceRules",    "chbRoutingRules",
    "chbHighSpeedRules",       "chbChangeLayerNames",            "chbGenerateTeardrops", "chbGenerateRulesForThermals",
};
constexpr const char* kViewBoxes[] = {"chbViewErrors", "chbViewWarnings", "chbViewEvents"};

std::string FilePart(std::string_view path) {
  const size_t slash = path.find_last_of("/\\");
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string HostLayerText(PcbLayer layer) { return layer == 0 ? kNotImportedText : LayerDisplayName(layer); }

}  // namespace

DetailLevel DetailLevelFromText(std::string_view text) {
  if (text == "None") return 0;
  if (text == "Brief") return 1;
  if (text == "Full") return 3;
  if (text == "Detailed") return 4;
  return 2;
}

TTranslateDialog::TTranslateDialog(const TPadsFileStructure& design) : TTranslateDialog(design, PlanLayers(design)) {}

TTranslateDialog::TTranslateDialog(const TPadsFileStructure& design, TLayerPlan plan)
    : TServerDialog("TTranslateDialog"), design_(design), rows_(std::move(plan.Rows)) {
  Caption = "PADS PCB ASCII File Importer";
  ClientWidth = 590;
  ClientHeight = 448;
  // OK is the default button, so that Enter on a control without a key of its own, or a host that can
  // only press the default button, takes the OK path with its check.
  DefaultButtonName = "ButtonOK";
  CancelButtonName = "ButtonCancel";

  AddControl("PageControlOptions", ControlKind::PageControl, "", 4, 4, 582, 404);
  AddControl(kTab, ControlKind::TabSheet, "Options", 4, 24, 574, 376, -1, "PageControlOptions");

  AddControl("LabelSourceFormatFileName", ControlKind::Label, "PADS PCB file name :", 8, 8, 104, 13, -1, kTab);
  AddControl("lbFileName", ControlKind::Label, FilePart(design.FileName), 120, 8, 440, 13, -1, kTab);
  TControl& description = AddControl("reDescription", ControlKind::RichEdit, "", 8, 26, 556, 46, -1, kTab);
  description.Items = {
      "Use the Layer Mapping options to associate PADS layers to Corvane layers. All used PADS layers must be mapped ",
      "to a Corvane layer prior to importing. Other options are provided to control the level of reporting details, "
      "the automatic ",
      "creation of design rules and missing vias."};
  description.ReadOnly = true;
  description.Enabled = false;

  TControl& mappingLabel = AddControl("lbLayerMapping", ControlKind::Label, "&Layer Mapping", 8, 78, 72, 13, -1, kTab);
  AddControl("chbSaveAsDefault", ControlKind::CheckBox, "&Save As .Ini Defaults On Exit", 100, 76, 178, 17, 0, kTab);

  TControl& grid = AddControl(kGrid, ControlKind::StringGrid, "", kGridLeft, kGridTop, 270, 228, 1, kTab);
  grid.SetGridSize(3, RowCount());
  grid.ColWidths = {103, 20, 125};
  grid.DefaultRowHeight = kRowHeight;

  TControl& list = AddControl(kList, ControlKind::ComboBox, "", 0, 0, 125, 21, 2, kTab);
  list.Visible = false;
  list.Items.reserve(75);
  list.Items.push_back(kNotImportedText);
  for (int layer = 1; layer <= kMultiLayer; ++layer) list.Items.push_back(LayerDisplayName(static_cast<PcbLayer>(layer)));

  AddControl("StatusPanel", ControlKind::Panel, "", 8, 326, 270, 22, -1, kTab);
  AddControl("lbStatus", ControlKind::Label, "Status: ", 4, 4, 40, 13, -1, "StatusPanel");
  AddControl("LabelStatus", ControlKind::Label, "", 44, 4, 220, 13, -1, "StatusPanel");

  AddControl("ButtonResetDefaults", ControlKind::Button, "&Reset To Defaults (*.ini)", 8, 350, 132, 23, 3, kTab);
  TControl& fromFile = AddControl("ButtonResetToInfoFromFile", ControlKind::Button, "Load Layer Info From &File", 146,
                                  350, 132, 23, 4, kTab);
  fromFile.Hint = "Maping list is created acording to layer usage in file";

  AddControl("lbReportSettings", ControlKind::Label, "Report Settings", 296, 80, 90, 13, -1, kTab);
  AddControl("chbViewErrors", ControlKind::CheckBox, "View &Errors", 304, 98, 100, 17, 5, kTab).Checked = true;
  AddControl("chbViewWarnings", ControlKind::CheckBox, "View &Warnings", 304, 116, 100, 17, 6, kTab).Checked = true;
  AddControl("chbViewEvents", ControlKind::CheckBox, "View E&vents", 304, 134, 100, 17, 7, kTab);
  AddControl("lbDetailLevel", ControlKind::Label, "&Detail Level", 420, 98, 60, 13, -1, kTab);
  TControl& detail = AddControl("cmbDetailLevel", ControlKind::ComboBox, "Normal", 420, 114, 140, 21, 8, kTab);
  detail.Items = {"Brief", "Normal", "Full", "Detailed"};
  detail.ItemIndex = 1;

  AddControl("lbOptions", ControlKind::Label, "Options", 296, 162, 60, 13, -1, kTab);
  AddControl("chbAddMissingVia", ControlKind::CheckBox, "Add M&issing Via On Route Layer Change", 304, 180, 260, 17, 9,
             kTab);
  AddControl("chbOverrideInnerViaWithLargest", ControlKind::CheckBox, "Override &Pad Inner Value With Largest Found",
             304, 198, 260, 17, 10, kTab);
  AddControl("chbGenerateTeardrops", ControlKind::CheckBox, "Generate &Teardrops", 304, 216, 260, 17, 11, kTab);
  AddControl("chbGenerateRulesForThermals", ControlKind::CheckBox, "Generate Rules For Ther&mals In Pad Stacks", 304,
             234, 260, 17, 12, kTab);
  AddControl("chbChangeLayerNames", ControlKind::CheckBox, "Cha&nge Attributes For Used Layers", 304, 252, 260, 17, 13,
             kTab);
  AddControl("lbDesignRules", ControlKind::Label, "Design Rules", 296, 280, 80, 13, -1, kTab);
  AddControl("chbClearanceRules", ControlKind::CheckBox, "Import Cle&arance Rules", 304, 298, 260, 17, 14, kTab);
  AddControl("chbRoutingRules", ControlKind::CheckBox, "Import Ro&uting Rules", 304, 316, 260, 17, 15, kTab);
  AddControl("chbHighSpeedRules", ControlKind::CheckBox, "Import Hi&gh Speed Rules", 304, 334, 260, 17, 16, kTab);

  TControl& ok = AddControl("ButtonOK", ControlKind::Button, "&OK", 424, 416, 75, 25, 17);
  TControl& cancel = AddControl("ButtonCancel", ControlKind::Button, "&Cancel", 508, 416, 75, 25, 18);
  cancel.ButtonModalResult = modal::Cancel;

  // Until SetOptions says otherwise every switch is off.
  SetOptions(TImportOptions{});

  OnActivate = [this](runtime::TForm&) { FormActivate(); };
  for (const char* name : kViewBoxes) Control(name)->OnClick = [this](TControl&) { ViewBoxClick(); };
  auto optionKeys = [this](TControl&, int32_t& key, int32_t shiftState) { OptionBoxKeyDown(key, shiftState); };
  for (const char* name : kViewBoxes) Control(name)->OnKeyDown = optionKeys;
  for (const char* name : kOptionBoxes) Control(name)->OnKeyDown = optionKeys;
  mappingLabel.OnClick = [this](TControl&) { lbLayerMappingClick(); };
  Control("ButtonResetDefaults")->OnClick = [this](TControl&) { ButtonResetDefaultsClick(); };
  Control("ButtonResetToInfoFromFile")->OnClick = [this](TControl&) { ButtonResetToInfoFromFileClick(); };
  ok.OnClick = [this](TControl&) { ButtonOKClick(); };
  cancel.OnClick = [this](TControl&) { ButtonCancelClick(); };
  grid.OnSelectCell = [this](TControl&, int32_t col, int32_t row, bool&) {
    StringGridLayerAssociationsSelectCell(col, row);
  };
  grid.OnTopLeftChanged = [this](TControl&) { StringGridLayerAssociationsTopLeftChanged(); };
  grid.OnKeyDown = [this](TControl&, int32_t& key, int32_t shiftState) {
    StringGridLayerAssociationsKeyDown(key, shiftState);
  };
  list.OnChange = [this](TControl&) { ComboBoxCorvaneLayersChange(); };
  list.OnKeyDown = [this](TControl&, int32_t& key, int32_t shiftState) {
    ComboBoxCorvaneLayersKeyDown(key, shiftState);
  };

  FillGridNames();
  layerMap_ = plan.Proposal;
  RefreshGrid();
}

// ---- State ---------------------------------------------------------------------------------------

bool TTranslateDialog::Checked(const char* name) const {
  const TControl* box = Control(name);
  return box != nullptr && box->Checked;
}

void TTranslateDialog::SetOptions(const TImportOptions& options) {
  const bool switches[] = {options.AddMissingVias,       options.OverrideInnerWithLargest,
                           options.CreateClearanceRules, options.CreateRoutingRules,
                           options.CreateHighSpeedRules, options.ChangeLayerNames,
                           options.GenerateTeardrops,    options.GenerateThermalRules};
  for (size_t i = 0; i < std::size(kOptionBoxes); ++i) {
    TControl* box = Control(kOptionBoxes[i]);
    box->Checked = switches[i];
    box->Enabled = switches[i];
  }
}

TImportOptions TTranslateDialog::Options() const {
  TImportOptions o;
  o.AddMissingVias = Checked("chbAddMissingVia");
  o.OverrideInnerWithLargest = Checked("chbOverrideInnerViaWithLargest");
  o.CreateClearanceRules = Checked("chbClearanceRules");
  o.CreateRoutingRules = Checked("chbRoutingRules");
  o.CreateHighSpeedRules = Checked("chbHighSpeedRules");
  o.ChangeLayerNames = Checked("chbChangeLayerNames");
  o.GenerateTeardrops = Checked("chbGenerateTeardrops");
  o.GenerateThermalRules = Checked("chbGenerateRulesForThermals");
  return o;
}

void TTranslateDialog::SetLayerMapping(const TLayerMap& map) {
  layerMap_ = map;
  layerMap_[0] = 0;
  RefreshGrid();
}

std::string TTranslateDialog::DetailLevelText() const {
  const TControl* detail = Control("cmbDetailLevel");
  if (detail->ItemIndex >= 0 && detail->ItemIndex < static_cast<int32_t>(detail->Items.size()))
    return detail->Items[static_cast<size_t>(detail->ItemIndex)];
  return detail->Caption;
}

TImportChoices TTranslateDialog::Choices() const {
  TImportChoices choices;
  choices.Options = Options();
  choices.LayerMap = LayerMapping();
  choices.LayerMap[0] = 0;
  const DetailLevel level = DetailLevelFromText(DetailLevelText());
  choices.ErrorLevel = ViewErrors() ? level : 0;
  choices.WarningLevel = ViewWarnings() ? level : 0;
  choices.EventLevel = ViewEvents() ? level : 0;
  return choices;
}

std::string TTranslateDialog::StatusText() const {
  int32_t unmapped = 0;
  for (int32_t row = 0; row < RowCount(); ++row)
    if (EntryOfRow(row) == 0) ++unmapped;
  if (unmapped > 0) return std::to_string(unmapped) + " layers require mapping.";
  return "All used layers mapped.";
}

void TTranslateDialog::FillGridNames() {
  TControl* grid = Control(kGrid);
  for (int32_t row = 0; row < RowCount(); ++row) {
    grid->SetCell(0, row, PadsLayerDisplayName(design_, LayerOfRow(row)));
    grid->SetCell(1, row, "=>");
  }
}

void TTranslateDialog::RefreshGrid() {
  TControl* grid = Control(kGrid);
  for (int32_t row = 0; row < RowCount(); ++row) grid->SetCell(2, row, HostLayerText(EntryOfRow(row)));
  RefreshStatus();
}

void TTranslateDialog::RefreshStatus() { Control("LabelStatus")->Caption = StatusText(); }

bool TTranslateDialog::LayerListShowing() const { return Control(kList)->Visible; }

void TTranslateDialog::ShowLayerList(int32_t row) {
  TControl* grid = Control(kGrid);
  TControl* list = Control(kList);
  if (row < 0 || row >= RowCount()) return;
  const int32_t shown = row - grid->TopRow;
  list->Left = grid->ColWidths[0] + grid->Left + grid->ColWidths[1] + 2;
  list->Top = shown * kRowHeight + grid->Top + shown;
  list->Width = grid->ColWidths[2];
  const PcbLayer layer = EntryOfRow(row);
  list->ItemIndex = layer < list->Items.size() ? layer : 0;
  list->Caption = list->Items[static_cast<size_t>(list->ItemIndex)];
  list->DroppedDown = false;
  list->Visible = true;
}

void TTranslateDialog::HideLayerList() {
  TControl* list = Control(kList);
  list->Visible = false;
  list->DroppedDown = false;
}

// ---- Event handlers ------------------------------------------------------------------------------

void TTranslateDialog::FormActivate() {
  TControl* detail = Control("cmbDetailLevel");
  detail->ItemIndex = 1;
  detail->Caption = "Normal";
  SetFocus("ButtonOK");
}

void TTranslateDialog::ViewBoxClick() {
  Control("cmbDetailLevel")->Enabled = ViewErrors() || ViewWarnings() || ViewEvents();
}

void TTranslateDialog::ButtonResetDefaultsClick() {
  FillGridNames();
  LoadLayerMapFromSettings(layerMap_, rows_);
  RefreshGrid();
  if (LayerListShowing()) ShowLayerList(Control(kGrid)->Row);
}

void TTranslateDialog::ButtonResetToInfoFromFileClick() {
  layerMap_ = ProposeLayerMapping(design_);
  RefreshGrid();
  if (LayerListShowing()) ShowLayerList(Control(kGrid)->Row);
}

void TTranslateDialog::ButtonOKClick() {
  TControl* grid = Control(kGrid);
  for (int32_t row = 0; row < RowCount(); ++row) {
    if (EntryOfRow(row) != 0) continue;
    runtime::ShowErrorBox("All used PADS layers must be mapped to a Corvane layer.\r" + grid->Cell(0, row) +
                          " is not mapped and, is PADS layer type: " + PadsLayerTypeText(design_, LayerOfRow(row)));
    grid->Row = row;
    if (row < grid->TopRow) grid->TopRow = row;
    const int32_t visible = GridVisibleRows(IndexOf(kGrid));
    if (row >= grid->TopRow + visible) grid->TopRow = row - visible + 1;
    if (LayerListShowing()) ShowLayerList(row);
    return;
  }
  if (Checked("chbSaveAsDefault")) SaveLayerMapToSettings(layerMap_, rows_);
  SetModalResult(modal::OK);
}

void TTranslateDialog::ButtonCancelClick() {
  if (LayerListShowing()) {
    HideLayerList();
    SetFocus(kGrid);
  }
  SetModalResult(modal::Cancel);
}

void TTranslateDialog::lbLayerMappingClick() { SetFocus(kGrid); }

void TTranslateDialog::StringGridLayerAssociationsSelectCell(int32_t col, int32_t row) {
  if (col == 2)
    ShowLayerList(row);
  else
    HideLayerList();
}

void TTranslateDialog::StringGridLayerAssociationsTopLeftChanged() { HideLayerList(); }

void TTranslateDialog::StringGridLayerAssociationsKeyDown(int32_t& key, int32_t shiftState) {
  if (key == keys::Space) {
    SetFocus(kList);
    key = 0;
  } else if (key == keys::F4 || (key == keys::Down && (shiftState & shift::Alt) != 0)) {
    if (SetFocus(kList)) Control(kList)->DroppedDown = true;
    key = 0;
  } else if (key == keys::Enter) {
    // The grid's Enter takes the mapping as it stands, without the checks of the OK button.
    SetModalResult(modal::OK);
    key = 0;
  } else if (key == keys::Escape) {
    SetModalResult(modal::Cancel);
    key = 0;
  }
}

void TTranslateDialog::ComboBoxCorvaneLayersChange() {
  TControl* grid = Control(kGrid);
  const TControl* list = Control(kList);
  const int32_t row = grid->Row;
  if (row < 0 || row >= RowCount()) return;
  if (list->ItemIndex < 0 || list->ItemIndex >= static_cast<int32_t>(list->Items.size())) return;
  const auto layer = static_cast<PcbLayer>(list->ItemIndex);
  grid->SetCell(2, row, list->Items[static_cast<size_t>(list->ItemIndex)]);
  layerMap_[static_cast<size_t>(LayerOfRow(row))] = layer;
  RefreshStatus();
  if (design_.LayersLoaded && IsInternalPlaneLayer(layer)) {
    const TPadsLayer* d = FirstLayerDefinition(design_, LayerOfRow(row));
    if (d != nullptr && (d->LayerType != "ROUTING" || d->Component == "Y"))
      runtime::ShowInformationBox("Mapping non plane layer types to internal planes can cause problems or system hangs.");
  }
}

void TTranslateDialog::ComboBoxCorvaneLayersKeyDown(int32_t& key, int32_t) {
  if (key == keys::Enter || key == keys::Escape || key == keys::Tab) {
    SetFocus(kGrid);
    key = 0;
  }
}

void TTranslateDialog::OptionBoxKeyDown(int32_t& key, int32_t) {
  if (key == keys::Enter) {
    SetModalResult(modal::OK);
    key = 0;
  } else if (key == keys::Escape) {
    SetModalResult(modal::Cancel);
    key = 0;
  }
}

}  // namespace kestrane
