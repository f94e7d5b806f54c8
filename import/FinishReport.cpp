// Writing the translation report and showing the status dialog at the end of an import.
//
// The report goes where the host wants reports: the folder of the client's focused project (or that
// folder itself when the project path names one). A host that offers no place gets the report beside the
// PADS file. Its name is the PADS file's name with the extension replaced by ".rep" ("board.asc" gives
// "board.rep"; a name without a stem gives "Kestrane.rep").

#include <fstream>

#include "import/ReportManager.h"
#include "import/TranslationComplete.h"
#include "server/Client.h"

namespace kestrane {
namespace {

inline constexpr const char* kStatusErrors = "Errors occured during translation";
inline constexpr const char* kStatusWarnings = "Translation Complete, Warnings Found";

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

std::string ReportFileName(const std::string& padsPath) {
  size_t start = padsPath.size();
  while (start > 0 && !IsSeparator(padsPath[start - 1])) --start;
  std::string name = padsPath.substr(start);
  const size_t dot = name.find_last_of('.');
  if (dot != std::string::npos) name.resize(dot);
  if (name.empty()) name = "Kestrane";
  return name + ".rep";
}

std::string FolderOf(const std::string& path) {
  size_t end = path.size();
  while (end > 0 && !IsSeparator(path[end - 1])) --end;
  return path.substr(0, end);
}

}  // namespace

std::string TReportManager::ChooseReportPath() const {
  std::string folder = ClientReportLocation();
  if (folder.empty()) folder = FolderOf(fileName_);
#if defined(_WIN32)
  if (!folder.empty() && !IsSeparator(folder.back())) folder += '\\';
#else
  if (!folder.empty() && !IsSeparator(folder.back())) folder += '/';
#endif
  return folder + ReportFileName(fileName_);
}

void TReportManager::FinishReport() {
  bool anyOn = false;
  for (DetailLevel t : thresholds_) anyOn = anyOn || t > 0;
  if (!anyOn) return;

  reportPath_ = ChooseReportPath();
  {
    std::string text;
    BuildReportText(text);
    std::ofstream out(reportPath_, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
  }

  const bool errors = CountMessages(MessageKind::LoadError) > 0 || CountMessages(MessageKind::ImportError) > 0;
  const bool warnings =
      CountMessages(MessageKind::LoadWarning) > 0 || CountMessages(MessageKind::ImportWarning) > 0;
  if (!errors && !warnings) return;

  TTranslationStatus dialog;
  dialog.SetViewReport(true);
  dialog.SetStatusText(errors ? kStatusErrors : kStatusWarnings);
  const int32_t result = dialog.ShowModalOverHost();
  if (result == modal::OK && dialog.ViewReport()) OpenDocumentInHost(reportPath_);
}

}  // namespace kestrane
