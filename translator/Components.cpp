#include "translator/PadsTranslator.h"

namespace kestrane {

// The component stage: one host component per PADS part with its footprint, designator and comment,
// one progress step per part. (Not written yet: no components are created.)
void TPadsTranslator::CreateComponents() {}

}  // namespace kestrane
