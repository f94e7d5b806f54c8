// Translation steps on the layers as a whole: the map from PADS layer codes, plane nets, layer names and
// attributes, and the host layers the import uses.
#include "translator/PadsTranslator.h"

#include <array>
#include <string>

#include "layers/LayerMapping.h"
#include "padsmodel/PadsFile.h"
#include "padsmodel/PadsLayers.h"
#include "pcb/PcbBoard.h"

namespace kestrane {

// ---- Translation steps that act on the layers as a whole -------------------------------------------

PcbLayer TPadsTranslator::MapPadsLayer(int32_t code) const {
  if (LayerSpaceOfDesign(Design).Contains(code)) return LayerMap[static_cast<size_t>(code)];
  switch (code) {
    case -100: return kTopLayer;
    case -110: return kBottomLayer;
    case -120: return kKeepOutLayer;
    case -130: return kTopOverlay;
    default: return kMultiLayer;
  }
}

void TPadsTranslator::AssignPlaneNets() {
  if (Design == nullptr) return;
  std::array<bool, TPadsLayerSpace::Largest + 1> netGiven{};
  for (const TPlaneNet& pair : Design->PlaneNets) {
    const std::string net = pair.NetName.str();
    const int32_t n = pair.Layer;
    // Without a definition nothing says what kind of layer this is, so the net cannot be given to a
    // plane safely; a number outside the layer space has no entry in the mapping at all.
    const bool mapped = Design->Board.LayerSpace.Contains(n);
    const TPadsLayer* d = mapped ? FirstLayerDefinition(*Design, n) : nullptr;
    if (d == nullptr) {
      ReportMessage("Plane net " + net + " for PADS layer " + std::to_string(n) + " is not assigned: " +
                        (mapped ? "the layer has no layer definition." : "there is no such PADS layer."),
                    MessageKind::ImportWarning, 1);
      continue;
    }
    const PcbLayer h = LayerMap[static_cast<size_t>(n)];
    if (IsInternalPlaneLayer(h)) {
      if (d->Plane != "CAM") continue;
      if (!netGiven[static_cast<size_t>(n)]) {
        Board->SetPlaneNetName(h, net);
        netGiven[static_cast<size_t>(n)] = true;
      } else {
        ReportMessage("Multiple nets assigned to PADS CAM layer: " + PadsLayerDisplayName(*Design, n) + ".", MessageKind::ImportWarning, 1);
        ReportMessage("First found net will be assigned, others will be discarded.", MessageKind::ImportWarning, 2);
      }
      continue;
    }
    if (d->Component == "Y") continue;
    ReportMessage("Invalid internal plane assignment: " + PadsLayerDisplayName(*Design, n) + " => " +
                      LayerDisplayName(h) + ".",
                  MessageKind::ImportError, 1);
    ReportMessage("This error may cause other DRC errors. Please import file with correct layer assignation.", MessageKind::ImportError,
                  2);
  }
}

void TPadsTranslator::RenameHostLayer(PcbLayer layer, const std::string& name) {
  TLayerObject* record = Board->LayerObject(layer);
  if (record == nullptr) return;
  for (const char c : name) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 32 || u > 127) {
      ReportMessage("WARNING: Layer name:" + record->Name + " can't be changed to: " + name, MessageKind::ImportWarning, 1);
      return;
    }
  }
  record->SetName(name);
}

void TPadsTranslator::ApplyLayerAttributes() {
  if (Design == nullptr) return;
  for (int32_t n = 1; n <= Design->Board.LayerSpace.Highest(); ++n) {
    const PcbLayer h = LayerMap[static_cast<size_t>(n)];
    TLayerObject* record = Board->LayerObject(h);
    // An entry left "Not Imported" (the Enter key skips the check) has no host layer to change.
    if (record == nullptr) continue;
    std::string name = PadsLayerDisplayName(*Design, n);
    if (LayerUsed[h]) name = record->Name + " and " + name;
    RenameHostLayer(h, name);
    if (const TPadsLayer* d = FirstLayerDefinition(*Design, n);
        d != nullptr && (d->LayerType == "ROUTING" || d->LayerType == "COMPONENT")) {
      record->CopperThickness = ConvertLength(d->CopperThickness);
      record->DielectricHeight = ConvertLength(d->LayerThickness);
      record->DielectricConstant = d->Dielectric;
    }
    LayerUsed[h] = true;
  }
}

void TPadsTranslator::ReportLayersBeyondHost() {
  if (Design == nullptr || !CopperMayExceedHost(*Design)) return;
  const TLayerPlan plan = PlanLayers(*Design);
  if (plan.BeyondHost.empty()) return;
  std::string names;
  for (const int32_t n : plan.BeyondHost) {
    if (!names.empty()) names += ", ";
    names += std::to_string(n);
  }
  const int signalLayers = kLastMidLayer - kFirstMidLayer + 3;  // the mid layers and the two outer ones
  const int planeLayers = kLastInternalPlane - kFirstInternalPlane + 1;
  ReportMessage("WARNING: PADS layers " + names + " find no host copper layer left (the host has " +
                    std::to_string(signalLayers) + " signal and " + std::to_string(planeLayers) +
                    " plane layers): they are not imported, nor the " + std::to_string(plan.BeyondHostObjects) +
                    " objects on them.",
                MessageKind::ImportWarning, 1);
}

void TPadsTranslator::MarkUsedHostLayers() {
  for (int layer = 1; layer <= kMultiLayer; ++layer) {
    const auto l = static_cast<PcbLayer>(layer);
    if (HostLayerHasObject(l) || !Board->GetPlaneNetName(l).empty()) Board->SetLayerUsed(l, true);
  }
}

}  // namespace kestrane
