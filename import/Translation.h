#pragma once
// The pipeline's step between reading and the work after the translation: the translator proposes the
// options, the user chooses in the options dialog, and the translator runs with those choices.

#include <optional>

#include "translator/TranslationResult.h"

namespace kestrane {

class TPadsFileStructure;
class TPadsTranslator;
class TReportManager;

// Prepares the translation of the design, shows the options dialog over the host and, when it closes
// with OK, sets the report's detail levels to the user's (when there is a report) and translates with
// the user's options and layer map. Nothing when the dialog was cancelled (the translator has then
// recorded the cancellation).
std::optional<TTranslationResult> TranslateWithOptionsDialog(TPadsTranslator& translator,
                                                             const TPadsFileStructure& design, TReportManager* report);

}  // namespace kestrane
