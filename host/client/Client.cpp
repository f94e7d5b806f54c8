// The simulated host's client: the functions its main program exports.
#include <cstdint>
#include <cstring>
#include <string>

#define CLIENT_EXPORT extern "C" __attribute__((visibility("default")))

CLIENT_EXPORT void ClientAPI_ExtractFileNameFromPath(const char* path, char* fileName) {
  std::string p = path ? path : "";
  const size_t slash = p.find_last_of("/\\");
  if (slash != std::string::npos) p = p.substr(slash + 1);
  const size_t n = p.size() < 4095 ? p.size() : 4095;
  std::memcpy(fileName, p.data(), n);
  fileName[n] = '\0';
}
