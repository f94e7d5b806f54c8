#pragma once
// Reads one PADS ASCII file into the design model. (So far it only opens the file.)

#include <string_view>

namespace kestrane {

class TReportManager;
class TPadsFileStructure;

class TPADSReader {
 public:
  // Stores the manager and clears its messages, so that a report only holds one import.
  void SetReportManager(TReportManager* manager);
  // True when the file could be opened, whatever its content.
  bool Load(TPadsFileStructure& structure, std::string_view fileName);

 private:
  TReportManager* report_ = nullptr;
};

}  // namespace kestrane
