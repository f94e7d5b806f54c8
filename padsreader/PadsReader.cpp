#include "padsreader/PadsReader.h"

#include <fstream>
#include <string>

#include "import/ReportManager.h"
#include "padsmodel/PadsFile.h"

namespace kestrane {

void TPADSReader::SetReportManager(TReportManager* manager) {
  report_ = manager;
  if (report_ != nullptr) report_->ClearMessages();
}

bool TPADSReader::Load(TPadsFileStructure& structure, std::string_view fileName) {
  std::ifstream file;
  if (!fileName.empty()) file.open(std::string(fileName), std::ios::binary);
  if (fileName.empty() || !file) {
    if (report_ != nullptr) report_->AddLoadError(std::string("Error opening file: ") + std::string(fileName), 1);
    return false;
  }
  structure.FileName = std::string(fileName);
  return true;
}

}  // namespace kestrane
