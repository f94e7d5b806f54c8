#include "translator/PadsTranslator.h"

namespace kestrane {

// Choosing the jumper layer: a mid layer that no PADS routing layer uses. (Not written yet: no layer
// is reserved, JumperLayer stays 0.)
void TPadsTranslator::ChooseJumperLayer() {}

// The free-text stage: free texts and dimensions, one progress step per text. (Not written yet.)
void TPadsTranslator::CreateFreeTexts() {}

}  // namespace kestrane
