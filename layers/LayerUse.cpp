#include "layers/LayerUse.h"

#include "padsmodel/PadsFile.h"
#include "padsmodel/PadsLibrary.h"
#include "padsmodel/PadsPlaced.h"
#include "padsmodel/PadsRoutes.h"
#include "padsmodel/PadsShapes.h"
#include "padsmodel/PadsText.h"

namespace kestrane {

TPadsLayerUse::TPadsLayerUse(const TPadsFileStructure& design, Corners corners) : space_(design.Board.LayerSpace) {
  const TPADSPCBBoard& board = design.Board;
  // A shape's pieces keep the layer they were read with: the keep-out code some pieces answer with is
  // not a numbered layer, and nothing of them is lost by passing it over.
  const auto addShape = [this](const TPadsAbstractComplexPolygon& shape) {
    for (const TPadsAbstractPolygon& piece : shape.Pieces) Add(piece.Layer);
    for (const TPadsText& text : shape.Texts) Add(text.Layer);
  };
  const auto addLabels = [this](const TPADSLabelList& labels) {
    for (const TPadsLabel& label : labels.Labels()) Add(label.Layer);
  };
  // Pad rows on the stack codes (top, inner, bottom) lie on copper the mapping always has.
  const auto addPads = [this](const TPadStack& stack) {
    for (const TPad& pad : stack.Pads) Add(pad.Layer);
  };

  for (const TPadsText& text : board.Texts) Add(text.Layer);
  for (int32_t i = 0; i < board.Lines.Count(); ++i) addShape(*board.Lines.Get(i));
  for (int32_t i = 0; i < board.Pours.Count(); ++i) addShape(*board.Pours.Get(i));
  for (int32_t i = 0; i < board.Decals.Count(); ++i) {
    const TPADSFootPrint& decal = *board.Decals.Get(i);
    addShape(decal);
    addLabels(decal.Labels);
    for (const TPadStack& stack : decal.PadStacks) addPads(stack);
  }
  for (int32_t i = 0; i < board.Vias.Count(); ++i) addPads(*board.Vias.Get(i));
  for (int32_t i = 0; i < board.Parts.Count(); ++i) addLabels(board.Parts.Get(i)->Labels);
  for (int32_t i = 0; i < board.Jumpers.Count(); ++i) addLabels(board.Jumpers.Get(i)->Labels);
  for (int32_t i = 0; corners == Corners::Count && i < board.Signals.Count(); ++i) {
    for (const TPadsPinPairConnection& connection : board.Signals.Get(i)->Connections)
      for (const TPadsTrackOrArc& corner : connection.Segments)
        if (corner.Stretch() == CornerStretch::Copper) Add(corner.Layer);
  }
}

}  // namespace kestrane
