// Passes the *PARTDECAL*, *PARTTYPE* and *PART* sections over until their grammars land (PartDecals.cpp,
// Parts.cpp). Delete this file with that landing: its definitions would clash with the real ones.
#include "padsreader/PadsReader.h"
#include "padsreader/SectionReaders.h"

namespace kestrane {

bool ReadDecalSection(TPADSReader& reader) {
  reader.SkipSection();
  return true;
}

bool ReadPartTypeSection(TPADSReader& reader) {
  reader.SkipSection();
  return true;
}

bool ReadPartSection(TPADSReader& reader) {
  reader.SkipSection();
  return true;
}

// Passes a piece header and its corner lines.
bool ReadPiece(TPADSReader& reader, TPadsAbstractComplexPolygon& /*shape*/) {
  const uint8_t type = reader.SectionType();
  reader.NextToken();
  int32_t corners = 0;
  reader.ReadInteger(corners);
  reader.SkipLine();
  for (int32_t i = 0; i < corners && reader.SectionType() == type; ++i) {
    reader.SkipLineEnds();
    reader.SkipLine();
  }
  return true;
}

bool ReadPad(TPADSReader& reader, TPad& /*pad*/) {
  reader.SkipLineEnds();
  reader.SkipLine();
  return true;
}

}  // namespace kestrane
