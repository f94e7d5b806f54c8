// The whole reader on arbitrary bytes: the header, the dispatcher and every section grammar. Reading
// must end, whatever the bytes, without a crash, a leak or undefined behaviour.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "import/ReportManager.h"
#include "padsmodel/PadsFile.h"
#include "padsreader/PadsReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kestrane::TReportManager report;
  kestrane::TPadsFileStructure model;
  kestrane::TPADSReader reader;
  reader.SetReportManager(&report);
  reader.LoadText(model, std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.asc");
  // The report's own text is built as the report file would be.
  std::vector<std::string> lines;
  report.BuildReport(lines);
  return 0;
}
