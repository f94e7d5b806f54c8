#pragma once
// The user's preferred layer mapping, kept in the settings file Kestrane.ini: section "Layer", keys the
// PADS layer numbers of the dialog's rows ("1" to "30" for the formats read so far), values host layer
// names.

#include <span>
#include <string>

#include "layers/LayerMapping.h"

namespace kestrane {

inline constexpr const char* kSettingsFileName = "Kestrane.ini";
inline constexpr const char* kLayerSection = "Layer";

// The mapping used, and written, when there is no settings file yet.
TLayerMap DefaultSettingsLayerMap();

// Path of the settings file (its folder is created when missing).
std::string LayerSettingsPath();

// Reads the mapping into map. For the rows 1 .. n of the 30-layer numbering the k-th key of the section
// gives the PADS layer of row k (up to one key per row; the key names are not looked at); for other rows
// each key gives the layer its number names, when that layer has a row. An unknown name gives "Not
// Imported", entries without a key stay. Without a settings file the built-in defaults are taken for
// the rows (the documentation layers 121 .. 130 of a wider numbering those of 21 .. 30) and written to a
// new file.
void LoadLayerMapFromSettings(TLayerMap& map, std::span<const int32_t> rows);

// Writes the entry of every row that is mapped (entries "Not Imported" keep whatever the file held).
// Rows other than 1 .. n first give the file whichever of the keys 1 .. 30 it lacks (the row's entry, else
// the built-in value), so that the file still reads by position for a 30-layer file.
// False when the file cannot be written: then an error box says why (once while the failure lasts),
// and the file is left as it was. A settings file longer than its read bound is said to be partly
// ignored when it is loaded.
bool SaveLayerMapToSettings(const TLayerMap& map, std::span<const int32_t> rows);

}  // namespace kestrane
