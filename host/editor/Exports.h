#pragma once
// Declares every host PCB editor function with the signature the plug-in binds, so that the simulated
// editor's definitions are checked against the plug-in's table.

#include <cstdint>

#include "hostapi/PcbApiTable.h"

#define HARNIX_EXPORT __attribute__((visibility("default")))

extern "C" {
#define PCBAPI(name, unbound, R, params) HARNIX_EXPORT R name params;
#include "hostapi/PcbApiTable.def"
#undef PCBAPI
}
