// board.svg: a picture of a board given as board.json, drawn the way PCB designers look at a board:
// black background, each layer in its usual colour, bottom layers first, in board coordinates with Y up,
// fitted to the area in use, with a legend of the layers drawn.
#include <algorithm>
#include <cmath>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/editor/Editor.h"
#include "host/editor/JsonParts.h"

namespace harnix {

using Json = nlohmann::ordered_json;

namespace {

// Board coordinates are integers of 1/10000 mil; dividing by this gives mil, so 25400 becomes
// 2.54.
constexpr double kCoordPerMil = 10000.0;
constexpr int kKeepoutFlag = 0x1000;

// Layer colours as designers know them from their editors; the families repeat their colours.
std::string UsualColour(int layer) {
  static const char* const mids[] = {"#BCBC00", "#00BC00", "#C000C0", "#00C0C0", "#8080FF", "#FF8000"};
  static const char* const planes[] = {"#00A000", "#A0A000", "#A000A0", "#00A0A0"};
  static const char* const mechs[] = {"#C000C0", "#808000", "#008080", "#800080"};
  if (layer == 1) return "#FF0000";
  if (layer == 32) return "#0000FF";
  if (layer >= 2 && layer <= 31) return mids[(layer - 2) % 6];
  if (layer >= 39 && layer <= 54) return planes[(layer - 39) % 4];
  if (layer >= 57 && layer <= 72) return mechs[(layer - 57) % 4];
  switch (layer) {
    case 33: return "#FFFF00";
    case 34: return "#808000";
    case 35: return "#808080";
    case 36: return "#800000";
    case 37: return "#800080";
    case 38: return "#FF00FF";
    case 55: return "#800000";
    case 56: return "#FF00FF";
    case 73: return "#FF002A";
    case 74: return "#C0C0C0";
    default: return "#808080";
  }
}

// Each layer's colour in the picture, distinct from every other layer's so that the legend tells them
// apart: a layer keeps its usual colour unless a layer before it (the outer copper and the keep-out, then
// by number) has it already; then it takes the next colour of an even spread of hues that no layer has.
const std::string& LayerColour(int layer) {
  static const std::vector<std::string> colours = [] {
    constexpr int kLayers = 83;
    std::vector<std::string> out(kLayers);
    std::set<std::string> used;
    for (int l = 0; l < kLayers; ++l) used.insert(UsualColour(l));
    std::set<std::string> taken;
    double hue = 0.0;
    int step = 0;
    auto spread = [&]() {
      for (;;) {
        // Golden-angle hues, at three levels of brightness in turn.
        hue = std::fmod(hue + 0.381966, 1.0);
        const double value = step % 3 == 0 ? 1.0 : step % 3 == 1 ? 0.75 : 0.55;
        const double saturation = step % 2 == 0 ? 0.85 : 0.6;
        ++step;
        const double h6 = hue * 6.0;
        const int sector = static_cast<int>(h6) % 6;
        const double f = h6 - std::floor(h6);
        const double p = value * (1 - saturation), q = value * (1 - saturation * f),
                     t = value * (1 - saturation * (1 - f));
        double r = value, g = t, b = p;
        switch (sector) {
          case 1: r = q, g = value, b = p; break;
          case 2: r = p, g = value, b = t; break;
          case 3: r = p, g = q, b = value; break;
          case 4: r = t, g = p, b = value; break;
          case 5: r = value, g = p, b = q; break;
          default: break;
        }
        char text[8];
        std::snprintf(text, sizeof text, "#%02X%02X%02X", static_cast<int>(r * 255 + 0.5),
                      static_cast<int>(g * 255 + 0.5), static_cast<int>(b * 255 + 0.5));
        if (used.count(text) == 0 && taken.count(text) == 0) return std::string(text);
      }
    };
    // Who keeps a shared colour: the outer copper and the keep-out first, then by layer number.
    std::vector<int> order = {1, 32, 56};
    for (int l = 2; l <= 74; ++l)
      if (l != 32 && l != 56) order.push_back(l);
    for (int l = 0; l < kLayers; ++l) out[static_cast<std::size_t>(l)] = UsualColour(l);
    // Layer 0 and the layers past 74 keep the default grey: they are seldom drawn together.
    for (const int l : order) {
      std::string& colour = out[static_cast<std::size_t>(l)];
      if (taken.count(colour) != 0) colour = spread();
      taken.insert(colour);
    }
    return out;
  }();
  static const std::string kOther = "#808080";
  return layer >= 0 && layer < static_cast<int>(colours.size()) ? colours[static_cast<std::size_t>(layer)] : kOther;
}

// Drawing order: what lies under the board first, the top side last, then drawings and through-hole copper.
std::vector<int> LayerOrder() {
  // SVG paints later elements over earlier ones, so a layer further along this list covers those
  // before it.
  std::vector<int> order = {34, 36, 38, 32};
  for (int l = 31; l >= 2; --l) order.push_back(l);
  for (int l = 54; l >= 39; --l) order.push_back(l);
  for (int l : {1, 37, 35, 33, 55}) order.push_back(l);
  for (int l = 57; l <= 72; ++l) order.push_back(l);
  for (int l : {73, 56, 74}) order.push_back(l);
  // Appends the numbers up to 82 not listed above, here 0 and 75 to 82. Finish walks this list, so
  // a layer has to be in it for its items to appear.
  for (int l = 0; l <= 82; ++l)
    if (std::find(order.begin(), order.end(), l) == order.end()) order.push_back(l);
  return order;
}

// Prints with three decimals and trims them: 12.5 gives "12.500" and then "12.5". to_chars ignores
// the locale, which keeps the decimal separator a point, as SVG needs. NaN and infinity become 0.
std::string Num(double v) {
  if (!std::isfinite(v)) v = 0;
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 3);
  std::string s(buf, r.ptr);
  while (!s.empty() && s.back() == '0') s.pop_back();
  // The point goes after the zeros: "100.000" shrinks to "100." and then to "100". The point stops
  // the zero trimming, so the zeros of the whole number survive.
  if (!s.empty() && s.back() == '.') s.pop_back();
  // A small negative such as -0.0001 prints as "-0.000" and is trimmed to "-0".
  if (s == "-0") s = "0";
  return s;
}

// A coordinate in mil with three decimals, as Num writes coord / 10000. A whole coordinate whose
// thousandth of a mil is no tie (coord % 10 is not 5) is written by integer arithmetic, which gives the
// same digits far faster: a board has millions of them.
std::string Mil(double coord) {
  if (coord != std::floor(coord) || std::fabs(coord) >= 2147483647.0) return Num(coord / kCoordPerMil);
  const auto c = static_cast<std::int64_t>(coord);
  const std::int64_t rest = c % 10;
  if (rest == 5 || rest == -5) return Num(coord / kCoordPerMil);
  std::int64_t thousandths = c / 10 + (rest > 5 ? 1 : rest < -5 ? -1 : 0);
  if (thousandths == 0) return "0";
  char buf[32];
  char* at = buf;
  if (thousandths < 0) {
    *at++ = '-';
    thousandths = -thousandths;
  }
  at = std::to_chars(at, buf + sizeof buf, thousandths / 1000).ptr;
  std::int64_t fraction = thousandths % 1000;
  if (fraction != 0) {
    *at++ = '.';
    int digits = 3;
    while (fraction % 10 == 0) {
      fraction /= 10;
      --digits;
    }
    for (int d = digits - 1; d >= 0; --d) {
      at[d] = static_cast<char>('0' + fraction % 10);
      fraction /= 10;
    }
    at += digits;
  }
  return std::string(buf, at);
}

std::string Escape(const std::string& s) {
  std::string out;
  for (unsigned char c : s) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default:
        if (c >= 32 && c < 127) {
          out += static_cast<char>(c);
        } else if (c >= 128) {
          // Texts come from files of any encoding: their bytes are read as Latin-1, as board.json does.
          static const char kHex[] = "0123456789ABCDEF";
          out += "&#x";
          out += kHex[c >> 4];
          out += kHex[c & 0xF];
          out += ';';
        }
    }
  }
  return out;
}

// Reads a number without throwing: a missing key or a value of another type gives the fallback.
// Callers therefore treat an absent size, angle or flag as 0.
double D(const Json& j, const char* key, double fallback = 0) {
  const auto it = j.find(key);
  return it != j.end() && it->is_number() ? it->get<double>() : fallback;
}

// Bounding box that starts inside out, so the first Add sets all four sides. The margin m lets a
// point stand for a round shape, such as a track end with half its width.
struct Extent {
  double l = 1e300, b = 1e300, r = -1e300, t = -1e300;
  void Add(double x, double y, double m = 0) {
    l = std::min(l, x - m);
    b = std::min(b, y - m);
    r = std::max(r, x + m);
    t = std::max(t, y + m);
  }
  // Testing one axis is enough, because Add updates both together.
  bool Empty() const { return l > r; }
};

// One layer's drawing: tracks are merged into one path per width, so that a board of millions of tracks
// stays a picture a browser can open.
struct LayerDrawing {
  std::map<double, std::string> tracks;
  std::string items;
  std::string holes;
  // Cut-outs: the outlines masked out of everything else the layer draws, and their edges drawn above it.
  std::string cutouts;
  std::string cutoutEdges;
  bool any = false;
};

class Renderer {
 public:
  Renderer(const SvgOptions& options, double minStroke, bool sizingOnly)
      : options_(options), minStroke_(minStroke), sizingOnly_(sizingOnly) {
    // An empty list leaves the set empty, which Wanted takes as no filter.
    for (int l : options.layers) wanted_.insert(l);
  }

  // The thinnest stroke still visible in the picture (0.6 pixel), in board units.
  double MinStroke() const {
    // Needs the extent, so call it after the objects have been added. At 0.2 pixels per mil, 0.6 /
    // 0.2 is 3 mil, returned as 30000 units.
    const Frame f = FrameFor();
    return 0.6 / f.scale * kCoordPerMil;
  }

  void Collect(const Json& objects) {
    for (const auto& o : objects) Object(o);
  }
  void Add(const Json& object) { Object(object); }

  // A track, the object a board has most of: drawn without a document of its own.
  void Track(int layer, double x, double y, double x2, double y2, double width, int flags) {
    // The filter comes before the extent is touched, so hidden layers do not enlarge the picture.
    if (!Wanted(layer)) return;
    extent_.Add(x, y, width / 2);
    extent_.Add(x2, y2, width / 2);
    if (sizingOnly_) return;
    // A keepout track needs its own colour and dashes, so it cannot join the merged path, which
    // has one style.
    if ((flags & kKeepoutFlag) != 0) {
      hasKeepouts_ = true;
      Layer(layer).items += "<path fill=\"none\" stroke=\"#FF00FF\" stroke-dasharray=\"20 12\" stroke-width=\"" +
                            Mil(std::max(width, minStroke_)) + "\" d=\"M" + Mil(x) + ' ' + Mil(y) + 'L' + Mil(x2) + ' ' +
                            Mil(y2) + "\"/>\n";
      return;
    }
    // Tracks of equal width on a layer extend the same string with another M...L pair. The pieces
    // are appended in place to avoid temporary strings for each track.
    std::string& d = Layer(layer).tracks[width];
    d += 'M';
    d += Mil(x);
    d += ' ';
    d += Mil(y);
    d += 'L';
    d += Mil(x2);
    d += ' ';
    d += Mil(y2);
  }

  // Writes the picture; the drawing of the layers is written as it stands, not copied into one text.
  void Finish(const Json& board, std::ostream& svg) {
    std::map<int, std::string> names;
    if (board.contains("layers"))
      for (const auto& l : board["layers"])
        names[static_cast<int>(D(l, "layer"))] = l.value("name", std::string());

    const Frame f = FrameFor();
    const double left = f.left, bottom = f.bottom, w = f.w, h = f.h, widthPx = f.widthPx, scale = f.scale;
    const double heightPx = f.heightPx;
    const double legendPx = 240;

    svg << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << Num(widthPx + legendPx) << "\" height=\""
        << Num(heightPx) << "\" viewBox=\"0 0 " << Num(widthPx + legendPx) << ' ' << Num(heightPx) << "\">\n";
    svg << "<rect width=\"100%\" height=\"100%\" fill=\"#000000\"/>\n";
    // Board coordinates in mil, Y up: x' = (x - left) * s, y' = height - (y - bottom) * s.
    const double tx = -(left / kCoordPerMil) * scale, ty = heightPx + (bottom / kCoordPerMil) * scale;
    svg << "<g transform=\"matrix(" << Num(scale) << " 0 0 " << Num(-scale) << ' ' << Num(tx) << ' ' << Num(ty)
        << ")\" stroke-linecap=\"round\" stroke-linejoin=\"round\">\n";
    svg << outline_;
    std::vector<int> drawn;
    for (int layer : LayerOrder()) {
      auto it = layers_.find(layer);
      if (it == layers_.end() || !it->second.any) continue;
      drawn.push_back(layer);
      const std::string colour = LayerColour(layer);
      const bool copper = (layer >= 1 && layer <= 32) || (layer >= 39 && layer <= 54);
      const LayerDrawing& drawing = it->second;
      // A cut-out takes the layer's copper away, so that what lies under it shows through the hole.
      const bool cut = !drawing.cutouts.empty();
      if (cut)
        svg << "<mask id=\"cutouts-" << layer << "\" maskUnits=\"userSpaceOnUse\" x=\"" << Mil(left) << "\" y=\""
            << Mil(bottom) << "\" width=\"" << Mil(w) << "\" height=\"" << Mil(h) << "\"><rect fill=\"#FFFFFF\" x=\""
            << Mil(left) << "\" y=\"" << Mil(bottom) << "\" width=\"" << Mil(w) << "\" height=\"" << Mil(h)
            << "\"/><g fill=\"#000000\" stroke=\"none\">\n" << drawing.cutouts << "</g></mask>\n";
      svg << "<g id=\"layer-" << layer << "\" fill=\"" << colour << "\" stroke=\"" << colour << "\" opacity=\""
          << (copper ? "0.75" : "0.9") << "\"" << (cut ? " mask=\"url(#cutouts-" + std::to_string(layer) + ")\"" : "")
          << ">\n";
      for (const auto& [width, d] : drawing.tracks) {
        // Viewers refuse very long attributes: a long run of tracks is split into paths of at most
        // maxPathData bytes of path data each, at the start of a track.
        const std::string stroke = Mil(std::max(width, minStroke_));
        const std::size_t most = std::max<std::size_t>(options_.maxPathData, 1);
        for (std::size_t at = 0; at < d.size();) {
          std::size_t end = d.size();
          if (end - at > most) {
            end = d.rfind('M', at + most);
            if (end == std::string::npos || end <= at) end = d.find('M', at + 1);
            if (end == std::string::npos) end = d.size();
          }
          svg << "<path fill=\"none\" stroke-width=\"" << stroke << "\" d=\"";
          svg.write(d.data() + at, static_cast<std::streamsize>(end - at));
          svg << "\"/>\n";
          at = end;
        }
      }
      svg << drawing.items << "</g>\n";
      if (cut)
        svg << "<g fill=\"none\" stroke=\"" << colour << "\" stroke-dasharray=\"20 12\">\n" << drawing.cutoutEdges << "</g>\n";
    }
    // Holes go through everything.
    svg << "<g fill=\"#202020\" stroke=\"none\">\n";
    for (const auto& [layer, drawing] : layers_) svg << drawing.holes;
    svg << "</g>\n</g>\n";

    // Coordinates of the corners of the picture, in mil.
    svg << "<g font-family=\"sans-serif\" font-size=\"11\" fill=\"#A0A0A0\">\n";
    svg << "<text x=\"4\" y=\"" << Num(heightPx - 4) << "\">(" << Mil(left) << ", " << Mil(bottom) << ") mil</text>\n";
    svg << "<text x=\"" << Num(widthPx - 4) << "\" y=\"14\" text-anchor=\"end\">(" << Mil(left + w) << ", "
        << Mil(bottom + h) << ") mil</text>\n</g>\n";

    // The legend: one swatch per layer drawn.
    svg << "<g font-family=\"sans-serif\" font-size=\"13\">\n";
    svg << "<rect x=\"" << Num(widthPx) << "\" y=\"0\" width=\"" << Num(legendPx) << "\" height=\"" << Num(heightPx)
        << "\" fill=\"#202020\"/>\n";
    svg << "<text x=\"" << Num(widthPx + 12) << "\" y=\"22\" fill=\"#FFFFFF\" font-weight=\"bold\">Layers</text>\n";
    double y = 44;
    for (int layer : drawn) {
      std::string name = names.count(layer) ? names[layer] : std::string();
      if (name.empty()) name = "Layer " + std::to_string(layer);
      svg << "<rect x=\"" << Num(widthPx + 12) << "\" y=\"" << Num(y - 11) << "\" width=\"14\" height=\"14\" fill=\""
          << LayerColour(layer) << "\"/>";
      svg << "<text x=\"" << Num(widthPx + 34) << "\" y=\"" << Num(y) << "\" fill=\"#E0E0E0\">" << Escape(name)
          << "</text>\n";
      y += 20;
    }
    if (hasKeepouts_) {
      svg << "<rect x=\"" << Num(widthPx + 12) << "\" y=\"" << Num(y - 11)
          << "\" width=\"14\" height=\"14\" fill=\"none\" stroke=\"#FF00FF\" stroke-dasharray=\"3 2\"/>";
      svg << "<text x=\"" << Num(widthPx + 34) << "\" y=\"" << Num(y) << "\" fill=\"#E0E0E0\">Keepout</text>\n";
    }
    svg << "</g>\n</svg>\n";
  }

 private:
  // left, bottom, w and h are in board units, widthPx and heightPx in pixels, and scale in pixels
  // per mil.
  struct Frame {
    double left, bottom, w, h, widthPx, scale, heightPx;
  };
  // The picture's window onto the board: the extent in use with a margin, the scale in pixels per mil.
  Frame FrameFor() const {
    Extent e = extent_;
    // With nothing to show, a box of 200 by 200 mil around the origin stands in. It goes into the
    // copy, so extent_ stays empty.
    if (e.Empty()) e.Add(0, 0, 1000000);
    const double w0 = e.r - e.l, h0 = e.t - e.b;
    // The margin is 4% of the longer side but at least 20 mil. This also keeps w and h above zero
    // when the extent is a single point, so the divisions below are defined.
    const double pad = std::max(std::max(w0, h0) * 0.04, 200000.0);
    Frame f{};
    f.left = e.l - pad;
    f.bottom = e.b - pad;
    f.w = w0 + 2 * pad;
    f.h = h0 + 2 * pad;
    f.widthPx = std::clamp(options_.widthPx, 200, 20000);
    f.scale = f.widthPx / (f.w / kCoordPerMil);
    // The height is held between 200 pixels and four times the width. A window of 900 by 10800 mil
    // at 900 pixels has scale 1 and would need 10800; it is capped at 3600, and the scale drops to
    // 3600 / 10800, about 0.333.
    f.heightPx = std::clamp(f.h / kCoordPerMil * f.scale, 200.0, f.widthPx * 4);
    // A very tall board is fitted by its height instead.
    if (f.h / kCoordPerMil * f.scale > f.heightPx) f.scale = f.heightPx / (f.h / kCoordPerMil);
    return f;
  }

  bool Wanted(int layer) const { return wanted_.empty() || wanted_.count(layer) > 0; }

  // Gives the drawing to append to and marks the layer as used. In the sizing pass it hands out an
  // emptied scratch object, so the text built there does not pile up; that reference holds good
  // until the next call.
  LayerDrawing& Layer(int layer) {
    if (sizingOnly_) {
      scratch_ = LayerDrawing{};
      return scratch_;
    }
    LayerDrawing& d = layers_[layer];
    d.any = true;
    return d;
  }

  static std::string KeepoutStyle(int flags) {
    return (flags & kKeepoutFlag) ? " stroke=\"#FF00FF\" stroke-dasharray=\"20 12\"" : "";
  }

  // Public again: the drawing of each kind, for the editor's records.
 public:
  void Object(const Json& o) {
    const std::string kind = o.value("kind", std::string());
    const int layer = static_cast<int>(D(o, "layer"));
    const int flags = static_cast<int>(D(o, "flags"));
    if (kind == "component") {
      if (o.contains("children"))
        for (const auto& c : o["children"]) Object(c);
      return;
    }
    if (kind == "boardoutline") {
      Outline(Points(o));
      return;
    }
    if (!Begin(layer, flags)) return;
    if (kind == "track") {
      Track(layer, D(o, "x"), D(o, "y"), D(o, "x2"), D(o, "y2"), D(o, "width"), flags);
    } else if (kind == "arc") {
      Arc(layer, flags, D(o, "x"), D(o, "y"), D(o, "radius"), D(o, "lineWidth"), D(o, "startAngle"), D(o, "endAngle"));
    } else if (kind == "via") {
      Via(layer, D(o, "x"), D(o, "y"), D(o, "size"), D(o, "holeSize"));
    } else if (kind == "pad") {
      const bool bottom = layer == 32;
      Pad(layer, D(o, "x"), D(o, "y"), D(o, "rotation"), D(o, "holeSize"), bottom ? D(o, "botXSize") : D(o, "topXSize"),
          bottom ? D(o, "botYSize") : D(o, "topYSize"), static_cast<int>(bottom ? D(o, "botShape") : D(o, "topShape")),
          {D(o, "cornerRadius"), D(o, "slotLength"), D(o, "slotRotation"), D(o, "slotOffset")});
    } else if (kind == "fill") {
      Fill(layer, flags, D(o, "x"), D(o, "y"), D(o, "x2"), D(o, "y2"), D(o, "rotation"));
    } else if (kind == "polygon" && o.value("cutout", false)) {
      Cutout(layer, Points(o));
    } else if (kind == "polygon") {
      Polygon(layer, flags, D(o, "trackWidth"), Points(o));
    } else if (kind == "text") {
      Text(layer, o.value("text", std::string()), D(o, "x"), D(o, "y"), D(o, "size"), D(o, "rotation"),
           o.value("mirrored", false));
    } else if (kind == "dimension") {
      Dimension(layer, o);
    } else if (kind == "coordinate") {
      Marker(layer, D(o, "x"), D(o, "y"));
    }
  }

  // The drawing of each kind from its values, whether they come from board.json or from the editor.

  // Every object but a component's and the board outline's first: false when its layer is not drawn.
  bool Begin(int layer, int flags) {
    if (!Wanted(layer)) return false;
    if ((flags & kKeepoutFlag) != 0) hasKeepouts_ = true;
    return true;
  }

  static std::vector<std::pair<double, double>> Points(const Json& o) {
    std::vector<std::pair<double, double>> out;
    const auto it = o.find("vertices");
    if (it == o.end() || !it->is_array()) return out;
    for (const auto& v : *it) {
      if (v.is_array() && v.size() >= 2)
        out.emplace_back(v[0].get<double>(), v[1].get<double>());
      else if (v.is_object())
        out.emplace_back(D(v, "x"), D(v, "y"));
    }
    return out;
  }

  void Outline(const std::vector<std::pair<double, double>>& points) {
    outline_ += "<path fill=\"#181818\" stroke=\"#FFFF00\" stroke-width=\"" + Mil(minStroke_ * 2) + "\" d=\"" +
                PolygonPath(points) + "\"/>\n";
    for (const auto& [x, y] : points) extent_.Add(x, y);
  }

  void Arc(int layer, int flags, double cx, double cy, double radius, double lw, double s, double e) {
    const double r = std::fabs(radius);
    extent_.Add(cx, cy, r + lw / 2);
    if (sizingOnly_) return;
    std::string d;
    double sweep = std::fmod(e - s, 360.0);
    if (sweep <= 0) sweep += 360.0;
    if (std::fabs(e - s) >= 360.0) sweep = 360.0;
    auto pt = [&](double a) {
      return Mil(cx + r * std::cos(a * M_PI / 180.0)) + ' ' + Mil(cy + r * std::sin(a * M_PI / 180.0));
    };
    if (sweep >= 359.999) {
      d = 'M' + pt(s) + "A" + Mil(r) + ' ' + Mil(r) + " 0 1 1 " + pt(s + 180) + "A" + Mil(r) + ' ' + Mil(r) +
          " 0 1 1 " + pt(s);
    } else {
      d = 'M' + pt(s) + "A" + Mil(r) + ' ' + Mil(r) + " 0 " + (sweep > 180 ? "1" : "0") + " 1 " + pt(s + sweep);
    }
    Layer(layer).items += "<path fill=\"none\"" + KeepoutStyle(flags) + " stroke-width=\"" +
                          Mil(std::max(lw, minStroke_)) + "\" d=\"" + d + "\"/>\n";
  }

  void Via(int layer, double x, double y, double size, double hole) {
    extent_.Add(x, y, size / 2);
    if (sizingOnly_) return;
    LayerDrawing& ld = Layer(layer);
    ld.items += "<circle stroke=\"none\" cx=\"" + Mil(x) + "\" cy=\"" + Mil(y) + "\" r=\"" + Mil(size / 2) + "\"/>\n";
    if (hole > 0) ld.holes += "<circle cx=\"" + Mil(x) + "\" cy=\"" + Mil(y) + "\" r=\"" + Mil(hole / 2) + "\"/>\n";
  }

  void Fill(int layer, int flags, double x, double y, double x2, double y2, double rot) {
    const double cx = (x + x2) / 2, cy = (y + y2) / 2, w = std::fabs(x2 - x), h = std::fabs(y2 - y);
    extent_.Add(cx, cy, std::hypot(w, h) / 2);
    if (sizingOnly_) return;
    Layer(layer).items += "<rect" + KeepoutStyle(flags) + " stroke-width=\"" + Mil(minStroke_) + "\" x=\"" +
                          Mil(cx - w / 2) + "\" y=\"" + Mil(cy - h / 2) + "\" width=\"" + Mil(w) + "\" height=\"" +
                          Mil(h) + "\" transform=\"rotate(" + Num(rot) + ' ' + Mil(cx) + ' ' + Mil(cy) + ")\"/>\n";
  }

  void Polygon(int layer, int flags, double trackWidth, const std::vector<std::pair<double, double>>& points) {
    for (const auto& [x, y] : points) extent_.Add(x, y);
    if (sizingOnly_) return;
    Layer(layer).items += "<path fill-opacity=\"0.45\" stroke-width=\"" + Mil(std::max(trackWidth, minStroke_)) + "\"" +
                          KeepoutStyle(flags) + " d=\"" + PolygonPath(points) + "\"/>\n";
  }

  // A cut-out: a hole in its layer's drawing (a mask), with a dashed edge.
  void Cutout(int layer, const std::vector<std::pair<double, double>>& points) {
    for (const auto& [x, y] : points) extent_.Add(x, y);
    if (sizingOnly_) return;
    LayerDrawing& ld = Layer(layer);
    const std::string path = PolygonPath(points);
    ld.cutouts += "<path d=\"" + path + "\"/>\n";
    ld.cutoutEdges += "<path stroke-width=\"" + Mil(minStroke_) + "\" d=\"" + path + "\"/>\n";
  }

  void Marker(int layer, double x, double y) {
    extent_.Add(x, y);
    if (sizingOnly_) return;
    Layer(layer).items += "<circle cx=\"" + Mil(x) + "\" cy=\"" + Mil(y) + "\" r=\"" + Mil(minStroke_ * 3) + "\"/>\n";
  }

  static std::string PolygonPath(const std::vector<std::pair<double, double>>& points) {
    std::string d;
    for (const auto& [x, y] : points) d += (d.empty() ? 'M' : 'L') + Mil(x) + ' ' + Mil(y);
    if (!d.empty()) d += 'Z';
    return d;
  }

  // What a pad's corners-and-slot record adds to its drawing: the corner radius of shapes 4 and 5, and a
  // slot (length 0: a round hole) turned against the pad and moved along its own direction.
  struct PadDetail {
    double cornerRadius = 0;
    double slotLength = 0;
    double slotRotation = 0;
    double slotOffset = 0;
  };

  // Through-hole pads show their top set; a pad on the bottom side its bottom set (the caller's choice).
  void Pad(int layer, double x, double y, double rot, double hole, double sx, double sy, int shape,
           const PadDetail& detail) {
    extent_.Add(x, y, std::max(sx, sy) / 2);
    if (sizingOnly_) return;
    LayerDrawing& ld = Layer(layer);
    const std::string turn = " transform=\"rotate(" + Num(rot) + ' ' + Mil(x) + ' ' + Mil(y) + ")\"";
    const double corner = std::min(std::fabs(detail.cornerRadius), std::min(sx, sy) / 2);
    if (shape == 5 && corner > 0) {  // chamfered rectangle
      const double hx = sx / 2, hy = sy / 2, c = corner;
      const double pts[8][2] = {{-hx + c, -hy}, {hx - c, -hy}, {hx, -hy + c}, {hx, hy - c},
                                {hx - c, hy},  {-hx + c, hy}, {-hx, hy - c}, {-hx, -hy + c}};
      std::string p;
      for (const auto& pt : pts) p += Mil(x + pt[0]) + ',' + Mil(y + pt[1]) + ' ';
      ld.items += "<polygon stroke=\"none\" points=\"" + p + "\"" + turn + "/>\n";
    } else if (shape == 4 || shape == 5) {  // rounded rectangle (a chamfer of nothing is a plain one)
      ld.items += "<rect stroke=\"none\" x=\"" + Mil(x - sx / 2) + "\" y=\"" + Mil(y - sy / 2) + "\" width=\"" + Mil(sx) +
                  "\" height=\"" + Mil(sy) + "\"" + (shape == 4 && corner > 0 ? " rx=\"" + Mil(corner) + "\"" : std::string()) +
                  turn + "/>\n";
    } else if (shape == 1 && sx == sy) {
      ld.items += "<circle stroke=\"none\" cx=\"" + Mil(x) + "\" cy=\"" + Mil(y) + "\" r=\"" + Mil(sx / 2) + "\"/>\n";
    } else if (shape == 3) {  // octagonal
      const double hx = sx / 2, hy = sy / 2, c = std::min(sx, sy) * 0.2929 / 1.0;
      const double pts[8][2] = {{-hx + c, -hy}, {hx - c, -hy}, {hx, -hy + c}, {hx, hy - c},
                                {hx - c, hy},  {-hx + c, hy}, {-hx, hy - c}, {-hx, -hy + c}};
      std::string p;
      for (const auto& pt : pts) p += Mil(x + pt[0]) + ',' + Mil(y + pt[1]) + ' ';
      ld.items += "<polygon stroke=\"none\" points=\"" + p + "\"" + turn + "/>\n";
    } else {
      // Round pads of unequal sides are oblong; other shapes beyond rectangles get rounded corners.
      const double radius = shape == 1 ? std::min(sx, sy) / 2 : shape == 2 ? 0 : std::min(sx, sy) * 0.25;
      ld.items += "<rect stroke=\"none\" x=\"" + Mil(x - sx / 2) + "\" y=\"" + Mil(y - sy / 2) + "\" width=\"" + Mil(sx) +
                  "\" height=\"" + Mil(sy) + "\"" + (radius > 0 ? " rx=\"" + Mil(radius) + "\"" : std::string()) + turn +
                  "/>\n";
    }
    if (hole > 0 && detail.slotLength > hole) {
      // A slot: a stadium as wide as the hole, along the slot's direction.
      const double a = rot + detail.slotRotation, rad = a * M_PI / 180.0;
      const double cx = x + detail.slotOffset * std::cos(rad), cy = y + detail.slotOffset * std::sin(rad);
      ld.holes += "<rect x=\"" + Mil(cx - detail.slotLength / 2) + "\" y=\"" + Mil(cy - hole / 2) + "\" width=\"" +
                  Mil(detail.slotLength) + "\" height=\"" + Mil(hole) + "\" rx=\"" + Mil(hole / 2) + "\" transform=\"rotate(" +
                  Num(a) + ' ' + Mil(cx) + ' ' + Mil(cy) + ")\"/>\n";
    } else if (hole > 0) {
      ld.holes += "<circle cx=\"" + Mil(x) + "\" cy=\"" + Mil(y) + "\" r=\"" + Mil(hole / 2) + "\"/>\n";
    }
  }

  // A linear dimension: extension lines from its measured points to the ends of its dimension line (its
  // two references), the line with an arrow at each end, and its value (prefix, the measured distance
  // along the line in its unit and decimals, suffix) at its text position. One without the two references
  // is a marker at its first point.
  void Dimension(int layer, const Json& o) {
    const auto refs = o.find("references");
    const bool drawn = refs != o.end() && refs->is_array() && refs->size() >= 2 && (*refs)[0].is_array() &&
                       (*refs)[1].is_array() && (*refs)[0].size() >= 3 && (*refs)[1].size() >= 3;
    const double x1 = D(o, "x"), y1 = D(o, "y"), x2 = D(o, "x2"), y2 = D(o, "y2");
    if (!drawn) {
      Marker(layer, x1, y1);
      return;
    }
    const double ax = (*refs)[0][1].get<double>(), ay = (*refs)[0][2].get<double>();
    const double bx = (*refs)[1][1].get<double>(), by = (*refs)[1][2].get<double>();
    const double length = std::hypot(bx - ax, by - ay);
    if (!(length > 0)) {
      Marker(layer, x1, y1);
      return;
    }
    const double ux = (bx - ax) / length, uy = (by - ay) / length;
    const double gap = D(o, "extensionOffset"), arrow = D(o, "arrowSize"), lw = D(o, "lineWidth");
    // The extension line of a measured point runs to the dimension line and on past it by the gap.
    auto extension = [&](double px, double py, double tx, double ty) {
      const double d = std::hypot(tx - px, ty - py);
      const double ex = d > 0 ? (tx - px) / d : 0, ey = d > 0 ? (ty - py) / d : 0;
      const double g = std::min(gap, d);
      return 'M' + Mil(px + ex * g) + ' ' + Mil(py + ey * g) + 'L' + Mil(tx + ex * gap) + ' ' + Mil(ty + ey * gap);
    };
    extent_.Add(x1, y1);
    extent_.Add(x2, y2);
    extent_.Add(ax, ay, gap);
    extent_.Add(bx, by, gap);
    const double along = std::fabs((x2 - x1) * ux + (y2 - y1) * uy) / 10000.0;  // mil
    const int precision = std::clamp(static_cast<int>(D(o, "precision")), 0, 8);
    const bool mm = D(o, "units") == 1;
    char number[64];
    std::snprintf(number, sizeof number, "%.*f", precision, mm ? along * 0.0254 : along);
    const std::string value = o.value("prefix", std::string()) + number + o.value("suffix", std::string());
    Text(layer, value, D(o, "textX"), D(o, "textY"), D(o, "textHeight"), D(o, "rotation"), false);
    if (sizingOnly_) return;
    const std::string lines = "M" + Mil(ax) + ' ' + Mil(ay) + 'L' + Mil(bx) + ' ' + Mil(by) + extension(x1, y1, ax, ay) +
                              extension(x2, y2, bx, by);
    const double nx = -uy * arrow / 4, ny = ux * arrow / 4;
    auto head = [&](double tx, double ty, double dir) {
      const double cx = tx + dir * ux * arrow, cy = ty + dir * uy * arrow;
      return 'M' + Mil(tx) + ' ' + Mil(ty) + 'L' + Mil(cx + nx) + ' ' + Mil(cy + ny) + 'L' + Mil(cx - nx) + ' ' +
             Mil(cy - ny) + 'Z';
    };
    LayerDrawing& ld = Layer(layer);
    ld.items += "<path fill=\"none\" stroke-width=\"" + Mil(std::max(lw, minStroke_)) + "\" d=\"" + lines + "\"/>\n";
    if (arrow > 0) ld.items += "<path stroke=\"none\" d=\"" + head(ax, ay, 1) + head(bx, by, -1) + "\"/>\n";
  }

  void Text(int layer, const std::string& text, double x, double y, double size0, double rot, bool mirrored) {
    if (text.empty()) return;
    // A text of several lines: each line below the one before, as the text turns.
    if (const size_t br = text.find('\n'); br != std::string::npos) {
      const double size = std::max(size0, 1.0), a = rot * M_PI / 180.0, step = size * 1.4;
      size_t start = 0;
      for (int line = 0;; ++line) {
        const size_t end = text.find('\n', start);
        const std::string part = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        Text(layer, part, x + line * step * std::sin(a), y - line * step * std::cos(a), size0, rot, mirrored);
        if (end == std::string::npos) break;
        start = end + 1;
      }
      return;
    }
    const double size = std::max(size0, 1.0);
    const double len = static_cast<double>(text.size()) * size * 2.0 / 3.0;
    const double a = rot * M_PI / 180.0, dir = mirrored ? -1.0 : 1.0;
    extent_.Add(x, y);
    extent_.Add(x + dir * len * std::cos(a) - size * std::sin(a), y + dir * len * std::sin(a) + size * std::cos(a));
    if (sizingOnly_) return;
    // The picture is drawn with Y up: each text is flipped back so that it reads upright.
    Layer(layer).items += "<text stroke=\"none\" font-family=\"monospace\" font-size=\"" + Mil(size * 1.2) +
                          "\" textLength=\"" + Mil(len) + "\" lengthAdjust=\"spacingAndGlyphs\" transform=\"translate(" +
                          Mil(x) + ' ' + Mil(y) + ") rotate(" + Num(rot) + ") scale(" + (mirrored ? "-1" : "1") +
                          " -1)\">" + Escape(text) + "</text>\n";
  }

 private:
  // Held by reference, so the options must outlive the renderer.
  const SvgOptions& options_;
  std::set<int> wanted_;
  std::map<int, LayerDrawing> layers_;
  std::string outline_;
  Extent extent_;
  // In board units, like the widths it is compared with. It is 0 in the sizing pass, where no
  // measurement depends on it.
  double minStroke_ = 0;
  bool sizingOnly_ = false;
  LayerDrawing scratch_;
  bool hasKeepouts_ = false;
};

// An object of the editor drawn from its record, as Renderer::Object draws its board.json entry; the kinds
// a board holds few of go through board.json's entry.
void DrawRecord(Renderer& r, Handle h) {
  using namespace store;
  switch (KindOf(h)) {
    case kTrack: {
      const TrackRec& t = *Get<TrackRec>(h);
      if (r.Begin(t.layer, t.flags)) r.Track(t.layer, t.x, t.y, t.x2, t.y2, t.width, t.flags);
      return;
    }
    case kComponent:
      for (const Handle c : Get<ComponentRec>(h)->children) DrawRecord(r, c);
      return;
    case kArc: {
      const ArcRec& a = *Get<ArcRec>(h);
      if (r.Begin(a.layer, a.flags)) r.Arc(a.layer, a.flags, a.x, a.y, a.radius, a.lineWidth, a.startAngle, a.endAngle);
      return;
    }
    case kVia: {
      const ViaRec& v = *Get<ViaRec>(h);
      if (r.Begin(v.layer, v.flags)) r.Via(v.layer, v.x, v.y, v.size, v.holeSize);
      return;
    }
    case kPad: {
      const PadRec& p = *Get<PadRec>(h);
      if (!r.Begin(p.layer, p.flags)) return;
      const bool bottom = p.layer == 32;
      r.Pad(p.layer, p.x, p.y, p.rotation, p.holeSize, bottom ? p.botXSize : p.topXSize, bottom ? p.botYSize : p.topYSize,
            bottom ? p.botShape : p.topShape,
            {static_cast<double>(p.cornerRadius), static_cast<double>(p.slotLength), p.slotRotation,
             static_cast<double>(p.slotOffset)});
      return;
    }
    case kFill: {
      const FillRec& f = *Get<FillRec>(h);
      if (r.Begin(f.layer, f.flags)) r.Fill(f.layer, f.flags, f.x, f.y, f.x2, f.y2, f.rotation);
      return;
    }
    case kText: {
      const TextRec& t = *Get<TextRec>(h);
      if (r.Begin(t.layer, t.flags)) r.Text(t.layer, t.text, t.x, t.y, t.size, t.rotation, t.mirrored != 0);
      return;
    }
    default:
      r.Add(json::ObjectJson(h));
      return;
  }
}

}  // namespace

std::string RenderSvgText(const Json& board, const SvgOptions& options) {
  // A first pass finds the extent and the stroke floor; strokes are then drawn with the floor known.
  Renderer sizing(options, 0, true);
  if (board.contains("objects") && board["objects"].is_array()) sizing.Collect(board["objects"]);
  Renderer r(options, sizing.MinStroke(), false);
  if (board.contains("objects") && board["objects"].is_array()) r.Collect(board["objects"]);
  std::ostringstream svg;
  r.Finish(board, svg);
  return svg.str();
}

bool RenderBoardSvg(const std::string& path, Handle board, const SvgOptions& options) {
  if (board == 0) board = CurrentBoard();
  const store::BoardRec* b = store::GetBoard(board);
  if (b == nullptr) return false;
  Json layers;
  layers["layers"] = json::LayersJson(*b);
  json::OutputProgress progress("Drawing board.svg", *b, 2);
  auto draw = [&](Renderer& r) {
    json::ForEachTopLevelObject(*b, [&](Handle h) {
      progress.Step();
      DrawRecord(r, h);
    });
  };
  Renderer sizing(options, 0, true);
  draw(sizing);
  Renderer r(options, sizing.MinStroke(), false);
  draw(r);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  r.Finish(layers, out);
  out.flush();
  return static_cast<bool>(out);
}

// The file is opened first, so a path that cannot be written returns false without the cost of
// rendering.
bool RenderSvg(const Json& board, const std::string& path, const SvgOptions& options) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out << RenderSvgText(board, options);
  out.flush();
  return static_cast<bool>(out);
}

}  // namespace harnix
