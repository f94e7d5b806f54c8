#pragma once
// The PADS dialects: which program and release wrote a file, read from its header, and what that release
// writes differently. This is the one place that knows the releases: recognition and every section reader
// ask the file's TPadsDialect for a feature, never for a version.
//
// PowerPCB releases are ordered by the list in Dialect.cpp, the order they were written in (V5, then
// V2005, V2007, V9.0 ... V10, VX): their numbers are never compared.

#include <cstdint>
#include <string_view>

#include "padsmodel/FormatVersion.h"

namespace kestrane {

// The PowerPCB releases a reader tells apart. A release that changed nothing a reader sees shares the row
// of the one before it (V9.1 to V9.3 read like V9.0, V9.6 and later V9 like V9.5).
enum class PadsRelease : uint8_t {
  None,  // not PowerPCB, or a version no row takes
  V1,    // V1 and V1.5
  V2,
  V3,
  V35,
  V4,
  V5,
  V2005,
  V2007,
  V90,
  V94,
  V95,
  V10,  // V10.x and any later numbered major
  VX,   // VX and VX.n
};

// How a *SIGNAL* corner writes its teardrop word.
enum class TeardropWord : uint8_t { Plain, A, CA };

struct TPadsDialect {
  PadsRelease Release = PadsRelease::None;
  TPadsVersion Version;  // the version word as written, with the program it names
  // The historical one-byte code the model keeps (FormatCode); PowerPcbOther for V4 and later.
  uint8_t Code = FormatCode::NotRecognised;
  // Whether recognition accepts the file: a writer and a release the reader reads.
  bool Accepted = false;
  // The `-250L` mode: layers numbered up to 250, documentation layers from 121.
  bool Layers250 = false;
  int32_t HighestLayer = 30;

  // ---- What a release writes beyond the V3.5 grammars.
  bool TextNdim = false;                // an NDIM field after VJUST on text and label attribute lines
  bool FontLines = false;               // a font line after every text and label attribute line
  bool LineItemFlags = false;           // a FLAGS field in *LINES* item headers, before the text count
  bool PieceLineStyle = false;          // a LINESTYLE field before the layer in piece lines
  bool TerminalPinNames = false;        // a pin name as the fifth field of decal T lines
  bool PartTypeUnitsLetter = false;     // an I/M letter after the decal names of *PARTTYPE* headers
  bool PadCornerRadius = false;         // a corner radius in S and RF pad rows, before the drill
  bool PadSlots = false;                // a slot (orientation, length, offset) after P/N in OF and RF rows
  bool SignalTrailer = false;           // a `; ...` trailer on *SIGNAL* lines
  bool AssociatedNetData = false;       // ASSOCIATED_NET DATA between GROUP DATA and DESIGN RULES
  bool ConnectionEndCode65 = false;     // layer 65 ends a connection; layer 0 is an unrouted stretch
  bool LayerDataBlock = false;          // LAYER DATA with LAYER 0 first and nested blocks in each layer
  bool DimensionItems = false;          // DIM... line items with BASPNT, ARWLN, ARWHD and EXTLN pieces
  bool DimensionPiecesInDecals = false;  // the same pieces inside decals
  bool TagPieces = false;               // TAG pieces that open and close groups in decals
  bool CopperPiecePinNumber = false;    // COP... pieces end with the 0-based terminal they belong to
  bool ViaThermalOuterFirst = false;    // via RT/ST rows give the outer diameter before the angle
  bool DifPairObstacleKeys = false;     // DIF_PAIR blocks add the obstacle keys after GAP
  // *MISC* is made of `KEY PARENT|DATA { ... }` blocks: blocks the reader does not know are passed by
  // depth, PARENT stands before the braces of CAM blocks, the NET_CLASS and GROUP lists may be left out,
  // and ATTRIBUTE VALUES gives parts their attributes.
  bool MiscBlocks = false;
  TeardropWord Teardrop = TeardropWord::Plain;
  // *SIGNAL* lines give SIGFLAG COLOR (the flags use the top bits of 32) instead of a width and an integer.
  bool SignalFlagsAndColor = false;
  // Route corners name jumper ends `NAME S|E` without the JUMPER word, and name vias whether or not the
  // *VIA* section defines them.
  bool CornerNamedJumperEnds = false;
  // ---- The file level.
  bool ViaModeAutomatic = false;        // VIAMODE A (automatic) besides T and B in *PCB*
  // A netlist can carry this header: *PART* records without coordinates, *NET* or *CONNECTION* sections
  // in place of routes. The reader recognises one and the import refuses it.
  bool NetlistForms = false;
  // Pad rows of the later grammar: OF and RF rows go on with [DRILL [P|N]] after the offset, A rows give
  // the inner diameter before the drill, and fields past the known ones are reported, not failed.
  bool ExtendedPadRows = false;
  // The field after a piece's layer is what the piece kind says it is (the terminal of a copper piece in
  // a decal, the restriction letters of a keep-out, the flag of a dimension piece), not a decal's tag.
  bool PieceTrailerByKind = false;
  // *POUR* headers go on after the net with the hatch grid, hatch radius and priority.
  bool PourHatchFields = false;
  // The V3 and earlier layouts (labels, justification, the decal header, vias among decals ...).
  TFormatLayout Layout;

  // What the model keeps of it.
  TPadsFormat Format() const noexcept {
    return {Version, Code, Layout, TPadsLayerSpace(HighestLayer)};
  }
};

// The dialect of a header: its first token as the reader sees it, or the first line of a file as
// recognition reads it (only the token that names the program and version counts).
TPadsDialect DialectOfHeader(std::string_view header) noexcept;

// The dialect of a parsed version word (what DialectOfHeader does after parsing): for grammar tests and
// tools that know the writer without a header line. `vx` stands for the version word VX.
TPadsDialect DialectOfVersion(const TPadsVersion& version, bool layers250 = false, bool vx = false) noexcept;

// Whether a version word ("V2", "V3.5") occurs in the text as a whole version: the word is not continued
// by a further digit, so "V2" is found in "V2", "V2.0" and "V2.1-MILS" but not in "V2005.0", and "V1" not
// in "V10.0". Letter case is ignored.
bool ContainsVersionWord(std::string_view text, std::string_view word) noexcept;

// Whether the release `release` comes at or after `since` in the order PADS wrote them.
bool ReleaseAtLeast(PadsRelease release, PadsRelease since) noexcept;

// The releases recognition accepts, as the unsupported-version message lists them (lines joined by CR).
std::string_view AcceptedReleasesText() noexcept;

}  // namespace kestrane
