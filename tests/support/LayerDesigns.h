#pragma once
// Designs with layer definitions, built directly in the model, for the layer mapping and the options
// dialog.

#include <memory>
#include <string>
#include <vector>

#include "padsmodel/PadsFile.h"
#include "padsmodel/PadsLayers.h"

namespace kestrane::test {

struct LayerDef {
  int32_t number = 0;
  std::string name;
  std::string type = "UNASSIGNED";
  std::string plane = "NONE";
  std::string component = "N";
  std::string silk, paste, solder, assembly;
  double layerThickness = 0, copperThickness = 0, dielectric = 0;
};

inline void AddLayer(TPadsFileStructure& design, const LayerDef& def) {
  auto layer = std::make_unique<TPadsLayer>(&design.Board, def.number);
  layer->LayerName = def.name.empty() ? "Layer_" + std::to_string(def.number) : def.name;
  layer->LayerType = def.type;
  layer->Plane = def.plane;
  layer->Component = def.component;
  layer->AssociatedSilkScreen = def.silk;
  layer->AssociatedPasteMask = def.paste;
  layer->AssociatedSolderMask = def.solder;
  layer->AssociatedAssembly = def.assembly;
  layer->LayerThickness = def.layerThickness;
  layer->CopperThickness = def.copperThickness;
  layer->Dielectric = def.dielectric;
  design.Layers.Add(std::move(layer));
}

inline void AddLayers(TPadsFileStructure& design, const std::vector<LayerDef>& defs) {
  for (const LayerDef& d : defs) AddLayer(design, d);
  design.LayersLoaded = 1;
}

inline void AddPlaneNet(TPadsFileStructure& design, const std::string& net, int32_t layer) {
  design.PlaneNets.push_back(TPlaneNet{net, layer});
}

// The top component layer as PADS writes it, with its associated documentation layers.
inline LayerDef TopComponent(std::string name = "Top") {
  LayerDef d;
  d.number = 1;
  d.name = std::move(name);
  d.type = "ROUTING";
  d.component = "Y";
  d.silk = "Silkscreen Top";
  d.paste = "Paste Mask Top";
  d.solder = "Solder Mask Top";
  d.assembly = "Assembly Drawing Top";
  return d;
}

inline LayerDef Routing(int32_t number, std::string name, std::string plane = "NONE", std::string component = "N") {
  LayerDef d;
  d.number = number;
  d.name = std::move(name);
  d.type = "ROUTING";
  d.plane = std::move(plane);
  d.component = std::move(component);
  return d;
}

inline LayerDef Doc(int32_t number, std::string name, std::string type) {
  LayerDef d;
  d.number = number;
  d.name = std::move(name);
  d.type = std::move(type);
  return d;
}

// A four-layer stack in PADS's usual file order: two copper layers, a CAM and a MIXED plane, the
// unassigned layers 5..20 and the documentation layers 21..30.
inline std::vector<LayerDef> FourLayerStack() {
  std::vector<LayerDef> defs = {TopComponent(), Routing(2, "GND", "CAM"), Routing(3, "PWR", "MIXED"),
                                Routing(4, "Bottom", "NONE", "Y")};
  for (int32_t n = 5; n <= 20; ++n) defs.push_back(Doc(n, "", "UNASSIGNED"));
  defs.push_back(Doc(21, "Solder Mask Top", "SOLDER_MASK"));
  defs.push_back(Doc(22, "Paste Mask Bottom", "PASTE_MASK"));
  defs.push_back(Doc(23, "Paste Mask Top", "PASTE_MASK"));
  defs.push_back(Doc(24, "Drill Drawing", "DRILL"));
  defs.push_back(Doc(25, "", "UNASSIGNED"));
  defs.push_back(Doc(26, "Silkscreen Top", "SILK_SCREEN"));
  defs.push_back(Doc(27, "Assembly Drawing Top", "ASSEMBLY"));
  defs.push_back(Doc(28, "Solder Mask Bottom", "SOLDER_MASK"));
  defs.push_back(Doc(29, "Silkscreen Bottom", "SILK_SCREEN"));
  defs.push_back(Doc(30, "Assembly Drawing Bottom", "ASSEMBLY"));
  return defs;
}

}  // namespace kestrane::test
