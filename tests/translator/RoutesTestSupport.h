#pragma once
// Small hand-written PADS files read by the reader and translated onto a fresh board of the simulated
// editor, the options dialog closed with its default button (after any scripted edits), and the host
// objects they left. Shared by the route, polygon, text and jumper tests.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "host/client/FormScript.h"
#include "host/editor/Editor.h"
#include "padsreader/PadsReader.h"
#include "pcb/PcbclassGroups.h"
#include "translator/TranslatorTestSupport.h"

namespace kestrane::test {

// Host coordinates of a file in mils whose origin is 0, 0.
constexpr Coord Mil(double mils) { return static_cast<Coord>(mils * 10000); }

// The footprint of the parts U1 and U2: empty.
inline constexpr const char* kPartFootprint = "PTD";

// A PowerPCB V3.5 file in mils with its origin at 0, 0 and two parts, U1 and U2 (of an empty footprint),
// for connections to start from. `pcb` goes into the *PCB* section after the units, the rest follows the parts.
inline std::string PadsFile(std::string_view sections, int maxLayer = 2, std::string_view pcb = "") {
  std::string text =
      "!PADS-POWERPCB-V3.5-MILS! DESIGN DATABASE ASCII FILE 1.0\n"
      "*PCB*        GENERAL PARAMETERS OF THE PCB DESIGN\n"
      "UNITS        0\n"
      "MAXIMUMLAYER " + std::to_string(maxLayer) + "\n"
      "LINEWIDTH    8\n"
      "ORIGIN       0 0\n";
  text += pcb;
  text += "\n*PARTDECAL*  ITEMS\nPTD I 0 0 0 0 0 0 0\n\n*PARTTYPE*   ITEMS\nPT PTD I UND 0 0 0 0 0\n";
  text += "\n*PART*       ITEMS\nU1 PT 0 0 0 U N 0\nU2 PT 0 0 0 U N 0\n\n";
  text += sections;
  text += "\n*END*\n";
  return text;
}

// A file of a later release, without parts: PowerPCB V9.5 in mils unless `header` names another, origin
// 0, 0, line width 8 and hatch grid 12 mil; `sections` follows the *PCB* section.
inline constexpr const char* kV95Header = "!PADS-POWERPCB-V9.5-MILS! DESIGN DATABASE ASCII FILE 1.0";
inline std::string ModernFile(std::string_view sections, std::string_view header = kV95Header) {
  std::string text(header);
  text += "\n*PCB*        GENERAL PARAMETERS OF THE PCB DESIGN\nUNITS        0\nMAXIMUMLAYER 2\nLINEWIDTH    8\n"
          "HATCHGRID    12\nORIGIN       0 0\n\n";
  text += sections;
  text += "\n*END*\n";
  return text;
}

// The via definitions most route files use: a 40 mil through via with a 20 mil hole, and its micro and
// buried companions.
inline constexpr const char* kVias =
    "*VIA*        ITEMS\n"
    "STANDARDVIA 20 3\n-2 40 R\n-1 40 R\n0 40 R\n"
    "MICROVIA 8 3 1 2\n-2 16 R\n-1 16 R\n0 16 R\n"
    "BIG 30 3\n-2 60 R\n-1 60 R\n0 60 R\n";

class TImportTest : public TranslatorTest {
 protected:
  // Scripted edits of the options dialog before its default button closes it (--map 3="Mid Layer 2",
  // --uncheck chbAddMissingVia, ...).
  static void User(const std::vector<std::string>& args) {
    for (size_t at = 0; at < args.size();) {
      std::string error;
      const int used = corvane::ParseFormOption(args, at, corvane::Script(), error);
      ASSERT_GT(used, 0) << args[at] << ": " << error;
      at += static_cast<size_t>(used);
    }
  }

  // Reads the text and translates it; the test fails when either went wrong.
  void Import(std::string_view text) {
    Read(text);
    Translate();
  }
  // The two halves, for tests that change the model in between.
  void Read(std::string_view text) {
    TPADSReader reader;
    reader.SetReportManager(&report_);
    ASSERT_TRUE(reader.LoadText(design_, text, "test.asc"));
  }
  void Translate() { ASSERT_TRUE(TranslateWithDialog(design_)); }
  // A file on disk through the reader, then the translation.
  void ImportFile(const std::string& path) {
    TPADSReader reader;
    reader.SetReportManager(&report_);
    ASSERT_TRUE(reader.Load(design_, path)) << path;
    Translate();
  }

  // Objects of a kind on the board itself (not inside components), read from the host, in creation order.
  template <class Mirror>
  std::vector<Mirror> OnBoard(int kind) const {
    std::vector<Mirror> out;
    for (const harnix::Handle h : harnix::BoardObjects(board_, kind)) {
      if (harnix::ContainerOf(h) != board_) continue;
      Mirror m(h);
      m.Update(ReadFromHost);
      out.push_back(m);
    }
    return out;
  }
  std::vector<TPcbTrack> Tracks() const { return OnBoard<TPcbTrack>(kTrackObject); }
  std::vector<TPcbArc> Arcs() const { return OnBoard<TPcbArc>(kArcObject); }
  std::vector<TPcbVia> Vias() const { return OnBoard<TPcbVia>(kViaObject); }
  std::vector<TPcbText> HostTexts() const { return OnBoard<TPcbText>(kTextObject); }
  std::vector<TPcbPolygon> Polygons() const { return OnBoard<TPcbPolygon>(kPolygonObject); }
  // The components on the board other than the parts U1 and U2 of every file (jumpers, that is).
  std::vector<TPcbComponent> Components() const {
    std::vector<TPcbComponent> out;
    for (const TPcbComponent& c : OnBoard<TPcbComponent>(kComponentObject))
      if (c.Pattern != kPartFootprint) out.push_back(c);
    return out;
  }

  // The children of a component of one kind, read from the host.
  template <class Mirror>
  static std::vector<Mirror> Children(int32_t component, int kind) {
    std::vector<Mirror> out;
    for (const harnix::Handle h : harnix::ComponentChildren(component)) {
      if (harnix::ObjectKind(h) != kind) continue;
      Mirror m(h);
      m.Update(ReadFromHost);
      out.push_back(m);
    }
    return out;
  }

  int32_t NetHandle(std::string_view name) const { return translator_->FindNetHandle(name); }

  // The texts of one list, without their levels.
  std::vector<std::string> Plain(MessageKind kind) const {
    std::vector<std::string> out;
    for (const auto& [text, level] : report_.Messages(kind)) out.push_back(text);
    return out;
  }
  size_t Count(MessageKind kind, std::string_view text) const {
    size_t n = 0;
    for (const auto& [t, level] : report_.Messages(kind)) n += t == text ? 1 : 0;
    return n;
  }

  TPadsFileStructure design_;
};

}  // namespace kestrane::test
