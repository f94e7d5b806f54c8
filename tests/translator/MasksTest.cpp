// Mask expansions: board-wide rules from the CAM documents' pad oversizes, and the expansions or tenting
// of single pads and vias from their stacks' mask-layer pads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pcb/PcbclassBase.h"
#include "translator/RulesTestSupport.h"

namespace kestrane::test {
namespace {

using Strings = std::vector<std::string>;

// A CAM document of the plot type for one layer with its oversize in basic units.
std::string CamDocument(const std::string& name, const char* plotType, int layer, int oversize) {
  return "CAM_DOC_NAME " + name + "\n{\nDOC_PLOT_TYPE " + plotType + "\nDOC_DEVICE_TYPE PHOTO\nDOC_LAYER_NUMBERS " +
         std::to_string(layer) + "\nDOC_PAD_OVERSIZE " + std::to_string(oversize) + "\n}\n";
}

// Without layer definitions the solder masks are layers 21 and 28, the paste masks 23 and 22.
std::string CamFile(const std::string& documents, bool withRule = true) {
  std::string rule =
      withRule ? "RULE_SET (1)\n{\nFOR :\n{\nDEFAULT :\n}\nAGAINST :\n{\nDEFAULT :\n}\nLAYER 0\nHIGH_SPEED_RULE :\n{\n}\n}\n"
               : "";
  return "!PADS-POWERPCB-V3.0-MILS! DESIGN DATABASE ASCII FILE 1.0\n*PCB*\nUNITS 0\n*MISC*\nCAM_SECTION\n{\n"
         "CAM_DOC_LIST\n{\n" +
         documents +
         "}\n}\nRULES_SECTION MILS\n{\nNET_CLASS DATA\n{\n}\nGROUP DATA\n{\n}\nDESIGN RULES\n{\n" + rule +
         "}\n}\n*END*\n";
}

struct CamCase {
  const char* what;
  std::string documents;
  Strings expected;  // the mask rules made
};

class CamMaskRulesTest : public RulesTest, public ::testing::WithParamInterface<CamCase> {};

TEST_P(CamMaskRulesTest, OversizesHalvedToWholeMils) {
  LoadText(CamFile(GetParam().documents));
  RunRules();
  EXPECT_EQ(HostRulesNamed("from CAM settings"), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CamMaskRulesTest,
    ::testing::Values(
        // 152400 basic units are 4 mil: 2 mil a side. 95250 are 2.5 mil: 1.25 a side, a whole 1 mil.
        CamCase{"solder and top paste",
                CamDocument("SM", "SOLDER_MASK", 21, 152400) + CamDocument("PT", "PASTE_MASK", 23, 95250),
                {"Solder Mask Expansion | Solder Mask Expansion from CAM settings | [board] | [] | expansion 20000",
                 "Paste Mask Expansion | Paste Mask Expansion from CAM settings | [layer 1] | [] | expansion 10000"}},
        CamCase{"top paste only", CamDocument("PT", "PASTE_MASK", 23, 152400),
                {"Paste Mask Expansion | Paste Mask Expansion from CAM settings | [layer 1] | [] | expansion 20000"}},
        CamCase{"bottom paste only", CamDocument("PB", "PASTE_MASK", 22, 76200),
                {"Paste Mask Expansion | Paste Mask Expansion from CAM settings | [layer 32] | [] | expansion 10000"}},
        CamCase{"equal paste on both sides",
                CamDocument("PT", "PASTE_MASK", 23, 152400) + CamDocument("PB", "PASTE_MASK", 22, 152400),
                {"Paste Mask Expansion | Paste Mask Expansion from CAM settings | [board] | [] | expansion 20000"}},
        CamCase{"different paste on the two sides",
                CamDocument("PT", "PASTE_MASK", 23, 76200) + CamDocument("PB", "PASTE_MASK", 22, 152400),
                {"Paste Mask Expansion | Paste Mask Expansion from CAM settings | [layer 1] | [] | expansion 10000",
                 "Paste Mask Expansion | Paste Mask Expansion from CAM settings_2 | [layer 32] | [] | expansion "
                 "20000"}},
        // Under half a mil a side: nothing.
        CamCase{"a small solder oversize", CamDocument("SM", "SOLDER_MASK", 28, 30000), {}}),
    [](const ::testing::TestParamInfo<CamCase>& info) {
      std::string name;
      for (const char c : std::string(info.param.what)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

// ---- 250-layer files -------------------------------------------------------------------------------

// A layer definition block of a 250-layer file.
std::string LayerDefinition(int number, const std::string& name, const std::string& type,
                            const std::string& solderMask = "", const std::string& pasteMask = "") {
  std::string text = "LAYER " + std::to_string(number) + "\n{\nLAYER_NAME " + name + "\nLAYER_TYPE " + type + "\n";
  if (!pasteMask.empty()) text += "ASSOCIATED_PASTE_MASK " + pasteMask + "\n";
  if (!solderMask.empty()) text += "ASSOCIATED_SOLDER_MASK " + solderMask + "\nCOMPONENT Y\n";
  text += "COLORS :\n{\nROUTE 3\n}\n}\n";
  return text;
}

// A document as the 250-layer mode writes it: the electrical layer, the mask layer, zeros to thirty.
std::string WideCamDocument(const std::string& name, const char* plotType, int electrical, int mask,
                            int oversize) {
  std::string numbers = std::to_string(electrical) + " " + std::to_string(mask);
  for (int i = 2; i < 30; ++i) numbers += " 0";
  return "CAM_DOC_NAME " + name + "\n{\nDOC_PLOT_TYPE " + plotType + "\nDOC_DEVICE_TYPE Photo\nDOC_LAYER_NUMBERS " +
         numbers + "\nDOC_PAD_OVERSIZE " + std::to_string(oversize) + "\n}\n";
}

// The masks of the two component layers are named by their definitions: the top solder mask is the
// definition named `topSolderMask`, wherever it stands.
std::string WideCamFile(const std::string& topSolderMask, const std::string& documents) {
  return "!PADS-POWERPCB-V9.5-BASIC-250L! DESIGN DATABASE ASCII FILE 1.0\n*PCB*\n*MISC*\nLAYER DATA\n{\n"
         "LAYER 0\n{\nLAYER_THICKNESS 0\nDIELECTRIC 3.300000\n}\n" +
         LayerDefinition(1, "Top", "ROUTING", topSolderMask, "Paste Mask Top") +
         LayerDefinition(2, "Bottom", "ROUTING", "Solder Mask Bottom", "Paste Mask Bottom") +
         LayerDefinition(21, "Layer_21", "UNASSIGNED") + LayerDefinition(121, "Solder Mask Top", "SOLDER_MASK") +
         LayerDefinition(122, "Paste Mask Bottom", "PASTE_MASK") + LayerDefinition(123, "Paste Mask Top", "PASTE_MASK") +
         LayerDefinition(128, "Solder Mask Bottom", "SOLDER_MASK") + LayerDefinition(140, "Mask Film Top", "SOLDER_MASK") +
         "}\nCAM_SECTION PARENT\n{\nCAM_VERSION V2007.0\nCAM_DOC_LIST PARENT\n{\n" + documents +
         "}\n}\nRULES_SECTION PARENT\n{\nNET_CLASS DATA\nGROUP DATA\nDESIGN RULES\n{\nRULE_SET (1)\n{\nFOR :\n{\n"
         "DEFAULT :\n}\nAGAINST :\n{\nDEFAULT :\n}\nLAYER 0\nHIGH_SPEED_RULE :\n{\n}\n}\n}\n}\n*END*\n";
}

struct WideCamCase {
  const char* what;
  std::string file;
  Strings expected;
};

class WideCamMaskRulesTest : public RulesTest, public ::testing::WithParamInterface<WideCamCase> {};

TEST_P(WideCamMaskRulesTest, MaskLayersAreTheDefinitionsTheComponentLayersName) {
  LoadText(GetParam().file);
  ASSERT_TRUE(design_.LayersLoaded);
  RunRules();
  EXPECT_EQ(HostRulesNamed("from CAM settings"), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WideCamMaskRulesTest,
    ::testing::Values(
        // 152400 basic units are 4 mil, 2 mil a side; 76200 are 1 mil a side.
        WideCamCase{"masks at 121 and 128",
                    WideCamFile("Solder Mask Top", WideCamDocument("Solder_Mask_Top", "Solder_Mask", 1, 121, 152400) +
                                                       WideCamDocument("Paste_Mask_Top", "Paste_Mask", 1, 123, 76200)),
                    {"Solder Mask Expansion | Solder Mask Expansion from CAM settings | [board] | [] | expansion 20000",
                     "Paste Mask Expansion | Paste Mask Expansion from CAM settings | [layer 1] | [] | expansion "
                     "10000"}},
        WideCamCase{"bottom masks only",
                    WideCamFile("Solder Mask Top", WideCamDocument("Solder_Mask_Bottom", "Solder_Mask", 2, 128, 76200) +
                                                       WideCamDocument("Paste_Mask_Bottom", "Paste_Mask", 2, 122, 152400)),
                    {"Solder Mask Expansion | Solder Mask Expansion from CAM settings | [board] | [] | expansion 10000",
                     "Paste Mask Expansion | Paste Mask Expansion from CAM settings | [layer 32] | [] | expansion "
                     "20000"}},
        // The 30-layer mode's number of the top solder mask is another layer here.
        WideCamCase{"the older number of the mask", WideCamFile("Solder Mask Top", WideCamDocument("SM", "Solder_Mask", 1, 21, 152400)),
                    {}},
        // The top component layer names another definition as its mask: that one counts, not 121.
        WideCamCase{"a mask elsewhere",
                    WideCamFile("Mask Film Top", WideCamDocument("SM", "Solder_Mask", 1, 140, 152400) +
                                                     WideCamDocument("Old", "Solder_Mask", 1, 121, 304800)),
                    {"Solder Mask Expansion | Solder Mask Expansion from CAM settings | [board] | [] | expansion "
                     "20000"}}),
    [](const ::testing::TestParamInfo<WideCamCase>& info) {
      std::string name;
      for (const char c : std::string(info.param.what)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

const std::string kBothOversizes =
    CamDocument("SM", "SOLDER_MASK", 21, 152400) + CamDocument("PT", "PASTE_MASK", 23, 95250);

TEST_F(RulesTest, CamOversizesReplaceTheHostMaskRules) {
  LoadText(CamFile(kBothOversizes));
  RunRules();
  EXPECT_TRUE(HostRulesNamed("SolderMaskExpansion").empty());
  EXPECT_TRUE(HostRulesNamed("PasteMaskExpansion").empty());
}

TEST_F(RulesTest, ADesignWithoutRulesMakesNoCamMaskRule) {
  LoadText(CamFile(kBothOversizes, false));
  const Strings before = HostRules();
  RunRules();
  EXPECT_EQ(HostRules(), before);
}

// ---- Pads and vias --------------------------------------------------------------------------------

// A host pad on the board with the sizes given, as the pad stage leaves it.
TPcbPad HostPad(int32_t board, Coord xSize, Coord ySize) {
  TPcbPad pad(pcbapi::PcbApi_CreateObject(kPadObject));
  pad.Update(ReadFromHost);
  pad.TopXSize = pad.BotXSize = pad.MidXSize = xSize;
  pad.TopYSize = pad.BotYSize = pad.MidYSize = ySize;
  pad.Layer = kTopLayer;
  pad.Update(WriteToHost);
  pcbapi::PcbApi_AddObjectToContainer(board, pad.Handle);
  return pad;
}

// What the host holds for the pad or via: its two mask expansions with their modes, and its tenting.
std::string MaskState(int32_t handle) {
  TPcbPadCache cache;
  cache.Update(ReadFromHost, handle);
  uint16_t bits = 0;
  pcbapi::PcbApi_GetObjectBitField3(ReadFromHost, handle, &bits);
  return "paste " + std::to_string(cache.PasteMaskExpansion) + "/" + std::to_string(cache.PasteMaskExpansionMode) +
         " solder " + std::to_string(cache.SolderMaskExpansion) + "/" + std::to_string(cache.SolderMaskExpansionMode) +
         ((bits & (kTopTentingBit | kBottomTentingBit)) != 0 ? " tented" : "");
}

struct PadMaskCase {
  const char* what;
  std::vector<TPadSpec> pads;
  Coord hostSize;
  std::string state;
  Strings events;
};

class PadMasksTest : public RulesTest, public ::testing::WithParamInterface<PadMaskCase> {
 protected:
  void SetUp() override {
    RulesTest::SetUp();
    LoadText(CamFile(""));
  }
};

TEST_P(PadMasksTest, ExpansionsOrTenting) {
  const PadMaskCase& c = GetParam();
  const std::string untouched = MaskState(HostPad(board_, c.hostSize, c.hostSize).Handle);
  TPcbPad pad = HostPad(board_, c.hostSize, c.hostSize);
  const auto stack = MakeStack(&design_.Board, c.pads);
  ApplyPadMasks(*translator_, pad, *stack, "U1.1");
  EXPECT_EQ(MaskState(pad.Handle), c.state.empty() ? untouched : c.state);
  Strings events;
  for (const std::string& e : Imports(MessageKind::ImportEvent))
    if (e.find("pad : ") != std::string::npos) events.push_back(e);
  EXPECT_EQ(events, c.events);
}

constexpr int32_t kTopSolderMask = 21, kTopPasteMask = 23;

INSTANTIATE_TEST_SUITE_P(
    Cases, PadMasksTest,
    ::testing::Values(
        // A 20 mil pad whose mask is 10 mil smaller: 5 mil less a side.
        PadMaskCase{"solder shrinks",
                    {{PadsLayer::StackTop, 20}, {kTopSolderMask, 10}},
                    200000,
                    "paste 0/0 solder -50000/2",
                    {"Changed 'Solder Mask Expansion' attribute for pad : U1.1. @3"}},
        // 40 mil smaller: the 20 mil a side close the 20 mil pad.
        PadMaskCase{"solder closes the pad",
                    {{PadsLayer::StackTop, 20}, {kTopSolderMask, -20}},
                    200000,
                    "paste 0/0 solder 40000/0 tented",  // the host's own expansion stays
                    {"Tented pad : U1.1. @3"}},
        PadMaskCase{"solder grows",
                    {{PadsLayer::StackTop, 20}, {kTopSolderMask, 26}},
                    200000,
                    "paste 0/0 solder 30000/2",
                    {"Changed 'Solder Mask Expansion' attribute for pad : U1.1. @3"}},
        // A surface pad with a paste pad 4 mil larger: 2 mil a side.
        PadMaskCase{"paste",
                    {{PadsLayer::StackTop, 20}, {kTopPasteMask, 24}},
                    200000,
                    "paste 20000/2 solder 40000/0",
                    {"Changed 'Paste Mask Expansion' attribute for pad : U1.1. @3"}},
        PadMaskCase{"no mask pads", {{PadsLayer::StackTop, 20}}, 200000, "", {}}),
    [](const ::testing::TestParamInfo<PadMaskCase>& info) {
      std::string name;
      for (const char c : std::string(info.param.what)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

TEST_F(RulesTest, ViaMasksFromTheViaDefinition) {
  LoadText(CamFile(""));
  const auto addVia = [this](double x) {
    TPcbVia via(pcbapi::PcbApi_CreateObject(kViaObject));
    via.Update(ReadFromHost);
    via.Size = 400000;
    via.X = translator_->ConvertX(x);
    via.Y = translator_->ConvertY(50);
    via.Update(WriteToHost);
    pcbapi::PcbApi_AddObjectToContainer(board_, via.Handle);
    return via;
  };
  // A 40 mil via whose mask pad is 10 mil smaller, and one whose mask shrinks by 80 mil a side.
  const auto shrinking = MakeStack<TPadsVia>(
      &design_.Board, {{PadsLayer::StackTop, 40}, {PadsLayer::StackBottom, 40}, {kTopSolderMask, 30}});
  const auto closing = MakeStack<TPadsVia>(
      &design_.Board, {{PadsLayer::StackTop, 40}, {PadsLayer::StackBottom, 40}, {kTopSolderMask, -120}});
  TPcbVia first = addVia(100);
  TPcbVia second = addVia(200);
  ApplyViaMask(*translator_, first, *shrinking);
  ApplyViaMask(*translator_, second, *closing);
  EXPECT_EQ(MaskState(first.Handle), "paste 0/0 solder -50000/2");
  EXPECT_NE(MaskState(second.Handle).find("tented"), std::string::npos);
  EXPECT_TRUE(HasImport(MessageKind::ImportEvent,
                        "Changed 'Solder Mask Expansion' attribute for via at: 100mil; 50mil) . @3"));
  EXPECT_TRUE(HasImport(MessageKind::ImportEvent, "Tented via at: 200mil; 50mil) . @3"));
}

}  // namespace
}  // namespace kestrane::test
