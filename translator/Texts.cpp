#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "padsmodel/PadsFile.h"
#include "padsmodel/PadsString.h"
#include "pcb/PCBProcs.h"
#include "pcb/PcbBoard.h"
#include "pcb/PcbclassBase.h"
#include "pcb/PcbclassGroups.h"
#include "layers/LayerMapping.h"
#include "translator/PadsTranslator.h"
#include "translator/Pieces.h"

namespace kestrane {

namespace {

// Sections whose odd-character flags the texts look at.
constexpr size_t kTextSection = 2;   // *TEXT*
constexpr size_t kLinesSection = 3;  // *LINES*, with the dimension strings

// Free texts are drawn at 0.6 of their PADS height and stroke, the texts of line items at 0.5.
constexpr double kFreeTextFactor = 0.6;
constexpr double kLineTextFactor = 0.5;

// The host keeps a font only where the design names one of its own: a face other than the PADS stroke
// fonts (written in angle brackets, drawn with the host's stroke font), or a bold or italic style. False
// when the text keeps the host's font.
bool FontForHost(const TPadsFont& font, TPcbText& text) {
  const std::string_view face = font.Face.view();
  const bool strokeFont = face.empty() || (face.front() == '<' && face.back() == '>');
  text.FontName = strokeFont ? std::string() : std::string(face);
  text.Bold = ContainsText("bold", font.Style.view());
  text.Italic = ContainsText("italic", font.Style.view());
  return !text.FontName.empty() || text.Bold || text.Italic;
}

// A text's bytes outside ASCII: in a release that writes texts in its code page they are what the
// designer typed (Chinese, accented letters) and are kept as they are; in the older releases, which wrote
// ASCII only, they are damage.
void ReportOddCharacters(const TPadsTranslator& t, std::string_view what, std::string_view content, Coord x, Coord y) {
  const std::string at = " at: (" + t.FormatX(x) + "; " + t.FormatY(y) + ")";
  if (t.Design->Layout().TextsInWriterCodePage) {
    t.ReportMessage("WARNING: Characters outside ASCII in " + std::string(what) +
                        " kept as the file gives them (the code page of its writer): " + std::string(content) + at,
                    MessageKind::ImportWarning, 1);
  } else if (what == "text string") {
    t.ReportMessage("Unsupported characters found in text string: " + std::string(content) + at,
                    MessageKind::ImportError, 1);
  } else {
    t.ReportMessage("Unsupported characters found in dimension string" + at, MessageKind::ImportError, 1);
  }
}

// The value a dimension's text writes: what stands before and after its number, the number and its
// decimals, and the unit the host shows it in (0 mil, 1 mm).
struct TDimensionValue {
  std::string Prefix;
  std::string Suffix;
  double Number = 0;
  uint8_t Precision = 0;
  uint8_t Units = 0;
  bool HasNumber = false;
};

bool IsDigitChar(char c) { return c >= '0' && c <= '9'; }

TDimensionValue ParseDimensionValue(std::string_view text) {
  TDimensionValue v;
  size_t start = 0;
  while (start < text.size() && !IsDigitChar(text[start])) ++start;
  if (start == text.size()) {
    v.Prefix = text;
    return v;
  }
  if (start > 0 && text[start - 1] == '.') --start;  // ".5mm"
  size_t end = start;
  while (end < text.size() && IsDigitChar(text[end])) ++end;
  if (end < text.size() && text[end] == '.') {
    ++end;
    while (end < text.size() && IsDigitChar(text[end])) {
      ++end;
      ++v.Precision;
    }
  }
  v.Prefix = text.substr(0, start);
  v.Suffix = text.substr(end);
  v.Number = std::strtod(std::string(text.substr(start, end - start)).c_str(), nullptr);
  v.HasNumber = true;
  std::string_view unit = v.Suffix;
  while (!unit.empty() && unit.front() == ' ') unit.remove_prefix(1);
  v.Units = unit.size() >= 2 && SameName(unit.substr(0, 2), "mm") ? 1 : 0;
  return v;
}

// What the host shows for a linear dimension: the distance between its measured points along its
// dimension line, in its unit, rounded to its decimals.
double ShownDimensionValue(const TPcbDimension& d, double ux, double uy) {
  const double along = std::fabs((double(d.X2) - d.X) * ux + (double(d.Y2) - d.Y) * uy);
  const double mil = along / 10000.0;
  const double value = d.Units == 1 ? mil * 0.0254 : mil;
  const double scale = std::pow(10.0, d.Precision);
  return std::nearbyint(value * scale) / scale;
}

}  // namespace

void TPadsTranslator::SetHostText(TPcbText& text, std::string_view content) const {
  // Most files mark no new lines: their texts go to the host without a copy.
  if (Design != nullptr && (Design->Layout().TextNewlineMark || Design->TextUnderscoreNewline)) {
    text.SetText(HostTextOf(content));
  } else {
    text.SetText(content);
  }
}

std::string TPadsTranslator::HostTextOf(std::string_view content) const {
  const bool mark = Design != nullptr && Design->Layout().TextNewlineMark;
  const bool underscore = Design != nullptr && Design->TextUnderscoreNewline;
  if (!mark && !underscore) return std::string(content);
  std::string out;
  out.reserve(content.size());
  for (size_t i = 0; i < content.size(); ++i) {
    const char c = content[i];
    if (mark && c == '\\' && i + 1 < content.size() && content[i + 1] == 'n') {
      out += '\n';
      ++i;
    } else if (underscore && c == '_') {
      out += '\n';
    } else {
      out += c;
    }
  }
  return out;
}

void TPadsTranslator::WriteTextFont(const TPadsFont& font, TPcbText& text) const {
  if (FontForHost(font, text)) text.UpdateFont(WriteToHost);
}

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
    // A layer the host has no room for takes its objects with it (the report counts them once).
    const PcbLayer layer = MapPadsLayer(item.Layer);
    if (layer == kNoLayer) {
      AdvanceProgress(1);
      continue;
    }
    text.Handle = pcbapi::PcbApi_CreateObject(kTextObject);
    text.Update(ReadFromHost);
    SetHostText(text, item.Content);
    text.X = ConvertX(item.X);
    text.Y = ConvertY(item.Y);
    text.Style = 1;
    text.LineWidth = ConvertLength(kFreeTextFactor * item.Width);
    text.Size = ConvertLength(kFreeTextFactor * item.Height);
    text.Rotation = item.Rotation;
    text.Mirrored = item.Mirrored != 0;
    text.Layer = layer;
    text.Update(WriteToHost);
    WriteTextFont(item.Font, text);
    if (text.Handle != 0 && pcbapi::PcbApi_AddObjectToContainer(Board->BoardHandle, text.Handle) == 0) {
      ReportMessage("Text: '" + text.Text + "' added to the board.", MessageKind::ImportEvent, 4);
    } else {
      ReportMessage("Error importing text item: '" + item.Content, MessageKind::ImportError, 1);
      ReportMessage("Text item won't be added to board.", MessageKind::ImportError, 2);
      if (text.Handle != 0) pcbapi::PcbApi_DestroyObject(text.Handle);
    }
    if (Design->OddCharsInSection[kTextSection] != 0 && HasUnsupportedCharacters(item.Content))
      ReportOddCharacters(*this, "text string", item.Content, text.X, text.Y);
    AdvanceProgress(1);
  }
}

void TPadsTranslator::CreateLineTexts(const TPADSLine& line, int32_t first) {
  for (int32_t i = first; i < line.Texts.Count(); ++i) {
    const TPadsText& item = *line.Texts.Get(i);
    const PcbLayer layer = MapPadsLayer(item.Layer);
    if (layer == kNoLayer) continue;
    TPcbText text(pcbapi::PcbApi_CreateObject(kTextObject));
    text.Update(ReadFromHost);
    SetHostText(text, item.Content);
    text.X = ConvertX(line.X + item.X);
    text.Y = ConvertY(line.Y + item.Y);
    text.Style = 1;
    text.LineWidth = ConvertLength(kLineTextFactor * item.Width);
    text.Size = ConvertLength(kLineTextFactor * item.Height);
    text.Rotation = item.Rotation;
    text.Layer = layer;
    text.Update(WriteToHost);
    WriteTextFont(item.Font, text);
    if (text.Handle != 0 && pcbapi::PcbApi_AddObjectToContainer(Board->BoardHandle, text.Handle) != 0)
      pcbapi::PcbApi_DestroyObject(text.Handle);
    if (Design->OddCharsInSection[kLinesSection] != 0 && HasUnsupportedCharacters(item.Content))
      ReportOddCharacters(*this, "dimension string", item.Content, text.X, text.Y);
  }
}

bool TPadsTranslator::CreateDimension(const TPADSLine& line) {
  // The parts of one dimension, each the first piece of its kind (BASPNT twice).
  const TPadsAbstractPolygon* base[2] = {nullptr, nullptr};
  const TPadsAbstractPolygon* arrowLine[2] = {nullptr, nullptr};
  const TPadsAbstractPolygon* arrowHead = nullptr;
  const TPadsAbstractPolygon* extension = nullptr;
  for (const TPadsAbstractPolygon& piece : line.Pieces) {
    if (piece.GetCorner(0) == nullptr) continue;
    switch (piece.Kind) {
      case PieceKind::BasePoint:
        if (base[0] == nullptr) {
          base[0] = &piece;
        } else if (base[1] == nullptr) {
          base[1] = &piece;
        }
        break;
      case PieceKind::ArrowLine1: if (arrowLine[0] == nullptr) arrowLine[0] = &piece; break;
      case PieceKind::ArrowLine2: if (arrowLine[1] == nullptr) arrowLine[1] = &piece; break;
      case PieceKind::ArrowHead1: if (arrowHead == nullptr) arrowHead = &piece; break;
      case PieceKind::ExtensionLine1: if (extension == nullptr) extension = &piece; break;
      default: break;
    }
  }
  if (base[0] == nullptr || base[1] == nullptr || arrowLine[0] == nullptr || arrowLine[1] == nullptr) return false;
  const TPadsLinePrimitive& p1 = *base[0]->GetCorner(0);
  const TPadsLinePrimitive& p2 = *base[1]->GetCorner(0);
  const TPadsLinePrimitive& t1 = *arrowLine[0]->GetCorner(0);
  const TPadsLinePrimitive& t2 = *arrowLine[1]->GetCorner(0);
  const double length = std::hypot(t2.X - t1.X, t2.Y - t1.Y);
  if (!(length > 0) || !std::isfinite(length)) return false;
  const double ux = (t2.X - t1.X) / length;
  const double uy = (t2.Y - t1.Y) / length;

  const PcbLayer layer = MapPadsLayer(PieceLayerCode(*arrowLine[0]));
  if (layer == kNoLayer) return false;
  TPcbDimension dimension(pcbapi::PcbApi_CreateObject(kDimensionObject));
  if (dimension.Handle == 0) return false;
  dimension.Update(ReadFromHost);
  dimension.DimensionKind = 0;  // linear
  dimension.Layer = layer;
  dimension.X = ConvertX(line.X + p1.X);
  dimension.Y = ConvertY(line.Y + p1.Y);
  dimension.X2 = ConvertX(line.X + p2.X);
  dimension.Y2 = ConvertY(line.Y + p2.Y);
  dimension.LineWidth = ConvertLength(t1.CornerWidth());
  // The arrow's length along the dimension line, and the gap between a measured point and its extension
  // line.
  double arrow = 0;
  if (arrowHead != nullptr) {
    const TPadsLinePrimitive& tip = *arrowHead->GetCorner(0);
    for (const TPadsLinePrimitive& c : arrowHead->Corners)
      arrow = std::max(arrow, std::fabs((c.X - tip.X) * ux + (c.Y - tip.Y) * uy));
  }
  dimension.ArrowSize = ConvertLength(arrow);
  if (extension != nullptr) {
    double gap = -1;
    for (const TPadsLinePrimitive& c : extension->Corners) {
      const double d = std::hypot(c.X - p1.X, c.Y - p1.Y);
      if (gap < 0 || d < gap) gap = d;
    }
    dimension.ExtensionOffset = ConvertLength(std::max(gap, 0.0));
  }
  const TPadsText* text = line.Texts.empty() ? nullptr : line.Texts.Get(0);
  TDimensionValue value;
  if (text != nullptr) {
    dimension.TextX = ConvertX(line.X + text->X);
    dimension.TextY = ConvertY(line.Y + text->Y);
    dimension.TextHeight = ConvertLength(kLineTextFactor * text->Height);
    dimension.TextLineWidth = ConvertLength(kLineTextFactor * text->Width);
    dimension.Rotation = text->Rotation;
    value = ParseDimensionValue(text->Content.view());
    dimension.Prefix = value.Prefix.substr(0, TPcbDimension::kMaxTextLength);
    dimension.Suffix = value.Suffix.substr(0, TPcbDimension::kMaxTextLength);
    dimension.Units = value.Units;
    dimension.Precision = value.Precision;
  }
  dimension.Update(WriteToHost);
  // The dimension line runs between the two references: the points where the extension lines of the
  // measured points meet it.
  const TPadsLinePrimitive* tips[2] = {&t1, &t2};
  for (int32_t i = 0; i < 2; ++i) {
    TDimensionReference reference;
    reference.Object = 0;
    reference.X = ConvertX(line.X + tips[i]->X);
    reference.Y = ConvertY(line.Y + tips[i]->Y);
    reference.Anchor = i + 1;
    reference.Exchange(WriteToHost, dimension.Handle, i);
  }
  const std::string shown = text != nullptr ? text->Content.str() : std::string();
  if (pcbapi::PcbApi_AddObjectToContainer(Board->BoardHandle, dimension.Handle) != 0) {
    pcbapi::PcbApi_DestroyObject(dimension.Handle);
    ReportMessage("Error importing dimension: '" + line.Name.str() + "'", MessageKind::ImportError, 1);
    ReportMessage("Dimension won't be added to board.", MessageKind::ImportError, 2);
    return true;
  }
  ReportMessage("Dimension: '" + shown + "' added to the board.", MessageKind::ImportEvent, 4);
  if (value.HasNumber) {
    // The host shows what it measures; a file whose text says otherwise (a value typed over) is told.
    const double measured = ShownDimensionValue(dimension, ux, uy);
    if (std::fabs(measured - value.Number) > 0.5 * std::pow(10.0, -double(value.Precision)))
      ReportMessage("WARNING: Dimension " + line.Name.str() + " measures " + std::to_string(measured) +
                        " where the file writes '" + shown + "'.",
                    MessageKind::ImportWarning, 1);
  }
  if (text != nullptr && Design->OddCharsInSection[kLinesSection] != 0 && HasUnsupportedCharacters(shown))
    ReportOddCharacters(*this, "dimension string", shown, dimension.TextX, dimension.TextY);
  // Texts beyond the value are the item's notes.
  if (line.Texts.Count() > 1) CreateLineTexts(line, 1);
  return true;
}

}  // namespace kestrane
