#pragma once
// The import options dialog: the user maps each PADS layer to a host layer, chooses the rules and extras
// to create and how much the report shows, and may keep the mapping in the settings file.

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/ServerDialog.h"
#include "layers/LayerMapping.h"
#include "layers/ImportOptions.h"

namespace kestrane {

class TPadsFileStructure;

inline constexpr int32_t kModalResultOK = modal::OK;
inline constexpr const char* kNotImportedText = "Not Imported";

// The report detail level a text of the detail list names: "None" 0, "Brief" 1, "Full" 3, "Detailed" 4,
// anything else 2.
DetailLevel DetailLevelFromText(std::string_view text);

class TTranslateDialog : public runtime::TServerDialog {
 public:
  // Builds the form for the design: its file name, a grid row for each layer it offers (PadsLayerRows)
  // and the mapping proposed from its layers.
  explicit TTranslateDialog(const TPadsFileStructure& design);

  // Each of the eight boxes is checked and enabled exactly when its switch is on.
  void SetOptions(const TImportOptions& options);
  // What the eight boxes say now.
  TImportOptions Options() const;
  // The mapping as the grid shows it, entry 0 always 0.
  const TLayerMap& LayerMapping() const { return layerMap_; }
  // Replaces the mapping and refreshes the grid and the status.
  void SetLayerMapping(const TLayerMap& map);

  std::string DetailLevelText() const;
  bool ViewErrors() const { return Checked("chbViewErrors"); }
  bool ViewWarnings() const { return Checked("chbViewWarnings"); }
  bool ViewEvents() const { return Checked("chbViewEvents"); }
  // Everything above at once, as the dialog closed with OK hands it on: the detail level for each
  // kind of message shown, 0 for the others.
  TImportChoices Choices() const;

  // "n layers require mapping." or "All used layers mapped."
  std::string StatusText() const;

  // ---- Event handlers -----------------------------------------------------------------------------
  void FormActivate();
  void ViewBoxClick();
  void ButtonResetDefaultsClick();
  void ButtonResetToInfoFromFileClick();
  void ButtonOKClick();
  void ButtonCancelClick();
  void lbLayerMappingClick();
  void StringGridLayerAssociationsSelectCell(int32_t col, int32_t row);
  void StringGridLayerAssociationsTopLeftChanged();
  void StringGridLayerAssociationsKeyDown(int32_t& key, int32_t shiftState);
  void ComboBoxCorvaneLayersChange();
  void ComboBoxCorvaneLayersKeyDown(int32_t& key, int32_t shiftState);
  // Enter and Esc on the option and View boxes close the dialog at once.
  void OptionBoxKeyDown(int32_t& key, int32_t shiftState);

 private:
  // The rows and the proposal come from one look at the design.
  TTranslateDialog(const TPadsFileStructure& design, TLayerPlan plan);
  bool Checked(const char* name) const;
  void FillGridNames();
  void RefreshGrid();
  void RefreshStatus();
  // Puts the layer list over the cell of column 2 in that row, showing the cell's layer.
  void ShowLayerList(int32_t row);
  void HideLayerList();
  bool LayerListShowing() const;

  int32_t RowCount() const { return static_cast<int32_t>(rows_.size()); }
  // The PADS layer of a grid row (0 <= row < RowCount()) and its entry in the mapping.
  int32_t LayerOfRow(int32_t row) const { return rows_[static_cast<size_t>(row)]; }
  PcbLayer EntryOfRow(int32_t row) const { return layerMap_[static_cast<size_t>(LayerOfRow(row))]; }

  const TPadsFileStructure& design_;
  const TPadsLayerRows rows_;
  TLayerMap layerMap_{};
};

}  // namespace kestrane
