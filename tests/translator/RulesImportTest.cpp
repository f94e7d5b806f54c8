// The rules work inside a whole import: the pad and via stages give each pad and via the mask openings of
// its stack, the rules stage the board-wide mask rules of the CAM documents, and the board file shows them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "pcb/PcbclassBase.h"
#include "support/Process.h"
#include "translator/RulesTestSupport.h"

namespace kestrane::test {
namespace {

using Strings = std::vector<std::string>;

// With and without the file's one design rule: the masks of pads and vias do not depend on rules.
class RulesImportTest : public RulesTest, public ::testing::WithParamInterface<bool> {
 protected:
  // What the host holds for a pad or via: its two mask expansions with their modes, and its tenting.
  static std::string MaskState(int32_t handle) {
    TPcbPadCache cache;
    cache.Update(ReadFromHost, handle);
    uint16_t bits = 0;
    pcbapi::PcbApi_GetObjectBitField3(ReadFromHost, handle, &bits);
    return "paste " + std::to_string(cache.PasteMaskExpansion) + "/" + std::to_string(cache.PasteMaskExpansionMode) +
           " solder " + std::to_string(cache.SolderMaskExpansion) + "/" +
           std::to_string(cache.SolderMaskExpansionMode) +
           ((bits & (kTopTentingBit | kBottomTentingBit)) != 0 ? " tented" : "");
  }
  // The events about mask attributes and tenting, in the order of the import.
  Strings MaskEvents() const {
    Strings out;
    for (const std::string& e : Imports(MessageKind::ImportEvent))
      if (e.find("Mask Expansion' attribute") != std::string::npos || e.rfind("Tented ", 0) == 0)
        out.push_back(e);
    return out;
  }
};

TEST_P(RulesImportTest, PadsAndViasTakeTheMasksOfTheirStacks) {
  const bool withRules = GetParam();
  std::string text = ReadFile(TestData("translator/rules_masks.asc"));
  if (!withRules) {
    const size_t from = text.find("RULE_SET (1)"), to = text.find("}\n}\n\n*END*");
    ASSERT_LT(from, to);
    text.erase(from, to - from);
  }
  LoadText(text);
  ASSERT_EQ(design_.HasClearanceRules != 0, withRules);
  ASSERT_TRUE(TranslateWithDialog(design_));

  const std::vector<harnix::Handle> components = harnix::BoardObjects(board_, kComponentObject);
  ASSERT_EQ(components.size(), 1u);
  Strings pads;
  for (const harnix::Handle h : harnix::ComponentChildren(components[0]))
    if (harnix::ObjectKind(h) == kPadObject) pads.push_back(MaskState(h));
  // The untouched pad shows what the host gives a new pad.
  ASSERT_EQ(pads.size(), 3u);
  const std::string hostDefault = pads[2];
  EXPECT_EQ(pads, (Strings{
                      // 20 mil pad, paste pad 24 and solder pad 10: 2 mil more paste, 5 mil less mask a side.
                      "paste 20000/2 solder -50000/2",
                      // A solder pad 40 mil smaller than the 20 mil pad closes it: tented, the host's own
                      // expansions stay.
                      hostDefault + " tented",
                      hostDefault,
                  }));
  EXPECT_EQ(hostDefault.find("/2"), std::string::npos);

  const std::vector<harnix::Handle> vias = harnix::BoardObjects(board_, kViaObject);
  ASSERT_EQ(vias.size(), 1u);
  EXPECT_NE(MaskState(vias[0]).find(" tented"), std::string::npos);

  EXPECT_EQ(MaskEvents(), (Strings{"Changed 'Paste Mask Expansion' attribute for pad : U1.1. @3",
                                   "Changed 'Solder Mask Expansion' attribute for pad : U1.1. @3",
                                   "Tented pad : U1.2. @3", "Tented via at: 100mil; 300mil) . @3"}));

  // The CAM documents: 4 mil of solder oversize, 2.5 mil of paste on top only; they are part of the
  // rules, made only for a design that has some.
  const Strings camRules = {
      "Solder Mask Expansion | Solder Mask Expansion from CAM settings | [board] | [] | expansion 20000",
      "Paste Mask Expansion | Paste Mask Expansion from CAM settings | [layer 1] | [] | expansion 10000"};
  EXPECT_EQ(HostRulesNamed("from CAM settings"), withRules ? camRules : Strings{});
}

INSTANTIATE_TEST_SUITE_P(Rules, RulesImportTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "WithRules" : "WithoutRules";
                         });

}  // namespace
}  // namespace kestrane::test
