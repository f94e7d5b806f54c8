// Stands in for the mask step of vias until the rules work provides it: a via keeps the board's rules
// and the host's own mask settings.
#include "translator/PadMasks.h"

namespace kestrane {

void ApplyViaMask(TPadsTranslator&, TPcbVia&, const TPadsVia&) {}

}  // namespace kestrane
