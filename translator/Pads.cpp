#include "translator/PadsTranslator.h"

namespace kestrane {

// The pads of the footprint of the part in hand, created inside its host component. Called by the
// component stage. (Not written yet.)
void TPadsTranslator::CreateComponentPads(const TPadsPart&, int32_t) {}

}  // namespace kestrane
