// The simulated editor's command and notification logs and its progress bar, as the plug-in drives them
// through the functions bound by name.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "host/editor/Logs.h"
#include "pcb/PCBProcs.h"
#include "tests/support/Process.h"

namespace kestrane {
namespace {

// Standard error as a file while it lives.
class CapturedStderr {
 public:
  CapturedStderr() : path_(scratch_.File("stderr")) {
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    std::FILE* f = std::fopen(path_.c_str(), "wb");
    dup2(fileno(f), STDERR_FILENO);
    std::fclose(f);
  }
  ~CapturedStderr() { Release(); }
  std::string Text() {
    Release();
    return test::ReadFile(path_);
  }

 private:
  void Release() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
    saved_ = -1;
  }
  test::ScratchFolder scratch_;
  std::string path_;
  int saved_ = -1;
};

TEST(EditorLogs, CommandsKeepTheirParameterTextsWithinTheBuffer) {
  ASSERT_TRUE(BindPcbApi());
  harnix::ClearLogs();
  char parameters[8] = {'A', '=', '1', '|', 'B', '=', '2', '3'};  // no terminator inside its size
  pcbapi::PcbApi_SendCommand("PCB:Something", parameters, sizeof parameters, 42);
  pcbapi::PcbApi_EventRouter_SendMessage(1, 2, 3, 4);
  ASSERT_EQ(harnix::CommandLog().size(), 1u);
  EXPECT_EQ(harnix::CommandLog()[0].command, "PCB:Something");
  EXPECT_EQ(harnix::CommandLog()[0].parameters, "A=1|B=23");
  EXPECT_EQ(harnix::CommandLog()[0].size, 8);
  EXPECT_EQ(harnix::CommandLog()[0].window, 42);
  EXPECT_EQ(harnix::EventLog(), (std::vector<harnix::EventRecord>{{1, 2, 3, 4}}));
  harnix::ClearLogs();
  EXPECT_TRUE(harnix::CommandLog().empty());
  EXPECT_TRUE(harnix::EventLog().empty());
}

TEST(EditorProgress, OneLinePerStageWhenNotATerminal) {
  ASSERT_TRUE(BindPcbApi());
  harnix::ClearLogs();
  harnix::SetProgressOutput(true);
  CapturedStderr captured;
  pcbapi::PcbApi_Percent_Init("Reading board.asc", 100000);
  for (int32_t i = 1; i <= 100000; ++i) pcbapi::PcbApi_Percent_Update(i);
  pcbapi::PcbApi_Percent_Finish();
  pcbapi::PcbApi_Percent_Update(5);  // after the end: counted, not drawn
  const std::string text = captured.Text();
  EXPECT_EQ(text, "Reading board.asc: done\n");
  const harnix::ProgressState& state = harnix::Progress();
  EXPECT_EQ(state.inits, 1u);
  EXPECT_EQ(state.updates, 100001u);
  EXPECT_EQ(state.finishes, 1u);
  EXPECT_FALSE(state.active);
  harnix::ClearProgress();
}

TEST(EditorProgress, AStageLeftOpenEndsWithTheNextAndACaptionlessOneContinuesIt) {
  ASSERT_TRUE(BindPcbApi());
  harnix::ClearLogs();
  harnix::SetProgressOutput(true);
  CapturedStderr captured;
  pcbapi::PcbApi_Percent_Init("Loading a.asc ...", 10);
  pcbapi::PcbApi_Percent_Update(5);
  pcbapi::PcbApi_Percent_Init("", 10);  // the same stage, counted anew
  pcbapi::PcbApi_Percent_Update(9);
  pcbapi::PcbApi_Percent_Init("Creating Nets...", 4);  // never finished
  pcbapi::PcbApi_Percent_Update(2);
  pcbapi::PcbApi_Percent_Init("Creating Rules...", 4);
  harnix::EndProgress();
  harnix::EndProgress();  // nothing left to end
  EXPECT_EQ(captured.Text(), "Loading a.asc ...: done\nCreating Nets...: done\nCreating Rules...: done\n");
  harnix::ClearProgress();
}

}  // namespace
}  // namespace kestrane
