// The layer numbers the reader meets are taken against the model's layer space: in the space of 30 that
// every format read so far has, the answers of the other reader tests; in a wider space (the 250-layer
// mode) the numbers above 30 are the layers they are there.

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include "padsreader/MiscTestSupport.h"
#include "padsreader/ReaderTestSupport.h"

namespace kestrane {
namespace {

using test::Crlf;

// A PowerPCB V3.5 reading whose layer space is set as the header of its format would set it.
struct TSpaceReading : test::TReading {
  explicit TSpaceReading(int32_t highest) {
    SetPowerPcb(3, 5);
    model.Board.LayerSpace = TPadsLayerSpace(highest);
  }
  size_t ErrorsStartingWith(std::string_view prefix) const {
    size_t n = 0;
    for (const std::string& e : Errors()) n += e.starts_with(prefix) ? 1 : 0;
    return n;
  }
};

struct LayerNumberCase {
  int32_t highest;        // the layer space
  int32_t number;         // the layer number written in the file
  bool layer;             // a CAM document and a routing rule's valid layers record it
  bool inner;             // a solid pad on it makes the design one with inner pads
  int32_t maxLayer;       // MaxLayer after a route corner on it (from 2)
  const char* ruleLayer;  // a rule's layer scope: the number, "" for all layers, none when out of range

  friend void PrintTo(const LayerNumberCase& c, std::ostream* os) {
    *os << "layer " << c.number << " of " << c.highest;
  }
};

class LayerNumberTest : public ::testing::TestWithParam<LayerNumberCase> {};

TEST_P(LayerNumberTest, PadsCornersRulesAndCamDocumentsFollowTheSpace) {
  const LayerNumberCase& c = GetParam();
  const std::string n = std::to_string(c.number);

  TSpaceReading decal(c.highest);
  decal.Sections(Crlf({"*PARTDECAL*  ITEMS", "DP I 0 0 0 0 1", "PAD 0 1", n + " 60 R", "*END*"}));
  ASSERT_NE(decal.model.Board.FindDecal("DP"), nullptr);
  EXPECT_EQ(decal.model.HasInnerPads, c.inner ? 1 : 0);

  TSpaceReading route(c.highest);
  for (const char* part : {"U1", "U2"})
    route.model.Board.Parts.AddPadsItemObject(part, std::make_unique<TPadsPart>(&route.model.Board));
  route.Sections(Crlf({"*ROUTE*", "", "*SIGNAL* GND 12 0", "U1.1 U2.3", "0 0 1 12 0", "100 0 " + n + " 12 0",
                       "*END*"}));
  ASSERT_NE(route.model.Board.FindSignal("GND"), nullptr);
  EXPECT_EQ(route.model.Board.MaxLayer, c.maxLayer);

  TSpaceReading misc(c.highest);
  misc.Sections(Crlf(
      "*MISC*      MISCELLANEOUS PARAMETERS\n"
      "RULES_SECTION MILS\n{\nNET_CLASS DATA\n{\n}\nGROUP DATA\n{\n}\nDESIGN RULES\n{\n"
      "RULE_SET L\n{\nFOR :\n{\nDEFAULT :\n}\nAGAINST :\n{\nDEFAULT :\n}\nLAYER " + n + "\n"
      "ROUTE_RULE :\n{\nVALID_LAYER " + n + "\n}\n}\n}\n}\n"
      "CAM_SECTION\n{\nCAM_DOC_LIST\n{\nCAM_DOC_NAME Doc\n{\nDOC_LAYER_NUMBERS " + n + "\n}\n}\n}\n"
      "*END*\n"));
  ASSERT_EQ(misc.model.Rules.Rules.Count(), 1);
  const TPadsRule& rule = *misc.model.Rules.Rules.Get(0);
  EXPECT_EQ(rule.Routing.IsValidLayer(c.number), c.layer);
  const bool ruleLayerKept = c.ruleLayer != nullptr;
  EXPECT_EQ(rule.LayerScope.Kind, ruleLayerKept ? TPadsScope::Layer : TPadsScope::Default);
  EXPECT_EQ(rule.LayerScope.Text, ruleLayerKept ? c.ruleLayer : "");
  // Out of range once for the scope and once for the valid layer.
  EXPECT_EQ(misc.ErrorsStartingWith("Layer information out of range for ruleset :L in line: "),
            ruleLayerKept ? 0u : 2u);
  const TPADSCamDocument* document = misc.model.CamSection.Documents.Find("Doc");
  ASSERT_NE(document, nullptr);
  EXPECT_EQ(document->IncludesLayer(c.number), c.layer);
}

INSTANTIATE_TEST_SUITE_P(
    Spaces, LayerNumberTest,
    ::testing::Values(LayerNumberCase{30, 0, false, false, 2, ""}, LayerNumberCase{30, 1, true, true, 2, "1"},
                      LayerNumberCase{30, 29, true, true, 29, "29"}, LayerNumberCase{30, 30, true, false, 30, "30"},
                      LayerNumberCase{30, 31, false, false, 2, ""}, LayerNumberCase{30, 32, false, false, 2, nullptr},
                      LayerNumberCase{250, 30, true, true, 30, "30"}, LayerNumberCase{250, 31, true, true, 31, "31"},
                      LayerNumberCase{250, 249, true, true, 249, "249"},
                      LayerNumberCase{250, 250, true, false, 250, "250"},
                      LayerNumberCase{250, 251, false, false, 2, ""},
                      LayerNumberCase{250, 252, false, false, 2, nullptr}),
    [](const ::testing::TestParamInfo<LayerNumberCase>& info) {
      return "Space" + std::to_string(info.param.highest) + "Layer" + std::to_string(info.param.number);
    });

}  // namespace
}  // namespace kestrane
