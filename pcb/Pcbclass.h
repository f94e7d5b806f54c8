#pragma once
// Every mirror of a host object, and the mirror for a handle whose kind is not known beforehand.

#include <cstdint>
#include <memory>

#include "pcb/PcbclassBase.h"
#include "pcb/PcbclassGroups.h"
#include "pcb/PcbclassRules.h"

namespace kestrane {

// An empty mirror of the class for a host object kind; nullptr for a number that is no kind.
std::unique_ptr<TPCBObject> NewMirrorForKind(uint8_t kind);

// The mirror of an existing host object, read from the host: the kind is the low 7 bits of the
// object's id. nullptr when the host knows no kind for the handle.
std::unique_ptr<TPCBObject> MirrorForHandle(int32_t handle);

}  // namespace kestrane
