// The first token of the file (program, version, units) and the *PCB* section.
#include <string>

#include "padsmodel/PadsFile.h"
#include "padsreader/Dialect.h"
#include "padsreader/PadsReader.h"
#include "padsreader/SectionReaders.h"

namespace kestrane {

// !program-version-units! or the like: one token that names the writer, its version and the units
bool TPADSReader::ReadHeader() {
  NextToken();
  TPadsFileStructure& s = Structure();
  const std::string_view token = Token();

  SetDialect(DialectOfHeader(token));
  s.SetFormat(Dialect().Format());
  const bool programFound = s.FormatVersion != FormatCode::NotRecognised;
  if (!programFound) {
    LogAtLine(MessageKind::LoadError, 1, {"Error in line: "}, ".");
    LogError("Missing program name or version  from header data.", 2);
    LogError("Header line must contain data about program used to create file.", 3);
  } else {
    LogEvent("Found program name in header data.", 3);
  }

  static constexpr std::string_view kUnits[] = {"BASIC", "MILS", "METRIC", "INCHES"};
  uint8_t units = PadsUnits::NotGiven;
  for (uint8_t u = 0; u < 4; ++u) {
    if (ContainsText(kUnits[u], token)) {
      units = u;
      break;
    }
  }
  s.FileUnits = units;
  s.SetUnits(units);
  const bool unitsFound = units != PadsUnits::NotGiven;
  if (!unitsFound) {
    LogWarning("Missing information about file metrics from header data.", 2);
    LogWarning("Mils will be used as default units, unless display unit info found.", 1);
    LogWarning("Header line should contain data about used metrics within file.", 3);
  } else {
    LogEvent("Found file metrics information in header data.", 3);
  }

  if (programFound && unitsFound) {
    LogEvent("Header data loaded.", 3);
    return true;
  }
  LogAtLine(MessageKind::LoadError, 1, {"Errors encountered loading header, at line number: "}, ".");
  LogError("Header data missing or corrupted. Please check the file.", 2);
  return false;
}

namespace {

enum class Setting {
  Units, ViaMode, LineWidth, TextSize, Origin, KptHatchGrid, HatchGrid, RoutedWidth, ThermalWidth,
  ThermalFlags, HatchAngle, MaxLayer, Skipped,
};

struct SettingKeyword {
  std::string_view word;
  Setting setting;
};

// Tested in this order, each by containment: "KPTHATCHGRID" must come before "HATCHGRID".
constexpr SettingKeyword kSettings[] = {
    {"UNITS", Setting::Units},           {"VIAMODE", Setting::ViaMode},
    {"LINEWIDTH", Setting::LineWidth},   {"TEXTSIZE", Setting::TextSize},
    {"ORIGIN", Setting::Origin},         {"KPTHATCHGRID", Setting::KptHatchGrid},
    {"HATCHGRID", Setting::HatchGrid},   {"SROUTLWID", Setting::RoutedWidth},
    {"THERLINEWID", Setting::ThermalWidth}, {"THERFLAGS", Setting::ThermalFlags},
    {"HATCHANG", Setting::HatchAngle},   {"MAXIMUMLAYER", Setting::MaxLayer},
    {"REFNAMESIZE", Setting::Skipped},   {"PadToPad", Setting::Skipped},
    {"PadToTrack", Setting::Skipped},    {"TrackToTrack", Setting::Skipped},
    {"Highlight", Setting::Skipped},     {"ApFlags", Setting::Skipped},
    {"MemRut", Setting::Skipped},        {"PwrRut", Setting::Skipped},
    {"MazRut", Setting::Skipped},        {"ViaRut", Setting::Skipped},
    {"JobName", Setting::Skipped},
};

// A number setting: stored, or the default with its two warnings.
void ReadNumberSetting(TPADSReader& r, double& field, const char* loaded, const char* failed, const char* usingDefault,
                       double defaultValue) {
  double v = 0;
  if (r.ReadNumber(v)) {
    field = v;
    r.LogEvent(loaded, 4);
  } else {
    r.LogWarning(failed, 1);
    r.LogWarning(usingDefault, 1);
    field = defaultValue;
  }
}

// KEYWORD value ... (one setting per line; the values by keyword, and the rest of the line passed)
void ReadSetting(TPADSReader& r, Setting setting) {
  TPadsFileStructure& s = r.Structure();
  r.NextToken();
  switch (setting) {
    case Setting::Units: {
      int32_t u = 0;
      if (r.ReadInteger(u)) {
        if (u == 0) s.DisplayUnits = PadsUnits::Mils;
        if (u == 1) s.DisplayUnits = PadsUnits::Metric;
        if (u == 2) s.DisplayUnits = PadsUnits::Inches;
      }
      r.LogEvent("Loaded display units.", 4);
      if (s.FileUnits == PadsUnits::NotGiven) {
        s.FileUnits = s.DisplayUnits;
        s.SetUnits(s.FileUnits);
        r.LogWarning("Using display units, as default file units.", 1);
      }
      break;
    }
    case Setting::ViaMode: {
      std::string mode;
      r.ReadString(mode);
      // Later releases add A, the automatic choice of via type.
      if (mode == "T" || mode == "B" || (mode == "A" && r.Dialect().ViaModeAutomatic)) {
        s.ViaMode = mode;
        r.LogEvent("Loaded via mode global setting.", 4);
      } else {
        r.LogWarning("Error loading via mode global setting, using 'through' via as default.", 1);
        s.ViaMode = "T";
      }
      break;
    }
    case Setting::LineWidth: {
      double v = 0;
      if (r.ReadNumber(v)) {
        s.LineWidth = v;
        r.LogEvent("Loaded line width global setting.", 4);
      } else {
        r.LogWarning("Error loading line width global setting.", 1);
      }
      break;
    }
    case Setting::TextSize: {
      double h = 0, w = 0;
      const bool okH = r.ReadNumber(h);
      const bool okW = r.ReadNumber(w);
      if (okH && okW) {
        s.TextHeight = h;
        s.TextWidth = w;
        r.LogEvent("Loaded text size global setting.", 4);
      } else {
        r.LogWarning("Error loading text size global setting.", 1);
        r.LogWarning("Using default text size of 100, 10.", 1);
        s.TextHeight = 1000000.0 / s.UnitFactor;
        s.TextWidth = 100000.0 / s.UnitFactor;
      }
      break;
    }
    case Setting::Origin: {
      double x = 0, y = 0;
      const bool okX = r.ReadNumber(x);
      const bool okY = r.ReadNumber(y);
      if (okX && okY) {
        s.OriginX = x;
        s.OriginY = y;
        r.LogEvent("Board origin information succesfuly loaded.", 3);
      } else {
        r.LogWarning("Board origin information not found.", 1);
        r.LogWarning("Seting default board origin on the midle of the board.", 2);
        s.UpdateOriginDefaults();
      }
      break;
    }
    case Setting::HatchGrid:
      ReadNumberSetting(r, s.HatchGrid, "Loaded hatch grid global setting.", "Error loading hatch grid global setting.",
                        "Using default hatch grid size of 10 mils.", 100000.0 / s.UnitFactor);
      break;
    case Setting::RoutedWidth:
      ReadNumberSetting(r, s.RoutedLineWidth, "Loaded line width global setting.",
                        "Error loading routed line width global setting.",
                        "Using default routed line width size of 10 mils.", 100000.0 / s.UnitFactor);
      break;
    case Setting::ThermalWidth:
      ReadNumberSetting(r, s.ThermalWidth, "Loaded thermal width global setting.",
                        "Error loading thermal width global setting.", "Using default thermal width size of 10 mils.",
                        100000.0 / s.UnitFactor);
      break;
    case Setting::HatchAngle:
      ReadNumberSetting(r, s.HatchAngle, "Loaded hatch angle global setting.", "Error loading hatch angle global setting.",
                        "Using default hatch angle of 0 degrees.", 0.0);
      break;
    case Setting::ThermalFlags: {
      int32_t flags = 0;
      if (r.ReadInteger(flags)) {
        s.ThermalFlags = flags;
        r.LogEvent("Loaded thermal flags global setting.", 4);
      } else {
        r.LogWarning("Error loading thermal flags global setting.", 1);
        r.LogWarning("Using default thermal flags.", 1);
        s.ThermalFlags = 0;
      }
      break;
    }
    case Setting::MaxLayer: {
      int32_t n = 0;
      if (r.ReadInteger(n)) {
        s.Board.SetMaxLayer(n);
        r.LogEvent("Loaded maximum routing layer global setting.", 4);
      } else {
        r.LogWarning("Error loading maximum routing layer global setting.", 1);
        r.LogWarning("Trying to reconstruct maximum routing layer.", 2);
      }
      break;
    }
    case Setting::KptHatchGrid:
    case Setting::Skipped:
      break;
  }
  r.SkipLine();
}

}  // namespace

bool ReadGlobalSettings(TPADSReader& r) {
  r.SkipLine();
  r.NextToken();
  while (r.SectionType() == section::Pcb) {
    const std::string_view token = r.Token();
    for (const SettingKeyword& k : kSettings) {
      if (ContainsText(k.word, token)) {
        ReadSetting(r, k.setting);
        break;
      }
    }
    if (r.SectionType() != section::Pcb) break;
    r.NextToken();
  }
  return true;
}

}  // namespace kestrane
