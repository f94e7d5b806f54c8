#include "translator/PadsTranslator.h"

namespace kestrane {

// The route stage: tracks, arcs and vias of every signal, one progress step per signal. (Not written yet.)
void TPadsTranslator::CreateRoutes() {}

}  // namespace kestrane
