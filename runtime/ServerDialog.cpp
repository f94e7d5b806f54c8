#include "runtime/ServerDialog.h"

#include "runtime/Client.h"

namespace kestrane::runtime {

int32_t TServerDialog::ShowModalOverHost() { return ShowModal(ClientMainWindow()); }

}  // namespace kestrane::runtime
