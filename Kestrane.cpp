// The plug-in's exported functions. Paths and option texts arrive as length-prefixed strings (one length
// byte, at most 255 characters); nothing thrown inside ever leaves through here.

#include <cstdint>

#include "import/Load.h"
#include "server/ServerModule.h"

#if defined(_WIN32)
#define KESTRANE_EXPORT extern "C" __declspec(dllexport)
#else
#define KESTRANE_EXPORT extern "C" __attribute__((visibility("default")))
#endif

namespace {

// The host's functions are bound as soon as the host loads the library.
struct BindAtLoad {
  BindAtLoad() noexcept {
    try {
      kestrane::BindHostFunctions();
    } catch (...) {
    }
  }
} const bindAtLoad;

}  // namespace

KESTRANE_EXPORT uint8_t RecognisedPCBFile(const uint8_t* path) noexcept {
  try {
    return kestrane::RecognisedPCBFile(kestrane::FromShortString(path)) ? 1 : 0;
  } catch (...) {
    return 0;
  }
}

KESTRANE_EXPORT uint8_t ImportFileIntoPcb(const uint8_t* path, const uint8_t* options) noexcept {
  try {
    return kestrane::ImportFileIntoPcb(kestrane::FromShortString(path), kestrane::FromShortString(options)) ? 1 : 0;
  } catch (...) {
    return 0;
  }
}

KESTRANE_EXPORT const char* GetPcbImporterDescription() noexcept { return kestrane::GetPcbImporterDescription(); }

KESTRANE_EXPORT void ServerFactory(kestrane::IServerModule** module, kestrane::IClient* client) noexcept {
  kestrane::CreateServerModule(module, client);
}
