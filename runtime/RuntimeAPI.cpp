#include "runtime/RuntimeAPI.h"

#include "runtime/HostModule.h"

namespace kestrane {

void BindRuntimeApi() {
  runtime::ModuleHandle const self = runtime::MainModule();
#define RUNTIMEAPI(name, unbound, R, params) runtimeapi::name.Bind(runtime::FindExport(self, #name));
#include "runtime/RuntimeApiTable.def"
#undef RUNTIMEAPI
}

}  // namespace kestrane
