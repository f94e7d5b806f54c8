#pragma once
// Turns one loaded design model into objects on one host board: proposes the options the pipeline's
// dialog starts from, converts PADS values into host values and runs the translation stages in their
// fixed order with the options chosen there.
//
// The stages live in one source each (Nets.cpp, Rules.cpp, Texts.cpp, Components.cpp, Pads.cpp,
// Routes.cpp, Polygons.cpp; their parts in Jumpers.cpp, Pieces.cpp, Masks.cpp, ClearanceRules.cpp,
// PlaneRules.cpp, RuleScopes.cpp, LayerSteps.cpp) as members of this class or beside it, so that they
// share its conversions and lookups.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "report/ReportManager.h"
#include "hostapi/Rounding.h"
#include "padsmodel/PadsFile.h"
#include "pcb/Pcbtypes.h"
#include "layers/LayerMapping.h"
#include "layers/ImportOptions.h"
#include "translator/TranslationResult.h"

namespace kestrane {

class TPADSFootPrint;
class TPADSLine;
class TPadsPart;
class TPadsPinPairConnection;
class TPadsTrackOrArc;
class TPcbBoard;
class TPcbPad;
class TPcbText;

// What the connections say of one pin reference: the net of the first signal (in signal-list order)
// with a connection that names the pin, and whether the route corner of a connection that ends on the pin
// carries a teardrop or a thermal flag.
struct TPinConnections {
  int32_t Net = 0;
  bool Teardrop = false;
  bool Thermal = false;
  bool Padded = false;  // a pad of the pin was made: the connections reach it
};

// Pin references (compared exactly) with what their connections say, for the pad stage, which asks once
// per pad: open addressing over one array, since a large board's references missed the cache on every
// step of a search through sorted names. A reference starts its probe where the text before its last
// full stop (the part, as a rule) sends it, so that the pads of one part find their entries in a few
// neighbouring slots instead of one cache miss each. A probe reads one byte per slot, a mark taken from
// the reference's hash, and reads a slot itself only where the mark agrees: a pin that no connection
// names (a pad left unconnected) is answered from the marks alone. A reference of up to 15 characters
// (nearly all of them) is kept in its slot, so that a search reads no text elsewhere; a longer one is
// kept as a view into the design model, which outlives the stage.
class TPinConnectionIndex {
 public:
  void Clear();
  // The entry of a pin; a new pin gets an empty entry and `added` set.
  TPinConnections& Insert(std::string_view pin, bool& added);
  // Room for `pins` entries without growing on the way.
  void Reserve(size_t pins);
  const TPinConnections* Find(std::string_view pin) const;
  TPinConnections* Find(std::string_view pin) {
    return const_cast<TPinConnections*>(std::as_const(*this).Find(pin));
  }
  size_t size() const { return count_; }

 private:
  struct TSlot {
    static constexpr uint8_t kInline = 15;  // the most characters kept in place
    static constexpr uint8_t kLong = 0xFF;  // Text holds the address and length of a longer reference
    TPinConnections Value;
    std::array<char, kInline> Text{};
    uint8_t Size = 0;  // characters in Text, or kLong
    std::string_view Pin() const;
    void SetPin(std::string_view pin);
  };
  static constexpr uint8_t kUnused = 0;  // the mark of a free slot
  struct TKey {
    uint64_t Home;  // the first slot to probe, before the mask
    uint8_t Mark;   // never kUnused
  };
  static TKey KeyOf(std::string_view pin);
  // The slot that holds the pin, or the free slot where its probe ends.
  size_t SlotOf(std::string_view pin, const TKey& key) const;
  void Rehash(size_t size);  // a power of two, room for every entry
  void Grow();

  std::vector<uint8_t> marks_;  // one per slot
  std::vector<TSlot> slots_;
  size_t count_ = 0;
};

// Whether a route corner asks for teardrops on the pad or via it lies on: a plain TEARDROP word or the
// word of either side. Pads and vias are selected by this one rule.
inline bool AsksForTeardrop(const TPadsTrackOrArc& corner) {
  return corner.Teardrop != 0 || corner.TeardropP != 0 || corner.TeardropN != 0;
}

// Coord per file unit for a PadsUnits value (0 BASIC, 1 MILS, 2 METRIC, 3 INCHES); 0 for any other.
double UnitsFactor(uint8_t units);

class TPadsTranslator {
 public:
  // Works on the given board, or on the editor's current board when the handle is 0; reads the board.
  explicit TPadsTranslator(int32_t boardHandle);
  // Writes the board record back to the host.
  ~TPadsTranslator();
  TPadsTranslator(const TPadsTranslator&) = delete;
  TPadsTranslator& operator=(const TPadsTranslator&) = delete;

  void SetReportManager(TReportManager* manager) { Report = manager; }
  // The translation in two parts, either side of the options dialog, on the same design.
  // Before it: attaches the design, brings the board's window up to date and tells the board the dialog
  // comes; answers the options the dialog starts from.
  TImportOptions PrepareOptions(const TPadsFileStructure& design);
  // The dialog was cancelled: the warning, and the progress bar closed; nothing reaches the board.
  void Cancel();
  // The dialog closed with OK: the stages with the options and layer map chosen there. Answers what the
  // translation left for the pipeline (Result, handed over).
  TTranslationResult Translate(const TPadsFileStructure& design, const TImportChoices& choices);

  // ---- Conversions and lookups shared by the stages ----------------------------------------------
  // Absolute board coordinates: the PADS origin and the value in file units, rounded half to even.
  Coord ConvertX(double x) const;
  Coord ConvertY(double y) const;
  // Lengths and coordinates relative to a footprint.
  Coord ConvertLength(double value) const;
  // The factor for a footprint's own units; an unknown unit gives the MILS factor and three errors.
  void SetUnitsFactor(uint8_t units);
  void RestoreFileFactor() { Factor = FileFactor; }
  // A PADS layer code to the host layer an object on it goes to.
  PcbLayer MapPadsLayer(int32_t code) const;

  // Into one of the import lists; a load list, or no report manager: nothing.
  void ReportMessage(std::string_view text, MessageKind kind, DetailLevel level) const;

  void BeginStage(std::string_view caption, int32_t count);
  void AdvanceProgress(int32_t count);

  // True when a character lies outside 32..126.
  static bool HasUnsupportedCharacters(std::string_view text);

  // A host coordinate as messages show it: relative to the PADS origin, in mil or mm as the board shows.
  std::string FormatX(Coord x) const;
  std::string FormatY(Coord y) const;

  // A message about one or two positions, its text with "%X1; %Y1" (and "%X2; %Y2") where FormatX and
  // FormatY would go, held as numbers until the report is written: an import of millions
  // of objects reports many of them. Define each one once with static storage.
  struct TPositionMessage {
    explicit TPositionMessage(const char* format) : Mil(format, CoordinateText::Mil), Mm(format, CoordinateText::Millimetre) {}
    MessageTemplate Mil, Mm;
  };
  void ReportPositions(const TPositionMessage& message, MessageKind kind, DetailLevel level, Coord x1, Coord y1,
                       Coord x2 = 0, Coord y2 = 0) const;

  // Host net of a PADS net name (exact comparison), 0 when there is none.
  int32_t FindNetHandle(std::string_view netName) const;
  // The same for the name of the signal at that place of the design's signal list: what the net stage
  // recorded for it, without a search by name.
  int32_t SignalNetHandle(int32_t index, const TPadsSignal& signal) const;

  // Board notifications around the options dialog and after an import that added polygons.
  static void NotifyBeforeOptionsDialog();
  static void NotifyBoardChangesBegin(int32_t boardHandle);
  static void NotifyBoardChangesEnd(int32_t boardHandle);

  // ---- Steps on the layers as a whole (LayerMapping.cpp) -----------------------------------------
  void AssignPlaneNets();
  void ApplyLayerAttributes();
  // Gives a host layer a new name unless it holds characters outside 32..127 (then a warning).
  void RenameHostLayer(PcbLayer layer, const std::string& name);
  void MarkUsedHostLayers();
  // One warning naming the copper layers of a wider layer space that no host layer is left for, with
  // the number of objects the file puts on them; nothing when every layer found a place.
  void ReportLayersBeyondHost();

  // ---- Stages (one source each, with the sources of their parts beside them) ---------------------
  void CreateNets();          // Nets.cpp: one host net per signal, recorded in NetHandles
  void ChooseJumperLayer();   // Texts.cpp: reserves a free mid layer for jumper wires
  void CreateRules();         // Rules.cpp: net classes, from-tos and design rules
  void CreateFreeTexts();     // Texts.cpp: free texts and dimensions
  void CreateComponents();    // Components.cpp: components with footprints, pads through Pads.cpp
  // Pads.cpp: the pads of the footprint of the part in hand (CurrentPart), inside the host component.
  void CreateComponentPads(const TPadsPart& part, int32_t componentHandle);
  // The same for a footprint already found for the part.
  void CreateComponentPads(const TPadsPart& part, const TPADSFootPrint& footprint, int32_t componentHandle);
  // Pads.cpp: fills PinConnections from the signals, for the pads' nets and route ends.
  void IndexConnectionEnds();
  // Pads.cpp: after the pads, a warning for each connection with an end that no pad was made for.
  void ReportConnectionsWithoutPads();
  // Pads.cpp: the host pad shape of a PADS pad shape, and the host layer (0: the middle set) of a pad
  // stack entry's layer code.
  static uint8_t PadShapeFromPads(uint8_t padsShape);
  PcbLayer PadLayerFromPads(int32_t code) const;
  void CreateRoutes();        // Routes.cpp: tracks, arcs and vias of the signals
  void CreateLines();         // Polygons.cpp: the LINES items (outlines, keepouts, copper, 2D lines)
  void CreatePolygons();      // Polygons.cpp: copper pours

  // ---- Shared by the route, line and jumper stages -----------------------------------------------
  // Routes.cpp: a track into the container, unless its layer is 0 or, for a track of the board, the
  // board already holds one with the same ends (in either order), layer and width; false when none was
  // added.
  bool AddTrack(Coord x1, Coord y1, Coord x2, Coord y2, int32_t container, int32_t net, PcbLayer layer,
                Coord width);
  // Jumpers.cpp: the jumper whose marked route record is `marked`, with the record after it.
  void TranslateJumper(const TPadsTrackOrArc& marked, const TPadsTrackOrArc& next);
  // Texts.cpp: the texts of a line item (dimension strings among them), from its `first`.
  void CreateLineTexts(const TPADSLine& line, int32_t first = 0);

  // ---- Texts and dimensions of the later releases (Texts.cpp) -----------------------------------
  // A text's content as the host shows it: the file's new-line marks as line breaks.
  std::string HostTextOf(std::string_view content) const;
  // The text of a host text from the content of a PADS text.
  void SetHostText(TPcbText& text, std::string_view content) const;
  // The font the design gives a text, written to the host text after its record, where it names one.
  void WriteTextFont(const TPadsFont& font, TPcbText& text) const;
  // A dimension item as one host dimension: its measured points, the ends of its dimension line, its
  // arrows and its value as the file writes it. False, with nothing made, when the item lacks a part a
  // dimension needs (its pieces and texts are then drawn as those of any line item).
  bool CreateDimension(const TPADSLine& line);
  // Polygons.cpp: one report line for the fill of the pours that the file holds and the host pours again.
  void ReportComputedFill();

  // ---- State (the stages read and write it; tests set it) ----------------------------------------
  int32_t Progress = 0;
  int32_t ProgressTotal = 0;
  int32_t RuleNameCounter = 1;
  std::vector<std::string> RuleNames;
  // The same names for lookup: a board makes a rule per pad, too many for a list search each time.
  std::unordered_multiset<std::string> RuleNameIndex;
  // Host from-to name to its handle: a group of many pin pairs asks once per rule and pair.
  std::unordered_map<std::string, int32_t> FromToNames;
  // Looked up for every pad, via and route: by hash, since a tree of a large board's names misses the cache.
  struct TNameHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const noexcept { return std::hash<std::string_view>{}(name); }
  };
  std::unordered_map<std::string, int32_t, TNameHash, std::equal_to<>> NetHandles;
  // What FindNetHandle answers for each signal's name, by place in the signal list of SignalNetsBoard
  // (the net stage's board): the route and pad stages ask once per signal, and a large board's name
  // searches missed the cache.
  std::vector<int32_t> SignalNets;
  const TPADSPCBBoard* SignalNetsBoard = nullptr;
  // Indexed by host layer 1..82: the layer has received a PADS name or was reserved.
  std::array<bool, 83> LayerUsed{};
  TImportOptions Options;
  TLayerMap LayerMap{};
  // What the translation leaves for the pipeline, gathered by the stages; the board from the start.
  TTranslationResult Result;
  TReportManager* Report = nullptr;
  double Factor = 10000.0;
  double FileFactor = 10000.0;
  const TPadsFileStructure* Design = nullptr;
  std::unique_ptr<TPcbBoard> Board;
  const TPadsPart* CurrentPart = nullptr;
  // Every pin reference the connections name; filled for the component stage only.
  TPinConnectionIndex PinConnections;
  PcbLayer JumperLayer = 0;
  // Values the conversions had to clamp to the host's range (a damaged or foreign file); reported once
  // at the end of the translation.
  mutable int64_t ClampedValues = 0;
  // Connections whose pin no pad was made for, and pours whose net no signal names (the polygon keeps
  // no net); each of the last is named once, at its first piece.
  TDropCount DroppedConnections;
  TDropCount NetlessPours;
  const void* LastNetlessShape = nullptr;

 private:
  // A value already in host units to a Coord, rounded half to even; the rare value beyond the host's range
  // goes to ClampToRange.
  Coord ToCoord(double value) const;
  Coord ClampToRange(double value) const;
  // The design, its file units and the work it makes, for both parts of the translation.
  void AttachDesign(const TPadsFileStructure& design);
  void CountWork();
  // The first object of the board on that layer exists.
  bool HostLayerHasObject(PcbLayer layer) const;
  Coord OriginCoordX() const;
  Coord OriginCoordY() const;
};

// The conversions are asked for every coordinate and size of a board, so they are defined here, where each
// stage can fold them into its own code.

inline Coord TPadsTranslator::ToCoord(double value) const {
  if (value > -2147483648.5 && value < 2147483647.5) return RoundHalfEvenInRange(value);
  return ClampToRange(value);
}

inline Coord TPadsTranslator::ConvertX(double x) const {
  const double origin = Design != nullptr ? Design->OriginX : 0.0;
  return ToCoord(origin * FileFactor + x * Factor);
}

inline Coord TPadsTranslator::ConvertY(double y) const {
  const double origin = Design != nullptr ? Design->OriginY : 0.0;
  return ToCoord(origin * FileFactor + y * Factor);
}

inline Coord TPadsTranslator::ConvertLength(double value) const {
  // PADS2000 wrote a part's contents in the file's inches, whatever units the footprint declares.
  const bool fileUnitsInsidePart =
      Design != nullptr && Design->Layout().PartContentsInFileUnits && Design->FileUnits == 3 && CurrentPart != nullptr;
  return ToCoord(value * (fileUnitsInsidePart ? FileFactor : Factor));
}

// A fresh host pad made plain before a stage fills it: no sizes, round, no hole, no name, unturned, plated.
void ClearPadRecord(TPcbPad& pad);

}  // namespace kestrane
