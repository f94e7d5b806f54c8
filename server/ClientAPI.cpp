#include "server/ClientAPI.h"

#include "runtime/HostModule.h"

namespace kestrane {

void BindClientApi() {
  runtime::ModuleHandle const self = runtime::MainModule();
#define CLIENTAPI(name, unbound, R, params) clientapi::name.Bind(runtime::FindExport(self, #name));
#include "server/ClientApiTable.def"
#undef CLIENTAPI
}

}  // namespace kestrane
