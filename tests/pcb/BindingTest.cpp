#include <gtest/gtest.h>

#include "pcb/PCBProcs.h"

namespace kestrane {
namespace {

// The simulated editor is linked into this test, so binding by name finds it; a module that is not in
// the process leaves every function a no-op with its fixed answer.
TEST(PcbApiBinding, BindsLoadedModuleAndFallsBackWithoutIt) {
  ASSERT_TRUE(BindPcbApi());
  EXPECT_TRUE(PcbApiFunctionBound("PcbApi_GetCurrentBoardHandle"));
  EXPECT_NE(pcbapi::PcbApi_GetCurrentBoardHandle(), 0);

  EXPECT_FALSE(BindPcbApi("NoSuchHostModule"));
  EXPECT_FALSE(PcbApiFunctionBound("PcbApi_GetCurrentBoardHandle"));
  EXPECT_EQ(pcbapi::PcbApi_GetCurrentBoardHandle(), 0);
  pcbapi::PcbApi_Percent_Init("no host", 10);  // must simply do nothing
  BindPcbApi();
}

}  // namespace
}  // namespace kestrane
