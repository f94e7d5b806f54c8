// The simulated host's user at the import options dialog. Everything here goes through the form's control
// model (IForm), the way a user works the dialog: click a cell and choose from the layer list, click a box
// or a button, press a key.
#include "host/client/OptionsDialogDriver.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <vector>

#include "host/client/HostState.h"

namespace corvane {
namespace {

using kestrane::ControlKind;
using kestrane::IForm;

constexpr const char* kFormClass = "TTranslateDialog";
constexpr const char* kGrid = "StringGridLayerAssociations";
constexpr const char* kList = "ComboBoxCorvaneLayers";
constexpr const char* kDetail = "cmbDetailLevel";
constexpr size_t kScreenWidth = 78;

std::string& Folder() {
  static std::string folder;
  return folder;
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string Trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return s.substr(b, e - b);
}

std::string Unquoted(std::string s) {
  s = Trim(s);
  if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front()) s = s.substr(1, s.size() - 2);
  return s;
}

bool AllDigits(const std::string& s) {
  return !s.empty() && s.size() <= 9 && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool Open(IForm& form) { return form.ModalResult() == kestrane::modal::None; }

// The accelerator letter of a caption ("View &Errors" has E); 0 when it has none.
char Accelerator(const std::string& caption) {
  for (size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != '&') continue;
    if (caption[i + 1] == '&') {
      ++i;
      continue;
    }
    return static_cast<char>(std::toupper(static_cast<unsigned char>(caption[i + 1])));
  }
  return 0;
}

// The host layer list's item for a name (any letter case) or a list number; -1 when none.
int32_t LayerItem(IForm& form, const std::string& text) {
  const int32_t list = form.FindControl(kList);
  std::string t = Unquoted(text);
  if (!t.empty() && t[0] == '#') t = t.substr(1);
  if (AllDigits(t)) {
    const int32_t index = std::stoi(t);
    return index < form.ItemCount(list) ? index : -1;
  }
  for (int32_t i = 0; i < form.ItemCount(list); ++i)
    if (Lower(form.Item(list, i)) == Lower(t)) return i;
  return -1;
}

bool MapLayer(IForm& form, const std::string& rowText, const std::string& layerText, std::string& problem) {
  const int32_t grid = form.FindControl(kGrid);
  const int32_t list = form.FindControl(kList);
  if (grid < 0 || list < 0) {
    problem = "this is no layer mapping dialog";
    return false;
  }
  const std::string r = Trim(rowText);
  const int32_t rows = form.GridRowCount(grid);
  if (!AllDigits(r) || std::stoi(r) < 1 || std::stoi(r) > rows) {
    problem = "no PADS layer " + r + " (rows 1 to " + std::to_string(rows) + ")";
    return false;
  }
  const int32_t item = LayerItem(form, layerText);
  if (item < 0) {
    problem = "no host layer \"" + Unquoted(layerText) + "\" (type list to see them)";
    return false;
  }
  // Like a user, bring the row into view first: scrolling closes the list.
  const int32_t row = std::stoi(r) - 1;
  if (row < form.GridTopRow(grid) || row >= form.GridTopRow(grid) + form.GridVisibleRows(grid))
    form.ScrollGrid(grid, row);
  if (form.SelectCell(grid, 2, row) == 0 || form.SelectItem(list, item) == 0) {
    problem = "the grid did not take the choice";
    return false;
  }
  return true;
}

bool Click(IForm& form, const char* name, std::string& problem) {
  const int32_t c = form.FindControl(name);
  if (c < 0 || form.ClickControl(c) == 0) {
    problem = std::string(name) + " is disabled or hidden";
    return false;
  }
  return true;
}

bool SetChecked(IForm& form, int32_t c, bool checked, std::string& problem) {
  if (c < 0 || form.ControlKindOf(c) != ControlKind::CheckBox) {
    problem = "no such check box";
    return false;
  }
  if ((form.ControlChecked(c) != 0) == checked) return true;
  if (form.ClickControl(c) == 0) {
    problem = std::string(form.ControlName(c)) + " is greyed";
    return false;
  }
  return true;
}

bool SelectDetail(IForm& form, const std::string& level, std::string& problem) {
  const int32_t c = form.FindControl(kDetail);
  for (int32_t i = 0; i < form.ItemCount(c); ++i) {
    if (Lower(form.Item(c, i)) != Lower(Unquoted(level))) continue;
    if (form.SelectItem(c, i) != 0) return true;
    problem = "the detail level is greyed (no View box is checked)";
    return false;
  }
  problem = "no detail level " + level + " (Brief, Normal, Full, Detailed)";
  return false;
}

// The grid's own Enter key: OK at once, without the check of the OK button.
bool PressGridEnter(IForm& form, std::string& problem) {
  const int32_t grid = form.FindControl(kGrid);
  if (grid >= 0 && form.FocusControl(grid) == 0) {
    problem = "the grid cannot take the focus";
    return false;
  }
  if (form.KeyDown(kestrane::keys::Enter, 0) == 0) {
    problem = "the form took no key";
    return false;
  }
  return true;
}

// PADS layers whose host layer reads "Not Imported", as "5 (L5)".
std::vector<std::string> UnmappedLayers(IForm& form) {
  std::vector<std::string> out;
  const int32_t grid = form.FindControl(kGrid);
  const int32_t list = form.FindControl(kList);
  const std::string notImported = form.Item(list, 0);
  for (int32_t row = 0; row < form.GridRowCount(grid); ++row)
    if (notImported == form.GridCell(grid, 2, row))
      out.push_back(std::to_string(row + 1) + " (" + form.GridCell(grid, 0, row) + ")");
  return out;
}

std::string Joined(const std::vector<std::string>& parts, const char* separator) {
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) out += (i ? separator : "") + parts[i];
  return out;
}

bool PressOK(IForm& form, std::string& problem) {
  if (!Click(form, "ButtonOK", problem)) return false;
  if (!Open(form)) return true;
  problem = "the dialog stayed open; not mapped: PADS layer " + Joined(UnmappedLayers(form), ", ");
  return false;
}

FormAction DialogAction(std::string text, std::function<bool(IForm&, std::string&)> body) {
  FormAction action;
  action.text = std::move(text);
  action.control = kGrid;  // only the options dialog has it
  action.apply = std::move(body);
  return action;
}

using Args = std::vector<std::string>;

void RegisterOptions() {
  RegisterFormOption({"--map", 1, "--map N=LAYER         options dialog: map PADS layer N to the host layer LAYER (a name or a list number)",
                      [](const Args& a, std::string& error) -> std::optional<FormAction> {
                        const size_t eq = a[0].find('=');
                        if (eq == std::string::npos) {
                          error = "--map needs N=LAYER, for example --map 3=\"Mid Layer 2\"";
                          return std::nullopt;
                        }
                        const std::string row = a[0].substr(0, eq), layer = a[0].substr(eq + 1);
                        return DialogAction("--map " + a[0], [row, layer](IForm& form, std::string& problem) {
                          return MapLayer(form, row, layer, problem);
                        });
                      }});
  RegisterFormOption({"--detail", 1, "--detail LEVEL        options dialog: report detail Brief, Normal, Full or Detailed",
                      [](const Args& a, std::string&) -> std::optional<FormAction> {
                        const std::string level = a[0];
                        return DialogAction("--detail " + level, [level](IForm& form, std::string& problem) {
                          return SelectDetail(form, level, problem);
                        });
                      }});
  auto viewEvents = [](bool on) {
    return [on](const Args&, std::string&) -> std::optional<FormAction> {
      return DialogAction(on ? "--events" : "--no-events", [on](IForm& form, std::string& problem) {
        return SetChecked(form, form.FindControl("chbViewEvents"), on, problem);
      });
    };
  };
  RegisterFormOption({"--events", 0, "--events              options dialog: check View Events", viewEvents(true)});
  RegisterFormOption({"--no-events", 0, "--no-events           options dialog: clear View Events", viewEvents(false)});
  RegisterFormOption({"--reset-defaults", 0, "--reset-defaults      options dialog: Reset To Defaults (*.ini)",
                      [](const Args&, std::string&) -> std::optional<FormAction> {
                        return DialogAction("--reset-defaults", [](IForm& form, std::string& problem) {
                          return Click(form, "ButtonResetDefaults", problem);
                        });
                      }});
  RegisterFormOption({"--layers-from-file", 0, "--layers-from-file    options dialog: Load Layer Info From File",
                      [](const Args&, std::string&) -> std::optional<FormAction> {
                        return DialogAction("--layers-from-file", [](IForm& form, std::string& problem) {
                          return Click(form, "ButtonResetToInfoFromFile", problem);
                        });
                      }});
  RegisterFormOption({"--save-defaults", 0, "--save-defaults       options dialog: check Save As .Ini Defaults On Exit",
                      [](const Args&, std::string&) -> std::optional<FormAction> {
                        return DialogAction("--save-defaults", [](IForm& form, std::string& problem) {
                          return SetChecked(form, form.FindControl("chbSaveAsDefault"), true, problem);
                        });
                      }});
  RegisterFormOption({"--ok", 0, "--ok                  options dialog: press OK (the default last action)",
                      [](const Args&, std::string&) -> std::optional<FormAction> {
                        return DialogAction("--ok", [](IForm& form, std::string& problem) {
                          // What the user had before them when pressing OK.
                          std::string screen = DrawOptionsDialog(form);
                          if (!screen.empty() && screen.back() == '\n') screen.pop_back();
                          detail::Echo(screen);
                          if (PressOK(form, problem)) return true;
                          if (Open(form)) {
                            std::string ignored;
                            Click(form, "ButtonCancel", ignored);
                            problem += "; cancelled";
                          }
                          return false;
                        });
                      }});
  // On the options dialog Enter is the grid's: OK without the check; elsewhere the focused control's.
  RegisterFormOption({"--enter", 0, "--enter               press Enter (options dialog: in the grid, OK without the check)",
                      [](const Args&, std::string&) -> std::optional<FormAction> {
                        FormAction action;
                        action.text = "--enter";
                        action.apply = [](IForm& form, std::string& problem) {
                          if (std::strcmp(form.FormClassName(), kFormClass) == 0) return PressGridEnter(form, problem);
                          if (form.KeyDown(kestrane::keys::Enter, 0) != 0) return true;
                          problem = "the form took no key";
                          return false;
                        };
                        return action;
                      }});
}

const bool kRegistered = (RegisterOptions(), true);

// ---- The dialog in the terminal ------------------------------------------------------------------

std::string Fit(const std::string& text, size_t width) {
  if (text.size() <= width) return text + std::string(width - text.size(), ' ');
  return text.substr(0, width - 1) + "~";
}

std::string Box(IForm& form, const char* name) {
  const int32_t c = form.FindControl(name);
  if (c < 0) return "";
  const std::string caption = form.ControlCaption(c);
  const char key = Accelerator(caption);
  std::string line = std::string(1, key ? key : ' ') + " [" + (form.ControlChecked(c) ? "x" : " ") + "] " +
                     PlainCaption(caption);
  if (form.ControlEnabled(c) == 0) line += "  (greyed)";
  return line;
}

std::string Caption(IForm& form, const char* name) {
  const int32_t c = form.FindControl(name);
  return c < 0 ? "" : form.ControlCaption(c);
}

std::string Keyed(IForm& form, const char* name) {
  const std::string caption = Caption(form, name);
  const char key = Accelerator(caption);
  return std::string(1, key ? key : ' ') + " " + PlainCaption(caption);
}

void Wrap(std::ostringstream& out, const std::string& text, size_t width) {
  std::istringstream words(text);
  std::string word, line;
  while (words >> word) {
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      out << line << "\n";
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
  }
  if (!line.empty()) out << line << "\n";
}

std::string HelpText() {
  return "Edits, one per line:\n"
         "  ROW LAYER     map PADS layer ROW (1-30) to LAYER: a host layer name or its number in the list\n"
         "  LETTER        the control with that underlined letter (shown before it): toggles a box,\n"
         "                presses a button (R reset, F load from file, O OK, C cancel)\n"
         "  detail LEVEL  Brief, Normal, Full or Detailed\n"
         "  list          the host layers with their numbers\n"
         "  ok | enter | cancel   OK (checks the mapping), the grid's Enter (no check), Cancel\n";
}

std::string LayerListText(IForm& form) {
  const int32_t list = form.FindControl(kList);
  const int32_t n = form.ItemCount(list);
  const int32_t rows = (n + 2) / 3;
  std::ostringstream out;
  out << "Host layers:\n";
  for (int32_t r = 0; r < rows; ++r) {
    std::string line;
    for (int32_t col = 0; col < 3; ++col) {
      const int32_t i = col * rows + r;
      if (i >= n) break;
      std::string cell = (i < 10 ? " " : "") + std::to_string(i) + " " + form.Item(list, i);
      line += col < 2 ? Fit(cell, 26) : cell;
    }
    out << Trim(line).insert(0, "  ") << "\n";
  }
  return out.str();
}

}  // namespace

void SetSettingsFolder(std::string folder) { Folder() = std::move(folder); }

std::string SavedDefaultsFile() {
  std::string folder = Folder();
  if (folder.empty()) {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    if (config != nullptr && config[0] != '\0')
      folder = std::string(config) + "/Quorlith";
    else if (home != nullptr && home[0] != '\0')
      folder = std::string(home) + "/.config/Quorlith";
    else
      return {};
  }
  const std::string file = folder + "/Kestrane.ini";
  std::error_code error;
  return std::filesystem::is_regular_file(file, error) ? file : std::string();
}
const std::string& SettingsFolder() { return Folder(); }

void CompleteOptionsDialogScript(FormScript& script, bool interactive) {
  (void)kRegistered;
  if (interactive) {
    FormAction session = DialogAction("(at the terminal)", [](IForm& form, std::string&) {
      RunOptionsDialogSession(form, std::cin, std::cerr);
      return true;
    });
    session.implicit = true;
    script.Add(std::move(session));
    return;
  }
  for (const FormOption& option : FormOptions()) {
    if (option.name != "--ok") continue;
    std::string error;
    std::optional<FormAction> ok = option.make({}, error);
    ok->implicit = true;
    script.Add(std::move(*ok));
  }
}

std::string DrawOptionsDialog(IForm& form) {
  std::ostringstream out;
  const std::string title = std::string("== ") + form.FormCaption() + " ";
  out << title << std::string(title.size() < kScreenWidth ? kScreenWidth - title.size() : 0, '=') << "\n";
  out << PlainCaption(Caption(form, "LabelSourceFormatFileName")) << " " << Caption(form, "lbFileName") << "\n";
  Wrap(out, Caption(form, "reDescription"), kScreenWidth);
  out << "\n";

  out << Fit(Keyed(form, "lbLayerMapping"), 40) << Box(form, "chbSaveAsDefault") << "\n";
  const int32_t grid = form.FindControl(kGrid);
  const int32_t rows = form.GridRowCount(grid);
  size_t width = 10;
  for (int32_t row = 0; row < rows; ++row) width = std::max(width, std::strlen(form.GridCell(grid, 0, row)));
  width = std::min<size_t>(width, 40);
  out << "   # " << Fit("PADS layer", width) << "    Corvane layer\n";
  for (int32_t row = 0; row < rows; ++row) {
    out << (row + 1 < 10 ? "   " : "  ") << row + 1 << " " << Fit(form.GridCell(grid, 0, row), width) << " "
        << form.GridCell(grid, 1, row) << " " << form.GridCell(grid, 2, row) << "\n";
  }
  out << PlainCaption(Caption(form, "lbStatus")) << Caption(form, "LabelStatus");
  const std::vector<std::string> unmapped = UnmappedLayers(form);
  if (!unmapped.empty()) out << "  (not mapped: " << Joined(unmapped, ", ") << ")";
  out << "\n" << Fit(Keyed(form, "ButtonResetDefaults"), 40) << Keyed(form, "ButtonResetToInfoFromFile") << "\n\n";

  out << PlainCaption(Caption(form, "lbReportSettings")) << "\n";
  out << "  " << Fit(Box(form, "chbViewErrors"), 24) << Fit(Box(form, "chbViewWarnings"), 26)
      << Box(form, "chbViewEvents") << "\n";
  const int32_t detail = form.FindControl(kDetail);
  out << "  " << Keyed(form, "lbDetailLevel") << ": " << form.ControlCaption(detail)
      << (form.ControlEnabled(detail) ? "" : "  (greyed)") << "\n";
  out << PlainCaption(Caption(form, "lbOptions")) << "\n";
  for (const char* name : {"chbAddMissingVia", "chbOverrideInnerViaWithLargest", "chbGenerateTeardrops",
                           "chbGenerateRulesForThermals", "chbChangeLayerNames"})
    out << "  " << Box(form, name) << "\n";
  out << PlainCaption(Caption(form, "lbDesignRules")) << "\n";
  for (const char* name : {"chbClearanceRules", "chbRoutingRules", "chbHighSpeedRules"})
    out << "  " << Box(form, name) << "\n";
  out << "\n" << Fit(Keyed(form, "ButtonOK"), 12) << Keyed(form, "ButtonCancel") << "\n";
  out << "Map a layer with ROW LAYER (3 Mid Layer 2), click with a letter (E), more with help.\n";
  // The dialog opens with the file's own proposal: saved defaults come back only when asked for.
  if (const std::string saved = SavedDefaultsFile(); !saved.empty())
    out << "Saved defaults in " << saved << ": R (Reset To Defaults, --reset-defaults) brings them back.\n";
  return out.str();
}

bool ApplyOptionsDialogCommand(IForm& form, const std::string& input, std::string& message) {
  message.clear();
  const std::string line = Trim(input);
  if (line.empty()) return true;
  std::string first, rest;
  {
    size_t split = line.find_first_of(" \t=");
    first = Lower(line.substr(0, split));
    rest = split == std::string::npos ? "" : Trim(line.substr(split + 1));
    if (!rest.empty() && rest[0] == '=') rest = Trim(rest.substr(1));
  }
  if (first == "map") {
    const size_t split = rest.find_first_of(" \t=");
    if (split == std::string::npos) {
      message = "map needs ROW LAYER";
      return false;
    }
    std::string layer = Trim(rest.substr(split + 1));
    if (!layer.empty() && layer[0] == '=') layer = Trim(layer.substr(1));
    return MapLayer(form, rest.substr(0, split), layer, message);
  }
  if (AllDigits(first)) {
    if (rest.empty()) {
      message = "which host layer for PADS layer " + first + "? (ROW LAYER; list shows the layers)";
      return false;
    }
    return MapLayer(form, first, rest, message);
  }
  if (first == "help" || first == "?") {
    message = HelpText();
    return true;
  }
  if (first == "list") {
    message = LayerListText(form);
    return true;
  }
  if (first == "detail") return SelectDetail(form, rest, message);
  if (first == "ok") {
    if (PressOK(form, message)) return true;
    return false;
  }
  if (first == "enter") return PressGridEnter(form, message);
  if (first == "cancel" || first == "esc" || first == "escape") return Click(form, "ButtonCancel", message);
  if (first == "reset") return Click(form, "ButtonResetDefaults", message);
  if (first == "load") return Click(form, "ButtonResetToInfoFromFile", message);
  if (first.size() == 1 && std::isalpha(static_cast<unsigned char>(first[0])) && rest.empty()) {
    const char key = static_cast<char>(std::toupper(static_cast<unsigned char>(first[0])));
    for (int32_t c = 0; c < form.ControlCount(); ++c) {
      if (form.ControlVisible(c) == 0 || Accelerator(form.ControlCaption(c)) != key) continue;
      const ControlKind kind = form.ControlKindOf(c);
      if (kind == ControlKind::Label) {
        // A label's letter leads to the control it names.
        if (std::strcmp(form.ControlName(c), "lbDetailLevel") == 0) {
          message = "type: detail LEVEL (Brief, Normal, Full, Detailed)";
          return true;
        }
        form.ClickControl(c);
        message = "type: ROW LAYER to map a layer";
        return true;
      }
      if (kind == ControlKind::CheckBox || kind == ControlKind::Button) {
        if (form.ClickControl(c) != 0) return true;
        message = PlainCaption(form.ControlCaption(c)) + " is greyed";
        return false;
      }
    }
    message = std::string("no control has the letter ") + key;
    return false;
  }
  message = "unknown edit \"" + line + "\" (help lists the edits)";
  return false;
}

void RunOptionsDialogSession(IForm& form, std::istream& in, std::ostream& out) {
  const bool echo = &in == &std::cin && isatty(STDIN_FILENO) == 0;
  out << DrawOptionsDialog(form);
  std::string line;
  while (Open(form)) {
    out << "> " << std::flush;
    if (!std::getline(in, line)) {
      out << "(end of input)\n";
      std::string ignored;
      Click(form, "ButtonCancel", ignored);
      break;
    }
    if (echo) out << line << "\n";
    std::string message;
    ApplyOptionsDialogCommand(form, line, message);
    if (!Open(form)) break;
    out << DrawOptionsDialog(form);
    if (!message.empty()) out << message << (message.back() == '\n' ? "" : "\n");
  }
  out << "(dialog closed: " << (form.ModalResult() == kestrane::modal::OK ? "OK" : "Cancel") << ")\n" << std::flush;
}

}  // namespace corvane

// The host names the folder for its users' plug-in settings when it was told one.
CLIENT_EXPORT uint8_t RuntimeUI_GetSettingsFolder(char* folder) {
  const std::string& chosen = corvane::SettingsFolder();
  if (folder == nullptr || chosen.empty()) return 0;
  const size_t n = std::min<size_t>(chosen.size(), 4095);
  std::memcpy(folder, chosen.data(), n);
  folder[n] = '\0';
  return 1;
}
