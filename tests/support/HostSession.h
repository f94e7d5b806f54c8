#pragma once
// A test fixture that gives each test the in-process simulated host, fresh: the client and runtime
// functions and the PCB editor bound by name, empty logs, a quiet host whose reports go into a scratch
// folder, and no scripted actions (forms are closed with their default button).
#include <gtest/gtest.h>

#include <string>

#include "host/client/Host.h"
#include "host/editor/Logs.h"
#include "import/Load.h"
#include "tests/support/Process.h"

namespace kestrane::test {

class HostSession : public ::testing::Test {
 protected:
  void SetUp() override {
    BindHostFunctions();
    corvane::ResetHost();
    corvane::Settings().echo = false;
    corvane::Settings().projectPath = Folder();
    harnix::ClearLogs();
    harnix::SetProgressOutput(false);
    CommandBoardHandle = 0;
    ImportProbe = nullptr;
  }
  void TearDown() override {
    ImportProbe = nullptr;
    BindHostFunctions();
    corvane::ResetHost();
    harnix::SetProgressOutput(true);
  }
  // The scratch folder, with a closing separator.
  std::string Folder() const { return scratch_.Path() + "/"; }
  const ScratchFolder& Scratch() const { return scratch_; }
  // Queues scripted user actions given as command-line options ("--key", "Escape").
  void Script(const std::vector<std::string>& options) {
    for (size_t at = 0; at < options.size();) {
      std::string error;
      const int used = corvane::ParseFormOption(options, at, corvane::Script(), error);
      ASSERT_GT(used, 0) << options[at] << ": " << error;
      at += static_cast<size_t>(used);
    }
  }

 private:
  ScratchFolder scratch_;
};

}  // namespace kestrane::test
