#include <gtest/gtest.h>

#include <cfenv>
#include <string>

#include "report/CoordinateText.h"
#include "pcb/Pcbtypes.h"

namespace kestrane {
namespace {

struct LayerRow {
  int layer;
  const char* display;
  const char* identifier;
};

// Every fixed layer and both ends of every numbered range.
const LayerRow kLayerRows[] = {
    {0, "Any Layer", "NoLayer"},
    {1, "Top Layer", "TopLayer"},
    {2, "Mid Layer 1", "MidLayer1"},
    {11, "Mid Layer 10", "MidLayer10"},
    {31, "Mid Layer 30", "MidLayer30"},
    {32, "Bottom Layer", "BottomLayer"},
    {33, "Top Overlay", "TopOverlay"},
    {34, "Bottom Overlay", "BottomOverlay"},
    {35, "Top Paste", "TopPaste"},
    {36, "Bottom Paste", "BottomPaste"},
    {37, "Top Solder Mask", "TopSolder"},
    {38, "Bottom Solder Mask", "BottomSolder"},
    {39, "Internal Plane 1", "InternalPlane1"},
    {54, "Internal Plane 16", "InternalPlane16"},
    {55, "Drill Guide", "DrillGuide"},
    {56, "Keep Out Layer", "KeepOutLayer"},
    {57, "Mechanical Layer 1", "Mechanical1"},
    {72, "Mechanical Layer 16", "Mechanical16"},
    {73, "Drill Drawing", "DrillDrawing"},
    {74, "Multi Layer", "MultiLayer"},
    {75, "Connect Layer", "ConnectLayer"},
    {76, "BackGround", "BackGroundLayer"},
    {77, "DRC Errors", "DRCErrorLayer"},
    {78, "Highlight Layer", "HighlightLayer"},
    {79, "Grid Color 1", "GridColor1"},
    {80, "Grid Color 10", "GridColor10"},
    {81, "Pad Hole Layer", "PadHoleLayer"},
    {82, "Via Hole Layer", "ViaHoleLayer"},
};

TEST(LayerCatalogue, NamesBothWays) {
  for (const LayerRow& row : kLayerRows) {
    auto const layer = static_cast<PcbLayer>(row.layer);
    EXPECT_EQ(LayerDisplayName(layer), row.display) << row.layer;
    EXPECT_EQ(LayerIdentifier(layer), row.identifier) << row.layer;
    if (row.layer != 0) {
      EXPECT_EQ(LayerFromName(row.display), layer) << row.display;
    }
  }
  // Every layer is found again by its display name and every name is distinct.
  for (int layer = 1; layer <= 82; ++layer) {
    std::string const name = LayerDisplayName(static_cast<PcbLayer>(layer));
    ASSERT_FALSE(name.empty()) << layer;
    EXPECT_EQ(LayerFromName(name), layer) << name;
    EXPECT_EQ(LayerIdentifier(static_cast<PcbLayer>(layer)).find(' '), std::string::npos) << layer;
  }
  EXPECT_EQ(LayerDisplayName(83), "");
  EXPECT_EQ(LayerDisplayName(255), "");
  EXPECT_EQ(LayerIdentifier(83), "");
}

TEST(LayerCatalogue, LayerFromNameCases) {
  struct Case {
    const char* name;
    int layer;
  };
  const Case cases[] = {
      {"Top Layer", 1},       {"tOP lAYER", 1},         {"TOP LAYER", 1},
      {" Top Layer", 0},      {"Top Layer ", 0},        {"TopLayer", 0},
      {"Mid Layer 30", 31},   {"Mid Layer 31", 0},      {"Mid Layer 01", 0},
      {"background", 76},     {"BackGroundLayer", 0},   {"Any Layer", 0},
      {"", 0},                {"Internal Plane 16", 54}, {"mechanical layer 16", 72},
      {"Top Solder Mask", 37}, {"TopSolder", 0},        {"Via Hole Layer", 82},
  };
  for (const Case& c : cases) EXPECT_EQ(LayerFromName(c.name), c.layer) << '"' << c.name << '"';
}

TEST(LayerCatalogue, LayerSets) {
  EXPECT_FALSE(IsSignalLayer(0));
  EXPECT_TRUE(IsSignalLayer(1));
  EXPECT_TRUE(IsSignalLayer(32));
  EXPECT_FALSE(IsSignalLayer(33));
  EXPECT_FALSE(IsInternalPlaneLayer(38));
  EXPECT_TRUE(IsInternalPlaneLayer(39));
  EXPECT_TRUE(IsInternalPlaneLayer(54));
  EXPECT_FALSE(IsInternalPlaneLayer(55));
}

// Values chosen so that the scaled value is exactly halfway: halves go to the even neighbour.
TEST(Units, TextsAndHalfEvenRounding) {
  struct Case {
    Coord c;
    const char* mil;
    const char* mm;
  };
  const Case cases[] = {
      {125000, "12.5mil", "0.3175mm"},
      {100000, "10mil", "0.254mm"},
      {1000000, "100mil", "2.54mm"},
      {0, "0mil", "0mm"},
      {393701, "39.37mil", "1mm"},
      {-125000, "-12.5mil", "-0.3175mm"},
      {5, "0mil", "0.00001mm"},          // 0.0005 mil: the half goes down to 0
      {25, "0.002mil", "0.00006mm"},     // 0.0025 mil: down to 0.002
      {35, "0.004mil", "0.00009mm"},     // 0.0035 mil: up to 0.004
      {-25, "-0.002mil", "-0.00006mm"},
      {750, "0.075mil", "0.0019mm"},     // 0.001905 mm: down to 0.00190
      {1250, "0.125mil", "0.00318mm"},   // 0.003175 mm: up to 0.00318
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CoordToMilText(c.c), c.mil) << c.c;
    EXPECT_EQ(CoordToMmText(c.c), c.mm) << c.c;
    EXPECT_EQ(CoordToUnitText(c.c, true), c.mil);
    EXPECT_EQ(CoordToUnitText(c.c, false), c.mm);
  }
  EXPECT_DOUBLE_EQ(CoordToMils(125000), 12.5);
  EXPECT_DOUBLE_EQ(CoordToMillimetres(393701), 1.0);

  EXPECT_EQ(MilsToCoord(12.5), 125000);
  EXPECT_EQ(MilsToCoord(0.00005), 0);    // 0.5
  EXPECT_EQ(MilsToCoord(0.00025), 2);    // 2.5
  EXPECT_EQ(MilsToCoord(0.00035), 4);    // 3.5
  EXPECT_EQ(MilsToCoord(-0.00025), -2);  // -2.5
  EXPECT_EQ(MilsToCoord(1e12), INT32_MAX);
  EXPECT_EQ(MilsToCoord(-1e12), INT32_MIN);
  EXPECT_DOUBLE_EQ(DegreesToRadians(180.0), 3.14159265358979323846);
}

TEST(Units, RoundingDoesNotDependOnTheCallersRoundingMode) {
  int const saved = std::fegetround();
  std::fesetround(FE_UPWARD);
  EXPECT_EQ(MilsToCoord(0.00025), 2);
  EXPECT_EQ(CoordToMilText(5), "0mil");
  EXPECT_EQ(std::fegetround(), FE_UPWARD);  // and the caller's mode is given back
  std::fesetround(saved);
}

}  // namespace
}  // namespace kestrane
