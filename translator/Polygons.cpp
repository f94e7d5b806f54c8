#include "translator/PadsTranslator.h"

namespace kestrane {

// The line stage: board outline, keepouts, copper and 2D lines of the LINES items, one progress step per
// item. (Not written yet.)
void TPadsTranslator::CreateLines() {}

// The pour stage: copper pours as host polygons, one progress step per pour. (Not written yet.)
void TPadsTranslator::CreatePolygons() {}

}  // namespace kestrane
