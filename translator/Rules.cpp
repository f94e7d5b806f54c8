#include "translator/PadsTranslator.h"

namespace kestrane {

// The rules stage: host net classes, from-to classes and the design rules taken from the PADS rules.
// (Not written yet: no rules are created.)
void TPadsTranslator::CreateRules() {}

}  // namespace kestrane
