#pragma once
// The switches of an import that the options dialog shows and the translator obeys.

namespace kestrane {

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

}  // namespace kestrane
