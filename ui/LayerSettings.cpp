#include "ui/LayerSettings.h"

#include <span>
#include <string>
#include <vector>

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

bool WriteLayerMap(runtime::TIniFile& ini, const TLayerMap& map, std::span<const int32_t> rows) {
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
    map = DefaultSettingsLayerMap();
    WriteLayerMap(ini, map, rows);
    return;
  }
  SayWhatWasIgnored(ini);
  // Keys beyond the last row have no PADS layer to go to.
  const std::vector<std::string> keys = ini.ReadSection(kLayerSection);
  for (size_t k = 0; k < keys.size() && k < rows.size(); ++k) {
    const PcbLayer layer = LayerFromName(ini.ReadString(kLayerSection, keys[k], kNotImported));
    // Only the layers the dialog's list offers can be a mapping; the display-only layers after
    // "Multi Layer" load as "Not Imported" like any unknown name.
    map[static_cast<size_t>(rows[k])] = layer <= kMultiLayer ? layer : 0;
  }
  map[0] = 0;
}

bool SaveLayerMapToSettings(const TLayerMap& map, std::span<const int32_t> rows) {
  runtime::TIniFile ini(LayerSettingsPath());
  return WriteLayerMap(ini, map, rows);
}

}  // namespace kestrane
