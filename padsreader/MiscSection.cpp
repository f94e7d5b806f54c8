// The *MISC* section: finds its layer data, rules and CAM blocks, and reads the layer definitions.

#include <array>
#include <memory>
#include <string>

#include "padsmodel/PadsFile.h"
#include "padsreader/MiscReader.h"
#include "padsreader/PadsReader.h"
#include "padsreader/SectionReaders.h"

namespace kestrane {
namespace misc {

bool InSection(const TPADSReader& reader) {
  return reader.SectionType() == section::Misc && reader.Kind() != TokenKind::SectionHeader && !reader.AtEnd();
}

bool At(TPADSReader& reader, std::string_view keyword) {
  if (!InSection(reader)) return false;
  reader.SkipLineEnds();
  return InSection(reader) && reader.TokenIs(keyword);
}

bool Accept(TPADSReader& reader, std::string_view keyword) {
  if (!At(reader, keyword)) return false;
  reader.NextToken();
  return true;
}

bool AtBlockEnd(TPADSReader& reader) {
  if (InSection(reader)) reader.SkipLineEnds();
  return !InSection(reader) || reader.TokenIs("}");
}

bool CloseBlock(TPADSReader& reader) { return Accept(reader, "}"); }

bool SkipRestOfBlock(TPADSReader& reader) {
  // Depth only grows by one per token consumed, so it stays within the file's token count.
  int64_t depth = 1;
  while (InSection(reader)) {
    if (reader.TokenIs("{")) {
      ++depth;
    } else if (reader.TokenIs("}") && --depth == 0) {
      reader.NextToken();
      return true;
    }
    reader.NextToken();
  }
  return false;
}

std::string TakeValue(TPADSReader& reader) {
  if (!InSection(reader) || reader.AtLineEnd()) return {};
  std::string value;
  reader.ReadString(value);
  return value;
}

bool TakeInteger(TPADSReader& reader, int32_t& value) {
  return InSection(reader) && reader.ReadInteger(value);
}

bool TakeNumber(TPADSReader& reader, double& value) {
  return InSection(reader) && reader.ReadNumber(value);
}

void ReportExpected(TPADSReader& reader, std::string_view keyword) {
  // Where the section (or the file) has ended, everything after is missing: that has been reported once.
  if (!InSection(reader)) return;
  reader.LogAtLine(MessageKind::LoadError, 1, {"Error, expected keyword: '", keyword, "' in line: "});
}

void ReportUnknownToken(TPADSReader& reader) {
  reader.LogAtLine(MessageKind::LoadWarning, 1, {"Unknown token: ", reader.Token(), " in line: "});
}

void PassUnknownToken(TPADSReader& reader) {
  ReportUnknownToken(reader);
  reader.NextToken();
}

namespace {

enum class LayerValue : uint8_t { RestOfLine, Token, Number, PlaneNet };
struct LayerKey {
  std::string_view word;
  LayerValue value;
  TShortString TPadsLayer::*text;
  double TPadsLayer::*number;
};


// In the order the keys are tested.
const LayerKey kLayerKeys[] = {
    {"LAYER_NAME", LayerValue::RestOfLine, &TPadsLayer::LayerName, nullptr},
    {"LAYER_TYPE", LayerValue::Token, &TPadsLayer::LayerType, nullptr},
    {"PLANE", LayerValue::Token, &TPadsLayer::Plane, nullptr},
    {"ROUTING_DIRECTION", LayerValue::Token, &TPadsLayer::RoutingDirection, nullptr},
    {"COMPONENT", LayerValue::Token, &TPadsLayer::Component, nullptr},
    {"ROUTABLE", LayerValue::Token, &TPadsLayer::Routable, nullptr},
    {"VISIBLE", LayerValue::Token, &TPadsLayer::Visible, nullptr},
    {"SELECTABLE", LayerValue::Token, &TPadsLayer::Selectable, nullptr},
    {"LAYER_THICKNESS", LayerValue::Number, nullptr, &TPadsLayer::LayerThickness},
    {"COPPER_THICKNESS", LayerValue::Number, nullptr, &TPadsLayer::CopperThickness},
    {"DIELECTRIC", LayerValue::Number, nullptr, &TPadsLayer::Dielectric},
    {"NET", LayerValue::PlaneNet, nullptr, nullptr},
    {"ASSOCIATED_SILK_SCREEN", LayerValue::RestOfLine, &TPadsLayer::AssociatedSilkScreen, nullptr},
    {"ASSOCIATED_PASTE_MASK", LayerValue::RestOfLine, &TPadsLayer::AssociatedPasteMask, nullptr},
    {"ASSOCIATED_SOLDER_MASK", LayerValue::RestOfLine, &TPadsLayer::AssociatedSolderMask, nullptr},
    {"ASSOCIATED_ASSEMBLY", LayerValue::RestOfLine, &TPadsLayer::AssociatedAssembly, nullptr},
};
// Keys of the releases that write LAYER DATA blocks; older files pass them as settings.
const LayerKey kLayerDataBlockKeys[] = {
    {"ENABLED", LayerValue::Token, &TPadsLayer::Enabled, nullptr},
    {"COST", LayerValue::Number, nullptr, &TPadsLayer::Cost},
};

const LayerKey* FindLayerKey(const TPADSReader& reader, bool layerDataBlock) {
  for (const LayerKey& candidate : kLayerKeys)
    if (reader.TokenIs(candidate.word)) return &candidate;
  if (layerDataBlock)
    for (const LayerKey& candidate : kLayerDataBlockKeys)
      if (reader.TokenIs(candidate.word)) return &candidate;
  return nullptr;
}

// { key value ... }, LAYER n read; the names of the layer and of its associated layers run to the line end
// Keys PADS writes that the model does not keep (costs and other settings) are passed over token by token.
bool ReadSingleLayer(TPADSReader& reader, int32_t number) {
  TPadsFileStructure& design = reader.Structure();
  bool ok = Accept(reader, "{");
  auto layer = std::make_unique<TPadsLayer>(&reader.Board(), number);
  const bool layerDataBlock = reader.Dialect().LayerDataBlock;
  while (!AtBlockEnd(reader)) {
    const LayerKey* key = FindLayerKey(reader, layerDataBlock);
    if (key == nullptr) {
      // Nested blocks (COLORS : { ... }) are passed whole: their closing brace is not the layer's.
      const bool nested = layerDataBlock && reader.TokenIs("{");
      reader.NextToken();
      if (nested) SkipRestOfBlock(reader);
      continue;
    }
    switch (key->value) {
      case LayerValue::RestOfLine: {
        std::string text;
        reader.ReadRestOfLine(text);
        (*layer).*(key->text) = text;
        break;
      }
      case LayerValue::Token:
        reader.NextToken();
        (*layer).*(key->text) = TakeValue(reader);
        break;
      case LayerValue::Number: {
        reader.NextToken();
        double value = 0;
        if (TakeNumber(reader, value))
          (*layer).*(key->number) = value;
        else
          ok = false;
        break;
      }
      case LayerValue::PlaneNet: {
        reader.NextToken();
        // A NET key without a name names no net.
        const std::string net = TakeValue(reader);
        if (!net.empty()) design.PlaneNets.push_back(TPlaneNet{net, number});
        break;
      }
    }
  }
  if (!CloseBlock(reader)) ok = false;
  if (ok) {
    if (number == 0 && layerDataBlock)
      design.Layers.Zero = std::move(layer);
    else
      design.Layers.Add(std::move(layer));  // a second definition of a name is dropped: the first one stays
    reader.LogEvent("Loaded information for layer: " + std::to_string(number), 3);
  } else {
    reader.LogError("Error loading information for layer: " + std::to_string(number), 2);
  }
  return ok;
}

// Whether a solid pad of the design stands on a numbered layer that may be copper. The decals were read
// before the layer definitions, so the flag their pads set counted mask, paste and drawing rows (levels
// 21, 28 or 121 and up, file by file) as inner pads; once the definitions are known only a layer that
// they give none of these kinds still counts.
bool HasInnerCopperPads(const TPadsFileStructure& design) {
  std::array<bool, TPadsLayerSpace::Largest + 1> drawing{};
  for (int32_t i = 0; i < design.Layers.Count(); ++i) {
    const TPadsLayer* layer = design.Layers.Get(i);
    if (layer == nullptr || layer->Number < 1 || layer->Number > TPadsLayerSpace::Largest) continue;
    const std::string_view type = layer->LayerType.view();
    drawing[static_cast<size_t>(layer->Number)] = type == "SOLDER_MASK" || type == "PASTE_MASK" ||
                                                  type == "SILK_SCREEN" || type == "ASSEMBLY" || type == "DRILL";
  }
  const int32_t highest = design.Board.LayerSpace.Highest();
  const auto inner = [&](const TPadStack& stack) {
    for (const TPad& pad : stack.Pads)
      if (pad.Layer >= 1 && pad.Layer < highest && PadShape::IsSolid(pad.Shape) && !drawing[static_cast<size_t>(pad.Layer)])
        return true;
    return false;
  };
  for (int32_t i = 0; i < design.Board.Decals.Count(); ++i)
    if (const TPADSFootPrint* decal = design.Board.Decals.Get(i))
      for (const TPadStack& stack : decal->PadStacks)
        if (inner(stack)) return true;
  for (int32_t i = 0; i < design.Board.Vias.Count(); ++i)
    if (const TPadsVia* via = design.Board.Vias.Get(i); via != nullptr && inner(*via)) return true;
  return false;
}

}  // namespace

// LAYER DATA { LAYER n {...} ... }
bool ReadLayerData(TPADSReader& reader) {
  reader.SkipLine();
  reader.LogEvent("Information about layers found in file.", 3);
  bool ok = Accept(reader, "{");
  while (!AtBlockEnd(reader)) {
    if (!Accept(reader, "LAYER")) {
      reader.NextToken();
      continue;
    }
    int32_t number = 0;
    if (TakeInteger(reader, number)) {
      if (!ReadSingleLayer(reader, number)) ok = false;
    } else {
      // Without its number the block cannot be kept; passing it whole keeps its closing brace from ending
      // the layer data early.
      ok = false;
      if (Accept(reader, "{")) SkipRestOfBlock(reader);
    }
  }
  if (!CloseBlock(reader)) ok = false;
  reader.Structure().LayersLoaded = ok;
  if (ok && reader.Structure().HasInnerPads != 0) reader.Structure().HasInnerPads = HasInnerCopperPads(reader.Structure()) ? 1 : 0;
  if (ok)
    reader.LogEvent("Information about layers sucessfuly loaded.", 2);
  else
    reader.LogError("Error loading information about layers.", 1);
  return ok;
}

// KEY PARENT|DATA|... { ... }: the layer data and the attribute values are read, any other block is passed
// by depth, so that the LAYER n blocks of DOCUMENTS_LIST pages never start the layer data.
bool ReadMiscBlock(TPADSReader& reader) {
  if (reader.TokenIs("{")) {
    reader.NextToken();
    SkipRestOfBlock(reader);
    return true;
  }
  if (reader.TokenIs("LAYER")) {
    reader.NextToken();
    // Only the first LAYER DATA counts; a later one is passed as any other block.
    if (InSection(reader) && reader.TokenIs("DATA") && !reader.Structure().LayersLoaded) return ReadLayerData(reader);
    return true;
  }
  if (reader.TokenIs("ATTRIBUTE")) {
    reader.NextToken();
    if (InSection(reader) && reader.TokenIs("VALUES")) {
      reader.NextToken();
      return ReadAttributeValues(reader);
    }
    return true;
  }
  reader.NextToken();
  return true;
}

}  // namespace misc

// LAYER DATA {...} | RULES_SECTION ... | CAM_SECTION {...}, anything else passed
bool ReadMiscSection(TPADSReader& reader) {
  bool ok = true;
  const TPadsFileStructure& design = reader.Structure();
  const bool modern = reader.Dialect().MiscBlocks;
  // The first token is the section header. Some writers put a second *MISC* header after the first: the
  // reader returns there, and the dispatcher reads it as a section of its own.
  reader.NextToken();
  while (misc::InSection(reader)) {
    if (reader.TokenIs("RULES_SECTION")) {
      reader.NextToken();
      if (!misc::ReadRulesSection(reader)) ok = false;
    } else if (reader.TokenIs("CAM_SECTION")) {
      reader.NextToken();
      if (!misc::ReadCamSection(reader)) ok = false;
    } else if (modern) {
      if (!misc::ReadMiscBlock(reader)) ok = false;
    } else if (reader.TokenIs("LAYER") && !design.LayersLoaded) {
      if (!misc::ReadLayerData(reader)) ok = false;
    } else {
      reader.NextToken();
    }
  }
  reader.SectionDone(ok, "*MISC*");
  return ok;
}

}  // namespace kestrane
