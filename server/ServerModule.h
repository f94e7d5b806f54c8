#pragma once
// The plug-in's server module: what the host gets from ServerFactory.

#include "runtime/ServerImplementation.h"

namespace kestrane {

inline constexpr const char* kServerModuleName = "Ombrel";
inline constexpr const char* kImportCommandName = "KestranePCBFile";

class TOmbrelServerModule : public TServerModule {
 public:
  explicit TOmbrelServerModule(IClient* client);
};

// What the exported ServerFactory does: a new module for the client, handed back through `module` with
// one reference that the host releases when it is done with the module.
void CreateServerModule(IServerModule** module, IClient* client) noexcept;

}  // namespace kestrane
