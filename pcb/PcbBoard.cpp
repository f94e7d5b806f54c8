#include "pcb/PcbBoard.h"

#include <algorithm>

#include "pcb/HostText.h"
#include "pcb/PCBProcs.h"

namespace kestrane {
namespace {

uint8_t AsByte(bool b) { return b ? 1 : 0; }

}  // namespace

// ---- layer records ---------------------------------------------------------------------------------

TLayerObject::TLayerObject(int32_t boardHandle, PcbLayer layer)
    : BoardHandle(boardHandle), Layer(layer), Name(LayerIdentifier(layer)) {}

int32_t TLayerObject::UpdateDielectric(TransferMode mode) {
  THostText material(DielectricMaterial);
  int32_t const result = pcbapi::PcbApi_QueryLayerDielectric(mode, Layer, BoardHandle, material.Data(),
                                                             &DielectricType, &DielectricConstant,
                                                             &DielectricHeight);
  if (mode == ReadFromHost) DielectricMaterial = material.Get(kMaxText);
  return result;
}

int32_t TLayerObject::Update(TransferMode mode) {
  THostText name(Name);
  uint8_t used = AsByte(Used);
  int32_t const result = pcbapi::PcbApi_QueryLayer(mode, Layer, BoardHandle, name.Data(), &CopperThickness,
                                                   &HostByte1, &used, &PreviousLayer, &NextLayer, &HostByte2);
  if (mode == ReadFromHost) {
    Name = name.Get(kMaxText);
    Used = used != 0;
  }
  UpdateDielectric(mode);
  return result;
}

int32_t TInternalPlane::Update(TransferMode mode) {
  THostText name(Name), netName(NetName);
  uint8_t used = AsByte(Used);
  int32_t const result = pcbapi::PcbApi_QueryInternalPlane(mode, Layer, BoardHandle, name.Data(),
                                                           &CopperThickness, &HostByte1, &used, &PreviousLayer,
                                                           &NextLayer, netName.Data());
  if (mode == ReadFromHost) {
    Name = name.Get(kMaxText);
    NetName = netName.Get(kMaxText);
    Used = used != 0;
  }
  UpdateDielectric(mode);
  return result;
}

// ---- board -----------------------------------------------------------------------------------------

TPcbBoard::TPcbBoard(int32_t boardHandle) : BoardHandle(boardHandle) {
  for (int layer = 1; layer <= kLastLayer; ++layer) {
    auto const l = static_cast<PcbLayer>(layer);
    if (IsInternalPlaneLayer(l))
      layers_[static_cast<size_t>(layer)] = std::make_unique<TInternalPlane>(boardHandle, l);
    else
      layers_[static_cast<size_t>(layer)] = std::make_unique<TLayerObject>(boardHandle, l);
  }
}

TLayerObject* TPcbBoard::LayerObject(PcbLayer layer) {
  return layer >= 1 && layer <= kLastLayer ? layers_[layer].get() : nullptr;
}

const TLayerObject* TPcbBoard::LayerObject(PcbLayer layer) const {
  return layer >= 1 && layer <= kLastLayer ? layers_[layer].get() : nullptr;
}

int32_t TPcbBoard::Update(TransferMode mode) {
  bool const read = mode == ReadFromHost;

  // 1. Board settings.
  THostText settings(Settings);
  uint8_t imperial = AsByte(ImperialUnits);
  int32_t const result = pcbapi::PcbApi_QueryBoard(mode, BoardHandle, &WindowHandle, settings.Data(),
                                                   &SettingsByte1, &OriginX, &OriginY, &SettingsValue2,
                                                   &SettingsValue3, &imperial, &SettingsByte4,
                                                   SettingsSixBytes.data());
  if (read) {
    Settings = settings.Get(kMaxText);
    ImperialUnits = imperial != 0;
  }

  // 2. Layer info, 3. layer records.
  for (int layer = 1; layer <= kLastLayer; ++layer) {
    TLayerInfo& info = LayerInfo[static_cast<size_t>(layer)];
    pcbapi::PcbApi_QueryBoardLayerInfo(mode, BoardHandle, static_cast<PcbLayer>(layer), &info.Flag1, &info.Flag2,
                                       &info.Value);
  }
  for (int layer = 1; layer <= kLastLayer; ++layer) layers_[static_cast<size_t>(layer)]->Update(mode);

  // 4. Option groups.
  TBoardGrids& g = Grids;
  pcbapi::PcbApi_QueryBoardGridsEx(mode, BoardHandle, &g.SnapGridX, &g.SnapGridY, &g.ComponentGridX,
                                   &g.ComponentGridY, &g.ElectricalGrid, &g.ElectricalGridEnabled, &g.VisibleGrid1,
                                   &g.VisibleGrid2, &g.VisibleGridKind, &g.SnapToBoardOutline);
  TOutputOptions& o = OutputOptions;
  pcbapi::PcbApi_QueryBoardOutputOptions(mode, BoardHandle, &o.DrillSymbolKind, &o.DrillSymbolSize,
                                         &o.DrillGuideHoleSize, &o.IncludeUnconnectedPads,
                                         &o.IncludeMechanicalOnAll, &o.PlotPadNets);
  for (int i = 1; i <= TOutputOptions::kIndexCount; ++i)
    pcbapi::PcbApi_QueryBoardOutputOptionsPlotLayers(mode, BoardHandle, i, &o.PlotLayers[static_cast<size_t>(i)]);
  for (int i = 1; i <= TOutputOptions::kIndexCount; ++i)
    pcbapi::PcbApi_QueryBoardOutputOptionsFlipLayers(mode, BoardHandle, i, &o.FlipLayers[static_cast<size_t>(i)]);
  TGerberOptions& gb = GerberOptions;
  pcbapi::PcbApi_QueryBoardGerberOptions(mode, BoardHandle, &gb.Units, &gb.IntegerDigits, &gb.DecimalDigits,
                                         &gb.CentrePlots, &gb.EmbeddedApertures, &gb.FilmSizeX, &gb.FilmSizeY,
                                         &gb.BorderSize, &gb.MaxApertureSize);
  TPrinterOptions& p = PrinterOptions;
  pcbapi::PcbApi_QueryBoardPrinterOptions(mode, BoardHandle, &p.Scale, &p.XCorrection, &p.YCorrection,
                                          &p.ColourMode, &p.IncludeHoles, &p.Mirror);
  for (int pen = 1; pen <= TPrinterOptions::kPenCount; ++pen) {
    TPrinterOptions::Pen& e = p.Pens[static_cast<size_t>(pen)];
    pcbapi::PcbApi_QueryBoardPrinterOptionsPlotterPen(mode, BoardHandle, pen, &e.Used, &e.Width);
  }
  for (int layer = 1; layer <= kLastLayer; ++layer) {
    TPrinterOptions::CompositeLayer& c = p.CompositeLayers[static_cast<size_t>(layer)];
    pcbapi::PcbApi_QueryBoardPrinterOptionsCompositeLayer(mode, BoardHandle, static_cast<PcbLayer>(layer),
                                                          &c.Print, &c.PenNumber, &c.Solid, &c.Colour);
  }
  TPlacerOptions& pl = PlacerOptions;
  pcbapi::PcbApi_QueryBoardPlacerOptions(mode, BoardHandle, &pl.PlacementGridX, &pl.PlacementGridY,
                                         &pl.ComponentSpacing, &pl.AllowBottomSide, &pl.GroupByNet);
  TChangeOrderOptions& co = ChangeOrderOptions;
  pcbapi::PcbApi_QueryBoardChangeOrderOptions(mode, BoardHandle, &co.OrderKind, &co.Direction, &co.StartNumber,
                                              &co.Increment);

  // 5. Drill layer pairs.
  if (read) {
    LayerPairs.clear();
    int32_t count = 0;
    if (pcbapi::PcbApi_QueryBoardLayerPairsCount(BoardHandle, &count) != 0) count = 0;
    count = std::clamp<int32_t>(count, 0, kMaxLayerPairs);
    for (int32_t i = 0; i < count; ++i) {
      TPcblayerPair pair;
      pcbapi::PcbApi_QueryBoardLayerPairAt(mode, BoardHandle, i, &pair.FirstLayer, &pair.SecondLayer,
                                           &pair.HostByte1, &pair.HostByte2);
      LayerPairs.push_back(pair);
    }
  } else {
    int32_t index = 0;
    for (TPcblayerPair& pair : LayerPairs) {
      pcbapi::PcbApi_QueryBoardLayerPairAt(mode, BoardHandle, index++, &pair.FirstLayer, &pair.SecondLayer,
                                           &pair.HostByte1, &pair.HostByte2);
    }
  }

  // 6. External dielectrics.
  TDielectric& d1 = FirstExternalDielectric;
  TDielectric& d2 = SecondExternalDielectric;
  THostText m1(d1.Material), m2(d2.Material);
  pcbapi::PcbApi_QueryBoardExternalDielectrics(mode, BoardHandle, m1.Data(), &d1.Type, &d1.Constant, &d1.Height,
                                               m2.Data(), &d2.Type, &d2.Constant, &d2.Height);
  if (read) {
    d1.Material = m1.Get(kMaxText);
    d2.Material = m2.Get(kMaxText);
  }
  return result;
}

void TPcbBoard::SetLayerUsed(PcbLayer layer, bool used) {
  if (TLayerObject* l = LayerObject(layer)) l->Used = used;
}

std::string TPcbBoard::GetPlaneNetName(PcbLayer layer) const {
  if (!IsInternalPlaneLayer(layer)) return {};
  return static_cast<const TInternalPlane*>(layers_[layer].get())->NetName;
}

void TPcbBoard::SetPlaneNetName(PcbLayer layer, std::string_view netName) {
  if (!IsInternalPlaneLayer(layer)) return;
  static_cast<TInternalPlane*>(layers_[layer].get())->NetName =
      std::string(netName.substr(0, TLayerObject::kMaxText));
}

int32_t TPcbBoard::AddObject(int32_t objectHandle) const {
  if (objectHandle == 0) return 1;
  return pcbapi::PcbApi_AddObjectToContainer(BoardHandle, objectHandle);
}

}  // namespace kestrane
