// Layer definitions, mask layers and the CAM pad oversizes of the design model.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "padsmodel/PadsFile.h"

namespace kestrane {
namespace {

// Checks how layer definitions pick the mask layers of the two outer sides, and how the CAM
// documents on those layers yield the solder and paste oversizes. The steps build on each other:
// component layers name their mask layers, the names are looked up among the definitions, and the
// numbers found decide which documents count. Mask lookups use the definitions only once
// LayersLoaded is set; until then default numbers apply. AddLayer and AddDocuments fill a design
// whose lists take over the objects, and the tests query it afterwards.
TPadsLayer* AddLayer(TPadsFileStructure& design, int32_t number, const std::string& name,
                     const std::string& component = "N", const std::string& solderMask = "",
                     const std::string& pasteMask = "") {
  auto layer = std::make_unique<TPadsLayer>(&design.Board, number);
  layer->LayerName = name;
  layer->Component = component;
  layer->AssociatedSolderMask = solderMask;
  layer->AssociatedPasteMask = pasteMask;
  return design.Layers.Add(std::move(layer));
}

TEST(LayerListTest, ReadingOrderFirstNameWinsAndLookups) {
  TPadsFileStructure design;
  ASSERT_NE(AddLayer(design, 3, "Inner B"), nullptr);
  ASSERT_NE(AddLayer(design, 1, "Top"), nullptr);
  EXPECT_EQ(AddLayer(design, 2, "TOP"), nullptr);  // the name is taken, whatever its case
  ASSERT_NE(AddLayer(design, 1, "Second one"), nullptr);
  // Four adds, three kept: the refused TOP leaves no entry, while number 1 may occur twice because
  // only the names have to differ.
  ASSERT_EQ(design.Layers.Count(), 3);
  EXPECT_EQ(design.GetLayerDefinition(0)->LayerName, "Inner B");  // not sorted
  EXPECT_EQ(design.GetLayerDefinition(2)->LayerName, "Second one");
  EXPECT_EQ(design.GetLayerDefinition(3), nullptr);
  EXPECT_EQ(design.GetLayerDefinition(-1), nullptr);
  EXPECT_EQ(design.FindLayerDefinition(1)->LayerName, "Top");  // the first with that number
  // Number 2 came only with the refused layer, so a refused add leaves nothing to be found by
  // number either.
  EXPECT_EQ(design.FindLayerDefinition(2), nullptr);
  EXPECT_EQ(design.Layers.Find("top")->Number, 1);
}

TEST(MaskLayerTest, DefaultsAndLookupsThroughTheComponentLayers) {
  struct Case {
    const char* why;
    bool loaded;
    bool withDefinitions;
    int32_t solderTop, solderBottom, pasteTop, pasteBottom;
  };
  // In the loaded row Top names SM Top, defined as 25, and Bottom names "sm bottom", which matches
  // SM Bottom, 27, in spite of its case. The other three rows lack the flag or the definitions and
  // give the default numbers.
  const std::vector<Case> cases = {
      {"no layer data", false, false, 21, 28, 23, 22},
      {"definitions read but not loaded", false, true, 21, 28, 23, 22},
      {"loaded", true, true, 25, 27, 24, 22},
      {"loaded, layers without definitions", true, false, 21, 28, 23, 22},
  };
  for (const Case& c : cases) {
    TPadsFileStructure design;
    design.LayersLoaded = c.loaded;
    if (c.withDefinitions) {
      AddLayer(design, 1, "Top", "Y", "SM Top", "PM Top");
      // It names the same masks as the top layer. Were it taken for the bottom, the bottom solder
      // mask would come out as 25 and not 27.
      AddLayer(design, 2, "Inner", "N", "SM Top", "PM Top");  // not a component layer
      AddLayer(design, 4, "Bottom", "Y", "sm bottom", "No Such Layer");
      AddLayer(design, 25, "SM Top");
      AddLayer(design, 24, "PM Top");
      AddLayer(design, 27, "SM Bottom");
    }
    EXPECT_EQ(design.SolderMaskLayer(PadsLayer::Top), c.solderTop) << c.why;
    EXPECT_EQ(design.SolderMaskLayer(PadsLayer::Bottom), c.solderBottom) << c.why;
    EXPECT_EQ(design.PasteMaskLayer(PadsLayer::Top), c.pasteTop) << c.why;
    EXPECT_EQ(design.PasteMaskLayer(PadsLayer::Bottom), c.pasteBottom) << c.why;  // its name is not defined
    // The side is passed as PadsLayer::Top or PadsLayer::Bottom, not as a layer number: 1 gives 0
    // even where the top layer has that number.
    EXPECT_EQ(design.SolderMaskLayer(1), 0) << c.why;
    EXPECT_EQ(design.PasteMaskLayer(PadsLayer::Keepout), 0) << c.why;
  }
  // "Y" is compared exactly, and a component layer numbered 1 is the top, never the bottom.
  TPadsFileStructure design;
  design.LayersLoaded = 1;
  AddLayer(design, 1, "Top", "y", "SM Top");
  AddLayer(design, 25, "SM Top");
  // The lower-case y does not make layer 1 a component layer, so the default 21 is returned
  // although SM Top is defined as 25.
  EXPECT_EQ(design.SolderMaskLayer(PadsLayer::Top), 21);
  TPadsFileStructure onlyTop;
  onlyTop.LayersLoaded = 1;
  AddLayer(onlyTop, 1, "Top", "Y", "SM Top");
  AddLayer(onlyTop, 25, "SM Top");
  EXPECT_EQ(onlyTop.SolderMaskLayer(PadsLayer::Top), 25);
  // With no second component layer the bottom falls back to 28 instead of borrowing the top's 25.
  EXPECT_EQ(onlyTop.SolderMaskLayer(PadsLayer::Bottom), 28);
}

struct Doc {
  uint8_t plot;
  uint8_t device;
  std::vector<int32_t> layers;
  double oversize;
};

void AddDocuments(TPadsFileStructure& design, const std::vector<Doc>& documents) {
  int n = 0;
  for (const Doc& d : documents) {
    auto document = std::make_unique<TPADSCamDocument>(&design.CamSection);
    // The counter gives the documents of one call different names; a second call on the same
    // design would start again at "doc 0".
    const std::string name = "doc " + std::to_string(n++);
    document->Name = name;
    document->PlotType = d.plot;
    document->DeviceType = d.device;
    for (const int32_t layer : d.layers) document->IncludeLayer(layer);
    document->PadOversize = d.oversize;
    design.CamSection.Documents.AddPadsItemObject(name, std::move(document));
  }
}

TEST(CamOversizeTest, DeviceOrderPhotoPenPrinterThenDrill) {
  constexpr uint8_t SM = CamPlotType::SolderMask;
  constexpr uint8_t PM = CamPlotType::PasteMask;
  constexpr uint8_t Photo = CamDeviceType::Photo;
  constexpr uint8_t Pen = CamDeviceType::Pen;
  constexpr uint8_t Printer = CamDeviceType::Printer;
  constexpr uint8_t Drill = CamDeviceType::Drill;
  struct Case {
    const char* why;
    std::vector<Doc> documents;
    // Solder has one value for both sides, paste one for each side, with the device order applied
    // side by side. In "paste by side" the PHOTO document on 23 gives the top 40 and hides the
    // DRILL's 300; no PHOTO paste document has 22, so the PEN's 90 serves the bottom.
    double solder, pasteTop, pasteBottom;
  };
  // Default mask layers: solder 21 top, 28 bottom; paste 23 top, 22 bottom.
  const std::vector<Case> cases = {
      {"nothing", {}, 0, 0, 0},
      {"PHOTO before PEN", {{SM, Photo, {21}, 3810}, {SM, Pen, {21}, 7620}}, 3810, 0, 0},
      {"PEN before PRINTER", {{SM, Printer, {21}, 100}, {SM, Pen, {28}, 50}}, 50, 0, 0},
      {"PRINTER before DRILL", {{SM, Drill, {21}, 100}, {SM, Printer, {21}, 70}}, 70, 0, 0},
      {"DRILL when nothing else", {{SM, Drill, {28}, 100}, {SM, CamDeviceType::Other, {21}, 40}}, 100, 0, 0},
      {"a PHOTO oversize of 0 gives way", {{SM, Photo, {21, 28}, 0}, {SM, Pen, {21}, 60}}, 60, 0, 0},
      {"the larger side, the largest document",
       {{SM, Photo, {21}, 10}, {SM, Photo, {28}, 30}, {SM, Photo, {28}, 20}},
       30,
       0,
       0},
      {"documents without the mask layer or of another plot type",
       {{SM, Photo, {1, 22, 23}, 500}, {CamPlotType::Routing, Photo, {21}, 600}, {SM, Pen, {21}, 5}},
       5,
       0,
       0},
      {"paste by side",
       {{PM, Photo, {23}, 40}, {PM, Pen, {22}, 90}, {PM, Drill, {23}, 300}, {SM, Photo, {23, 22}, 7}},
       0,
       40,
       90},
      {"paste on one side, a negative one on the other",
       {{PM, Printer, {23}, 25}, {PM, Printer, {22}, -10}},
       0,
       25,
       -10},
  };
  for (const Case& c : cases) {
    TPadsFileStructure design;
    AddDocuments(design, c.documents);
    const TPADSCamDocumentSection& cam = design.CamSection;
    EXPECT_EQ(cam.SolderMaskOversize(), c.solder) << c.why;
    EXPECT_EQ(cam.PasteMaskOversize(PadsLayer::Top), c.pasteTop) << c.why;
    EXPECT_EQ(cam.PasteMaskOversize(PadsLayer::Bottom), c.pasteBottom) << c.why;
    EXPECT_EQ(cam.HasSolderMaskOversize(), c.solder != 0) << c.why;
    // Paste needs a value above 0 on at least one side: 25 and -10 still count because of the 25.
    // The solder check above is written as unequal to 0 instead.
    EXPECT_EQ(cam.HasPasteMaskOversize(), c.pasteTop > 0 || c.pasteBottom > 0) << c.why;
  }
}

TEST(CamOversizeTest, MaskLayersComeFromTheLayerDefinitions) {
  TPadsFileStructure design;
  design.LayersLoaded = 1;
  AddLayer(design, 1, "Top", "Y", "Solder Top", "Paste Top");
  AddLayer(design, 2, "Bottom", "Y", "Solder Bottom", "Paste Bottom");
  AddLayer(design, 25, "Solder Top");
  AddLayer(design, 26, "Solder Bottom");
  AddLayer(design, 27, "Paste Top");
  AddLayer(design, 29, "Paste Bottom");
  // The documents with 900 sit on the default mask layers 21, 28 and 23. They would win by size if
  // the defaults were still used, so any 900 in the results shows that the definitions were passed
  // over.
  AddDocuments(design, {{CamPlotType::SolderMask, CamDeviceType::Photo, {21, 28}, 900},
                        {CamPlotType::SolderMask, CamDeviceType::Photo, {26}, 150},
                        {CamPlotType::PasteMask, CamDeviceType::Photo, {23}, 900},
                        {CamPlotType::PasteMask, CamDeviceType::Photo, {29}, 75}});
  EXPECT_EQ(design.CamSection.SolderMaskOversize(), 150);
  // The top paste mask is layer 27 here and no document includes it, which gives 0.
  EXPECT_EQ(design.CamSection.PasteMaskOversize(PadsLayer::Top), 0);
  EXPECT_EQ(design.CamSection.PasteMaskOversize(PadsLayer::Bottom), 75);
}

TEST(CamDocumentTest, OnlyLayersOneToThirtyAreIncluded) {
  TPADSCamDocument document(nullptr);
  for (const int32_t layer : {1, 21, 26, 31, 0, -5, 30}) document.IncludeLayer(layer);
  std::vector<int32_t> included;
  // The scan runs past both ends of the range, so it also checks that IncludesLayer answers false
  // for 0, -5 and 31, which IncludeLayer was given and dropped.
  for (int32_t layer = -10; layer <= 40; ++layer)
    if (document.IncludesLayer(layer)) included.push_back(layer);
  EXPECT_EQ(included, (std::vector<int32_t>{1, 21, 26, 30}));
}

}  // namespace
}  // namespace kestrane
