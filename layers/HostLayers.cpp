#include "layers/HostLayers.h"

#include <array>
#include <string>

#include "padsmodel/PadsString.h"

namespace kestrane {
namespace {

struct LayerTexts {
  const char* display;
  const char* identifier;
};

// Layers that are not one of the numbered ranges.
constexpr std::array<LayerTexts, 83> kFixed = [] {
  std::array<LayerTexts, 83> t{};
  t[0] = {"Any Layer", "NoLayer"};
  t[1] = {"Top Layer", "TopLayer"};
  t[32] = {"Bottom Layer", "BottomLayer"};
  t[33] = {"Top Overlay", "TopOverlay"};
  t[34] = {"Bottom Overlay", "BottomOverlay"};
  t[35] = {"Top Paste", "TopPaste"};
  t[36] = {"Bottom Paste", "BottomPaste"};
  t[37] = {"Top Solder Mask", "TopSolder"};
  t[38] = {"Bottom Solder Mask", "BottomSolder"};
  t[55] = {"Drill Guide", "DrillGuide"};
  t[56] = {"Keep Out Layer", "KeepOutLayer"};
  t[73] = {"Drill Drawing", "DrillDrawing"};
  t[74] = {"Multi Layer", "MultiLayer"};
  t[75] = {"Connect Layer", "ConnectLayer"};
  t[76] = {"BackGround", "BackGroundLayer"};
  t[77] = {"DRC Errors", "DRCErrorLayer"};
  t[78] = {"Highlight Layer", "HighlightLayer"};
  t[79] = {"Grid Color 1", "GridColor1"};
  t[80] = {"Grid Color 10", "GridColor10"};
  t[81] = {"Pad Hole Layer", "PadHoleLayer"};
  t[82] = {"Via Hole Layer", "ViaHoleLayer"};
  return t;
}();

std::string LayerText(PcbLayer layer, bool display) {
  if (layer > kLastLayer) return {};
  if (layer >= 2 && layer <= 31)
    return (display ? "Mid Layer " : "MidLayer") + std::to_string(layer - 1);
  if (IsInternalPlaneLayer(layer))
    return (display ? "Internal Plane " : "InternalPlane") + std::to_string(layer - 38);
  if (layer >= kFirstMechanical && layer <= kLastMechanical)
    return (display ? "Mechanical Layer " : "Mechanical") + std::to_string(layer - 56);
  return display ? kFixed[layer].display : kFixed[layer].identifier;
}

}  // namespace

std::string LayerDisplayName(PcbLayer layer) { return LayerText(layer, true); }
std::string LayerIdentifier(PcbLayer layer) { return LayerText(layer, false); }

PcbLayer LayerFromName(std::string_view name) {
  for (int layer = 1; layer <= kLastLayer; ++layer)
    if (SameName(name, LayerDisplayName(static_cast<PcbLayer>(layer))))
      return static_cast<PcbLayer>(layer);
  return kNoLayer;
}

}  // namespace kestrane
