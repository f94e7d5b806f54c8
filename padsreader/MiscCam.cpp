// CAM_SECTION of the *MISC* section: the CAM documents. Only plot type, device type, layers and pad
// oversize are kept; the drill and aperture tables are passed over.

#include <memory>
#include <string>

#include "padsmodel/PadsFile.h"
#include "padsreader/MiscReader.h"
#include "padsreader/PadsReader.h"

namespace kestrane {
namespace misc {

namespace {

// A value stands on the key's line.
bool HasValue(const TPADSReader& reader) { return InSection(reader) && !reader.AtLineEnd(); }

// The opening brace of a CAM block, after the PARENT word the releases from V4 on write before it.
bool OpenBlock(TPADSReader& reader) {
  if (reader.Dialect().MiscBlocks) Accept(reader, "PARENT");
  return Accept(reader, "{");
}

// A table block (keyword consumed): "{", anything, "}". Inner blocks are passed whole.
bool SkipTable(TPADSReader& reader) {
  if (!OpenBlock(reader)) return false;
  return SkipRestOfBlock(reader);
}

// Plot types the core does not name: from V4 on, silkscreen documents have their own.
void ReadPlotType(TPADSReader& reader, uint8_t& value) {
  reader.ReadPlotType(value);
  if (value == CamPlotType::Other && reader.Dialect().MiscBlocks && reader.TokenIs("SILKSCREEN"))
    value = CamPlotType::Silkscreen;
}

// CAM_DOC_NAME name-to-end-of-line { DOC_PLOT_TYPE t DOC_DEVICE_TYPE d DOC_LAYER_NUMBERS n ... DOC_PAD_OVERSIZE x
// ... }, with CAM_DOC_NAME the current token.
bool ReadDocument(TPADSReader& reader) {
  TPADSCamDocumentSection& cam = reader.Structure().CamSection;
  auto document = std::make_unique<TPADSCamDocument>(&cam);
  std::string name;
  reader.ReadWholeLine(name);
  // From V4 on the name line carries trailing blanks, which are no part of the name.
  if (reader.Dialect().MiscBlocks) name.erase(name.find_last_not_of(" \t") + 1);
  document->Name = name;
  bool ok = true;
  if (Accept(reader, "{")) {
    while (!AtBlockEnd(reader)) {
      if (Accept(reader, "DOC_PLOT_TYPE")) {
        if (HasValue(reader)) {
          ReadPlotType(reader, document->PlotType);
          reader.NextToken();
        } else {
          document->PlotType = CamPlotType::Other;
        }
      } else if (Accept(reader, "DOC_DEVICE_TYPE")) {
        if (HasValue(reader)) {
          reader.ReadCamDeviceType(document->DeviceType);
          reader.NextToken();
        } else {
          document->DeviceType = CamDeviceType::Other;
        }
      } else if (Accept(reader, "DOC_LAYER_NUMBERS")) {
        // The numbers run to the end of the line (or to the document's closing brace, when the document
        // stands on one line); a failed one skips the rest of the line.
        while (HasValue(reader) && !reader.TokenIs("}")) {
          int32_t layer = 0;
          if (!TakeInteger(reader, layer)) {
            ok = false;
            break;
          }
          document->IncludeLayer(layer);  // only the layers of the space are recorded
        }
      } else if (Accept(reader, "DOC_PAD_OVERSIZE")) {
        if (!TakeNumber(reader, document->PadOversize)) ok = false;
      } else if (reader.Dialect().MiscBlocks && Accept(reader, "{")) {
        SkipRestOfBlock(reader);
      } else {
        reader.NextToken();
      }
    }
    if (!CloseBlock(reader)) ok = false;
  }
  if (cam.Documents.AddPadsItemObject(name, std::move(document)) == nullptr)
    reader.LogAtLine(MessageKind::LoadWarning, 1, {"CAM document ", name, " in line: "},
                     " is defined twice; the first definition is kept.");
  return ok;
}

// CAM_DOC_LIST { CAM_DOC_DIRECTORY dir CAM_DOC_NAME ... }, keyword consumed.
bool ReadDocumentList(TPADSReader& reader) {
  if (!OpenBlock(reader)) return false;
  bool ok = true;
  TPADSCamDocumentSection& cam = reader.Structure().CamSection;
  while (!AtBlockEnd(reader)) {
    if (Accept(reader, "CAM_DOC_DIRECTORY")) {
      cam.Directory = TakeValue(reader);
    } else if (reader.TokenIs("CAM_DOC_NAME")) {
      if (!ReadDocument(reader)) ok = false;
    } else {
      reader.NextToken();
    }
  }
  if (!CloseBlock(reader)) ok = false;
  return ok;
}

}  // namespace

// { CAM_DOC_LIST {...} | table-keyword {...} | CAM_AUGMENT_ON_THE_FLY value ... }, CAM_SECTION consumed
bool ReadCamSection(TPADSReader& reader) {
  if (!OpenBlock(reader)) return false;
  bool ok = true;
  TPADSCamDocumentSection& cam = reader.Structure().CamSection;
  const bool blocks = reader.Dialect().MiscBlocks;
  while (!AtBlockEnd(reader)) {
    if (blocks) {
      if (Accept(reader, "CAM_VERSION")) {
        cam.Version = TakeValue(reader);
        continue;
      }
      // Tables the reader does not know (CAM_DRILL_SYMBOL_TABLE_EXTENDED ...): their braces are not the
      // section's.
      if (Accept(reader, "{")) {
        if (!SkipRestOfBlock(reader)) ok = false;
        continue;
      }
    }
    if (Accept(reader, "CAM_DOC_LIST")) {
      if (!ReadDocumentList(reader)) ok = false;
    } else if (Accept(reader, "CAM_DRILL_SPEED_FEED_TABLE") || Accept(reader, "CAM_APERTURE_TABLE") ||
               Accept(reader, "CAM_DRILL_SYMBOL_TABLE")) {
      if (!SkipTable(reader)) ok = false;
    } else if (Accept(reader, "CAM_AUGMENT_ON_THE_FLY")) {
      TakeValue(reader);
    } else {
      reader.NextToken();
    }
  }
  if (!CloseBlock(reader)) ok = false;
  return ok;
}

}  // namespace misc
}  // namespace kestrane
