#include "runtime/SettingsFile.h"

#include <array>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "runtime/RuntimeAPI.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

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
  const int file = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
  if (file < 0) return;
  struct stat status {};
  if (::fstat(file, &status) != 0 || S_ISDIR(status.st_mode)) {
    ::close(file);
    return;
  }
  existed_ = true;
  std::string bytes(kSettingsReadLimit, '\0');
  size_t got = 0;
  for (;;) {
    const ssize_t n = ::read(file, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
    if (got == bytes.size()) break;
  }
  bytes.resize(got);
  char probe = 0;
  const bool longer = got == kSettingsReadLimit && ::pread(file, &probe, 1, static_cast<off_t>(got)) == 1;
  if (longer) {
    // Only whole lines are read; the rest, from the start of the line the bound cuts, is kept open to be
    // written back as it stands.
    const size_t lastEnd = bytes.rfind('\n');
    const size_t keep = lastEnd == std::string::npos ? 0 : lastEnd + 1;
    bytes.resize(keep);
    tailFile_ = file;
    tailStart_ = keep;
  } else {
    ::close(file);
  }
  std::string_view rest(bytes);
  while (!rest.empty()) {
    const size_t end = rest.find('\n');
    std::string_view text = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    const bool crlf = !text.empty() && text.back() == '\r';
    if (crlf) text.remove_suffix(1);
    lines_.push_back(Parse(std::string(text)));
    lines_.back().crlf = crlf;
  }
}

TIniFile::~TIniFile() {
  if (tailFile_ >= 0) ::close(tailFile_);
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

namespace {

std::string Reason(std::string_view what, std::string_view path) {
  return std::string(what) + " " + std::string(path) + ": " + std::strerror(errno);
}

// A descriptor closed on every way out.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int Get() const { return fd_; }
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// The temporary files of one settings file: its name after a dot, then ".new-" and a unique ending.
std::string TemporaryPrefix(const std::string& name) { return "." + name + ".new-"; }

// Temporary files that a writer killed half-way left behind. Only called under the folder's lock: no
// writer that is still alive has one.
void RemoveLeftovers(const std::string& folder, const std::string& name) {
  std::error_code ec;
  const std::string prefix = TemporaryPrefix(name);
  for (auto it = std::filesystem::directory_iterator(folder, ec); !ec && it != std::filesystem::directory_iterator();
       it.increment(ec)) {
    if (it->path().filename().string().rfind(prefix, 0) == 0) {
      std::error_code ignored;
      std::filesystem::remove(it->path(), ignored);
    }
  }
}

}  // namespace

bool TIniFile::UpdateFile(std::string* error) const {
  std::string ignored;
  std::string& why = error != nullptr ? *error : ignored;
  const std::filesystem::path target(path_);
  const std::string folder = target.has_parent_path() ? target.parent_path().string() : std::string(".");
  const std::string name = target.filename().string();

  const std::string lockPath = folder + "/" + kSettingsLockName;
  const FileDescriptor lock(::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644));
  if (lock.Get() < 0) {
    why = Reason("cannot write into the folder of", path_);
    return false;
  }
  while (::flock(lock.Get(), LOCK_EX) != 0) {
    if (errno != EINTR) {
      why = Reason("cannot lock", lockPath);
      return false;
    }
  }
  RemoveLeftovers(folder, name);

  // A file made read-only stays as it is, though the folder would let it be replaced.
  struct stat old {};
  const bool exists = ::stat(path_.c_str(), &old) == 0;
  if (exists && ::access(path_.c_str(), W_OK) != 0) {
    why = Reason("cannot write", path_);
    return false;
  }

  std::string temporary = folder + "/" + TemporaryPrefix(name) + "XXXXXX";
  FileDescriptor out(::mkstemp(temporary.data()));
  if (out.Get() < 0) {
    why = Reason("cannot write into the folder of", path_);
    return false;
  }
  const auto fail = [&](std::string_view what) {
    why = Reason(what, path_);
    ::unlink(temporary.c_str());
    return false;
  };
  if (::fchmod(out.Get(), exists ? (old.st_mode & 07777) : 0644) != 0) return fail("cannot write");

  std::string text;
  for (const Line& line : lines_) {
    text += line.text;
    text += line.crlf ? "\r\n" : "\n";
    if (text.size() >= (size_t{64} << 10)) {
      if (!WriteAll(out.Get(), text.data(), text.size())) return fail("cannot write");
      text.clear();
    }
  }
  if (!WriteAll(out.Get(), text.data(), text.size())) return fail("cannot write");
  if (tailFile_ >= 0) {
    std::string block(size_t{64} << 10, '\0');
    for (auto at = static_cast<off_t>(tailStart_);;) {
      const ssize_t n = ::pread(tailFile_, block.data(), block.size(), at);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return fail("cannot read the rest of");
      if (n == 0) break;
      if (!WriteAll(out.Get(), block.data(), static_cast<size_t>(n))) return fail("cannot write");
      at += n;
    }
  }
  if (::fsync(out.Get()) != 0) return fail("cannot write");
  if (!out.Close()) return fail("cannot write");
  if (::rename(temporary.c_str(), path_.c_str()) != 0) return fail("cannot replace");
  // The rename itself reaches the disk with the folder.
  const FileDescriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (directory.Get() >= 0) ::fsync(directory.Get());
  return true;
}

}  // namespace kestrane::runtime
