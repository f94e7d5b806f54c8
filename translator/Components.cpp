#include <algorithm>
#include <cmath>
#include <string>

#include "padsmodel/PadsFile.h"
#include "pcb/PCBProcs.h"
#include "pcb/PcbBoard.h"
#include "pcb/Pcbclass.h"
#include "translator/PadsTranslator.h"

namespace kestrane {

namespace {

// Designators are written in the *PART* section, footprint names in the *PARTDECAL* section.
constexpr size_t kPartDecalSection = 6;
constexpr size_t kPartSection = 8;

// Pieces drawn as a circle through two opposite points of it.
bool IsCirclePiece(uint8_t kind) {
  switch (kind) {
    case PieceKind::Circle:
    case PieceKind::BoardCircle:
    case PieceKind::CopCircle:
    case PieceKind::CopCircleCut:
    case PieceKind::CircleCut:
    case PieceKind::KeepoutCircle: return true;
    default: return false;
  }
}

// Builds the outline pieces of a footprint into its component. Everything is written in the component's
// own frame (relative to the footprint origin) and on Top Overlay whatever the PADS layer: the host
// carries it along when the component is placed.
class TFootprintPieces {
 public:
  TFootprintPieces(TPadsTranslator& translator, int32_t component) : t_(translator), component_(component) {}

  void Translate(const TPadsAbstractPolygon& piece) {
    const double width = piece.Width != 0 ? piece.Width : t_.Design->LineWidth;
    width_ = t_.ConvertLength(width);
    const TPadsAbstractComplexPolygon* shape = piece.GetShape();
    net_ = shape != nullptr ? t_.FindNetHandle(shape->NetName.view()) : 0;
    bool circleMade = false;
    for (int32_t i = 0; i + 1 < piece.Corners.Count(); ++i) {
      const TPadsLinePrimitive& a = *piece.GetCorner(i);
      const TPadsLinePrimitive& b = *piece.GetCorner(i + 1);
      if (a.Kind == TPadsLinePrimitive::Kinds::ArcStart) {
        Arc(a);
      } else if (IsCirclePiece(piece.Kind) && !circleMade) {
        Circle(a, b);
        circleMade = true;
      } else {
        Track(a, b);
      }
    }
  }

 private:
  void Track(const TPadsLinePrimitive& a, const TPadsLinePrimitive& b) {
    const int32_t handle = pcbapi::PcbApi_CreateObject(kTrackObject);
    if (handle == 0) return;
    TPcbTrack track(handle);
    track.Update(ReadFromHost);
    track.Width = width_;
    track.Net = net_;
    track.Layer = kTopOverlay;
    track.X = t_.ConvertLength(a.X);
    track.Y = t_.ConvertLength(a.Y);
    track.X2 = t_.ConvertLength(b.X);
    track.Y2 = t_.ConvertLength(b.Y);
    track.Update(WriteToHost);
    if (pcbapi::PcbApi_AddObjectToContainer(component_, handle) != 0) {
      t_.ReportMessage("Error importing track from:    (" + t_.FormatX(track.X) + "; " + t_.FormatY(track.Y) +
                           ") to " + t_.FormatX(track.X2) + "; " + t_.FormatY(track.Y2) + ") .",
                       5, 1);
      pcbapi::PcbApi_DestroyObject(handle);
    }
  }

  // The two points are the ends of a diameter.
  void Circle(const TPadsLinePrimitive& a, const TPadsLinePrimitive& b) {
    const int32_t handle = pcbapi::PcbApi_CreateObject(kArcObject);
    if (handle == 0) return;
    TPcbArc arc(handle);
    arc.Update(ReadFromHost);
    arc.Radius = t_.ConvertLength(std::max(std::fabs(b.X - a.X), std::fabs(b.Y - a.Y)) / 2);
    arc.X = t_.ConvertLength((a.X + b.X) / 2);
    arc.Y = t_.ConvertLength((a.Y + b.Y) / 2);
    arc.StartAngle = 0;
    arc.EndAngle = 360;
    Finish(arc);
  }

  // An arc corner gives the box of its circle and its start and sweep in tenths of a degree.
  void Arc(const TPadsLinePrimitive& c) {
    const int32_t handle = pcbapi::PcbApi_CreateObject(kArcObject);
    if (handle == 0) return;
    TPcbArc arc(handle);
    arc.Update(ReadFromHost);
    const double r = std::max((c.BoxX2 - c.BoxX1) / 2, (c.BoxY2 - c.BoxY1) / 2);
    arc.Radius = t_.ConvertLength(r);
    arc.X = ClampedSum(t_.ConvertLength(c.BoxX1), arc.Radius);
    arc.Y = ClampedSum(t_.ConvertLength(c.BoxY1), arc.Radius);
    arc.StartAngle = c.StartAngle / 10;
    arc.EndAngle = (c.StartAngle + c.SweepAngle) / 10;
    if (arc.EndAngle < arc.StartAngle) std::swap(arc.StartAngle, arc.EndAngle);
    Finish(arc);
  }

  void Finish(TPcbArc& arc) {
    arc.LineWidth = width_;
    arc.Net = net_;
    arc.Layer = kTopOverlay;
    arc.Update(WriteToHost);
    pcbapi::PcbApi_AddObjectToContainer(component_, arc.Handle);
  }

  static Coord ClampedSum(Coord a, Coord b) { return RoundToCoord(static_cast<double>(a) + b); }

  TPadsTranslator& t_;
  int32_t component_;
  Coord width_ = 0;
  int32_t net_ = 0;
};

void SetText(TPcbText& text, std::string_view content) { text.SetText(content.substr(0, TPcbText::kMaxText)); }

void TranslatePart(TPadsTranslator& t, const TPadsPart& part) {
  const TPadsFileStructure& design = *t.Design;
  const std::string_view partName = part.Name.view();
  const TPADSFootPrint* footprint = design.Board.FindDecalForPart(part);
  if (footprint == nullptr) {
    t.ReportMessage("Footprint not found for component: " + part.Name + ", of parttype: " + part.PartTypeName, 5, 1);
    t.ReportMessage("Component can't be imported.", 5, 2);
    return;
  }
  const std::string_view footprintName = footprint->Name.view();

  const int32_t handle = pcbapi::PcbApi_CreateObject(kComponentObject);
  TPcbComponent component(handle);
  if (handle != 0) {
    component.Update(ReadFromHost);
    component.SetPattern(footprintName);

    // The footprint, in the component's own frame while the component stands at its default place.
    if (design.FileUnits != PadsUnits::Basic) t.SetUnitsFactor(footprint->Units);
    TFootprintPieces pieces(t, handle);
    for (const TPadsAbstractPolygon& piece : footprint->Pieces) pieces.Translate(piece);
    t.CreateComponentPads(part, handle);
    t.RestoreFileFactor();
    component.Update(WriteToHostFull);

    if (component.DesignatorText != 0) {
      TPcbText designator(component.DesignatorText);
      designator.Update(ReadFromHost);
      SetText(designator, partName);
      designator.X = t.ConvertLength(part.RefDesX());
      designator.Y = t.ConvertLength(part.RefDesY());
      designator.Style = 1;
      designator.Rotation = part.RefDesRotation();
      designator.Layer = kTopOverlay;
      if (part.RefDesHeight() > 0) designator.Size = t.ConvertLength(part.RefDesHeight());
      if (part.RefDesWidth() > 0) designator.LineWidth = t.ConvertLength(part.RefDesWidth());
      designator.Update(WriteToHost);
    }
  }
  if (design.OddCharsInSection[kPartSection] != 0 && TPadsTranslator::HasUnsupportedCharacters(partName))
    t.ReportMessage("Unsupported characters found in designator for component:" + part.Name, 5, 1);

  if (handle != 0 && component.CommentText != 0) {
    TPcbText comment(component.CommentText);
    comment.Update(ReadFromHost);
    comment.Style = 1;
    SetText(comment, footprintName);
    comment.X = t.ConvertLength(part.RefDesX());
    comment.Y = t.ConvertLength(part.RefDesY());
    comment.Layer = kTopOverlay;
    comment.Update(WriteToHost);
  }
  if (design.OddCharsInSection[kPartDecalSection] != 0 && TPadsTranslator::HasUnsupportedCharacters(footprintName))
    t.ReportMessage("Unsupported characters found in comment for component:" + part.Name, 5, 1);

  if (handle != 0) {
    component.CompByteB = 0;
    if (part.ExtraNumber1 > 0) component.GroupIndex = part.ExtraNumber1;
    component.Update(WriteToHostFull);

    // Turned and flipped, then moved: the host takes the footprint along each time.
    if (part.Mirrored != 0) {
      component.Layer = kBottomLayer;
      component.Rotation = -part.Rotation;
    } else {
      component.Layer = kTopLayer;
      component.Rotation = part.Rotation;
    }
    component.Update(WriteToHostFull);
    component.X = t.ConvertX(part.X);
    component.Y = t.ConvertY(part.Y);
    component.Update(WriteToHostFull);
  }

  // A host that gave no component object has refused it as surely as one that will not take it.
  if (handle == 0 || pcbapi::PcbApi_AddObjectToContainer(t.Board->BoardHandle, handle) != 0) {
    t.ReportMessage("Error ading component : '" + part.Name + "' to the board.", 5, 1);
    t.ReportMessage("Component item won't be added to board.", 5, 2);
    return;
  }
  t.ReportMessage("Component: '" + component.GetName() + "' added to the board.", 3, 4);
}

}  // namespace

// The component stage: one host component per PADS part, in the order of the part list, with its
// footprint, designator and comment; one progress step per part.
void TPadsTranslator::CreateComponents() {
  IndexConnectionEnds();
  const TPADSPCBBoard& board = Design->Board;
  for (int32_t i = 0; i < board.Parts.Count(); ++i) {
    const TPadsPart* part = board.GetPart(i);
    if (part == nullptr) continue;
    CurrentPart = part;
    TranslatePart(*this, *part);
    CurrentPart = nullptr;
    AdvanceProgress(1);
  }
  PinConnectionEnds.clear();
  PinConnectionEnds.shrink_to_fit();
}

}  // namespace kestrane
