#include <string>

#include "padsmodel/PadsFile.h"
#include "padsmodel/PadsString.h"
#include "pcb/HostText.h"
#include "pcb/PCBProcs.h"
#include "pcb/PcbBoard.h"
#include "pcb/Pcbclass.h"
#include "translator/PadsTranslator.h"
#include "translator/Pieces.h"

namespace kestrane {

namespace {

// Designators are written in the *PART* section, footprint names in the *PARTDECAL* section.
constexpr size_t kPartDecalSection = 6;
constexpr size_t kPartSection = 8;

void SetText(TPcbText& text, std::string_view content) { text.SetText(content.substr(0, TPcbText::kMaxText)); }

// The attribute PADS shows as a part's value, whatever case the library wrote its name in.
bool IsValueAttribute(std::string_view name) { return SameName(name, "Value"); }

// What the component's comment says. A part that carries attributes names what it is by them: its value
// ("10k"), else its part type; a part of a file without attributes is known by its footprint only.
std::string_view CommentOf(const TPadsPart& part, std::string_view footprintName) {
  if (part.Attributes.empty()) return footprintName;
  for (const TPadsAttribute& attribute : part.Attributes)
    if (IsValueAttribute(attribute.Name) && !attribute.Value.empty()) return attribute.Value.view();
  // The part type as the part line writes it may name an alternative decal after "@".
  const std::string_view type = part.PartTypeName.view();
  const std::string_view name = type.substr(0, type.find('@'));
  return name.empty() ? footprintName : name;
}

// The part's attributes other than the one its comment shows, as the component's parameters.
void AddParameters(const TPadsPart& part, int32_t component, std::string_view comment) {
  for (const TPadsAttribute& attribute : part.Attributes) {
    if (attribute.Name.empty()) continue;
    if (IsValueAttribute(attribute.Name) && attribute.Value.view() == comment) continue;
    THostText name(attribute.Name.view()), value(attribute.Value.view());
    pcbapi::PcbApi_ComponentParameter_Add(component, name.Data(), value.Data());
  }
}

void TranslatePart(TPadsTranslator& t, const TPadsPart& part) {
  const TPadsFileStructure& design = *t.Design;
  const std::string_view partName = part.Name.view();
  const TPADSFootPrint* footprint = design.Board.FindDecalForPart(part);
  if (footprint == nullptr) {
    t.ReportMessage("Footprint not found for component: " + part.Name + ", of parttype: " + part.PartTypeName, MessageKind::ImportError, 1);
    t.ReportMessage("Component can't be imported.", MessageKind::ImportError, 2);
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
    for (const TPadsAbstractPolygon& piece : footprint->Pieces)
      TranslatePiece(t, piece, handle, TPieceTarget::Component);
    t.CreateComponentPads(part, *footprint, handle);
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
    t.ReportMessage("Unsupported characters found in designator for component:" + part.Name, MessageKind::ImportError, 1);

  const std::string_view commentText = CommentOf(part, footprintName);
  if (handle != 0 && component.CommentText != 0) {
    TPcbText comment(component.CommentText);
    comment.Update(ReadFromHost);
    comment.Style = 1;
    SetText(comment, commentText);
    comment.X = t.ConvertLength(part.RefDesX());
    comment.Y = t.ConvertLength(part.RefDesY());
    comment.Layer = kTopOverlay;
    comment.Update(WriteToHost);
  }
  if (design.OddCharsInSection[kPartDecalSection] != 0 && TPadsTranslator::HasUnsupportedCharacters(footprintName))
    t.ReportMessage("Unsupported characters found in comment for component:" + part.Name, MessageKind::ImportError, 1);

  if (handle != 0) {
    AddParameters(part, handle, commentText);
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
    t.ReportMessage("Error ading component : '" + part.Name + "' to the board.", MessageKind::ImportError, 1);
    t.ReportMessage("Component item won't be added to board.", MessageKind::ImportError, 2);
    return;
  }
  t.ReportMessage("Component: '" + component.GetName() + "' added to the board.", MessageKind::ImportEvent, 4);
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
  ReportConnectionsWithoutPads();
  PinConnections.Clear();
}

}  // namespace kestrane
