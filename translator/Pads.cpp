#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "padsmodel/PadsFile.h"
#include "report/CoordinateText.h"
#include "pcb/PCBProcs.h"
#include "pcb/Pcbclass.h"
#include "translator/PadMasks.h"
#include "translator/PadsTranslator.h"

namespace kestrane {

namespace {

// The entries that give a pad copper; thermal and anti-pad entries only shape plane connections.
bool IsCopperEntry(const TPad& entry) { return PadShape::IsSolid(entry.Shape); }

// An offset of `offset` along a finger turned by `degrees`. Quarter turns are exact, so that a finger at
// 90 degrees moves along Y alone.
void OffsetAlong(double degrees, double offset, double& dx, double& dy) {
  double turns = std::fmod(degrees, 360.0);
  if (turns < 0) turns += 360.0;
  if (turns == 0.0) {
    dx = offset, dy = 0;
  } else if (turns == 90.0) {
    dx = 0, dy = offset;
  } else if (turns == 180.0) {
    dx = -offset, dy = 0;
  } else if (turns == 270.0) {
    dx = 0, dy = -offset;
  } else {
    const double radians = DegreesToRadians(turns);
    dx = offset * std::cos(radians);
    dy = offset * std::sin(radians);
  }
}

class TPadBuilder {
 public:
  TPadBuilder(TPadsTranslator& translator, const TPadsPart& part, const TPADSPartType* partType)
      : t_(translator), design_(*translator.Design), part_(part), partType_(partType) {}

  void Create(const TPadsPin& terminal, int32_t terminalNumber, const TPadStack* stack, int32_t component) {
    const int32_t handle = pcbapi::PcbApi_CreateObject(kPadObject);
    if (handle == 0) return;
    TPcbPad pad(handle);
    pad.Update(ReadFromHost);
    ClearPadRecord(pad);

    // Connections know a pin by the name its part type lists, else by the name its T line gives it.
    std::string_view pinName = partType_ != nullptr ? partType_->PinName(terminalNumber) : std::string_view();
    if (pinName.empty()) pinName = terminal.PinName.view();
    char digits[16];
    const std::string_view number(digits,
                                  static_cast<size_t>(std::to_chars(digits, digits + sizeof digits, terminalNumber).ptr - digits));
    if (partType_ == nullptr)
      t_.ReportMessage("Information for Part type: " + part_.PartTypeName + " not found.", MessageKind::ImportError, 1);
    // A part type without pin names (the usual case for numbered pins) lets connections name pins by
    // number, so the reference falls back to the number just as the pad name does.
    const std::string_view pin = pinName.empty() ? number : pinName;
    reference_.assign(part_.Name.view()).append(1, '.').append(pin);
    TPinConnections* found = t_.PinConnections.Find(reference_);
    if (found != nullptr) found->Padded = true;
    const TPinConnections ends = found != nullptr ? *found : TPinConnections{};
    pad.Net = ends.Net;
    pad.SetName(pin);

    const TStackFacts* facts = stack != nullptr ? &FactsOf(*stack) : nullptr;
    const TPad* smd = facts != nullptr ? facts->SurfaceMount : nullptr;
    detail_ = TPcbPadCornersAndSlot{};
    if (smd != nullptr)
      FillSurfaceMount(pad, terminal, *smd);
    else
      FillThroughHole(pad, terminal, stack);

    pad.Update(WriteToHostFull);
    // Most pads have square corners and a round hole: only the others make the second call.
    if (detail_.CornerRadius != 0 || detail_.SlotLength != 0) detail_.Update(WriteToHost, handle);
    pcbapi::PcbApi_AddObjectToContainer(component, handle);

    if (ends.Teardrop && t_.Options.GenerateTeardrops) t_.Result.TeardropObjects.push_back(handle);
    if (stack == nullptr) return;
    if (t_.Options.GenerateThermalRules && ends.Thermal && smd == nullptr)
      CreatePadThermalRule(t_, *stack, reference_);
    CreatePadPlaneClearanceRule(t_, *stack, reference_);
    ApplyPadMasks(t_, pad, facts->Masks, reference_);
  }

 private:
  // What the pads of one stack share; the terminals of a footprint mostly take one or two stacks.
  struct TStackFacts {
    const TPadStack* Stack = nullptr;
    const TPad* SurfaceMount = nullptr;
    TPadStackMasks Masks;
  };

  const TStackFacts& FactsOf(const TPadStack& stack) {
    for (const TStackFacts& known : facts_)
      if (known.Stack == &stack) return known;
    // A footprint with many stacks keeps the last few: the answer is the same, only worked out again.
    if (facts_.size() >= 8) facts_.erase(facts_.begin());
    return facts_.emplace_back(TStackFacts{&stack, SurfaceMountEntry(stack), PadStackMasks(stack)});
  }

  // The entry of the single outer copper layer of a surface-mount stack; none for a through-hole stack.
  const TPad* SurfaceMountEntry(const TPadStack& stack) const {
    const TPad* top = nullptr;
    const TPad* bottom = nullptr;
    bool inner = false;
    for (const TPad& entry : stack.Pads) {
      if (!IsCopperEntry(entry) || entry.Length == 0 || entry.Width == 0) continue;
      if (entry.Layer == PadsLayer::StackTop)
        top = &entry;
      else if (entry.Layer == PadsLayer::StackBottom)
        bottom = &entry;
      else if (entry.Layer == PadsLayer::StackInner ||
               (design_.Board.LayerSpace.Contains(entry.Layer) && entry.Layer < design_.Board.MaxLayer &&
                !OnDocumentationLayer(entry)))
        inner = true;
    }
    if (inner || (top != nullptr) == (bottom != nullptr)) return nullptr;
    return top != nullptr ? top : bottom;
  }

  void FillSurfaceMount(TPcbPad& pad, const TPadsPin& terminal, const TPad& entry) {
    pad.Layer = t_.PadLayerFromPads(entry.Layer);
    pad.Plated = entry.Plated != 0;
    pad.HoleSize = t_.ConvertLength(entry.Drill);
    pad.Rotation = entry.Rotation;
    double dx = 0, dy = 0;
    OffsetAlong(entry.Rotation, entry.Offset, dx, dy);
    pad.X = t_.ConvertLength(terminal.X + dx);
    pad.Y = t_.ConvertLength(terminal.Y + dy);
    const uint8_t shape = ShapeOf(entry);
    TakeSlot(pad, entry);
    if (pad.Layer == kTopLayer) {
      pad.TopXSize = t_.ConvertLength(entry.Length);
      pad.TopYSize = t_.ConvertLength(entry.Width);
      pad.TopShape = shape;
    } else {
      pad.BotXSize = t_.ConvertLength(entry.Length);
      pad.BotYSize = t_.ConvertLength(entry.Width);
      pad.BotShape = shape;
    }
    if (entry.Offset != 0)
      t_.ReportMessage("SMD pad " + reference_ + " moved by offset of: " +
                           CoordToUnitText(t_.ConvertLength(entry.Offset), design_.FileUnits != PadsUnits::Metric),
                       MessageKind::ImportWarning, 2);
  }

  void FillThroughHole(TPcbPad& pad, const TPadsPin& terminal, const TPadStack* stack) {
    pad.Layer = kMultiLayer;
    pad.X = t_.ConvertLength(terminal.X);
    pad.Y = t_.ConvertLength(terminal.Y);
    const int32_t maxLayer = design_.Board.MaxLayer;

    if (stack != nullptr) {
      // The rotation of the first copper entry; a disagreeing top entry has the last word.
      bool firstSeen = false;
      bool different = false;
      bool offset = false;
      for (const TPad& entry : stack->Pads) {
        offset |= entry.Offset != 0;
        if (!IsCopperEntry(entry)) continue;
        if (!firstSeen) {
          pad.Rotation = entry.Rotation;
          firstSeen = true;
        } else if (entry.Rotation != pad.Rotation && entry.Layer <= maxLayer) {
          different = true;
          if (entry.Layer == PadsLayer::StackTop) pad.Rotation = entry.Rotation;
        }
      }
      if (different)
        t_.ReportMessage(
            "WARNING: Different rotations in padstack, top layer rotation taken for pad: " + reference_ + ".", MessageKind::ImportWarning, 2);
      // A through-hole pad stands on its terminal: no entry's offset can move it.
      if (offset) t_.ReportMessage("WARNING: Ignored offset for through-hole pad: " + reference_ + ".", MessageKind::ImportWarning, 2);

      for (const TPad& entry : stack->Pads)
        if (IsCopperEntry(entry)) TakeThroughHoleEntry(pad, entry, maxLayer);
    }

    if (pad.TopXSize == 0 && pad.TopYSize == 0 && pad.MidXSize == 0 && pad.MidYSize == 0 && pad.BotXSize == 0 &&
        pad.BotYSize == 0 && pad.HoleSize == 0)
      t_.ReportMessage("WARNING: Zero sized pad imported: " + reference_ + ".", MessageKind::ImportWarning, 2);
    else if (pad.HoleSize == 0)
      t_.ReportMessage("WARNING: Pad without through board connectivity imported: " + reference_ + ".", MessageKind::ImportWarning, 2);
  }

  void TakeThroughHoleEntry(TPcbPad& pad, const TPad& entry, int32_t maxLayer) {
    const Coord x = t_.ConvertLength(entry.Length);
    const Coord y = t_.ConvertLength(entry.Width);
    if (entry.Layer == PadsLayer::StackTop) {
      pad.Plated = entry.Plated != 0;
      pad.HoleSize = t_.ConvertLength(entry.Drill);
      TakeSlot(pad, entry);
    }
    if (entry.Layer == PadsLayer::StackInner) {
      pad.MidXSize = x, pad.MidYSize = y, pad.MidShape = ShapeOf(entry);
      return;
    }
    const PcbLayer layer = t_.PadLayerFromPads(entry.Layer);
    if (layer == kTopLayer) {
      pad.TopXSize = x, pad.TopYSize = y, pad.TopShape = ShapeOf(entry);
      return;
    }
    if (layer == kBottomLayer) {
      pad.BotXSize = x, pad.BotYSize = y, pad.BotShape = ShapeOf(entry);
      return;
    }
    // A numbered layer, also one left without a host layer: it may only widen the middle set. A mask or
    // paste row is no copper at all: it gives the pad its mask openings, nothing else.
    if (!t_.Options.OverrideInnerWithLargest || OnDocumentationLayer(entry)) return;
    if (entry.Layer > maxLayer) {
      t_.ReportMessage(
          "WARNING: Pad values found for layers above highest electrical layer are ignored, pin: " + reference_ + ".",
          MessageKind::ImportWarning, 3);
      return;
    }
    if (x > pad.MidXSize || y > pad.MidYSize) {
      pad.MidXSize = x, pad.MidYSize = y;
      t_.ReportMessage("WARNING: Found larger values for mid layers for pad:" + reference_ + ".", MessageKind::ImportWarning, 2);
    }
  }

  // The host shape of an entry. Square and finger corners with a radius are rounded, with a negative one
  // cut off; the host keeps one radius for the pad, the first such entry's (the top's, when it has one).
  uint8_t ShapeOf(const TPad& entry) {
    const uint8_t shape = TPadsTranslator::PadShapeFromPads(entry.Shape);
    if ((entry.Shape != PadShape::S && entry.Shape != PadShape::RF) || entry.CornerRadius == 0) return shape;
    const Coord radius = t_.ConvertLength(std::fabs(entry.CornerRadius));
    if (radius == 0) return shape;
    if (detail_.CornerRadius == 0 || entry.Layer == PadsLayer::StackTop) detail_.CornerRadius = radius;
    return entry.CornerRadius > 0 ? kRoundedRectangleShape : kChamferedRectangleShape;
  }

  // The slot of the entry that gives the hole. The file turns it on its own; the host against the pad.
  void TakeSlot(const TPcbPad& pad, const TPad& entry) {
    if (!entry.HasSlot() || entry.Drill == 0) return;
    detail_.SlotLength = t_.ConvertLength(entry.SlotLength);
    double turn = std::fmod(entry.SlotRotation - pad.Rotation, 360.0);
    if (turn < 0) turn += 360.0;
    detail_.SlotRotation = turn;
    detail_.SlotOffset = t_.ConvertLength(entry.SlotOffset);
  }

  // A row on a numbered layer that the layer mapping puts on a mask, paste, overlay or drawing layer of
  // the host: such rows shape the openings of the pad, never its copper. The layer definitions decide
  // (through the mapping), as the numbers of these layers differ from file to file.
  bool OnDocumentationLayer(const TPad& entry) const {
    if (entry.Layer < 1) return false;
    const PcbLayer layer = t_.MapPadsLayer(entry.Layer);
    return layer != kNoLayer && !IsSignalLayer(layer) && !IsInternalPlaneLayer(layer);
  }

  TPadsTranslator& t_;
  const TPadsFileStructure& design_;
  const TPadsPart& part_;
  const TPADSPartType* partType_;
  std::string reference_;
  std::vector<TStackFacts> facts_;
  TPcbPadCornersAndSlot detail_;  // of the pad in hand
};

}  // namespace

uint8_t TPadsTranslator::PadShapeFromPads(uint8_t padsShape) {
  switch (padsShape) {
    case PadShape::S:
    case PadShape::RF:
    case PadShape::ST:
    case PadShape::SA: return kRectangularShape;
    default: return kRoundShape;
  }
}

PcbLayer TPadsTranslator::PadLayerFromPads(int32_t code) const {
  switch (code) {
    case PadsLayer::StackBottom: return kBottomLayer;
    case PadsLayer::StackTop: return kTopLayer;
    case PadsLayer::StackInner: return 0;
    default: return MapPadsLayer(code);
  }
}

void TPinConnectionIndex::Clear() {
  marks_.clear();
  marks_.shrink_to_fit();
  slots_.clear();
  slots_.shrink_to_fit();
  count_ = 0;
}

namespace {

// A hash of a short text, worked out in place: references are a few characters long, and each pad
// asks for one.
uint64_t TextHash(std::string_view text) {
  uint64_t h = 0xcbf29ce484222325ULL;
  for (const char c : text) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
  // The multiplications leave the low bits depending on the low bits of the text alone; fold the high
  // ones in, since the table is addressed by the low ones.
  h ^= h >> 32;
  h *= 0xd6e8feb86659fd93ULL;
  return h ^ (h >> 32);
}

}  // namespace

TPinConnectionIndex::TKey TPinConnectionIndex::KeyOf(std::string_view pin) {
  const size_t dot = pin.rfind('.');
  const std::string_view part = dot == std::string_view::npos ? pin : pin.substr(0, dot);
  const std::string_view rest = dot == std::string_view::npos ? std::string_view() : pin.substr(dot + 1);
  const uint64_t partHash = TextHash(part);
  const uint64_t restHash = TextHash(rest);
  // Both halves are fixed by the whole text, so equal references always have equal keys.
  const uint64_t hash = partHash ^ (restHash + 0x9e3779b97f4a7c15ULL + (partHash << 6) + (partHash >> 2));
  const auto mark = static_cast<uint8_t>(hash >> 56);
  return {partHash + (restHash & 7), mark != kUnused ? mark : uint8_t{1}};
}

std::string_view TPinConnectionIndex::TSlot::Pin() const {
  if (Size <= kInline) return {Text.data(), Size};
  const char* text = nullptr;
  uint32_t length = 0;
  std::memcpy(&text, Text.data(), sizeof text);
  std::memcpy(&length, Text.data() + sizeof text, sizeof length);
  return {text, length};
}

void TPinConnectionIndex::TSlot::SetPin(std::string_view pin) {
  Text.fill('\0');
  if (pin.size() <= kInline) {
    if (!pin.empty()) std::memcpy(Text.data(), pin.data(), pin.size());
    Size = static_cast<uint8_t>(pin.size());
    return;
  }
  // References are model texts of at most a few hundred characters.
  const char* text = pin.data();
  const auto length = static_cast<uint32_t>(std::min<size_t>(pin.size(), UINT32_MAX));
  std::memcpy(Text.data(), &text, sizeof text);
  std::memcpy(Text.data() + sizeof text, &length, sizeof length);
  Size = kLong;
}

size_t TPinConnectionIndex::SlotOf(std::string_view pin, const TKey& key) const {
  const size_t mask = marks_.size() - 1;
  for (size_t i = static_cast<size_t>(key.Home) & mask;; i = (i + 1) & mask) {
    const uint8_t mark = marks_[i];
    if (mark == kUnused || (mark == key.Mark && slots_[i].Pin() == pin)) return i;
  }
}

void TPinConnectionIndex::Rehash(size_t size) {
  const std::vector<uint8_t> oldMarks = std::move(marks_);
  const std::vector<TSlot> oldSlots = std::move(slots_);
  marks_.assign(size, kUnused);
  slots_.assign(size, TSlot{});
  for (size_t i = 0; i < oldMarks.size(); ++i) {
    if (oldMarks[i] == kUnused) continue;
    const std::string_view pin = oldSlots[i].Pin();
    const TKey key = KeyOf(pin);
    const size_t to = SlotOf(pin, key);
    marks_[to] = key.Mark;
    slots_[to] = oldSlots[i];
  }
}

void TPinConnectionIndex::Grow() { Rehash(marks_.empty() ? 64 : marks_.size() * 2); }

void TPinConnectionIndex::Reserve(size_t pins) {
  // At most half full, as Insert keeps it; a table that has the room already stays as it is.
  size_t size = 64;
  while (size < 2 * pins) size *= 2;
  if (size > marks_.size()) Rehash(size);
}

TPinConnections& TPinConnectionIndex::Insert(std::string_view pin, bool& added) {
  // At most half full, so that every probe ends soon on a free slot.
  if (2 * (count_ + 1) > marks_.size()) Grow();
  const TKey key = KeyOf(pin);
  const size_t i = SlotOf(pin, key);
  TSlot& slot = slots_[i];
  added = marks_[i] == kUnused;
  if (added) {
    marks_[i] = key.Mark;
    slot.SetPin(pin);
    ++count_;
  }
  return slot.Value;
}

const TPinConnections* TPinConnectionIndex::Find(std::string_view pin) const {
  if (count_ == 0) return nullptr;
  const size_t i = SlotOf(pin, KeyOf(pin));
  return marks_[i] != kUnused ? &slots_[i].Value : nullptr;
}

void TPadsTranslator::IndexConnectionEnds() {
  PinConnections.Clear();
  const TPADSPCBBoard& board = Design->Board;
  // A pad takes the net of the first signal that names its pin, and the flags of the route corners of
  // every connection that starts or ends on it (the first corner of one that starts there, the last of
  // one that ends there). The connections of one signal share their owner, so its net is looked up once.
  // The table is made at about its final size rather than grown step by step: a chained net names most of
  // its pins at two connection ends. The ends are objects already loaded, so the room asked for is bounded
  // by what the file brought.
  size_t ends = 0;
  for (int32_t s = 0; s < board.Signals.Count(); ++s)
    if (const TPadsSignal* signal = board.GetSignal(s)) ends += 2 * static_cast<size_t>(signal->Connections.Count());
  PinConnections.Reserve(ends / 2);
  const TPADSItem* owner = nullptr;
  int32_t ownerNet = 0;
  for (int32_t s = 0; s < board.Signals.Count(); ++s) {
    const TPadsSignal* signal = board.GetSignal(s);
    if (signal == nullptr) continue;
    for (const TPadsPinPairConnection& connection : signal->Connections) {
      if (connection.GetOwner() != owner || owner == nullptr) {
        owner = connection.GetOwner();
        const TPadsSignal* named = connection.Signal();
        ownerNet = named == signal ? SignalNetHandle(s, *signal) : named != nullptr ? FindNetHandle(named->Name.view()) : 0;
      }
      const auto& segments = connection.Segments;
      for (const bool isFrom : {true, false}) {
        bool added = false;
        TPinConnections& entry = PinConnections.Insert(isFrom ? connection.PinA.view() : connection.PinB.view(), added);
        if (added) entry.Net = ownerNet;
        if (segments.empty()) continue;
        const TPadsTrackOrArc& end = *segments.Get(isFrom ? 0 : segments.Count() - 1);
        entry.Teardrop |= AsksForTeardrop(end);
        entry.Thermal |= end.Thermal != 0;
      }
    }
  }
}

namespace {

// Whether the part has the pin under some name: a terminal number of its footprint, a pin name of its
// type, or a pin of one of the type's gates.
bool PartHasPin(const TPADSPCBBoard& board, const TPadsPart& part, std::string_view pin) {
  if (const TPADSFootPrint* footprint = board.FindDecalForPart(part)) {
    int32_t number = 0;
    const auto [end, ec] = std::from_chars(pin.data(), pin.data() + pin.size(), number);
    if (ec == std::errc() && end == pin.data() + pin.size() && number >= 1 && number <= footprint->Pins.Count())
      return true;
  }
  const TPADSPartType* type = board.FindPartType(part.PartTypeName.view());
  if (type == nullptr) return false;
  for (const TShortString& name : type->PinNames)
    if (SameName(name.view(), pin)) return true;
  for (const TPadsGate& gate : type->Gates)
    for (const TPadsGatePin& gatePin : gate.Pins)
      if (SameName(gatePin.Pin.view(), pin)) return true;
  return false;
}

}  // namespace

void TPadsTranslator::ReportConnectionsWithoutPads() {
  const TPADSPCBBoard& board = Design->Board;
  for (int32_t s = 0; s < board.Signals.Count(); ++s) {
    const TPadsSignal* signal = board.GetSignal(s);
    if (signal == nullptr) continue;
    for (const TPadsPinPairConnection& connection : signal->Connections) {
      // An end that no pad took: the part, or the pin on it, is missing, unless the pin is there under a
      // name its pad does not carry.
      std::string_view partName, pinName;
      const TPadsPart* part = nullptr;
      for (const std::string_view end : {connection.PinA.view(), connection.PinB.view()}) {
        const TPinConnections* entry = PinConnections.Find(end);
        if (entry == nullptr || entry->Padded) continue;
        const size_t dot = end.rfind('.');
        const std::string_view name = end.substr(0, dot == std::string_view::npos ? end.size() : dot);
        const std::string_view pin = dot == std::string_view::npos ? std::string_view() : end.substr(dot + 1);
        part = board.FindPart(name);
        if (part != nullptr && PartHasPin(board, *part, pin)) continue;
        partName = name;
        pinName = pin;
        break;
      }
      if (partName.empty() || !DroppedConnections.NameNext()) continue;
      std::string m = "WARNING: Connection ";
      m.append(connection.PinA.view()).append(" - ").append(connection.PinB.view());
      m.append(" of net ").append(signal->Name.view()).append(" dropped: ");
      if (part == nullptr) {
        m.append("there is no part ").append(partName).append(".");
      } else {
        m.append("part ").append(partName).append(" has no pin ").append(pinName).append(".");
      }
      ReportMessage(m, MessageKind::ImportWarning, 1);
    }
  }
}

// The pads of the footprint of the part in hand, created inside its host component, one per terminal.
void TPadsTranslator::CreateComponentPads(const TPadsPart& part, int32_t componentHandle) {
  const TPADSFootPrint* footprint = Design->Board.FindDecalForPart(part);
  if (footprint != nullptr) CreateComponentPads(part, *footprint, componentHandle);
}

void TPadsTranslator::CreateComponentPads(const TPadsPart& part, const TPADSFootPrint& footprint,
                                          int32_t componentHandle) {
  TPadBuilder builder(*this, part, Design->Board.FindPartType(part.PartTypeName.view()));
  int32_t number = 0;
  for (const TPadsPin& terminal : footprint.Pins) {
    ++number;
    const TPadStack* stack = footprint.FindPadStackForPin(number);
    if (stack == nullptr) stack = footprint.GetPadStack(0);
    builder.Create(terminal, number, stack, componentHandle);
  }
}

void ClearPadRecord(TPcbPad& pad) {
  pad.TopXSize = pad.TopYSize = pad.MidXSize = pad.MidYSize = pad.BotXSize = pad.BotYSize = 0;
  pad.TopShape = pad.MidShape = pad.BotShape = kRoundShape;
  pad.HoleSize = 0;
  pad.Name.clear();
  pad.Rotation = 0;
  pad.Plated = true;
}

}  // namespace kestrane
