#pragma once
// The server module base every server plug-in of the host compiles in, and the framework's module-wide
// client and module variables.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/ServerInterface.h"

namespace kestrane {

// An implementation of the listed interfaces that lives as long as someone holds one of them: the last
// Release frees it. Create it with std::make_unique and hand it over with Adopt.
template <class... Interfaces>
class TInterfacedObject : public Interfaces... {
 public:
  TInterfacedObject() = default;
  TInterfacedObject(const TInterfacedObject&) = delete;
  TInterfacedObject& operator=(const TInterfacedObject&) = delete;
  virtual ~TInterfacedObject() = default;

  int32_t QueryInterface(const TGuid& iid, void** object) override {
    return FindInterface<Interfaces...>(this, iid, object);
  }
  int32_t AddRef() override { return ++references_; }
  int32_t Release() override {
    const int32_t left = --references_;
    if (left == 0) std::unique_ptr<TInterfacedObject> const last(this);
    return left;
  }
  int32_t ReferenceCount() const { return references_; }

 private:
  std::atomic<int32_t> references_{0};
};

// The server module: the client it serves, its documents, its command launcher and process control.
class TServerModule : public TInterfacedObject<IServerModule> {
 public:
  TServerModule(IClient* client, std::string moduleName);
  ~TServerModule() override;

  void Idle() override;
  void ReceiveNotification(INotification* notification) override;
  IServerDocument* CreateDocument(const char* kind, const char* fileName) override;
  void DestroyDocument(IServerDocument* document) override;
  IClient* Client() override { return client_; }
  ICommandLauncher* CommandLauncher() override { return commandLauncher_.get(); }
  int32_t DocumentCount() override { return static_cast<int32_t>(documents_.size()); }
  IServerDocument* Document(int32_t index) override;
  intptr_t InstanceHandle() override;
  const char* ModuleName() override { return moduleName_.c_str(); }
  IProcessControl* ProcessControl() override { return processControl_.get(); }
  int32_t PanelCount() override { return static_cast<int32_t>(panels_.size()); }
  IInterface* Panel(int32_t index) override;
  int32_t Reserved() override { return 0; }

  TCommandLauncher& Launcher() { return *commandLauncher_; }

 protected:
  // The module's own document kinds; the base makes none.
  virtual IServerDocument* NewDocument(const char* kind, const char* fileName);
  // Registers the module's commands. Runs during the base construction, so only the base's (empty) one
  // runs there; a module registers its commands in its own constructor.
  virtual void RegisterCommands() {}

 private:
  IClient* client_;
  std::string moduleName_;
  std::vector<IServerDocument*> documents_;
  std::unique_ptr<TCommandLauncher> commandLauncher_;
  std::vector<IInterface*> panels_;
  std::unique_ptr<TProcessControl> processControl_;
};

// The window message the idle step posts when messages are waiting.
inline constexpr uint32_t kWmUser = 1024;

// The module created last, while it lives.
IServerModule* ServerModule();

// The plug-in library's instance handle: the address the library is loaded at.
intptr_t LibraryInstance();

}  // namespace kestrane
