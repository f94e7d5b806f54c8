#pragma once
// Record readers of the *PARTTYPE* and *PART* sections (the section readers are in
// padsreader/SectionReaders.h).

namespace kestrane {

class TPADSReader;

// One part type record; true when it loaded (and when the section has already ended).
bool ReadPartType(TPADSReader& reader);
// One part record with its reuse suffix and labels; true when it loaded (and when the section has ended).
bool ReadPart(TPADSReader& reader);

}  // namespace kestrane
