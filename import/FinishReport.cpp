#include <fstream>

#include "import/ReportManager.h"

namespace kestrane {

std::string TReportManager::ChooseReportPath() const {
  std::string folder = fileName_;
  const size_t slash = folder.find_last_of("/\\");
  folder = slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);
  return folder + "Kestrane-Import.rep";
}

void TReportManager::FinishReport() {
  bool anyOn = false;
  for (DetailLevel t : thresholds_) anyOn = anyOn || t > 0;
  if (!anyOn) return;
  reportPath_ = ChooseReportPath();
  std::vector<std::string> lines;
  BuildReport(lines);
  std::ofstream out(reportPath_, std::ios::binary | std::ios::trunc);
  for (const std::string& line : lines) out << line << "\r\n";
}

}  // namespace kestrane
