#include "runtime/SettingsFile.h"

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "runtime/RuntimeAPI.h"

#if !defined(_WIN32)
#include <pwd.h>
#include <unistd.h>
#endif

namespace kestrane::runtime {

namespace {

std::string& FolderOverride() {
  static std::string folder;
  return folder;
}

bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

std::string HomeFolder() {
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') return home;
#if !defined(_WIN32)
  // Without HOME (a service, a stripped environment) the password database still knows the folder.
  std::array<char, 4096> buffer{};
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      found->pw_dir != nullptr)
    return found->pw_dir;
#endif
  return {};
}

std::string UserConfigFolder() {
  // XDG names only absolute paths valid; a relative one is to be ignored.
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && xdg[0] == '/') return xdg;
  const std::string home = HomeFolder();
  if (home.empty()) return {};
  return home + "/.config";
}

}  // namespace

void SetSettingsFolder(std::string folder) { FolderOverride() = std::move(folder); }

std::string SettingsFolder() {
  if (!FolderOverride().empty()) return FolderOverride();
  std::array<char, 4096> hostFolder{};
  if (runtimeapi::RuntimeUI_GetSettingsFolder(hostFolder.data()) != 0) {
    hostFolder.back() = '\0';
    if (hostFolder[0] != '\0') return hostFolder.data();
  }
  const std::string config = UserConfigFolder();
  if (config.empty()) return kSettingsSubfolder;
  return config + "/" + kSettingsSubfolder;
}

std::string SettingsFilePath(std::string_view fileName) {
  const std::string folder = SettingsFolder();
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  return folder + "/" + std::string(fileName);
}

TIniFile::Line TIniFile::Parse(std::string text) {
  Line line;
  const std::string_view t = Trim(text);
  if (!t.empty() && t.front() == '[') {
    const size_t close = t.find(']');
    if (close != std::string_view::npos) {
      line.heading = true;
      line.section = std::string(Trim(t.substr(1, close - 1)));
    }
  } else if (!t.empty() && t.front() != ';') {
    const size_t eq = t.find('=');
    if (eq != std::string_view::npos && eq > 0) {
      line.entry = true;
      line.key = std::string(Trim(t.substr(0, eq)));
      std::string_view value = Trim(t.substr(eq + 1));
      if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
      line.value = std::string(value);
    }
  }
  line.text = std::move(text);
  return line;
}

TIniFile::TIniFile(std::string path) : path_(std::move(path)) {
  std::ifstream in(path_, std::ios::binary);
  if (!in) return;
  existed_ = true;
  std::string text;
  while (std::getline(in, text)) {
    if (!text.empty() && text.back() == '\r') text.pop_back();
    lines_.push_back(Parse(std::move(text)));
  }
}

long TIniFile::FindSection(std::string_view section) const {
  for (size_t i = 0; i < lines_.size(); ++i)
    if (lines_[i].heading && SameText(lines_[i].section, section)) return static_cast<long>(i);
  return -1;
}

std::vector<std::string> TIniFile::ReadSection(std::string_view section) const {
  std::vector<std::string> keys;
  const long start = FindSection(section);
  if (start < 0) return keys;
  for (size_t i = static_cast<size_t>(start) + 1; i < lines_.size() && !lines_[i].heading; ++i)
    if (lines_[i].entry) keys.push_back(lines_[i].key);
  return keys;
}

std::string TIniFile::ReadString(std::string_view section, std::string_view key, std::string_view fallback) const {
  const long start = FindSection(section);
  if (start >= 0) {
    for (size_t i = static_cast<size_t>(start) + 1; i < lines_.size() && !lines_[i].heading; ++i)
      if (lines_[i].entry && SameText(lines_[i].key, key)) return lines_[i].value;
  }
  return std::string(fallback);
}

void TIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  const std::string text = std::string(key) + "=" + std::string(value);
  const long start = FindSection(section);
  if (start < 0) {
    if (!lines_.empty() && !Trim(lines_.back().text).empty()) lines_.push_back(Parse(""));
    lines_.push_back(Parse("[" + std::string(section) + "]"));
    lines_.push_back(Parse(text));
    return;
  }
  size_t insertAt = static_cast<size_t>(start) + 1;
  for (size_t i = static_cast<size_t>(start) + 1; i < lines_.size() && !lines_[i].heading; ++i) {
    if (lines_[i].entry && SameText(lines_[i].key, key)) {
      lines_[i] = Parse(text);
      return;
    }
    // New keys go after the section's last non-blank line, before the blank lines that part sections.
    if (!Trim(lines_[i].text).empty()) insertAt = i + 1;
  }
  lines_.insert(lines_.begin() + static_cast<long>(insertAt), Parse(text));
}

bool TIniFile::UpdateFile() const {
  std::ofstream out(path_, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  for (const Line& line : lines_) out << line.text << '\n';
  out.flush();
  return static_cast<bool>(out);
}

}  // namespace kestrane::runtime
