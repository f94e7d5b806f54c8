#include "pcb/PCBProcs.h"

#include <cstring>
#include <iterator>

#include "runtime/HostModule.h"

namespace kestrane {
namespace {

struct Row {
  const char* name;
  void (*bind)(void (*raw)());
  bool (*bound)();
};

#define PCBAPI(name, unbound, R, params) \
  Row{#name, [](void (*raw)()) { pcbapi::name.Bind(raw); }, [] { return pcbapi::name.Bound(); }},
const Row kRows[] = {
#include "hostapi/PcbApiTable.def"
};
#undef PCBAPI

}  // namespace

bool BindPcbApi(const char* moduleBaseName) {
  runtime::ModuleHandle const module = runtime::FindLoadedModule(moduleBaseName ? moduleBaseName : "");
  for (const Row& row : kRows) row.bind(runtime::FindExport(module, row.name));
  return module != nullptr;
}

int PcbApiFunctionCount() { return static_cast<int>(std::size(kRows)); }

const char* PcbApiFunctionName(int index) {
  if (index < 0 || index >= PcbApiFunctionCount()) return nullptr;
  return kRows[index].name;
}

bool PcbApiFunctionBound(const char* name) {
  for (const Row& row : kRows)
    if (name != nullptr && std::strcmp(row.name, name) == 0) return row.bound();
  return false;
}

}  // namespace kestrane
