#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <functional>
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

// ---- Writing: a writer killed half-way, a full disk and writers at once leave a whole file.

// Bytes of a settings file that its owner K writes whole: a value long enough that a write of it takes
// many system calls.
std::string OwnedBy(int k) {
  return "[Layer]\nowner=" + std::to_string(k) + "\npad=" + std::string(200000, static_cast<char>('a' + k)) +
         "\nend=" + std::to_string(k) + "\n";
}

void Rewrite(const std::string& path, int k) {
  TIniFile ini(path);
  ini.WriteString("Layer", "owner", std::to_string(k));
  ini.WriteString("Layer", "pad", std::string(200000, static_cast<char>('a' + k)));
  ini.WriteString("Layer", "end", std::to_string(k));
  if (!ini.UpdateFile()) _exit(3);
}

// Runs `body` in a child process whose files may grow to `limit` bytes; answers its wait status. Past
// the limit a write fails (EFBIG) when `killed` is false, or the child dies of SIGXFSZ, as a process
// killed in the middle of writing.
int InChild(rlim_t limit, bool killed, const std::function<void()>& body) {
  const pid_t child = ::fork();
  if (child == 0) {
    if (!killed) ::signal(SIGXFSZ, SIG_IGN);
    const rlimit bound{limit, limit};
    ::setrlimit(RLIMIT_FSIZE, &bound);
    body();
    _exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return status;
}

TEST_F(SettingsFileTest, AWriteThatStopsHalfWayLeavesTheOldFileWhole) {
  for (const bool killed : {true, false}) {
    SCOPED_TRACE(killed ? "killed in the middle of writing" : "the disk full");
    const std::string path = Write(OwnedBy(1));
    const int status = InChild(64 << 10, killed, [&] {
      TIniFile ini(path);
      ini.WriteString("Layer", "pad", std::string(300000, 'z'));
      std::string why;
      if (!ini.UpdateFile(&why)) _exit(why.find(path) != std::string::npos ? 4 : 5);
    });
    if (killed) {
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
    } else {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 4) << status;  // false, and it says why
    }
    EXPECT_EQ(Read(path), OwnedBy(1));
    // The next writer clears what the stopped one left, and writes as usual.
    TIniFile ini(path);
    ini.WriteString("Layer", "end", "2");
    ASSERT_TRUE(ini.UpdateFile());
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{kSettingsLockName, "test.ini"}));
  }
}

// Several processes read and rewrite the file at once: every read finds one writer's whole file, and the
// file at the end is one of them whole.
TEST_F(SettingsFileTest, WritersAtOnceNeverLeaveAMixedFile) {
  const std::string path = Write(OwnedBy(0));
  constexpr int kWriters = 6;
  constexpr int kRounds = 30;
  std::vector<pid_t> children;
  for (int k = 1; k <= kWriters; ++k) {
    const pid_t child = ::fork();
    if (child == 0) {
      for (int round = 0; round < kRounds; ++round) {
        const std::string seen = Read(path);
        bool whole = false;
        for (int owner = 0; owner <= kWriters; ++owner) whole = whole || seen == OwnedBy(owner);
        if (!whole) _exit(1);
        Rewrite(path, k);
      }
      _exit(0);
    }
    children.push_back(child);
  }
  int mixed = 0;
  for (const pid_t child : children) {
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++mixed;
  }
  EXPECT_EQ(mixed, 0) << "writers that read a mixed or cut file";
  const std::string last = Read(path);
  bool whole = false;
  for (int owner = 1; owner <= kWriters; ++owner) whole = whole || last == OwnedBy(owner);
  EXPECT_TRUE(whole) << last.size() << " bytes";
}

// ---- Reading: a huge or binary file is read up to a bound; what lies past it is written back as it was.

TEST_F(SettingsFileTest, AFileLongerThanTheBoundIsReadInPartAndItsRestKept) {
  struct Case {
    const char* why;
    std::string head;  // before the bound
    std::string tail;  // from the bound on
  };
  std::string binary(3 << 20, '\0');
  for (size_t i = 0; i < binary.size(); ++i) binary[i] = static_cast<char>((i * 131) % 251);
  std::replace(binary.begin(), binary.end(), '\n', '\0');
  const std::string filler = std::string(kSettingsReadLimit - 40, ';') + "\r\n";
  const Case cases[] = {
      {"text with CR LF lines", "[Layer]\r\n1=Mid Layer 3\r\n" + filler,
       "; past the bound\r\n[Layer]\r\n2=Bottom Layer\r\n" + std::string(2 << 20, 'x') + "\r\n"},
      {"binary, no line end before the bound", "", binary},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const std::string path = Write(c.head + c.tail);
    TIniFile ini(path);
    EXPECT_TRUE(ini.Existed());
    EXPECT_TRUE(ini.Truncated());
    EXPECT_EQ(ini.ReadString("Layer", "1", "none"), c.head.empty() ? "none" : "Mid Layer 3");
    EXPECT_EQ(ini.ReadString("Layer", "2", "none"), "none");  // past the bound: not read
    ini.WriteString("Layer", "1", "Top Layer");
    ASSERT_TRUE(ini.UpdateFile());
    const std::string written = Read(path);
    const std::string head = c.head.empty() ? "[Layer]\n1=Top Layer\n" : "[Layer]\r\n1=Top Layer\n" + filler;
    EXPECT_EQ(written.size(), head.size() + c.tail.size());
    EXPECT_TRUE(written.substr(0, head.size()) == head);
    EXPECT_TRUE(written.substr(head.size()) == c.tail) << "the bytes past the bound changed";
  }
  EXPECT_FALSE(TIniFile(Write("[Layer]\n1=Top Layer\n")).Truncated());
}

// ---- A folder or file that cannot be written: false with the reason, and nothing changed.

TEST_F(SettingsFileTest, AFolderOrFileThatCannotBeWrittenIsLeftAsItWas) {
  const bool root = ::geteuid() == 0;  // permissions do not stop the superuser
  struct Case {
    const char* why;
    bool needsPermissions;
    std::function<std::string()> prepare;  // answers the file's path
    std::function<void()> undo;
  };
  const std::string folder = (dir_ / "locked").string();
  const std::vector<Case> cases = {
      {"the folder's path runs through a file", false,
       [&] {
         std::ofstream(dir_ / "plain") << "a file";
         return (dir_ / "plain" / "test.ini").string();
       },
       [] {}},
      {"a read-only folder", true,
       [&] {
         fs::create_directories(folder);
         std::ofstream(folder + "/test.ini", std::ios::binary) << "[Layer]\n1=Top Layer\n";
         fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
         return folder + "/test.ini";
       },
       [&] { fs::permissions(folder, fs::perms::owner_all); }},
      {"a read-only file", true,
       [&] {
         const std::string path = Write("[Layer]\n1=Top Layer\n");
         fs::permissions(path, fs::perms::owner_read);
         return path;
       },
       [] {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    if (c.needsPermissions && root) continue;
    const std::string path = c.prepare();
    const std::string before = fs::exists(path) ? Read(path) : "";
    TIniFile ini(path);
    ini.WriteString("Layer", "1", "Bottom Layer");
    std::string why;
    EXPECT_FALSE(ini.UpdateFile(&why));
    EXPECT_NE(why.find(path), std::string::npos) << why;
    if (!before.empty()) {
      EXPECT_EQ(Read(path), before);
    }
    c.undo();
  }
}

}  // namespace
}  // namespace kestrane::runtime
