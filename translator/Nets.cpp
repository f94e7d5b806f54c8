#include <string>
#include <vector>

#include "padsmodel/PadsFile.h"
#include "pcb/PCBProcs.h"
#include "pcb/PcbBoard.h"
#include "pcb/Pcbclass.h"
#include "translator/PadsTranslator.h"

namespace kestrane {

namespace {

// Net names are written in the *ROUTE* section and in a *CONNECTION* section read with it.
constexpr size_t kConnectionSection = 10;
constexpr size_t kRouteSection = 11;

}  // namespace

// The net stage: one host net per PADS signal, in the order of the signal list, each recorded in
// NetHandles so that the later stages attach copper to nets by name.
void TPadsTranslator::CreateNets() {
  const TPADSPCBBoard& board = Design->Board;
  const bool oddNetNames =
      Design->OddCharsInSection[kConnectionSection] != 0 || Design->OddCharsInSection[kRouteSection] != 0;
  NetHandles.reserve(NetHandles.size() + board.Signals.size());
  SignalNets.assign(board.Signals.size(), 0);
  SignalNetsBoard = &board;
  std::vector<int32_t> without;  // signals the host gave no net: a later one of the same name may
  for (int32_t i = 0; i < board.Signals.Count(); ++i) {
    const TPadsSignal* signal = board.GetSignal(i);
    if (signal == nullptr) continue;
    const std::string_view name = signal->Name.view();
    const int32_t handle = pcbapi::PcbApi_CreateObject(kNetObject);
    // A host that hands out no object leaves nothing to name; the signal's copper then has no net.
    if (handle == 0) {
      without.push_back(i);
      continue;
    }
    TPcbNet net(handle);
    net.Update(ReadFromHost);
    if (oddNetNames && HasUnsupportedCharacters(name))
      ReportMessage(std::string("Unsupported characters found in net name:").append(name), MessageKind::ImportError, 1);
    net.SetName(name);
    net.Layer = kMultiLayer;
    net.Update(WriteToHost);
    pcbapi::PcbApi_AddObjectToContainer(Board->BoardHandle, handle);
    ReportMessage(std::string("Net Added: ").append(name), MessageKind::ImportEvent, 3);
    // The first net of a name keeps it, so a later signal of that name takes the first one's.
    SignalNets[static_cast<size_t>(i)] = NetHandles.emplace(std::string(name), handle).first->second;
  }
  for (const int32_t i : without) SignalNets[static_cast<size_t>(i)] = FindNetHandle(board.GetSignal(i)->Name.view());
}

}  // namespace kestrane
