#include "runtime/HostModule.h"

#include <string>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace kestrane::runtime {

#if defined(_WIN32)

ModuleHandle FindLoadedModule(std::string_view baseName) {
  const std::string file = std::string(baseName) + ".dll";
  return reinterpret_cast<ModuleHandle>(GetModuleHandleA(file.c_str()));
}

ModuleHandle MainModule() { return reinterpret_cast<ModuleHandle>(GetModuleHandleA(nullptr)); }

RawFunction FindExport(ModuleHandle module, const char* name) {
  if (module == nullptr) return nullptr;
  return reinterpret_cast<RawFunction>(GetProcAddress(static_cast<HMODULE>(module), name));
}

#else

namespace {
// dlopen(RTLD_NOLOAD) hands out a counted reference; keep it for the life of the process, as a module
// handle of the host never outlives the host itself.
ModuleHandle OpenIfLoaded(const std::string& file) { return dlopen(file.c_str(), RTLD_LAZY | RTLD_NOLOAD); }
}  // namespace

ModuleHandle FindLoadedModule(std::string_view baseName) {
  if (baseName.empty()) return nullptr;
  const std::string name(baseName);
  if (ModuleHandle h = OpenIfLoaded("lib" + name + ".so")) return h;
  return OpenIfLoaded(name + ".so");
}

ModuleHandle MainModule() {
  // The handle of the program itself searches the executable and the libraries it was started with,
  // which is where the host's main program keeps its exported client functions.
  static ModuleHandle const self = dlopen(nullptr, RTLD_LAZY);
  return self;
}

RawFunction FindExport(ModuleHandle module, const char* name) {
  if (module == nullptr) return nullptr;
  void* symbol = dlsym(module, name);
  RawFunction fn = nullptr;
  static_assert(sizeof(symbol) == sizeof(fn));
  __builtin_memcpy(&fn, &symbol, sizeof(fn));
  return fn;
}

#endif

}  // namespace kestrane::runtime
