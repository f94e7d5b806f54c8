#pragma once
// Initialisation files of the user's settings: "[Section]" headings and "key=value" lines, kept in the
// user's own settings folder shared by the host's plug-ins.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kestrane::runtime {

inline constexpr const char* kSettingsSubfolder = "Quorlith";
// The file in the settings folder that writers of its settings files lock.
inline constexpr const char* kSettingsLockName = ".settings.lock";

// Points the settings folder at another place (tests, or a host that keeps its users' settings
// elsewhere); an empty text returns to the usual choice. The folder given is used as it is, without the
// subfolder.
void SetSettingsFolder(std::string folder);

// The folder the settings files live in: the folder set above; else the one the host names
// (RuntimeUI_GetSettingsFolder); else the user's configuration folder ($XDG_CONFIG_HOME when it is an
// absolute path, else ~/.config) with the subfolder Quorlith. Does not create anything.
std::string SettingsFolder();

// The full path of a settings file in SettingsFolder(), creating the folder when it is missing.
std::string SettingsFilePath(std::string_view fileName);

// The most of a settings file that is read: no real one comes near it, and a file of hundreds of MB (or
// a binary one) would otherwise cost many times its size in memory.
inline constexpr size_t kSettingsReadLimit = size_t{1} << 20;

// One initialisation file held in memory: read on construction (its first kSettingsReadLimit bytes),
// changed by WriteString, written back by UpdateFile. Section and key names are compared without regard
// to letter case; blanks around names and values are ignored, and a value in matching quotes loses them.
// Lines that are neither a heading nor a key (comments beginning with ';', blank lines, anything else)
// are kept as they stand, with their line ends; so is whatever lies past the bound.
class TIniFile {
 public:
  explicit TIniFile(std::string path);
  ~TIniFile();
  TIniFile(const TIniFile&) = delete;
  TIniFile& operator=(const TIniFile&) = delete;

  const std::string& Path() const { return path_; }
  // The file was there and could be read when this object was made.
  bool Existed() const { return existed_; }
  // The file was longer than kSettingsReadLimit: only the lines before the bound were read. The rest is
  // written back as it was.
  bool Truncated() const { return tailFile_ >= 0; }

  // The keys of a section in the order they stand in the file (a repeated key is listed each time).
  std::vector<std::string> ReadSection(std::string_view section) const;
  // The value of the first such key of the first such section, or the default.
  std::string ReadString(std::string_view section, std::string_view key, std::string_view fallback) const;

  // Replaces the value of the first such key, or adds the key at the end of its section (the section at
  // the end of the file when there is none).
  void WriteString(std::string_view section, std::string_view key, std::string_view value);

  // Writes the file; false when it cannot be written, with the reason in `error` when given. The file is
  // written to a temporary file beside it, flushed to the disk and renamed over the old one, under an
  // advisory lock on the folder's lock file (kSettingsLockName): a writer killed half-way, a full disk or
  // another writer at the same moment leave either the old file or a whole new one, never a mix, and of
  // writers at once the last to finish wins. A file that its owner made read-only is not replaced.
  bool UpdateFile(std::string* error = nullptr) const;

 private:
  struct Line {
    std::string text;     // as read, without the line end
    bool crlf = false;    // it ended in CR LF
    std::string section;  // heading: its name; other lines: empty
    std::string key;      // key line: its name
    std::string value;    // key line: its value
    bool heading = false;
    bool entry = false;
  };
  static Line Parse(std::string text);
  // Index of the heading of the first section of that name, or -1.
  long FindSection(std::string_view section) const;

  std::string path_;
  std::vector<Line> lines_;
  bool existed_ = false;
  // Past the bound: the file as read, open, and where its unread part starts.
  int tailFile_ = -1;
  uint64_t tailStart_ = 0;
};

}  // namespace kestrane::runtime
