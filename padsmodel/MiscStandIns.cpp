// Stand-ins for the queries whose data comes from the *MISC* section (layer definitions, rules, CAM
// documents). They answer as a file without that section would. The *MISC* model defines the real ones
// in its own sources; this file then goes.

#include "padsmodel/PadsFile.h"

namespace kestrane {

const TPadsRule* TPADSItem::FindRule(int32_t) const { return nullptr; }

int32_t TPadsFileStructure::PasteMaskLayer(int32_t side) const {
  if (side == PadsLayer::Top) return 23;
  if (side == PadsLayer::Bottom) return 22;
  return 0;
}

int32_t TPadsFileStructure::SolderMaskLayer(int32_t side) const {
  if (side == PadsLayer::Top) return 21;
  if (side == PadsLayer::Bottom) return 28;
  return 0;
}

bool TPadsFileStructure::NetClassListsNet(std::string_view, std::string_view) const { return false; }

bool TPadsFileStructure::PinPairGroupHolds(std::string_view, std::string_view, std::string_view) const {
  return false;
}

}  // namespace kestrane
