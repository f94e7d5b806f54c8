#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "padsmodel/PadsPlaced.h"
#include "pcb/PcbclassBase.h"
#include "support/Formats.h"
#include "support/LayerDesigns.h"
#include "translator/TranslatorTestSupport.h"

namespace kestrane {
namespace {

using test::TranslatorTest;

TPadsFileStructure& InUnits(TPadsFileStructure& design, uint8_t units) {
  design.FileUnits = units;
  design.SetUnits(units);
  design.OriginX = 0;
  design.OriginY = 0;
  return design;
}

TEST(HasUnsupportedCharacters, OnlyPrintableAsciiPasses) {
  const std::pair<std::string, bool> table[] = {
      {"", false}, {"GND", false}, {"A B~!", false}, {"tab\there", true},
      {"del\x7f", true}, {"caf\xc3\xa9", true}, {std::string("nul\0x", 5), true}};
  for (const auto& [text, bad] : table) EXPECT_EQ(TPadsTranslator::HasUnsupportedCharacters(text), bad) << text;
}

// ---- Conversion ----------------------------------------------------------------------------------

struct LengthCase {
  const char* name;
  uint8_t units;
  double value;
  Coord expected;
};

class ConvertLengthByUnits : public TranslatorTest, public ::testing::WithParamInterface<LengthCase> {};

TEST_P(ConvertLengthByUnits, RoundsToNearestCoord) {
  TPadsFileStructure design;
  Attach(InUnits(design, GetParam().units));
  EXPECT_EQ(translator_->ConvertLength(GetParam().value), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Units, ConvertLengthByUnits,
    ::testing::Values(LengthCase{"MetricOneMillimetre", 2, 1.0, 393701}, LengthCase{"MetricNegative", 2, -2.0, -787402},
                      LengthCase{"MilsTwelveAndAHalf", 1, 12.5, 125000}, LengthCase{"InchesOne", 3, 1.0, 10000000},
                      LengthCase{"BasicOneIsZero", 0, 1.0, 0}, LengthCase{"BasicTwoIsOne", 0, 2.0, 1},
                      LengthCase{"BasicOneMil", 0, 38100.0, 10000}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TranslatorTest, HalvesRoundToEven) {
  TPadsFileStructure design;
  Attach(InUnits(design, 1));
  translator_->Factor = 1.0;
  const std::pair<double, Coord> table[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2}, {2.5001, 3}};
  for (const auto& [value, expected] : table) EXPECT_EQ(translator_->ConvertLength(value), expected) << value;
}

TEST_F(TranslatorTest, RoundingHoldsUpToTheEdgesOfTheCoordRange) {
  TPadsFileStructure design;
  Attach(InUnits(design, 1));
  translator_->Factor = 1.0;
  constexpr Coord kMax = std::numeric_limits<Coord>::max(), kMin = std::numeric_limits<Coord>::min();
  struct Case {
    double value;
    Coord expected;
    bool clamped;
  };
  const Case table[] = {{0.49999999999999994, 0, false}, {-0.49999999999999994, 0, false}, {1e-300, 0, false},
                        {-0.0, 0, false},                 {1000000.5, 1000000, false},      {1000001.5, 1000002, false},
                        {-1000000.5, -1000000, false},    {2147483646.5, 2147483646, false}, {2147483647.4, kMax, false},
                        {2147483647.5, kMax, true},       {-2147483648.4, kMin, false},      {-2147483648.5, kMin, true},
                        {-2147483647.5, -2147483648, false}};
  for (const Case& c : table) {
    const int64_t before = translator_->ClampedValues;
    EXPECT_EQ(translator_->ConvertLength(c.value), c.expected) << c.value;
    EXPECT_EQ(translator_->ClampedValues - before, c.clamped ? 1 : 0) << c.value;
  }
}

TEST_F(TranslatorTest, OriginAndValueAreAddedBeforeRounding) {
  TPadsFileStructure design;
  Attach(InUnits(design, 1));
  translator_->FileFactor = translator_->Factor = 1.0;
  design.OriginX = 0.5;
  design.OriginY = 0.25;
  EXPECT_EQ(translator_->ConvertX(0.5), 1);   // each half alone would round to 0
  EXPECT_EQ(translator_->ConvertY(0.25), 0);  // 0.5 rounds to even
  EXPECT_EQ(translator_->ConvertY(1.25), 2);  // 1.5 rounds to even
  // The origin keeps the file's factor while a footprint's factor applies to the value.
  design.OriginX = 100.0;
  translator_->FileFactor = 10000.0;
  translator_->Factor = 393700.7874015748;
  EXPECT_EQ(translator_->ConvertX(1.0), 1000000 + 393701);
}

TEST_F(TranslatorTest, Pads2000InchesKeepTheFileFactorInsideAPart) {
  for (const uint8_t format : {uint8_t{3}, uint8_t{4}}) {
    TPadsFileStructure design;
    Attach(InUnits(design, 3));
    design.SetFormat(test::FormatOfCode(format));
    TPadsPart part(&design.Board);
    translator_->SetUnitsFactor(1);  // the footprint says MILS
    EXPECT_EQ(translator_->ConvertLength(0.001), 10) << "outside a part";
    translator_->CurrentPart = &part;
    EXPECT_EQ(translator_->ConvertLength(0.001), format < 4 ? 10000 : 10) << int(format);
    translator_->CurrentPart = nullptr;
    translator_->RestoreFileFactor();
    EXPECT_EQ(translator_->ConvertLength(0.001), 10000);
  }
}

TEST_F(TranslatorTest, UnknownUnitsGiveTheMilsFactorAndThreeErrors) {
  TPadsFileStructure design;
  Attach(InUnits(design, 2));
  translator_->SetUnitsFactor(9);
  EXPECT_EQ(translator_->Factor, 10000.0);
  EXPECT_EQ(Texts(MessageKind::ImportError),
            (std::vector<std::string>{
                "Error setting conversion factor! @1",
                "This could lead to serious problems and unpredicted program behaviour. @2",
                "Please make sure, that all data in file use valid PADS units (Basic, Mils, Milimeters, Inches). @3"}));
  translator_->SetReportManager(nullptr);
  translator_->SetUnitsFactor(0);
  EXPECT_DOUBLE_EQ(translator_->Factor, 0.26246719160104987);
  translator_->SetUnitsFactor(4);  // without a report manager nothing is said
  EXPECT_EQ(report_.ListSize(MessageKind::ImportError), 3u);
}

TEST_F(TranslatorTest, ValuesBeyondTheCoordRangeSaturate) {
  TPadsFileStructure design;
  Attach(InUnits(design, 1));
  EXPECT_EQ(translator_->ConvertLength(1e12), std::numeric_limits<Coord>::max());
  EXPECT_EQ(translator_->ConvertLength(-1e12), std::numeric_limits<Coord>::min());
  EXPECT_EQ(translator_->ConvertLength(std::nan("")), 0);
  EXPECT_EQ(translator_->ConvertX(std::numeric_limits<double>::infinity()), std::numeric_limits<Coord>::max());
}

TEST_F(TranslatorTest, FormatShowsPadsCoordinatesInTheBoardUnit) {
  TPadsFileStructure mils;
  Attach(InUnits(mils, 1));
  mils.OriginX = 1000;
  mils.OriginY = -200;
  translator_->Board->ImperialUnits = true;
  EXPECT_EQ(translator_->FormatX(translator_->ConvertX(12.5)), "12.5mil");
  EXPECT_EQ(translator_->FormatY(translator_->ConvertY(-3)), "-3mil");

  TPadsFileStructure metric;
  Attach(InUnits(metric, 2));
  metric.OriginX = 10;
  metric.OriginY = 20;
  translator_->Board->ImperialUnits = false;
  EXPECT_EQ(translator_->FormatX(translator_->ConvertX(1)), "1mm");
  EXPECT_EQ(translator_->FormatY(translator_->ConvertY(2.5)), "2.5mm");
}

// ---- Messages, progress, nets, notifications ------------------------------------------------------

TEST_F(TranslatorTest, ReportMessageByKind) {
  const std::string longText(300, 'x');
  translator_->ReportMessage("event", MessageKind::ImportEvent, 2);
  translator_->ReportMessage("warning", MessageKind::ImportWarning, 1);
  translator_->ReportMessage("error", MessageKind::ImportError, 3);
  translator_->ReportMessage("load error?", MessageKind::LoadError, 1);
  translator_->ReportMessage(longText, static_cast<MessageKind>(6), 1);
  translator_->ReportMessage(longText, MessageKind::ImportError, 1);
  EXPECT_EQ(Texts(MessageKind::ImportEvent), std::vector<std::string>{"event @2"});
  EXPECT_EQ(Texts(MessageKind::ImportWarning), std::vector<std::string>{"warning @1"});
  ASSERT_EQ(report_.ListSize(MessageKind::ImportError), 2u);
  EXPECT_EQ(report_.Messages(MessageKind::ImportError)[1].first.size(), 255u);
  EXPECT_EQ(report_.ListSize(MessageKind::LoadError), 0u);
  translator_->SetReportManager(nullptr);
  translator_->ReportMessage("nobody hears", MessageKind::ImportError, 1);
  EXPECT_EQ(report_.ListSize(MessageKind::ImportError), 2u);
}

TEST_F(TranslatorTest, StagesShowTheProgressReachedSoFar) {
  translator_->ProgressTotal = 10;
  translator_->BeginStage("Creating Nets...", 3);
  EXPECT_EQ(harnix::Progress().caption, "Creating Nets...");
  EXPECT_EQ(harnix::Progress().total, 10);
  EXPECT_EQ(harnix::Progress().position, 3);
  translator_->AdvanceProgress(2);
  EXPECT_EQ(harnix::Progress().position, 5);
  EXPECT_EQ(harnix::Progress().updates, 5u);
  translator_->BeginStage("Creating Parts...", 0);
  EXPECT_EQ(harnix::Progress().inits, 2u);
  EXPECT_EQ(harnix::Progress().position, 5);
  EXPECT_EQ(harnix::Progress().updates, 10u);
  EXPECT_EQ(translator_->Progress, 5);
}

TEST(PinConnectionIndexTest, EveryReferenceKeepsItsOwnEntryAsTheIndexGrows) {
  TPinConnectionIndex index;
  EXPECT_EQ(index.Find("U1.1"), nullptr);
  std::vector<std::string> pins;
  for (int part = 0; part < 300; ++part)
    for (const char* pin : {"1", "2", "A3", "a3"}) pins.push_back("U" + std::to_string(part) + "." + pin);
  // References with no full stop, or more than one, are references too.
  for (const char* odd : {"", ".", "U7", "U7.A.1", "U7..1", "U7.1."}) pins.push_back(odd);
  for (size_t i = 0; i < pins.size(); ++i) {
    bool added = false;
    index.Insert(pins[i], added).Net = static_cast<int32_t>(i + 1);
    EXPECT_TRUE(added) << pins[i];
  }
  bool added = true;
  EXPECT_EQ(index.Insert(pins[7], added).Net, 8);
  EXPECT_FALSE(added);
  EXPECT_EQ(index.size(), pins.size());
  for (size_t i = 0; i < pins.size(); ++i) {
    const TPinConnections* found = index.Find(pins[i]);
    ASSERT_NE(found, nullptr) << pins[i];
    EXPECT_EQ(found->Net, static_cast<int32_t>(i + 1)) << pins[i];
  }
  for (const char* absent : {"u1.1", "U1.", "U1.1 ", "U300.1", "U7.A", "..1"}) EXPECT_EQ(index.Find(absent), nullptr) << absent;
  index.Clear();
  EXPECT_EQ(index.Find(pins[0]), nullptr);
}

TEST_F(TranslatorTest, NetHandlesAreFoundByExactName) {
  translator_->NetHandles.emplace("GND", 17);
  translator_->NetHandles.emplace("Vcc", 18);
  EXPECT_EQ(translator_->FindNetHandle("GND"), 17);
  EXPECT_EQ(translator_->FindNetHandle("gnd"), 0);
  EXPECT_EQ(translator_->FindNetHandle("Vcc"), 18);
  EXPECT_EQ(translator_->FindNetHandle(""), 0);
}

TEST_F(TranslatorTest, BoardNotificationsInTheirOrder) {
  harnix::ClearEventLog();
  TPadsTranslator::NotifyBeforeOptionsDialog();
  TPadsTranslator::NotifyBoardChangesBegin(board_);
  TPadsTranslator::NotifyBoardChangesEnd(board_);
  const std::vector<harnix::EventRecord> expected = {{0, 0, 13, 0}, {0, 0, 14, 0}, {0, 0, 12, board_},
                                                     {0, 0, 7, 0},  {0, 0, 8, 0},  {0, 0, 10, 0},
                                                     {0, 0, 11, board_}};
  EXPECT_EQ(harnix::EventLog(), expected);
}

TEST_F(TranslatorTest, ConstructionRecordsTheBoardItWorksOn) {
  EXPECT_EQ(translator_->Result.TargetBoard, board_);
  EXPECT_EQ(translator_->Board->BoardHandle, board_);
  const int32_t other = harnix::NewBoard();
  TPadsTranslator explicitBoard(other);
  EXPECT_EQ(explicitBoard.Result.TargetBoard, other);
}

// ---- Layer codes ---------------------------------------------------------------------------------

TEST_F(TranslatorTest, MapPadsLayerThroughTheMapAndTheFixedCodes) {
  for (int n = 1; n <= TPadsLayerSpace::Classic; ++n) translator_->LayerMap[n] = static_cast<PcbLayer>(n + 40);
  translator_->LayerMap[7] = 0;  // left unmapped by the Enter key
  const std::pair<int32_t, PcbLayer> table[] = {
      {1, 41},   {30, 70},  {7, 0},     {-100, 1},  {-110, 32}, {-120, 56}, {-130, 33},
      {0, 74},   {-1, 74},  {-2, 74},   {31, 74},   {-140, 74}, {-150, 74}, {-200, 74},
      {std::numeric_limits<int32_t>::min(), 74}};
  for (const auto& [code, layer] : table) EXPECT_EQ(translator_->MapPadsLayer(code), layer) << code;
}

// ---- Plane nets ----------------------------------------------------------------------------------

TEST_F(TranslatorTest, PlaneNetsGoToCamPlanesWithWarningsAndErrors) {
  TPadsFileStructure design;
  design.Board.MaxLayer = 4;
  test::AddLayers(design, test::FourLayerStack());
  test::AddPlaneNet(design, "GND", 2);    // CAM plane on Internal Plane 1: its net
  test::AddPlaneNet(design, "AGND", 2);   // a second net for it: warning pair, dropped
  test::AddPlaneNet(design, "PWR", 3);    // MIXED split plane: ignored
  test::AddPlaneNet(design, "SIG", 4);    // outer component layer: ignored
  test::AddPlaneNet(design, "A", 5);      // unassigned layer on a mid layer: error pair per net
  test::AddPlaneNet(design, "B", 5);
  test::AddPlaneNet(design, "Z", 31);     // no layer of that number: warning, ignored
  test::AddPlaneNet(design, "EGND", 2);   // a third net: another warning pair
  Attach(design);
  ASSERT_EQ(translator_->LayerMap[2], 39);
  translator_->LayerMap[5] = 3;  // Mid Layer 2
  translator_->AssignPlaneNets();
  EXPECT_EQ(translator_->Board->GetPlaneNetName(39), "GND");
  EXPECT_EQ(translator_->Board->GetPlaneNetName(40), "(No Net)");
  const std::string multiple = "Multiple nets assigned to PADS CAM layer: GND. @1";
  const std::string first = "First found net will be assigned, others will be discarded. @2";
  EXPECT_EQ(Texts(MessageKind::ImportWarning),
            (std::vector<std::string>{multiple, first,
                                      "Plane net Z for PADS layer 31 is not assigned: there is no such PADS layer. @1",
                                      multiple, first}));
  const std::string invalid = "Invalid internal plane assignment: Layer_5 => Mid Layer 2. @1";
  const std::string hint = "This error may cause other DRC errors. Please import file with correct layer assignation. @2";
  EXPECT_EQ(Texts(MessageKind::ImportError), (std::vector<std::string>{invalid, hint, invalid, hint}));
}

TEST_F(TranslatorTest, PlaneNetForALayerWithoutDefinitionIsReportedAndIgnored) {
  TPadsFileStructure design;
  test::AddLayers(design, {test::TopComponent(), test::Routing(2, "Bottom", "NONE", "Y")});
  test::AddPlaneNet(design, "GND", 3);
  Attach(design);
  translator_->LayerMap[3] = 39;  // even on a plane nothing is known about the PADS layer
  translator_->AssignPlaneNets();
  EXPECT_EQ(translator_->Board->GetPlaneNetName(39), "(No Net)");
  EXPECT_EQ(Texts(MessageKind::ImportWarning),
            std::vector<std::string>{"Plane net GND for PADS layer 3 is not assigned: the layer has no layer definition. @1"});
  EXPECT_EQ(report_.ListSize(MessageKind::ImportError), 0u);
}

// ---- Layer names and attributes ------------------------------------------------------------------

TEST_F(TranslatorTest, LayerNamesAndAttributesFromTheDefinitions) {
  TPadsFileStructure design;
  InUnits(design, 1);
  design.Board.MaxLayer = 4;
  std::vector<test::LayerDef> defs = test::FourLayerStack();
  defs[2].layerThickness = 10;     // PWR: routing, its stack data is copied
  defs[2].copperThickness = 1.4;
  defs[2].dielectric = 4.2;
  defs[3].layerThickness = 5;      // Bottom
  defs[3].copperThickness = 0.7;
  defs[3].dielectric = 3.9;
  defs[20].copperThickness = 9;    // a solder mask: no stack data
  defs[4].name = "Bad\tName";      // layer 5
  test::AddLayers(design, defs);
  Attach(design);
  translator_->LayerMap[3] = 2;  // PWR and Bottom both on Mid Layer 1
  translator_->LayerMap[4] = 2;
  translator_->LayerMap[5] = 6;  // Bad\tName alone on Mid Layer 5
  translator_->LayerMap[9] = 0;  // "Not Imported" (Enter key): passed over
  const std::string solderBefore = translator_->Board->LayerObject(37)->Name;
  const Coord solderCopper = translator_->Board->LayerObject(37)->CopperThickness;
  const std::string midBefore = translator_->Board->LayerObject(6)->Name;  // layer 5 -> Mid Layer 5
  translator_->ApplyLayerAttributes();

  const TLayerObject* mid1 = translator_->Board->LayerObject(2);
  EXPECT_EQ(mid1->Name, "PWR and Bottom");
  EXPECT_EQ(mid1->CopperThickness, 7000);  // the later layer's values win
  EXPECT_EQ(mid1->DielectricHeight, 50000);
  EXPECT_DOUBLE_EQ(mid1->DielectricConstant, 3.9);
  EXPECT_EQ(translator_->Board->LayerObject(1)->Name, "Top");
  EXPECT_EQ(translator_->Board->LayerObject(39)->Name, "GND");
  EXPECT_EQ(translator_->Board->LayerObject(37)->Name, "Solder Mask Top");
  EXPECT_EQ(translator_->Board->LayerObject(37)->CopperThickness, solderCopper);
  EXPECT_NE(solderBefore, "Solder Mask Top");
  EXPECT_EQ(translator_->Board->LayerObject(6)->Name, midBefore);
  EXPECT_EQ(Texts(MessageKind::ImportWarning),
            std::vector<std::string>{"WARNING: Layer name:" + midBefore + " can't be changed to: Bad\tName @1"});
  EXPECT_TRUE(translator_->LayerUsed[2]);
  EXPECT_TRUE(translator_->LayerUsed[6]);  // attributes and the flag despite the refused name

  // Written back when the translator goes, the host holds the new names.
  translator_.reset();
  EXPECT_EQ(HostBoard().LayerObject(2)->Name, "PWR and Bottom");
}

TEST_F(TranslatorTest, RenameKeepsPrintableNamesUpTo255Characters) {
  translator_->RenameHostLayer(33, std::string(300, 'n'));
  EXPECT_EQ(translator_->Board->LayerObject(33)->Name, std::string(255, 'n'));
  translator_->RenameHostLayer(33, "");
  EXPECT_EQ(translator_->Board->LayerObject(33)->Name, "");
  translator_->RenameHostLayer(33, "caf\xe9");
  EXPECT_EQ(translator_->Board->LayerObject(33)->Name, "");
  EXPECT_EQ(report_.ListSize(MessageKind::ImportWarning), 1u);
  translator_->RenameHostLayer(0, "no record");  // no such layer record: nothing
  translator_->RenameHostLayer(200, "no record");
}

// ---- Used layers ---------------------------------------------------------------------------------

TEST_F(TranslatorTest, UsedLayersAreThoseWithObjectsOrAPlaneNet) {
  TPcbTrack track(pcbapi::PcbApi_CreateObject(4));
  ASSERT_NE(track.Handle, 0);
  track.Update(ReadFromHost);
  track.Layer = 5;
  track.X2 = 100000;
  track.Width = 10000;
  track.Update(WriteToHost);
  ASSERT_EQ(translator_->Board->AddObject(track.Handle), 0);

  for (int layer = 1; layer <= kLastLayer; ++layer) translator_->Board->SetLayerUsed(static_cast<PcbLayer>(layer), false);
  translator_->Board->SetLayerUsed(57, true);  // never unflagged
  translator_->MarkUsedHostLayers();
  for (int layer = 1; layer <= kLastLayer; ++layer) {
    // Every internal plane holds a net text, "(No Net)" included.
    const bool expected = layer == 5 || layer == 57 || (layer >= 39 && layer <= 54);
    EXPECT_EQ(translator_->Board->LayerObject(static_cast<PcbLayer>(layer))->Used, expected) << layer;
  }
}

}  // namespace
}  // namespace kestrane
