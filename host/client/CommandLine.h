#pragma once
// What the subcommands of the host's command line share: the options every one of them takes, the exit
// codes and the one-line argument error.
#include <cstddef>
#include <string>
#include <vector>

namespace corvane {

inline constexpr int kExitImported = 0;     // imported, no load or import errors
inline constexpr int kExitFailed = 1;       // failed, cancelled, or an output not written
inline constexpr int kExitUsage = 2;        // wrong arguments
inline constexpr int kExitWithErrors = 3;   // imported, but the report lists errors

struct CommonOptions {
  std::string out;
  bool haveOut = false;
  bool verbose = false;  // echo the forms, message boxes and documents
  bool quiet = false;    // only the result line
  bool help = false;
  bool noJson = false;
  bool noSvg = false;
};

// Reads one of the shared options at args[at] into `options` (and the host's settings). Answers how many
// arguments it took, 0 when args[at] is none of them, -1 with an error for a bad one.
int ParseCommonOption(const std::vector<std::string>& args, std::size_t at, CommonOptions& options,
                      std::string& error);
// Makes the host as talkative as the options ask (echo with -v, no progress with -q) and makes a form
// cancel on a scripted action it refuses.
void ApplyToHost(const CommonOptions& options);
// Their lines of the usage text.
std::string CommonOptionsHelp();

// "kestrane: PROBLEM" and how to get help, on standard error; answers kExitUsage.
int ArgumentError(const std::string& problem);

}  // namespace corvane
