#include "server/ServerModule.h"

#include <memory>

#include "server/Commands.h"

namespace kestrane {

TOmbrelServerModule::TOmbrelServerModule(IClient* client) : TServerModule(client, kServerModuleName) {
  Launcher().RegisterCommand(kImportCommandName, RunImportCommand);
}

void CreateServerModule(IServerModule** module, IClient* client) noexcept {
  if (module == nullptr) return;
  *module = nullptr;
  try {
    IServerModule* const created = std::make_unique<TOmbrelServerModule>(client).release();
    created->AddRef();
    *module = created;
  } catch (...) {
    // No module: the host sees none and offers no commands of this plug-in.
  }
}

}  // namespace kestrane
