#pragma once
// Scripted users for the headless host: a list of user actions (click this, check that, press Enter)
// applied to the plug-in's modal forms through their control model, in the order given.
//
// Each form takes actions from the front of the list until it closes. An action that names a control the
// form does not have is left for the next form. When its actions run out, a form is closed with its
// default button, as a user who just presses Enter would.
//
// The actions come from command-line options (see FormOptions): the built-in ones below, and any a
// dialog adds with RegisterFormOption (e.g. "--map" for the layer mapping grid).

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "hostapi/FormInterface.h"

namespace corvane {

struct FormAction {
  std::string text;     // as the user gave it, for messages
  std::string control;  // the control it needs; empty when any form can take it
  // Performs the action; answers false with a problem when the form refused it.
  std::function<bool(kestrane::IForm& form, std::string& problem)> apply;
  // Added by the host to close a form, not given by the user: its failure is the import's, not a mistake
  // of the user's arguments.
  bool implicit = false;
};

class FormScript {
 public:
  void Add(FormAction action) { actions_.push_back(std::move(action)); }
  bool Empty() const { return actions_.empty(); }
  size_t Size() const { return actions_.size(); }
  void Clear() {
    actions_.clear();
    refused_.clear();
    stopAtRefusal_ = false;
  }
  // With it, a user's action a form refuses stops the script (the command line's rule: such an action is
  // an argument error); without it, the refusal is logged and the form goes on.
  void StopAtRefusal(bool on) { stopAtRefusal_ = on; }
  // Applies the actions meant for this form; each one taken and each problem is appended to the log. A
  // user's action the form refuses is kept in Refused().
  void RunOn(kestrane::IForm& form, std::vector<std::string>& log);
  // The user's actions a form refused, each with its problem ("--map 26=Nope: no host layer ...").
  const std::vector<std::string>& Refused() const { return refused_; }
  // The user's actions no form took (each naming a control none of the forms had).
  std::vector<std::string> Untaken() const;

 private:
  std::deque<FormAction> actions_;
  std::vector<std::string> refused_;
  bool stopAtRefusal_ = false;
};

// A command-line option that makes a form action from its arguments.
struct FormOption {
  std::string name;  // "--check"
  int arguments = 0;
  std::string usage;  // "--check NAME   check the box NAME"
  // Answers the action, or nullopt with an error for bad arguments.
  std::function<std::optional<FormAction>(const std::vector<std::string>& arguments, std::string& error)> make;
};

// Adds an option (replacing one of the same name).
void RegisterFormOption(FormOption option);
const std::vector<FormOption>& FormOptions();
std::string FormOptionsUsage();

// Reads one form option at args[at]. Answers how many arguments it consumed (the option and its
// arguments), 0 when args[at] is no form option, -1 with an error for a bad one.
int ParseFormOption(const std::vector<std::string>& args, size_t at, FormScript& script, std::string& error);

// Key names: Enter, Escape, Space, Tab, F1..F12, Up, Down, Left, Right, Home, End, PageUp, PageDown,
// with any of the prefixes "Shift+", "Alt+", "Ctrl+". False for an unknown name.
bool ParseKeyName(const std::string& text, int32_t& key, int32_t& shiftState);

// A caption without its accelerator marks ("&View Report" reads "View Report").
std::string PlainCaption(const std::string& caption);

// The control of a form with that name, or (failing that) whose plain caption is that text; -1 if none.
int32_t FindControlByNameOrCaption(kestrane::IForm& form, const std::string& nameOrCaption);

}  // namespace corvane
