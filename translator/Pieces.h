#pragma once
// Pieces of decals, line items and pours turned into host objects: tracks, arcs and circles on the board
// or inside a component, or one host polygon on the board. Footprints, the line stage and the pour stage
// share these.

#include <cstdint>
#include <vector>

#include "pcb/PcbclassBase.h"
#include "pcb/Pcbtypes.h"

namespace kestrane {

class TPADSLine;
class TPadsAbstractPolygon;
class TPadsTranslator;

// Where the objects of a piece go. On the board they lie at absolute positions on the layer the piece's
// layer maps to; inside a component (a footprint being built) at positions relative to its origin, on
// Top Overlay.
enum class TPieceTarget : uint8_t { Board, Component };

// The PADS layer code a piece's objects take: a keep-out piece's own (the keep-out code only for one on
// ALL or INNER where the format allows it), else its first corner's (board outlines are on the keep-out
// code, a decal's outline on the outline code), the piece's own when it has no corner.
int32_t PieceLayerCode(const TPadsAbstractPolygon& piece);

// Tracks, arcs and circles of one piece, added to `container` (the board's or the component's handle).
void TranslatePiece(TPadsTranslator& translator, const TPadsAbstractPolygon& piece, int32_t container,
                    TPieceTarget target);

// What a host polygon made from a piece is: copper, or a cut-out, where the designer removed copper from
// the polygons around it.
enum class TPolygonForm : uint8_t { Copper, Cutout };

// The host polygon's mark of a cut-out, in its PolyByteA; a copper polygon keeps the host's value.
inline constexpr uint8_t kHostCutoutPolygon = 1;

// Whether a piece of a line item takes copper away: any piece of a cut-out item (COPCUT), and the cut-out
// kinds of piece in any item.
bool IsLineCutout(const TPADSLine& line, const TPadsAbstractPolygon& piece);
// Whether a piece of a pour is one of its cut-outs (CUTOUT, CIRCUT, POCUT).
bool IsPourCutout(const TPadsAbstractPolygon& piece);

// One host polygon on the board from a closed copper piece of a line item or a polygon of a pour, or the
// cut-out of one. Its handle when the board took it (also recorded in the translation's PouredPolygons),
// else 0. A copper polygon that fails is reported here; a cut-out that fails is reported by the caller,
// once for its item.
int32_t TranslatePieceAsPolygon(TPadsTranslator& translator, const TPadsAbstractPolygon& piece,
                                TPolygonForm form = TPolygonForm::Copper);

// The angle of the point (px, py) seen from the centre (cx, cy), in degrees from 0 to 360; straight up
// or down (also the centre itself) gives 90 or 270.
double AngleSeenFrom(double cx, double cy, double px, double py);

// An arc of a polygon outline in host units, flattened into straight vertices.
struct TOutlineArc {
  Coord CentreX = 0;
  Coord CentreY = 0;
  Coord Radius = 0;
  double StartDegrees = 0;
  double SweepDegrees = 0;
};

// Appends the vertices of the arc at `step` degrees: from the start towards the end every `step` degrees
// while short of the end, then the end itself. Stops, answering false, once `out` would hold more than
// `limit` vertices; an arc whose angles are not finite adds nothing.
bool FlattenArc(const TOutlineArc& arc, double step, std::vector<TCornerPoint>& out, size_t limit);

}  // namespace kestrane
