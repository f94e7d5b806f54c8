#pragma once
// Turns the design model into host objects on one board. (So far it creates nothing.)

#include <cstdint>

namespace kestrane {

class TReportManager;
class TPadsFileStructure;

class TPadsTranslator {
 public:
  // Works on the given board, or on the editor's current board when the handle is 0.
  explicit TPadsTranslator(int32_t boardHandle);
  ~TPadsTranslator();
  TPadsTranslator(const TPadsTranslator&) = delete;
  TPadsTranslator& operator=(const TPadsTranslator&) = delete;

  void SetReportManager(TReportManager* manager) { report_ = manager; }
  // False when the user cancelled the options dialog.
  bool Translate(const TPadsFileStructure& design);

 private:
  int32_t boardHandle_;
  TReportManager* report_ = nullptr;
};

}  // namespace kestrane
