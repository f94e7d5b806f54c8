#pragma once
// Which program and release wrote a PADS file, and what that means for the grammars.
//
// The header gives a program word and a version word; both are kept parsed (TPadsVersion) beside the
// historical one-byte code (FormatVersion of the root), and every grammar asks TFormatLayout, never
// the code, which layout a record has. A later release that changes a layout gets a new field here.

#include <cstdint>

#include "padsmodel/PadsItem.h"

namespace kestrane {

enum class PadsProgram : uint8_t { None = 0, Pads2000, PadsPcb, Perform, PowerPcb };

// The version word of the header, "V3.5" as major 3, minor 5. Major is -1 when no version was given;
// Minor is -1 when the version has no minor part. MinorDigits keeps how the minor was written, so that
// "V3.05" is not taken for "V3.5".
struct TPadsVersion {
  PadsProgram Program = PadsProgram::None;
  int32_t Major = -1;
  int32_t Minor = -1;
  uint8_t MinorDigits = 0;

  bool operator==(const TPadsVersion&) const = default;
};

// The FormatVersion codes. 8 to 10 are never set.
struct FormatCode {
  enum : uint8_t {
    NotRecognised = 0,
    Pads2000Other = 1,
    Pads2000V3 = 2,
    Pads2000V4 = 3,
    PadsPcbOther = 4,
    PadsPcbV5 = 5,
    PerformOther = 6,
    PerformV6 = 7,
    PowerPcbV1 = 11,  // V1 and V1.5
    PowerPcbV2 = 12,
    PowerPcbV3 = 13,
    PowerPcbV35 = 14,
    PowerPcbOther = 15,  // V4 and later
  };
};

// The code of a parsed version: a release the table does not know keeps its program's "other" code.
uint8_t FormatCodeFor(const TPadsVersion& version) noexcept;

// The layout decisions, worked out from the code (and, for releases to come, from the parsed version).
struct TFormatLayout {
  // PADS2000 and PADS-PCB: via definitions among the decals, arc corners with seven values.
  bool ViasAmongDecals = false;
  bool SevenValueArcCorners = false;
  // PowerPCB V3 and later: the decal header without the three unused numbers and with a label count,
  // labels behind decals, parts and jumpers, the reuse suffix, justification words, text content on the
  // record line, keep-out pieces on ALL and INNER, and a part line without its designator position.
  bool DecalHeaderV3 = false;
  bool HasLabels = false;
  bool HasReuseSuffix = false;
  bool HasJustification = false;
  bool TextContentOnRecordLine = false;
  bool KeepoutOnAllOrInner = false;
  bool RefDesFromLabels = false;
  bool PartLineHasLabelPosition = true;
  bool JumperHasLabelCount = false;
};

constexpr TFormatLayout LayoutOf(uint8_t code, const TPadsVersion& /*version*/ = {}) noexcept {
  TFormatLayout layout;
  const bool oldWriter = code < FormatCode::PerformOther;     // PADS2000, PADS-PCB
  const bool v3OrLater = code >= FormatCode::PowerPcbV3;      // PowerPCB V3 and later
  layout.ViasAmongDecals = oldWriter;
  layout.SevenValueArcCorners = oldWriter;
  layout.DecalHeaderV3 = v3OrLater;
  layout.HasLabels = v3OrLater;
  layout.HasReuseSuffix = v3OrLater;
  layout.HasJustification = v3OrLater;
  layout.TextContentOnRecordLine = v3OrLater;
  layout.KeepoutOnAllOrInner = v3OrLater;
  layout.RefDesFromLabels = v3OrLater;
  layout.PartLineHasLabelPosition = !v3OrLater;
  layout.JumperHasLabelCount = v3OrLater;
  return layout;
}

// The layers a format numbers: every format read so far has the space of 30.
constexpr TPadsLayerSpace LayerSpaceOf(uint8_t /*code*/, const TPadsVersion& /*version*/ = {}) noexcept {
  return TPadsLayerSpace(TPadsLayerSpace::Classic);
}

}  // namespace kestrane
