#include "layers/LayerMapping.h"

#include <string_view>

#include "layers/LayerUse.h"

#include "padsmodel/PadsFile.h"
#include "padsmodel/PadsLayers.h"
#include "padsmodel/PadsString.h"

namespace kestrane {

namespace {

int32_t MaxLayerOf(const TPadsFileStructure& design) { return design.Board.MaxLayer; }

bool IsComponentLayer(const TPadsLayer& d) { return d.Component == "Y" || d.LayerType == "COMPONENT"; }

bool IsPlaneKind(std::string_view plane) { return plane == "CAM" || plane == "MIXED"; }

// The line of the rule by number for PADS layer n, given the host layers already proposed.
PcbLayer ProposeByNumber(int32_t n, int32_t maxLayer, const TUsedHostLayers& used) {
  if (n == 1) return kTopLayer;
  if (n > 1 && n < maxLayer) {
    if (PcbLayer l = FirstFreeLayer(kFirstMidLayer, kLastMidLayer, used)) return l;
    if (PcbLayer l = FirstFreeLayer(kFirstInternalPlane, kLastInternalPlane, used)) return l;
    return kLastMidLayer;
  }
  if (n == maxLayer) return kBottomLayer;
  switch (n) {
    case 21: return kTopSolder;
    case 22: return kBottomPaste;
    case 23: return kTopPaste;
    case 24: return kDrillDrawing;
    case 26: return kTopOverlay;
    case 27: return kFirstMechanical + 14;
    case 28: return kBottomSolder;
    case 29: return kBottomOverlay;
    case 30: return kLastMechanical;
    default: break;
  }
  if (PcbLayer l = FirstFreeLayer(kFirstMechanical, kLastMechanical, used)) return l;
  if (PcbLayer l = FirstFreeLayer(kFirstMidLayer, kLastMidLayer, used)) return l;
  if (PcbLayer l = FirstFreeLayer(kFirstInternalPlane, kLastInternalPlane, used)) return l;
  return kLastMidLayer;
}

PcbLayer FreeOr(int low, int high, PcbLayer fallback, const TUsedHostLayers& used) {
  const PcbLayer l = FirstFreeLayer(low, high, used);
  return l != 0 ? l : fallback;
}

// The documentation layers of the 250-layer numbering, 121 .. 130, stand where 21 .. 30 stand in the
// 30-layer one.
constexpr int32_t kWideDocumentationOffset = 100;
constexpr int32_t kFirstWideDocumentation = 121;
constexpr int32_t kLastWideDocumentation = 130;
// Its place in the 30-layer numbering, 25, names no layer of its own.
constexpr int32_t kWideUnnamed = 125;

bool IsWide(const TPadsLayerSpace& space) { return space.Highest() > TPadsLayerSpace::Classic; }

// The rule by number in a wider space. Copper layers take the host's copper while it lasts and none
// after it (the report names them), the documentation layers their usual host layers, and anything else
// a mechanical layer: nothing but copper belongs on the host's copper.
PcbLayer ProposeWideByNumber(int32_t n, int32_t maxLayer, const TUsedHostLayers& used) {
  if (n == 1) return kTopLayer;
  if (n > 1 && n < maxLayer) {
    if (PcbLayer l = FirstFreeLayer(kFirstMidLayer, kLastMidLayer, used)) return l;
    return FirstFreeLayer(kFirstInternalPlane, kLastInternalPlane, used);
  }
  if (n == maxLayer) return kBottomLayer;
  if (const int32_t usual = ClassicDocumentationPlace(n); usual != 0 && n != kWideUnnamed)
    return ProposeByNumber(usual, maxLayer, used);
  return FreeOr(kFirstMechanical, kLastMechanical, kLastMechanical, used);
}

PcbLayer ProposeInSpace(const TPadsLayerSpace& space, int32_t n, int32_t maxLayer, const TUsedHostLayers& used) {
  return IsWide(space) ? ProposeWideByNumber(n, maxLayer, used) : ProposeByNumber(n, maxLayer, used);
}

// PADS writes a definition for every layer of its numbering; those nobody set up are unassigned and
// named after their number, and say nothing of the board.
bool IsPlaceholder(const TPadsLayer& d) {
  if (d.LayerType != "UNASSIGNED") return false;
  const std::string_view name = d.LayerName;
  return name.empty() || name == "Layer_" + std::to_string(d.Number);
}

// The layers a wider space offers: those the file defines, those it puts something on, the copper
// layers up to MaxLayer and, without layer definitions, the documentation layers of the numbering.
// Flag n for PADS layer n. The copper counts as offered whatever lies on it, so that the route corners
// need no look: `use` may have passed them over.
using TLayerFlags = std::array<bool, TPadsLayerSpace::Largest + 1>;

TLayerFlags WideCandidates(const TPadsFileStructure& design, const TPadsLayerUse& use) {
  TLayerFlags offered{};
  const TPadsLayerSpace space = design.Board.LayerSpace;
  for (int32_t n = 1; n <= space.Highest(); ++n) offered[static_cast<size_t>(n)] = use.Used(n);
  for (int32_t n = 1; n <= design.Board.MaxLayer && space.Contains(n); ++n)
    offered[static_cast<size_t>(n)] = true;
  if (design.LayersLoaded) {
    for (int32_t i = 0;; ++i) {
      const TPadsLayer* d = design.GetLayerDefinition(i);
      if (d == nullptr) break;
      if (space.Contains(d->Number) && !IsPlaceholder(*d)) offered[static_cast<size_t>(d->Number)] = true;
    }
  } else {
    for (int32_t n = kFirstWideDocumentation; n <= kLastWideDocumentation && space.Contains(n); ++n)
      if (n != kWideUnnamed) offered[static_cast<size_t>(n)] = true;
  }
  return offered;
}

// The definitions that propose PADS layers: in file order, inside the layer space, the first of each number.
template <class Visit>
void ForEachProposingDefinition(const TPadsFileStructure& design, Visit visit) {
  std::array<bool, TPadsLayerSpace::Largest + 1> seen{};
  const TPadsLayerSpace space = design.Board.LayerSpace;
  for (int32_t i = 0;; ++i) {
    const TPadsLayer* d = design.GetLayerDefinition(i);
    if (d == nullptr) break;
    if (!space.Contains(d->Number) || seen[static_cast<size_t>(d->Number)]) continue;
    seen[static_cast<size_t>(d->Number)] = true;
    visit(*d);
  }
}

// The bottom copper layer: the last component layer when there are two or more, else the definition of
// the highest routing layer unless that is the one component layer (the top). None when neither exists.
const TPadsLayer* BottomCopperDefinition(const TPadsFileStructure& design) {
  const TPadsLayer* first = nullptr;
  const TPadsLayer* last = nullptr;
  const TPadsLayer* highest = nullptr;
  ForEachProposingDefinition(design, [&](const TPadsLayer& d) {
    if (IsComponentLayer(d)) {
      if (first == nullptr) first = &d;
      last = &d;
    }
    if (d.Number == MaxLayerOf(design) && (d.LayerType == "ROUTING" || d.LayerType == "COMPONENT")) highest = &d;
  });
  if (last != first) return last;
  return highest != first ? highest : nullptr;
}

// A paste, solder mask or silk layer by its side: the top's own (the name the top component layer
// associates; none while that layer has not been seen), the bottom's (the name the bottom copper layer
// associates, or one that says so), else the first free of the pair. PADS numbers the bottom paste mask
// before the top one, and other writers number every documentation layer their own way, so the free
// layer alone would send a bottom layer to the top.
PcbLayer MaskBySide(const TPadsLayer& d, const std::string* topName, std::string_view bottomName, PcbLayer top,
                    PcbLayer bottom, const TUsedHostLayers& used) {
  const std::string_view name = d.LayerName;
  if (topName != nullptr && name == *topName) return top;
  if ((!bottomName.empty() && name == bottomName) || FindText(name, "bottom") != std::string_view::npos) return bottom;
  return FreeOr(top, bottom, bottom, used);
}

void Use(TUsedHostLayers& used, PcbLayer layer) {
  if (layer < used.size()) used.set(layer);
}

}  // namespace

PcbLayer FirstFreeLayer(int low, int high, const TUsedHostLayers& used) {
  if (low < 0) low = 0;
  for (int v = low; v <= high && v <= 255; ++v) {
    if (static_cast<size_t>(v) >= used.size() || !used.test(static_cast<size_t>(v)))
      return static_cast<PcbLayer>(v);
  }
  return 0;
}

const TPadsLayer* FirstLayerDefinition(const TPadsFileStructure& design, int32_t number) {
  return design.FindLayerDefinition(number);
}

TPadsLayerRows PadsLayerRows(const TPadsLayerSpace& space) {
  TPadsLayerRows rows;
  rows.reserve(static_cast<size_t>(space.Highest()));
  for (int32_t n = 1; n <= space.Highest(); ++n) rows.push_back(n);
  return rows;
}

namespace {

// The two rules, given the layers a wider space offers (ignored in the 30-layer space).
TLayerMap FromLayerData(const TPadsFileStructure& design, const TLayerFlags& offered) {
  TLayerMap map{};
  std::array<bool, TPadsLayerSpace::Largest + 1> proposed{};
  TUsedHostLayers used;
  const TPadsLayerSpace space = design.Board.LayerSpace;
  const int32_t maxLayer = MaxLayerOf(design);
  // A wider space maps only the layers it offers, so that the placeholders of its numbering take no
  // host layer from the real ones; the others stay "Not Imported".
  const bool wide = IsWide(space);

  bool firstComponentPending = true;
  std::string silkName, pasteName, solderName, assemblyName;
  // The bottom copper layer's names are known from the start: PADS lists the masks of both sides after
  // both copper layers, but nothing makes a file do so.
  const TPadsLayer* bottomCopper = BottomCopperDefinition(design);
  const std::string_view bottomPaste = bottomCopper != nullptr ? bottomCopper->AssociatedPasteMask.view() : "";
  const std::string_view bottomSolder = bottomCopper != nullptr ? bottomCopper->AssociatedSolderMask.view() : "";
  const std::string_view bottomSilk = bottomCopper != nullptr ? bottomCopper->AssociatedSilkScreen.view() : "";
  PcbLayer previous = 0;
  bool havePrevious = false;

  for (int32_t i = 0;; ++i) {
    const TPadsLayer* d = design.GetLayerDefinition(i);
    if (d == nullptr) break;
    const int32_t n = d->Number;
    if (!space.Contains(n) || proposed[static_cast<size_t>(n)]) continue;
    if (wide && !offered[static_cast<size_t>(n)]) continue;

    bool componentProposal = false;
    PcbLayer proposal = 0;
    if (IsComponentLayer(*d) && firstComponentPending) {
      assemblyName = d->AssociatedAssembly;  // kept with the others, though no rule asks for it
      solderName = d->AssociatedSolderMask;
      silkName = d->AssociatedSilkScreen;
      pasteName = d->AssociatedPasteMask;
      firstComponentPending = false;
      componentProposal = true;
      proposal = kTopLayer;
    }
    // Before the first component layer no names are remembered, so none can match.
    const bool namesKnown = !firstComponentPending;
    const std::string_view type = d->LayerType;
    if (type == "UNASSIGNED") {
      // In a wider space the electrical layers are all typed; an unassigned layer there is one for
      // drawings, which has no place on the host's copper.
      proposal = wide ? 0 : FirstFreeLayer(kFirstMidLayer, kLastMidLayer, used);
      if (proposal == 0)
        proposal = FreeOr(kFirstMechanical, kLastMechanical, wide ? kLastMechanical : kLastMidLayer, used);
    } else if (type == "SOLDER_MASK") {
      proposal = MaskBySide(*d, namesKnown ? &solderName : nullptr, bottomSolder, kTopSolder, kBottomSolder, used);
    } else if (type == "ASSEMBLY") {
      proposal = FreeOr(kFirstMechanical, kLastMechanical, kLastMechanical, used);
    } else if (type == "SILK_SCREEN") {
      proposal = MaskBySide(*d, namesKnown ? &silkName : nullptr, bottomSilk, kTopOverlay, kBottomOverlay, used);
    } else if (type == "DRILL") {
      proposal = kDrillDrawing;
    } else if (type == "PASTE_MASK") {
      proposal = MaskBySide(*d, namesKnown ? &pasteName : nullptr, bottomPaste, kTopPaste, kBottomPaste, used);
    } else if (type == "ROUTING" || (type == "COMPONENT" && !componentProposal)) {
      // A second layer of type COMPONENT is copper like a routing layer: files that type both outer layers
      // so say nothing else of the bottom one. The last component layer is the bottom copper, whatever
      // its number. In a wider space the host's copper can run out: a plane then takes a mid layer, and
      // a layer with no copper left takes none (the translation reports it).
      if (type == "ROUTING" && IsPlaneKind(d->Plane) && d->Component != "Y")
        proposal = FreeOr(kFirstInternalPlane, kLastInternalPlane,
                          wide ? FirstFreeLayer(kFirstMidLayer, kLastMidLayer, used) : kLastInternalPlane, used);
      else if (n == 1)
        proposal = kTopLayer;
      else if (n == maxLayer || d == bottomCopper)
        proposal = kBottomLayer;
      else
        proposal = FreeOr(kFirstMidLayer, kLastMidLayer, wide ? kNoLayer : kLastMidLayer, used);
    } else if (!componentProposal) {
      // A type of no known kind follows the definition before it; the very first one has nothing to
      // follow and takes what its number alone would propose.
      proposal = havePrevious ? previous : ProposeInSpace(space, n, maxLayer, used);
    }
    Use(used, proposal);
    map[static_cast<size_t>(n)] = proposal;
    proposed[static_cast<size_t>(n)] = true;
    previous = proposal;
    havePrevious = true;
  }

  for (int32_t n = 1; n <= space.Highest(); ++n) {
    if (proposed[static_cast<size_t>(n)] || (wide && !offered[static_cast<size_t>(n)])) continue;
    const PcbLayer proposal = ProposeInSpace(space, n, maxLayer, used);
    Use(used, proposal);
    map[static_cast<size_t>(n)] = proposal;
  }
  return map;
}

TLayerMap ByNumber(const TPadsFileStructure& design, const TLayerFlags& offered) {
  TLayerMap map{};
  TUsedHostLayers used;
  const TPadsLayerSpace space = design.Board.LayerSpace;
  const int32_t maxLayer = MaxLayerOf(design);
  const bool wide = IsWide(space);
  for (int32_t n = 1; n <= space.Highest(); ++n) {
    if (wide && !offered[static_cast<size_t>(n)]) continue;
    const PcbLayer proposal = ProposeInSpace(space, n, maxLayer, used);
    Use(used, proposal);
    map[static_cast<size_t>(n)] = proposal;
  }
  return map;
}

TLayerMap Propose(const TPadsFileStructure& design, const TLayerFlags& offered) {
  return design.LayersLoaded ? FromLayerData(design, offered) : ByNumber(design, offered);
}

// What a wider space offers; nothing to look at in the 30-layer space.
TLayerFlags OfferedLayers(const TPadsFileStructure& design) {
  if (!IsWide(design.Board.LayerSpace)) return {};
  return WideCandidates(design, TPadsLayerUse(design, TPadsLayerUse::Corners::Skip));
}

}  // namespace

TLayerMap BuildMappingFromLayerData(const TPadsFileStructure& design) {
  return FromLayerData(design, OfferedLayers(design));
}

TLayerMap BuildMappingByNumber(const TPadsFileStructure& design) { return ByNumber(design, OfferedLayers(design)); }

TLayerMap ProposeLayerMapping(const TPadsFileStructure& design) { return Propose(design, OfferedLayers(design)); }

TLayerPlan PlanLayers(const TPadsFileStructure& design) {
  TLayerPlan plan;
  const TPadsLayerSpace space = design.Board.LayerSpace;
  if (!IsWide(space)) {
    plan.Proposal = Propose(design, {});
    plan.Rows = PadsLayerRows(space);
    return plan;
  }
  const TLayerFlags offered = OfferedLayers(design);
  plan.Proposal = Propose(design, offered);
  for (int32_t n = 1; n <= space.Highest(); ++n) {
    if (!offered[static_cast<size_t>(n)]) continue;
    if (plan.Proposal[static_cast<size_t>(n)] != 0)
      plan.Rows.push_back(n);
    else
      plan.BeyondHost.push_back(n);
  }
  if (!plan.BeyondHost.empty()) {
    const TPadsLayerUse use(design);
    for (const int32_t n : plan.BeyondHost) plan.BeyondHostObjects += use.Objects(n);
  }
  return plan;
}

int32_t ClassicDocumentationPlace(int32_t n) {
  return n >= kFirstWideDocumentation && n <= kLastWideDocumentation ? n - kWideDocumentationOffset : 0;
}

TPadsLayerRows PadsLayerRows(const TPadsFileStructure& design) { return PlanLayers(design).Rows; }

bool CopperMayExceedHost(const TPadsFileStructure& design) {
  if (!IsWide(design.Board.LayerSpace)) return false;
  // Copper comes from routing definitions and from the numbers up to the bottom layer; while both
  // together stay within the host's signal layers, each finds one.
  int32_t copper = MaxLayerOf(design);
  for (int32_t i = 0;; ++i) {
    const TPadsLayer* d = design.GetLayerDefinition(i);
    if (d == nullptr) break;
    if (d->LayerType == "ROUTING" || d->LayerType == "COMPONENT") ++copper;
  }
  return copper > kBottomLayer - kTopLayer + 1;
}

std::string PadsLayerDisplayName(const TPadsFileStructure& design, int32_t number) {
  if (design.LayersLoaded) {
    // The last definition of that number names it.
    std::string name;
    for (int32_t i = 0;; ++i) {
      const TPadsLayer* d = design.GetLayerDefinition(i);
      if (d == nullptr) break;
      if (d->Number == number) name = d->LayerName;
    }
    return name;
  }
  std::string text = "L" + std::to_string(number);
  const int32_t maxLayer = MaxLayerOf(design);
  const char* suffix = nullptr;
  // The documentation layers of a wider space are named as their places in the 30-layer numbering, and
  // those places name nothing there.
  int32_t usual = number;
  if (IsWide(design.Board.LayerSpace)) {
    if (ClassicDocumentationPlace(number) != 0 && number > maxLayer)
      usual = ClassicDocumentationPlace(number);
    else if (number >= kFirstWideDocumentation - kWideDocumentationOffset &&
             number <= kLastWideDocumentation - kWideDocumentationOffset)
      usual = 0;
  }
  switch (usual) {
    case 1: suffix = "Top Layer"; break;
    case 21: suffix = "Solder Mask Top"; break;
    case 22: suffix = "Paste Mask Bottom"; break;
    case 23: suffix = "Paste Mask Top"; break;
    case 24: suffix = "Drill Drawing"; break;
    case 26: suffix = "Silk Screen Top"; break;
    case 27: suffix = "Assembly Drawing Top"; break;
    case 28: suffix = "Solder Mask Bottom"; break;
    case 29: suffix = "Silk Bottom"; break;
    case 30: suffix = "Assembly Drawing Bottom"; break;
    default:
      if (number > 1 && number < maxLayer) break;
      if (number == maxLayer) suffix = "Botom Layer";
      break;
  }
  if (suffix != nullptr) text += std::string("-") + suffix;
  return text;
}

std::string PadsLayerTypeText(const TPadsFileStructure& design, int32_t number) {
  const TPadsLayer* d = FirstLayerDefinition(design, number);
  if (d == nullptr) return "No Layer Type Information Found!";
  if (d->Component == "Y") return "COMPONENT layer";
  if (IsPlaneKind(d->Plane)) return "PLANE/MIXED layer";
  const std::string_view t = d->LayerType;
  if (t == "ROUTING") return "ROUTING -  electrical layer";
  if (t == "SOLDER_MASK") return "SOLDER MASK layer";
  if (t == "ASSEMBLY") return "ASSEMBLY layer";
  if (t == "SILK_SCREEN") return "SILK SCREEN layer";
  if (t == "DRILL") return "DRILL layer";
  if (t == "PASTE_MASK") return "PASTE MASK layer";
  if (t == "UNASSIGNED") return "UNASSIGNED layer";
  return "Unknown layer type!";
}

}  // namespace kestrane
