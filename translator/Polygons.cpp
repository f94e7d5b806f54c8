#include "padsmodel/PadsFile.h"
#include "pcb/PcbBoard.h"
#include "translator/PadsTranslator.h"
#include "translator/Pieces.h"

namespace kestrane {

namespace {

// A cut-out the host could not take leaves nothing (drawn as copper it would add what the designer
// removed): one warning for its item, however many of its pieces were lost.
void ReportLostCutouts(const TPadsTranslator& t, std::string_view owner, const TPADSItem& item) {
  t.ReportMessage("WARNING: Cut-out of " + std::string(owner) + " " + item.Name.str() +
                      " can't be added to board: the copper it removes is kept.",
                  MessageKind::ImportWarning, 1);
}

}  // namespace

// Board outlines, keep-outs, copper, cut-outs and 2D lines. Pour outlines, closed copper and cut-outs
// become host polygons, everything else tracks, arcs and circles; no host board outline is made.
void TPadsTranslator::CreateLines() {
  const TPADSPCBBoard& board = Design->Board;
  for (int32_t i = 0; i < board.Lines.Count(); ++i) {
    const TPADSLine* line = board.GetLine(i);
    if (line == nullptr) continue;
    if (line->IsDimension() && CreateDimension(*line)) {
      AdvanceProgress(1);
      continue;
    }
    bool cutoutLost = false;
    for (const TPadsAbstractPolygon& piece : line->Pieces) {
      if (IsLineCutout(*line, piece)) {
        cutoutLost |= TranslatePieceAsPolygon(*this, piece, TPolygonForm::Cutout) == 0;
      } else if (line->Kind == LineKind::CopPour || piece.Kind == PieceKind::CopClosed) {
        TranslatePieceAsPolygon(*this, piece);
      } else {
        TranslatePiece(*this, piece, Board->BoardHandle, TPieceTarget::Board);
      }
    }
    if (cutoutLost) ReportLostCutouts(*this, "line item", *line);
    if (!line->Texts.empty()) CreateLineTexts(*line);
    AdvanceProgress(1);
  }
}

// Copper pours: the outlines ("POUROUT") become polygons and the voids of their fill ("VOIDOUT")
// cut-outs; the other pour types hold what PADS poured from them, which the host pours again from the
// outline.
void TPadsTranslator::CreatePolygons() {
  const TPADSPCBBoard& board = Design->Board;
  ReportComputedFill();
  for (int32_t i = 0; i < board.Pours.Count(); ++i) {
    const TPadsPour* pour = board.GetPour(i);
    // A void is a hole the writer left in the fill; kept as a cut-out on the pour's layer, the pour the
    // host makes again shows it too.
    const bool fillVoid = pour != nullptr && pour->Kind == PourKind::Void && Design->Layout().PourOwnHatch;
    if (pour != nullptr && (pour->IsPourOutline() || fillVoid)) {
      bool cutoutLost = false;
      for (const TPadsAbstractPolygon& piece : pour->Pieces) {
        if (fillVoid || IsPourCutout(piece)) {
          cutoutLost |= TranslatePieceAsPolygon(*this, piece, TPolygonForm::Cutout) == 0;
        } else {
          TranslatePieceAsPolygon(*this, piece);
        }
      }
      if (cutoutLost) ReportLostCutouts(*this, "pour", *pour);
    }
    AdvanceProgress(1);
  }
}

// The fill of a pour as its writer computed it, in records of their own beside the outline: the copper
// (HATOUT) and the spokes to pads and vias (PADTHERM, VIATHERM). None of it is the designer's drawing:
// the host pours the outline again with its own connections. One line of the report says what was left
// out. The holes of the fill (VOIDOUT) are kept as cut-outs.
void TPadsTranslator::ReportComputedFill() {
  if (!Design->Layout().PourOwnHatch) return;
  const TPADSPCBBoard& board = Design->Board;
  int64_t fills = 0, thermals = 0;
  for (int32_t i = 0; i < board.Pours.Count(); ++i) {
    const TPadsPour* pour = board.GetPour(i);
    if (pour == nullptr) continue;
    switch (pour->Kind) {
      case PourKind::Hatch: ++fills; break;
      case PourKind::PadThermal:
      case PourKind::ViaThermal: ++thermals; break;
      default: break;
    }
  }
  if (fills + thermals == 0) return;
  ReportMessage("WARNING: The poured copper the file holds (" + std::to_string(fills) + " fills, " + std::to_string(thermals) +
                    " thermals) is left out: the host pours the outlines again.",
                MessageKind::ImportWarning, 1);
}

}  // namespace kestrane
