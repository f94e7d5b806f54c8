// The *PARTDECAL* section: footprints with their pieces, texts, labels, terminals and pad stacks, and the
// piece, corner and pad records that *LINES* items and vias share.
//
// Counts from the file only bound loops: every counted loop also ends when the section changes, which
// the end of the file does too, so a header that announces two billion pieces reads what is there.

#include <memory>
#include <string>

#include "padsmodel/PadsFile.h"
#include "padsreader/PadsReader.h"
#include "padsreader/PartDecals.h"
#include "padsreader/SectionReaders.h"

namespace kestrane {
namespace {

const MessageTemplate kLoadedCorner("Loaded line primitive from line: %1");
const MessageTemplate kBadCorner("Bad line primitive data in line: %1");
const MessageTemplate kLoadedPad("Pad data loaded, line: %1.");
const MessageTemplate kBadPad("Bad pad data in line: %1.");

std::string InLine(std::string_view text, int64_t line, std::string_view after = "") {
  std::string m(text);
  m += std::to_string(line);
  m += after;
  return m;
}

// Nothing more of this record follows on the line: the line has ended, or the file, or a section header
// has come (which stays the current token, for the dispatcher).
bool LineEnded(const TPADSReader& r) {
  return r.AtLineEnd() || r.AtEnd() || r.Kind() == TokenKind::SectionHeader;
}

// Moves past the current token unless it already ended the section or the file: a record that meets the
// next section header leaves the header for the dispatcher.
void Advance(TPADSReader& r, uint8_t type) {
  if (r.SectionType() == type && !r.AtEnd()) r.NextToken();
}

// PADS2000 and PADS-PCB files define their vias among the decals, under these names.
bool IsViaDecalName(std::string_view name) {
  for (std::string_view word : {"STANDARDVIA", "MICROVIA", "BURIEDVIA", "JMPVIA"})
    if (ContainsText(word, name)) return true;
  return false;
}

// The units letter of a decal header.
void ReadDecalUnits(TPADSReader& r, TPADSFootPrint& decal) {
  std::string letter;
  r.ReadString(letter);
  const uint8_t fileUnits = r.Structure().FileUnits;
  if (fileUnits == PadsUnits::Basic) {
    decal.Units = PadsUnits::Basic;
  } else if (SameText(letter, "M")) {
    decal.Units = PadsUnits::Metric;
  } else if (SameText(letter, "I")) {
    decal.Units = PadsUnits::Mils;
  } else {
    decal.Units = fileUnits;
    r.LogWarning("WARNING: Footprint: " + decal.Name + " has no local units defined. Using global instead.", 1);
  }
}

bool ReadDecalHeader(TPADSReader& r, TPADSFootPrint& decal, const TFormatLayout& layout) {
  bool ok = true;
  if (!layout.DecalHeaderV3) {
    if (r.IsNumeric())
      decal.Units = r.Structure().FileUnits;
    else
      ReadDecalUnits(r, decal);
    ok &= r.ReadNumber(decal.X);
    ok &= r.ReadNumber(decal.Y);
    double unused = 0;
    for (int i = 0; i < 3; ++i) ok &= r.ReadNumber(unused);
    ok &= r.ReadInteger(decal.PieceCount);
    ok &= r.ReadInteger(decal.TerminalCount);
    ok &= r.ReadInteger(decal.StackCount);
    if (!LineEnded(r)) r.ReadInteger(decal.TextCount);  // older files may leave it out
    if (!LineEnded(r)) r.SkipLine();
    return ok;
  }
  ReadDecalUnits(r, decal);
  ok &= r.ReadNumber(decal.X);
  ok &= r.ReadNumber(decal.Y);
  ok &= r.ReadInteger(decal.PieceCount);
  ok &= r.ReadInteger(decal.TerminalCount);
  ok &= r.ReadInteger(decal.StackCount);
  if (!LineEnded(r)) ok &= r.ReadInteger(decal.TextCount);
  if (!LineEnded(r)) ok &= r.ReadInteger(decal.LabelCount);
  if (!LineEnded(r)) r.SkipLine();
  return ok;
}

}  // namespace

bool ReadDecalSection(TPADSReader& reader) {
  return reader.SectionLoop(section::PartDecal, "*DECALS*", [](TPADSReader& r) { return ReadDecal(r); });
}

bool ReadDecal(TPADSReader& r) {
  constexpr uint8_t type = section::PartDecal;
  if (r.SectionType() != type) return true;
  const TFormatLayout layout = r.Structure().Layout();
  auto decal = std::make_unique<TPADSFootPrint>(&r.Board());
  r.ReadString(decal->Name);

  if (layout.ViasAmongDecals && IsViaDecalName(decal->Name)) {
    const std::string name = decal->Name.str();
    decal.reset();
    ReadVia(r, name);  // reports its own problems
    return true;
  }

  bool ok = ReadDecalHeader(r, *decal, layout);

  // A block the section (or the file) ends before its count leaves the decal incomplete.
  const auto complete = [](int64_t read, int64_t announced) { return read >= announced; };
  int64_t i = 0;
  for (i = 0; i < decal->PieceCount && r.SectionType() == type; ++i) {
    r.SkipLineEnds();
    if (r.SectionType() != type) break;
    ok &= ReadPiece(r, *decal);
  }
  ok &= complete(i, decal->PieceCount);
  for (i = 0; i < decal->TextCount && r.SectionType() == type; ++i) {
    r.SkipLineEnds();
    if (r.SectionType() != type) break;
    ReadDecalText(r, *decal);
  }
  ok &= complete(i, decal->TextCount);
  if (layout.HasLabels && decal->LabelCount != 0) {
    decal->Labels.Count = decal->LabelCount;
    if (r.SectionType() == type) ReadLabels(r, decal->Labels);
    if (r.SectionType() != type) ok &= complete(decal->Labels.LabelTotal(), decal->LabelCount);
  }
  for (i = 0; i < decal->TerminalCount && r.SectionType() == type; ++i) {
    r.SkipLineEnds();
    if (r.SectionType() != type) break;
    ok &= ReadTerminal(r, *decal);
  }
  ok &= complete(i, decal->TerminalCount);
  for (i = 0; i < decal->StackCount && r.SectionType() == type; ++i) {
    auto stack = std::make_unique<TPadStack>(decal.get());
    r.SkipLineEnds();
    if (r.SectionType() != type) break;
    if (ReadPadStack(r, *stack))
      decal->PadStacks.Add(std::move(stack));
    else
      ok = false;
  }
  ok &= complete(i, decal->StackCount);

  const std::string name = decal->Name.str();
  if (!ok) {
    r.LogError("Error Loading Footprint  :" + name, 1);
    return false;
  }
  const int32_t terminals = decal->TerminalCount;
  r.Board().Decals.AddPadsItemObject(name, std::move(decal));
  r.LogEvent("Loaded Footprint       :" + name, 2);
  r.LogEvent("Number of pins         :" + std::to_string(terminals), 3);
  return true;
}

bool ReadPiece(TPADSReader& r, TPadsAbstractComplexPolygon& shape) {
  const uint8_t type = r.SectionType();
  auto piece = std::make_unique<TPadsLinePolygon>(&shape);
  bool ok = true;

  const uint8_t kind = PieceKind::FromKeyword(r.Token());
  if (kind == PieceKind::Unknown) {
    r.LogError(InLine("Error in line :", r.Line(), "."), 1);
    r.LogError("Unknown graphic object type: " + std::string(r.Token()) + ".", 2);
    ok = false;
  } else {
    piece->Kind = kind;
  }
  Advance(r, type);

  ok &= r.ReadInteger(piece->CornerCount);
  ok &= r.ReadNumber(piece->Width);
  if (r.Kind() == TokenKind::Text) {
    const std::string_view word = r.Token();
    if (SameText(word, "TOP")) {
      piece->Layer = PadsLayer::Top;
    } else if (SameText(word, "BOTTOM")) {
      piece->Layer = PadsLayer::Bottom;
    } else if (SameText(word, "ALL")) {
      piece->Layer = PadsLayer::All;
    } else if (SameText(word, "INNER")) {
      piece->Layer = PadsLayer::Inner;
    } else {
      r.LogError("Unexpected value " + std::string(word) + " in line " + std::to_string(r.Line()), 1);
      piece->Layer = 0;
    }
    r.NextToken();
  } else {
    ok &= r.ReadInteger(piece->Layer);
  }

  const TPADSFootPrint* decal = shape.AsFootPrint();
  if (decal != nullptr && !LineEnded(r) && r.SectionType() == type) {
    piece->Tag = r.Token();
    r.NextToken();
  }
  if ((kind == PieceKind::KeepoutClosed || kind == PieceKind::KeepoutCircle) && !LineEnded(r) &&
      r.SectionType() == type) {
    std::string letters;
    r.ReadString(letters);
    for (char c : letters) piece->Restrictions |= TPadsLinePolygon::Restriction::FromLetter(c);
    // Keep-outs are drawn 6 mils wide, in the units of the values around them: a decal's own units
    // inside a decal, the file's units elsewhere.
    const double factor = decal != nullptr ? UnitFactorFor(decal->Units) : r.Structure().UnitFactor;
    piece->Width = 60000.0 / factor;
  }
  if (!LineEnded(r)) r.SkipLine();

  int64_t i = 0;
  for (; i < piece->CornerCount && r.SectionType() == type; ++i) {
    r.SkipLineEnds();
    if (r.SectionType() != type) break;
    ok &= ReadCorner(r, *piece);
  }
  if (i < piece->CornerCount) ok = false;  // cut by the end of the section or of the file

  if (!ok) return false;
  piece->Corners.Compact();
  shape.Pieces.Add(std::move(piece));
  return true;
}

bool ReadCorner(TPADSReader& r, TPadsAbstractPolygon& piece) {
  TPadsLinePrimitive corner(&piece);
  r.SkipLineEnds();
  bool ok = r.ReadNumber(corner.X);
  ok &= r.ReadNumber(corner.Y);
  if (!LineEnded(r)) {
    corner.Kind = TPadsLinePrimitive::Kinds::ArcStart;
    ok &= r.ReadNumber(corner.StartAngle);
    ok &= r.ReadNumber(corner.SweepAngle);
    ok &= r.ReadNumber(corner.BoxX1);
    ok &= r.ReadNumber(corner.BoxY1);
    ok &= r.ReadNumber(corner.BoxX2);
    ok &= r.ReadNumber(corner.BoxY2);
    if (r.Structure().Layout().SevenValueArcCorners && r.IsNumeric()) {
      // The older arc layout has one more value before the box: drop it.
      corner.BoxX1 = corner.BoxY1;
      corner.BoxY1 = corner.BoxX2;
      corner.BoxX2 = corner.BoxY2;
      ok &= r.ReadNumber(corner.BoxY2);
    }
  }
  if (ok) {
    piece.Corners.Add(std::move(corner));
    r.LogTemplated(MessageKind::LoadEvent, 3, kLoadedCorner, r.Line());
  } else {
    r.LogTemplated(MessageKind::LoadError, 1, kBadCorner, r.Line());
    r.LogError("Data will be discarded.", 2);
    r.LogError("Please try to fix eronous data and try loading file again", 3);
    r.LogError("Before any intervention on file, it is strongly recomended to make a backup copy of the file.", 3);
  }
  if (!LineEnded(r)) r.SkipLine();
  return ok;
}

bool ReadTerminal(TPADSReader& r, TPADSFootPrint& decal) {
  r.SkipLineEnds();
  if (r.SectionType() != section::PartDecal) return true;
  auto pin = std::make_unique<TPadsPin>(&decal);
  bool ok = true;
  const std::string_view token = r.Token();
  if (r.Kind() == TokenKind::Text && !token.empty() && (token.front() == 'T' || token.front() == 't')) {
    // "T-50": the letter and the X coordinate in one token.
    if (!ParseNumberToken(token.substr(1), pin->X)) {
      r.SkipLine();
      return false;
    }
    r.NextToken();
  } else {
    // A plain number is taken as X; any other text fails here.
    ok &= r.ReadNumber(pin->X);
  }
  ok &= r.ReadNumber(pin->Y);
  ok &= r.ReadNumber(pin->X2);
  ok &= r.ReadNumber(pin->Y2);
  pin->PinNumber = decal.Pins.Count() + 1;
  if (ok) {
    r.LogEvent("Loaded pin information for footprint: " + decal.Name + ".", 3);
    decal.Pins.Add(std::move(pin));
  } else {
    r.LogError("Invalid pin data discarded.", 2);
  }
  if (!LineEnded(r)) r.SkipLine();  // the rest, such as a pin name, is not used
  return ok;
}

bool ReadPadStack(TPADSReader& r, TPadStack& stack) {
  const uint8_t type = r.SectionType();
  bool ok = true;
  if (r.IsKeyword("PAD")) {
    r.NextToken();
  } else {
    r.LogError(InLine("'PAD' expected in line: ", r.Line()), 1);
    ok = false;
  }
  ok &= r.ReadInteger(stack.PinNumber);
  ok &= r.ReadInteger(stack.PadCount);
  if (!LineEnded(r)) r.SkipLine();
  if (!ok) {
    r.LogError(InLine("Bad pad stack data in line: ", r.Line(), "."), 1);
    r.LogError("Can't load pad stack.", 2);
  }
  for (int64_t i = 0; i < stack.PadCount && r.SectionType() == type; ++i) {
    auto pad = std::make_unique<TPad>(&stack);
    r.SkipLineEnds();
    if (r.SectionType() != type) break;
    const bool padOk = ReadPad(r, *pad);
    if (!padOk || !ok) {
      ok = false;  // the rest of this stack is not read
      break;
    }
    stack.Pads.Add(std::move(pad));
  }
  return ok;
}

bool ReadPad(TPADSReader& r, TPad& pad) {
  pad.Plated = 1;
  pad.Drill = 0;
  r.SkipLineEnds();
  bool ok = r.ReadInteger(pad.Layer);
  ok &= r.ReadNumber(pad.Width);
  std::string word;
  r.ReadString(word);
  uint8_t shape = PadShape::FromWord(word);
  if (shape == PadShape::Unknown) {
    r.LogWarning("Unknown pad shape: " + word + " in line:" + std::to_string(r.Line()) + ".", 1);
    r.LogWarning("Converting PAD shape to round form.", 2);
    shape = PadShape::R;
  }
  pad.Shape = shape;
  TPadsFileStructure& root = r.Structure();
  // A solid pad on a numbered layer below the last one of the space counts as an inner pad.
  if (pad.Layer >= 1 && pad.Layer < root.Board.LayerSpace.Highest() && PadShape::IsSolid(shape))
    root.HasInnerPads = 1;

  if (PadShape::IsThermal(shape)) {
    ok &= r.ReadNumber(pad.ThermalRotation);
    ok &= r.ReadNumber(pad.Length);
    ok &= r.ReadNumber(pad.SpokeWidth);
    ok &= r.ReadInteger(pad.SpokeCount);
    root.HasThermals = 1;
  } else if (shape == PadShape::OF || shape == PadShape::RF) {
    ok &= r.ReadNumber(pad.Rotation);
    ok &= r.ReadNumber(pad.Length);
    ok &= r.ReadNumber(pad.Offset);
    if (r.TokenIs("N")) pad.Plated = 0;
  } else {
    pad.Rotation = 0;
    pad.Offset = 0;
    pad.Length = pad.Width;
    if (!LineEnded(r)) ok &= r.ReadNumber(pad.Drill);
    if (r.TokenIs("N")) pad.Plated = 0;
  }
  if (!LineEnded(r)) r.SkipLine();

  if (ok) {
    r.LogTemplated(MessageKind::LoadEvent, 3, kLoadedPad, r.Line());
  } else {
    r.LogTemplated(MessageKind::LoadError, 1, kBadPad, r.Line());
    r.LogError("Pad not loaded.", 3);
  }
  return ok;
}

}  // namespace kestrane
