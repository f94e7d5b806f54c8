// The *PARTDECAL* section: footprints with their pieces, texts, labels, terminals and pad stacks, and the
// piece, corner and pad records that *LINES* items and vias share. The blocks of a decal are read as long
// as its header counts them (TPADSReader::ReadCounted).

#include <algorithm>
#include <cstdint>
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

// PADS2000 and PADS-PCB files define their vias among the decals, under these names.
bool IsViaDecalName(std::string_view name) {
  for (std::string_view word : {"STANDARDVIA", "MICROVIA", "BURIEDVIA", "JMPVIA"})
    if (ContainsText(word, name)) return true;
  return false;
}

// The units letter of a decal header: M metric, I mils; the file's units in BASIC files.
void ReadDecalUnits(TPADSReader& r, TPADSFootPrint& decal) {
  std::string letter;
  r.ReadString(letter);
  const uint8_t fileUnits = r.Structure().FileUnits;
  if (fileUnits == PadsUnits::Basic) {
    decal.Units = PadsUnits::Basic;
  } else if (SameName(letter, "M")) {
    decal.Units = PadsUnits::Metric;
  } else if (SameName(letter, "I")) {
    decal.Units = PadsUnits::Mils;
  } else {
    decal.Units = fileUnits;
    r.LogWarning("WARNING: Footprint: " + decal.Name + " has no local units defined. Using global instead.", 1);
  }
}

// units x y pieces terminals stacks [texts] [labels]; before V3: [units] x y - - - pieces terminals stacks [texts]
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
    if (!r.LineEnded()) r.ReadInteger(decal.TextCount);  // older files may leave it out
    if (!r.LineEnded()) r.SkipLine();
    return ok;
  }
  ReadDecalUnits(r, decal);
  ok &= r.ReadNumber(decal.X);
  ok &= r.ReadNumber(decal.Y);
  ok &= r.ReadInteger(decal.PieceCount);
  ok &= r.ReadInteger(decal.TerminalCount);
  ok &= r.ReadInteger(decal.StackCount);
  if (!r.LineEnded()) ok &= r.ReadInteger(decal.TextCount);
  if (!r.LineEnded()) ok &= r.ReadInteger(decal.LabelCount);
  if (!r.LineEnded()) r.SkipLine();
  return ok;
}


// ---- Pad rows of the later grammar. Every field after the shape's own is optional: rows end wherever the
// writer had nothing more to say (SMD rows often stop at "0 N", inner rows after the size).

bool NumberFollows(const TPADSReader& r) { return !r.LineEnded() && r.IsNumeric(); }

// [P|N]: a plated or not plated hole
void ReadPlating(TPADSReader& r, TPad& pad) {
  if (r.TokenIs("N")) {
    pad.Plated = 0;
    r.NextToken();
  } else if (r.TokenIs("P")) {
    pad.Plated = 1;
    r.NextToken();
  }
}

// [DRILL [P|N]]
bool ReadDrill(TPADSReader& r, TPad& pad) {
  bool ok = true;
  if (NumberFollows(r)) ok &= r.ReadNumber(pad.Drill);
  ReadPlating(r, pad);
  return ok;
}

// [CORNER] [DRILL [P|N]] of S and RF rows. Where the release may or may not write the corner, two
// numbers are the corner and the drill, one is the drill.
bool ReadCornerAndDrill(TPADSReader& r, TPad& pad) {
  bool ok = true;
  if (r.Dialect().PadCornerRadius) {
    if (NumberFollows(r)) ok &= r.ReadNumber(pad.CornerRadius);
    return ok & ReadDrill(r, pad);
  }
  if (NumberFollows(r)) ok &= r.ReadNumber(pad.Drill);
  if (NumberFollows(r)) {
    pad.CornerRadius = pad.Drill;
    ok &= r.ReadNumber(pad.Drill);
  }
  ReadPlating(r, pad);
  return ok;
}

// [SLOTORI SLOTLEN SLOTOFF] after the drill of OF and RF rows
bool ReadSlot(TPADSReader& r, TPad& pad) {
  if (!r.Dialect().PadSlots || !NumberFollows(r)) return true;
  bool ok = r.ReadNumber(pad.SlotRotation);
  ok &= r.ReadNumber(pad.SlotLength);
  ok &= r.ReadNumber(pad.SlotOffset);
  return ok;
}

// The rest of a solid or anti-pad row after its shape:
//   R, O, RA, SA  [DRILL [P|N]]
//   S             [CORNER] [DRILL [P|N]]
//   A             IDIA [DRILL [P|N]]
//   OF            ORI LEN OFF [DRILL [P|N]] [SLOTORI SLOTLEN SLOTOFF]
//   RF            ORI LEN OFF [CORNER] [DRILL [P|N]] [SLOTORI SLOTLEN SLOTOFF]
// Fields past these are reported once per file and passed.
bool ReadExtendedPadRow(TPADSReader& r, TPad& pad) {
  bool ok = true;
  pad.Length = pad.Width;
  switch (pad.Shape) {
    case PadShape::OF:
    case PadShape::RF:
      ok &= r.ReadNumber(pad.Rotation);
      ok &= r.ReadNumber(pad.Length);
      ok &= r.ReadNumber(pad.Offset);
      ok &= pad.Shape == PadShape::RF ? ReadCornerAndDrill(r, pad) : ReadDrill(r, pad);
      ok &= ReadSlot(r, pad);
      break;
    case PadShape::S:
      ok &= ReadCornerAndDrill(r, pad);
      break;
    case PadShape::A:
      if (NumberFollows(r)) ok &= r.ReadNumber(pad.InnerDiameter);
      ok &= ReadDrill(r, pad);
      break;
    default:
      ok &= ReadDrill(r, pad);
      break;
  }
  if (ok) r.PassUnknownFields("pad row");
  return ok;
}

}  // namespace

bool ReadDecalSection(TPADSReader& reader) {
  return reader.SectionLoop(section::PartDecal, "*DECALS*", [](TPADSReader& r) { return ReadDecal(r); });
}

// name header, then the pieces, texts, labels, terminals and pad stacks the header counts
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
  ok &= r.ReadCounted(type, decal->PieceCount, [&] { return ReadPiece(r, *decal); });
  // A text that fails to load does not fail its decal.
  ok &= r.ReadCounted(type, decal->TextCount, [&] {
    ReadDecalText(r, *decal);
    return true;
  });
  if (layout.HasLabels && decal->LabelCount != 0) {
    decal->Labels.Count = decal->LabelCount;
    if (r.SectionType() == type) ReadLabels(r, decal->Labels);
    if (r.SectionType() != type) ok &= decal->Labels.LabelTotal() >= decal->LabelCount;
  }
  ok &= r.ReadCounted(type, decal->TerminalCount, [&] { return ReadTerminal(r, *decal); });
  ok &= r.ReadCounted(type, decal->StackCount, [&] {
    auto stack = std::make_unique<TPadStack>(decal.get());
    if (!ReadPadStack(r, *stack)) return false;
    decal->PadStacks.Add(std::move(stack));
    return true;
  });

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

namespace {

// TAG corners width [style] level (PowerPCB V9.5 on): level 1 opens a group of the pieces that follow, 0
// closes it. The record draws nothing; corners, which it should not have, are read and dropped.
bool ReadTagRecord(TPADSReader& r, TPadsAbstractComplexPolygon& shape) {
  const uint8_t type = r.SectionType();
  r.Advance(type);
  int32_t corners = 0;
  int32_t style = 0;
  int32_t level = 0;
  double width = 0;
  bool ok = r.ReadInteger(corners);
  ok &= r.ReadNumber(width);
  if (r.Dialect().PieceLineStyle) ok &= r.ReadInteger(style);
  ok &= r.ReadInteger(level);
  r.PassUnknownFields("TAG");
  if (level != 0) {
    ++shape.TagGroupCount;
    shape.OpenTagGroup = shape.TagGroupCount;
  } else {
    shape.OpenTagGroup = 0;
  }
  TPadsLinePolygon dropped(&shape);
  ok &= r.ReadCounted(type, corners, [&] { return ReadCorner(r, dropped); });
  return ok;
}

// The field after the layer from PowerPCB V4 on, by the piece's kind: the restriction letters of a
// keep-out, the flag of a dimension part, the terminal of a copper piece in a decal. Answers whether
// restriction letters were read.
bool ReadPieceTrailer(TPADSReader& r, TPadsLinePolygon& piece, bool inDecal, bool& ok) {
  bool restrictions = false;
  if (r.LineEnded()) return false;
  if (PieceKind::IsKeepout(piece.Kind) && r.Kind() == TokenKind::Text) {
    for (char c : r.Token()) piece.Restrictions |= TPadsLinePolygon::Restriction::FromLetter(c);
    r.NextToken();
    restrictions = true;
  } else if (PieceKind::IsDimension(piece.Kind) && r.Kind() == TokenKind::Integer) {
    ok &= r.ReadInteger(piece.DimensionFlags);
  } else if (inDecal && PieceKind::IsCopper(piece.Kind) && r.Kind() == TokenKind::Integer) {
    ok &= r.ReadInteger(piece.PinNumber);
  }
  r.PassUnknownFields("piece");
  return restrictions;
}

}  // namespace

// kind corners width [style] layer [tag] [restrictions|pin|flag], then one line per corner (tag: decals of
// the releases up to V3.5; restrictions: keep-outs)
bool ReadPiece(TPADSReader& r, TPadsAbstractComplexPolygon& shape) {
  const uint8_t type = r.SectionType();
  const TPadsDialect& dialect = r.Dialect();
  if (dialect.TagPieces && r.TokenIs("TAG")) return ReadTagRecord(r, shape);
  auto piece = std::make_unique<TPadsLinePolygon>(&shape);
  bool ok = true;

  uint8_t kind = PieceKind::FromKeyword(r.Token());
  if (kind == PieceKind::Unknown && (dialect.DimensionItems || dialect.DimensionPiecesInDecals))
    kind = PieceKind::FromDimensionKeyword(r.Token());
  if (kind == PieceKind::Unknown) {
    r.LogAtLine(MessageKind::LoadError, 1, {"Error in line :"}, ".");
    r.LogError("Unknown graphic object type: " + std::string(r.Token()) + ".", 2);
    ok = false;
  } else {
    piece->Kind = kind;
  }
  r.Advance(type);

  ok &= r.ReadInteger(piece->CornerCount);
  ok &= r.ReadNumber(piece->Width);
  if (dialect.PieceLineStyle) {
    int32_t style = 0;
    ok &= r.ReadInteger(style);
    piece->LineStyle = static_cast<int16_t>(std::clamp<int32_t>(style, INT16_MIN, INT16_MAX));
  }
  if (r.Kind() == TokenKind::Text) {
    const std::string_view word = r.Token();
    if (SameName(word, "TOP")) {
      piece->Layer = PadsLayer::Top;
    } else if (SameName(word, "BOTTOM")) {
      piece->Layer = PadsLayer::Bottom;
    } else if (SameName(word, "ALL")) {
      piece->Layer = PadsLayer::All;
    } else if (SameName(word, "INNER")) {
      piece->Layer = PadsLayer::Inner;
    } else {
      r.LogAtLine(MessageKind::LoadError, 1, {"Unexpected value ", word, " in line "});
      piece->Layer = 0;
    }
    r.NextToken();
  } else {
    ok &= r.ReadInteger(piece->Layer);
  }

  const TPADSFootPrint* decal = shape.AsFootPrint();
  bool restrictions = false;
  if (dialect.PieceTrailerByKind) {
    restrictions = ReadPieceTrailer(r, *piece, decal != nullptr, ok);
  } else {
    if (decal != nullptr && !r.LineEnded() && r.SectionType() == type) {
      piece->Tag = r.Token();
      r.NextToken();
    }
    if (PieceKind::IsKeepout(kind) && !r.LineEnded() && r.SectionType() == type) {
      std::string letters;
      r.ReadString(letters);
      for (char c : letters) piece->Restrictions |= TPadsLinePolygon::Restriction::FromLetter(c);
      restrictions = true;
    }
  }
  if (restrictions) {
    // Keep-outs are drawn 6 mils wide, in the units of the values around them: a decal's own units
    // inside a decal, the file's units elsewhere.
    const double factor = decal != nullptr ? UnitFactorFor(decal->Units) : r.Structure().UnitFactor;
    piece->Width = 60000.0 / factor;
  }
  if (!r.LineEnded()) r.SkipLine();

  ok &= r.ReadCounted(type, piece->CornerCount, [&] { return ReadCorner(r, *piece); });

  if (!ok) return false;
  piece->TagGroup = shape.OpenTagGroup;
  piece->Corners.Compact();
  shape.Pieces.Add(std::move(piece));
  return true;
}

// x y [start sweep x1 y1 x2 y2] (an arc; older files put one more value before the box)
bool ReadCorner(TPADSReader& r, TPadsAbstractPolygon& piece) {
  TPadsLinePrimitive corner(&piece);
  r.SkipLineEnds();
  bool ok = r.ReadNumber(corner.X);
  ok &= r.ReadNumber(corner.Y);
  if (!r.LineEnded()) {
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
  if (!r.LineEnded()) r.SkipLine();
  return ok;
}

// T<x> y x2 y2 [name] [...] (one line per terminal; a plain x without the T is taken too; the name from
// V2007 on)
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
  if (r.Dialect().TerminalPinNames && !r.LineEnded()) {
    r.ReadString(pin->PinName);
    r.PassUnknownFields("terminal");
  }
  if (ok) {
    r.LogEvent("Loaded pin information for footprint: " + decal.Name + ".", 3);
    decal.Pins.Add(std::move(pin));
  } else {
    r.LogError("Invalid pin data discarded.", 2);
  }
  if (!r.LineEnded()) r.SkipLine();  // the rest, such as a name older releases did not write, is not used
  return ok;
}

// PAD pin pads, then one pad line per pad
bool ReadPadStack(TPADSReader& r, TPadStack& stack) {
  const uint8_t type = r.SectionType();
  bool ok = true;
  if (r.IsKeyword("PAD")) {
    r.NextToken();
  } else {
    r.LogAtLine(MessageKind::LoadError, 1, {"'PAD' expected in line: "});
    ok = false;
  }
  ok &= r.ReadInteger(stack.PinNumber);
  ok &= r.ReadInteger(stack.PadCount);
  if (!r.LineEnded()) r.SkipLine();
  if (!ok) {
    r.LogAtLine(MessageKind::LoadError, 1, {"Bad pad stack data in line: "}, ".");
    r.LogError("Can't load pad stack.", 2);
  }
  for (int64_t i = 0; i < stack.PadCount && r.InRecordsOf(type); ++i) {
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

// layer width shape, then rotation length spoke-width spokes (thermals) | rotation length offset [N] | [drill] [N];
// the later grammar adds drills, corners and slots (ReadExtendedPadRow)
bool ReadPad(TPADSReader& r, TPad& pad, bool thermalOuterFirst) {
  pad.Plated = 1;
  pad.Drill = 0;
  r.SkipLineEnds();
  bool ok = r.ReadInteger(pad.Layer);
  ok &= r.ReadNumber(pad.Width);
  std::string word;
  r.ReadString(word);
  uint8_t shape = PadShape::FromWord(word);
  if (shape == PadShape::Unknown) {
    r.LogAtLine(MessageKind::LoadWarning, 1, {"Unknown pad shape: ", word, " in line:"}, ".");
    r.LogWarning("Converting PAD shape to round form.", 2);
    shape = PadShape::R;
  }
  pad.Shape = shape;
  TPadsFileStructure& root = r.Structure();
  // A solid pad on a numbered layer below the last one of the space counts as an inner pad.
  if (pad.Layer >= 1 && pad.Layer < root.Board.LayerSpace.Highest() && PadShape::IsSolid(shape))
    root.HasInnerPads = 1;

  if (PadShape::IsThermal(shape)) {
    if (thermalOuterFirst) {
      ok &= r.ReadNumber(pad.Length);
      ok &= r.ReadNumber(pad.ThermalRotation);
    } else {
      ok &= r.ReadNumber(pad.ThermalRotation);
      ok &= r.ReadNumber(pad.Length);
    }
    ok &= r.ReadNumber(pad.SpokeWidth);
    ok &= r.ReadInteger(pad.SpokeCount);
    root.HasThermals = 1;
  } else if (r.Dialect().ExtendedPadRows) {
    ok &= ReadExtendedPadRow(r, pad);
  } else if (shape == PadShape::OF || shape == PadShape::RF) {
    ok &= r.ReadNumber(pad.Rotation);
    ok &= r.ReadNumber(pad.Length);
    ok &= r.ReadNumber(pad.Offset);
    if (r.TokenIs("N")) pad.Plated = 0;
  } else {
    pad.Rotation = 0;
    pad.Offset = 0;
    pad.Length = pad.Width;
    if (!r.LineEnded()) ok &= r.ReadNumber(pad.Drill);
    if (r.TokenIs("N")) pad.Plated = 0;
  }
  if (!r.LineEnded()) r.SkipLine();

  if (ok) {
    r.LogTemplated(MessageKind::LoadEvent, 3, kLoadedPad, r.Line());
  } else {
    r.LogTemplated(MessageKind::LoadError, 1, kBadPad, r.Line());
    r.LogError("Pad not loaded.", 3);
  }
  return ok;
}

}  // namespace kestrane
