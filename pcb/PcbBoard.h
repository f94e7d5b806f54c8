#pragma once
// The in-memory record of one host board: settings, layer stack, layer info, option groups and drill
// layer pairs. Values the import does not change travel back to the host exactly as they were read.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "hostapi/PcbApiTable.h"
#include "pcb/Pcbtypes.h"

namespace kestrane {

inline constexpr Coord kDefaultCopperThickness = 14000;  // 1.4 mil
inline constexpr Coord kDefaultDielectricHeight = 126000;  // 12.6 mil
inline constexpr double kDefaultDielectricConstant = 4.8;
inline constexpr const char* kDefaultDielectricMaterial = "FR-4";
inline constexpr const char* kNoPlaneNet = "(No Net)";

class TLayerObject {
 public:
  static constexpr size_t kMaxText = 255;

  int32_t BoardHandle = 0;
  PcbLayer Layer = 0;
  std::string Name;
  Coord CopperThickness = kDefaultCopperThickness;
  std::string DielectricMaterial = kDefaultDielectricMaterial;
  uint8_t DielectricType = 1;
  double DielectricConstant = kDefaultDielectricConstant;
  Coord DielectricHeight = kDefaultDielectricHeight;
  uint8_t HostByte1 = 0;
  bool Used = false;
  PcbLayer PreviousLayer = 0;
  PcbLayer NextLayer = 0;
  uint8_t HostByte2 = 0;

  TLayerObject(int32_t boardHandle, PcbLayer layer);
  virtual ~TLayerObject() = default;
  TLayerObject(const TLayerObject&) = delete;
  TLayerObject& operator=(const TLayerObject&) = delete;

  // The layer query's answer; the dielectric follows whatever it answers.
  virtual int32_t Update(TransferMode mode);
  void SetName(std::string_view v) { Name = std::string(v.substr(0, kMaxText)); }

 protected:
  int32_t UpdateDielectric(TransferMode mode);
};

class TInternalPlane : public TLayerObject {
 public:
  std::string NetName = kNoPlaneNet;

  using TLayerObject::TLayerObject;
  int32_t Update(TransferMode mode) override;
};

struct TPcblayerPair {
  PcbLayer FirstLayer = 0;
  PcbLayer SecondLayer = 0;
  uint8_t HostByte1 = 0;
  uint8_t HostByte2 = 0;

  bool operator==(const TPcblayerPair&) const = default;
};

struct TDielectric {
  std::string Material = kDefaultDielectricMaterial;
  uint8_t Type = 1;
  double Constant = kDefaultDielectricConstant;
  Coord Height = kDefaultDielectricHeight;

  bool operator==(const TDielectric&) const = default;
};

struct TLayerInfo {
  uint8_t Flag1 = 0;
  uint8_t Flag2 = 0;
  int32_t Value = 0;

  bool operator==(const TLayerInfo&) const = default;
};

struct TBoardGrids {
  Coord SnapGridX = 0, SnapGridY = 0, ComponentGridX = 0, ComponentGridY = 0, ElectricalGrid = 0;
  uint8_t ElectricalGridEnabled = 0;
  Coord VisibleGrid1 = 0, VisibleGrid2 = 0;
  uint8_t VisibleGridKind = 0, SnapToBoardOutline = 0;

  bool operator==(const TBoardGrids&) const = default;
};

struct TOutputOptions {
  static constexpr int kIndexCount = 109;  // output indices 1..109

  uint8_t DrillSymbolKind = 0;
  Coord DrillSymbolSize = 0, DrillGuideHoleSize = 0;
  uint8_t IncludeUnconnectedPads = 0, IncludeMechanicalOnAll = 0, PlotPadNets = 0;
  std::array<uint8_t, kIndexCount + 1> PlotLayers{};  // entry 0 unused
  std::array<uint8_t, kIndexCount + 1> FlipLayers{};

  bool operator==(const TOutputOptions&) const = default;
};

struct TGerberOptions {
  uint8_t Units = 0, IntegerDigits = 0, DecimalDigits = 0, CentrePlots = 0, EmbeddedApertures = 0;
  Coord FilmSizeX = 0, FilmSizeY = 0, BorderSize = 0, MaxApertureSize = 0;

  bool operator==(const TGerberOptions&) const = default;
};

struct TPrinterOptions {
  static constexpr int kPenCount = 8;

  struct Pen {
    uint8_t Used = 0;
    int32_t Width = 0;
    bool operator==(const Pen&) const = default;
  };
  struct CompositeLayer {
    uint8_t Print = 0, PenNumber = 0, Solid = 0;
    int32_t Colour = 0;
    bool operator==(const CompositeLayer&) const = default;
  };
  double Scale = 0.0, XCorrection = 0.0, YCorrection = 0.0;
  uint8_t ColourMode = 0, IncludeHoles = 0, Mirror = 0;
  std::array<Pen, kPenCount + 1> Pens{};                        // entry 0 unused
  std::array<CompositeLayer, kLastLayer + 1> CompositeLayers{};  // entry 0 unused

  bool operator==(const TPrinterOptions&) const = default;
};

struct TPlacerOptions {
  Coord PlacementGridX = 0, PlacementGridY = 0, ComponentSpacing = 0;
  uint8_t AllowBottomSide = 0, GroupByNet = 0;

  bool operator==(const TPlacerOptions&) const = default;
};

struct TChangeOrderOptions {
  uint8_t OrderKind = 0, Direction = 0;
  int32_t StartNumber = 0, Increment = 0;

  bool operator==(const TChangeOrderOptions&) const = default;
};

class TPcbBoard {
 public:
  static constexpr size_t kMaxText = 255;
  // No board has this many drill pairs; a larger count from the host is not believed.
  static constexpr int32_t kMaxLayerPairs = 4096;

  int32_t BoardHandle = 0;
  int32_t WindowHandle = 0;
  std::string Settings;
  uint8_t SettingsByte1 = 0;
  Coord OriginX = 0;
  Coord OriginY = 0;
  int32_t SettingsValue2 = 0;
  int32_t SettingsValue3 = 0;
  bool ImperialUnits = false;
  uint8_t SettingsByte4 = 0;
  std::array<uint8_t, kPcbApiBoardSixBytes> SettingsSixBytes{};
  TDielectric FirstExternalDielectric;
  TDielectric SecondExternalDielectric;
  std::array<TLayerInfo, kLastLayer + 1> LayerInfo{};  // entry 0 unused
  TBoardGrids Grids;
  TOutputOptions OutputOptions;
  TGerberOptions GerberOptions;
  TPrinterOptions PrinterOptions;
  TPlacerOptions PlacerOptions;
  TChangeOrderOptions ChangeOrderOptions;
  std::vector<TPcblayerPair> LayerPairs;

  explicit TPcbBoard(int32_t boardHandle);

  // The answer of the board settings query.
  int32_t Update(TransferMode mode);

  // The record of a layer 1..82; nullptr for any other value.
  TLayerObject* LayerObject(PcbLayer layer);
  const TLayerObject* LayerObject(PcbLayer layer) const;

  void SetLayerUsed(PcbLayer layer, bool used);
  std::string GetPlaneNetName(PcbLayer layer) const;
  void SetPlaneNetName(PcbLayer layer, std::string_view netName);
  // PcbApi_AddObjectToContainer on this board; 1 without asking the host when the handle is 0.
  int32_t AddObject(int32_t objectHandle) const;

 private:
  std::array<std::unique_ptr<TLayerObject>, kLastLayer + 1> layers_;  // entry 0 empty
};

}  // namespace kestrane
