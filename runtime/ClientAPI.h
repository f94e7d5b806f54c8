#pragma once
// The host main program's exported client functions, bound by name from the process image.

#include <cstdint>

#include "runtime/HostFunction.h"
#include "runtime/HostModule.h"

namespace kestrane {

class IClient;  // the host's client interface (hostapi/ClientInterface.h)

inline constexpr int kClientPathSize = 4096;

namespace clientapi {
#define CLIENTAPI(name, unbound, R, params) inline runtime::HostFunction<R params, unbound> name{#name};
#include "hostapi/ClientApiTable.def"
#undef CLIENTAPI
}  // namespace clientapi

// Looks the client functions up again in the host's main program (or in the given module; a null module
// leaves them all unbound) and asks the host for its client interface.
void BindClientApi();
void BindClientApi(runtime::ModuleHandle module);

}  // namespace kestrane
