#pragma once
// The host PCB editor's functions, bound by name. Call them as pcbapi::PcbApi_Xxx(...); an unbound
// function does nothing and answers the value its table row gives.

#include <cstdint>

#include "hostapi/PcbApiTable.h"
#include "runtime/HostFunction.h"

namespace kestrane {

inline constexpr int kHostTextSize = 256;   // a host text buffer: 255 characters and the terminator
inline constexpr const char* kHostPcbModule = "Harnix";

namespace pcbapi {
#define PCBAPI(name, unbound, R, params) inline runtime::HostFunction<R params, unbound> name{#name};
#include "hostapi/PcbApiTable.def"
#undef PCBAPI
}  // namespace pcbapi

// Looks every function of the table up again in the named module (the host's PCB editor by default).
// Answers whether the module was found. Names the module does not export become no-ops.
bool BindPcbApi(const char* moduleBaseName = kHostPcbModule);

// Every name of the table, for tests and diagnostics.
int PcbApiFunctionCount();
const char* PcbApiFunctionName(int index);
bool PcbApiFunctionBound(const char* name);

}  // namespace kestrane
