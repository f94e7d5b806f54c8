#pragma once
// Where tests find their data.
#include <string>

namespace kestrane::test {
inline std::string RealFixture(const std::string& name) { return std::string(KESTRANE_FIXTURES_DIR) + "/" + name; }
inline std::string TestData(const std::string& name) { return std::string(KESTRANE_TEST_DATA_DIR) + "/" + name; }
}  // namespace kestrane::test
