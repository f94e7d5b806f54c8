#pragma once
// The simulated host's user at the import options dialog ("TTranslateDialog"): command-line actions named
// after what the user sees, the closing step of a headless run, and the dialog drawn in the terminal for
// a person at the keyboard.

#include <iosfwd>
#include <string>

#include "host/client/FormScript.h"
#include "hostapi/FormInterface.h"

namespace corvane {

// The folder the host names for its users' plug-in settings (Kestrane.ini); empty leaves the choice to
// the plug-in, which then uses the user's configuration folder.
void SetSettingsFolder(std::string folder);
const std::string& SettingsFolder();
// The settings file with the user's saved defaults, where the plug-in keeps it; empty when there is none.
std::string SavedDefaultsFile();

// Adds what closes the options dialog after the scripted actions: the OK button (when its check fails,
// the unmapped layers are named and the dialog is cancelled), or, with interactive, the session at the
// terminal. A dialog already closed by an earlier action (--enter, --cancel) leaves it unused.
void CompleteOptionsDialogScript(FormScript& script, bool interactive);

// The dialog as the terminal shows it.
std::string DrawOptionsDialog(kestrane::IForm& form);

// Reads the user's edits line by line, redrawing the dialog after each, until the dialog closes; the
// end of the input cancels it.
void RunOptionsDialogSession(kestrane::IForm& form, std::istream& in, std::ostream& out);

// Applies one edit line of the session to the form; false with a message when it could not.
bool ApplyOptionsDialogCommand(kestrane::IForm& form, const std::string& line, std::string& message);

}  // namespace corvane
