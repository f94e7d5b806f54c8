#include "padsmodel/PadsFile.h"

#include <charconv>
#include <system_error>

namespace kestrane {

TPADSPCBBoard::TPADSPCBBoard(TPADSItem* owner) : TPADSItem(owner) {}

TPADSPCBBoard::~TPADSPCBBoard() = default;

const TPADSPartType* TPADSPCBBoard::FindPartType(std::string_view name) const {
  return PartTypes.Find(name.substr(0, name.find('@')));
}

std::string TPADSPCBBoard::DecalNameForPart(const TPadsPart& part) const {
  const std::string_view typeName = part.PartTypeName;
  const size_t at = typeName.find('@');
  if (at != std::string_view::npos) return std::string(typeName.substr(at + 1));
  const TPADSPartType* type = FindPartType(typeName);
  if (type == nullptr || part.AltDecalIndex < 0) return {};
  std::string_view names = type->DecalNames;
  for (int32_t position = 0;; ++position) {
    const size_t colon = names.find(':');
    if (position == part.AltDecalIndex) return std::string(names.substr(0, colon));
    if (colon == std::string_view::npos) return {};
    names.remove_prefix(colon + 1);
  }
}

const TPADSFootPrint* TPADSPCBBoard::FindDecalForPart(const TPadsPart& part) const {
  const std::string name = DecalNameForPart(part);
  return name.empty() ? nullptr : FindDecal(name);
}

const TPadsPinPairConnection* TPADSPCBBoard::SettleCursor() const {
  while (signalCursor_ >= 0 && signalCursor_ < Signals.Count()) {
    const TPadsSignal* signal = Signals.Get(signalCursor_);
    if (connectionCursor_ >= 0 && connectionCursor_ < signal->Connections.Count())
      return signal->Connections.Get(connectionCursor_);
    ++signalCursor_;
    connectionCursor_ = 0;
  }
  return nullptr;
}

const TPadsPinPairConnection* TPADSPCBBoard::FirstConnection() const {
  signalCursor_ = 0;
  connectionCursor_ = 0;
  return SettleCursor();
}

const TPadsPinPairConnection* TPADSPCBBoard::NextConnection() const {
  if (signalCursor_ < 0) return FirstConnection();
  if (signalCursor_ >= Signals.Count()) return nullptr;
  ++connectionCursor_;
  return SettleCursor();
}

const TPadsPinPairConnection* TPADSPCBBoard::FindConnection(std::string_view pinA, std::string_view pinB) const {
  // Walks on its own, so that a search inside a FirstConnection/NextConnection loop leaves that walk alone.
  for (int32_t s = 0; s < Signals.Count(); ++s) {
    for (const TPadsPinPairConnection& connection : Signals.Get(s)->Connections) {
      if ((connection.PinA == pinA && connection.PinB == pinB) || (connection.PinA == pinB && connection.PinB == pinA))
        return &connection;
    }
  }
  return nullptr;
}

const TPadsPinPairConnection* TPADSPCBBoard::FindConnectionByPair(std::string_view pair) const {
  const size_t comma = pair.find(',');
  if (comma == std::string_view::npos) return FindConnection(pair, {});
  const std::string_view first = pair.substr(0, comma), second = pair.substr(comma + 1);
  if (const TPadsPinPairConnection* found = FindConnection(first, second)) return found;
  const std::string namedFirst = NamedPin(first), namedSecond = NamedPin(second);
  if (namedFirst == first && namedSecond == second) return nullptr;
  return FindConnection(namedFirst, namedSecond);
}

std::string TPADSPCBBoard::NamedPin(std::string_view pin) const {
  const size_t dot = pin.rfind('.');
  if (dot == std::string_view::npos || dot + 1 >= pin.size()) return std::string(pin);
  const std::string_view number = pin.substr(dot + 1);
  int64_t n = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), n);
  if (error != std::errc() || end != number.data() + number.size() || n < 1) return std::string(pin);
  const TPadsPart* part = FindPart(pin.substr(0, dot));
  const std::string_view name = part != nullptr ? part->PadName(n) : std::string_view();
  if (name.empty()) return std::string(pin);
  std::string named(pin.substr(0, dot + 1));
  named += name;
  return named;
}

TPadsFileStructure::TPadsFileStructure() : TPADSItem(nullptr), Board(this) {}

TPadsFileStructure::~TPadsFileStructure() = default;

void TPadsFileStructure::SetFormat(const TPadsFormat& format) noexcept {
  Version = format.Version;
  FormatVersion = format.Code;
  layout_ = format.Layout;
  Board.LayerSpace = format.LayerSpace;
}

void TPadsFileStructure::SetUnits(uint8_t units) noexcept {
  if (units <= PadsUnits::NotGiven) UnitFactor = UnitFactorFor(units);
  UpdateOriginDefaults();
}

void TPadsFileStructure::UpdateOriginDefaults() noexcept {
  OriginX = 499995000.0 / UnitFactor;
  OriginY = OriginX;
}

int32_t TPadsFileStructure::ThermalSpokeCount() const noexcept {
  const bool bit21 = (ThermalFlags & 2097152) != 0;
  const bool bit22 = (ThermalFlags & 4194304) != 0;
  return bit21 != bit22 ? 4 : 2;
}

void TPadsFileStructure::SetOddChars(uint8_t sectionType) noexcept {
  if (sectionType < SectionTypeCount) OddCharsInSection[sectionType] = 1;
}

}  // namespace kestrane
