#include "pcb/Pcbtypes.h"

#include <array>
#include <cfenv>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>
#include <string>
#include <system_error>

namespace kestrane {
namespace {

struct LayerTexts {
  const char* display;
  const char* identifier;
};

// Layers that are not one of the numbered ranges.
constexpr std::array<LayerTexts, 83> kFixed = [] {
  std::array<LayerTexts, 83> t{};
  t[0] = {"Any Layer", "NoLayer"};
  t[1] = {"Top Layer", "TopLayer"};
  t[32] = {"Bottom Layer", "BottomLayer"};
  t[33] = {"Top Overlay", "TopOverlay"};
  t[34] = {"Bottom Overlay", "BottomOverlay"};
  t[35] = {"Top Paste", "TopPaste"};
  t[36] = {"Bottom Paste", "BottomPaste"};
  t[37] = {"Top Solder Mask", "TopSolder"};
  t[38] = {"Bottom Solder Mask", "BottomSolder"};
  t[55] = {"Drill Guide", "DrillGuide"};
  t[56] = {"Keep Out Layer", "KeepOutLayer"};
  t[73] = {"Drill Drawing", "DrillDrawing"};
  t[74] = {"Multi Layer", "MultiLayer"};
  t[75] = {"Connect Layer", "ConnectLayer"};
  t[76] = {"BackGround", "BackGroundLayer"};
  t[77] = {"DRC Errors", "DRCErrorLayer"};
  t[78] = {"Highlight Layer", "HighlightLayer"};
  t[79] = {"Grid Color 1", "GridColor1"};
  t[80] = {"Grid Color 10", "GridColor10"};
  t[81] = {"Pad Hole Layer", "PadHoleLayer"};
  t[82] = {"Via Hole Layer", "ViaHoleLayer"};
  return t;
}();

std::string LayerText(PcbLayer layer, bool display) {
  if (layer > kLastLayer) return {};
  if (layer >= 2 && layer <= 31)
    return (display ? "Mid Layer " : "MidLayer") + std::to_string(layer - 1);
  if (IsInternalPlaneLayer(layer))
    return (display ? "Internal Plane " : "InternalPlane") + std::to_string(layer - 38);
  if (layer >= kFirstMechanical && layer <= kLastMechanical)
    return (display ? "Mechanical Layer " : "Mechanical") + std::to_string(layer - 56);
  return display ? kFixed[layer].display : kFixed[layer].identifier;
}

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  return true;
}

// nearbyint rounds halves to even only in the default rounding mode, and the arithmetic before it must
// round the same way. The host process may have changed the mode, so each conversion runs under the
// default mode and gives the caller's back.
class DefaultRounding {
 public:
  DefaultRounding() : saved_(std::fegetround()) {
    if (saved_ != FE_TONEAREST) std::fesetround(FE_TONEAREST);
  }
  ~DefaultRounding() {
    if (saved_ != FE_TONEAREST) std::fesetround(saved_);
  }
  DefaultRounding(const DefaultRounding&) = delete;
  DefaultRounding& operator=(const DefaultRounding&) = delete;

 private:
  int saved_;
};

double RoundHalfEven(double value) { return std::nearbyint(value); }

// The integer part, truncated, plus the fraction rounded to 1/scale, halves to even.
double KeepDecimals(double value, double scale) {
  double const whole = std::trunc(value);
  return whole + RoundHalfEven((value - whole) * scale) / scale;
}

// Fixed-point text with the given decimals, trailing fraction zeros and a bare point removed.
std::string TrimmedFixed(double value, int decimals) {
  // Exact, like printf's "%.*f" under round-to-nearest (which the callers set), at a tenth of its cost:
  // every position in the report passes here.
  char buffer[400];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  std::string text = error == std::errc() ? std::string(buffer, end) : std::string("0");
  if (text.find('.') != std::string::npos) {
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
  }
  if (text == "-0") text = "0";
  return text;
}

}  // namespace

std::string LayerDisplayName(PcbLayer layer) { return LayerText(layer, true); }
std::string LayerIdentifier(PcbLayer layer) { return LayerText(layer, false); }

PcbLayer LayerFromName(std::string_view name) {
  for (int layer = 1; layer <= kLastLayer; ++layer)
    if (EqualsIgnoringAsciiCase(name, LayerDisplayName(static_cast<PcbLayer>(layer))))
      return static_cast<PcbLayer>(layer);
  return kNoLayer;
}

Coord RoundToCoord(double value) {
  DefaultRounding const rounding;
  if (std::isnan(value)) return 0;
  double const r = RoundHalfEven(value);
  if (r <= static_cast<double>(std::numeric_limits<Coord>::min())) return std::numeric_limits<Coord>::min();
  if (r >= static_cast<double>(std::numeric_limits<Coord>::max())) return std::numeric_limits<Coord>::max();
  return static_cast<Coord>(r);
}

Coord MilsToCoord(double mils) {
  DefaultRounding const rounding;
  return RoundToCoord(mils * 10000.0);
}

double CoordToMils(Coord c) {
  DefaultRounding const rounding;
  return KeepDecimals(c / 10000.0, 1000.0);
}

double CoordToMillimetres(Coord c) {
  DefaultRounding const rounding;
  return KeepDecimals(c * 0.0254 / 10000.0, 100000.0);
}

std::string CoordToMilText(Coord c) {
  DefaultRounding const rounding;
  return TrimmedFixed(CoordToMils(c), 3) + "mil";
}

std::string CoordToMmText(Coord c) {
  DefaultRounding const rounding;
  return TrimmedFixed(CoordToMillimetres(c), 5) + "mm";
}

std::string CoordToUnitText(Coord c, bool imperial) { return imperial ? CoordToMilText(c) : CoordToMmText(c); }

double DegreesToRadians(double degrees) { return degrees * std::numbers::pi / 180.0; }

}  // namespace kestrane
