#pragma once
// Record readers of the *PARTDECAL* section beyond those other sections share (padsreader/SectionReaders.h).

namespace kestrane {

class TPADSReader;
class TPADSFootPrint;
class TPadStack;
class TPadsAbstractPolygon;

// One decal record; true when it loaded (and when the section has already ended).
bool ReadDecal(TPADSReader& reader);
// One corner line into the piece.
bool ReadCorner(TPADSReader& reader, TPadsAbstractPolygon& piece);
// One terminal line into the decal.
bool ReadTerminal(TPADSReader& reader, TPADSFootPrint& decal);
// A "PAD" line and its pad lines.
bool ReadPadStack(TPADSReader& reader, TPadStack& stack);

}  // namespace kestrane
