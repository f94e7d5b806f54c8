#pragma once
// An editor that will not take objects of some kinds onto a board or into a component, and takes
// everything else: for the stages' handling of a refused object. BindHostFunctions binds the host's own
// function again.
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "host/editor/Editor.h"
#include "host/editor/Exports.h"
#include "pcb/PCBProcs.h"
#include "hostapi/PcbApiTable.h"

namespace kestrane::test {

struct TRefusingBoard {
  static inline uint32_t Kinds = 0;              // PcbApiKindBit of each kind refused
  static inline std::vector<int32_t> Refused;    // what it refused, in order

  static int32_t AddObjectToContainer(int32_t container, int32_t object) {
    if ((Kinds & PcbApiKindBit(harnix::ObjectKind(object))) != 0) {
      Refused.push_back(object);
      return 1;
    }
    return ::PcbApi_AddObjectToContainer(container, object);
  }
};

// From now on the plug-in's AddObjectToContainer refuses objects of these kinds.
inline void RefuseOnBoard(std::initializer_list<int> kinds) {
  TRefusingBoard::Kinds = 0;
  for (const int kind : kinds) TRefusingBoard::Kinds |= PcbApiKindBit(kind);
  TRefusingBoard::Refused.clear();
  pcbapi::PcbApi_AddObjectToContainer.Bind(reinterpret_cast<void (*)()>(&TRefusingBoard::AddObjectToContainer));
}

}  // namespace kestrane::test
