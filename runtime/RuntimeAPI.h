#pragma once
// Host runtime UI services, bound by name from the host's main program.

#include <cstdint>

#include "runtime/HostFunction.h"
#include "runtime/HostModule.h"

namespace kestrane {

class IForm;  // hostapi/FormInterface.h

namespace runtimeapi {
#define RUNTIMEAPI(name, unbound, R, params) inline runtime::HostFunction<R params, unbound> name{#name};
#include "hostapi/RuntimeApiTable.def"
#undef RUNTIMEAPI
}  // namespace runtimeapi

// Looks the runtime services up again in the host's main program (or in the given module; a null module
// leaves them all unbound).
void BindRuntimeApi();
void BindRuntimeApi(runtime::ModuleHandle module);

}  // namespace kestrane
