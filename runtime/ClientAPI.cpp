#include "runtime/ClientAPI.h"

#include "runtime/Client.h"

namespace kestrane {

void BindClientApi() { BindClientApi(runtime::MainModule()); }

void BindClientApi(runtime::ModuleHandle module) {
#define CLIENTAPI(name, unbound, R, params) clientapi::name.Bind(runtime::FindExport(module, #name));
#include "hostapi/ClientApiTable.def"
#undef CLIENTAPI
  IClient* client = nullptr;
  clientapi::ClientAPI_GetClientInterface(&client);
  SetHostClient(client);
}

}  // namespace kestrane
