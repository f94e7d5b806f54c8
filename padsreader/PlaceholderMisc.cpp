// Passes the *MISC* section over until its reader lands (Misc*.cpp). Delete this file with that landing:
// its definition would clash with the real one.
#include "padsreader/PadsReader.h"
#include "padsreader/SectionReaders.h"

namespace kestrane {

bool ReadMiscSection(TPADSReader& reader) {
  reader.SkipSection();
  return true;
}

}  // namespace kestrane
