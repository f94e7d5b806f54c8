// The editor's exported functions for the board record: settings, layer stack, internal planes,
// dielectrics, option groups and drill layer pairs.
#include <cstring>
#include <initializer_list>
#include <string>

#include "host/editor/Exchange.h"
#include "host/editor/Exports.h"
#include "host/editor/Store.h"

using namespace harnix::store;
using harnix::xchg::Dir;
namespace xc = harnix::xchg;

namespace {

bool IsPlane(int layer) { return layer >= 39 && layer <= 54; }
bool BoardLayer(int layer) { return layer >= 1 && layer < kLayerCount; }

template <class T>
void OptionField(Dir d, double& stored, T* p) {
  if (p == nullptr) return;
  if (d == Dir::Read)
    *p = static_cast<T>(stored);
  else
    stored = static_cast<double>(*p);
}

// An option group: stored as it was last written and handed back unchanged; a new board holds the defaults.
template <class... T>
int32_t OptionGroup(uint8_t mode, int32_t board, const std::string& key, T*... fields) {
  const Dir d = xc::DirOf(mode);
  BoardRec* b = GetBoard(board);
  if (b == nullptr || d == Dir::Invalid) return 1;
  auto& values = b->options[key];
  values.resize(sizeof...(T), 0.0);
  std::size_t i = 0;
  (OptionField(d, values[i++], fields), ...);
  return 0;
}

int32_t LayerRecord(uint8_t mode, uint8_t layer, int32_t board, bool plane, char* name, int32_t* copperThickness,
                    uint8_t* hostByte1, uint8_t* used, uint8_t* previousLayer, uint8_t* nextLayer, uint8_t* hostByte2,
                    char* netName) {
  const Dir d = xc::DirOf(mode);
  BoardRec* b = GetBoard(board);
  if (b == nullptr || d == Dir::Invalid || !BoardLayer(layer) || IsPlane(layer) != plane) return 1;
  LayerRec& l = b->layers[layer];
  xc::Text(d, l.name, name);
  xc::Field(d, l.copperThickness, copperThickness);
  xc::Field(d, l.hostByte1, hostByte1);
  xc::Bool(d, l.used, used);
  xc::Field(d, l.previousLayer, previousLayer);
  xc::Field(d, l.nextLayer, nextLayer);
  if (plane)
    xc::Text(d, l.netName, netName);
  else
    xc::Field(d, l.hostByte2, hostByte2);
  return 0;
}

}  // namespace

namespace harnix::store {

// The option groups of a new document.
void FillDefaultOptions(BoardRec& b) {
  b.options["grids"] = {50000, 50000, 200000, 200000, 80000, 1, 50000, 1000000, 0, 0};
  b.options["output"] = {0, 500000, 300000, 1, 1, 0};
  for (int i = 1; i <= 109; ++i) {
    b.options["plot:" + std::to_string(i)] = {i <= 82 ? static_cast<double>(b.layers[static_cast<std::size_t>(i)].used) : 0.0};
    b.options["flip:" + std::to_string(i)] = {0};
  }
  b.options["gerber"] = {0, 2, 5, 1, 1, 200000000, 160000000, 10000000, 2500000};
  b.options["printer"] = {1.0, 1.0, 1.0, 0, 0, 0};
  for (int pen = 1; pen <= 8; ++pen) b.options["pen:" + std::to_string(pen)] = {1, 100000};
  for (int l = 1; l < kLayerCount; ++l)
    b.options["composite:" + std::to_string(l)] = {static_cast<double>(b.layers[static_cast<std::size_t>(l)].used),
                                                   static_cast<double>(l % 8 + 1), 0, 0};
  b.options["placer"] = {200000, 200000, 100000, 0, 0};
  b.options["changeOrder"] = {0, 0, 1, 1};
}

}  // namespace harnix::store

extern "C" {

HARNIX_EXPORT int32_t PcbApi_QueryBoard(uint8_t mode, int32_t board, int32_t* window, char* settings, uint8_t* value1,
                                        int32_t* originX, int32_t* originY, int32_t* value2, int32_t* value3,
                                        uint8_t* imperialUnits, uint8_t* value4, uint8_t* sixBytes) {
  const Dir d = xc::DirOf(mode);
  BoardRec* b = GetBoard(board);
  if (b == nullptr || d == Dir::Invalid) return 1;
  // The window belongs to the editor; a write does not move the board to another window.
  if (d == Dir::Read && window != nullptr) *window = b->window;
  xc::Text(d, b->settingsText, settings);
  xc::Field(d, b->value1, value1);
  xc::Field(d, b->originX, originX);
  xc::Field(d, b->originY, originY);
  xc::Field(d, b->value2, value2);
  xc::Field(d, b->value3, value3);
  xc::Bool(d, b->imperialUnits, imperialUnits);
  xc::Field(d, b->value4, value4);
  if (sixBytes != nullptr) {
    if (d == Dir::Read)
      std::memcpy(sixBytes, b->sixBytes.data(), b->sixBytes.size());
    else
      std::memcpy(b->sixBytes.data(), sixBytes, b->sixBytes.size());
  }
  return 0;
}

HARNIX_EXPORT int32_t PcbApi_QueryBoardLayerInfo(uint8_t mode, int32_t board, uint8_t layer, uint8_t* flag1,
                                                 uint8_t* flag2, int32_t* value) {
  const Dir d = xc::DirOf(mode);
  BoardRec* b = GetBoard(board);
  if (b == nullptr || d == Dir::Invalid || !BoardLayer(layer)) return 1;
  LayerInfo& info = b->layerInfo[layer];
  xc::Field(d, info.flag1, flag1);
  xc::Field(d, info.flag2, flag2);
  xc::Field(d, info.value, value);
  return 0;
}

HARNIX_EXPORT int32_t PcbApi_QueryLayer(uint8_t mode, uint8_t layer, int32_t board, char* name,
                                        int32_t* copperThickness, uint8_t* hostByte1, uint8_t* used,
                                        uint8_t* previousLayer, uint8_t* nextLayer, uint8_t* hostByte2) {
  return LayerRecord(mode, layer, board, false, name, copperThickness, hostByte1, used, previousLayer, nextLayer,
                     hostByte2, nullptr);
}

HARNIX_EXPORT int32_t PcbApi_QueryInternalPlane(uint8_t mode, uint8_t layer, int32_t board, char* name,
                                                int32_t* copperThickness, uint8_t* hostByte1, uint8_t* used,
                                                uint8_t* previousLayer, uint8_t* nextLayer, char* netName) {
  return LayerRecord(mode, layer, board, true, name, copperThickness, hostByte1, used, previousLayer, nextLayer,
                     nullptr, netName);
}

HARNIX_EXPORT int32_t PcbApi_QueryLayerDielectric(uint8_t mode, uint8_t layer, int32_t board, char* material,
                                                  uint8_t* dielectricType, double* dielectricConstant,
                                                  int32_t* dielectricHeight) {
  const Dir d = xc::DirOf(mode);
  BoardRec* b = GetBoard(board);
  if (b == nullptr || d == Dir::Invalid || !BoardLayer(layer)) return 1;
  LayerRec& l = b->layers[layer];
  xc::Text(d, l.dielectricMaterial, material);
  xc::Field(d, l.dielectricType, dielectricType);
  xc::Field(d, l.dielectricConstant, dielectricConstant);
  xc::Field(d, l.dielectricHeight, dielectricHeight);
  return 0;
}

HARNIX_EXPORT int32_t PcbApi_QueryBoardExternalDielectrics(uint8_t mode, int32_t board, char* material1,
                                                           uint8_t* type1, double* constant1, int32_t* height1,
                                                           char* material2, uint8_t* type2, double* constant2,
                                                           int32_t* height2) {
  const Dir d = xc::DirOf(mode);
  BoardRec* b = GetBoard(board);
  if (b == nullptr || d == Dir::Invalid) return 1;
  Dielectric& a = b->externalDielectrics[0];
  Dielectric& c = b->externalDielectrics[1];
  xc::Text(d, a.material, material1);
  xc::Field(d, a.type, type1);
  xc::Field(d, a.constant, constant1);
  xc::Field(d, a.height, height1);
  xc::Text(d, c.material, material2);
  xc::Field(d, c.type, type2);
  xc::Field(d, c.constant, constant2);
  xc::Field(d, c.height, height2);
  return 0;
}

HARNIX_EXPORT int32_t PcbApi_QueryBoardGridsEx(uint8_t mode, int32_t board, int32_t* snapGridX, int32_t* snapGridY,
                                               int32_t* componentGridX, int32_t* componentGridY,
                                               int32_t* electricalGrid, uint8_t* electricalGridEnabled,
                                               int32_t* visibleGrid1, int32_t* visibleGrid2, uint8_t* visibleGridKind,
                                               uint8_t* snapToBoardOutline) {
  return OptionGroup(mode, board, "grids", snapGridX,
                     snapGridY, componentGridX, componentGridY, electricalGrid, electricalGridEnabled, visibleGrid1,
                     visibleGrid2, visibleGridKind, snapToBoardOutline);
}

HARNIX_EXPORT int32_t PcbApi_QueryBoardOutputOptions(uint8_t mode, int32_t board, uint8_t* drillSymbolKind,
                                                     int32_t* drillSymbolSize, int32_t* drillGuideHoleSize,
                                                     uint8_t* includeUnconnectedPads, uint8_t* includeMechanicalOnAll,
                                                     uint8_t* plotPadNets) {
  return OptionGroup(mode, board, "output", drillSymbolKind, drillSymbolSize,
                     drillGuideHoleSize, includeUnconnectedPads, includeMechanicalOnAll, plotPadNets);
}

HARNIX_EXPORT int32_t PcbApi_QueryBoardOutputOptionsPlotLayers(uint8_t mode, int32_t board, int32_t index,
                                                               uint8_t* plot) {
  if (index < 1 || index > 109) return 1;
  return OptionGroup(mode, board, "plot:" + std::to_string(index), plot);
}

HARNIX_EXPORT int32_t PcbApi_QueryBoardOutputOptionsFlipLayers(uint8_t mode, int32_t board, int32_t index,
                                                               uint8_t* flip) {
  if (index < 1 || index > 109) return 1;
  return OptionGroup(mode, board, "flip:" + std::to_string(index), flip);
}

HARNIX_EXPORT int32_t PcbApi_QueryBoardGerberOptions(uint8_t mode, int32_t board, uint8_t* units,
                                                     uint8_t* integerDigits, uint8_t* decimalDigits,
                                                     uint8_t* centrePlots, uint8_t* embeddedApertures,
                                                     int32_t* filmSizeX, int32_t* filmSizeY, int32_t* borderSize,
                                                     int32_t* maxApertureSize) {
  return OptionGroup(mode, board, "gerber", units,
                     integerDigits, decimalDigits, centrePlots, embeddedApertures, filmSizeX, filmSizeY, borderSize,
                     maxApertureSize);
}

HARNIX_EXPORT int32_t PcbApi_QueryBoardPrinterOptions(uint8_t mode, int32_t board, double* scale, double* xCorrection,
                                                      double* yCorrection, uint8_t* colourMode, uint8_t* includeHoles,
                                                      uint8_t* mirror) {
  return OptionGroup(mode, board, "printer", scale, xCorrection, yCorrection, colourMode,
                     includeHoles, mirror);
}

HARNIX_EXPORT int32_t PcbApi_QueryBoardPrinterOptionsPlotterPen(uint8_t mode, int32_t board, int32_t pen,
                                                                uint8_t* used, int32_t* width) {
  if (pen < 1 || pen > 8) return 1;
  return OptionGroup(mode, board, "pen:" + std::to_string(pen), used, width);
}

HARNIX_EXPORT int32_t PcbApi_QueryBoardPrinterOptionsCompositeLayer(uint8_t mode, int32_t board, uint8_t layer,
                                                                    uint8_t* print, uint8_t* penNumber,
                                                                    uint8_t* solid, int32_t* colour) {
  if (!BoardLayer(layer)) return 1;
  return OptionGroup(mode, board, "composite:" + std::to_string(layer), print, penNumber, solid, colour);
}

HARNIX_EXPORT int32_t PcbApi_QueryBoardPlacerOptions(uint8_t mode, int32_t board, int32_t* placementGridX,
                                                     int32_t* placementGridY, int32_t* componentSpacing,
                                                     uint8_t* allowBottomSide, uint8_t* groupByNet) {
  return OptionGroup(mode, board, "placer", placementGridX, placementGridY,
                     componentSpacing, allowBottomSide, groupByNet);
}

HARNIX_EXPORT int32_t PcbApi_QueryBoardChangeOrderOptions(uint8_t mode, int32_t board, uint8_t* orderKind,
                                                          uint8_t* direction, int32_t* startNumber,
                                                          int32_t* increment) {
  return OptionGroup(mode, board, "changeOrder", orderKind, direction, startNumber, increment);
}

HARNIX_EXPORT int32_t PcbApi_QueryBoardLayerPairsCount(int32_t board, int32_t* count) {
  const BoardRec* b = GetBoard(board);
  if (b == nullptr) return 1;
  if (count != nullptr) *count = static_cast<int32_t>(b->layerPairs.size());
  return 0;
}

HARNIX_EXPORT int32_t PcbApi_QueryBoardLayerPairAt(uint8_t mode, int32_t board, int32_t index, uint8_t* firstLayer,
                                                   uint8_t* secondLayer, uint8_t* hostByte1, uint8_t* hostByte2) {
  const Dir d = xc::DirOf(mode);
  BoardRec* b = GetBoard(board);
  if (b == nullptr || d == Dir::Invalid || index < 0) return 1;
  const auto i = static_cast<std::size_t>(index);
  if (i > b->layerPairs.size() || (i == b->layerPairs.size() && d == Dir::Read)) return 1;
  if (i == b->layerPairs.size()) b->layerPairs.emplace_back();
  LayerPair& p = b->layerPairs[i];
  xc::Field(d, p.firstLayer, firstLayer);
  xc::Field(d, p.secondLayer, secondLayer);
  xc::Field(d, p.byte1, hostByte1);
  xc::Field(d, p.byte2, hostByte2);
  return 0;
}

}  // extern "C"
