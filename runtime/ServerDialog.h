#pragma once
// The host runtime's dialog form that the plug-in's dialogs derive from: a modal form shown over the
// host's main window, with the dialog frame and font the host uses.

#include <string>

#include "runtime/Form.h"

namespace kestrane::runtime {

class TServerDialog : public TForm {
 public:
  explicit TServerDialog(std::string className) : TForm(std::move(className)) {}
  // Shown over the client's main window.
  int32_t ShowModalOverHost();
};

}  // namespace kestrane::runtime
