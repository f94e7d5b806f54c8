#pragma once
// Pieces of decals, line items and pours turned into host objects: tracks, arcs and circles on the board
// or inside a component, or one host polygon on the board. Footprints, the line stage and the pour stage
// share these.

#include <cstdint>
#include <vector>

#include "pcb/PcbclassBase.h"
#include "pcb/Pcbtypes.h"

namespace kestrane {

class TPadsAbstractPolygon;
class TPadsTranslator;

// Where the objects of a piece go. On the board they lie at absolute positions on the layer the piece's
// layer maps to; inside a component (a footprint being built) at positions relative to its origin, on
// Top Overlay.
enum class TPieceTarget : uint8_t { Board, Component };

// The PADS layer code a piece's objects take: its first corner's (board outlines and keep-outs are on the
// keep-out code, a decal's outline on the outline code), the piece's own when it has no corner.
int32_t PieceLayerCode(const TPadsAbstractPolygon& piece);

// Tracks, arcs and circles of one piece, added to `container` (the board's or the component's handle).
void TranslatePiece(TPadsTranslator& translator, const TPadsAbstractPolygon& piece, int32_t container,
                    TPieceTarget target);

// One host polygon on the board from a closed copper piece of a line item or a polygon of a pour. Its
// handle when the board took it (also recorded in the translation's PouredPolygons), else 0.
int32_t TranslatePieceAsPolygon(TPadsTranslator& translator, const TPadsAbstractPolygon& piece);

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
