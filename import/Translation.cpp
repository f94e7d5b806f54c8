#include "import/Translation.h"

#include "layers/ImportOptions.h"
#include "padsmodel/PadsFile.h"
#include "report/ReportManager.h"
#include "translator/PadsTranslator.h"
#include "ui/UserTranslate.h"

namespace kestrane {

namespace {

// The user's choices, or nothing when the dialog was cancelled.
std::optional<TImportChoices> ChooseImportOptions(const TPadsFileStructure& design, const TImportOptions& defaults) {
  TTranslateDialog dialog(design);
  dialog.SetOptions(defaults);
  if (dialog.ShowModalOverHost() != kModalResultOK) return std::nullopt;
  return dialog.Choices();
}

// The load and import lists of each kind show what the user chose for that kind.
void ApplyDetailLevels(TReportManager& report, const TImportChoices& choices) {
  report.SetLoadErrorLevel(choices.ErrorLevel);
  report.SetImportErrorLevel(choices.ErrorLevel);
  report.SetLoadWarningLevel(choices.WarningLevel);
  report.SetImportWarningLevel(choices.WarningLevel);
  report.SetLoadEventLevel(choices.EventLevel);
  report.SetImportEventLevel(choices.EventLevel);
}

}  // namespace

std::optional<TTranslationResult> TranslateWithOptionsDialog(TPadsTranslator& translator,
                                                             const TPadsFileStructure& design, TReportManager* report) {
  const TImportOptions defaults = translator.PrepareOptions(design);
  const std::optional<TImportChoices> choices = ChooseImportOptions(design, defaults);
  if (!choices) {
    translator.Cancel();
    return std::nullopt;
  }
  if (report != nullptr) ApplyDetailLevels(*report, *choices);
  return translator.Translate(design, *choices);
}

}  // namespace kestrane
