// The *PARTDECAL* grammar: one table of decal records with the model they give and the messages.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "report/ReportManager.h"
#include "padsmodel/PadsFile.h"
#include "padsreader/PadsReader.h"

namespace kestrane {
namespace {

constexpr const char* kV35Mils = "!PADS-POWERPCB-V3.5-MILS! DESIGN DATABASE ASCII FILE 1.0";
constexpr const char* kV35Basic = "!PADS-POWERPCB-V3.5-BASIC! DESIGN DATABASE ASCII FILE 1.0";
constexpr const char* kV2Mils = "!PADS-POWERPCB-V2.0-MILS! DESIGN DATABASE ASCII FILE 1.0";
constexpr const char* kPads2000 = "!PADS-PADS2000-V3.0-MILS! DESIGN DATABASE ASCII FILE 1.0";

struct Loaded {
  TPadsFileStructure root;
  TReportManager report;
  std::vector<std::string> Texts(MessageKind kind) const {
    std::vector<std::string> texts;
    for (const auto& [text, level] : report.Messages(kind)) texts.push_back(text);
    return texts;
  }
  bool HasEvent(const std::string& text) const {
    for (const std::string& t : Texts(MessageKind::LoadEvent))
      if (t == text) return true;
    return false;
  }
  const TPADSFootPrint& Decal(const char* name) const {
    const TPADSFootPrint* decal = root.Board.FindDecal(name);
    if (decal == nullptr) throw std::runtime_error(std::string("no decal ") + name);
    return *decal;
  }
};

// The header line, "*PARTDECAL*" on line 2, the records from line 3, then what follows (by default
// "*END*").
std::unique_ptr<Loaded> Load(const std::string& header, const std::string& records,
                             const std::string& after = "*END*\n") {
  auto loaded = std::make_unique<Loaded>();
  TPADSReader reader;
  reader.SetReportManager(&loaded->report);
  const std::string text = header + "\n*PARTDECAL*  ITEMS\n" + records + after;
  EXPECT_TRUE(reader.LoadText(loaded->root, text, "decals.asc"));
  return loaded;
}

struct DecalCase {
  const char* what;
  const char* header;
  std::string records;
  std::function<void(const Loaded&)> check;
  std::vector<std::string> errors;  // every load error, in order
  std::vector<std::string> warnings;
  const char* after = "*END*\n";
};

const std::vector<DecalCase>& Cases() {
  static const std::vector<DecalCase> cases = {
      {"a complete V3.5 decal",
       kV35Mils,
       "DEC1 I 10 20 2 2 2 1 1\n"
       "CLOSED 5 10 26 TAG1\n"
       "-50 -50\n50 -50\n50 50\n-50 50\n-50 -50\n"
       "OPEN 2 8 1\n"
       "0 0\n"
       "100 0 900 -1800 -50 -50 50 50\n"
       "0 0 0 26 50 5 N LEFT UP\n"
       "Part text\n"
       "VALUE 0 100 0 26 50 5 N CENTER CENTER\n"
       "Ref.Des.\n"
       "T-50 0 -50 0 1\n"
       "T50 0 50 0 2\n"
       "PAD 0 2\n"
       "-2 60 R 35\n"
       "0 60 S\n"
       "PAD 2 1\n"
       "-2 60 OF 90 120 10 N\n",
       [](const Loaded& l) {
         const TPADSFootPrint& d = l.Decal("DEC1");
         EXPECT_EQ(d.Units, PadsUnits::Mils);
         EXPECT_EQ(d.X, 10);
         EXPECT_EQ(d.Y, 20);
         EXPECT_EQ(d.PieceCount, 2);
         EXPECT_EQ(d.TerminalCount, 2);
         EXPECT_EQ(d.StackCount, 2);
         EXPECT_EQ(d.TextCount, 1);
         EXPECT_EQ(d.LabelCount, 1);
         ASSERT_EQ(d.Pieces.Count(), 2);
         const TPadsAbstractPolygon* closed = d.GetPiece(0);
         EXPECT_EQ(closed->Kind, PieceKind::Closed);
         EXPECT_EQ(closed->Width, 10);
         EXPECT_EQ(closed->Layer, 26);
         EXPECT_EQ(closed->Tag, "TAG1");
         EXPECT_EQ(closed->Corners.Count(), 5);
         EXPECT_EQ(closed->GetCorner(2)->X, 50);
         const TPadsAbstractPolygon* open = d.GetPiece(1);
         EXPECT_EQ(open->Tag, "");
         ASSERT_EQ(open->Corners.Count(), 2);
         const TPadsLinePrimitive* arc = open->GetCorner(1);
         EXPECT_EQ(arc->Kind, TPadsLinePrimitive::Kinds::ArcStart);
         EXPECT_EQ(arc->StartAngle, 900);
         EXPECT_EQ(arc->SweepAngle, -1800);
         EXPECT_EQ(arc->BoxX1, -50);
         EXPECT_EQ(arc->BoxY2, 50);
         EXPECT_EQ(open->GetCorner(0)->Kind, TPadsLinePrimitive::Kinds::Point);
         ASSERT_EQ(d.Texts.Count(), 1);
         EXPECT_EQ(d.Texts.Get(0)->Content, "Part text");
         EXPECT_EQ(d.Texts.Get(0)->Justification, 1);
         ASSERT_EQ(d.Labels.LabelTotal(), 1);
         EXPECT_EQ(d.Labels.GetLabel(0)->Content, "Ref.Des.");
         ASSERT_EQ(d.Pins.Count(), 2);
         EXPECT_EQ(d.GetPin(0)->X, -50);
         EXPECT_EQ(d.GetPin(1)->X, 50);
         EXPECT_EQ(d.GetPin(1)->PinNumber, 2);
         ASSERT_EQ(d.PadStacks.Count(), 2);
         const TPadStack* common = d.GetPadStack(0);
         EXPECT_EQ(common->PinNumber, 0);
         ASSERT_EQ(common->Pads.Count(), 2);
         EXPECT_EQ(common->GetPad(0)->Shape, PadShape::R);
         EXPECT_EQ(common->GetPad(0)->Length, 60);
         EXPECT_EQ(common->GetPad(0)->Drill, 35);
         EXPECT_EQ(common->GetPad(0)->Plated, 1);
         EXPECT_EQ(common->GetPad(1)->Shape, PadShape::S);
         EXPECT_EQ(common->GetPad(1)->Drill, 0);
         const TPad* finger = d.FindPadStackForPin(2)->GetPad(0);
         EXPECT_EQ(finger->Shape, PadShape::OF);
         EXPECT_EQ(finger->Width, 60);
         EXPECT_EQ(finger->Rotation, 90);
         EXPECT_EQ(finger->Length, 120);
         EXPECT_EQ(finger->Offset, 10);
         EXPECT_EQ(finger->Plated, 0);
         EXPECT_TRUE(l.HasEvent("Loaded Footprint       :DEC1"));
         EXPECT_TRUE(l.HasEvent("Number of pins         :2"));
         EXPECT_EQ(l.root.HasThermals, 0);
         EXPECT_EQ(l.root.HasInnerPads, 0);
       },
       {},
       {}},
      {"units letter M in a MILS file",
       kV35Mils, "DM M 0 0 0 0 0\n",
       [](const Loaded& l) { EXPECT_EQ(l.Decal("DM").Units, PadsUnits::Metric); }, {}, {}},
      {"a BASIC file keeps BASIC whatever the letter",
       kV35Basic, "DB M 0 0 0 0 0\n",
       [](const Loaded& l) { EXPECT_EQ(l.Decal("DB").Units, PadsUnits::Basic); }, {}, {}},
      {"an unknown units letter takes the file units, with a warning",
       kV35Mils, "DX X 0 0 0 0 0\n",
       [](const Loaded& l) { EXPECT_EQ(l.Decal("DX").Units, PadsUnits::Mils); },
       {},
       {"WARNING: Footprint: DX has no local units defined. Using global instead."}},
      {"keep-out piece with restrictions PV: 6 mils wide, on the keep-out code",
       kV35Mils, "DK I 0 0 1 0 0\nKPTCLS 2 10 ALL T PV\n0 0\n10 0\n",
       [](const Loaded& l) {
         const auto* piece = dynamic_cast<const TPadsLinePolygon*>(l.Decal("DK").GetPiece(0));
         ASSERT_NE(piece, nullptr);
         EXPECT_EQ(piece->Kind, PieceKind::KeepoutClosed);
         EXPECT_EQ(piece->Restrictions, 17);
         EXPECT_EQ(piece->Width, 6);
         EXPECT_EQ(piece->Layer, PadsLayer::All);
         EXPECT_EQ(piece->Tag, "T");
         EXPECT_EQ(piece->GetLayer(), PadsLayer::Keepout);
       },
       {}, {}},
      {"keep-out width of a metric decal is in millimetres",
       kV35Mils, "DKM M 0 0 1 0 0\nKPTCIR 2 1 INNER T R\n0 0\n1 0\n",
       [](const Loaded& l) {
         const auto* piece = dynamic_cast<const TPadsLinePolygon*>(l.Decal("DKM").GetPiece(0));
         ASSERT_NE(piece, nullptr);
         EXPECT_EQ(piece->Restrictions, 4);
         EXPECT_DOUBLE_EQ(piece->Width, 0.1524);
         EXPECT_EQ(piece->Layer, PadsLayer::Inner);
       },
       {}, {}},
      {"piece layer words and an unexpected word",
       kV35Mils, "DL I 0 0 3 0 0\nOPEN 2 5 TOP\n0 0\n1 1\nOPEN 2 5 bottom\n0 0\n1 1\nOPEN 2 5 FOO\n0 0\n1 1\n",
       [](const Loaded& l) {
         const TPADSFootPrint& d = l.Decal("DL");
         EXPECT_EQ(d.GetPiece(0)->Layer, PadsLayer::Top);
         EXPECT_EQ(d.GetPiece(1)->Layer, PadsLayer::Bottom);
         EXPECT_EQ(d.GetPiece(2)->Layer, 0);
       },
       {"Unexpected value FOO in line 10"}, {}},
      {"unknown piece kind discards the decal",
       kV35Mils, "DU I 0 0 1 0 0\nLINE 2 5 1\n0 0\n1 1\n",
       [](const Loaded& l) { EXPECT_EQ(l.root.Board.FindDecal("DU"), nullptr); },
       {"Error in line :4.", "Unknown graphic object type: LINE.", "Error Loading Footprint  :DU"}, {}},
      {"terminals: T prefix, a plain number, and the terminal number by position",
       kV35Mils, "DT I 0 0 0 3 0\nT100 -50 100 -50 1\nt0 0 0 0 B7\n-100 -50 -100 -50 9\n",
       [](const Loaded& l) {
         const TPADSFootPrint& d = l.Decal("DT");
         ASSERT_EQ(d.Pins.Count(), 3);
         EXPECT_EQ(d.GetPin(0)->X, 100);
         EXPECT_EQ(d.GetPin(0)->Y, -50);
         EXPECT_EQ(d.GetPin(0)->X2, 100);
         EXPECT_EQ(d.GetPin(0)->Y2, -50);
         EXPECT_EQ(d.GetPin(2)->X, -100);
         EXPECT_EQ(d.GetPin(2)->PinNumber, 3);
         EXPECT_TRUE(l.HasEvent("Loaded pin information for footprint: DT."));
       },
       {}, {}},
      {"a terminal whose X does not convert is dropped without message and fails the decal",
       kV35Mils, "DTX I 0 0 0 1 0\nTX 0 0 0\n",
       [](const Loaded& l) { EXPECT_EQ(l.root.Board.FindDecal("DTX"), nullptr); },
       {"Error Loading Footprint  :DTX"}, {}},
      {"a terminal with text in place of X",
       kV35Mils, "DTW I 0 0 0 1 0\nPIN 0 0 0\n",
       [](const Loaded& l) { EXPECT_EQ(l.root.Board.FindDecal("DTW"), nullptr); },
       {"Expected number in line: 4 at position 0 and found this: PIN",
        "Expected number in line: 5 at position 0 and found this: **CRLF**",
        "Expected number in line: 5 at position 0 and found this: **CRLF**",
        "Expected number in line: 5 at position 0 and found this: **CRLF**", "Invalid pin data discarded.",
        "Error Loading Footprint  :DTW"},
       {}},
      {"pad shapes: thermal, inner solid pad, anti-pad, unknown word",
       kV35Mils, "DP I 0 0 0 0 1\nPAD 0 4\n-1 80 RT 45 100 10 4\n1 60 R\n-1 90 RA\n-2 60 X\n",
       [](const Loaded& l) {
         const TPadStack* s = l.Decal("DP").GetPadStack(0);
         ASSERT_EQ(s->Pads.Count(), 4);
         const TPad* thermal = s->GetPad(0);
         EXPECT_EQ(thermal->Shape, PadShape::RT);
         EXPECT_EQ(thermal->ThermalRotation, 45);
         EXPECT_EQ(thermal->Length, 100);
         EXPECT_EQ(thermal->SpokeWidth, 10);
         EXPECT_EQ(thermal->SpokeCount, 4);
         EXPECT_EQ(s->GetPad(2)->Shape, PadShape::RA);
         EXPECT_EQ(s->GetPad(3)->Shape, PadShape::R);
         EXPECT_EQ(l.root.HasThermals, 1);
         EXPECT_EQ(l.root.HasInnerPads, 1);
       },
       {},
       {"Unknown pad shape: X in line:9.", "Converting PAD shape to round form."}},
      {"a stack line without PAD",
       kV35Mils, "DS I 0 0 0 0 1\n0 1\n-2 60 R\n",
       [](const Loaded& l) { EXPECT_EQ(l.root.Board.FindDecal("DS"), nullptr); },
       {"'PAD' expected in line: 4", "Bad pad stack data in line: 5.",
        "Can't load pad stack.", "Error Loading Footprint  :DS"},
       {}},
      {"a bad corner discards the piece and the decal",
       kV35Mils, "DC I 0 0 1 0 0\nOPEN 2 5 1\n0 0\n10 abc\n",
       [](const Loaded& l) { EXPECT_EQ(l.root.Board.FindDecal("DC"), nullptr); },
       {"Expected number in line: 6 at position 3 and found this: abc", "Bad line primitive data in line: 7",
        "Data will be discarded.", "Please try to fix eronous data and try loading file again",
        "Before any intervention on file, it is strongly recomended to make a backup copy of the file.",
        "Error Loading Footprint  :DC"},
       {}},
      {"a decal name that differs only in case is discarded",
       kV35Mils, "TWIN I 1 1 0 0 0\ntwin I 2 2 0 0 0\n",
       [](const Loaded& l) {
         EXPECT_EQ(l.root.Board.Decals.Count(), 1);
         EXPECT_EQ(l.Decal("twin").X, 1);
       },
       {}, {}},
      {"V2 header: three more numbers, no labels, optional text count",
       kV2Mils, "D2 I 10 20 0 0 0 1 0 0 0\n\nOPEN 2 5 1\n0 0\n1 1\nD2B 5 6 0 0 0 0 0 0 0\n",
       [](const Loaded& l) {
         const TPADSFootPrint& d = l.Decal("D2");
         EXPECT_EQ(d.X, 10);
         EXPECT_EQ(d.Y, 20);
         EXPECT_EQ(d.PieceCount, 1);
         EXPECT_EQ(d.TextCount, 0);
         EXPECT_EQ(d.Pieces.Count(), 1);
         const TPADSFootPrint& b = l.Decal("D2B");
         EXPECT_EQ(b.Units, PadsUnits::Mils);  // no letter: the file's units
         EXPECT_EQ(b.X, 5);
       },
       {}, {}},
      {"PADS2000 arc corners with seven values drop the third",
       kPads2000, "D2K I 0 0 0 0 0 1 0 0\nOPEN 2 10 1\n0 0 900 1800 1 -40 -50 40 50\n100 0\n",
       [](const Loaded& l) {
         const TPadsLinePrimitive* arc = l.Decal("D2K").GetPiece(0)->GetCorner(0);
         EXPECT_EQ(arc->Kind, TPadsLinePrimitive::Kinds::ArcStart);
         EXPECT_EQ(arc->BoxX1, -40);
         EXPECT_EQ(arc->BoxY1, -50);
         EXPECT_EQ(arc->BoxX2, 40);
         EXPECT_EQ(arc->BoxY2, 50);
       },
       {}, {}},
      {"a PADS2000 via among the decals becomes a via",
       kPads2000, "VIA_STANDARDVIA_20 I 0 0 0 0 0 0 0 1\nPAD 0 1\n-2 20 R 10\nD1 I 0 0 0 0 0 0 0 0\n",
       [](const Loaded& l) {
         EXPECT_EQ(l.root.Board.FindDecal("VIA_STANDARDVIA_20"), nullptr);
         const TPadsVia* via = l.root.Board.FindVia("via_standardvia_20");
         ASSERT_NE(via, nullptr);
         EXPECT_EQ(via->FromViaSection, 0);
         ASSERT_EQ(via->Pads.Count(), 1);
         EXPECT_EQ(via->GetPad(0)->Drill, 10);
         EXPECT_NE(l.root.Board.FindDecal("D1"), nullptr);
       },
       {}, {}},
      {"a V3.5 decal named like a via stays a decal",
       kV35Mils, "VIA_STANDARDVIA_20 I 0 0 0 0 0\n",
       [](const Loaded& l) {
         EXPECT_NE(l.root.Board.FindDecal("VIA_STANDARDVIA_20"), nullptr);
         EXPECT_EQ(l.root.Board.Vias.Count(), 0);
       },
       {}, {}},
      {"counts far beyond the file read what is there and end",
       kV35Mils, "BIG I 0 0 2000000000 0 0\nOPEN 2 5 1\n0 0\n1 1\n",
       [](const Loaded& l) { EXPECT_EQ(l.root.Board.FindDecal("BIG"), nullptr); },
       {"The record of the *DECALS* section in line 3 was cut short by the section header *END* in line 7: "
        "the rest of the record is missing, the section is read from its header.",
        "Error Loading Footprint  :BIG"},
       {}},
      {"a section header inside a decal ends it; the next section is read",
       kV35Mils, "CUT I 0 0 1 0 0\n",
       [](const Loaded& l) {
         EXPECT_EQ(l.root.Board.FindDecal("CUT"), nullptr);
         EXPECT_NE(l.root.Board.FindPartType("T1"), nullptr);
       },
       {"The record of the *DECALS* section in line 3 was cut short by the section header *PARTTYPE* in line 4: "
        "the rest of the record is missing, the section is read from its header.",
        "Error Loading Footprint  :CUT"},
       {},
       "*PARTTYPE*\nT1 CUT I X 0 0 0 0 0\n*END*\n"},
      {"a file cut inside a corner list",
       kV35Mils, "EOF I 0 0 1 0 0\nOPEN 3 5 1\n0 0\n1 1",
       [](const Loaded& l) { EXPECT_EQ(l.root.Board.FindDecal("EOF"), nullptr); },
       {"End of file was reached before *END* token, invalid file:  decals.asc", "Error Loading Footprint  :EOF"}, {},
       ""},
  };
  return cases;
}

class DecalGrammarTest : public ::testing::TestWithParam<size_t> {};

TEST_P(DecalGrammarTest, Record) {
  const DecalCase& c = Cases()[GetParam()];
  SCOPED_TRACE(c.what);
  const auto loaded = Load(c.header, c.records, c.after);
  c.check(*loaded);
  std::vector<std::string> errors = loaded->Texts(MessageKind::LoadError);
  // The section summary follows from the record errors; it is not part of each case.
  std::erase_if(errors, [](const std::string& e) {
    return e.rfind("Errors encountered while processing of", 0) == 0 || e.rfind("Some data might be", 0) == 0;
  });
  EXPECT_EQ(errors, c.errors);
  EXPECT_EQ(loaded->Texts(MessageKind::LoadWarning), c.warnings);
}

INSTANTIATE_TEST_SUITE_P(Cases, DecalGrammarTest, ::testing::Range<size_t>(0, Cases().size()));

// Decals, part types and parts of a small V3.5 file, cut after every byte and spoilt with binary bytes:
// each read ends, keeps no more than the whole file gives, and leaves nothing behind (the sanitiser
// build checks the memory).
TEST(DecalSectionTest, CutOrSpoiltFilesEndCleanly) {
  const std::string whole = std::string(kV35Mils) +
                            "\n*PARTDECAL*\nDEC1 I 10 20 1 1 1 1 1\nKPTCLS 2 10 ALL T PV\n0 0\n100 0 900 -1800 -50 -50 50 50\n"
                            "0 0 0 26 50 5 N LEFT UP\nText\nVALUE 0 100 0 26 50 5 N CENTER CENTER\nRef.Des.\n"
                            "T-50 0 -50 0 1\nPAD 0 2\n-2 60 OF 90 120 10 N\n-1 80 RT 45 100 10 4\n"
                            "*PARTTYPE*\nT1 DEC1 I F 1 1 1 1 0\n\"A\" 1\nG 0 1\n1.0.I\nSIGPIN 1 GND\nP1\n"
                            "*PART*\nU1 T1 0 0 0 U N 0 0 0 W 1\nVALUE 0 0 0 26 50 5 N LEFT UP\nRef.Des.\n*END*\n";
  {
    TPadsFileStructure root;
    TPADSReader reader;
    ASSERT_TRUE(reader.LoadText(root, whole));
    ASSERT_EQ(root.Board.Decals.Count(), 1);
    ASSERT_EQ(root.Board.PartTypes.Count(), 1);
    ASSERT_EQ(root.Board.Parts.Count(), 1);
  }
  for (size_t cut = 0; cut < whole.size(); ++cut) {
    TPadsFileStructure root;
    TReportManager report;
    TPADSReader reader;
    reader.SetReportManager(&report);
    ASSERT_TRUE(reader.LoadText(root, std::string_view(whole).substr(0, cut)));
    EXPECT_LE(root.Board.Decals.Count(), 1) << cut;
    EXPECT_LE(root.Board.Parts.Count(), 1) << cut;
  }
  for (size_t at = 0; at < whole.size(); at += 3) {
    for (char bad : {'\0', '\x1a', '\xff', '\r'}) {
      std::string spoilt = whole;
      spoilt[at] = bad;
      TPadsFileStructure root;
      TPADSReader reader;
      ASSERT_TRUE(reader.LoadText(root, spoilt));
      EXPECT_LE(root.Board.Decals.Count(), 1) << at;
    }
  }
}

TEST(DecalSectionTest, SectionMessages) {
  const auto good = Load(kV35Mils, "A I 0 0 0 0 0\n");
  EXPECT_TRUE(good->HasEvent("*DECAL* Section Found"));
  EXPECT_TRUE(good->HasEvent("Finished *DECALS* section."));
  EXPECT_TRUE(good->Texts(MessageKind::LoadError).empty());
  const auto bad = Load(kV35Mils, "B I 0 0 1 0 0\nLINE 0 5 1\n");
  const std::vector<std::string> errors = bad->Texts(MessageKind::LoadError);
  ASSERT_GE(errors.size(), 2u);
  EXPECT_EQ(errors[errors.size() - 2], "Errors encountered while processing of *DECALS* section.");
  EXPECT_EQ(errors.back(), "Some data might be discarded. Please check the file.");
}

}  // namespace
}  // namespace kestrane
