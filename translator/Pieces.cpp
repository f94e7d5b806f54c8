#include "translator/Pieces.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>

#include "padsmodel/PadsFile.h"
#include "report/CoordinateText.h"
#include "pcb/PCBProcs.h"
#include "pcb/PcbBoard.h"
#include "pcb/PcbclassGroups.h"
#include "translator/PadsTranslator.h"

namespace kestrane {

namespace {

bool IsCirclePiece(uint8_t kind) {
  // Every circle keyword draws a circle through its two points (the ends of a diameter): a board, copper
  // or cut-out circle drawn as a straight line across it would be a different shape altogether.
  switch (kind) {
    case PieceKind::Circle:
    case PieceKind::BoardCircle:
    case PieceKind::CopCircle:
    case PieceKind::CopCircleCut:
    case PieceKind::CircleCut:
    case PieceKind::KeepoutCircle:
      return true;
    default:
      return false;
  }
}

// The hole a VOIDOUT record makes in a pour is often a circle around a pad or via, given like a line
// item's by the two ends of a diameter.
bool IsVoidCircle(const TPadsAbstractPolygon& piece) {
  const auto* pourPiece = dynamic_cast<const TPadsPourPolygon*>(&piece);
  if (pourPiece == nullptr || pourPiece->TypeKind != PourPieceKind::Circle) return false;
  const auto* pour = dynamic_cast<const TPadsPour*>(piece.GetShape());
  return pour != nullptr && pour->Kind == PourKind::Void;
}

bool IsKeepoutPiece(uint8_t kind) { return kind == PieceKind::KeepoutClosed || kind == PieceKind::KeepoutCircle; }

// What every object of one piece shares.
struct TPieceContext {
  TPadsTranslator& translator;
  int32_t container;
  bool onBoard;
  double originX;  // the owning item's origin (board objects only)
  double originY;
  PcbLayer layer;
  int32_t net;
  bool keepoutFlag;
  // The line width of the corners of one owner (the piece, as a rule), which a corner works out from
  // its owner and the file each time it is asked.
  mutable const TPADSItem* widthOwner = nullptr;
  mutable double width = 0;
};

double CornerWidth(const TPieceContext& c, const TPadsLinePrimitive& corner) {
  if (c.widthOwner == nullptr || corner.GetOwner() != c.widthOwner) {
    c.widthOwner = corner.GetOwner();
    c.width = corner.CornerWidth();
  }
  return c.width;
}

// A point of the piece in host coordinates: absolute on the board, relative inside a component.
Coord PointX(const TPieceContext& c, double x) {
  return c.onBoard ? c.translator.ConvertX(c.originX + x) : c.translator.ConvertLength(x);
}
Coord PointY(const TPieceContext& c, double y) {
  return c.onBoard ? c.translator.ConvertY(c.originY + y) : c.translator.ConvertLength(y);
}

// The shared fields of tracks, arcs and circles, then the write and the add. False when the container
// refused the object, which is then destroyed: nothing is left on the host outside a container.
template <class Mirror>
bool WriteAndAdd(const TPieceContext& c, Mirror& mirror) {
  mirror.Net = c.net;
  mirror.Layer = c.layer;
  if (c.keepoutFlag) mirror.SetKeepout(true);
  mirror.Update(WriteToHost);
  if (pcbapi::PcbApi_AddObjectToContainer(c.container, mirror.Handle) == 0) return true;
  pcbapi::PcbApi_DestroyObject(mirror.Handle);
  return false;
}

const TPadsTranslator::TPositionMessage kTrackError("Error importing track from:    (%X1; %Y1) to %X2; %Y2) .");
const TPadsTranslator::TPositionMessage kTrackAdded("Added track to board from:    (%X1; %Y1) to %X2; %Y2) .");

void AddPieceTrack(const TPieceContext& c, const TPadsLinePrimitive& a, const TPadsLinePrimitive& b) {
  TPcbTrack track(pcbapi::PcbApi_CreateObject(kTrackObject));
  track.Update(ReadFromHost);
  track.Width = c.translator.ConvertLength(CornerWidth(c, a));
  track.X = PointX(c, a.X);
  track.Y = PointY(c, a.Y);
  track.X2 = PointX(c, b.X);
  track.Y2 = PointY(c, b.Y);
  const bool added = track.Handle != 0 && WriteAndAdd(c, track);
  const TPadsTranslator& t = c.translator;
  // A footprint's own tracks are added without a message: no position text for them.
  if (added && !c.onBoard) return;
  if (!added) {
    t.ReportPositions(kTrackError, MessageKind::ImportError, 1, track.X, track.Y, track.X2, track.Y2);
    if (c.onBoard) t.ReportMessage("Track won't be added to board.", MessageKind::ImportError, 2);
  } else {
    t.ReportPositions(kTrackAdded, MessageKind::ImportEvent, 4, track.X, track.Y, track.X2, track.Y2);
  }
}

void AddPieceCircle(const TPieceContext& c, const TPadsLinePrimitive& a, const TPadsLinePrimitive& b) {
  TPcbArc arc(pcbapi::PcbApi_CreateObject(kArcObject));
  if (arc.Handle == 0) return;
  arc.Update(ReadFromHost);
  arc.Radius = c.translator.ConvertLength(std::max(std::fabs(b.X - a.X), std::fabs(b.Y - a.Y)) / 2);
  arc.X = PointX(c, (a.X + b.X) / 2);
  arc.Y = PointY(c, (a.Y + b.Y) / 2);
  arc.StartAngle = 0;
  arc.EndAngle = 360;
  arc.LineWidth = c.translator.ConvertLength(CornerWidth(c, a));
  WriteAndAdd(c, arc);
}

// A line-piece arc: its corner carries the box of the arc's circle and the angles in tenths of a degree.
void AddPieceArc(const TPieceContext& c, const TPadsLinePrimitive& a) {
  TPcbArc arc(pcbapi::PcbApi_CreateObject(kArcObject));
  if (arc.Handle == 0) return;
  arc.Update(ReadFromHost);
  const double r = std::max((a.BoxX2 - a.BoxX1) / 2, (a.BoxY2 - a.BoxY1) / 2);
  arc.Radius = c.translator.ConvertLength(r);
  arc.X = RoundToCoord(double(PointX(c, a.BoxX1)) + arc.Radius);
  arc.Y = RoundToCoord(double(PointY(c, a.BoxY1)) + arc.Radius);
  arc.StartAngle = a.StartAngle / 10;
  arc.EndAngle = (a.StartAngle + a.SweepAngle) / 10;
  if (arc.EndAngle < arc.StartAngle) std::swap(arc.StartAngle, arc.EndAngle);
  arc.LineWidth = c.translator.ConvertLength(CornerWidth(c, a));
  WriteAndAdd(c, arc);
}

std::string BoundsText(const TPadsTranslator& t, Coord left, Coord bottom, Coord right, Coord top) {
  return t.FormatX(left) + ", " + t.FormatY(bottom) + "   " + t.FormatX(right) + ", " + t.FormatY(top);
}

// ---- Polygon outlines --------------------------------------------------------------------------

constexpr double kFlatteningStep = 4.0;  // degrees between the vertices of a flattened arc

// One corner of a polygon outline: a vertex, or an arc to flatten. A line piece's arc starts at its
// own corner, which stands in for the arc when the outline can only keep its straight corners; a pour's
// arc corner is the centre, and its neighbours are the arc's ends.
struct TOutlineCorner {
  bool isArc = false;
  bool hasStandIn = false;
  TCornerPoint point;
  TOutlineArc arc;
};

// A pour arc's neighbours are its two ends, so its radius is their distance from the centre. The larger
// of their distances along X or Y, which the model answers, is that only for arcs that begin and end on
// an axis; an arc from 45 to 135 degrees would be drawn at 0.7 of its size, notching the outline.
double PourArcRadius(const TPadsAbstractPolygon& piece, int32_t index, double modelRadius) {
  const TPadsLinePrimitive* centre = piece.GetCorner(index);
  double radius = 0;
  bool found = false;
  for (const int32_t n : {index - 1, index + 1}) {
    const TPadsLinePrimitive* end = piece.GetCorner(n);
    if (end == nullptr || end->Kind == TPadsLinePrimitive::Kinds::ArcStart) continue;
    radius = std::max(radius, std::hypot(end->X - centre->X, end->Y - centre->Y));
    found = true;
  }
  return found && std::isfinite(radius) ? radius : modelRadius;
}

// A circle piece of a line item (its two corners the ends of a diameter) as the outline of a polygon: one
// whole turn around the midpoint, flattened like any arc. None when the piece is no such circle.
std::vector<TOutlineCorner> CircleOutline(const TPadsTranslator& t, const TPadsAbstractPolygon& piece, double ox,
                                          double oy) {
  const TPadsLinePrimitive* a = piece.GetCorner(0);
  const TPadsLinePrimitive* b = piece.GetCorner(1);
  if ((!IsCirclePiece(piece.Kind) && !IsVoidCircle(piece)) || a == nullptr || b == nullptr || a->Kind == TPadsLinePrimitive::Kinds::ArcStart)
    return {};
  TOutlineCorner circle;
  circle.isArc = true;
  circle.arc.Radius = t.ConvertLength(std::max(std::fabs(b->X - a->X), std::fabs(b->Y - a->Y)) / 2);
  circle.arc.CentreX = t.ConvertX(ox + (a->X + b->X) / 2);
  circle.arc.CentreY = t.ConvertY(oy + (a->Y + b->Y) / 2);
  circle.arc.StartDegrees = 0;
  circle.arc.SweepDegrees = 360;
  return {circle};
}

std::vector<TOutlineCorner> OutlineCorners(const TPadsTranslator& t, const TPadsAbstractPolygon& piece,
                                           TPolygonForm form) {
  const TPadsAbstractComplexPolygon* shape = piece.GetShape();
  const double ox = shape != nullptr ? shape->X : 0.0;
  const double oy = shape != nullptr ? shape->Y : 0.0;
  const bool pour = dynamic_cast<const TPadsPourPolygon*>(&piece) != nullptr;
  if (form == TPolygonForm::Cutout && (!pour || IsVoidCircle(piece))) {
    std::vector<TOutlineCorner> circle = CircleOutline(t, piece, ox, oy);
    if (!circle.empty()) return circle;
  }
  std::vector<TOutlineCorner> corners;
  corners.reserve(piece.Corners.size());
  for (int32_t i = 0; i < piece.Corners.Count(); ++i) {
    const TPadsLinePrimitive* corner = piece.GetCorner(i);
    if (corner == nullptr) continue;
    TOutlineCorner out;
    if (corner->Kind != TPadsLinePrimitive::Kinds::ArcStart) {
      out.point = TCornerPoint{t.ConvertX(ox + corner->X), t.ConvertY(oy + corner->Y)};
      corners.push_back(out);
      continue;
    }
    double first = 0, pointX = 0, pointY = 0, radius = 0, start = 0, sweep = 0;
    if (!piece.GetArc(i, first, pointX, pointY, radius, start, sweep)) continue;
    out.isArc = true;
    out.hasStandIn = !pour;
    out.point = TCornerPoint{t.ConvertX(ox + corner->X), t.ConvertY(oy + corner->Y)};
    if (pour) radius = PourArcRadius(piece, i, radius);
    out.arc.Radius = t.ConvertLength(radius);
    // A line piece gives the lower left corner of the arc's box, a pour its centre.
    const Coord shift = pour ? 0 : out.arc.Radius;
    out.arc.CentreX = RoundToCoord(double(t.ConvertX(pointX)) + shift);
    out.arc.CentreY = RoundToCoord(double(t.ConvertY(pointY)) + shift);
    out.arc.StartDegrees = start;
    out.arc.SweepDegrees = sweep;
    corners.push_back(out);
  }
  return corners;
}

// The vertices of the outline with arcs flattened at `step`, or with its straight corners alone; false
// once they exceed `limit`.
enum class TArcs : uint8_t { Flattened, Straight };
bool OutlineVertices(const std::vector<TOutlineCorner>& corners, TArcs arcs, double step, size_t limit,
                     std::vector<TCornerPoint>& out) {
  out.clear();
  for (const TOutlineCorner& c : corners) {
    if (!c.isArc || (arcs == TArcs::Straight && c.hasStandIn)) {
      if (out.size() >= limit) return false;
      out.push_back(c.point);
    } else if (arcs == TArcs::Flattened && !FlattenArc(c.arc, step, out, limit)) {
      return false;
    }
  }
  return true;
}

// Corners of the closed outline: the last vertex is dropped when it repeats the first.
size_t DistinctCorners(const std::vector<TCornerPoint>& v) {
  if (v.size() > 1 && v.back().X == v.front().X && v.back().Y == v.front().Y) return v.size() - 1;
  return v.size();
}

double LargestSweep(const std::vector<TOutlineCorner>& corners) {
  double largest = 0;
  for (const TOutlineCorner& c : corners)
    if (c.isArc && std::isfinite(c.arc.SweepDegrees)) largest = std::max(largest, std::fabs(c.arc.SweepDegrees));
  return largest;
}

struct TBounds {
  Coord left = 0, bottom = 0, right = 0, top = 0;
};

TBounds BoundsOf(const std::vector<TCornerPoint>& v) {
  TBounds b;
  if (v.empty()) return b;
  b.left = b.right = v.front().X;
  b.bottom = b.top = v.front().Y;
  for (const TCornerPoint& p : v) {
    b.left = std::min(b.left, p.X);
    b.right = std::max(b.right, p.X);
    b.bottom = std::min(b.bottom, p.Y);
    b.top = std::max(b.top, p.Y);
  }
  return b;
}

std::string StepText(double step) {
  std::string s = std::to_string(step);
  s.erase(s.find_last_not_of('0') + 1);
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

}  // namespace

bool IsLineCutout(const TPADSLine& line, const TPadsAbstractPolygon& piece) {
  return line.Kind == LineKind::CopCut || piece.Kind == PieceKind::CopCut || piece.Kind == PieceKind::CopCircleCut ||
         piece.Kind == PieceKind::CircleCut;
}

bool IsPourCutout(const TPadsAbstractPolygon& piece) {
  const auto* pourPiece = dynamic_cast<const TPadsPourPolygon*>(&piece);
  return pourPiece != nullptr && (SameName(pourPiece->PieceType, "CUTOUT") || SameName(pourPiece->PieceType, "CIRCUT") ||
                                  SameName(pourPiece->PieceType, "POCUT"));
}

int32_t PieceLayerCode(const TPadsAbstractPolygon& piece) {
  // A keep-out piece says where it keeps out: its KEEPOUT item's keep-out code, which its corners would
  // answer, would spread a keep-out of one layer over every layer.
  if (IsKeepoutPiece(piece.Kind)) return piece.GetLayer();
  const TPadsLinePrimitive* first = piece.GetCorner(0);
  return first != nullptr ? first->GetLayer() : piece.GetLayer();
}

void TranslatePiece(TPadsTranslator& translator, const TPadsAbstractPolygon& piece, int32_t container,
                    TPieceTarget target) {
  const TPadsAbstractComplexPolygon* shape = piece.GetShape();
  const bool onBoard = target == TPieceTarget::Board;
  const PcbLayer boardLayer = translator.MapPadsLayer(PieceLayerCode(piece));
  if (onBoard && boardLayer == kNoLayer) return;  // a layer the host has no room for
  const bool keepout = IsKeepoutPiece(piece.Kind);
  TPieceContext c{translator,
                  container,
                  onBoard,
                  shape != nullptr ? shape->X : 0.0,
                  shape != nullptr ? shape->Y : 0.0,
                  onBoard ? boardLayer : kTopOverlay,
                  translator.FindNetHandle(shape != nullptr ? shape->NetName.view() : std::string_view()),
                  onBoard && keepout && boardLayer != kKeepOutLayer};

  const bool circle = IsCirclePiece(piece.Kind);
  bool circleMade = false;
  for (int32_t i = 0; i + 1 < piece.Corners.Count(); ++i) {
    const TPadsLinePrimitive* a = piece.GetCorner(i);
    const TPadsLinePrimitive* b = piece.GetCorner(i + 1);
    if (a == nullptr || b == nullptr) continue;
    if (a->Kind == TPadsLinePrimitive::Kinds::ArcStart) {
      AddPieceArc(c, *a);
    } else if (circle && !circleMade) {
      AddPieceCircle(c, *a, *b);
      circleMade = true;
    } else {
      AddPieceTrack(c, *a, *b);
    }
  }
  // A footprint's keep-out lands on Top Overlay with the rest of the footprint, whatever its layer says.
  if (onBoard && keepout && IsInternalPlaneLayer(boardLayer))
    translator.ReportMessage("WARNING: Layer specific keepout area added to " + LayerDisplayName(boardLayer), MessageKind::ImportWarning, 1);
}

int32_t TranslatePieceAsPolygon(TPadsTranslator& t, const TPadsAbstractPolygon& piece, TPolygonForm form) {
  const bool cutout = form == TPolygonForm::Cutout;
  const PcbLayer layer = t.MapPadsLayer(PieceLayerCode(piece));
  if (layer == kNoLayer) return 0;  // a layer the host has no room for
  // The outline first: whether it fits the host's record decides whether there is a polygon at all.
  const std::vector<TOutlineCorner> corners = OutlineCorners(t, piece, form);
  const size_t limit = TPcbPolygon::kMaxVertices;  // the closing repeat of vertex 0 may take the last entry
  std::vector<TCornerPoint> vertices;
  auto fitsAs = [&](TArcs arcs, double step) {
    return OutlineVertices(corners, arcs, step, limit, vertices) && DistinctCorners(vertices) <= TPcbPolygon::kMaxCorners;
  };
  double step = kFlatteningStep;
  if (!fitsAs(TArcs::Flattened, step)) {
    // Coarser steps until the outline fits; a step beyond the largest sweep leaves every arc its two ends.
    // When even that is too many, the arcs give way to straight edges between their ends.
    const double coarsest = std::max(LargestSweep(corners), kFlatteningStep) * 2;
    bool fits = false;
    while (!fits && step < coarsest) {
      step *= 2;
      fits = fitsAs(TArcs::Flattened, step);
    }
    const bool straight = !fits;
    if (straight && !fitsAs(TArcs::Straight, step)) {
      if (cutout) return 0;
      OutlineVertices(corners, TArcs::Straight, step, std::numeric_limits<size_t>::max(), vertices);
      const TBounds b = BoundsOf(vertices);
      t.ReportMessage("Error importing polygon/split plane: its " + std::to_string(DistinctCorners(vertices)) +
                          " corners do not fit a host polygon of " + std::to_string(TPcbPolygon::kMaxCorners) +
                          ". Polygon's bounding Rect: " + BoundsText(t, b.left, b.bottom, b.right, b.top),
                      MessageKind::ImportError, 1);
      t.ReportMessage("Polygon/split plane won't be added to board.", MessageKind::ImportError, 2);
      return 0;
    }
    const TBounds b = BoundsOf(vertices);
    t.ReportMessage("Polygon outline has more vertices than a host polygon holds; its arcs were " +
                        (straight ? std::string("drawn as straight edges")
                                  : "flattened in steps of " + StepText(step) + " degrees") +
                        ". Polygon's bounding Rect: " + BoundsText(t, b.left, b.bottom, b.right, b.top),
                    MessageKind::ImportWarning, 1);
  }

  // A cut-out with less than three corners encloses nothing to take away.
  if (cutout && DistinctCorners(vertices) < 3) return 0;

  TPcbPolygon polygon(pcbapi::PcbApi_CreateObject(kPolygonObject));
  if (polygon.Handle == 0) {
    if (cutout) return 0;
    t.ReportMessage("Error importing polygon/split plane", MessageKind::ImportError, 1);
    t.ReportMessage("Polygon/split plane won't be added to board.", MessageKind::ImportError, 2);
    return 0;
  }
  polygon.Update(ReadFromHost);
  const TPadsFileStructure& design = *t.Design;
  const TPadsAbstractComplexPolygon* shape = piece.GetShape();
  polygon.PolyByteC = 1;
  polygon.Layer = layer;
  polygon.HatchAngled = design.HatchAngle != 0;
  polygon.SplitPlane = IsInternalPlaneLayer(polygon.Layer);
  // A cut-out belongs to no net: it takes the copper of every net away.
  if (cutout) polygon.PolyByteA = kHostCutoutPolygon;
  if (!cutout && shape != nullptr && !shape->NetName.empty()) {
    if (design.Board.FindSignal(shape->NetName) != nullptr) {
      polygon.Net = t.FindNetHandle(shape->NetName);
    } else if (shape != t.LastNetlessShape) {
      t.LastNetlessShape = shape;
      if (t.NetlessPours.NameNext())
        t.ReportMessage("WARNING: Polygon " + shape->Name.str() + " is on net " + shape->NetName.str() +
                            ", which does not exist: its net is dropped, the polygon has no net.",
                        MessageKind::ImportWarning, 1);
    }
  }

  // Hatching: the file's line width, held within the width rule of the polygon's net. A pour of the later
  // releases says its own: its pieces are as wide as its hatch lines, and its header may give the grid.
  polygon.TrackWidth = t.ConvertLength(design.LineWidth);
  polygon.GridSize = t.ConvertLength(design.HatchGrid);
  const auto* pour = dynamic_cast<const TPadsPour*>(shape);
  const bool ownHatch = pour != nullptr && design.Layout().PourOwnHatch;
  // A width the pour gives itself is the designer's setting for its hatch, which no track width rule
  // governs.
  const bool widthOfPour = ownHatch && piece.Width > 0;
  if (ownHatch) {
    if (widthOfPour) polygon.TrackWidth = t.ConvertLength(piece.Width);
    if (pour->HatchGrid > 0) polygon.GridSize = t.ConvertLength(pour->HatchGrid);
  }
  if (!polygon.SplitPlane && !cutout && !widthOfPour) {
    if (const TPadsRule* rule = piece.FindRule(RuleKind::Clearance)) {
      const Coord minimum = t.ConvertLength(rule->Clearance[ClearanceKey::MinTrackWidth]);
      const Coord maximum = t.ConvertLength(rule->Clearance[ClearanceKey::MaxTrackWidth]);
      const Coord old = polygon.TrackWidth;
      if (old < minimum) {
        polygon.TrackWidth = minimum;
      } else if (maximum > 0 && old > maximum) {  // a rule without a maximum sets none
        polygon.TrackWidth = maximum;
      }
      if (polygon.TrackWidth != old) {
        const TBounds b = BoundsOf(vertices);
        const bool imperial = t.Board->ImperialUnits;
        t.ReportMessage("Polygon track width changed from:" + CoordToUnitText(old, imperial) +
                            " to:" + CoordToUnitText(polygon.TrackWidth, imperial) +
                            " to comply with appropriate width rule. Polygon's bounding Rect: " +
                            BoundsText(t, b.left, b.bottom, b.right, b.top),
                        MessageKind::ImportWarning, 2);
      }
    }
  }

  polygon.ClearVertices();
  for (const TCornerPoint& v : vertices) polygon.AddVertex(v.X, v.Y);
  polygon.CloseVertexList();
  polygon.Update(WriteToHost);
  // Overlapping pours are filled in their priority order.
  if (ownHatch && !cutout && pour->Priority > 0) {
    polygon.PourOrder = pour->Priority;
    polygon.UpdatePourOrder(WriteToHost);
  }
  if (pcbapi::PcbApi_AddObjectToContainer(t.Board->BoardHandle, polygon.Handle) != 0) {
    if (!cutout) {
      t.ReportMessage("Error importing polygon/split plane", MessageKind::ImportError, 1);
      t.ReportMessage("Polygon/split plane won't be added to board.", MessageKind::ImportError, 2);
    }
    pcbapi::PcbApi_DestroyObject(polygon.Handle);
    return 0;
  }
  t.ReportMessage(std::string(cutout ? "Cut-out" : "Polygon") + " Added, Bounding Rect: " +
                      BoundsText(t, polygon.GetBoundLeft(), polygon.GetBoundBottom(), polygon.GetBoundRight(),
                                 polygon.GetBoundTop()),
                  MessageKind::ImportEvent, 3);
  t.Result.PouredPolygons.push_back(polygon.Handle);
  return polygon.Handle;
}

double AngleSeenFrom(double cx, double cy, double px, double py) {
  const double dx = px - cx;
  const double dy = py - cy;
  if (dx == 0) return dy > 0 ? 90.0 : 270.0;
  const double a = std::fabs(std::atan(dy / dx)) * 180.0 / std::numbers::pi;
  if (dx > 0) return dy >= 0 ? a : 360.0 - a;
  return dy >= 0 ? 180.0 - a : 180.0 + a;
}

bool FlattenArc(const TOutlineArc& arc, double step, std::vector<TCornerPoint>& out, size_t limit) {
  const double s = arc.StartDegrees;
  const double w = arc.SweepDegrees;
  if (!std::isfinite(s) || !std::isfinite(w) || !(step > 0)) return true;
  const double e = s + w;
  auto vertexAt = [&](double t) {
    double reduced = std::fmod(t, 360.0);
    if (reduced < 0) reduced += 360.0;
    const float radians = static_cast<float>(reduced * std::numbers::pi / 180.0);
    const double r = arc.Radius;
    return TCornerPoint{RoundToCoord(std::nearbyint(std::cos(double(radians)) * r) + arc.CentreX),
                        RoundToCoord(std::nearbyint(std::sin(double(radians)) * r) + arc.CentreY)};
  };
  const double direction = w > 0 ? step : -step;
  for (int64_t k = 0;; ++k) {
    const double t = s + double(k) * direction;
    if (w > 0 ? !(t < e) : !(t > e)) break;
    if (out.size() >= limit) return false;
    out.push_back(vertexAt(t));
  }
  if (out.size() >= limit) return false;
  out.push_back(vertexAt(e));
  return true;
}

}  // namespace kestrane
