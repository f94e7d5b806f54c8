#pragma once
// The user's preferred layer mapping, kept in the settings file Kestrane.ini: section "Layer", keys "1"
// to "30" (PADS layer numbers), values host layer names.

#include <string>

#include "layers/LayerMapping.h"

namespace kestrane {

inline constexpr const char* kSettingsFileName = "Kestrane.ini";
inline constexpr const char* kLayerSection = "Layer";

// The mapping used, and written, when there is no settings file yet.
TLayerMap DefaultSettingsLayerMap();

// Path of the settings file (its folder is created when missing).
std::string LayerSettingsPath();

// Reads the mapping into map: the k-th key of the section gives PADS layer k (up to 30 keys; the key
// names are not looked at), an unknown name gives "Not Imported", entries beyond the keys stay. Without
// a settings file the built-in defaults are taken and written to a new file.
void LoadLayerMapFromSettings(TLayerMap& map);

// Writes every mapped entry (entries "Not Imported" keep whatever the file held). False when the file
// cannot be written.
bool SaveLayerMapToSettings(const TLayerMap& map);

}  // namespace kestrane
