#pragma once
// What the host's command line tells a user about an import: why an input could not be imported (read
// from what the host itself sees: the file's first line and the report the plug-in wrote) and the
// figures of the result line.
#include <cstddef>
#include <string>

namespace corvane {

// What the first line of a file says it is.
struct HeaderReading {
  enum class Kind { NotPads, Netlist, Layout };
  Kind kind = Kind::NotPads;
  std::string program;  // "POWERPCB", "PADS-PCB", ... as the header writes it
  std::string version;  // "V9.5"; empty when the header carries none
  std::string firstLine;
};

// Reads the first line of a file and, when it is a layout header, the first section that follows: a file
// whose first section is a netlist's (parts, nets, connections) reads as a netlist.
HeaderReading ReadHeader(const std::string& file);

// The counts the report lists in its head ("Load Errors : 5").
struct ReportCounts {
  bool read = false;
  long loadErrors = 0, importErrors = 0, loadWarnings = 0, importWarnings = 0;
  std::string firstLoadError;  // the first load error's text, its lines joined by spaces
  long Errors() const { return loadErrors + importErrors; }
  long Warnings() const { return loadWarnings + importWarnings; }
};
ReportCounts ReadReportCounts(const std::string& reportPath);

// The releases the plug-in reads, as its load error for an unsupported version lists them; empty when the
// text lists none.
std::string ReleasesRead(const std::string& loadError);

// Why FILE, which the plug-in did not import, could not be imported: one line naming the file.
std::string FailureLine(const std::string& file, const HeaderReading& header, bool recognised,
                        const ReportCounts& counts);

}  // namespace corvane
