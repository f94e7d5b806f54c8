#include "layers/ImportOptions.h"

#include "padsmodel/PadsFile.h"

namespace kestrane {

TImportOptions DefaultImportOptions(const TPadsFileStructure& design) {
  TImportOptions options;
  options.AddMissingVias = true;
  options.ChangeLayerNames = design.LayersLoaded != 0;
  options.CreateClearanceRules = design.HasClearanceRules != 0;
  options.CreateRoutingRules = design.HasRoutingRules != 0;
  options.CreateHighSpeedRules = design.HasHighSpeedRules != 0;
  options.GenerateTeardrops = design.HasTeardrops != 0;
  options.GenerateThermalRules = design.HasThermals != 0;
  options.OverrideInnerWithLargest = design.HasInnerPads != 0;
  return options;
}

}  // namespace kestrane
