// The settings file Kestrane.ini on arbitrary bytes: loading the layer mapping from it, reading and
// changing keys, saving the mapping into it. Every entry loaded is a layer the dialog offers, and a key
// written reads back with its value.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include <fuzzer/FuzzedDataProvider.h>

#include "pcb/Pcbtypes.h"
#include "runtime/SettingsFile.h"
#include "ui/LayerSettings.h"

namespace {

namespace fs = std::filesystem;

void Check(bool ok) {
  if (!ok) std::abort();
}

std::string& Folder() {
  static std::string folder;
  return folder;
}

// A key and value that an initialisation file can hold as they are: one line, no blanks or quotes at
// their ends, a key that is neither a heading nor a comment and holds no "=".
bool Plain(std::string_view key, std::string_view value) {
  auto blankEnd = [](std::string_view s) {
    return !s.empty() && (s.front() == ' ' || s.front() == '\t' || s.back() == ' ' || s.back() == '\t');
  };
  for (std::string_view s : {key, value})
    for (char c : s)
      if (c == '\n' || c == '\r' || c == '\0') return false;
  if (key.empty() || key.front() == '[' || key.front() == ';' || key.find('=') != std::string_view::npos) return false;
  if (blankEnd(key) || blankEnd(value)) return false;
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
    return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  std::string pattern = (fs::temp_directory_path() / "kestrane-fuzz-settings-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) std::abort();
  Folder() = pattern;
  kestrane::runtime::SetSettingsFolder(pattern);
  std::atexit([] {
    std::error_code ignored;
    fs::remove_all(Folder(), ignored);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  const std::string key = in.ConsumeRandomLengthString(64);
  const std::string value = in.ConsumeRandomLengthString(64);
  const bool present = in.ConsumeBool();
  // The rows of a 30-layer file read their keys by position, those a wider file offers by number.
  const bool wide = in.ConsumeBool();
  const std::string file = in.ConsumeRemainingBytesAsString();
  const std::string path = kestrane::LayerSettingsPath();
  std::error_code ignored;
  fs::remove(path, ignored);
  if (present) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) std::abort();
    if (!file.empty() && std::fwrite(file.data(), 1, file.size(), f) != file.size()) std::abort();
    std::fclose(f);
  }

  const kestrane::TPadsLayerRows rows =
      wide ? kestrane::TPadsLayerRows{1, 2, 3, 4, 24, 121, 122, 123, 124, 126, 127, 128, 129, 130, 250}
           : kestrane::PadsLayerRows(kestrane::TPadsLayerSpace());
  kestrane::TLayerMap map{};
  for (const int32_t n : rows)
    map[static_cast<size_t>(n)] = static_cast<kestrane::PcbLayer>(n % (kestrane::kMultiLayer + 1));
  kestrane::LoadLayerMapFromSettings(map, rows);
  Check(map[0] == 0);
  for (const kestrane::PcbLayer layer : map) Check(layer <= kestrane::kMultiLayer);
  Check(kestrane::SaveLayerMapToSettings(map, rows));

  kestrane::runtime::TIniFile ini(path);
  for (const std::string& k : ini.ReadSection(kestrane::kLayerSection))
    ini.ReadString(kestrane::kLayerSection, k, "Not Imported");
  ini.WriteString(kestrane::kLayerSection, key, value);
  Check(ini.UpdateFile());
  if (Plain(key, value)) {
    const kestrane::runtime::TIniFile again(path);
    Check(again.ReadString(kestrane::kLayerSection, key, "\x01") == value);
  }
  return 0;
}
