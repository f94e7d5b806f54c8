#include "import/FinishReport.h"

#include <fstream>

#include "import/TranslationComplete.h"
#include "report/ReportManager.h"
#include "runtime/Client.h"
#include "runtime/MessageBox.h"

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

std::string ChooseReportPath(const std::string& padsPath) {
  std::string folder = ClientReportLocation();
  if (folder.empty()) folder = FolderOf(padsPath);
#if defined(_WIN32)
  if (!folder.empty() && !IsSeparator(folder.back())) folder += '\\';
#else
  if (!folder.empty() && !IsSeparator(folder.back())) folder += '/';
#endif
  return folder + ReportFileName(padsPath);
}

}  // namespace

void SetReportFile(TReportManager& report, std::string_view path) {
  report.SetFileName(path);
  report.SetShownName(ClientExtractFileName(report.FileName()));
}

void FinishReport(TReportManager& report) {
  bool anyOn = false;
  for (int kind = 0; kind < kMessageKindCount; ++kind) anyOn = anyOn || report.Threshold(static_cast<MessageKind>(kind)) > 0;
  if (!anyOn) return;

  // A report named after a cut path, or at one, would land beside another file or over it.
  const std::string path = ChooseReportPath(report.FileName());
  if (report.FileNameCut() || path.size() > kHostPathLength) {
    runtime::ShowErrorBox(PathTooLongMessage("Cannot write the report", report.FileNameCut() ? report.FileName() + "..." : path));
    return;
  }
  report.SetReportPath(path);
  {
    // Line by line: the report is never held whole beside the messages it is made of.
    std::ofstream out(report.ReportPath(), std::ios::binary | std::ios::trunc);
    report.WriteReport(out);
  }

  const bool errors =
      report.CountMessages(MessageKind::LoadError) > 0 || report.CountMessages(MessageKind::ImportError) > 0;
  const bool warnings =
      report.CountMessages(MessageKind::LoadWarning) > 0 || report.CountMessages(MessageKind::ImportWarning) > 0;
  if (!errors && !warnings) return;

  TTranslationStatus dialog;
  dialog.SetViewReport(true);
  dialog.SetStatusText(errors ? kStatusErrors : kStatusWarnings);
  const int32_t result = dialog.ShowModalOverHost();
  if (result == modal::OK && dialog.ViewReport()) OpenDocumentInHost(report.ReportPath());
}

}  // namespace kestrane
