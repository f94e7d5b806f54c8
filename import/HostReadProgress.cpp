#include "import/HostReadProgress.h"

#include <string>

#include "pcb/PCBProcs.h"
#include "runtime/RuntimeAPI.h"

namespace kestrane {

void THostReadProgress::Begin(std::string_view caption) {
  runtimeapi::RuntimeUI_SetWaitCursor(1);
  const std::string text(caption);
  pcbapi::PcbApi_Percent_Init(text.c_str(), 0);
}

IReadProgress::BreatheFunction THostReadProgress::Breather() const {
  return runtimeapi::RuntimeUI_ProcessMessages.Target();
}

void THostReadProgress::End() {
  pcbapi::PcbApi_Percent_Init("", 0);
  pcbapi::PcbApi_Percent_Finish();
  runtimeapi::RuntimeUI_SetWaitCursor(0);
}

}  // namespace kestrane
