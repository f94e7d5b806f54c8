#include "pcb/Pcbclass.h"

#include "pcb/PCBProcs.h"

namespace kestrane {

std::unique_ptr<TPCBObject> NewMirrorForKind(uint8_t kind) {
  switch (kind) {
    case kArcObject: return std::make_unique<TPcbArc>();
    case kPadObject: return std::make_unique<TPcbPad>();
    case kViaObject: return std::make_unique<TPcbVia>();
    case kTrackObject: return std::make_unique<TPcbTrack>();
    case kTextObject: return std::make_unique<TPcbText>();
    case kFillObject: return std::make_unique<TPcbFill>();
    case kFromToObject: return std::make_unique<TPcbFromTo>();
    case kNetObject: return std::make_unique<TPcbNet>();
    case kComponentObject: return std::make_unique<TPcbComponent>();
    case kPolygonObject: return std::make_unique<TPcbPolygon>();
    case kDimensionObject: return std::make_unique<TPcbDimension>();
    case kCoordinateObject: return std::make_unique<TPcbCoordinate>();
    case kClassObject: return std::make_unique<TPCBObjectClass>();
    case kRuleObject: return std::make_unique<TPcbRule>();
    case kManualFromToObject: return std::make_unique<TPcbManualFromTo>();
    case kBoardOutlineObject: return std::make_unique<TPcbBoardOutline>();
    default: return nullptr;
  }
}

std::unique_ptr<TPCBObject> MirrorForHandle(int32_t handle) {
  auto const kind = static_cast<uint8_t>(pcbapi::PcbApi_GetObjectIdFromObjectHandle(handle) & 0x7F);
  std::unique_ptr<TPCBObject> mirror = NewMirrorForKind(kind);
  if (!mirror) return nullptr;
  mirror->Handle = handle;
  mirror->Update(ReadFromHost);
  return mirror;
}

}  // namespace kestrane
