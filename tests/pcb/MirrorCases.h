#pragma once
// Every mirror kind with its fields in the order the host must see them, for the exchange tests.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "RecordingHost.h"
#include "pcb/Pcbclass.h"

namespace kestrane::testing {

using Fields = std::vector<std::string>;

inline std::string F(double v) { return FieldText(v); }
inline std::string F(const std::string& s) { return s; }

struct MirrorCase {
  const char* name;
  std::function<std::unique_ptr<TPCBObject>()> make;
  std::function<Fields(const TPCBObject&)> fields;  // the two flag calls' fields first
  std::vector<std::string> calls;                   // the calls of one exchange
};

std::vector<MirrorCase> Cases();

}  // namespace kestrane::testing
