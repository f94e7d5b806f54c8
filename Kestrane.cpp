// The plug-in's exported functions.

#include <cstdint>

#if defined(_WIN32)
#define KESTRANE_EXPORT extern "C" __declspec(dllexport)
#else
#define KESTRANE_EXPORT extern "C" __attribute__((visibility("default")))
#endif

KESTRANE_EXPORT const char* GetPcbImporterDescription() { return "PADS Ascii files (*.ASC)"; }
