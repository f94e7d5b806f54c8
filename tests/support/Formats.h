#pragma once
// The model's format for one of the historical format codes, as the reader's dialect table makes it from a
// header of that writer and release: for tests that state their cases by code.

#include <cstdint>

#include "padsmodel/FormatVersion.h"
#include "padsreader/Dialect.h"

namespace kestrane::test {

inline TPadsFormat FormatOfCode(uint8_t code) {
  struct Row {
    uint8_t code;
    PadsProgram program;
    int32_t major, minor;
  };
  static constexpr Row kRows[] = {
      {FormatCode::Pads2000Other, PadsProgram::Pads2000, 2, -1}, {FormatCode::Pads2000V3, PadsProgram::Pads2000, 3, -1},
      {FormatCode::Pads2000V4, PadsProgram::Pads2000, 4, -1},    {FormatCode::PadsPcbOther, PadsProgram::PadsPcb, -1, -1},
      {FormatCode::PadsPcbV5, PadsProgram::PadsPcb, 5, -1},      {FormatCode::PerformOther, PadsProgram::Perform, -1, -1},
      {FormatCode::PerformV6, PadsProgram::Perform, 6, -1},      {FormatCode::PowerPcbV1, PadsProgram::PowerPcb, 1, -1},
      {FormatCode::PowerPcbV2, PadsProgram::PowerPcb, 2, -1},    {FormatCode::PowerPcbV3, PadsProgram::PowerPcb, 3, -1},
      {FormatCode::PowerPcbV35, PadsProgram::PowerPcb, 3, 5},    {FormatCode::PowerPcbOther, PadsProgram::PowerPcb, 5, -1},
  };
  TPadsVersion version;
  for (const Row& row : kRows) {
    if (row.code != code) continue;
    version.Program = row.program;
    version.Major = row.major;
    version.Minor = row.minor;
    version.MinorDigits = row.minor < 0 ? 0 : 1;
  }
  return DialectOfVersion(version).Format();
}

}  // namespace kestrane::test
