// The *TEXT*, *LINES*, *CLUSTER*, *VIA*, *JUMPER* and *POUR* sections, and the via record PADS2000 files
// also put among their decals.
#include <array>
#include <memory>
#include <string>

#include "padsmodel/PadsFile.h"
#include "padsreader/PadsReader.h"
#include "padsreader/SectionReaders.h"

namespace kestrane {
namespace {

const MessageTemplate kLoadedPourArc("Loaded arc primitive for pour polygon from line: %1.");
const MessageTemplate kLoadedPourLine("Loaded line primitive for pour polygon from line: %1.");

// FLAGS [TEXTCOUNT] [SIGNAME] (PowerPCB V2007 on), after the piece count of a *LINES* item header
bool ReadLineItemTail(TPADSReader& r, TPADSLine& item) {
  bool ok = true;
  if (r.Kind() == TokenKind::Integer) ok &= r.ReadInteger(item.Flags);
  if (r.Kind() == TokenKind::Integer) ok &= r.ReadInteger(item.TextCount);
  if (!r.LineEnded() && r.Kind() == TokenKind::Text) r.ReadString(item.NetName);
  return ok;
}

// The item kinds PowerPCB V4 and later add to those of the older releases.
uint8_t LaterLineKind(std::string_view keyword) {
  static constexpr std::array<TKeywordKind, 4> kWords{{
      {"RESTRICTVIA", LineKind::RestrictVia},
      {"RESTRICTROUTE", LineKind::RestrictRoute},
      {"RESTRICTAREA", LineKind::RestrictArea},
      {"PLACEMENT_KEEPOUT", LineKind::PlacementKeepout},
  }};
  return KindOfKeyword(kWords, keyword, LineKind::Unknown);
}

// name kind x y pieces [net (copper) | texts] [net] (V2007 on: name kind x y pieces flags [texts] [net]),
// reuse, then the pieces and texts these count
bool ReadLineItem(TPADSReader& r) {
  if (r.SectionType() != section::Lines) return true;
  auto item = std::make_unique<TPADSLine>(&r.Board());
  bool ok = r.ReadString(item->Name);

  uint8_t kind = LineKind::FromKeyword(r.Token());
  if (kind == LineKind::Unknown && r.Dialect().DimensionItems) kind = LaterLineKind(r.Token());
  if (kind == LineKind::Unknown) {
    ok = false;
    r.LogAtLine(MessageKind::LoadError, 1, {"Unknown line type in line: "},
                " at position: " + std::to_string(r.Position()) + ".");
    r.LogJoined(MessageKind::LoadError, 2, {"Line kind: ", r.Token()});
  } else {
    item->Kind = kind;
  }
  const std::string_view name = item->Name;
  if (item->Kind == LineKind::Lines && name.size() >= 2 && (name[0] == 'D' || name[0] == 'd') && name[1] == '_') {
    item->Kind = LineKind::DrawingD;
  }
  r.NextToken();
  ok &= r.ReadNumber(item->X);
  ok &= r.ReadNumber(item->Y);
  ok &= r.ReadInteger(item->PieceCount);

  if (r.Dialect().LineItemFlags) {
    ok &= ReadLineItemTail(r, *item);
  } else if (!r.AtLineEnd()) {
    if (item->Kind == LineKind::Copper) {
      r.ReadString(item->NetName);
      item->TextCount = 0;
    } else {
      item->NetName.clear();
      if (r.Kind() == TokenKind::Integer) {
        ok &= r.ReadInteger(item->TextCount);
      } else {
        item->TextCount = 0;
      }
    }
    if (r.Kind() == TokenKind::Text) r.ReadString(item->NetName);
  }
  if (r.Dialect().TextNdim) r.PassUnknownFields("line item");
  if (!r.AtLineEnd()) r.SkipLine();
  ok &= r.ReadReuseSuffix(*item);

  for (int64_t i = 0; i < item->PieceCount && r.InRecordsOf(section::Lines); ++i) {
    r.SkipLineEnds();
    if (r.SectionType() == section::Lines && !ReadPiece(r, *item)) ok = false;
  }
  for (int64_t i = 0; i < item->TextCount && r.InRecordsOf(section::Lines); ++i) {
    if (!ReadLineItemText(r, *item)) ok = false;
  }

  const std::string itemName = item->Name.str();
  if (ok) {
    r.LogJoined(MessageKind::LoadEvent, 3, {"Loaded line: ", itemName, "."});
    r.Board().Lines.AddPadsItemObject(itemName, std::move(item));
    return true;
  }
  r.LogJoined(MessageKind::LoadError, 1, {"Error loading line object: ", itemName, "."});
  r.LogError("Data will be discarded", 2);
  return false;
}

// name x y n n n word word word
bool ReadCluster(TPADSReader& r) {
  if (r.SectionType() != section::Cluster) return true;
  auto cluster = std::make_unique<TPadsCluster>(&r.Board());
  // The nine values are read whatever lines they stand on.
  bool ok = true;
  r.SkipLineEnds();
  r.ReadString(cluster->ClusterName);
  r.SkipLineEnds();
  ok &= r.ReadNumber(cluster->X);
  r.SkipLineEnds();
  ok &= r.ReadNumber(cluster->Y);
  for (int32_t* n : {&cluster->ClusterNumber1, &cluster->ClusterNumber2, &cluster->ClusterNumber3}) {
    r.SkipLineEnds();
    ok &= r.ReadInteger(*n);
  }
  for (TShortString* w : {&cluster->ClusterWord1, &cluster->ClusterWord2, &cluster->ClusterWord3}) {
    r.SkipLineEnds();
    r.ReadString(*w);
  }
  const std::string name = cluster->ClusterName.str();
  if (ok) {
    r.Board().Clusters.AddPadsItemObject(name, std::move(cluster));
    r.LogJoined(MessageKind::LoadEvent, 3, {"Loaded cluster: ", name, "."});
    return true;
  }
  r.LogAtLine(MessageKind::LoadError, 1, {"Error in line: "}, ".");
  r.LogJoined(MessageKind::LoadError, 2, {"Can't load data for cluster: ", name});
  return false;
}

// [PAD - pads] (a via among the decals), then one pad line per pad
bool ReadViaPads(TPADSReader& r, TPadsVia& via, bool decalContext) {
  bool ok = true;
  if (decalContext) {
    if (r.IsKeyword("PAD")) {
      r.NextToken();
      r.NextToken();
      ok &= r.ReadInteger(via.PadCount);
    } else {
      r.LogAtLine(MessageKind::LoadError, 1, {"Error in line: "}, " at position " + std::to_string(r.Position()));
      r.LogJoined(MessageKind::LoadError, 2, {"Expected 'PAD' and found this: ", r.Token()});
    }
  }
  const uint8_t type = decalContext ? section::PartDecal : section::Via;
  for (int64_t i = 0; i < via.PadCount && r.InRecordsOf(type); ++i) {
    auto pad = std::make_unique<TPad>(&via);
    if (!ReadPad(r, *pad, !decalContext && r.Dialect().ViaThermalOuterFirst)) ok = false;
    if (ok) via.Pads.Add(std::move(pad));
  }
  return ok;
}

// x y rotation word n n n [labels] [word] [word] after the name (the label count from V3 on)
bool ReadJumperPlacement(TPADSReader& r, TPadsJumper& jumper, const TFormatLayout& layout) {
  bool ok = r.ReadNumber(jumper.X);
  ok &= r.ReadNumber(jumper.Y);
  ok &= r.ReadNumber(jumper.Rotation);
  r.ReadString(jumper.JumperWord1);
  ok &= r.ReadNumber(jumper.JumperNumber1);
  ok &= r.ReadNumber(jumper.JumperNumber2);
  ok &= r.ReadNumber(jumper.JumperNumber3);
  if (layout.JumperHasLabelCount) ok &= r.ReadInteger(jumper.LabelCount);
  if (!r.AtLineEnd()) r.ReadString(jumper.JumperWord2);
  if (!r.AtLineEnd()) r.ReadString(jumper.JumperWord3);
  if (!r.AtLineEnd()) r.SkipLine();
  return ok;
}

// flags min-length max-length increment labels pad-stack [end-pad-stack] after the name: the jumper
// definitions of later releases, which place their jumpers by route markers instead
bool ReadJumperDefinition(TPADSReader& r, TPadsJumper& jumper) {
  r.ReadString(jumper.Flags);
  bool ok = r.ReadNumber(jumper.MinLength);
  ok &= r.ReadNumber(jumper.MaxLength);
  ok &= r.ReadNumber(jumper.LengthIncrement);
  ok &= r.ReadInteger(jumper.LabelCount);
  if (!r.LineEnded()) r.ReadString(jumper.PadStack);
  if (!r.LineEnded()) r.ReadString(jumper.EndPadStack);
  r.PassUnknownFields("jumper");
  return ok;
}

// name, then a placement or (later releases) a definition, then the labels
bool ReadJumper(TPADSReader& r) {
  if (r.SectionType() != section::Jumper) return true;
  const TFormatLayout layout = r.Structure().Layout();
  r.SkipLineEnds();
  auto jumper = std::make_unique<TPadsJumper>(&r.Board());
  bool ok = r.ReadString(jumper->Name);
  if (r.Dialect().TextNdim && !r.LineEnded() && !r.IsNumeric()) {
    ok &= ReadJumperDefinition(r, *jumper);
  } else {
    ok &= ReadJumperPlacement(r, *jumper, layout);
  }
  if (layout.HasLabels && jumper->LabelCount != 0) {
    jumper->Labels.Count = jumper->LabelCount;
    ok &= ReadLabels(r, jumper->Labels);
  }
  const std::string name = jumper->Name.str();
  if (ok) {
    r.Board().Jumpers.AddPadsItemObject(name, std::move(jumper));
    r.LogJoined(MessageKind::LoadEvent, 3, {"Loaded jumper: ", name});
    return true;
  }
  r.LogAtLine(MessageKind::LoadError, 1, {"Bad jumper data in line: "});
  r.LogError("Jumper not loaded.", 2);
  return false;
}

// x y [start sweep] (one line per corner, as many as the piece's points and arcs)
bool ReadPourCorners(TPADSReader& r, TPadsPourPolygon& piece) {
  r.SkipLineEnds();
  bool ok = true;
  const int64_t count = int64_t{piece.PointCount} + piece.ArcCount;
  for (int64_t i = 0; i < count && r.InRecordsOf(section::Pour); ++i) {
    r.SkipLineEnds();
    TPadsLinePrimitive corner(&piece);
    corner.Kind = TPadsLinePrimitive::Kinds::Point;
    bool cornerOk = r.ReadNumber(corner.X);
    cornerOk &= r.ReadNumber(corner.Y);
    if (!r.AtLineEnd()) {
      corner.Kind = TPadsLinePrimitive::Kinds::ArcStart;
      cornerOk &= r.ReadNumber(corner.StartAngle);
      cornerOk &= r.ReadNumber(corner.SweepAngle);
    }
    if (!r.AtLineEnd()) r.SkipLine();
    if (!cornerOk) ok = false;
    if (ok) {
      r.LogTemplated(MessageKind::LoadEvent, 3,
                     corner.Kind == TPadsLinePrimitive::Kinds::ArcStart ? kLoadedPourArc : kLoadedPourLine, r.Line());
      piece.Corners.Add(std::move(corner));
    } else {
      r.LogAtLine(MessageKind::LoadError, 1, {"Bad line primitive data from line: "});
      r.LogError("Primitive not loaded.", 2);
    }
  }
  piece.Corners.Compact();
  return ok;
}

// type points arcs width layer, then its corners
bool ReadPourPiece(TPADSReader& r, TPadsPour& pour) {
  r.SkipLineEnds();
  if (r.SectionType() != section::Pour) return true;
  auto piece = std::make_unique<TPadsPourPolygon>(&pour);
  r.ReadString(piece->PieceType);
  piece->TypeKind = PourPieceKind::FromKeyword(piece->PieceType);
  bool ok = r.ReadInteger(piece->PointCount);
  ok &= r.ReadInteger(piece->ArcCount);
  ok &= r.ReadNumber(piece->Width);
  ok &= r.ReadInteger(piece->Layer);
  if (r.Dialect().PourHatchFields) r.PassUnknownFields("pour piece");
  if (!r.AtLineEnd()) r.SkipLine();
  ok &= ReadPourCorners(r, *piece);
  if (ok) {
    pour.Pieces.Add(std::move(piece));
    r.LogEvent("Loaded pour polygon.", 3);
    return true;
  }
  r.LogError("Bad pour polygon.", 1);
  return false;
}

// name type x y pieces flags [owner] [net] [hatch-grid hatch-radius [priority]] (the hatch from V4 on),
// reuse, then the pieces
bool ReadPour(TPADSReader& r) {
  if (r.SectionType() != section::Pour) return true;
  auto pour = std::make_unique<TPadsPour>(&r.Board());
  bool ok = r.ReadString(pour->Name);
  r.ReadString(pour->PourType);
  ok &= r.ReadNumber(pour->X);
  ok &= r.ReadNumber(pour->Y);
  ok &= r.ReadInteger(pour->PieceCount);
  r.ReadString(pour->PourWord2);
  if (!r.AtLineEnd()) r.ReadString(pour->PourWord3);
  if (!r.AtLineEnd()) r.ReadString(pour->NetName);
  pour->Kind = PourKind::FromKeyword(pour->PourType);
  if (double flags = 0; ParseNumberToken(pour->PourWord2.view(), flags) && FitsInt32(flags))
    pour->Flags = static_cast<int32_t>(flags);
  if (r.Dialect().PourHatchFields) {
    if (r.IsNumeric()) ok &= r.ReadNumber(pour->HatchGrid);
    if (r.IsNumeric()) ok &= r.ReadNumber(pour->HatchRadius);
    if (r.Kind() == TokenKind::Integer) ok &= r.ReadInteger(pour->Priority);
    r.PassUnknownFields("pour");
  }
  r.SkipLine();
  ok &= r.ReadReuseSuffix(*pour);
  for (int64_t i = 0; i < pour->PieceCount && r.InRecordsOf(section::Pour); ++i) {
    if (!ReadPourPiece(r, *pour)) ok = false;
  }
  const std::string name = pour->Name.str();
  if (ok) {
    r.Board().Pours.AddPadsItemObject(name, std::move(pour));
    r.LogJoined(MessageKind::LoadEvent, 3, {"Loaded pour shape: ", name});
    return true;
  }
  r.LogJoined(MessageKind::LoadError, 1, {"Error loading pour shape: ", name});
  return false;
}

}  // namespace

// name drill pads [start end] (*VIA*) | name and six values [0] lines pads (among decals), then the pads
bool ReadVia(TPADSReader& r, std::string_view name) {
  const bool viaSection = r.SectionType() == section::Via;
  const bool decalContext = r.SectionType() == section::PartDecal && r.Structure().Layout().ViasAmongDecals;
  if (!viaSection && !decalContext) return true;
  const uint8_t type = r.SectionType();

  r.SkipLineEnds();
  auto via = std::make_unique<TPadsVia>(&r.Board());
  via->Name = name;
  bool ok = true;
  int32_t lines = 0;
  if (decalContext) {
    via->FromViaSection = 0;
    for (int i = 0; i < 6; ++i) r.NextToken();
    if (r.Token() == "0") r.NextToken();
    ok &= r.ReadInteger(lines);
    ok &= r.ReadInteger(via->PadCount);
  } else {
    via->FromViaSection = 1;
    r.ReadString(via->Name);
    r.LogJoined(MessageKind::LoadWarning, 1,
                {"The smallest available values for diameter and hole size will be taken for via: ", via->Name});
    r.LogWarning("Via padstack is unsupported.", 2);
    ok &= r.ReadNumber(via->Drill);
    ok &= r.ReadInteger(via->PadCount);
    if (!r.AtLineEnd()) {
      ok &= r.ReadInteger(via->StartLayer);
      ok &= r.ReadInteger(via->EndLayer);
    }
  }
  if (!r.AtLineEnd()) r.SkipLine();
  for (int64_t i = 0; i < lines && r.InRecordsOf(type); ++i) {
    r.NextToken();
    r.SkipLine();
  }
  r.SkipLineEnds();
  ok &= ReadViaPads(r, *via, decalContext);

  const std::string viaName = via->Name.str();
  if (ok) {
    r.Board().Vias.AddPadsItemObject(viaName, std::move(via));
    r.LogJoined(MessageKind::LoadEvent, 3, {"Loaded via: ", viaName});
    return true;
  }
  r.LogJoined(MessageKind::LoadError, 1, {"Error loading data for via: ", viaName});
  r.LogError("Data will be discarded.", 2);
  return false;
}

bool ReadTextSection(TPADSReader& r) {
  r.SkipLine();
  bool ok = true;
  while (r.SectionType() == section::Text) {
    if (r.AtLineEnd()) {
      r.SkipLineEnds();
      // A record begins with its x coordinate; a line that begins otherwise (a stray word) is passed.
      if (r.SectionType() != section::Text) break;
      if (r.IsNumeric()) {
        r.BeginRecord("*TEXT*");
        if (!ReadFreeText(r)) ok = false;
        continue;
      }
    }
    const uint64_t before = r.TokenCount();
    r.SkipLine();
    if (r.TokenCount() == before) r.NextToken();
  }
  r.SectionDone(ok, "*TEXT*");
  return ok;
}

bool ReadLinesSection(TPADSReader& r) { return r.SectionLoop(section::Lines, "*LINES*", ReadLineItem); }

bool ReadClusterSection(TPADSReader& r) { return r.SectionLoop(section::Cluster, "*CLUSTER*", ReadCluster); }

bool ReadViaSection(TPADSReader& r) {
  // The record names its via itself.
  return r.SectionLoop(section::Via, "*VIA*", [](TPADSReader& reader) { return ReadVia(reader, {}); });
}

bool ReadJumperSection(TPADSReader& r) { return r.SectionLoop(section::Jumper, "*JUMPER*", ReadJumper); }

bool ReadPourSection(TPADSReader& r) { return r.SectionLoop(section::Pour, "*POURS*", ReadPour); }

}  // namespace kestrane
