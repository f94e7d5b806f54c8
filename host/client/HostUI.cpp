// The host runtime's user interface, headless: modal forms are run by the scripted user (or, with
// --interactive, by the person at the terminal), message boxes are printed on standard error.
#include <cstdio>
#include <iostream>
#include <string>

#include "host/client/HostState.h"
#include "hostapi/FormInterface.h"

namespace corvane {
namespace detail {

using kestrane::ControlKind;
using kestrane::IForm;

State& TheState() {
  static State state;
  return state;
}

void Echo(const std::string& line) {
  if (!TheState().settings.echo) return;
  std::fprintf(stderr, "%s\n", line.c_str());
}

namespace {

// Carriage returns separate the lines of a runtime text.
std::string Printable(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      out += '\n';
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

const char* ResultName(int32_t result) {
  switch (result) {
    case kestrane::modal::OK:
      return "OK";
    case kestrane::modal::Cancel:
      return "Cancel";
    default:
      return "none";
  }
}

std::vector<std::string> Summary(IForm& form) {
  std::vector<std::string> lines;
  for (int32_t c = 0; c < form.ControlCount(); ++c) {
    if (form.ControlVisible(c) == 0) continue;
    const std::string caption = PlainCaption(form.ControlCaption(c));
    switch (form.ControlKindOf(c)) {
      case ControlKind::Label:
        if (!caption.empty()) lines.push_back(caption);
        break;
      case ControlKind::CheckBox:
        lines.push_back(std::string(form.ControlChecked(c) ? "[x] " : "[ ] ") + caption +
                        (form.ControlEnabled(c) ? "" : " (greyed)"));
        break;
      case ControlKind::ComboBox:
        lines.push_back(std::string(form.ControlName(c)) + ": " + caption);
        break;
      default:
        break;
    }
  }
  return lines;
}

const char* KindName(ControlKind kind) {
  switch (kind) {
    case ControlKind::Label: return "label";
    case ControlKind::Button: return "button";
    case ControlKind::CheckBox: return "check box";
    case ControlKind::ComboBox: return "list";
    case ControlKind::Edit: return "edit";
    case ControlKind::RichEdit: return "text";
    case ControlKind::StringGrid: return "grid";
    case ControlKind::Panel: return "panel";
    case ControlKind::PageControl: return "pages";
    case ControlKind::TabSheet: return "page";
    case ControlKind::Bevel: return "line";
    case ControlKind::ListBox: return "list box";
    default: return "control";
  }
}

void PrintState(IForm& form) {
  std::fprintf(stderr, "form \"%s\" (%s)\n", form.FormCaption(), form.FormClassName());
  for (int32_t c = 0; c < form.ControlCount(); ++c) {
    if (form.ControlVisible(c) == 0) continue;
    std::fprintf(stderr, "  %s%s (%s) \"%s\"%s%s\n", c == form.FocusedControl() ? "*" : " ", form.ControlName(c),
                 KindName(form.ControlKindOf(c)), form.ControlCaption(c),
                 form.ControlEnabled(c) ? "" : " (disabled)",
                 form.ControlKindOf(c) == ControlKind::CheckBox ? (form.ControlChecked(c) ? " checked" : " unchecked")
                                                                 : "");
  }
  std::fprintf(stderr, "actions:\n%s  (an empty line presses the default button)\n> ", FormOptionsUsage().c_str());
}

// Splits a line into words; double quotes group words ("--select cmbDetailLevel=Full").
std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::string word;
  bool quoted = false, any = false;
  for (char c : line) {
    if (c == '"') {
      quoted = !quoted;
      any = true;
    } else if (!quoted && (c == ' ' || c == '\t')) {
      if (any) words.push_back(word);
      word.clear();
      any = false;
    } else {
      word += c;
      any = true;
    }
  }
  if (any) words.push_back(word);
  return words;
}

void RunInteractively(IForm& form, FormRecord& record) {
  std::string line;
  while (form.ModalResult() == kestrane::modal::None) {
    PrintState(form);
    if (!std::getline(std::cin, line)) return;
    const std::vector<std::string> words = Words(line);
    if (words.empty()) return;
    FormScript once;
    for (size_t at = 0; at < words.size();) {
      std::string error;
      const int used = ParseFormOption(words, at, once, error);
      if (used <= 0) {
        std::fprintf(stderr, "%s\n", used < 0 ? error.c_str() : ("unknown action " + words[at]).c_str());
        break;
      }
      at += static_cast<size_t>(used);
    }
    once.RunOn(form, record.actions);
  }
}

}  // namespace

int32_t RunModalForm(IForm* form, int32_t parentWindow) {
  if (form == nullptr) return kestrane::modal::None;
  State& state = TheState();
  FormRecord record;
  record.className = form->FormClassName();
  record.caption = form->FormCaption();
  record.parentWindow = parentWindow;

  form->Activate();
  const std::size_t refusedBefore = state.script.Refused().size();
  state.script.RunOn(*form, record.actions);
  const bool refused = state.script.Refused().size() > refusedBefore;
  if (refused && state.settings.refusalCancels && form->ModalResult() == kestrane::modal::None) {
    // A scripted action that cannot be applied is the user's mistake: the form is cancelled, so that an
    // options dialog imports nothing with choices the user did not mean.
    const int32_t button = form->CancelButton();
    if (button >= 0 && form->ClickControl(button) != 0) record.actions.push_back("(cancel button)");
  }
  if (form->ModalResult() == kestrane::modal::None && state.settings.interactive) RunInteractively(*form, record);
  if (form->ModalResult() == kestrane::modal::None) {
    const int32_t button = form->DefaultButton();
    if (button >= 0 && form->ClickControl(button) != 0) record.actions.push_back("(default button)");
  }
  if (form->ModalResult() == kestrane::modal::None) {
    // A headless user cannot leave a form open: what the default button did not close is cancelled.
    const int32_t button = form->CancelButton();
    if (button >= 0 && form->ClickControl(button) != 0) record.actions.push_back("(cancel button)");
  }
  record.result = form->ModalResult();
  record.summary = Summary(*form);
  // A user who cancelled the import is asked nothing more: the forms that follow take their default.
  if (record.result == kestrane::modal::Cancel && record.className == "TTranslateDialog")
    state.settings.interactive = false;

  Echo("form \"" + record.caption + "\" closed: " + std::to_string(record.result) + " (" + ResultName(record.result) + ")");
  for (const std::string& action : record.actions) Echo("  action: " + action);
  for (const std::string& line : record.summary) Echo("  " + line);
  state.forms.push_back(std::move(record));
  return form->ModalResult();
}

}  // namespace detail

HostSettings& Settings() { return detail::TheState().settings; }
FormScript& Script() { return detail::TheState().script; }
const std::vector<FormRecord>& FormLog() { return detail::TheState().forms; }
const std::vector<MessageBoxRecord>& MessageBoxLog() { return detail::TheState().boxes; }
const std::vector<std::string>& ClientLog() { return detail::TheState().clientLog; }

void ResetHost() {
  detail::State& state = detail::TheState();
  state.settings = HostSettings{};
  state.script.Clear();
  state.forms.clear();
  state.boxes.clear();
  state.clientLog.clear();
  detail::ResetDocuments();
}

}  // namespace corvane

CLIENT_EXPORT void RuntimeUI_ProcessMessages() {}

CLIENT_EXPORT void RuntimeUI_SetWaitCursor(uint8_t) {}

CLIENT_EXPORT int32_t RuntimeUI_RunModalForm(kestrane::IForm* form, int32_t parentWindow) {
  return corvane::detail::RunModalForm(form, parentWindow);
}

CLIENT_EXPORT void RuntimeUI_MessageBox(const char* caption, const char* text) {
  corvane::MessageBoxRecord box{caption != nullptr ? caption : "", text != nullptr ? text : ""};
  corvane::detail::Echo(box.caption + ": " + corvane::detail::Printable(box.text));
  corvane::detail::TheState().boxes.push_back(std::move(box));
}
