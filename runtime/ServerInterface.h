#pragma once
// The host runtime's client/server interfaces as the plug-in sees them, and the small implementation
// classes every server plug-in of the host compiles in: the command launcher with its handlers, the
// process control, and the non-counting interface base they share.
//
// The interfaces are plain abstract classes whose virtual operations stand in a fixed order: the host
// calls them through the table, so an operation is never moved, removed or inserted before another one.
// Every interface starts with the three standard operations (QueryInterface, AddRef, Release).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The host's interfaces (TGuid, IInterface, ICommandLauncher, IProcessControl, IServerModule, IClient and
// the document interfaces): the same declarations the host's main program compiles.
#include "hostapi/ClientInterface.h"

namespace kestrane {

// --- The framework ------------------------------------------------------------------------------------

// {00000000-0000-0000-C000-000000000046}: the root of every interface.
inline constexpr TGuid IID_IInterface{0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// The answers of QueryInterface.
inline constexpr int32_t kInterfaceFound = 0;
inline constexpr int32_t kNoInterface = static_cast<int32_t>(0x80004002u);

// The identifier each interface the framework implements answers to.
template <class Interface>
struct InterfaceId;
template <>
struct InterfaceId<IServerModule> {
  static constexpr const TGuid& value = IID_IServerModule;
};
template <>
struct InterfaceId<ICommandLauncher> {
  static constexpr const TGuid& value = IID_ICommandLauncher;
};
template <>
struct InterfaceId<IProcessControl> {
  static constexpr const TGuid& value = IID_IProcessControl;
};

// Answers QueryInterface for the root and for each of the listed interfaces.
template <class First, class... Rest, class Self>
int32_t FindInterface(Self* self, const TGuid& iid, void** object) {
  if (object == nullptr) return kNoInterface;
  *object = nullptr;
  if (iid == IID_IInterface || iid == InterfaceId<First>::value) {
    *object = static_cast<First*>(self);
  } else {
    (void)((iid == InterfaceId<Rest>::value ? (*object = static_cast<Rest*>(self), true) : false) || ...);
  }
  if (*object == nullptr) return kNoInterface;
  self->AddRef();
  return kInterfaceFound;
}

// An implementation of the listed interfaces whose reference counting does nothing: its owner frees it,
// however many interface references are still about.
template <class... Interfaces>
class TInterfacedObjectNoRef : public Interfaces... {
 public:
  TInterfacedObjectNoRef() = default;
  TInterfacedObjectNoRef(const TInterfacedObjectNoRef&) = delete;
  TInterfacedObjectNoRef& operator=(const TInterfacedObjectNoRef&) = delete;
  virtual ~TInterfacedObjectNoRef() = default;

  int32_t QueryInterface(const TGuid& iid, void** object) override {
    return FindInterface<Interfaces...>(this, iid, object);
  }
  int32_t AddRef() override { return 0; }
  int32_t Release() override { return 0; }
};

// The procedures of one command. The handler answers what the launch answers; it should not answer 0,
// which means that no command ran. A handler that ends with an error makes the launch answer
// kCommandRaisedError.
inline constexpr int32_t kCommandRaisedError = -1;
using TCommandProcedure = int32_t (*)(IInterface* context, const char* parameters);
using TCommandStateProcedure = void (*)(IInterface* context, const char* parameters, int32_t& enabled,
                                        int32_t& checked, int32_t& visible, std::string& caption,
                                        std::string& imageFile);

class TCommandHandler {
 public:
  TCommandHandler(TCommandProcedure procedure, TCommandStateProcedure stateProcedure)
      : procedure_(procedure), stateProcedure_(stateProcedure) {}

  TCommandProcedure Procedure() const { return procedure_; }
  TCommandStateProcedure StateProcedure() const { return stateProcedure_; }

 private:
  TCommandProcedure procedure_;
  TCommandStateProcedure stateProcedure_;
};

// The command names, kept sorted and compared without regard to letter case, each with its handler.
class TCommandLauncher : public TInterfacedObjectNoRef<ICommandLauncher> {
 public:
  int32_t LaunchCommand(const char* command, const char* parameters, int32_t reserved,
                        IInterface* context) override;
  void GetCommandState(const char* command, const char* parameters, IInterface* context, int32_t* enabled,
                       int32_t* checked, int32_t* visible, char* caption, char* imageFile,
                       int32_t textSize) override;

  // Adds a command; a name already registered (in any letter case) keeps its first handler.
  void RegisterCommand(std::string_view name, TCommandProcedure procedure,
                       TCommandStateProcedure stateProcedure = nullptr);

  int CommandCount() const { return static_cast<int>(commands_.size()); }
  const std::string& CommandName(int index) const { return commands_.at(static_cast<size_t>(index)).name; }
  const TCommandHandler* FindHandler(std::string_view name) const;

 private:
  struct Entry {
    std::string name;
    std::unique_ptr<TCommandHandler> handler;
  };
  std::vector<Entry>::const_iterator LowerBound(std::string_view name) const;

  std::vector<Entry> commands_;
};

class TProcessControl : public TInterfacedObjectNoRef<IProcessControl> {
 public:
  int32_t ProcessDepth() override { return depth_; }
  void PostProcess(IInterface* context, int32_t value) override;
  void PreProcess(IInterface* context, int32_t value) override;
  void SetProcessDepth(int32_t depth) override { depth_ = depth; }

 private:
  int32_t depth_ = 0;
};

// Compares two names without regard to ASCII letter case: <0, 0 or >0.
int CompareText(std::string_view a, std::string_view b);

}  // namespace kestrane
