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

namespace kestrane {

// --- The host's interfaces -------------------------------------------------------------------------
// They are the same declarations the host's main program compiles; when server/ClientInterface.h
// carries them, this block gives way to it.

// An interface identifier, as the host spells them: {CF7702C4-5044-49E3-BE46-37B9F8FB8203}.
struct TGuid {
  uint32_t d1;
  uint16_t d2;
  uint16_t d3;
  uint8_t d4[8];
};
inline constexpr bool operator==(const TGuid& a, const TGuid& b) {
  if (a.d1 != b.d1 || a.d2 != b.d2 || a.d3 != b.d3) return false;
  for (int i = 0; i < 8; ++i)
    if (a.d4[i] != b.d4[i]) return false;
  return true;
}

inline constexpr TGuid IID_IServerModule{0xCF7702C4, 0x5044, 0x49E3, {0xBE, 0x46, 0x37, 0xB9, 0xF8, 0xFB, 0x82, 0x03}};
inline constexpr TGuid IID_ICommandLauncher{0xB3F5F50A, 0xC728, 0x462B, {0x8C, 0x35, 0x0A, 0xF0, 0x7A, 0xEF, 0xE6, 0xD5}};
inline constexpr TGuid IID_IProcessControl{0xBAF46BDA, 0x19A1, 0x4848, {0xBF, 0xAC, 0x2B, 0xEC, 0x07, 0x8C, 0x89, 0x11}};

// The three standard operations every interface begins with. QueryInterface answers 0 and fills the
// pointer when the object offers the interface; the counting operations answer the new count.
class IInterface {
 public:
  virtual int32_t QueryInterface(const TGuid& iid, void** object) = 0;
  virtual int32_t AddRef() = 0;
  virtual int32_t Release() = 0;

 protected:
  ~IInterface() = default;
};

class IClient;
class IServerModule;
class IServerDocument;
class INotification;

// Runs a server module's commands by name.
class ICommandLauncher : public IInterface {
 public:
  // Answers 0 when the name is not registered. `reserved` is not read.
  virtual int32_t LaunchCommand(const char* command, const char* parameters, int32_t reserved,
                                IInterface* context) = 0;
  // The five outputs start as -1, 0, -1 and two empty texts; the texts are buffers of `textSize` bytes.
  virtual void GetCommandState(const char* command, const char* parameters, IInterface* context,
                               int32_t* enabled, int32_t* checked, int32_t* visible, char* caption,
                               char* imageFile, int32_t textSize) = 0;

 protected:
  ~ICommandLauncher() = default;
};

class IProcessControl : public IInterface {
 public:
  virtual int32_t ProcessDepth() = 0;
  virtual void PostProcess(IInterface* context, int32_t value) = 0;  // one level down
  virtual void PreProcess(IInterface* context, int32_t value) = 0;   // one level up
  virtual void SetProcessDepth(int32_t depth) = 0;

 protected:
  ~IProcessControl() = default;
};

// A server module: the host's own (the text editor "TextEdit", the PCB editor "PCB") or a plug-in's.
class IServerModule : public IInterface {
 public:
  virtual void Idle() = 0;
  virtual void ReceiveNotification(INotification* notification) = 0;
  virtual IServerDocument* CreateDocument(const char* kind, const char* fileName) = 0;
  virtual void DestroyDocument(IServerDocument* document) = 0;
  virtual IClient* Client() = 0;
  virtual ICommandLauncher* CommandLauncher() = 0;
  virtual int32_t DocumentCount() = 0;
  virtual IServerDocument* Document(int32_t index) = 0;
  virtual intptr_t InstanceHandle() = 0;
  virtual const char* ModuleName() = 0;
  virtual IProcessControl* ProcessControl() = 0;
  virtual int32_t PanelCount() = 0;
  virtual IInterface* Panel(int32_t index) = 0;
  virtual int32_t Reserved() = 0;

 protected:
  ~IServerModule() = default;
};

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
// which means that no command ran.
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
