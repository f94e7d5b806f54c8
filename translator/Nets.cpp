#include "translator/PadsTranslator.h"

namespace kestrane {

// The net stage: one host net per PADS signal, in the order of the signal list, each recorded in
// NetHandles for the later stages. (Not written yet: no nets are created.)
void TPadsTranslator::CreateNets() {}

}  // namespace kestrane
