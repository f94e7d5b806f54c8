#include "runtime/ServerImplementation.h"

#include <algorithm>

#include "runtime/RuntimeAPI.h"
#include "runtime/Client.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace kestrane {

namespace {
IServerModule* gServerModule = nullptr;
}  // namespace

IServerModule* ServerModule() { return gServerModule; }

intptr_t LibraryInstance() {
  static const char anchor = 0;
#if defined(_WIN32)
  HMODULE module = nullptr;
  GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     &anchor, &module);
  return reinterpret_cast<intptr_t>(module);
#else
  Dl_info info{};
  if (dladdr(&anchor, &info) == 0) return 0;
  return reinterpret_cast<intptr_t>(info.dli_fbase);
#endif
}

TServerModule::TServerModule(IClient* client, std::string moduleName)
    : client_(client),
      moduleName_(std::move(moduleName)),
      commandLauncher_(std::make_unique<TCommandLauncher>()),
      processControl_(std::make_unique<TProcessControl>()) {
  SetServerClient(client);
  gServerModule = this;
  RegisterCommands();
}

TServerModule::~TServerModule() {
  // A module that outlived a newer one must not take the newer one's place away.
  if (gServerModule == this) gServerModule = nullptr;
  // The client handed over with the module is the host's promise for the module's life, no longer.
  if (client_ != nullptr && kestrane::Client() == client_) SetServerClient(nullptr);
}

void TServerModule::Idle() {
  if (runtimeapi::RuntimeUI_MessageWaiting() != 0) runtimeapi::RuntimeUI_PostApplicationMessage(kWmUser);
  runtimeapi::RuntimeUI_ApplicationIdle();
}

void TServerModule::ReceiveNotification(INotification* /*notification*/) {}

IServerDocument* TServerModule::NewDocument(const char* /*kind*/, const char* /*fileName*/) { return nullptr; }

IServerDocument* TServerModule::CreateDocument(const char* kind, const char* fileName) {
  IServerDocument* document = NewDocument(kind, fileName);
  if (document != nullptr) documents_.push_back(document);
  return document;
}

void TServerModule::DestroyDocument(IServerDocument* document) {
  documents_.erase(std::remove(documents_.begin(), documents_.end(), document), documents_.end());
}

IServerDocument* TServerModule::Document(int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= documents_.size()) return nullptr;
  return documents_[static_cast<size_t>(index)];
}

intptr_t TServerModule::InstanceHandle() { return LibraryInstance(); }

IInterface* TServerModule::Panel(int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= panels_.size()) return nullptr;
  return panels_[static_cast<size_t>(index)];
}

}  // namespace kestrane
