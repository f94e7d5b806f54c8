#include "import/PostImport.h"

#include <array>
#include <memory>

#include "pcb/PCBProcs.h"
#include "pcb/Pcbclass.h"
#include "runtime/Parameters.h"

namespace kestrane {

void SetSelectionFlag(int32_t handle) {
  // The flag word travels in the object's own record, so the mirror of the object's kind carries it.
  const std::unique_ptr<TPCBObject> object = MirrorForHandle(handle);
  if (object == nullptr) return;  // the host knows no object of that handle
  object->Flags = static_cast<uint16_t>(object->Flags | kSelectionFlag);
  object->Update(WriteToHost);
}

int32_t BoardWindowHandle(int32_t board) {
  if (board == 0) return 0;
  int32_t window = 0;
  std::array<char, kHostTextSize> settings{};
  uint8_t value1 = 0, imperialUnits = 0, value4 = 0;
  int32_t originX = 0, originY = 0, value2 = 0, value3 = 0;
  std::array<uint8_t, 6> sixBytes{};
  const int32_t answer = pcbapi::PcbApi_QueryBoard(1, board, &window, settings.data(), &value1, &originX, &originY,
                                                   &value2, &value3, &imperialUnits, &value4, sixBytes.data());
  return answer == 0 ? window : 0;
}

void RunTeardropCommand(const TTranslationResult& translation) {
  for (const int32_t handle : translation.TeardropObjects) SetSelectionFlag(handle);

  std::array<char, kTeardropParameterSize> parameters{};
  const char* const settings[][2] = {
      {"AllPads", "True"}, {"AllVias", "True"}, {"Selected", "True"}, {"Style", "0"},
      {"Action", "0"},     {"Report", "False"}, {"Force", "False"},
  };
  for (const auto& setting : settings) SetParameter(parameters.data(), parameters.size(), setting[0], setting[1]);

  const int32_t window = BoardWindowHandle(translation.TargetBoard);
  pcbapi::PcbApi_SendCommand(kTeardropCommand, parameters.data(), static_cast<uint16_t>(parameters.size()), window);
}

void NotifyPolygonsAdded(const TTranslationResult& translation) {
  const int32_t board = translation.TargetBoard;
  pcbapi::PcbApi_EventRouter_SendMessage(0, 0, 14, 0);
  pcbapi::PcbApi_EventRouter_SendMessage(0, 0, 12, board);
  pcbapi::PcbApi_EventRouter_SendMessage(0, 0, 7, 0);
  for (const int32_t polygon : translation.PouredPolygons) pcbapi::PcbApi_EventRouter_SendMessage(board, 0, 2, polygon);
  pcbapi::PcbApi_EventRouter_SendMessage(0, 0, 8, 0);
  pcbapi::PcbApi_EventRouter_SendMessage(0, 0, 10, 0);
  pcbapi::PcbApi_EventRouter_SendMessage(0, 0, 11, board);
}

}  // namespace kestrane
