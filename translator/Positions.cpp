#include <algorithm>
#include <cstdint>
#include <limits>

#include "import/ReportManager.h"
#include "pcb/PcbBoard.h"
#include "translator/PadsTranslator.h"

namespace kestrane {

void TPadsTranslator::ReportPositions(const TPositionMessage& message, uint8_t kind, DetailLevel level, Coord x1,
                                      Coord y1, Coord x2, Coord y2) const {
  if (Report == nullptr) return;
  MessageKind list = MessageKind::ImportEvent;
  switch (kind) {
    case 3: list = MessageKind::ImportEvent; break;
    case 4: list = MessageKind::ImportWarning; break;
    case 5: list = MessageKind::ImportError; break;
    default: return;
  }
  // The same values FormatX and FormatY show: relative to the PADS origin, held in the host's range.
  const Coord originX = OriginCoordX(), originY = OriginCoordY();
  const auto relative = [](Coord c, Coord origin) {
    return static_cast<Coord>(std::clamp<int64_t>(int64_t{c} - origin, std::numeric_limits<Coord>::min(),
                                                  std::numeric_limits<Coord>::max()));
  };
  const MessageTemplate& text = Board->ImperialUnits ? message.Mil : message.Mm;
  Report->AddTemplated(list, level, text, PackCoordinates(relative(x1, originX), relative(y1, originY)),
                       PackCoordinates(relative(x2, originX), relative(y2, originY)));
}

}  // namespace kestrane
