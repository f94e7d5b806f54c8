#pragma once
// The small dialog that closes an import in which errors or warnings were counted: it says which, and
// offers to open the translation report.

#include <string_view>

#include "runtime/ServerDialog.h"

namespace kestrane {

class TTranslationStatus : public runtime::TServerDialog {
 public:
  TTranslationStatus();

  void SetStatusText(std::string_view text);
  void SetViewReport(bool checked);
  bool ViewReport() const;

  // Close gives 1; Escape, wherever the focus is, gives 2.
  void FormActivate();
  void ButtonOKClick();
  void ButtonOKKeyDown(int32_t& key, int32_t shiftState);
};

}  // namespace kestrane
