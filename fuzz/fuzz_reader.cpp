// The whole reader on arbitrary bytes: the header, the dispatcher and every section grammar. Reading
// must end, whatever the bytes, without a crash, a leak or undefined behaviour.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "report/ReportManager.h"
#include "padsmodel/PadsFile.h"
#include "padsreader/PadsReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kestrane::TReportManager report;
  kestrane::TPadsFileStructure model;
  kestrane::TPADSReader reader;
  reader.SetReportManager(&report);
  reader.LoadText(model, std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.asc");
  // Messages grow with the text, never with a count read from it: a loop that reports without reading
  // would fill the memory from a few bytes.
  size_t messages = 0;
  for (kestrane::MessageKind kind :
       {kestrane::MessageKind::LoadEvent, kestrane::MessageKind::LoadWarning, kestrane::MessageKind::LoadError})
    messages += report.ListSize(kind);
  if (messages > 16 * size + 256) std::abort();
  // The report's own text is built as the report file would be.
  std::vector<std::string> lines;
  report.BuildReport(lines);
  return 0;
}
