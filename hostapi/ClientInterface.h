#pragma once
// The interfaces the host's main program and the plug-in exchange: the client, its documents, their views
// and the server modules behind them. Both sides compile this header; the layout of each class (the order
// of its operations) is the contract, so operations are only ever appended.
//
// Only plain C types cross: texts the host hands out stay valid until the next call on the same object;
// texts the host hands back are written into the caller's buffer with its size. The host owns every
// object it hands out; the plug-in never deletes one (hence the protected destructors).

#include <cstdint>

namespace kestrane {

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

class IServerDocumentView : public IInterface {
 public:
  virtual IServerDocument* Document() = 0;
  // What the view shows, e.g. "Text" or "PCB".
  virtual const char* ViewName() = 0;

 protected:
  ~IServerDocumentView() = default;
};

class IServerDocument : public IInterface {
 public:
  virtual IServerModule* ServerModule() = 0;
  virtual const char* FileName() = 0;
  virtual const char* Kind() = 0;
  // Reads the document's file again; answers 1 when it could.
  virtual uint8_t DoFileLoad() = 0;
  virtual int32_t ViewCount() = 0;
  virtual IServerDocumentView* View(int32_t index) = 0;  // nullptr outside 0 .. ViewCount() - 1

 protected:
  ~IServerDocument() = default;
};

// A notification the host sends to its server modules.
class INotification : public IInterface {
 public:
  virtual int32_t Code() = 0;

 protected:
  ~INotification() = default;
};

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

// The answer to a new-document request: the document, or none.
class INewDocument : public IInterface {
 public:
  virtual IServerDocument* Document() = 0;

 protected:
  ~INewDocument() = default;
};

// The project the user works on, the last link of the report-location chain.
class IProject : public IInterface {
 public:
  // The project's path: a file (the report goes into its folder) or a folder. Empty when there is none.
  virtual void ProjectFullPath(char* path, int32_t size) = 0;

 protected:
  ~IProject() = default;
};

class IWorkspace : public IInterface {
 public:
  virtual IProject* FocusedProject() = 0;  // nullptr when none

 protected:
  ~IWorkspace() = default;
};

class IClient : public IInterface {
 public:
  // The host's main window, the parent of the plug-in's dialogs.
  virtual int32_t MainWindowHandle() = 0;
  // Whether the host has a server of that kind (e.g. "PCB").
  virtual uint8_t IsServerKindAvailable(const char* kind) = 0;
  virtual INewDocument* NewDocument(const char* kind, const char* serverName, const char* path) = 0;
  virtual void ShowDocument(IServerDocument* document) = 0;
  // The document already open for a path, or nullptr.
  virtual IServerDocument* DocumentByPath(const char* path) = 0;
  // The kind of document the host opens a path as ("Text", "PCB", ...), into a buffer of `size` bytes.
  virtual void DocumentKindFromPath(const char* path, char* kind, int32_t size) = 0;
  virtual IServerDocument* OpenDocument(const char* kind, const char* path) = 0;
  virtual IWorkspace* Workspace() = 0;  // nullptr when none

 protected:
  ~IClient() = default;
};

}  // namespace kestrane
