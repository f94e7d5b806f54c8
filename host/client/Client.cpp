// The simulated host's client: the functions its main program exports, and the client interface with
// its documents, views and server modules ("TextEdit" for text, "PCB" for boards).
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "host/client/HostState.h"
#include "host/editor/Editor.h"
#include "hostapi/ClientInterface.h"

namespace corvane {
namespace detail {
namespace {

using namespace kestrane;

constexpr int32_t kNoInterface = static_cast<int32_t>(0x80004002u);

void CopyOut(const std::string& text, char* buffer, size_t size) {
  if (buffer == nullptr || size == 0) return;
  const size_t n = std::min(text.size(), size - 1);
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
}

std::string Normalised(const std::string& path) {
  return std::filesystem::path(path).lexically_normal().generic_string();
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Every object of the host lives as long as the host: counting is a formality.
template <class Interface>
class HostObject : public Interface {
 public:
  int32_t QueryInterface(const TGuid&, void** object) override {
    if (object != nullptr) *object = nullptr;
    return kNoInterface;
  }
  int32_t AddRef() override { return 1; }
  int32_t Release() override { return 1; }
};

class HostDocument;
class HostModule;

class HostView final : public HostObject<IServerDocumentView> {
 public:
  HostView(HostDocument* document, std::string name) : document_(document), name_(std::move(name)) {}
  IServerDocument* Document() override;
  const char* ViewName() override { return name_.c_str(); }

 private:
  HostDocument* document_;
  std::string name_;
};

class HostDocument final : public HostObject<IServerDocument> {
 public:
  HostDocument(HostModule* module, DocumentRecord record);
  IServerModule* ServerModule() override;
  const char* FileName() override { return record_.path.c_str(); }
  const char* Kind() override { return record_.kind.c_str(); }
  uint8_t DoFileLoad() override;
  int32_t ViewCount() override { return 1; }
  IServerDocumentView* View(int32_t index) override { return index == 0 ? &view_ : nullptr; }
  DocumentRecord& Record() { return record_; }

 private:
  HostModule* module_;
  DocumentRecord record_;
  HostView view_;
};

class HostLauncher final : public HostObject<ICommandLauncher> {
 public:
  explicit HostLauncher(std::string module) : module_(std::move(module)) {}
  int32_t LaunchCommand(const char* command, const char* parameters, int32_t, IInterface* context) override;
  void GetCommandState(const char*, const char*, IInterface*, int32_t* enabled, int32_t* checked, int32_t* visible,
                       char* caption, char* imageFile, int32_t textSize) override {
    if (enabled) *enabled = -1;
    if (checked) *checked = 0;
    if (visible) *visible = -1;
    CopyOut("", caption, textSize > 0 ? static_cast<size_t>(textSize) : 0);
    CopyOut("", imageFile, textSize > 0 ? static_cast<size_t>(textSize) : 0);
  }

 private:
  std::string module_;
};

class HostProcessControl final : public HostObject<IProcessControl> {
 public:
  int32_t ProcessDepth() override { return depth_; }
  void PostProcess(IInterface*, int32_t) override { --depth_; }
  void PreProcess(IInterface*, int32_t) override { ++depth_; }
  void SetProcessDepth(int32_t depth) override { depth_ = depth; }

 private:
  int32_t depth_ = 0;
};

class HostModule final : public HostObject<IServerModule> {
 public:
  HostModule(std::string name, IClient* client) : name_(std::move(name)), client_(client), launcher_(name_) {}
  void Idle() override {}
  void ReceiveNotification(INotification*) override {}
  IServerDocument* CreateDocument(const char*, const char*) override { return nullptr; }
  void DestroyDocument(IServerDocument*) override {}
  IClient* Client() override { return client_; }
  ICommandLauncher* CommandLauncher() override { return &launcher_; }
  int32_t DocumentCount() override;
  IServerDocument* Document(int32_t index) override;
  intptr_t InstanceHandle() override { return 0; }
  const char* ModuleName() override { return name_.c_str(); }
  IProcessControl* ProcessControl() override { return &process_; }
  int32_t PanelCount() override { return 0; }
  IInterface* Panel(int32_t) override { return nullptr; }
  int32_t Reserved() override { return 0; }

 private:
  std::string name_;
  IClient* client_;
  HostLauncher launcher_;
  HostProcessControl process_;
};

class NewDocumentAnswer final : public HostObject<INewDocument> {
 public:
  IServerDocument* Document() override { return document_; }
  void Set(IServerDocument* document) { document_ = document; }

 private:
  IServerDocument* document_ = nullptr;
};

class HostProject final : public HostObject<IProject> {
 public:
  void ProjectFullPath(char* path, int32_t size) override {
    CopyOut(TheState().settings.projectPath, path, size > 0 ? static_cast<size_t>(size) : 0);
  }
};

class HostWorkspace final : public HostObject<IWorkspace> {
 public:
  IProject* FocusedProject() override { return TheState().settings.projectPath.empty() ? nullptr : &project_; }

 private:
  HostProject project_;
};

class HostClientImpl final : public HostObject<IClient> {
 public:
  HostClientImpl() : text_("TextEdit", this), pcb_("PCB", this) {}
  int32_t MainWindowHandle() override { return kMainWindowHandle; }
  uint8_t IsServerKindAvailable(const char* kind) override {
    const std::string wanted = Lower(kind != nullptr ? kind : "");
    for (const std::string& k : TheState().settings.serverKinds)
      if (Lower(k) == wanted) return 1;
    return 0;
  }
  INewDocument* NewDocument(const char* kind, const char* server, const char* path) override {
    Log(std::string("new ") + (kind ? kind : "") + " " + (server ? server : "") + " " + (path ? path : ""));
    newAnswer_.Set(Lower(kind ? kind : "") == "pcb" ? Add("PCB", path ? path : "", false) : nullptr);
    return &newAnswer_;
  }
  void ShowDocument(IServerDocument* document) override;
  IServerDocument* DocumentByPath(const char* path) override {
    if (path == nullptr) return nullptr;
    const std::string wanted = Normalised(path);
    for (auto& d : documents_)
      if (Normalised(d->Record().path) == wanted) return d.get();
    return nullptr;
  }
  void DocumentKindFromPath(const char* path, char* kind, int32_t size) override {
    const std::string extension = Lower(std::filesystem::path(path ? path : "").extension().string());
    CopyOut(extension == ".pcbdoc" || extension == ".pcb" ? "PCB" : "Text", kind,
            size > 0 ? static_cast<size_t>(size) : 0);
  }
  IServerDocument* OpenDocument(const char* kind, const char* path) override {
    const std::string k = kind ? kind : "";
    Log("open " + k + " " + (path ? path : ""));
    if (path == nullptr || (k != "Text" && k != "PCB")) return nullptr;
    return Add(k, path, true);
  }
  IWorkspace* Workspace() override { return &workspace_; }

  HostDocument* Add(const std::string& kind, const std::string& path, bool load) {
    DocumentRecord record;
    record.path = path;
    record.kind = kind;
    record.module = kind == "Text" ? "TextEdit" : "PCB";
    if (kind == "PCB") record.board = harnix::NewBoard();  // a PCB document is a board of the editor
    documents_.push_back(std::make_unique<HostDocument>(kind == "Text" ? &text_ : &pcb_, std::move(record)));
    HostDocument* document = documents_.back().get();
    if (load) document->DoFileLoad();
    return document;
  }
  std::vector<std::unique_ptr<HostDocument>>& Docs() { return documents_; }
  void Log(const std::string& line) {
    TheState().clientLog.push_back(line);
    Echo("host: " + line);
  }

 private:
  HostModule text_;
  HostModule pcb_;
  HostWorkspace workspace_;
  NewDocumentAnswer newAnswer_;
  std::vector<std::unique_ptr<HostDocument>> documents_;
};

HostClientImpl& TheClient() {
  static HostClientImpl client;
  return client;
}

IServerDocument* HostView::Document() { return document_; }

HostDocument::HostDocument(HostModule* module, DocumentRecord record)
    : module_(module), record_(std::move(record)), view_(this, record_.kind) {}

IServerModule* HostDocument::ServerModule() { return module_; }

uint8_t HostDocument::DoFileLoad() {
  ++record_.loads;
  if (record_.kind != "Text") return 1;
  std::ifstream in(record_.path, std::ios::binary);
  if (!in) return 0;
  std::ostringstream text;
  text << in.rdbuf();
  record_.text = text.str();
  if (record_.loads > 1) TheClient().Log("reload " + record_.path);
  return 1;
}

int32_t HostModule::DocumentCount() {
  int32_t n = 0;
  for (auto& d : TheClient().Docs())
    if (d->ServerModule() == this) ++n;
  return n;
}

IServerDocument* HostModule::Document(int32_t index) {
  for (auto& d : TheClient().Docs())
    if (d->ServerModule() == this && index-- == 0) return d.get();
  return nullptr;
}

int32_t HostLauncher::LaunchCommand(const char* command, const char* parameters, int32_t, IInterface* context) {
  std::string name = command != nullptr ? command : "";
  const std::string prefix = module_ + ":";
  if (name.rfind(prefix, 0) == 0) name = name.substr(prefix.size());
  TheClient().Log("run " + prefix + name + (parameters && *parameters ? std::string(" ") + parameters : ""));
  if (module_ == "TextEdit" && name == "MoveCursorToTopOfDocument") {
    for (auto& d : TheClient().Docs())
      if (context != nullptr && static_cast<IInterface*>(d->View(0)) == context) {
        ++d->Record().cursorToTop;
        return 1;
      }
    return 0;
  }
  return 0;
}

void HostClientImpl::ShowDocument(IServerDocument* document) {
  for (auto& d : documents_) {
    if (d.get() != document) continue;
    DocumentRecord& record = d->Record();
    ++record.shows;
    if (record.kind == "PCB") harnix::SetCurrentBoard(record.board);  // the editor shows the board shown
    Log("show " + record.path);
    if (record.kind == "Text") {
      if (TheState().settings.viewReport) {
        std::printf("== %s\n", record.path.c_str());
        std::fwrite(record.text.data(), 1, record.text.size(), stdout);
        if (!record.text.empty() && record.text.back() != '\n') std::printf("\n");
        std::fflush(stdout);
      } else {
        Echo("host: the report would be opened: " + record.path + " (--view-report shows it)");
      }
    }
    return;
  }
}

}  // namespace

void ResetDocuments() { TheClient().Docs().clear(); }

IClient* HostClient() { return &TheClient(); }

std::vector<DocumentRecord> DocumentRecords() {
  std::vector<DocumentRecord> out;
  for (auto& d : TheClient().Docs()) out.push_back(d->Record());
  return out;
}

}  // namespace detail

std::vector<DocumentRecord> Documents() { return detail::DocumentRecords(); }

std::optional<DocumentRecord> FindDocument(const std::string& path) {
  const std::string wanted = std::filesystem::path(path).lexically_normal().generic_string();
  for (const DocumentRecord& d : Documents())
    if (std::filesystem::path(d.path).lexically_normal().generic_string() == wanted) return d;
  return std::nullopt;
}

}  // namespace corvane

// --- The exported client functions ------------------------------------------------------------------------

namespace {

void CopyPath(const std::string& text, char* out) {
  if (out == nullptr) return;
  const size_t n = std::min<size_t>(text.size(), 4095);
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
}

size_t LastSeparator(const std::string& p) { return p.find_last_of("/\\"); }

}  // namespace

CLIENT_EXPORT void ClientAPI_GetClientInterface(kestrane::IClient** client) {
  if (client != nullptr) *client = corvane::detail::HostClient();
}

CLIENT_EXPORT void ClientAPI_ExtractFileNameFromPath(const char* path, char* fileName) {
  std::string p = path ? path : "";
  const size_t slash = LastSeparator(p);
  if (slash != std::string::npos) p = p.substr(slash + 1);
  CopyPath(p, fileName);
}

CLIENT_EXPORT uint8_t VFSAPI_VFS_FileExists(const char* path) {
  if (path == nullptr || *path == '\0') return 0;
  std::error_code error;
  return std::filesystem::is_regular_file(path, error) && !error ? 1 : 0;
}

// The folder part, with its closing separator.
CLIENT_EXPORT void VFSAPI_VFS_ExtractFilePath(const char* path, char* folder) {
  const std::string p = path ? path : "";
  const size_t slash = LastSeparator(p);
  CopyPath(slash == std::string::npos ? std::string() : p.substr(0, slash + 1), folder);
}
