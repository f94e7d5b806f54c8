// The reader's progress as the pipeline shows it on the host: the wait cursor and the progress bar around
// the read, and the host's message loop once per lexer step in between.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "import/HostReadProgress.h"
#include "padsmodel/PadsFile.h"
#include "padsreader/PadsReader.h"
#include "pcb/PCBProcs.h"
#include "runtime/RuntimeAPI.h"
#include "tests/support/HostSession.h"

namespace kestrane {
namespace {

std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

// The four host functions the read uses, each writing what it was asked into Calls(); the session binds
// the host's own again after the test.
class HostReadProgressTest : public test::HostSession {
 protected:
  void SetUp() override {
    HostSession::SetUp();
    Calls().clear();
    runtimeapi::RuntimeUI_SetWaitCursor.Bind(reinterpret_cast<void (*)()>(
        +[](uint8_t busy) { Calls().push_back("cursor " + std::to_string(busy)); }));
    runtimeapi::RuntimeUI_ProcessMessages.Bind(+[]() { Calls().push_back("pump"); });
    pcbapi::PcbApi_Percent_Init.Bind(reinterpret_cast<void (*)()>(+[](const char* caption, int32_t total) {
      Calls().push_back("init '" + std::string(caption) + "' " + std::to_string(total));
    }));
    pcbapi::PcbApi_Percent_Finish.Bind(+[]() { Calls().push_back("finish"); });
  }
};

TEST_F(HostReadProgressTest, CursorAndBarAroundTheReadAndOnePumpPerToken) {
  struct TCountingReader : TPADSReader {
    uint64_t Steps() const { return TokenCount(); }
  } reader;
  THostReadProgress progress;
  reader.SetReadProgress(&progress);
  TPadsFileStructure model;
  ASSERT_TRUE(reader.LoadText(model, "!PADS-POWERPCB-V3.5-MILS!\r\n*PCB*\r\nUNITS 0\r\n*END*\r\n", "C:\\pads\\b.asc"));

  const std::vector<std::string>& calls = Calls();
  ASSERT_GE(calls.size(), 6u);
  EXPECT_EQ(calls[0], "cursor 1");
  EXPECT_EQ(calls[1], "init 'Loading b.asc ...' 0");
  const std::vector<std::string> end(calls.end() - 3, calls.end());
  EXPECT_EQ(end, (std::vector<std::string>{"init '' 0", "finish", "cursor 0"}));
  const std::vector<std::string> between(calls.begin() + 2, calls.end() - 3);
  EXPECT_EQ(between, std::vector<std::string>(reader.Steps(), "pump"));
}

}  // namespace
}  // namespace kestrane
