#pragma once
// The switches of an import that the options dialog shows and the translator obeys, and everything the
// user chooses in that dialog, as the pipeline carries it from the dialog to the translation and the report.

#include "layers/LayerMapping.h"
#include "report/ReportManager.h"

namespace kestrane {

class TPadsFileStructure;

struct TImportOptions {
  bool AddMissingVias = false;
  bool OverrideInnerWithLargest = false;
  bool CreateClearanceRules = false;
  bool CreateRoutingRules = false;
  bool CreateHighSpeedRules = false;
  bool ChangeLayerNames = false;
  bool GenerateTeardrops = false;
  bool GenerateThermalRules = false;
};

// The switches the dialog starts from for a design that was read: missing vias always, each other one
// where the file holds something for it.
TImportOptions DefaultImportOptions(const TPadsFileStructure& design);

// What the user chose in the options dialog closed with OK.
struct TImportChoices {
  TImportOptions Options;
  TLayerMap LayerMap{};  // entry 0 always 0
  // The report's detail levels for the load and import lists of each kind; 0 for a kind not shown.
  DetailLevel ErrorLevel = 0;
  DetailLevel WarningLevel = 0;
  DetailLevel EventLevel = 0;
};

}  // namespace kestrane
