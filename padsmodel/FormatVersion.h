#pragma once
// Which program and release wrote a PADS file, as the model keeps it: the header's version word parsed
// (TPadsVersion), the historical one-byte code (FormatVersion of the root), the layouts of the grammars up
// to V3.5 and the file's layer space. The reader's dialect table (padsreader/Dialect.h) is the one place
// that works them out from a header; the model and the translator only read them.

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

// The layout decisions of the grammars up to PowerPCB V3.5. The defaults are those of a file whose writer
// was not recognised (a model built by hand, or one no header was read for).
struct TFormatLayout {
  // PADS2000 and PADS-PCB: via definitions among the decals, arc corners with seven values.
  bool ViasAmongDecals = true;
  bool SevenValueArcCorners = true;
  // PADS2000 wrote a part's contents in the file's units, whatever units its decal declares.
  bool PartContentsInFileUnits = true;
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

  // ---- The releases after V3.5 (PowerPCB V4 on): route corners, pours, texts.
  // Route corners: layer 0 marks a stretch not routed or a hop through a plane, a code of its own ends
  // each connection at its pad, and a layer change at one place stands for a via whether or not it names
  // one.
  bool LaterRouteCorners = false;
  // A pour is drawn as its writer filled it: the width of its pieces is the width of its hatch lines, and
  // its header's hatch grid (-1 or none: the file's) and fill order count.
  bool PourOwnHatch = false;
  // Texts hold the bytes of the writer's code page (GBK, Latin-1 ...), not only ASCII.
  bool TextsInWriterCodePage = false;
  // The two characters `\n` in a text start a new line.
  bool TextNewlineMark = false;
};

// What the reader's dialect table makes of a header, as the model keeps it.
struct TPadsFormat {
  TPadsVersion Version;
  uint8_t Code = FormatCode::NotRecognised;
  TFormatLayout Layout;
  TPadsLayerSpace LayerSpace;
};

}  // namespace kestrane
