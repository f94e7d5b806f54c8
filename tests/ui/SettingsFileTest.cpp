#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "runtime/SettingsFile.h"

namespace kestrane::runtime {
namespace {

namespace fs = std::filesystem;

class SettingsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("kestrane-ini-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    SetSettingsFolder("");
    fs::remove_all(dir_);
  }
  std::string Write(const std::string& text) {
    const std::string path = (dir_ / "test.ini").string();
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  fs::path dir_;
};

TEST_F(SettingsFileTest, ReadsKeysInFileOrderAndValuesByName) {
  const std::string path = Write(
      "; the user's layers\r\n"
      "[Other]\r\n3=Wrong\r\n"
      "[layer]\r\n"
      "  3 = Mid Layer 2  \r\n"
      "1=Top Layer\r\n"
      "2=\"Bottom Layer\"\r\n"
      "not a key line\r\n"
      "3=Second Three\r\n"
      "\r\n"
      "[Next]\r\n4=Four\r\n");
  const TIniFile ini(path);
  ASSERT_TRUE(ini.Existed());
  EXPECT_EQ(ini.ReadSection("Layer"), (std::vector<std::string>{"3", "1", "2", "3"}));
  EXPECT_EQ(ini.ReadString("LAYER", "3", "x"), "Mid Layer 2");  // the first of a repeated key
  EXPECT_EQ(ini.ReadString("Layer", "2", "x"), "Bottom Layer");
  EXPECT_EQ(ini.ReadString("Layer", "4", "Not Imported"), "Not Imported");
  EXPECT_EQ(ini.ReadString("Missing", "1", "dflt"), "dflt");
  EXPECT_TRUE(ini.ReadSection("Missing").empty());
}

TEST_F(SettingsFileTest, WritesInPlaceAppendsToSectionAndKeepsTheRest) {
  const std::string path = Write("; keep me\n[Layer]\n1=Top Layer\n2=Bottom Layer\n\n[Other]\nx=y\n");
  TIniFile ini(path);
  ini.WriteString("Layer", "2", "Mid Layer 1");
  ini.WriteString("Layer", "3", "Mid Layer 2");
  ini.WriteString("New", "k", "v");
  ASSERT_TRUE(ini.UpdateFile());
  EXPECT_EQ(Read(path),
            "; keep me\n[Layer]\n1=Top Layer\n2=Mid Layer 1\n3=Mid Layer 2\n\n[Other]\nx=y\n\n[New]\nk=v\n");
  const TIniFile again(path);
  EXPECT_EQ(again.ReadString("layer", "3", ""), "Mid Layer 2");
}

TEST_F(SettingsFileTest, MissingFileStartsEmptyAndIsCreatedOnUpdate) {
  const std::string path = (dir_ / "new.ini").string();
  TIniFile ini(path);
  EXPECT_FALSE(ini.Existed());
  ini.WriteString("Layer", "1", "Top Layer");
  ASSERT_TRUE(ini.UpdateFile());
  EXPECT_EQ(Read(path), "[Layer]\n1=Top Layer\n");
  EXPECT_FALSE(TIniFile((dir_ / "no" / "such" / "dir.ini").string()).UpdateFile());
}

TEST_F(SettingsFileTest, FolderComesFromOverrideElseTheUsersConfigFolder) {
  SetSettingsFolder((dir_ / "elsewhere").string());
  EXPECT_EQ(SettingsFolder(), (dir_ / "elsewhere").string());
  EXPECT_EQ(SettingsFilePath("Kestrane.ini"), (dir_ / "elsewhere" / "Kestrane.ini").string());
  EXPECT_TRUE(fs::is_directory(dir_ / "elsewhere"));

  SetSettingsFolder("");
  const char* oldXdg = std::getenv("XDG_CONFIG_HOME");
  const std::string savedXdg = oldXdg ? oldXdg : "";
  const char* oldHome = std::getenv("HOME");
  const std::string savedHome = oldHome ? oldHome : "";
  ::setenv("XDG_CONFIG_HOME", (dir_ / "xdg").c_str(), 1);
  EXPECT_EQ(SettingsFolder(), (dir_ / "xdg" / "Quorlith").string());
  ::setenv("XDG_CONFIG_HOME", "relative/ignored", 1);
  ::setenv("HOME", (dir_ / "home").c_str(), 1);
  EXPECT_EQ(SettingsFolder(), (dir_ / "home" / ".config" / "Quorlith").string());
  ::unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(SettingsFilePath("Kestrane.ini"), (dir_ / "home" / ".config" / "Quorlith" / "Kestrane.ini").string());
  EXPECT_TRUE(fs::is_directory(dir_ / "home" / ".config" / "Quorlith"));
  if (oldXdg) ::setenv("XDG_CONFIG_HOME", savedXdg.c_str(), 1);
  if (oldHome) ::setenv("HOME", savedHome.c_str(), 1); else ::unsetenv("HOME");
}

}  // namespace
}  // namespace kestrane::runtime
