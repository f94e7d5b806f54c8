#include "runtime/MessageBox.h"

#include <string>

#include "runtime/RuntimeAPI.h"

namespace kestrane::runtime {

void ShowMessageBox(std::string_view caption, std::string_view text) {
  const std::string c(caption), t(text);
  runtimeapi::RuntimeUI_MessageBox(c.c_str(), t.c_str());
}

}  // namespace kestrane::runtime
