#pragma once
// What the dialog tests share: a private settings folder (so that no test touches a real user's
// Kestrane.ini) and a record of the message boxes the runtime was asked to show.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "runtime/RuntimeAPI.h"
#include "runtime/SettingsFile.h"

namespace kestrane::test {

struct ShownBox {
  std::string caption;
  std::string text;
};

inline std::vector<ShownBox>& ShownBoxes() {
  static std::vector<ShownBox> boxes;
  return boxes;
}

inline void RecordBox(const char* caption, const char* text) {
  ShownBoxes().push_back({caption ? caption : "", text ? text : ""});
}

// A fresh settings folder per test and a message box that only records.
class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    settings_ = std::filesystem::temp_directory_path() /
                ("kestrane-ui-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(settings_);
    runtime::SetSettingsFolder(settings_.string());
    ShownBoxes().clear();
    runtimeapi::RuntimeUI_MessageBox.Bind(reinterpret_cast<void (*)()>(&RecordBox));
  }
  void TearDown() override {
    runtimeapi::RuntimeUI_MessageBox.Bind(nullptr);
    runtime::SetSettingsFolder("");
    std::filesystem::remove_all(settings_);
  }
  std::string IniPath() const { return (settings_ / "Kestrane.ini").string(); }

  std::filesystem::path settings_;
};

}  // namespace kestrane::test
