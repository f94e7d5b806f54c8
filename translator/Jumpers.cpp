// Jumpers: a wire link between two route points, built as a host component with a pad at each end, the
// wire on the jumper layer and a silkscreen outline. Everything inside the component is laid out at its
// origin along its X axis; placing the component turns and moves it.
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "padsmodel/PadsFile.h"
#include "pcb/PCBProcs.h"
#include "pcb/PcbBoard.h"
#include "pcb/PcbclassBase.h"
#include "pcb/PcbclassGroups.h"
#include "translator/PadsTranslator.h"
#include "translator/Pieces.h"

namespace kestrane {

namespace {

constexpr Coord kOutlineWidth = 100000;     // 10 mil
constexpr Coord kOutlineClearance = 250000;  // 25 mil around the pads
constexpr Coord kOutlineChamfer = 350000;   // 35 mil off one corner
constexpr Coord kTextOffset = 200000;
constexpr size_t kJumperSection = 9;  // *JUMPER*, for the odd-character flag

// a + b held inside the Coord range: the lengths come from the file.
Coord Plus(Coord a, int64_t b) { return RoundToCoord(double(a) + double(b)); }

uint8_t HostPadShape(uint8_t shape) {
  switch (shape) {
    case PadShape::S:
    case PadShape::RF:
    case PadShape::ST:
    case PadShape::SA:
      return kRectangularShape;
    default:
      return kRoundShape;
  }
}

// The size of a via's top pad (the larger of its two sizes), the via's widest pad when it has no top pad.
double ViaPadSize(const TPadsVia* via) {
  if (via == nullptr) return 0;
  if (const TPad* top = via->FindPad(PadsLayer::StackTop)) return std::max(top->Width, top->Length);
  return via->MaxPadWidth();
}

// One end's pad inside the component, from the via definition the end record names.
void AddJumperPad(TPadsTranslator& t, const TPadsTrackOrArc& end, const TPadsVia* via, Coord x,
                  int32_t component) {
  TPcbPad pad(pcbapi::PcbApi_CreateObject(kPadObject));
  if (pad.Handle == 0) return;
  pad.Update(ReadFromHost);
  ClearPadRecord(pad);
  pad.Net = t.FindNetHandle(end.GetNetName());
  pad.Layer = kMultiLayer;
  if (via != nullptr) {
    pad.HoleSize = t.ConvertLength(via->GetDrill());
    auto take = [&](int32_t layer, Coord& xSize, Coord& ySize, uint8_t& shape) {
      if (const TPad* p = via->FindPad(layer)) {
        xSize = t.ConvertLength(p->Length);
        ySize = t.ConvertLength(p->Width);
        shape = HostPadShape(p->Shape);
      }
    };
    take(PadsLayer::StackTop, pad.TopXSize, pad.TopYSize, pad.TopShape);
    take(PadsLayer::StackInner, pad.MidXSize, pad.MidYSize, pad.MidShape);
    take(PadsLayer::StackBottom, pad.BotXSize, pad.BotYSize, pad.BotShape);
  }
  pad.X = x;
  pad.Y = 0;
  pad.Update(WriteToHostFull);
  if (pcbapi::PcbApi_AddObjectToContainer(component, pad.Handle) != 0) pcbapi::PcbApi_DestroyObject(pad.Handle);
}

// The via of an end's pad: the one its record names, else the pad stack the jumper's definition gives for
// that end (the definitions of later releases; their route records name only the jumper).
const TPadsVia* EndVia(TPadsTranslator& t, const TPadsTrackOrArc& end, std::string_view definitionStack) {
  const std::string_view name = end.ViaName.empty() && !definitionStack.empty() ? definitionStack : end.ViaName.view();
  const TPadsVia* via = t.Design->Board.FindVia(name);
  if (via == nullptr) t.ReportMessage("Can't find PADS via with name: '" + std::string(name), MessageKind::ImportError, 1);
  return via;
}

// A definition of the later releases places nothing: its jumpers lie where their route records are.
bool IsPlaced(const TPadsJumper& definition) { return definition.Flags.empty() && definition.PadStack.empty(); }

// A component text (designator or comment) set and written; without a rotation it keeps the host's.
void WriteComponentText(int32_t handle, std::string_view text, Coord x, Coord y, const double* rotation) {
  if (handle == 0) return;
  TPcbText mirror(handle);
  mirror.Update(ReadFromHost);
  mirror.SetText(text);
  mirror.X = x;
  mirror.Y = y;
  mirror.Style = 1;
  if (rotation != nullptr) mirror.Rotation = *rotation;
  mirror.Layer = kTopOverlay;
  mirror.Update(WriteToHost);
}

}  // namespace

void TPadsTranslator::TranslateJumper(const TPadsTrackOrArc& marked, const TPadsTrackOrArc& next) {
  const std::string name = std::string(marked.JumperName());
  if (JumperLayer == 0) {
    ReportMessage("Can't translate jumper: " + name, MessageKind::ImportError, 1);
    ReportMessage("No free signal layers.", MessageKind::ImportError, 1);
    return;
  }
  const TPadsJumper* definition = Design->Board.FindJumper(name);
  if (definition == nullptr) {
    ReportMessage("Can't translate jumper: " + name, MessageKind::ImportError, 1);
    ReportMessage("Can't find jumper attributes.", MessageKind::ImportError, 1);
    return;
  }

  const std::string_view flag = marked.JumperEnd();
  const bool fromEnd = SameName(flag, "E");
  if (!fromEnd && !SameName(flag, "S")) {
    ReportMessage("Invalid jumper flag value: " + std::string(flag) + " (can be S - start jumper or E - end jumper).",
                  MessageKind::ImportError, 1);
    ReportMessage("Using defaults value (S).", MessageKind::ImportError, 2);
  }
  const TPadsTrackOrArc& s = fromEnd ? next : marked;
  const TPadsTrackOrArc& e = fromEnd ? marked : next;

  TPcbComponent component(pcbapi::PcbApi_CreateObject(kComponentObject));
  if (component.Handle == 0) {
    ReportMessage("Error ading jumper : '" + name + "' to the board.", MessageKind::ImportError, 1);
    ReportMessage("Jumper item won't be added to board.", MessageKind::ImportError, 2);
    return;
  }
  component.Update(ReadFromHost);
  component.SetPattern(definition->Name);

  const double length = std::hypot(e.X - s.X, e.Y - s.Y);
  const Coord endX = ConvertLength(length);
  const std::string_view endStack =
      definition->EndPadStack.empty() ? definition->PadStack.view() : definition->EndPadStack.view();
  const TPadsVia* startVia = EndVia(*this, s, definition->PadStack.view());
  const TPadsVia* endVia = EndVia(*this, e, endStack);
  AddJumperPad(*this, s, startVia, 0, component.Handle);
  AddJumperPad(*this, e, endVia, endX, component.Handle);

  // The outline: a box 25 mil around both pads with one corner cut off by 35 mil.
  const int32_t net = FindNetHandle(e.GetNetName());
  const double startSize = ViaPadSize(startVia);
  const double endSize = ViaPadSize(endVia);
  const double height = std::max(startSize, endSize);
  const TCornerPoint p0{Plus(ConvertLength(-startSize / 2), -kOutlineClearance),
                        Plus(ConvertLength(-height / 2), -kOutlineClearance)};
  const TCornerPoint p1{Plus(ConvertLength(endSize / 2 + length), kOutlineClearance), p0.Y};
  const TCornerPoint p2{p1.X, Plus(ConvertLength(height / 2), kOutlineClearance)};
  const TCornerPoint p3{Plus(p0.X, kOutlineChamfer), p2.Y};
  const TCornerPoint p4{p0.X, Plus(p2.Y, -kOutlineChamfer)};
  const TCornerPoint outline[] = {p0, p1, p2, p3, p4, p0};
  for (size_t i = 0; i + 1 < std::size(outline); ++i)
    AddTrack(outline[i].X, outline[i].Y, outline[i + 1].X, outline[i + 1].Y, component.Handle, net, kTopOverlay,
             kOutlineWidth);

  AddTrack(0, 0, endX, 0, component.Handle, net, JumperLayer, ConvertLength(s.SegmentWidth()));

  const double angle = AngleSeenFrom(s.X, s.Y, e.X, e.Y);
  const double designatorRotation = definition->Rotation - angle;
  // An unplaced definition has its designator over the middle of the wire, in the component's frame.
  const double labelX = IsPlaced(*definition) ? definition->X - s.X : length / 2;
  const double labelY = IsPlaced(*definition) ? std::fabs(definition->Y - s.Y) : 0.0;
  WriteComponentText(component.DesignatorText, name, Plus(ConvertLength(labelX), -kTextOffset),
                     Plus(ConvertLength(labelY), kTextOffset), &designatorRotation);
  WriteComponentText(component.CommentText, "JUMPER", 500000, 900000, nullptr);

  component.CompByteB = 0;
  component.Update(WriteToHostFull);
  component.Layer = kTopLayer;
  component.Rotation = angle;
  component.Update(WriteToHostFull);
  component.X = ConvertX(s.X);
  component.Y = ConvertY(s.Y);
  component.Update(WriteToHostFull);

  if (pcbapi::PcbApi_AddObjectToContainer(Board->BoardHandle, component.Handle) != 0) {
    ReportMessage("Error ading jumper : '" + name + "' to the board.", MessageKind::ImportError, 1);
    ReportMessage("Jumper item won't be added to board.", MessageKind::ImportError, 2);
    pcbapi::PcbApi_DestroyObject(component.Handle);
    return;
  }
  ReportMessage("Jumper (as component): '" + component.GetName() + "' added to the board.", MessageKind::ImportEvent, 4);
  if (Design->OddCharsInSection[kJumperSection] != 0 && HasUnsupportedCharacters(name))
    ReportMessage("Unsupported characters found in jumper component name: " + name + " at: (" +
                      FormatX(component.X) + "; " + FormatY(component.Y) + ")",
                  MessageKind::ImportError, 1);
}

}  // namespace kestrane
