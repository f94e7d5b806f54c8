// The *MISC* section reader and its layer definitions.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "padsreader/MiscTestSupport.h"

namespace kestrane::test {
namespace {

// Read by list index, which is not the layer's own number.
std::vector<std::string> LayerNames(const TPadsFileStructure& design) {
  std::vector<std::string> names;
  for (int32_t i = 0; i < design.Layers.Count(); ++i) names.push_back(design.GetLayerDefinition(i)->LayerName.str());
  return names;
}

TEST(MiscLayersTest, LayerBlocksAsRealFilesWriteThem) {
  TMiscReading r;
  r.LoadFile(ReadTestFile(TestData("padsreader/misc_layers.asc")));
  const TPadsFileStructure& design = r.design;
  EXPECT_TRUE(design.LayersLoaded);
  EXPECT_TRUE(r.Errors().empty()) << r.Errors().front();
  // File order, not sorted; "top side" repeats the first name (case aside) and is dropped; the second
  // layer data block is passed over.
  EXPECT_EQ(LayerNames(design),
            (std::vector<std::string>{"Top Side", "Inner Plane", "Bottom Side", "Solder Mask Top", "Paste Mask Bottom"}));
  // The list can hold a layer whose number is far from its index; the event carries the number.
  EXPECT_EQ(r.Events("Loaded information for layer: 25"), 1u);
  EXPECT_EQ(r.Events("Information about layers found in file."), 1u);
  EXPECT_EQ(r.Events("Information about layers sucessfuly loaded."), 1u);
  EXPECT_TRUE(r.MiscFinished());

  const TPadsLayer& top = *design.GetLayerDefinition(0);
  EXPECT_EQ(top.Number, 1);
  EXPECT_EQ(top.LayerType, "ROUTING");
  EXPECT_EQ(top.Plane, "NONE");
  EXPECT_EQ(top.RoutingDirection, "HORIZONTAL");
  EXPECT_EQ(top.Component, "Y");
  EXPECT_EQ(top.Routable, "Y");
  EXPECT_EQ(top.Visible, "Y");
  EXPECT_EQ(top.Selectable, "Y");
  EXPECT_EQ(top.LayerThickness, 0.0);
  // Compared without tolerance: the reader must turn the decimal text into the same double as the
  // compiler does for the literal.
  EXPECT_EQ(top.CopperThickness, 1.4);
  EXPECT_EQ(top.Dielectric, 3.3);
  EXPECT_EQ(top.AssociatedSilkScreen, "Silkscreen Top");
  EXPECT_EQ(top.AssociatedPasteMask, "Paste Mask Top");
  EXPECT_EQ(top.AssociatedSolderMask, "Solder Mask Top");
  EXPECT_EQ(top.AssociatedAssembly, "Assembly Drawing Top");

  // Keys in any case; values as written.
  const TPadsLayer& plane = *design.GetLayerDefinition(1);
  EXPECT_EQ(plane.LayerType, "ROUTING");
  EXPECT_EQ(plane.Plane, "CAM");
  EXPECT_EQ(plane.Component, "N");
  EXPECT_EQ(plane.LayerThickness, 8.5);
  // Nets are kept in one list for the whole design, an entry for each NET line, and each entry
  // carries the number of the layer block it was found in.
  ASSERT_EQ(design.PlaneNets.size(), 2u);
  EXPECT_EQ(design.PlaneNets[0].NetName, "GND");
  EXPECT_EQ(design.PlaneNets[0].Layer, 2);
  EXPECT_EQ(design.PlaneNets[1].NetName, "AGND");

  const TPadsLayer& bottom = *design.GetLayerDefinition(2);
  EXPECT_TRUE(bottom.AssociatedSolderMask.empty());

  // The mask layers follow the component layers' associations.
  EXPECT_EQ(design.SolderMaskLayer(PadsLayer::Top), 21);
  EXPECT_EQ(design.PasteMaskLayer(PadsLayer::Bottom), 22);
  EXPECT_EQ(design.SolderMaskLayer(PadsLayer::Bottom), 28);  // no name given: the default
  EXPECT_EQ(design.PasteMaskLayer(PadsLayer::Top), 23);      // "Paste Mask Top" is not defined
}

// One bad value in the middle layer. The layers on either side are kept, but LayersLoaded stays
// false, so a caller cannot take a filled list to mean that loading succeeded.
TEST(MiscLayersTest, BadNumberDiscardsTheLayerAndLeavesLayersNotLoaded) {
  TMiscReading r;
  r.LoadMisc(R"(LAYER DATA
{
LAYER 1
{
LAYER_NAME Top
}
LAYER 2
{
LAYER_NAME Thick
LAYER_THICKNESS thick
NET VCC
}
LAYER 3
{
LAYER_NAME Bottom
}
})");
  EXPECT_FALSE(r.design.LayersLoaded);
  EXPECT_EQ(LayerNames(r.design), (std::vector<std::string>{"Top", "Bottom"}));
  // The one fault is reported at three levels: the number, the layer and the layer data as a
  // whole. It then fails the section too.
  EXPECT_EQ(r.Errors("Expected number in line: "), 1u);
  EXPECT_EQ(r.Errors("Error loading information for layer: 2"), 1u);
  EXPECT_EQ(r.Errors("Error loading information about layers."), 1u);
  EXPECT_TRUE(r.MiscFailed());
  // The NET line comes after the bad thickness, so the rest of the block is still read after the
  // fault.
  ASSERT_EQ(r.design.PlaneNets.size(), 1u);  // the discarded layer's net stays
  EXPECT_EQ(r.design.PlaneNets[0].Layer, 2);
  // Without layer data the mask layers are the defaults.
  EXPECT_EQ(r.design.SolderMaskLayer(PadsLayer::Top), 21);
}

TEST(MiscLayersTest, BraceAndNumberFaults) {
  struct Case {
    const char* why;
    const char* body;
    // Also decides the expected section result: below, MiscFailed must be the opposite of it.
    bool loaded;
    std::vector<std::string> names;
  };
  // In the second case layer 1 has no opening brace and is dropped, yet layer 2 after it is read.
  // The extra closing brace ends the data early without counting as a fault, so "Late" stands
  // outside it and is ignored. In the last case a key without a value must not take the next
  // line's word: otherwise LAYER_TYPE would become a net name, or LAYER_NAME a layer type.
  const std::vector<Case> cases = {
      {"no opening brace of the data: the layers are read all the same",
       "LAYER DATA\nLAYER 1\n{\nLAYER_NAME Top\n}\n}\n", false, {"Top"}},
      {"no opening brace of a layer", "LAYER DATA\n{\nLAYER 1\nLAYER_NAME Top\n}\nLAYER 2\n{\nLAYER_NAME Bot\n}\n}\n",
       false, {"Bot"}},
      {"a layer without its number is passed whole",
       "LAYER DATA\n{\nLAYER one\n{\nLAYER_NAME Top\n}\nLAYER 2\n{\nLAYER_NAME Bot\n}\n}\n", false, {"Bot"}},
      {"numbers outside 1 .. 30 are kept as written",
       "LAYER DATA\n{\nLAYER 40\n{\nLAYER_NAME Forty\n}\nLAYER -7\n{\nLAYER_NAME Minus\n}\n}\n", true,
       {"Forty", "Minus"}},
      {"an extra closing brace ends the data",
       "LAYER DATA\n{\nLAYER 1\n{\nLAYER_NAME Top\n}\n}\n}\nLAYER 2\n{\nLAYER_NAME Late\n}\n", true, {"Top"}},
      {"an empty data block", "LAYER DATA\n{\n}\n", true, {}},
      {"a NET without a name and a value-less key", "LAYER DATA\n{\nLAYER 1\n{\nNET\nLAYER_TYPE\nLAYER_NAME Top\n}\n}\n",
       true, {"Top"}},
  };
  for (const Case& c : cases) {
    TMiscReading r;
    r.LoadMisc(c.body);
    EXPECT_EQ(bool(r.design.LayersLoaded), c.loaded) << c.why;
    EXPECT_EQ(LayerNames(r.design), c.names) << c.why;
    EXPECT_EQ(r.MiscFailed(), !c.loaded) << c.why;
    EXPECT_TRUE(r.MiscFinished()) << c.why;
    EXPECT_TRUE(r.design.PlaneNets.empty()) << c.why;
    // Picks out the case with odd layer numbers by its last name, so it still works if the table
    // is reordered. The arguments 0 and 1 are list places; the layers' own numbers are 40 and -7.
    if (!c.names.empty() && c.names.back() == "Minus") {
      EXPECT_EQ(r.design.GetLayerDefinition(0)->Number, 40);
      EXPECT_EQ(r.design.GetLayerDefinition(1)->Number, -7);
    }
  }
}

TEST(MiscLayersTest, CompactLayout) {
  // A name takes the rest of its line, so it ends a line; everything else may share one.
  TMiscReading r;
  // NET, LAYER_TYPE and the like take a single token, so they can stand before LAYER_NAME on one
  // line. After "Top" the line must break, or the closing brace would become part of the name.
  r.LoadMisc("LAYER DATA\n{ LAYER 1 { LAYER_TYPE ROUTING COMPONENT Y LAYER_THICKNESS 5 NET GND LAYER_NAME Top\n} "
             "LAYER 2 { LAYER_NAME Bottom\n} }\n");
  EXPECT_TRUE(r.design.LayersLoaded);
  EXPECT_EQ(LayerNames(r.design), (std::vector<std::string>{"Top", "Bottom"}));
  const TPadsLayer& top = *r.design.GetLayerDefinition(0);
  EXPECT_EQ(top.LayerType, "ROUTING");
  EXPECT_EQ(top.Component, "Y");
  EXPECT_EQ(top.LayerThickness, 5);
  ASSERT_EQ(r.design.PlaneNets.size(), 1u);
  EXPECT_EQ(r.design.PlaneNets[0].NetName, "GND");
  EXPECT_EQ(r.design.PlaneNets[0].Layer, 1);
}

TEST(MiscLayersTest, TheFileEndsInsideALayerBlock) {
  TMiscReading r;
  // Without *END* the text stops with two blocks open. A layer joins the list only at its closing
  // brace, so this one, although named, is never added.
  r.LoadMisc("LAYER DATA\n{\nLAYER 1\n{\nLAYER_NAME Top\nLAYER_TYPE ROUTING\n", false);
  EXPECT_FALSE(r.design.LayersLoaded);
  EXPECT_TRUE(r.design.Layers.empty());  // its closing brace never came
  EXPECT_EQ(r.Errors("End of file was reached before *END* token"), 1u);
  EXPECT_EQ(r.Errors("Error loading information for layer: 1"), 1u);
  EXPECT_TRUE(r.MiscFinished());
}

TEST(MiscSectionTest, OtherBlocksArePassedOverAndASecondMiscHeaderIsASectionOfItsOwn) {
  TMiscReading r;
  // The body carries a *MISC* header of its own, which makes two sections in all, each found and
  // finished once. The dictionary before it has nested braces that must be matched to pass it
  // over.
  r.LoadMisc(R"(ATTRIBUTES DICTIONARY
{
ATTRIBUTE Rules.Fanout
{
TYPE LIST N
}
}

*MISC*      MISCELLANEOUS PARAMETERS

LAYER DATA
{
LAYER 1
{
LAYER_NAME Top
}
})");
  EXPECT_TRUE(r.design.LayersLoaded);
  EXPECT_EQ(LayerNames(r.design), (std::vector<std::string>{"Top"}));
  EXPECT_EQ(r.Events("*MISC* Section Found"), 2u);
  EXPECT_EQ(r.Events("Finished *MISC* section."), 2u);
  EXPECT_TRUE(r.Errors().empty());
}

// Neither the layer nor its data is closed when *PART* comes. The header ends both, and it must
// not be consumed on the way, or the part records would have no section.
TEST(MiscSectionTest, ASectionHeaderInsideABlockEndsIt) {
  TMiscReading r;
  r.LoadMisc("LAYER DATA\n{\nLAYER 1\n{\nLAYER_NAME Top\n*PART*\nR1 RES 100 100 0 0 N\n");
  EXPECT_FALSE(r.design.LayersLoaded);
  EXPECT_TRUE(r.MiscFinished());
  EXPECT_EQ(r.Events("*PART* Section Found"), 1u);  // the dispatcher got its header
}

TEST(MiscSectionTest, ScrambledBlocksAlwaysFinish) {
  // Every loop must end at its brace, the section's end or the file's end, whatever comes in between.
  const std::vector<std::string> vocabulary = {
      "{", "}", "}", "\n", "\n", "LAYER", "DATA", "LAYER_NAME", "LAYER_TYPE", "NET", "LAYER_THICKNESS", "1", "40",
      "-7", "x", "2.5", "RULES_SECTION", "NET_CLASS", "GROUP", "CONNECTION", "DESIGN", "RULES", "RULE_SET", "DIF_PAIR",
      "FOR", "AGAINST", ":", "DEFAULT", "CLEARANCE_RULE", "ROUTE_RULE", "HIGH_SPEED_RULE", "VALID_LAYER",
      "VALID_VIA_TYPE", "TRACK_TO_TRACK", "MIN_LENGTH", "GAP", "CAM_SECTION", "CAM_DOC_LIST", "CAM_DOC_NAME",
      "DOC_LAYER_NUMBERS", "DOC_PAD_OVERSIZE", "DOC_PLOT_TYPE", "CAM_APERTURE_TABLE", "*MISC*"};
  // A failing seed is printed and can be run again. The generator's sequence is set by the C++
  // standard but the distribution's is not, so another standard library may build other bodies
  // from the same seeds.
  for (const unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<size_t> pick(0, vocabulary.size() - 1);
    std::string body;
    for (int i = 0; i < 3000; ++i) {
      const std::string& token = vocabulary[pick(random)];
      // A blank after each word keeps neighbours from joining into one token; line breaks go in
      // bare.
      body += token == "\n" ? token : token + " ";
    }
    for (const bool withEnd : {true, false}) {
      TMiscReading r;
      r.LoadMisc(body, withEnd);
      // At least one and not exactly one, because the vocabulary contains *MISC* and each further
      // header starts another section. A loop that fails to end shows as a test that hangs.
      EXPECT_GE(r.Events("Finished *MISC* section."), 1u) << seed;
      EXPECT_EQ(r.Errors("End of file was reached before *END* token"), withEnd ? 0u : 1u) << seed;
    }
  }
}

}  // namespace
}  // namespace kestrane::test
