#include "translator/PadsTranslator.h"

#include "pcb/PCBProcs.h"

namespace kestrane {

TPadsTranslator::TPadsTranslator(int32_t boardHandle) : boardHandle_(boardHandle) {
  BindPcbApi();
  if (boardHandle_ == 0) boardHandle_ = pcbapi::PcbApi_GetCurrentBoardHandle();
}

TPadsTranslator::~TPadsTranslator() = default;

bool TPadsTranslator::Translate(const TPadsFileStructure&) { return true; }

}  // namespace kestrane
