#pragma once
// The report's two ends in the pipeline, where the host is known: naming the PADS file as the host names
// it, and writing the report and showing the status dialog at the end of an import.
//
// The report goes where the host wants reports: the folder of the client's focused project (or that
// folder itself when the project path names one). A host that offers no place gets the report beside the
// PADS file. Its name is the PADS file's name with the extension replaced by ".rep" ("board.asc" gives
// "board.rep"; a name without a stem gives "Kestrane.rep").

#include <string_view>

namespace kestrane {

class TReportManager;

// Records the PADS file's path in the report and the name its header shows, as the host extracts it.
void SetReportFile(TReportManager& report, std::string_view path);

// Writes the report file (when any list is switched on) and shows the status dialog when errors or
// warnings were counted.
void FinishReport(TReportManager& report);

}  // namespace kestrane
