#include "ui/LayerSettings.h"

#include <string>
#include <vector>

#include "runtime/SettingsFile.h"

namespace kestrane {

namespace {

constexpr const char* kNotImported = "Not Imported";

bool WriteLayerMap(runtime::TIniFile& ini, const TLayerMap& map) {
  for (int32_t n = 1; n <= kPadsLayerCount; ++n) {
    const PcbLayer layer = map[static_cast<size_t>(n)];
    if (layer == 0) continue;
    ini.WriteString(kLayerSection, std::to_string(n), LayerDisplayName(layer));
  }
  return ini.UpdateFile();
}

}  // namespace

TLayerMap DefaultSettingsLayerMap() {
  using namespace hostlayer;
  TLayerMap map{};
  map[1] = Top;
  map[2] = Bottom;
  for (int n = 3; n <= 16; ++n) map[static_cast<size_t>(n)] = static_cast<PcbLayer>(MidFirst + (n - 3));
  for (int n = 17; n <= 20; ++n) map[static_cast<size_t>(n)] = static_cast<PcbLayer>(PlaneFirst + (n - 17));
  map[21] = TopSolder;
  map[22] = BottomPaste;
  map[23] = TopPaste;
  map[24] = DrillDrawing;
  map[25] = DrillGuide;
  map[26] = TopOverlay;
  map[27] = MechanicalFirst;
  map[28] = BottomSolder;
  map[29] = BottomOverlay;
  map[30] = MechanicalFirst + 1;
  return map;
}

std::string LayerSettingsPath() { return runtime::SettingsFilePath(kSettingsFileName); }

void LoadLayerMapFromSettings(TLayerMap& map) {
  runtime::TIniFile ini(LayerSettingsPath());
  if (!ini.Existed()) {
    map = DefaultSettingsLayerMap();
    WriteLayerMap(ini, map);
    return;
  }
  // Keys beyond the thirtieth have no PADS layer to go to.
  const std::vector<std::string> keys = ini.ReadSection(kLayerSection);
  for (size_t k = 0; k < keys.size() && k < static_cast<size_t>(kPadsLayerCount); ++k) {
    const PcbLayer layer = LayerFromName(ini.ReadString(kLayerSection, keys[k], kNotImported));
    // Only the layers the dialog's list offers can be a mapping; the display-only layers after
    // "Multi Layer" load as "Not Imported" like any unknown name.
    map[k + 1] = layer <= hostlayer::MultiLayer ? layer : 0;
  }
  map[0] = 0;
}

bool SaveLayerMapToSettings(const TLayerMap& map) {
  runtime::TIniFile ini(LayerSettingsPath());
  return WriteLayerMap(ini, map);
}

}  // namespace kestrane
