#pragma once
// Finding modules and exported functions of the host process. This is the only place that knows how the
// operating system does it, so that the plug-in builds as a Linux shared object or as a Windows DLL.

#include <string_view>

namespace kestrane::runtime {

using ModuleHandle = void*;
using RawFunction = void (*)();

// A module already loaded into this process, found by its base name ("Harnix" finds libHarnix.so or
// Harnix.dll). Never loads a module itself: the host decides what is in its process. nullptr when absent.
ModuleHandle FindLoadedModule(std::string_view baseName);

// The host's main program (the process image itself).
ModuleHandle MainModule();

// An exported function of a module by name; nullptr when the module is null or does not export it.
RawFunction FindExport(ModuleHandle module, const char* name);

}  // namespace kestrane::runtime
