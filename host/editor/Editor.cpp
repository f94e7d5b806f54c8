// The simulated host's PCB editor module.
#include <cstdint>

#include "host/editor/Exports.h"

extern "C" {
HARNIX_EXPORT int32_t PcbApi_GetCurrentBoardHandle() { return 1; }
}
