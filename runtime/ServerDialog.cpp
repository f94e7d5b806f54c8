#include "runtime/ServerDialog.h"

#include "server/Client.h"

namespace kestrane::runtime {

int32_t TServerDialog::ShowModalOverHost() { return ShowModal(ClientMainWindow()); }

}  // namespace kestrane::runtime
