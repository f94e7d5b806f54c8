#include "host/client/CommandLine.h"

#include <cstdio>

#include "host/client/Host.h"
#include "host/client/OptionsDialogDriver.h"
#include "host/editor/Logs.h"

namespace corvane {

int ParseCommonOption(const std::vector<std::string>& args, std::size_t at, CommonOptions& options,
                      std::string& error) {
  const std::string& arg = args[at];
  HostSettings& settings = Settings();
  auto valueOf = [&](const char* what) -> const std::string* {
    if (at + 1 >= args.size() || args[at + 1].empty()) {
      error = arg + " takes one " + what;
      return nullptr;
    }
    return &args[at + 1];
  };
  if (arg == "-o" || arg == "--out") {
    const std::string* value = valueOf("DIR");
    if (value == nullptr) return -1;
    if (options.haveOut) {
      error = arg + " is given twice";
      return -1;
    }
    options.out = *value;
    options.haveOut = true;
    return 2;
  }
  if (arg == "--settings-dir") {
    const std::string* value = valueOf("DIR");
    if (value == nullptr) return -1;
    SetSettingsFolder(*value);
    return 2;
  }
  if (arg == "-h" || arg == "--help") options.help = true;
  else if (arg == "-v" || arg == "--verbose") options.verbose = true;
  else if (arg == "-q" || arg == "--quiet") options.quiet = true;
  else if (arg == "--no-json") options.noJson = true;
  else if (arg == "--no-svg") options.noSvg = true;
  else if (arg == "--view-report") settings.viewReport = true;
  else if (arg == "--interactive") settings.interactive = true;
  else return 0;
  if (options.verbose && options.quiet) {
    error = "--verbose and --quiet exclude each other";
    return -1;
  }
  return 1;
}

void ApplyToHost(const CommonOptions& options) {
  Settings().echo = options.verbose;
  Settings().refusalCancels = true;
  Script().StopAtRefusal(true);
  harnix::SetProgressOutput(!options.quiet);
}

std::string CommonOptionsHelp() {
  return "  -o, --out DIR    where the report, board.json and board.svg are written (default ./<file stem>-import/)\n"
         "  --no-json        do not write board.json\n"
         "  --no-svg         do not write board.svg\n"
         "  -v, --verbose    also show the forms and messages of the import, as the host draws them\n"
         "  -q, --quiet      print only the result line (no progress)\n"
         "  --view-report    when the report is opened in the host, print its path and contents\n"
         "  --interactive    ask for form actions on standard input when the scripted ones run out\n"
         "                   (the options dialog is drawn in the terminal and edited line by line)\n"
         "  --settings-dir DIR  keep the plug-in's settings (Kestrane.ini) in DIR instead of the user's\n"
         "                   configuration folder\n";
}

int ArgumentError(const std::string& problem) {
  std::fprintf(stderr, "kestrane: %s\ntry 'kestrane --help'\n", problem.c_str());
  return kExitUsage;
}

}  // namespace corvane
