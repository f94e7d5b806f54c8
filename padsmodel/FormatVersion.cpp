#include "padsmodel/FormatVersion.h"

namespace kestrane {

uint8_t FormatCodeFor(const TPadsVersion& v) noexcept {
  const bool minorIs5 = v.Minor == 5 && v.MinorDigits == 1;
  switch (v.Program) {
    case PadsProgram::PadsPcb:
      return v.Major == 5 ? FormatCode::PadsPcbV5 : FormatCode::PadsPcbOther;
    case PadsProgram::Pads2000:
      if (v.Major == 3) return FormatCode::Pads2000V3;
      return v.Major == 4 ? FormatCode::Pads2000V4 : FormatCode::Pads2000Other;
    case PadsProgram::Perform:
      return v.Major == 6 ? FormatCode::PerformV6 : FormatCode::PerformOther;
    case PadsProgram::PowerPcb:
      if (v.Major == 1) return FormatCode::PowerPcbV1;
      if (v.Major == 2) return FormatCode::PowerPcbV2;
      if (v.Major == 3) return minorIs5 ? FormatCode::PowerPcbV35 : FormatCode::PowerPcbV3;
      return FormatCode::PowerPcbOther;
    case PadsProgram::None:
      break;
  }
  return FormatCode::NotRecognised;
}

}  // namespace kestrane
