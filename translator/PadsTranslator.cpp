#include "translator/PadsTranslator.h"

#include <cmath>
#include <limits>

#include "padsmodel/PadsFile.h"
#include "report/CoordinateText.h"
#include "pcb/PCBProcs.h"
#include "pcb/PcbBoard.h"
#include "runtime/RuntimeAPI.h"

namespace kestrane {

namespace {

constexpr double kMilsFactor = 10000.0;

Coord ClampToCoord(int64_t value) {
  if (value > std::numeric_limits<Coord>::max()) return std::numeric_limits<Coord>::max();
  if (value < std::numeric_limits<Coord>::min()) return std::numeric_limits<Coord>::min();
  return static_cast<Coord>(value);
}

void SendBoardMessage(uint16_t code, int32_t data) { pcbapi::PcbApi_EventRouter_SendMessage(0, 0, code, data); }

}  // namespace

double UnitsFactor(uint8_t units) {
  switch (units) {
    case 0: return 0.26246719160104987;
    case 1: return kMilsFactor;
    case 2: return 393700.7874015748;
    case 3: return 10000000.0;
    default: return 0.0;
  }
}

TPadsTranslator::TPadsTranslator(int32_t boardHandle) {
  BindPcbApi();
  if (boardHandle == 0) boardHandle = pcbapi::PcbApi_GetCurrentBoardHandle();
  Result.TargetBoard = boardHandle;
  Board = std::make_unique<TPcbBoard>(boardHandle);
  Board->Update(ReadFromHost);
}

TPadsTranslator::~TPadsTranslator() {
  if (Board) Board->Update(WriteToHost);
}

// ---- Conversions ---------------------------------------------------------------------------------

Coord TPadsTranslator::ClampToRange(double value) const {
  // Anything that does not round into a Coord (NaN included) is clamped and counted.
  ++ClampedValues;
  return RoundHalfEvenToInt32(value);
}

void TPadsTranslator::SetUnitsFactor(uint8_t units) {
  const double factor = UnitsFactor(units);
  if (factor != 0.0) {
    Factor = factor;
    return;
  }
  Factor = kMilsFactor;
  if (Report == nullptr) return;
  ReportMessage("Error setting conversion factor!", MessageKind::ImportError, 1);
  ReportMessage("This could lead to serious problems and unpredicted program behaviour.", MessageKind::ImportError, 2);
  ReportMessage("Please make sure, that all data in file use valid PADS units (Basic, Mils, Milimeters, Inches).", MessageKind::ImportError,
                3);
}

Coord TPadsTranslator::OriginCoordX() const {
  return Design != nullptr ? RoundHalfEvenToInt32(Design->OriginX * FileFactor) : 0;
}

Coord TPadsTranslator::OriginCoordY() const {
  return Design != nullptr ? RoundHalfEvenToInt32(Design->OriginY * FileFactor) : 0;
}

std::string TPadsTranslator::FormatX(Coord x) const {
  return CoordToUnitText(ClampToCoord(int64_t{x} - OriginCoordX()), Board->ImperialUnits);
}

std::string TPadsTranslator::FormatY(Coord y) const {
  return CoordToUnitText(ClampToCoord(int64_t{y} - OriginCoordY()), Board->ImperialUnits);
}

// ---- Reporting, progress, names ------------------------------------------------------------------

namespace {
// The stages write the import lists only: the load lists are the reader's.
bool IsImportList(MessageKind kind) {
  return kind == MessageKind::ImportEvent || kind == MessageKind::ImportWarning || kind == MessageKind::ImportError;
}
}  // namespace

void TPadsTranslator::ReportMessage(std::string_view text, MessageKind kind, DetailLevel level) const {
  if (Report != nullptr && IsImportList(kind)) Report->Add(kind, text, level);  // Add cuts long texts
}

void TPadsTranslator::ReportPositions(const TPositionMessage& message, MessageKind kind, DetailLevel level,
                                      Coord x1, Coord y1, Coord x2, Coord y2) const {
  if (Report == nullptr || !IsImportList(kind)) return;
  // The values FormatX and FormatY show, kept as numbers.
  const Coord originX = OriginCoordX(), originY = OriginCoordY();
  const auto at = [&](Coord x, Coord y) {
    return PackCoordinates(ClampToCoord(int64_t{x} - originX), ClampToCoord(int64_t{y} - originY));
  };
  Report->AddTemplated(kind, level, Board->ImperialUnits ? message.Mil : message.Mm, at(x1, y1), at(x2, y2));
}

void TPadsTranslator::BeginStage(std::string_view caption, int32_t count) {
  Progress += count;
  const std::string text(caption);
  pcbapi::PcbApi_Percent_Init(text.c_str(), ProgressTotal);
  // A fresh bar starts at zero; bring it to the position the earlier stages reached.
  for (int32_t i = 1; i <= Progress; ++i) pcbapi::PcbApi_Percent_Update(i);
}

void TPadsTranslator::AdvanceProgress(int32_t count) {
  for (int32_t i = 0; i < count; ++i) pcbapi::PcbApi_Percent_Update(++Progress);
}

bool TPadsTranslator::HasUnsupportedCharacters(std::string_view text) {
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 32 || u > 126) return true;
  }
  return false;
}

int32_t TPadsTranslator::FindNetHandle(std::string_view netName) const {
  const auto it = NetHandles.find(netName);
  return it != NetHandles.end() ? it->second : 0;
}

int32_t TPadsTranslator::SignalNetHandle(int32_t index, const TPadsSignal& signal) const {
  if (Design != nullptr && SignalNetsBoard == &Design->Board && index >= 0 &&
      static_cast<size_t>(index) < SignalNets.size())
    return SignalNets[static_cast<size_t>(index)];
  return FindNetHandle(signal.Name.view());
}

void TPadsTranslator::NotifyBeforeOptionsDialog() { SendBoardMessage(13, 0); }

void TPadsTranslator::NotifyBoardChangesBegin(int32_t boardHandle) {
  SendBoardMessage(14, 0);
  SendBoardMessage(12, boardHandle);
  SendBoardMessage(7, 0);
}

void TPadsTranslator::NotifyBoardChangesEnd(int32_t boardHandle) {
  SendBoardMessage(8, 0);
  SendBoardMessage(10, 0);
  SendBoardMessage(11, boardHandle);
}

bool TPadsTranslator::HostLayerHasObject(PcbLayer layer) const {
  const int32_t iterator = pcbapi::PcbApi_CreateIterator(Board->BoardHandle, 0, layer);
  if (iterator == 0) return false;
  const bool found = pcbapi::PcbApi_GetFirstObject(iterator) != 0;
  pcbapi::PcbApi_DestroyIterator(iterator);
  return found;
}

// ---- The translation -----------------------------------------------------------------------------

void TPadsTranslator::CountWork() {
  const auto& board = Design->Board;
  const size_t total = Design->Rules.Rules.size() + board.Texts.size() + board.Jumpers.size() +
                       board.Signals.size() + board.Parts.size() + board.Pours.size();
  ProgressTotal = total > static_cast<size_t>(std::numeric_limits<int32_t>::max())
                      ? std::numeric_limits<int32_t>::max()
                      : static_cast<int32_t>(total);
}

void TPadsTranslator::AttachDesign(const TPadsFileStructure& design) {
  Design = &design;
  FileFactor = design.UnitFactor;
  RestoreFileFactor();
  CountWork();
}

TImportOptions TPadsTranslator::PrepareOptions(const TPadsFileStructure& design) {
  AttachDesign(design);
  runtimeapi::RuntimeUI_UpdateWindow(Board->WindowHandle);
  NotifyBeforeOptionsDialog();
  return DefaultImportOptions(design);
}

void TPadsTranslator::Cancel() {
  ReportMessage("WARNING: User canceled import.", MessageKind::ImportWarning, 1);
  pcbapi::PcbApi_Percent_Finish();
}

TTranslationResult TPadsTranslator::Translate(const TPadsFileStructure& design, const TImportChoices& choices) {
  AttachDesign(design);
  DroppedConnections = {};
  NetlessPours = {};
  LastNetlessShape = nullptr;
  Options = choices.Options;
  LayerMap = choices.LayerMap;
  LayerMap[0] = 0;

  Board->OriginX = ConvertLength(design.OriginX);
  Board->OriginY = ConvertLength(design.OriginY);
  Board->Update(WriteToHost);

  BeginStage("Creating Nets...", 0);
  CreateNets();
  if (design.LayersLoaded) AssignPlaneNets();
  ReportLayersBeyondHost();
  Board->ImperialUnits = design.FileUnits != 2;
  if (Options.ChangeLayerNames) ApplyLayerAttributes();
  ChooseJumperLayer();

  BeginStage("Creating Rules...", 0);
  CreateRules();
  BeginStage("Creating Strings...", 0);
  CreateFreeTexts();
  BeginStage("Creating Parts...", 0);
  CreateComponents();
  BeginStage("Creating Tracks...", 0);
  CreateRoutes();
  BeginStage("Creating Lines...", 0);
  CreateLines();
  BeginStage("Creating Polygons...", 0);
  CreatePolygons();

  MarkUsedHostLayers();
  if (const int64_t more = DroppedConnections.Unnamed(); more > 0)
    ReportMessage("WARNING: " + std::to_string(more) + " more connections to missing parts or pins were dropped.",
                  MessageKind::ImportWarning, 1);
  if (const int64_t more = NetlessPours.Unnamed(); more > 0)
    ReportMessage("WARNING: " + std::to_string(more) + " more polygons on nets that do not exist lost their net.",
                  MessageKind::ImportWarning, 1);
  if (ClampedValues > 0) {
    ReportMessage("Coordinates or sizes beyond the host's range were clamped to its edge " +
                      std::to_string(ClampedValues) + " times.",
                  MessageKind::ImportWarning, 1);
    ReportMessage("The host's coordinates reach 214748 mil from its origin.", MessageKind::ImportWarning, 2);
  }
  Result.TeardropsRequested = Options.GenerateTeardrops;
  pcbapi::PcbApi_Percent_Finish();
  return std::move(Result);
}

}  // namespace kestrane
