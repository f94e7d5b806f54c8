#include <string>

#include "padsmodel/PadsFile.h"
#include "pcb/PCBProcs.h"
#include "pcb/PcbBoard.h"
#include "pcb/PcbclassBase.h"
#include "layers/LayerMapping.h"
#include "translator/PadsTranslator.h"

namespace kestrane {

namespace {

// Sections whose odd-character flags the texts look at.
constexpr size_t kTextSection = 2;   // *TEXT*
constexpr size_t kLinesSection = 3;  // *LINES*, with the dimension strings

// Free texts are drawn at 0.6 of their PADS height and stroke, the texts of line items at 0.5.
constexpr double kFreeTextFactor = 0.6;
constexpr double kLineTextFactor = 0.5;

}  // namespace

// The highest mid layer that no PADS routing layer is mapped to becomes the jumper layer.
void TPadsTranslator::ChooseJumperLayer() {
  const int32_t maxLayer = std::min<int32_t>(Design->Board.MaxLayer, Design->Board.LayerSpace.Highest());
  for (int layer = kLastMidLayer; layer >= kFirstMidLayer; --layer) {
    bool taken = false;
    for (int32_t i = 1; i <= maxLayer && !taken; ++i) taken = LayerMap[static_cast<size_t>(i)] == layer;
    if (taken) continue;
    JumperLayer = static_cast<PcbLayer>(layer);
    RenameHostLayer(JumperLayer, "Jumper layer");
    LayerUsed[JumperLayer] = true;
    return;
  }
}

void TPadsTranslator::CreateFreeTexts() {
  TPcbText text;
  for (const TPadsText& item : Design->Board.Texts) {
    text.Handle = pcbapi::PcbApi_CreateObject(kTextObject);
    text.Update(ReadFromHost);
    text.SetText(item.Content);
    text.X = ConvertX(item.X);
    text.Y = ConvertY(item.Y);
    text.Style = 1;
    text.LineWidth = ConvertLength(kFreeTextFactor * item.Width);
    text.Size = ConvertLength(kFreeTextFactor * item.Height);
    text.Rotation = item.Rotation;
    text.Mirrored = item.Mirrored != 0;
    text.Layer = MapPadsLayer(item.Layer);
    text.Update(WriteToHost);
    if (text.Handle != 0 && pcbapi::PcbApi_AddObjectToContainer(Board->BoardHandle, text.Handle) == 0) {
      ReportMessage("Text: '" + text.Text + "' added to the board.", MessageKind::ImportEvent, 4);
    } else {
      ReportMessage("Error importing text item: '" + item.Content, MessageKind::ImportError, 1);
      ReportMessage("Text item won't be added to board.", MessageKind::ImportError, 2);
      if (text.Handle != 0) pcbapi::PcbApi_DestroyObject(text.Handle);
    }
    if (Design->OddCharsInSection[kTextSection] != 0 && HasUnsupportedCharacters(item.Content))
      ReportMessage("Unsupported characters found in text string: " + item.Content + " at: (" + FormatX(text.X) +
                        "; " + FormatY(text.Y) + ")",
                    MessageKind::ImportError, 1);
    AdvanceProgress(1);
  }
}

void TPadsTranslator::CreateLineTexts(const TPADSLine& line) {
  for (const TPadsText& item : line.Texts) {
    TPcbText text(pcbapi::PcbApi_CreateObject(kTextObject));
    text.Update(ReadFromHost);
    text.SetText(item.Content);
    text.X = ConvertX(line.X + item.X);
    text.Y = ConvertY(line.Y + item.Y);
    text.Style = 1;
    text.LineWidth = ConvertLength(kLineTextFactor * item.Width);
    text.Size = ConvertLength(kLineTextFactor * item.Height);
    text.Rotation = item.Rotation;
    text.Layer = MapPadsLayer(item.Layer);
    text.Update(WriteToHost);
    if (text.Handle != 0 && pcbapi::PcbApi_AddObjectToContainer(Board->BoardHandle, text.Handle) != 0)
      pcbapi::PcbApi_DestroyObject(text.Handle);
    if (Design->OddCharsInSection[kLinesSection] != 0 && HasUnsupportedCharacters(item.Content))
      ReportMessage("Unsupported characters found in dimension string at: (" + FormatX(text.X) + "; " +
                        FormatY(text.Y) + ")",
                    MessageKind::ImportError, 1);
  }
}

}  // namespace kestrane
