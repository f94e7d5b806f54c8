#include "import/TranslationComplete.h"

namespace kestrane {

using runtime::TControl;

TTranslationStatus::TTranslationStatus() : TServerDialog("TTranslationStatus") {
  Caption = "PADS PCB Importer";
  ClientWidth = 239;
  ClientHeight = 100;
  HasCloseBox = false;  // closed only by its button or the keyboard
  FontName = "MS Sans Serif";
  FontHeight = -11;

  AddControl("LabelStatus", ControlKind::Label, "Status: Translation Successful", 13, 9, 0, 0);
  TControl& viewReport =
      AddControl("CheckBoxViewReport", ControlKind::CheckBox, "&View Report", 16, 34, 89, 17, 0);
  AddControl("BevelDesignRules", ControlKind::Bevel, "", 7, 59, 226, 0);
  TControl& ok = AddControl("ButtonOK", ControlKind::Button, "Close", 155, 70, 75, 24, 1);
  DefaultButtonName = "ButtonOK";

  OnActivate = [this](runtime::TForm&) { FormActivate(); };
  ok.OnClick = [this](TControl&) { ButtonOKClick(); };
  ok.OnKeyDown = [this](TControl&, int32_t& key, int32_t shiftState) { ButtonOKKeyDown(key, shiftState); };
  viewReport.OnKeyDown = ok.OnKeyDown;
  OnKeyDown = [this](runtime::TForm&, int32_t& key, int32_t shiftState) { ButtonOKKeyDown(key, shiftState); };
}

void TTranslationStatus::SetStatusText(std::string_view text) { Control("LabelStatus")->Caption = std::string(text); }

void TTranslationStatus::SetViewReport(bool checked) { Control("CheckBoxViewReport")->Checked = checked; }

bool TTranslationStatus::ViewReport() const { return Control("CheckBoxViewReport")->Checked; }

void TTranslationStatus::FormActivate() { SetFocus("ButtonOK"); }

void TTranslationStatus::ButtonOKClick() { SetModalResult(modal::OK); }

void TTranslationStatus::ButtonOKKeyDown(int32_t& key, int32_t) {
  if (key == keys::Escape) SetModalResult(modal::Cancel);
}

}  // namespace kestrane
