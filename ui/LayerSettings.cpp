#include "ui/LayerSettings.h"

#include <algorithm>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "layers/LayerMapping.h"
#include "padsmodel/PadsString.h"

#include "runtime/MessageBox.h"
#include "runtime/SettingsFile.h"

namespace kestrane {

namespace {

constexpr const char* kNotImported = "Not Imported";

// The last failure told to the user: a settings folder that cannot be written says so once, not at
// every load and save of one import, and again only after a write has worked in between.
std::string& LastFailureShown() {
  static std::string text;
  return text;
}

// Rows 1 .. n, as every file of the 30-layer numbering has: the k-th key gives the k-th row, which is how
// settings files have always been read. Other rows (the layers a wider file offers) are read by the
// number each key names, so that a file written for any set of rows gives each layer its own value.
bool RowsByPosition(std::span<const int32_t> rows) {
  for (size_t k = 0; k < rows.size(); ++k)
    if (rows[k] != static_cast<int32_t>(k + 1)) return false;
  return true;
}

// The PADS layer a key names: its decimal number, 0 for any other text.
int32_t LayerOfKey(std::string_view key) {
  if (key.empty() || key.size() > 3) return 0;
  int32_t n = 0;
  for (const char c : key) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  return n;
}

// The built-in value of a row: the documentation layers of a wider space take those of their places in
// the 30-layer numbering.
PcbLayer DefaultForRow(const TLayerMap& defaults, int32_t n) {
  if (const int32_t usual = ClassicDocumentationPlace(n)) return defaults[static_cast<size_t>(usual)];
  return n >= 1 && n <= TPadsLayerSpace::Classic ? defaults[static_cast<size_t>(n)] : kNoLayer;
}

bool WriteLayerMap(runtime::TIniFile& ini, const TLayerMap& map, std::span<const int32_t> rows) {
  // A file read by position must begin with the keys 1 .. 30 in order: a wider file's rows alone would
  // put its key "121" where a 30-layer file reads its fifth row. The missing ones take the built-in
  // values, as if a 30-layer file had been imported first.
  if (!RowsByPosition(rows)) {
    const std::vector<std::string> keys = ini.ReadSection(kLayerSection);
    const TLayerMap defaults = DefaultSettingsLayerMap();
    for (int32_t n = 1; n <= TPadsLayerSpace::Classic; ++n) {
      const std::string key = std::to_string(n);
      bool present = false;
      for (const std::string& k : keys) present = present || SameName(k, key);
      if (present) continue;
      const bool row = std::find(rows.begin(), rows.end(), n) != rows.end();
      const PcbLayer mapped = row ? map[static_cast<size_t>(n)] : kNoLayer;
      ini.WriteString(kLayerSection, key, LayerDisplayName(mapped != 0 ? mapped : defaults[static_cast<size_t>(n)]));
    }
  }
  for (const int32_t n : rows) {
    const PcbLayer layer = map[static_cast<size_t>(n)];
    if (layer == 0) continue;
    ini.WriteString(kLayerSection, std::to_string(n), LayerDisplayName(layer));
  }
  std::string why;
  if (ini.UpdateFile(&why)) {
    LastFailureShown().clear();
    return true;
  }
  // The import goes on with the mapping it has; the file, if there was one, is as it was.
  const std::string text = "The layer mapping could not be saved in the settings file " + ini.Path() +
                           "\r" + why + "\rThe file was left as it was; the import goes on.";
  if (text != LastFailureShown()) {
    LastFailureShown() = text;
    runtime::ShowErrorBox(text);
  }
  return false;
}

void SayWhatWasIgnored(const runtime::TIniFile& ini) {
  if (!ini.Truncated()) return;
  runtime::ShowInformationBox("The settings file " + ini.Path() + " is longer than " +
                              std::to_string(runtime::kSettingsReadLimit >> 20) +
                              " MB: only its first lines were read and the rest was ignored.");
}

}  // namespace

TLayerMap DefaultSettingsLayerMap() {
  TLayerMap map{};
  map[1] = kTopLayer;
  map[2] = kBottomLayer;
  for (int n = 3; n <= 16; ++n) map[static_cast<size_t>(n)] = static_cast<PcbLayer>(kFirstMidLayer + (n - 3));
  for (int n = 17; n <= 20; ++n) map[static_cast<size_t>(n)] = static_cast<PcbLayer>(kFirstInternalPlane + (n - 17));
  map[21] = kTopSolder;
  map[22] = kBottomPaste;
  map[23] = kTopPaste;
  map[24] = kDrillDrawing;
  map[25] = kDrillGuide;
  map[26] = kTopOverlay;
  map[27] = kFirstMechanical;
  map[28] = kBottomSolder;
  map[29] = kBottomOverlay;
  map[30] = kFirstMechanical + 1;
  return map;
}

std::string LayerSettingsPath() { return runtime::SettingsFilePath(kSettingsFileName); }

void LoadLayerMapFromSettings(TLayerMap& map, std::span<const int32_t> rows) {
  runtime::TIniFile ini(LayerSettingsPath());
  if (!ini.Existed()) {
    const TLayerMap defaults = DefaultSettingsLayerMap();
    map = TLayerMap{};
    for (const int32_t n : rows) map[static_cast<size_t>(n)] = DefaultForRow(defaults, n);
    WriteLayerMap(ini, map, rows);
    return;
  }
  SayWhatWasIgnored(ini);
  // Only the layers the dialog's list offers can be a mapping; the display-only layers after
  // "Multi Layer" load as "Not Imported" like any unknown name.
  const auto value = [&ini](const std::string& key) {
    const PcbLayer layer = LayerFromName(ini.ReadString(kLayerSection, key, kNotImported));
    return layer <= kMultiLayer ? layer : kNoLayer;
  };
  const std::vector<std::string> keys = ini.ReadSection(kLayerSection);
  if (RowsByPosition(rows)) {
    // Keys beyond the last row have no PADS layer to go to.
    for (size_t k = 0; k < keys.size() && k < rows.size(); ++k) map[static_cast<size_t>(rows[k])] = value(keys[k]);
  } else {
    // A key naming no row's layer has nowhere to go; a repeated key reads its first value each time.
    for (const std::string& key : keys) {
      const int32_t n = LayerOfKey(key);
      if (n != 0 && std::find(rows.begin(), rows.end(), n) != rows.end()) map[static_cast<size_t>(n)] = value(key);
    }
  }
  map[0] = 0;
}

bool SaveLayerMapToSettings(const TLayerMap& map, std::span<const int32_t> rows) {
  runtime::TIniFile ini(LayerSettingsPath());
  return WriteLayerMap(ini, map, rows);
}

}  // namespace kestrane
