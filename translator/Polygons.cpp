#include "padsmodel/PadsFile.h"
#include "pcb/PcbBoard.h"
#include "translator/PadsTranslator.h"
#include "translator/Pieces.h"

namespace kestrane {

// Board outlines, keep-outs, copper and 2D lines. Pour outlines and closed copper become host polygons,
// everything else tracks, arcs and circles; no host board outline is made.
void TPadsTranslator::CreateLines() {
  const TPADSPCBBoard& board = Design->Board;
  for (int32_t i = 0; i < board.Lines.Count(); ++i) {
    const TPADSLine* line = board.GetLine(i);
    if (line == nullptr) continue;
    for (const TPadsAbstractPolygon& piece : line->Pieces) {
      if (line->Kind == LineKind::CopPour || piece.Kind == PieceKind::CopClosed) {
        TranslatePieceAsPolygon(*this, piece);
      } else {
        TranslatePiece(*this, piece, Board->BoardHandle, TPieceTarget::Board);
      }
    }
    if (!line->Texts.empty()) CreateLineTexts(*line);
    AdvanceProgress(1);
  }
}

// Copper pours: only the outlines ("POUROUT") become polygons; the other pour types hold what PADS
// poured from them, which the host pours again from the outline.
void TPadsTranslator::CreatePolygons() {
  const TPADSPCBBoard& board = Design->Board;
  for (int32_t i = 0; i < board.Pours.Count(); ++i) {
    const TPadsPour* pour = board.GetPour(i);
    if (pour != nullptr && pour->IsPourOutline())
      for (const TPadsAbstractPolygon& piece : pour->Pieces) TranslatePieceAsPolygon(*this, piece);
    AdvanceProgress(1);
  }
}

}  // namespace kestrane
