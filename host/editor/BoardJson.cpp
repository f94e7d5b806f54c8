// board.json: the whole state of one board as the editor holds it (schema in docs/board-json.md).
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "host/editor/Editor.h"
#include "host/editor/Exports.h"
#include "host/editor/JsonParts.h"
#include "host/editor/Store.h"

namespace harnix {

using namespace store;
using Json = nlohmann::ordered_json;

namespace {

// Host values that the editor only carries are written when they are not 0, to keep large boards small.
template <class T>
void Carried(Json& j, const char* key, T value) {
  if (value != 0) j[key] = value;
}

void CommonJson(Json& j, Handle h, const Common& c, bool withNet = true) {
  j["handle"] = h;
  j["kind"] = KindName(KindOf(h));
  j["layer"] = c.layer;
  if (withNet && c.net != 0) j["net"] = c.net;
  Carried(j, "flags", c.flags);
  Carried(j, "bitField2", c.bitField2);
  Carried(j, "bitField3", c.bitField3);
  Carried(j, "tag", c.tag);
  Carried(j, "primByte", c.primByte);
  Carried(j, "primWord", c.primWord);
}

Json CacheJson(const PadCache& c) {
  return Json{{"planeConnectStyle", c.planeConnectStyle},
              {"planeConnectStyleMode", c.planeConnectStyleMode},
              {"reliefConductorCount", c.reliefConductorCount},
              {"reliefConductorWidth", c.reliefConductorWidth},
              {"reliefAirGap", c.reliefAirGap},
              {"reliefMode", c.reliefMode},
              {"planeReliefExpansion", c.planeReliefExpansion},
              {"planeReliefExpansionMode", c.planeReliefExpansionMode},
              {"planeClearance", c.planeClearance},
              {"planeClearanceMode", c.planeClearanceMode},
              {"pasteMaskExpansion", c.pasteMaskExpansion},
              {"pasteMaskExpansionMode", c.pasteMaskExpansionMode},
              {"solderMaskExpansion", c.solderMaskExpansion},
              {"solderMaskExpansionMode", c.solderMaskExpansionMode}};
}

// A sub-scope of a rule as a reviewer reads it: "net GND", "layer Top Layer", "objects pad via".
std::string SubScopeReading(const SubScope& s) {
  switch (s.kind) {
    case 0: return "board";
    case 2: return std::string("layer ") + DefaultLayerName(s.layer);
    case 3: {
      static const char* const kinds[] = {"", "track", "pad", "smd pad", "via", "kind 5", "kind 6", "allowed"};
      std::string text = "objects";
      for (int k = 1; k < 8; ++k)
        if ((s.objectKinds & (1u << k)) != 0) text += std::string(" ") + kinds[k];
      return text;
    }
    case 7: return "net class " + s.name;
    case 8: return "net " + s.name;
    case 9: return "from-to class " + s.name;
    case 10: return "from-to " + s.name;
    case 13: return "via";
    case 15: return "pad " + s.name;
    default: return "host kind " + std::to_string(s.kind) + (s.name.empty() ? "" : " " + s.name);
  }
}

bool CacheIsDefault(const PadCache& c) {
  static const PadCache kDefault;
  return c == kDefault;
}

// Option values are kept as doubles; whole numbers are written as integers.
Json Number(double v) {
  if (v == std::floor(v) && std::fabs(v) < 9.0e15) return static_cast<std::int64_t>(v);
  return v;
}

Json NamedGroup(const BoardRec& b, const std::string& key, std::initializer_list<const char*> names) {
  Json j = Json::object();
  const auto it = b.options.find(key);
  std::size_t i = 0;
  for (const char* name : names) {
    j[name] = it != b.options.end() && i < it->second.size() ? Number(it->second[i]) : Json(0);
    ++i;
  }
  return j;
}

Json OptionsJson(const BoardRec& b) {
  Json j;
  j["grids"] = NamedGroup(b, "grids", {"snapGridX", "snapGridY", "componentGridX", "componentGridY", "electricalGrid",
                                       "electricalGridEnabled", "visibleGrid1", "visibleGrid2", "visibleGridKind",
                                       "snapToBoardOutline"});
  j["output"] = NamedGroup(b, "output", {"drillSymbolKind", "drillSymbolSize", "drillGuideHoleSize",
                                         "includeUnconnectedPads", "includeMechanicalOnAll", "plotPadNets"});
  Json plot = Json::array(), flip = Json::array();
  for (int i = 1; i <= 109; ++i) {
    plot.push_back(NamedGroup(b, "plot:" + std::to_string(i), {"v"})["v"]);
    flip.push_back(NamedGroup(b, "flip:" + std::to_string(i), {"v"})["v"]);
  }
  j["plotLayers"] = std::move(plot);
  j["flipLayers"] = std::move(flip);
  j["gerber"] = NamedGroup(b, "gerber", {"units", "integerDigits", "decimalDigits", "centrePlots", "embeddedApertures",
                                         "filmSizeX", "filmSizeY", "borderSize", "maxApertureSize"});
  j["printer"] = NamedGroup(b, "printer", {"scale", "xCorrection", "yCorrection", "colourMode", "includeHoles", "mirror"});
  Json pens = Json::array();
  for (int p = 1; p <= 8; ++p) pens.push_back(NamedGroup(b, "pen:" + std::to_string(p), {"used", "width"}));
  j["plotterPens"] = std::move(pens);
  Json composite = Json::array();
  for (int l = 1; l < kLayerCount; ++l)
    composite.push_back(NamedGroup(b, "composite:" + std::to_string(l), {"print", "penNumber", "solid", "colour"}));
  j["compositeLayers"] = std::move(composite);
  j["placer"] = NamedGroup(b, "placer", {"placementGridX", "placementGridY", "componentSpacing", "allowBottomSide",
                                         "groupByNet"});
  j["changeOrder"] = NamedGroup(b, "changeOrder", {"orderKind", "direction", "startNumber", "increment"});
  return j;
}

Json BoundsJson(Handle h) {
  Box b;
  if (!ComputeBox(h, b)) return nullptr;
  return Json::array({b.left, b.bottom, b.right, b.top});
}

}  // namespace

namespace json {

Json ObjectJson(Handle h) {
  Json j = Json::object();
  const int kind = KindOf(h);
  const Common* common = GetCommon(h);
  if (common == nullptr) return j;
  switch (kind) {
    case kTrack: {
      const auto& r = *Get<TrackRec>(h);
      CommonJson(j, h, r);
      j["x"] = r.x, j["y"] = r.y, j["x2"] = r.x2, j["y2"] = r.y2, j["width"] = r.width;
      Carried(j, "aux1", r.aux1);
      Carried(j, "aux2", r.aux2);
      Carried(j, "aux3", r.aux3);
      break;
    }
    case kArc: {
      const auto& r = *Get<ArcRec>(h);
      CommonJson(j, h, r);
      j["x"] = r.x, j["y"] = r.y, j["radius"] = r.radius, j["startAngle"] = r.startAngle;
      j["endAngle"] = r.endAngle, j["lineWidth"] = r.lineWidth;
      Carried(j, "aux1", r.aux1);
      break;
    }
    case kVia: {
      const auto& r = *Get<ViaRec>(h);
      CommonJson(j, h, r);
      j["x"] = r.x, j["y"] = r.y, j["size"] = r.size, j["holeSize"] = r.holeSize;
      j["lowLayer"] = r.lowLayer, j["highLayer"] = r.highLayer;
      if (!CacheIsDefault(r.cache)) j["cache"] = CacheJson(r.cache);
      break;
    }
    case kPad: {
      const auto& r = *Get<PadRec>(h);
      CommonJson(j, h, r);
      j["name"] = r.name, j["x"] = r.x, j["y"] = r.y;
      j["topXSize"] = r.topXSize, j["topYSize"] = r.topYSize, j["midXSize"] = r.midXSize;
      j["midYSize"] = r.midYSize, j["botXSize"] = r.botXSize, j["botYSize"] = r.botYSize;
      j["holeSize"] = r.holeSize, j["topShape"] = r.topShape, j["midShape"] = r.midShape, j["botShape"] = r.botShape;
      j["plated"] = r.plated != 0, j["rotation"] = r.rotation, j["stackMode"] = r.stackMode;
      Carried(j, "padByte", r.padByte);
      // Present only on pads that have them, so that every other pad's entry reads as it always has.
      if (r.cornerRadius != 0) j["cornerRadius"] = r.cornerRadius;
      if (r.slotLength != 0) j["slotLength"] = r.slotLength, j["slotRotation"] = r.slotRotation, j["slotOffset"] = r.slotOffset;
      if (r.stackMode == 2 && r.stack) {
        Json stack = Json::array();
        for (int l = 1; l <= 32; ++l) {
          const auto i = static_cast<std::size_t>(l);
          stack.push_back(Json::array({r.stack->xSize[i], r.stack->ySize[i], r.stack->shape[i]}));
        }
        j["stack"] = std::move(stack);
      }
      if (!CacheIsDefault(r.cache)) j["cache"] = CacheJson(r.cache);
      break;
    }
    case kText: {
      const auto& r = *Get<TextRec>(h);
      CommonJson(j, h, r);
      j["text"] = r.text, j["x"] = r.x, j["y"] = r.y, j["size"] = r.size, j["lineWidth"] = r.lineWidth;
      j["rotation"] = r.rotation, j["mirrored"] = r.mirrored != 0, j["style"] = r.style;
      Carried(j, "aux2", r.aux2);
      Carried(j, "aux3", r.aux3);
      if (HasFont(r)) j["font"] = Json{{"name", r.fontName}, {"bold", r.bold != 0}, {"italic", r.italic != 0}};
      break;
    }
    case kFill: {
      const auto& r = *Get<FillRec>(h);
      CommonJson(j, h, r);
      j["x"] = r.x, j["y"] = r.y, j["x2"] = r.x2, j["y2"] = r.y2, j["rotation"] = r.rotation;
      Carried(j, "aux1", r.aux1);
      break;
    }
    case kPolygon:
    case kBoardOutline: {
      const auto& r = *Get<PolygonRec>(h);
      CommonJson(j, h, r);
      j["splitPlane"] = r.splitPlane != 0, j["hatchAngled"] = r.hatchAngled != 0;
      j["gridSize"] = r.gridSize, j["trackWidth"] = r.trackWidth;
      if (r.polyByteA == kCutoutPolygon)
        j["cutout"] = true;
      else
        Carried(j, "polyByteA", r.polyByteA);
      Carried(j, "polyByteB", r.polyByteB);
      Carried(j, "polyByteC", r.polyByteC);
      Carried(j, "polyByteD", r.polyByteD);
      Carried(j, "polyWord", r.polyWord);
      if (r.pourOrder != 0) j["pourOrder"] = r.pourOrder;
      j["vertexCount"] = r.vertexCount;
      Json vs = Json::array();
      const std::size_t n = std::min(r.vertices.size(), static_cast<std::size_t>(std::max(r.vertexCount, 0)));
      for (std::size_t i = 0; i < n; ++i) {
        const Vertex& v = r.vertices[i];
        if (v.kind == 0) {
          vs.push_back(Json::array({v.x, v.y}));
        } else {
          vs.push_back(Json{{"kind", v.kind}, {"x", v.x}, {"y", v.y}, {"centreX", v.centreX}, {"centreY", v.centreY},
                            {"radius", v.radius}, {"startAngle", v.startAngle}, {"endAngle", v.endAngle}});
        }
      }
      j["vertices"] = std::move(vs);
      j["bounds"] = BoundsJson(h);
      break;
    }
    case kComponent: {
      const auto& r = *Get<ComponentRec>(h);
      CommonJson(j, h, r, false);
      j["designator"] = r.designatorText != 0 && Get<TextRec>(r.designatorText) ? Get<TextRec>(r.designatorText)->text : "";
      j["comment"] = r.commentText != 0 && Get<TextRec>(r.commentText) ? Get<TextRec>(r.commentText)->text : "";
      j["pattern"] = r.pattern, j["x"] = r.x, j["y"] = r.y, j["rotation"] = r.rotation;
      j["designatorText"] = r.designatorText, j["commentText"] = r.commentText;
      j["channelOffset"] = r.channelOffset, j["componentKind"] = r.componentKind, j["groupIndex"] = r.groupIndex;
      Carried(j, "compByteA", r.compByteA);
      Carried(j, "compByteB", r.compByteB);
      Carried(j, "compByteC", r.compByteC);
      Carried(j, "compByteD", r.compByteD);
      Carried(j, "compByteE", r.compByteE);
      Carried(j, "compWordA", r.compWordA);
      Carried(j, "compWordB", r.compWordB);
      bool anyLink = false;
      for (const auto& l : r.sourceLinks) anyLink = anyLink || !l.empty();
      if (anyLink) j["sourceLinks"] = r.sourceLinks;
      if (!r.parameters.empty()) {
        Json parameters = Json::array();
        for (const auto& [name, value] : r.parameters) parameters.push_back(Json{{"name", name}, {"value", value}});
        j["parameters"] = std::move(parameters);
      }
      j["bounds"] = BoundsJson(h);
      Json children = Json::array();
      for (Handle c : r.children) children.push_back(ObjectJson(c));
      j["children"] = std::move(children);
      break;
    }
    case kFromTo: {
      const auto& r = *Get<FromToRec>(h);
      CommonJson(j, h, r);
      j["x"] = r.x, j["y"] = r.y, j["fromLayer"] = r.fromLayer, j["x2"] = r.x2, j["y2"] = r.y2, j["toLayer"] = r.toLayer;
      break;
    }
    case kManualFromTo: {
      const auto& r = *Get<ManualFromToRec>(h);
      CommonJson(j, h, r);
      j["fromPin"] = r.fromPin, j["toPin"] = r.toPin, j["netName"] = r.netName, j["fromToName"] = r.fromToName;
      break;
    }
    case kCoordinate: {
      const auto& r = *Get<CoordinateRec>(h);
      CommonJson(j, h, r);
      j["x"] = r.x, j["y"] = r.y, j["values"] = r.values;
      break;
    }
    case kDimension: {
      const auto& r = *Get<DimensionRec>(h);
      CommonJson(j, h, r);
      j["dimensionKind"] = r.dimensionKind, j["x"] = r.x, j["y"] = r.y, j["x2"] = r.x2, j["y2"] = r.y2;
      j["lineWidth"] = r.lineWidth, j["textHeight"] = r.textHeight, j["textLineWidth"] = r.textLineWidth;
      j["rotation"] = r.rotation, j["textX"] = r.textX, j["textY"] = r.textY, j["units"] = r.units;
      j["precision"] = r.precision, j["arrowSize"] = r.arrowSize, j["extensionOffset"] = r.extensionOffset;
      j["prefix"] = r.prefix, j["suffix"] = r.suffix;
      Json refs = Json::array();
      for (const auto& ref : r.references) refs.push_back(Json::array({ref.reference, ref.x, ref.y, ref.anchor}));
      j["references"] = std::move(refs);
      break;
    }
    case kNet: {
      const auto& r = *Get<NetRec>(h);
      j["handle"] = h;
      j["name"] = r.name;
      j["layer"] = r.layer;
      Carried(j, "tag", r.tag);
      Carried(j, "netByteA", r.netByteA);
      Carried(j, "netByteB", r.netByteB);
      break;
    }
    case kClass: {
      const auto& r = *Get<ClassRec>(h);
      j["handle"] = h;
      j["name"] = r.name;
      j["classKind"] = r.classKind;
      j["classKindName"] = r.classKind == 0 ? "net class" : r.classKind == 2 ? "from-to class" : "host class";
      Carried(j, "option", r.option);
      Carried(j, "tag", r.tag);
      j["members"] = r.members;
      break;
    }
    case kRule: {
      const auto& r = *Get<RuleRec>(h);
      j["handle"] = h;
      j["ruleKind"] = r.ruleKind;
      j["ruleKindName"] = RuleKindName(r.ruleKind);
      j["name"] = r.name;
      j["option1"] = r.option1;
      j["option2"] = r.option2;
      Json scopes = Json::array();
      for (const auto& scope : r.scopes) {
        Json s = Json::array();
        for (const auto& sub : scope) {
          Json o{{"kind", sub.kind}, {"name", sub.name}, {"layer", sub.layer}, {"objectKinds", sub.objectKinds}};
          if (sub.parameters != std::array<std::int32_t, 4>{}) o["parameters"] = sub.parameters;
          o["reads"] = SubScopeReading(sub);
          s.push_back(std::move(o));
        }
        scopes.push_back(std::move(s));
      }
      j["scopes"] = std::move(scopes);
      j["values"] = RuleValuesJson(r);
      Carried(j, "tag", r.tag);
      break;
    }
    default: break;
  }
  return j;
}

Json RuleValuesJson(const RuleRec& r) {
  const RuleValues& v = r.values;
  switch (r.ruleKind) {
    case 0: return Json{{"gap", v.gap}};
    case 1: return Json{{"limit", v.parallelLimit}, {"gap", v.parallelGap}};
    case 2: return Json{{"maxWidth", v.maxWidth}, {"preferredWidth", v.preferredWidth}, {"minWidth", v.minWidth}};
    case 3: return Json{{"maxLength", v.maxLength}, {"minLength", v.minLength}};
    case 4:
      return Json{{"tolerance", v.tolerance}, {"style", v.matchedStyle}, {"amplitude", v.matchedAmplitude},
                  {"gap", v.matchedGap}};
    case 5: return Json{{"maxStubLength", v.stubLength}};
    case 6:
      return Json{{"conductorCount", v.conductorCount}, {"conductorWidth", v.conductorWidth}, {"airGap", v.airGap},
                  {"connectStyle", v.connectStyle}, {"reliefExpansion", v.reliefExpansion}};
    case 7: return Json{{"topology", v.topology}};
    case 8: return Json{{"priority", v.priority}};
    case 9: return Json{{"directions", v.layerDirections}};
    case 11:
      return Json{{"minDiameter", v.minViaWidth}, {"maxDiameter", v.maxViaWidth},
                  {"preferredDiameter", v.preferredViaWidth}, {"minHoleSize", v.minViaHole},
                  {"maxHoleSize", v.maxViaHole}, {"preferredHoleSize", v.preferredViaHole}};
    case 12: return Json{{"clearance", v.gap}};
    case 13:
    case 14: return Json{{"expansion", v.expansion}};
    case 18: return Json{{"maxViaCount", v.maxViaCount}};
    case 23: return Json{{"distance", v.smdToCorner}};
    case 24: return Json{{"gap", v.gap}, {"verticalGap", v.verticalGap}};
    case 33: return Json{{"minImpedance", v.minImpedance}, {"maxImpedance", v.maxImpedance}};
    case 36:
    case 37: return Json{{"maxFlightTime", v.flightTime}};
    default: return Json::object();
  }
}

Json BoardRecordJson(const BoardRec& b) {
  Json j;
  j["handle"] = b.handle;
  j["window"] = b.window;
  j["settings"] = b.settingsText;
  j["value1"] = b.value1;
  j["originX"] = b.originX;
  j["originY"] = b.originY;
  j["value2"] = b.value2;
  j["value3"] = b.value3;
  j["imperialUnits"] = b.imperialUnits != 0;
  j["value4"] = b.value4;
  j["sixBytes"] = b.sixBytes;
  Json diel = Json::array();
  for (const auto& d : b.externalDielectrics)
    diel.push_back(Json{{"material", d.material}, {"type", d.type}, {"constant", d.constant}, {"height", d.height}});
  j["externalDielectrics"] = std::move(diel);
  Json pairs = Json::array();
  for (const auto& p : b.layerPairs)
    pairs.push_back(Json{{"firstLayer", p.firstLayer}, {"secondLayer", p.secondLayer}, {"hostByte1", p.byte1},
                         {"hostByte2", p.byte2}});
  j["layerPairs"] = std::move(pairs);
  j["options"] = OptionsJson(b);
  return j;
}

Json LayersJson(const BoardRec& b) {
  Json layers = Json::array();
  for (int l = 1; l < kLayerCount; ++l) {
    const LayerRec& r = b.layers[static_cast<std::size_t>(l)];
    const LayerInfo& info = b.layerInfo[static_cast<std::size_t>(l)];
    Json j;
    j["layer"] = l;
    j["defaultName"] = DefaultLayerName(l);
    j["name"] = r.name;
    j["used"] = r.used != 0;
    j["copperThickness"] = r.copperThickness;
    j["previousLayer"] = r.previousLayer;
    j["nextLayer"] = r.nextLayer;
    j["hostByte1"] = r.hostByte1;
    if (l >= 39 && l <= 54)
      j["netName"] = r.netName;
    else
      j["hostByte2"] = r.hostByte2;
    j["dielectric"] = Json{{"material", r.dielectricMaterial}, {"type", r.dielectricType},
                           {"constant", r.dielectricConstant}, {"height", r.dielectricHeight}};
    j["info"] = Json{{"flag1", info.flag1}, {"flag2", info.flag2}, {"value", info.value}};
    j["objects"] = b.layerCount[static_cast<std::size_t>(l)];
    layers.push_back(std::move(j));
  }
  return layers;
}

Json CountsJson(const BoardRec& b) {
  Json counts;
  for (int kind : {kComponent, kPad, kTrack, kArc, kVia, kFill, kText, kPolygon, kNet, kClass, kRule, kFromTo,
                   kManualFromTo, kBoardOutline, kDimension, kCoordinate})
    counts[KindName(kind)] = b.liveCount[static_cast<std::size_t>(kind)];
  return counts;
}

}  // namespace json

Json BoardToJson(Handle board) {
  if (board == 0) board = CurrentBoard();
  const BoardRec* b = GetBoard(board);
  if (b == nullptr) return Json::object();
  Json j;
  j["schema"] = json::kSchema;
  j["board"] = json::BoardRecordJson(*b);
  j["layers"] = json::LayersJson(*b);
  Json objects = Json::array();
  json::ForEachTopLevelObject(*b, [&](Handle h) { objects.push_back(json::ObjectJson(h)); });
  j["objects"] = std::move(objects);
  for (const auto& [key, kind] : {std::pair{"nets", kNet}, {"classes", kClass}, {"rules", kRule}}) {
    Json list = Json::array();
    json::ForEachOfKind(*b, kind, [&](Handle h) { list.push_back(json::ObjectJson(h)); });
    j[key] = std::move(list);
  }
  json::AddLogs(j);
  j["counts"] = json::CountsJson(*b);
  return j;
}

void ReadBackBoardJson(Json& board) { json::FromLatin1Reading(board); }

namespace json {

OutputProgress::OutputProgress(const char* caption, const BoardRec& b, int passes) {
  std::size_t objects = 0;
  for (const std::size_t n : b.liveCount) objects += n;
  total_ = std::max<std::size_t>(objects * static_cast<std::size_t>(std::max(passes, 1)), 1);
  PcbApi_Percent_Init(caption, 1000);
}

OutputProgress::~OutputProgress() { PcbApi_Percent_Finish(); }

void OutputProgress::Show() {
  PcbApi_Percent_Update(static_cast<std::int32_t>(std::min<std::size_t>(done_ * 1000 / total_, 1000)));
}

}  // namespace json

bool WriteBoardJson(const std::string& path, Handle board) {
  if (board == 0) board = CurrentBoard();
  const BoardRec* b = GetBoard(board);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out || b == nullptr) return false;
  // Written part by part, one object to a line, so that a board of millions of tracks never stands in
  // memory twice.
  std::string buffer;
  json::OutputProgress progress("Writing board.json", *b);
  auto list = [&](const char* key, auto&& each) {
    out << ",\n\"" << key << "\": [";
    bool first = true;
    each([&](Handle h) {
      progress.Step();
      buffer += first ? "\n " : ",\n ";
      json::AppendObjectLine(buffer, h);
      first = false;
      if (buffer.size() > (1u << 20)) {
        out << buffer;
        buffer.clear();
      }
    });
    out << buffer << "\n]";
    buffer.clear();
  };
  out << "{\n\"schema\": " << json::Dump(Json(json::kSchema));
  out << ",\n\"board\": " << json::Dump(json::BoardRecordJson(*b), 1);
  out << ",\n\"layers\": [";
  const Json layers = json::LayersJson(*b);
  for (std::size_t i = 0; i < layers.size(); ++i) out << (i == 0 ? "\n " : ",\n ") << json::Dump(layers[i]);
  out << "\n]";
  list("objects", [&](auto&& f) { json::ForEachTopLevelObject(*b, f); });
  list("nets", [&](auto&& f) { json::ForEachOfKind(*b, kNet, f); });
  list("classes", [&](auto&& f) { json::ForEachOfKind(*b, kClass, f); });
  list("rules", [&](auto&& f) { json::ForEachOfKind(*b, kRule, f); });
  Json logs = Json::object();
  json::AddLogs(logs);
  for (const auto& [key, value] : logs.items()) out << ",\n\"" << key << "\": " << json::Dump(value, 1);
  out << ",\n\"counts\": " << json::Dump(json::CountsJson(*b), 1) << "\n}\n";
  out.flush();
  return static_cast<bool>(out);
}

}  // namespace harnix

// --- The fast lines of board.json ------------------------------------------------------------------
namespace harnix::json {

namespace {

void Key(std::string& o, const char* k) {
  o += ",\"";
  o += k;
  o += "\":";
}

void Int(std::string& o, std::int64_t v) {
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  o.append(buf, r.ptr);
}

void Real(std::string& o, double v) {
  if (!std::isfinite(v)) {
    o += "null";
    return;
  }
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  const std::string_view s(buf, static_cast<std::size_t>(r.ptr - buf));
  o += s;
  if (s.find_first_of(".e") == std::string_view::npos) o += ".0";
}

void Field(std::string& o, const char* k, std::int64_t v) {
  Key(o, k);
  Int(o, v);
}

void RealField(std::string& o, const char* k, double v) {
  Key(o, k);
  Real(o, v);
}

void StringField(std::string& o, const char* k, std::string_view v) {
  Key(o, k);
  AppendString(o, v);
}

void Bool(std::string& o, const char* k, bool v) {
  Key(o, k);
  o += v ? "true" : "false";
}

void Bounds(std::string& o, Handle h) {
  Box b;
  if (!ComputeBox(h, b)) {
    o += "null";
    return;
  }
  o += '[';
  Int(o, b.left);
  o += ',';
  Int(o, b.bottom);
  o += ',';
  Int(o, b.right);
  o += ',';
  Int(o, b.top);
  o += ']';
}

void CarriedField(std::string& o, const char* k, std::int64_t v) {
  if (v != 0) Field(o, k, v);
}

void CommonLine(std::string& o, Handle h, const char* kind, const Common& c) {
  o += "{\"handle\":";
  Int(o, h);
  o += ",\"kind\":\"";
  o += kind;
  o += '"';
  Field(o, "layer", c.layer);
  CarriedField(o, "net", c.net);
  CarriedField(o, "flags", c.flags);
  CarriedField(o, "bitField2", c.bitField2);
  CarriedField(o, "bitField3", c.bitField3);
  CarriedField(o, "tag", c.tag);
  CarriedField(o, "primByte", c.primByte);
  CarriedField(o, "primWord", c.primWord);
}

}  // namespace

void AppendObjectLine(std::string& o, Handle h) {
  switch (KindOf(h)) {
    case kTrack: {
      const auto& r = *Get<TrackRec>(h);
      CommonLine(o, h, "track", r);
      Field(o, "x", r.x);
      Field(o, "y", r.y);
      Field(o, "x2", r.x2);
      Field(o, "y2", r.y2);
      Field(o, "width", r.width);
      CarriedField(o, "aux1", r.aux1);
      CarriedField(o, "aux2", r.aux2);
      CarriedField(o, "aux3", r.aux3);
      o += '}';
      return;
    }
    case kArc: {
      const auto& r = *Get<ArcRec>(h);
      CommonLine(o, h, "arc", r);
      Field(o, "x", r.x);
      Field(o, "y", r.y);
      Field(o, "radius", r.radius);
      RealField(o, "startAngle", r.startAngle);
      RealField(o, "endAngle", r.endAngle);
      Field(o, "lineWidth", r.lineWidth);
      CarriedField(o, "aux1", r.aux1);
      o += '}';
      return;
    }
    case kVia: {
      const auto& r = *Get<ViaRec>(h);
      if (!CacheIsDefault(r.cache)) break;
      CommonLine(o, h, "via", r);
      Field(o, "x", r.x);
      Field(o, "y", r.y);
      Field(o, "size", r.size);
      Field(o, "holeSize", r.holeSize);
      Field(o, "lowLayer", r.lowLayer);
      Field(o, "highLayer", r.highLayer);
      o += '}';
      return;
    }
    case kPad: {
      const auto& r = *Get<PadRec>(h);
      if ((r.stackMode == 2 && r.stack) || !CacheIsDefault(r.cache) || r.cornerRadius != 0 || r.slotLength != 0) break;
      CommonLine(o, h, "pad", r);
      StringField(o, "name", r.name);
      Field(o, "x", r.x);
      Field(o, "y", r.y);
      Field(o, "topXSize", r.topXSize);
      Field(o, "topYSize", r.topYSize);
      Field(o, "midXSize", r.midXSize);
      Field(o, "midYSize", r.midYSize);
      Field(o, "botXSize", r.botXSize);
      Field(o, "botYSize", r.botYSize);
      Field(o, "holeSize", r.holeSize);
      Field(o, "topShape", r.topShape);
      Field(o, "midShape", r.midShape);
      Field(o, "botShape", r.botShape);
      Bool(o, "plated", r.plated != 0);
      RealField(o, "rotation", r.rotation);
      Field(o, "stackMode", r.stackMode);
      CarriedField(o, "padByte", r.padByte);
      o += '}';
      return;
    }
    case kText: {
      const auto& r = *Get<TextRec>(h);
      if (HasFont(r)) {  // few texts name a font: the general writer serves them
        o += Dump(ObjectJson(h));
        return;
      }
      CommonLine(o, h, "text", r);
      StringField(o, "text", r.text);
      Field(o, "x", r.x);
      Field(o, "y", r.y);
      Field(o, "size", r.size);
      Field(o, "lineWidth", r.lineWidth);
      RealField(o, "rotation", r.rotation);
      Bool(o, "mirrored", r.mirrored != 0);
      Field(o, "style", r.style);
      CarriedField(o, "aux2", r.aux2);
      CarriedField(o, "aux3", r.aux3);
      o += '}';
      return;
    }
    case kComponent: {
      const auto& r = *Get<ComponentRec>(h);
      // The rarer fields are written by the general path.
      bool rare = !r.parameters.empty();
      for (const auto& l : r.sourceLinks) rare = rare || !l.empty();
      if (rare) {
        o += Dump(ObjectJson(h));
        return;
      }
      o += "{\"handle\":";
      Int(o, h);
      o += ",\"kind\":\"component\"";
      Field(o, "layer", r.layer);
      CarriedField(o, "flags", r.flags);
      CarriedField(o, "bitField2", r.bitField2);
      CarriedField(o, "bitField3", r.bitField3);
      CarriedField(o, "tag", r.tag);
      CarriedField(o, "primByte", r.primByte);
      CarriedField(o, "primWord", r.primWord);
      const TextRec* designator = r.designatorText != 0 ? Get<TextRec>(r.designatorText) : nullptr;
      const TextRec* comment = r.commentText != 0 ? Get<TextRec>(r.commentText) : nullptr;
      StringField(o, "designator", designator != nullptr ? std::string_view(designator->text) : std::string_view());
      StringField(o, "comment", comment != nullptr ? std::string_view(comment->text) : std::string_view());
      StringField(o, "pattern", r.pattern);
      Field(o, "x", r.x);
      Field(o, "y", r.y);
      RealField(o, "rotation", r.rotation);
      Field(o, "designatorText", r.designatorText);
      Field(o, "commentText", r.commentText);
      Field(o, "channelOffset", r.channelOffset);
      Field(o, "componentKind", r.componentKind);
      Field(o, "groupIndex", r.groupIndex);
      CarriedField(o, "compByteA", r.compByteA);
      CarriedField(o, "compByteB", r.compByteB);
      CarriedField(o, "compByteC", r.compByteC);
      CarriedField(o, "compByteD", r.compByteD);
      CarriedField(o, "compByteE", r.compByteE);
      CarriedField(o, "compWordA", r.compWordA);
      CarriedField(o, "compWordB", r.compWordB);
      Key(o, "bounds");
      Bounds(o, h);
      o += ",\"children\":[";
      bool first = true;
      for (const Handle c : r.children) {
        if (!first) o += ',';
        first = false;
        AppendObjectLine(o, c);
      }
      o += "]}";
      return;
    }
    default: break;
  }
  o += Dump(ObjectJson(h));
}

namespace {

bool HasHighByte(std::string_view s) {
  for (const char c : s)
    if (static_cast<unsigned char>(c) >= 0x80) return true;
  return false;
}

bool AnyHighByte(const Json& j) {
  switch (j.type()) {
    case Json::value_t::string: return HasHighByte(j.get_ref<const std::string&>());
    case Json::value_t::array:
      for (const Json& e : j)
        if (AnyHighByte(e)) return true;
      return false;
    case Json::value_t::object:
      for (const auto& [key, value] : j.items())
        if (HasHighByte(key) || AnyHighByte(value)) return true;
      return false;
    default: return false;
  }
}

// Each byte of 0x80 and above as the character of its Latin-1 reading, in UTF-8.
std::string Latin1ToUtf8(std::string_view s) {
  std::string out;
  out.reserve(s.size() * 2);
  for (const char c : s) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x80) {
      out += c;
    } else {
      out += static_cast<char>(0xC0 | (u >> 6));
      out += static_cast<char>(0x80 | (u & 0x3F));
    }
  }
  return out;
}

Json Latin1Read(const Json& j) {
  switch (j.type()) {
    case Json::value_t::string: return Latin1ToUtf8(j.get_ref<const std::string&>());
    case Json::value_t::array: {
      Json out = Json::array();
      for (const Json& e : j) out.push_back(Latin1Read(e));
      return out;
    }
    case Json::value_t::object: {
      Json out = Json::object();
      for (const auto& [key, value] : j.items()) out[Latin1ToUtf8(key)] = Latin1Read(value);
      return out;
    }
    default: return j;
  }
}

// Characters U+0080 to U+00FF back to their byte; anything else as it is.
std::string Utf8ToLatin1(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    const auto u = static_cast<unsigned char>(s[i]);
    if ((u == 0xC2 || u == 0xC3) && i + 1 < s.size() && (static_cast<unsigned char>(s[i + 1]) & 0xC0) == 0x80) {
      out += static_cast<char>(((u & 0x03) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3F));
      ++i;
    } else {
      out += s[i];
    }
  }
  return out;
}

}  // namespace

std::string Dump(const Json& j, int indent) {
  // ASCII alone is written the same whichever way; the copy is made only for the rare name that needs it.
  if (!AnyHighByte(j)) return j.dump(indent);
  return Latin1Read(j).dump(indent, ' ', true);
}

void AppendString(std::string& o, std::string_view text) {
  static const char kHex[] = "0123456789abcdef";
  o += '"';
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    switch (c) {
      case '"': o += "\\\""; break;
      case '\\': o += "\\\\"; break;
      case '\b': o += "\\b"; break;
      case '\f': o += "\\f"; break;
      case '\n': o += "\\n"; break;
      case '\r': o += "\\r"; break;
      case '\t': o += "\\t"; break;
      default:
        if (u < 0x20 || u >= 0x80) {
          o += "\\u00";
          o += kHex[u >> 4];
          o += kHex[u & 0xF];
        } else {
          o += c;
        }
    }
  }
  o += '"';
}

void FromLatin1Reading(Json& j) {
  switch (j.type()) {
    case Json::value_t::string: j = Utf8ToLatin1(j.get_ref<const std::string&>()); return;
    case Json::value_t::array:
      for (Json& e : j) FromLatin1Reading(e);
      return;
    case Json::value_t::object:
      for (auto it = j.begin(); it != j.end(); ++it) FromLatin1Reading(it.value());
      return;
    default: return;
  }
}

}  // namespace harnix::json
