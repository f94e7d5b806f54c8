#pragma once
// The in-memory image of one PADS file: the root with the file-wide settings, and the board with every
// name-indexed collection. Values are in file units (a decal's contents in the decal's units).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "padsmodel/FormatVersion.h"
#include "padsmodel/PadsCam.h"
#include "padsmodel/PadsItem.h"
#include "padsmodel/PadsLayers.h"
#include "padsmodel/PadsLibrary.h"
#include "padsmodel/PadsPlaced.h"
#include "padsmodel/PadsRoutes.h"
#include "padsmodel/PadsRules.h"
#include "padsmodel/PadsShapes.h"
#include "padsmodel/PadsText.h"

namespace kestrane {

// The board container: every collection of the design.
class TPADSPCBBoard : public TPADSItem {
 public:
  explicit TPADSPCBBoard(TPADSItem* owner);
  ~TPADSPCBBoard() override;

  const TPadsText* GetText(int64_t index) const { return Texts.Get(index); }
  const TPADSLine* GetLine(int64_t index) const { return Lines.Get(index); }
  const TPadsVia* GetVia(int64_t index) const { return Vias.Get(index); }
  const TPadsSignal* GetSignal(int64_t index) const { return Signals.Get(index); }
  const TPadsPart* GetPart(int64_t index) const { return Parts.Get(index); }
  const TPadsPour* GetPour(int64_t index) const { return Pours.Get(index); }

  const TPADSFootPrint* FindDecal(std::string_view name) const { return Decals.Find(name); }
  const TPadsSignal* FindSignal(std::string_view name) const { return Signals.Find(name); }
  const TPadsVia* FindVia(std::string_view name) const { return Vias.Find(name); }
  const TPadsJumper* FindJumper(std::string_view name) const { return Jumpers.Find(name); }
  const TPadsPart* FindPart(std::string_view name) const { return Parts.Find(name); }
  bool IsViaName(std::string_view name) const { return Vias.Contains(name); }
  // Looks up the text before the first "@" of the name.
  const TPADSPartType* FindPartType(std::string_view name) const;
  // The decal named after "@" in the part's type name, else the alternate of its part type's decal list.
  const TPADSFootPrint* FindDecalForPart(const TPadsPart& part) const;
  // The decal name FindDecalForPart looks up; empty when the part type has none at that position.
  std::string DecalNameForPart(const TPadsPart& part) const;

  // Raises MaxLayer to n when n is above it and in the layer space. Inline: the reader asks for every
  // route corner.
  void SetMaxLayer(int32_t n) noexcept {
    if (n <= LayerSpace.Highest() && n > MaxLayer) MaxLayer = n;
  }

  // Walk every connection of every signal, signals in list order, connections in file order. One walk at
  // a time: the cursors live in the board.
  const TPadsPinPairConnection* FirstConnection() const;
  const TPadsPinPairConnection* NextConnection() const;
  // The first connection, in walk order, between the two pins in either order (case counts).
  const TPadsPinPairConnection* FindConnection(std::string_view pinA, std::string_view pinB) const;
  // Splits at the first "," and finds that pin pair; a pair the connections do not hold as written is
  // looked for once more with its pins spelled as NamedPin spells them.
  const TPadsPinPairConnection* FindConnectionByPair(std::string_view pair) const;
  // A pin written part "." pin number (U2.259) as the connections name it when its part's type or decal
  // names its pins (U2.K20); any other pin as written. Pin-pair groups may number the pins that the
  // signals name.
  std::string NamedPin(std::string_view pin) const;

  // The layers the file numbers, from its format (the root's SetFormat); MaxLayer, the highest
  // electrical layer, lies in it.
  TPadsLayerSpace LayerSpace;
  int32_t MaxLayer = 2;

  TList_AutoDestructItems<TPadsText> Texts;  // free texts, in file order
  TStringList_AutoDestructObjects<TPADSLine> Lines;
  TStringList_AutoDestructObjects<TPadsCluster> Clusters;
  // Before the signals, so freed after them: route corners refer to the names of their vias.
  TStringList_AutoDestructObjects<TPadsVia> Vias;
  TStringList_AutoDestructObjects<TPadsJumper> Jumpers;
  TStringList_AutoDestructObjects<TPadsSignal> Signals;
  TStringList_AutoDestructObjects<TPADSFootPrint> Decals;
  TStringList_AutoDestructObjects<TPADSPartType> PartTypes;
  TStringList_AutoDestructObjects<TPadsPart> Parts;
  TStringList_AutoDestructObjects<TPadsPour> Pours;

 private:
  const TPadsPinPairConnection* SettleCursor() const;
  mutable int32_t signalCursor_ = -1;
  mutable int32_t connectionCursor_ = -1;
};

// The root of the model.
class TPadsFileStructure : public TPADSItem {
 public:
  TPadsFileStructure();
  ~TPadsFileStructure() override;

  const TPadsFileStructure* AsFileStructure() const noexcept override { return this; }

  // Stores the format the reader found: the version, its code, the grammar layouts and the board's layer
  // space.
  void SetFormat(const TPadsFormat& format) noexcept;
  // The grammar layouts of the file's format.
  const TFormatLayout& Layout() const noexcept { return layout_; }

  // Sets UnitFactor for the units (MILS for units not given; any other value keeps it), then the origin
  // defaults.
  void SetUnits(uint8_t units) noexcept;
  // Both origin coordinates at 49999.5 mils, in file units.
  void UpdateOriginDefaults() noexcept;
  // 4 when exactly one of THERFLAGS bits 21 and 22 is set, else 2.
  int32_t ThermalSpokeCount() const noexcept;
  // Sets the odd-characters flag of a section type; types outside 0 .. 18 are ignored.
  void SetOddChars(uint8_t sectionType) noexcept;

  // The path as the import pipeline gives it (kept whole: it is a path, not a text of the file).
  std::string FileName;
  uint8_t FormatVersion = FormatCode::NotRecognised;
  TPadsVersion Version;
  uint8_t FileUnits = PadsUnits::Basic;
  uint8_t RulesUnits = 0;
  uint8_t DisplayUnits = PadsUnits::Mils;
  double HatchGrid = 0;
  double HatchAngle = 0;
  double ThermalWidth = 0;
  int32_t ThermalFlags = 0;
  double TextHeight = 0;
  double TextWidth = 0;
  TShortString ViaMode;
  double OriginX = 50000.0;
  double OriginY = 50000.0;
  double LineWidth = 0;
  double RoutedLineWidth = 0;
  double UnitFactor = 10000.0;
  uint8_t LayersLoaded = 0;
  uint8_t HasTeardrops = 0;
  uint8_t HasThermals = 0;
  uint8_t HasInnerPads = 0;
  uint8_t HasRoutingRules = 0;
  uint8_t HasHighSpeedRules = 0;
  uint8_t HasClearanceRules = 0;
  static constexpr size_t SectionTypeCount = 19;
  std::array<uint8_t, SectionTypeCount> OddCharsInSection{};
  // `_` in a text starts a new line (files of another writer of the 250-layer form).
  bool TextUnderscoreNewline = false;

  TPADSPCBBoard Board;

  // Layer definitions, rules and CAM documents from the *MISC* section
  TPadsLayerList Layers;     // reading order, first definition of a name wins
  TPlaneNetList PlaneNets;   // (net, layer) from the NET keys of the definitions, in reading order
  TPadsRulesCollection Rules{this};
  TPADSCamDocumentSection CamSection{this};
  // The index-th definition in reading order, and the first definition of a layer number; none if absent.
  const TPadsLayer* GetLayerDefinition(int64_t index) const { return Layers.Get(index); }
  const TPadsLayer* FindLayerDefinition(int32_t number) const;
  // The mask layers of a side (-100 top, -110 bottom): from the layer definitions when they were read,
  // else paste 23 / 22 and solder 21 / 28; 0 for any other side.
  int32_t PasteMaskLayer(int32_t side) const;
  int32_t SolderMaskLayer(int32_t side) const;
  // Whether the net class of that name lists the net (exact comparison), and whether the pin-pair group
  // of that name has an entry holding both pins; the scope tests of signals and connections ask these.
  bool NetClassListsNet(std::string_view netClass, std::string_view net) const;
  bool PinPairGroupHolds(std::string_view group, std::string_view pinA, std::string_view pinB) const;
  // End of the *MISC* block

 private:
  TFormatLayout layout_;
};

// The layer space of the design; a part of the model attached to none has the space of the formats read
// so far.
inline TPadsLayerSpace LayerSpaceOfDesign(const TPadsFileStructure* design) noexcept {
  return design != nullptr ? design->Board.LayerSpace : TPadsLayerSpace{};
}

}  // namespace kestrane
