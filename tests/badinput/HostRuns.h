#pragma once
// Running the command-line host on many inputs at once, each with a time limit, and judging one run:
// it ended by itself (no signal, no time-out), the sanitizers of an instrumented build said nothing (no
// leak, no undefined behaviour, no bad access), and the exit status and report are those expected.

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace kestrane::test {

struct HostRun {
  std::vector<std::string> args;  // after the program name
  std::chrono::seconds limit{120};
};

struct HostOutcome {
  int exitCode = -1;     // -1 when the program did not exit by itself
  int signal = 0;        // the signal that ended it, when one did
  bool timedOut = false;  // killed at the time limit
  int64_t peakKiB = 0;   // its largest resident set
  std::string out;
  std::string err;
};

// Runs every program run (the command-line host of this build), several at a time, and answers their
// outcomes in the same order. The sanitizer options of the children make leaks fatal, and an
// allocation larger than `maxAllocationMiB` a failure, so that a size read from a file shows.
std::vector<HostOutcome> RunHost(const std::vector<HostRun>& runs, int64_t maxAllocationMiB = 1024);

// What a clean run says on its standard error when a sanitizer spoke; empty when none did.
std::string SanitizerReport(const HostOutcome& outcome);

// The lines of a report file (CR LF line ends), or none when it does not exist.
std::vector<std::string> ReportLines(const std::string& path);
// The count a report gives under a heading such as "Load Errors : "; -1 when the heading is missing.
int ReportCount(const std::vector<std::string>& lines, const std::string& heading);
// The exit code of an import that succeeded with this report: 3 when it lists load or import errors, else 0.
int ImportedExitCode(const std::vector<std::string>& reportLines);
// Exit 0 or 3: the import succeeded (with or without errors in its report).
inline bool Imported(int exitCode) { return exitCode == 0 || exitCode == 3; }

}  // namespace kestrane::test
