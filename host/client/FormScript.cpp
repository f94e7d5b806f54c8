#include "host/client/FormScript.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>

namespace corvane {
namespace {

using kestrane::ControlKind;
using kestrane::IForm;

std::vector<FormOption>& Options();

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Splits "NAME=VALUE"; false when there is no "=".
bool SplitAssignment(const std::string& text, std::string& name, std::string& value) {
  const size_t eq = text.find('=');
  if (eq == std::string::npos) return false;
  name = text.substr(0, eq);
  value = text.substr(eq + 1);
  return !name.empty();
}

FormAction ControlAction(std::string text, std::string control,
                         std::function<bool(IForm&, int32_t, std::string&)> body) {
  FormAction action;
  action.text = std::move(text);
  action.control = control;
  action.apply = [control, body = std::move(body)](IForm& form, std::string& problem) {
    const int32_t c = FindControlByNameOrCaption(form, control);
    if (c < 0) {
      problem = "no control " + control;
      return false;
    }
    return body(form, c, problem);
  };
  return action;
}

bool Refused(std::string& problem, IForm& form, int32_t c, const char* what) {
  problem = std::string(form.ControlName(c)) + " " + what;
  return false;
}

std::optional<FormAction> MakeCheck(const std::vector<std::string>& a, bool checked) {
  const std::string text = (checked ? "--check " : "--uncheck ") + a[0];
  return ControlAction(text, a[0], [checked](IForm& form, int32_t c, std::string& problem) {
    if (form.ControlKindOf(c) != ControlKind::CheckBox) return Refused(problem, form, c, "is no check box");
    if ((form.ControlChecked(c) != 0) == checked) return true;
    if (form.ClickControl(c) == 0) return Refused(problem, form, c, "is disabled or hidden");
    return true;
  });
}

void RegisterBuiltIns(std::vector<FormOption>& all) {
  all.push_back({"--click", 1, "--click NAME          click the control NAME (a name or a caption)",
                 [](const std::vector<std::string>& a, std::string&) -> std::optional<FormAction> {
                   return ControlAction("--click " + a[0], a[0], [](IForm& form, int32_t c, std::string& problem) {
                     if (form.ClickControl(c) == 0) return Refused(problem, form, c, "is disabled or hidden");
                     return true;
                   });
                 }});
  all.push_back({"--check", 1, "--check NAME          check the box NAME",
                 [](const std::vector<std::string>& a, std::string&) { return MakeCheck(a, true); }});
  all.push_back({"--uncheck", 1, "--uncheck NAME        clear the box NAME",
                 [](const std::vector<std::string>& a, std::string&) { return MakeCheck(a, false); }});
  all.push_back({"--focus", 1, "--focus NAME          give the focus to NAME",
                 [](const std::vector<std::string>& a, std::string&) -> std::optional<FormAction> {
                   return ControlAction("--focus " + a[0], a[0], [](IForm& form, int32_t c, std::string& problem) {
                     if (form.FocusControl(c) == 0) return Refused(problem, form, c, "cannot take the focus");
                     return true;
                   });
                 }});
  all.push_back({"--select", 1, "--select NAME=ITEM    choose ITEM (its text, or #INDEX) in the list NAME",
                 [](const std::vector<std::string>& a, std::string& error) -> std::optional<FormAction> {
                   std::string name, item;
                   if (!SplitAssignment(a[0], name, item)) {
                     error = "--select needs NAME=ITEM";
                     return std::nullopt;
                   }
                   return ControlAction("--select " + a[0], name, [item](IForm& form, int32_t c, std::string& problem) {
                     int32_t index = -1;
                     if (item.size() > 1 && item[0] == '#' &&
                         std::all_of(item.begin() + 1, item.end(), [](char ch) { return ch >= '0' && ch <= '9'; })) {
                       index = static_cast<int32_t>(std::min<size_t>(std::stoul(item.substr(1, 9)), INT32_MAX));
                     } else {
                       for (int32_t i = 0; i < form.ItemCount(c); ++i)
                         if (item == form.Item(c, i)) index = i;
                     }
                     if (index < 0 || index >= form.ItemCount(c)) return Refused(problem, form, c, ("has no item " + item).c_str());
                     if (form.SelectItem(c, index) == 0) return Refused(problem, form, c, "is disabled or hidden");
                     return true;
                   });
                 }});
  all.push_back({"--text", 1, "--text NAME=TEXT      type TEXT into the edit NAME",
                 [](const std::vector<std::string>& a, std::string& error) -> std::optional<FormAction> {
                   std::string name, text;
                   if (!SplitAssignment(a[0], name, text)) {
                     error = "--text needs NAME=TEXT";
                     return std::nullopt;
                   }
                   return ControlAction("--text " + a[0], name, [text](IForm& form, int32_t c, std::string& problem) {
                     if (form.SetControlText(c, text.c_str()) == 0) return Refused(problem, form, c, "takes no text");
                     return true;
                   });
                 }});
  all.push_back({"--cell", 1, "--cell NAME=COL,ROW   click the cell of the grid NAME (from 0)",
                 [](const std::vector<std::string>& a, std::string& error) -> std::optional<FormAction> {
                   std::string name, where;
                   int col = -1, row = -1;
                   char tail = 0;
                   if (!SplitAssignment(a[0], name, where) || std::sscanf(where.c_str(), "%d,%d%c", &col, &row, &tail) != 2) {
                     error = "--cell needs NAME=COL,ROW";
                     return std::nullopt;
                   }
                   return ControlAction("--cell " + a[0], name, [col, row](IForm& form, int32_t c, std::string& problem) {
                     if (form.SelectCell(c, col, row) == 0) return Refused(problem, form, c, "has no such cell");
                     return true;
                   });
                 }});
  auto keyOption = [](std::string optionText, int32_t key, int32_t shiftState) {
    FormAction action;
    action.text = std::move(optionText);
    action.apply = [key, shiftState](IForm& form, std::string& problem) {
      if (form.KeyDown(key, shiftState) != 0) return true;
      problem = "the form took no key";
      return false;
    };
    return action;
  };
  all.push_back({"--key", 1, "--key KEY             press KEY (Enter, Escape, Space, Tab, F4, Alt+Down, ...)",
                 [keyOption](const std::vector<std::string>& a, std::string& error) -> std::optional<FormAction> {
                   int32_t key = 0, shiftState = 0;
                   if (!ParseKeyName(a[0], key, shiftState)) {
                     error = "unknown key " + a[0];
                     return std::nullopt;
                   }
                   return keyOption("--key " + a[0], key, shiftState);
                 }});
  all.push_back({"--enter", 0, "--enter               press Enter",
                 [keyOption](const std::vector<std::string>&, std::string&) -> std::optional<FormAction> {
                   return keyOption("--enter", kestrane::keys::Enter, 0);
                 }});
  all.push_back({"--cancel", 0, "--cancel              press Escape",
                 [keyOption](const std::vector<std::string>&, std::string&) -> std::optional<FormAction> {
                   return keyOption("--cancel", kestrane::keys::Escape, 0);
                 }});
}

std::vector<FormOption>& Options() {
  static std::vector<FormOption> all = [] {
    std::vector<FormOption> v;
    RegisterBuiltIns(v);
    return v;
  }();
  return all;
}

}  // namespace

void FormScript::RunOn(IForm& form, std::vector<std::string>& log) {
  while (!actions_.empty() && form.ModalResult() == kestrane::modal::None) {
    const FormAction& next = actions_.front();
    if (!next.control.empty() && FindControlByNameOrCaption(form, next.control) < 0) return;  // a later form's
    const FormAction action = next;
    actions_.pop_front();
    std::string problem;
    if (action.apply(form, problem)) {
      log.push_back(action.text);
      continue;
    }
    log.push_back(action.text + ": " + problem);
    if (!action.implicit) {
      refused_.push_back(action.text + ": " + problem);
      if (stopAtRefusal_) return;
    }
  }
}

std::vector<std::string> FormScript::Untaken() const {
  std::vector<std::string> out;
  for (const FormAction& action : actions_)
    if (!action.implicit)
      out.push_back(action.text + ": no form of the import has a control " +
                    (action.control.empty() ? std::string("for it") : action.control));
  return out;
}

void RegisterFormOption(FormOption option) {
  auto& all = Options();
  for (FormOption& existing : all)
    if (existing.name == option.name) {
      existing = std::move(option);
      return;
    }
  all.push_back(std::move(option));
}

const std::vector<FormOption>& FormOptions() { return Options(); }

std::string FormOptionsUsage() {
  std::string out;
  for (const FormOption& option : Options()) out += "  " + option.usage + "\n";
  return out;
}

int ParseFormOption(const std::vector<std::string>& args, size_t at, FormScript& script, std::string& error) {
  if (at >= args.size()) return 0;
  for (const FormOption& option : Options()) {
    if (args[at] != option.name) continue;
    if (at + static_cast<size_t>(option.arguments) >= args.size()) {
      error = option.name + " needs " + std::to_string(option.arguments) + " argument(s)";
      return -1;
    }
    const std::vector<std::string> arguments(args.begin() + static_cast<std::ptrdiff_t>(at + 1),
                                             args.begin() + static_cast<std::ptrdiff_t>(at + 1 + static_cast<size_t>(option.arguments)));
    std::optional<FormAction> action = option.make(arguments, error);
    if (!action) return -1;
    script.Add(std::move(*action));
    return 1 + option.arguments;
  }
  return 0;
}

bool ParseKeyName(const std::string& text, int32_t& key, int32_t& shiftState) {
  shiftState = 0;
  std::string rest = Lower(text);
  for (;;) {
    if (rest.rfind("shift+", 0) == 0) {
      shiftState |= kestrane::shift::Shift;
      rest = rest.substr(6);
    } else if (rest.rfind("alt+", 0) == 0) {
      shiftState |= kestrane::shift::Alt;
      rest = rest.substr(4);
    } else if (rest.rfind("ctrl+", 0) == 0) {
      shiftState |= kestrane::shift::Ctrl;
      rest = rest.substr(5);
    } else {
      break;
    }
  }
  using namespace kestrane::keys;
  static const std::pair<const char*, int32_t> kNames[] = {
      {"enter", Enter}, {"return", Enter}, {"escape", Escape}, {"esc", Escape}, {"space", Space},
      {"tab", Tab},     {"up", Up},        {"down", Down},     {"left", Left},  {"right", Right},
      {"home", Home},   {"end", End},      {"pageup", PageUp}, {"pagedown", PageDown},
  };
  for (const auto& [name, code] : kNames)
    if (rest == name) {
      key = code;
      return true;
    }
  if (rest.size() >= 2 && rest.size() <= 3 && rest[0] == 'f') {
    const int n = std::atoi(rest.c_str() + 1);
    if (n >= 1 && n <= 12) {
      key = F1 + n - 1;
      return true;
    }
  }
  return false;
}

std::string PlainCaption(const std::string& caption) {
  std::string out;
  for (size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&') {
      if (i + 1 < caption.size() && caption[i + 1] == '&') {
        out += '&';
        ++i;
      }
      continue;
    }
    out += caption[i];
  }
  return out;
}

int32_t FindControlByNameOrCaption(IForm& form, const std::string& nameOrCaption) {
  const int32_t byName = form.FindControl(nameOrCaption.c_str());
  if (byName >= 0) return byName;
  for (int32_t c = 0; c < form.ControlCount(); ++c)
    if (PlainCaption(form.ControlCaption(c)) == nameOrCaption) return c;
  return -1;
}

}  // namespace corvane
