// What a new document and a new rule look like in the editor.
#include <array>

#include "host/editor/Store.h"

namespace harnix::store {

namespace {

constexpr std::int32_t kMil = 10000;

constexpr std::array<const char*, kRuleKindCount> kRuleKindNames = {
    "Clearance Constraint", "Parallel Segment Constraint", "Width Constraint", "Length Constraint",
    "Matched Net Lengths", "Daisy Chain Stub Length", "Power Plane Connect Style", "Routing Topology",
    "Routing Priority", "Routing Layers", "Routing Corners", "Routing Via Style", "Power Plane Clearance",
    "Solder Mask Expansion", "Paste Mask Expansion", "Short-Circuit Constraint", "Un-Routed Net Constraint",
    "Vias Under SMD Constraint", "Maximum Via Count Constraint", "Minimum Annular Ring",
    "Polygon Connect Style", "Acute Angle Constraint", "Room Definition", "SMD To Corner Constraint",
    "Component Clearance Constraint", "Component Orientations Rule", "Permitted Layers Rule",
    "Nets to Ignore", "Signal Stimulus", "Overshoot - Falling Edge", "Overshoot - Rising Edge",
    "Undershoot - Falling Edge", "Undershoot - Rising Edge", "Impedance Constraint", "Signal Top Value",
    "Signal Base Value", "Flight Time - Rising Edge", "Flight Time - Falling Edge", "Layer Stack",
    "Slope - Rising Edge", "Slope - Falling Edge", "Supply Nets", "Hole Size Constraint", "Testpoint Style",
    "Testpoint Usage", "Un-Connected Pin Constraint", "SMD To Plane Constraint", "SMD Neck-Down Constraint",
    "Layer Pairs", "Fanout Control"};

RuleValues DefaultValues() {
  RuleValues v;
  v.gap = 10 * kMil;
  v.verticalGap = 10 * kMil;
  v.minWidth = v.preferredWidth = v.maxWidth = 10 * kMil;
  v.conductorCount = 4;
  v.conductorWidth = 10 * kMil;
  v.airGap = 10 * kMil;
  v.connectStyle = 1;
  v.reliefExpansion = 20 * kMil;
  v.maxLength = 1000000000;
  v.minLength = 0;
  v.stubLength = 1000 * kMil;
  v.parallelLimit = 10000 * kMil;
  v.parallelGap = 10 * kMil;
  v.tolerance = 1000 * kMil;
  v.matchedStyle = 0;
  v.matchedAmplitude = 200 * kMil;
  v.matchedGap = 20 * kMil;
  v.topology = 0;
  v.priority = 0;
  v.layerDirections.fill(0);
  v.layerDirections[0] = 1;   // Top Layer horizontal
  v.layerDirections[31] = 2;  // Bottom Layer vertical
  v.minViaWidth = v.maxViaWidth = v.preferredViaWidth = 50 * kMil;
  v.minViaHole = v.maxViaHole = v.preferredViaHole = 28 * kMil;
  v.smdToCorner = 0;
  v.maxViaCount = 1000;
  v.minImpedance = 50.0;
  v.maxImpedance = 100.0;
  v.flightTime = 1.0;
  return v;
}

RuleValues PerKindDefaults(int ruleKind) {
  RuleValues v = DefaultValues();
  switch (ruleKind) {
    case 12: v.gap = 20 * kMil; break;  // plane clearance
    case 13: v.expansion = 4 * kMil; break;
    case 14: v.expansion = 0; break;
    default: break;
  }
  return v;
}

}  // namespace

const char* RuleKindName(int ruleKind) {
  if (ruleKind < 0 || ruleKind >= kRuleKindCount) return "";
  return kRuleKindNames[static_cast<std::size_t>(ruleKind)];
}

Handle CreateRule(int ruleKind) {
  if (ruleKind < 0 || ruleKind >= kRuleKindCount) return 0;
  auto& pool = PoolFor<RuleRec>(TheStore());
  const std::uint32_t index = pool.Add();
  RuleRec& r = pool.items[index];
  TheStore().slots.emplace_back(Slot{index, kRule});
  const Handle h = static_cast<Handle>(TheStore().slots.size());
  r.ruleKind = static_cast<std::uint8_t>(ruleKind);
  r.name = RuleKindName(ruleKind);
  r.values = PerKindDefaults(ruleKind);
  r.scopes[0].push_back(SubScope{});  // kind 0: the whole board
  r.scopes[1].push_back(SubScope{});
  return h;
}

Handle CreateBoard() {
  Store& st = TheStore();
  const std::uint32_t index = static_cast<std::uint32_t>(st.boards.size());
  st.boards.push_back(std::make_unique<BoardRec>());
  st.slots.emplace_back(Slot{index, kBoard});
  const Handle h = static_cast<Handle>(st.slots.size());
  BoardRec& b = *st.boards.back();
  b.handle = h;
  b.window = 0x10000 + h;  // the board editor's window
  b.settingsText = "PCB" + std::to_string(index + 1);
  b.imperialUnits = 1;

  for (int l = 1; l < kLayerCount; ++l) {
    LayerRec& layer = b.layers[static_cast<std::size_t>(l)];
    layer.name = DefaultLayerName(l);
    if (l >= 39 && l <= 54) layer.netName = "(No Net)";
  }
  // A new document has two copper layers, stacked top to bottom, and the usual drawing layers.
  b.layers[kTopLayer].nextLayer = kBottomLayer;
  b.layers[kBottomLayer].previousLayer = kTopLayer;
  for (int l : {1, 32, 33, 34, 35, 36, 37, 38, 55, 56, 57, 73, 74}) b.layers[static_cast<std::size_t>(l)].used = 1;
  for (int l : {1, 32, 33, 34, 35, 36, 37, 38, 55, 56, 57, 73, 74}) b.layerInfo[static_cast<std::size_t>(l)].flag1 = 1;

  FillDefaultOptions(b);
  b.layerPairs.push_back(LayerPair{kTopLayer, kBottomLayer, 0, 0});  // the through-hole drill pair

  // One rule of each common kind, as a designer finds them in a new document.
  struct DefaultRule {
    int kind;
    const char* name;
  };
  static constexpr DefaultRule kDefaults[] = {
      {0, "Clearance"},       {2, "Width"},           {6, "PlaneConnect"},       {12, "PlaneClearance"},
      {13, "SolderMaskExpansion"}, {14, "PasteMaskExpansion"}, {7, "RoutingTopology"}, {8, "RoutingPriority"},
      {9, "RoutingLayers"},   {11, "RoutingVias"},    {24, "ComponentClearance"}};
  for (const auto& d : kDefaults) {
    const Handle rule = CreateRule(d.kind);
    if (RuleRec* r = Get<RuleRec>(rule)) r->name = d.name;
    AddToContainer(h, rule);
  }
  return h;
}

}  // namespace harnix::store
