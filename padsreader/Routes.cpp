// The *ROUTE* section: signals, their pin-to-pin connections and the corners of each routed track.
#include <memory>
#include <string>
#include <vector>

#include "padsmodel/PadsFile.h"
#include "padsreader/PadsReader.h"
#include "padsreader/SectionReaders.h"

namespace kestrane {
namespace {

const MessageTemplate kLoadedConnectionHeader("Loaded connection header information from line: %1");
const MessageTemplate kLoadedSegment("Loaded connection segment/track from line:%1");

struct SignalValues {
  double SignalWidth = 0;
  int32_t SignalInt1 = 0;
  double SignalNum1 = 0;
  double SignalNum2 = 0;
  int32_t SignalInt2 = 0;
  int32_t SignalInt3 = 0;
  int32_t SignalInt4 = 0;
};

// The layer code that ends a connection at its pad, in the later releases.
constexpr int32_t kConnectionEndLayer = 65;
// The corner flag of an arc centre.
constexpr int32_t kArcCentreFlag = 0x1000;

char Folded(char c) { return static_cast<char>(FoldedChar(c)); }

// The names of the parts, for the pin reference test of every connection line: one probe in a flat
// table instead of a walk through the part list's index and names. Names longer than a slot holds are
// asked of the part list itself.
class TPartNames {
 public:
  explicit TPartNames(const TStringList_AutoDestructObjects<TPadsPart>& parts) : parts_(parts) {
    size_t size = 16;
    while (size < static_cast<size_t>(parts.Count()) * 2) size *= 2;
    slots_.assign(size, Slot{});
    mask_ = size - 1;
    parts.ForEachName([this](std::string_view name) {
      if (name.empty() || name.size() > kInline) {
        longNames_ = true;
        return;
      }
      size_t at = Hash(name) & mask_;
      while (slots_[at].length != 0) at = (at + 1) & mask_;
      slots_[at].length = static_cast<uint8_t>(name.size());
      for (size_t k = 0; k < name.size(); ++k) slots_[at].name[k] = Folded(name[k]);
    });
  }
  bool Contains(std::string_view name) const {
    if (name.size() > kInline) return longNames_ && parts_.Contains(name);
    for (size_t at = Hash(name) & mask_;; at = (at + 1) & mask_) {
      const Slot& slot = slots_[at];
      if (slot.length == 0) return false;
      if (slot.length != name.size()) continue;
      size_t k = 0;
      while (k < name.size() && slot.name[k] == Folded(name[k])) ++k;
      if (k == name.size()) return true;
    }
  }

 private:
  static constexpr size_t kInline = 15;
  struct Slot {
    uint8_t length = 0;
    char name[kInline] = {};
  };
  static size_t Hash(std::string_view name) {
    uint64_t h = 1469598103934665603ull;
    for (const char c : name) h = (h ^ static_cast<unsigned char>(Folded(c))) * 1099511628211ull;
    return static_cast<size_t>(h ^ (h >> 32));
  }
  const TStringList_AutoDestructObjects<TPadsPart>& parts_;
  std::vector<Slot> slots_;
  size_t mask_ = 0;
  bool longNames_ = false;
};

// What the grammar keeps while it reads one *ROUTE* section.
struct TRouteContext {
  explicit TRouteContext(TPADSReader& reader) : r(reader), board(reader.Board()), partNames(reader.Board().Parts) {
    // A number can only be a pin reference when some part is named by digits alone; most boards have
    // none, and then the corner lines, which begin with a number, need no lookup.
    reader.Board().Parts.ForEachName([this](std::string_view name) {
      if (!name.empty() && (name[0] == '-' || name[0] == '+')) name.remove_prefix(1);
      if (!name.empty() && name.find_first_not_of("0123456789") == std::string_view::npos) numericPartNames = true;
    });
  }
  TPADSReader& r;
  // Its vias outlive the corners (the board frees its signals first): a corner's via name refers to the
  // name of its via when spelt the same.
  TPADSPCBBoard& board;
  TPartNames partNames;
  bool numericPartNames = false;
  // The answer of IsPinRef for the token of this lexer step (the loops ask it several times).
  uint64_t pinRefToken = ~uint64_t{0};
  bool pinRef = false;
  // The corners of the connection being read; they move into the connection at its end, so that its
  // list is allocated once, at its size.
  std::vector<TPadsTrackOrArc> corners;
  // Fields this reader does not know are passed with one warning per record kind.
  // The corner grammar of the later releases.
  const bool laterCorners = r.Dialect().CornerNamedJumperEnds;
  bool warnedSignalLine = false;
  bool warnedCorner = false;
};

constexpr std::string_view kUnknownCornerFields = "Route corners carry fields this reader does not know; they are passed.";
constexpr std::string_view kUnknownSignalFields =
    "*SIGNAL* lines end with fields this reader does not know; they are passed.";

void WarnOnce(TPADSReader& r, bool& warned, std::string_view message) {
  if (warned) return;
  warned = true;
  r.LogWarning(message, 2);
}

bool InRoute(const TPADSReader& r) {
  return r.SectionType() == section::Route || r.SectionType() == section::Connection;
}

// IsPinRef past its first test.
bool LooksUpPinRef(TRouteContext& c) {
  if (c.pinRefToken == c.r.TokenCount()) return c.pinRef;
  const std::string_view token = c.r.Token();
  const size_t dot = token.find('.');
  c.pinRefToken = c.r.TokenCount();
  c.pinRef = dot != std::string_view::npos && dot != 0 && c.partNames.Contains(token.substr(0, dot));
  return c.pinRef;
}

// The current token is a pin reference: the text before its first "." names a part. The first test is
// inline: it answers for the corner lines, which begin with a number.
inline bool IsPinRef(TRouteContext& c) {
  if (c.r.IsNumeric() && !c.numericPartNames) return false;
  return LooksUpPinRef(c);
}

bool AtRecordStart(TRouteContext& c) {
  return !InRoute(c.r) || c.r.TokenIs("*SIGNAL*") || IsPinRef(c);
}

bool AtTrailer(const TPADSReader& r) { return !r.LineEnded() && !r.Token().empty() && r.Token()[0] == ';'; }

// "; ..." up to the line end: a comment the later releases put behind the values, kept without the ";".
void ReadTrailer(TPADSReader& r, TPadsSignalRecord& record) {
  std::string text(r.Token().substr(1));
  std::string rest;
  r.ReadRestOfLine(rest);
  if (!rest.empty()) {
    if (!text.empty()) text += ' ';
    text += rest;
  }
  const size_t first = text.find_first_not_of(" \t");
  const size_t last = text.find_last_not_of(" \t");
  record.Trailer = first == std::string::npos ? std::string_view() : std::string_view(text).substr(first, last - first + 1);
}

// width n [x x n n n] [; ...]: the rest of the *SIGNAL* line of the older releases
bool ReadSignalWidthValues(TPADSReader& r, SignalValues& v) {
  bool ok = r.ReadNumber(v.SignalWidth);
  ok &= r.ReadInteger(v.SignalInt1);
  if (!r.AtLineEnd() && !AtTrailer(r)) ok &= r.ReadNumber(v.SignalNum1);
  if (!r.AtLineEnd() && !AtTrailer(r)) ok &= r.ReadNumber(v.SignalNum2);
  if (!r.AtLineEnd() && !AtTrailer(r)) ok &= r.ReadInteger(v.SignalInt2);
  if (!r.AtLineEnd() && !AtTrailer(r)) ok &= r.ReadInteger(v.SignalInt3);
  if (!r.AtLineEnd() && !AtTrailer(r)) ok &= r.ReadInteger(v.SignalInt4);
  return ok;
}

// SIGFLAG COLOR [via] [; ...]: the rest of the *SIGNAL* line of the later releases. The flags use the top
// bits of 32, beyond what an integer field holds.
void ReadSignalFlagValues(TRouteContext& c, TPadsSignalRecord& record) {
  TPADSReader& r = c.r;
  if (!AtTrailer(r) && r.IsNumeric()) {
    double flags = 0;
    r.ReadNumber(flags);
    if (flags >= 0 && flags < 18446744073709551616.0) record.Flags = static_cast<uint64_t>(flags);
  }
  if (!r.LineEnded() && !AtTrailer(r) && r.Kind() == TokenKind::Integer) r.ReadInteger(record.Color);
  if (!r.LineEnded() && !AtTrailer(r)) {
    if (const TPadsVia* via = c.board.FindVia(r.Token())) r.ReadStringSharing(record.DefaultVia, via->Name);
  }
}

// The rest of the *SIGNAL* line.
bool ReadSignalValues(TRouteContext& c, SignalValues& v, TPadsSignalRecord& record) {
  TPADSReader& r = c.r;
  bool ok = true;
  if (r.Dialect().SignalFlagsAndColor) {
    ReadSignalFlagValues(c, record);
  } else {
    ok = ReadSignalWidthValues(r, v);
  }
  if (AtTrailer(r)) ReadTrailer(r, record);
  if (r.Dialect().SignalFlagsAndColor && !r.LineEnded()) {
    WarnOnce(r, c.warnedSignalLine, kUnknownSignalFields);
    r.SkipLine();
  }
  if (r.AtLineEnd()) r.NextToken();
  return ok;
}

bool IsLayerLetter(char c) {
  return c == 'B' || c == 'M' || c == 'N' || c == 'T' || c == 'b' || c == 'm' || c == 'n' || c == 't';
}

// [THERMAL] [TEARDROP]: whether the teardrop word was given (its blocks follow). Callers test for the line
// end first, which answers for most corners.
inline bool ReadThermalAndTeardrop(TPADSReader& r, TPadsTrackOrArc& corner) {
  if (r.TokenIs("THERMAL")) {
    corner.Thermal = 1;
    r.NextToken();
  }
  if (!r.TokenIs("TEARDROP")) return false;
  r.Structure().HasTeardrops = 1;
  corner.Teardrop = 1;
  r.NextToken();
  return true;
}

bool IsJumperEnd(const TPADSReader& r) { return !r.LineEnded() && (r.TokenIs("S") || r.TokenIs("E")); }
bool IsReuseWord(const TPADSReader& r) { return r.TokenIs(".REUSE.") || r.TokenIs("REUSE"); }

// A teardrop block's flags word: the one the release writes, or the one another release writes.
bool IsTeardropFlags(const TPADSReader& r) {
  return !r.LineEnded() && (r.TokenIs("A") || r.TokenIs("CA"));
}

// A name in a corner's tail: a via, or with S or E after it the jumper that starts or ends here. A via is
// kept by name whether or not the *VIA* section defines it.
void ReadCornerName(TRouteContext& c, TPadsTrackOrArc& corner) {
  TPADSReader& r = c.r;
  const TPadsVia* via = c.board.FindVia(r.Token());
  TShortString name;
  r.ReadString(name);
  if (IsJumperEnd(r)) {
    TPadsTrackExtras& extras = corner.MutableExtras();
    extras.JumperName = name.view();
    extras.JumperEnd = r.Token();
    r.NextToken();
  } else if (corner.ViaName.empty()) {
    if (via != nullptr && via->Name.view() == name.view()) {
      corner.ViaName.ReferTo(via->Name);
    } else {
      corner.ViaName = name.view();
    }
  } else {
    WarnOnce(r, c.warnedCorner, kUnknownCornerFields);
  }
}

// P|N WID LEN [FLAGS]
void ReadTeardropBlock(TPADSReader& r, double& width, double& length, TShortString& flags) {
  r.NextToken();
  r.ReadNumber(width);
  r.ReadNumber(length);
  if (IsTeardropFlags(r)) {
    flags = r.Token();
    r.NextToken();
  }
}

// [CW|CCW|VIANAME] [THERMAL] [TEARDROP [P WID LEN [FLAGS]] [N WID LEN [FLAGS]]] [JMPNM S|E] [REUSE INST RSIG]
// after the flags of a corner of the later releases.
void ReadLaterCornerTail(TRouteContext& c, TPadsTrackOrArc& corner) {
  TPADSReader& r = c.r;
  if (!r.LineEnded()) {
    if (r.TokenIs("CCW") || r.TokenIs("CW")) {
      r.ReadString(corner.ArcDirection);
      corner.SetArcCentre();
    } else if (!r.TokenIs("THERMAL") && !r.TokenIs("TEARDROP") && !r.TokenIs("JUMPER") && !IsReuseWord(r)) {
      ReadCornerName(c, corner);
    }
  }
  if (!r.LineEnded() && ReadThermalAndTeardrop(r, corner)) {
    TPadsTrackExtras& extras = corner.MutableExtras();
    if (!r.LineEnded() && r.TokenIs("P")) {
      corner.TeardropP = 1;
      ReadTeardropBlock(r, extras.TeardropPValue1, extras.TeardropPValue2, extras.TeardropPWord);
    }
    if (!r.LineEnded() && r.TokenIs("N")) {
      corner.TeardropN = 1;
      ReadTeardropBlock(r, extras.TeardropNValue1, extras.TeardropNValue2, extras.TeardropNWord);
    }
  }
  if (!r.LineEnded() && r.TokenIs("JUMPER")) {
    // the older spelling, with the keyword
    r.NextToken();
    if (!r.LineEnded()) ReadCornerName(c, corner);
  } else if (!r.LineEnded() && !IsReuseWord(r)) {
    ReadCornerName(c, corner);
  }
  if (!r.LineEnded() && IsReuseWord(r)) r.ReadReuseSuffix(corner);
  if (!r.LineEnded()) WarnOnce(r, c.warnedCorner, kUnknownCornerFields);
}

// What the later releases mean by their layer codes, and their arc centres, said the way the model says it.
void NormaliseLaterCorner(TRouteContext& c, TPadsTrackOrArc& corner) {
  if (corner.Layer == kConnectionEndLayer && c.r.Dialect().ConnectionEndCode65) {
    corner.SetStretch(CornerStretch::PadEnd);
    // The track arrives on the layer of the corner before; the code itself is no layer.
    corner.Layer = c.corners.size() >= 2 ? c.corners[c.corners.size() - 2].Layer : 0;
  }
  if ((corner.SegmentFlags & kArcCentreFlag) != 0) corner.SetArcCentre();
}

// x y layer width flags [CW|CCW|via] [THERMAL] [TEARDROP [P n n [w]] [N n n [w]]] [JUMPER name end] [reuse];
// older files: x y [via] <letter><layer> [width]
bool ReadSegment(TRouteContext& c, TPadsPinPairConnection& connection) {
  TPADSReader& r = c.r;
  TPadsTrackOrArc& corner = c.corners.emplace_back(&connection);
  corner.Layer = r.LastRouteLayer();
  bool ok = true;
  r.SkipLineEnds();
  ok &= r.ReadNumber(corner.X);
  ok &= r.ReadNumber(corner.Y);
  if (r.IsNumeric() && c.laterCorners) {
    ok &= r.ReadInteger(corner.Layer);
    ok &= r.ReadNumber(corner.Width);
    ok &= r.ReadInteger(corner.SegmentFlags);
    ReadLaterCornerTail(c, corner);
    NormaliseLaterCorner(c, corner);
  } else if (r.IsNumeric()) {
    ok &= r.ReadInteger(corner.Layer);
    ok &= r.ReadNumber(corner.Width);
    ok &= r.ReadInteger(corner.SegmentFlags);
    if (!r.AtLineEnd() && !r.AtEnd()) {
      if (r.TokenIs("THERMAL") || r.TokenIs("TEARDROP")) {
        // taken below
      } else if (r.TokenIs("CCW") || r.TokenIs("CW")) {
        r.ReadString(corner.ArcDirection);
        corner.SetArcCentre();
      } else if (const TPadsVia* via = c.board.FindVia(r.Token())) {
        r.ReadStringSharing(corner.ViaName, via->Name);
      } else if (r.Structure().Layout().HasReuseSuffix) {
        r.ReadReuseSuffix(corner);
      } else {
        r.LogAtLine(MessageKind::LoadError, 1, {"Error in line: "});
        r.LogJoined(MessageKind::LoadError, 2, {"Unknown via name: ", r.Token()});
      }
    }
    if (!r.AtLineEnd() && ReadThermalAndTeardrop(r, corner)) {
      TPadsTrackExtras& extras = corner.MutableExtras();
      if (r.TokenIs("P")) {
        corner.TeardropP = 1;
        r.NextToken();
        r.ReadNumber(extras.TeardropPValue1);
        r.ReadNumber(extras.TeardropPValue2);
        if (!r.AtLineEnd() && !r.AtEnd() && !r.TokenIs("JUMPER") && !r.TokenIs("N")) {
          extras.TeardropPWord = r.Token();
          r.NextToken();
        }
      }
      if (r.TokenIs("N")) {
        corner.TeardropN = 1;
        r.NextToken();
        r.ReadNumber(extras.TeardropNValue1);
        r.ReadNumber(extras.TeardropNValue2);
        if (!r.AtLineEnd() && !r.AtEnd() && !r.TokenIs("JUMPER")) {
          extras.TeardropNWord = r.Token();
          r.NextToken();
        }
      }
    }
    if (!r.AtLineEnd() && r.TokenIs("JUMPER")) {
      r.NextToken();
      TPadsTrackExtras& extras = corner.MutableExtras();
      r.ReadString(extras.JumperName);
      extras.JumperEnd = r.Token();
      r.NextToken();
    }
    if (!r.AtLineEnd()) r.ReadReuseSuffix(corner);
  } else {
    if (const TPadsVia* via = c.board.FindVia(r.Token())) r.ReadStringSharing(corner.ViaName, via->Name);
    const std::string_view t = r.Token();
    int32_t layer = 0;
    if (r.Kind() == TokenKind::Text && t.size() >= 2 && IsLayerLetter(t[0]) && ParseIntegerToken(t.substr(1), layer)) {
      corner.LayerLetter = static_cast<uint8_t>(t[0] >= 'a' ? t[0] - 'a' + 'A' : t[0]);
      corner.LayerByLetter = 1;
      corner.Layer = layer;
      r.LastRouteLayer() = layer;
      r.NextToken();
      if (r.AtLineEnd()) {
        corner.Width = 0;
      } else {
        ok &= r.ReadNumber(corner.Width);
      }
      if (!r.AtLineEnd() && !r.AtEnd()) r.NextToken();
    } else if (!r.AtLineEnd() && !r.AtEnd()) {
      r.LogAtLine(MessageKind::LoadError, 1, {"Error in line: "});
      r.LogJoined(MessageKind::LoadError, 2,
                  {"Can't load layer data for net segment in connection:", connection.PinA, " to pin ",
                   connection.PinB});
      r.LogJoined(MessageKind::LoadError, 2, {"TokenValue: ", t});
    }
  }
  if (!r.AtLineEnd()) r.SkipLine();

  // Layer 0 is no copper layer in every release.
  if (corner.Layer == 0 && corner.Stretch() == CornerStretch::Copper) corner.SetStretch(CornerStretch::Unrouted);

  if (ok) {
    c.board.SetMaxLayer(corner.Layer);
    r.LogTemplated(MessageKind::LoadEvent, 3, kLoadedSegment, r.Line());
    return true;
  }
  c.corners.pop_back();
  r.LogAtLine(MessageKind::LoadError, 2, {"Error in line: "});
  r.LogError("Bad connection/track data.", 3);
  return false;
}

// corner ... (one line per corner, up to the next connection or signal)
bool ReadSegments(TRouteContext& c, TPadsPinPairConnection& connection) {
  TPADSReader& r = c.r;
  bool ok = true;
  c.corners.clear();
  // A connection not routed yet may have no corner at all: the next pin line is no corner of it.
  r.SkipLineEnds();
  while (!AtRecordStart(c)) {
    const uint64_t before = r.TokenCount();
    if (!ReadSegment(c, connection)) ok = false;
    r.SkipLineEnds();
    if (r.TokenCount() == before) r.NextToken();
  }
  connection.Segments.Reserve(connection.Segments.size() + c.corners.size());
  for (TPadsTrackOrArc& corner : c.corners) connection.Segments.Add(std::move(corner));
  c.corners.clear();
  if (ok) {
    r.LogJoined(MessageKind::LoadEvent, 4,
                {"Loaded segment/track list for connection from pin: ", connection.PinA, " to pin: ", connection.PinB});
  } else {
    r.LogJoined(MessageKind::LoadError, 2,
                {"Error loading connection list for connection from pin: ", connection.PinA, " to pin: ",
                 connection.PinB});
  }
  return ok;
}

// pin [reuse] pin [reuse] [word] [n] [n], then its corners
bool ReadConnection(TRouteContext& c, TPadsSignal& signal, const SignalValues& v) {
  TPADSReader& r = c.r;
  r.SkipLineEnds();
  auto connection = std::make_unique<TPadsPinPairConnection>(&signal);
  connection->SignalWidth = v.SignalWidth;
  connection->SignalInt1 = v.SignalInt1;
  connection->SignalNum1 = v.SignalNum1;
  connection->SignalNum2 = v.SignalNum2;
  connection->SignalInt2 = v.SignalInt2;
  connection->SignalInt3 = v.SignalInt3;
  connection->SignalInt4 = v.SignalInt4;
  bool ok = true;
  r.ReadString(connection->PinA);
  if (!r.AtLineEnd()) r.ReadReuseSuffix(*connection);
  r.ReadString(connection->PinB);
  if (!r.AtLineEnd()) r.ReadReuseSuffix(*connection);
  if (!r.AtLineEnd()) r.ReadString(connection->ConnectionWord);
  if (!r.AtLineEnd()) ok &= r.ReadInteger(connection->ConnectionNumber1);
  if (!r.AtLineEnd()) ok &= r.ReadInteger(connection->ConnectionNumber2);
  if (!r.AtLineEnd()) r.SkipLine();

  if (ok) {
    TPadsPinPairConnection& kept = *signal.Connections.Add(std::move(connection));
    r.LogTemplated(MessageKind::LoadEvent, 4, kLoadedConnectionHeader, r.Line());
    r.LogJoined(MessageKind::LoadEvent, 4, {"For signal: ", signal.Name});
    ReadSegments(c, kept);
    return true;
  }
  r.LogAtLine(MessageKind::LoadError, 2, {"Error in line: "});
  r.LogJoined(MessageKind::LoadError, 3, {"Bad  connection header information for signal: ", signal.Name});
  return false;
}

// *SIGNAL* name width n [x x n n n], then its connections
bool ReadSignal(TRouteContext& c) {
  TPADSReader& r = c.r;
  r.NextToken();
  // A new name is the common case: the signal is offered to the list at once, which looks the name up
  // only once; a name the list holds already gives back the signal read before.
  auto& signals = r.Board().Signals;
  TPadsSignal* signal = nullptr;
  {
    auto created = std::make_unique<TPadsSignal>(&r.Board());
    created->Name = r.Token();
    signal = signals.AddPadsItemObject(r.Token(), std::move(created));
  }
  if (signal != nullptr) {
    r.ReadString(signal->Name);
    r.LogJoined(MessageKind::LoadEvent, 2, {"Loading Signal: ", signal->Name});
  } else {
    signal = signals.Find(r.Token());
    if (signal == nullptr) return false;  // no list entry can take it (the list is full)
    r.NextToken();
  }
  SignalValues values;
  TPadsSignalRecord record;
  record.FirstConnection = signal->Connections.Count();
  ReadSignalValues(c, values, record);
  signal->Records.push_back(std::move(record));
  // Remark and blank lines may stand between the signal line and its first connection.
  r.SkipLineEnds();
  bool ok = true;
  while (IsPinRef(c) && InRoute(r) && !r.TokenIs("*SIGNAL*")) {
    if (!ReadConnection(c, *signal, values)) ok = false;
  }
  if (ok) {
    r.LogJoined(MessageKind::LoadEvent, 3, {"Loaded connection list for signal:", signal->Name});
  } else {
    r.LogError("Error loading connection list for signal: " + signal->Name, 2);
  }
  return ok;
}

}  // namespace

bool ReadRouteSection(TPADSReader& r) {
  TRouteContext context(r);
  r.SkipLineEnds();
  bool ok = true;
  while (InRoute(r)) {
    if (r.TokenIs("*SIGNAL*")) {
      r.BeginRecord("*ROUTE*");
      if (!ReadSignal(context)) ok = false;
    } else {
      r.NextToken();
    }
    r.SkipLineEnds();
  }
  r.SectionDone(ok, "*ROUTE*");
  return ok;
}

}  // namespace kestrane
