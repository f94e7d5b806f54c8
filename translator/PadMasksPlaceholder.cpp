// Stands in for the plane connection and mask steps of pads until the rules work provides them: a pad
// keeps the board's rules and the host's own mask settings.
#include "translator/PadMasks.h"

namespace kestrane {

void CreatePadThermalRule(TPadsTranslator&, const TPadStack&, std::string_view) {}

void CreatePadPlaneClearanceRule(TPadsTranslator&, const TPadStack&, std::string_view) {}

void ApplyPadMasks(TPadsTranslator&, TPcbPad&, const TPadStack&, std::string_view) {}

}  // namespace kestrane
