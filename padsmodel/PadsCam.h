#pragma once
// The CAM documents of a PADS file: only what the mask expansions need (plot and device type, the layers a
// document includes, its pad oversize).

#include <bitset>
#include <cstdint>
#include <string_view>

#include "padsmodel/PadsItem.h"

namespace kestrane {

struct CamPlotType {
  enum : uint8_t {
    Custom = 0, Plane = 1, Routing = 2, PasteMask = 3, SolderMask = 4, Assembly = 5, DrillDrawing = 6,
    NcDrill = 7, VerifyPhoto = 8, Other = 9,
    Silkscreen = 10,  // named from V4 on; older files give Other
  };
};

struct CamDeviceType {
  enum : uint8_t { Printer = 0, Pen = 1, Photo = 2, Drill = 3, Other = 4 };
};

class TPADSCamDocument : public TPADSItem {
 public:
  explicit TPADSCamDocument(TPADSItem* owner) noexcept : TPADSItem(owner) {}

  bool IncludesLayer(int32_t layer) const noexcept {
    return layer >= 1 && layer <= TPadsLayerSpace::Largest && included_.test(static_cast<size_t>(layer));
  }
  // Layers outside the layer space of the document's design are not recorded.
  void IncludeLayer(int32_t layer) noexcept;

  uint8_t PlotType = CamPlotType::Custom;
  uint8_t DeviceType = CamDeviceType::Printer;
  double PadOversize = 0;  // PADS basic units (1/38100 mil), whatever the file's units

 private:
  std::bitset<TPadsLayerSpace::Largest + 1> included_;  // bit n for PADS layer n
};

// The documents by name, sorted, names unique without regard to case.
using TPADSCamDocumentList = TStringList_AutoDestructObjects<TPADSCamDocument>;

// Its owner is the design root, whose layer definitions name the mask layers of each side.
class TPADSCamDocumentSection : public TPADSItem {
 public:
  explicit TPADSCamDocumentSection(TPADSItem* owner) : TPADSItem(owner) {}

  // The largest pad oversize among the documents of that plot and device type that include the layer;
  // 0 when there is none.
  double LargestOversize(uint8_t plotType, uint8_t deviceType, int32_t layer) const;
  // Solder mask: the larger of the two sides for the first of PHOTO, PEN, PRINTER giving a value other
  // than 0; else the DRILL value.
  double SolderMaskOversize() const;
  // Paste mask of one side (-100 top, -110 bottom), chosen by device in the same order.
  double PasteMaskOversize(int32_t side) const;
  bool HasSolderMaskOversize() const { return SolderMaskOversize() != 0; }
  bool HasPasteMaskOversize() const {
    return PasteMaskOversize(PadsLayer::Top) > 0 || PasteMaskOversize(PadsLayer::Bottom) > 0;
  }

  TPADSCamDocumentList Documents{true};
  TShortString Directory;  // CAM_DOC_DIRECTORY
  TShortString Version;    // CAM_VERSION (V4.0, V2007.0 ...), empty before V4
};

}  // namespace kestrane
