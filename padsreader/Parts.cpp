// The *PARTTYPE* and *PART* sections: part types with their decal lists and pin names, placed parts with
// their labels.
//
// The blocks behind a part type line are found by their counts. Every counted loop also ends when the
// section changes (a section header, or the end of the file), so a bad count cannot carry the reading
// past its section.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "padsmodel/PadsFile.h"
#include "padsreader/PadsReader.h"
#include "padsreader/Parts.h"
#include "padsreader/SectionReaders.h"

namespace kestrane {
namespace {

// Each block below answers whether it was complete: a block the section (or the file) ends before its
// count leaves the part type incomplete.

// ... (one line per attribute), passed unread
// They are passed line by line through the lexer, so that a section header ends them like any other block.
bool PassAttributes(TPADSReader& r, int32_t count) {
  constexpr uint8_t type = section::PartType;
  if (count <= 0) return true;
  r.SkipLineEnds();
  for (int64_t i = 0; i < count; ++i) {
    if (i > 0) r.NextToken();
    if (r.SectionType() != type || r.AtEnd()) return false;
    r.SkipLine();
  }
  return true;
}

// PIN.SWAP.TYPE[.FUNCTION]: the function, which may hold dots itself, is the rest after the third.
TPadsGatePin GatePinOf(std::string_view entry) {
  TPadsGatePin pin;
  const auto field = [&entry]() {
    const size_t dot = entry.find('.');
    const std::string_view part = entry.substr(0, dot);
    entry = dot == std::string_view::npos ? std::string_view() : entry.substr(dot + 1);
    return part;
  };
  pin.Pin = field();
  double swap = 0;
  if (ParseNumberToken(field(), swap) && FitsInt32(swap)) pin.Swap = static_cast<int32_t>(swap);
  pin.Type = field();
  pin.Function = entry;
  return pin;
}

// G|S swap pins, then the pins (one block per gate, the pins over as many lines as they take)
bool ReadGates(TPADSReader& r, TPADSPartType& partType) {
  constexpr uint8_t type = section::PartType;
  const int32_t count = partType.GateCount;
  if (count <= 0) return true;
  // Whole lines are passed up to the first gate. The search ends with the section: a part type whose
  // count is wrong must not carry the reading into the sections behind it.
  while (r.InRecordsOf(type) && !r.AtEnd() && !r.IsKeyword("G") && !r.IsKeyword("S")) {
    if (r.SectionType() != type) break;
    r.SkipLine();
  }
  bool complete = true;
  for (int64_t gate = 0; gate < count && complete; ++gate) {
    r.SkipLineEnds();
    if (r.SectionType() != type || r.AtEnd()) {
      complete = false;
      break;
    }
    TPadsGate& g = partType.Gates.emplace_back();
    if (!r.Token().empty()) g.Kind = r.Token().front();
    r.Advance(type);
    double swap = 0;
    if (ParseNumberToken(r.Token(), swap) && FitsInt32(swap)) g.Swap = static_cast<int32_t>(swap);
    r.Advance(type);
    int32_t pins = 0;
    r.ReadInteger(pins);
    int64_t passed = 0;
    for (; passed < pins && r.InRecordsOf(type) && !r.AtEnd(); r.NextToken()) {
      if (r.AtLineEnd()) continue;
      ++passed;
      g.Pins.push_back(GatePinOf(r.Token()));
    }
    complete = passed >= pins;
  }
  if (!r.LineEnded()) r.SkipLine();
  return complete;
}

// SIGPIN pin [width] signal (one line per signal pin)
bool ReadSignalPins(TPADSReader& r, TPADSPartType& partType) {
  constexpr uint8_t type = section::PartType;
  const int32_t count = partType.SignalPinCount;
  if (count <= 0) return true;
  int64_t seen = 0;
  while (seen < count && r.InRecordsOf(type) && !r.AtEnd()) {
    if (SameName(r.Token(), "SIGPIN")) {
      TPadsSignalPin& pin = partType.SignalPins.emplace_back();
      r.NextToken();
      for (int field = 0; !r.LineEnded(); ++field, r.NextToken()) {
        // The last word is the net; a middle one, which not every release writes, the width.
        if (field == 0) pin.Pin = r.Token();
        else if (field == 1) pin.Signal = r.Token();
        else if (field == 2) {
          pin.Width = pin.Signal;
          pin.Signal = r.Token();
        }
      }
      ++seen;
    }
    if (seen < count) r.NextToken();
  }
  if (!r.LineEnded()) r.SkipLine();
  return seen >= count;
}

// name ... (as many as the part type line counts, over as many lines as they take)
bool ReadPinNames(TPADSReader& r, TPADSPartType& partType) {
  constexpr uint8_t type = section::PartType;
  if (partType.PinNameCount <= 0) return true;
  const auto wanted = static_cast<size_t>(partType.PinNameCount);
  while (partType.PinNames.size() < wanted && r.InRecordsOf(type) && !r.AtEnd()) {
    if (!r.AtLineEnd()) partType.PinNames.emplace_back(r.Token());
    r.NextToken();
  }
  if (!r.LineEnded()) r.SkipLine();
  return partType.PinNames.size() >= wanted;
}

}  // namespace

bool ReadPartTypeSection(TPADSReader& reader) {
  return reader.SectionLoop(section::PartType, "*PARTTYPE*", [](TPADSReader& r) { return ReadPartType(r); });
}

bool ReadPartSection(TPADSReader& reader) {
  const bool ok = reader.SectionLoop(section::Part, "*PART*", [](TPADSReader& r) { return ReadPart(r); });
  if (const int64_t more = reader.DroppedParts().Unnamed(); more > 0)
    reader.LogWarning(std::to_string(more) + " more parts with designators read before were dropped.", 1);
  return ok;
}

// name decals [I|M] family [attributes] gates signal-pins pin-names flags, then the blocks these count
bool ReadPartType(TPADSReader& r) {
  if (r.SectionType() != section::PartType) return true;
  auto partType = std::make_unique<TPADSPartType>(&r.Board());
  TPADSPartType& t = *partType;
  bool ok = true;
  r.ReadString(t.Name);
  r.ReadString(t.DecalNames);
  if (r.IsKeyword("I") || r.IsKeyword("M")) {
    std::string letter;
    r.ReadString(letter);
    t.Units = SameName(letter, "M") ? PadsUnits::Metric : PadsUnits::Mils;
  } else {
    t.Units = PadsUnits::Mils;
  }
  r.ReadString(t.Family);
  ok &= r.ReadInteger(t.AttributeCount);
  ok &= r.ReadInteger(t.GateCount);
  ok &= r.ReadInteger(t.SignalPinCount);
  ok &= r.ReadInteger(t.PinNameCount);
  if (r.Kind() == TokenKind::Integer) {
    r.ReadInteger(t.Flags);
  } else {
    // The older line has no attribute count: the four numbers are gates, signal pins, pin names, flags.
    t.Flags = t.PinNameCount;
    t.PinNameCount = t.SignalPinCount;
    t.SignalPinCount = t.GateCount;
    t.GateCount = t.AttributeCount;
    t.AttributeCount = 0;
  }
  if (!r.LineEnded()) r.SkipLine();

  ok &= PassAttributes(r, t.AttributeCount);
  ok &= ReadGates(r, t);
  ok &= ReadSignalPins(r, t);
  ok &= ReadPinNames(r, t);

  const std::string name = t.Name.str();
  if (!ok) {
    r.LogError("Error loading part type: " + name + ".", 1);
    r.LogError("Data will be discarded", 2);
    return false;
  }
  r.Board().PartTypes.AddPadsItemObject(name, std::move(partType));
  r.LogEvent("Loaded part type: " + name + ".", 3);
  return true;
}

// name type x y rotation U|G N|M [label-x label-y label-rotation] alternate [n] [n] [word] [labels], reuse, labels
bool ReadPart(TPADSReader& r) {
  constexpr uint8_t type = section::Part;
  if (r.SectionType() != type) return true;
  const TFormatLayout layout = r.Structure().Layout();
  auto part = std::make_unique<TPadsPart>(&r.Board());
  TPadsPart& p = *part;
  const int32_t line = r.Line();
  bool ok = r.ReadString(p.Name);
  ok &= r.ReadString(p.PartTypeName);
  if (r.AtLineEnd() && r.PartWithoutPlacement()) return true;  // a netlist's part
  ok &= r.ReadNumber(p.X);
  ok &= r.ReadNumber(p.Y);
  ok &= r.ReadNumber(p.Rotation);

  if (r.TokenIs("U")) {
    p.Glued = 0;
  } else if (r.TokenIs("G")) {
    p.Glued = 1;
  } else {
    ok = false;
  }
  r.Advance(type);
  if (r.TokenIs("N")) {
    p.Mirrored = 0;
  } else if (r.TokenIs("M")) {
    p.Mirrored = 1;
  } else {
    ok = false;
  }
  r.Advance(type);

  if (layout.PartLineHasLabelPosition) {
    ok &= r.ReadNumber(p.LabelX);
    ok &= r.ReadNumber(p.LabelY);
    ok &= r.ReadNumber(p.LabelRotation);
  }
  ok &= r.ReadInteger(p.AltDecalIndex);
  if (!r.LineEnded()) ok &= r.ReadInteger(p.ExtraNumber1);
  if (!r.LineEnded()) ok &= r.ReadInteger(p.ExtraNumber2);
  if (!r.LineEnded()) ok &= r.ReadString(p.ExtraText);
  if (!r.LineEnded()) r.ReadInteger(p.LabelCount);  // not every writer gives it
  if (r.AtLineEnd()) r.NextToken();

  ok &= r.ReadReuseSuffix(p);
  if (layout.HasLabels && p.LabelCount != 0 && r.SectionType() == type) {
    p.Labels.Count = p.LabelCount;
    ok &= ReadLabels(r, p.Labels);
    if (r.SectionType() != type && p.Labels.LabelTotal() < p.LabelCount) ok = false;  // cut by the section end
  }
  if (!ok) return false;
  const std::string name = p.Name.str();
  // Designators are unique (without regard to case): a second part of one is dropped, and said so.
  if (r.Board().Parts.AddPadsItemObject(name, std::move(part)) == nullptr && r.DroppedParts().NameNext()) {
    r.LogJoined(MessageKind::LoadWarning, 1,
                {"Part ", name, " in line ", std::to_string(line),
                 " dropped: a part with this designator was read before."});
  }
  return true;
}

}  // namespace kestrane
