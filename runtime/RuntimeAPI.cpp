#include "runtime/RuntimeAPI.h"

#include "runtime/HostModule.h"

namespace kestrane {

void BindRuntimeApi() { BindRuntimeApi(runtime::MainModule()); }

void BindRuntimeApi(runtime::ModuleHandle module) {
#define RUNTIMEAPI(name, unbound, R, params) runtimeapi::name.Bind(runtime::FindExport(module, #name));
#include "hostapi/RuntimeApiTable.def"
#undef RUNTIMEAPI
}

}  // namespace kestrane
