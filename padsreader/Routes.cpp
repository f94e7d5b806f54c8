// The *ROUTE* section: signals, their pin-to-pin connections and the corners of each routed track.
#include <memory>
#include <string>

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

bool InRoute(const TPADSReader& r) {
  return r.SectionType() == section::Route || r.SectionType() == section::Connection;
}

// The text before the first "." names a part.
bool IsPinRef(const TPADSReader& r, std::string_view token) {
  const size_t dot = token.find('.');
  if (dot == std::string_view::npos || dot == 0) return false;
  return r.Board().Parts.Contains(token.substr(0, dot));
}

bool AtRecordStart(const TPADSReader& r) {
  return IsPinRef(r, r.Token()) || !InRoute(r) || r.TokenIs("*SIGNAL*");
}

std::string LineMessage(int32_t line) { return "Error in line: " + std::to_string(line); }

bool ReadSignalValues(TPADSReader& r, SignalValues& v) {
  bool ok = r.ReadNumber(v.SignalWidth);
  ok &= r.ReadInteger(v.SignalInt1);
  if (!r.AtLineEnd()) ok &= r.ReadNumber(v.SignalNum1);
  if (!r.AtLineEnd()) ok &= r.ReadNumber(v.SignalNum2);
  if (!r.AtLineEnd()) ok &= r.ReadInteger(v.SignalInt2);
  if (!r.AtLineEnd()) ok &= r.ReadInteger(v.SignalInt3);
  if (!r.AtLineEnd()) ok &= r.ReadInteger(v.SignalInt4);
  if (r.AtLineEnd()) r.NextToken();
  return ok;
}

bool IsLayerLetter(char c) {
  return c == 'B' || c == 'M' || c == 'N' || c == 'T' || c == 'b' || c == 'm' || c == 'n' || c == 't';
}

bool ReadSegment(TPADSReader& r, TPadsPinPairConnection& connection) {
  TPadsTrackOrArc corner(&connection);
  corner.Layer = r.LastRouteLayer();
  bool ok = true;
  r.SkipLineEnds();
  ok &= r.ReadNumber(corner.X);
  ok &= r.ReadNumber(corner.Y);
  if (r.IsNumeric()) {
    ok &= r.ReadInteger(corner.Layer);
    ok &= r.ReadNumber(corner.Width);
    ok &= r.ReadInteger(corner.SegmentFlags);
    if (!r.AtLineEnd() && !r.AtEnd()) {
      if (r.TokenIs("THERMAL") || r.TokenIs("TEARDROP")) {
        // taken below
      } else if (r.TokenIs("CCW") || r.TokenIs("CW")) {
        r.ReadString(corner.ArcDirection);
      } else if (r.Board().IsViaName(r.Token())) {
        r.ReadString(corner.ViaName);
      } else if (r.Structure().Layout().HasReuseSuffix) {
        r.ReadReuseSuffix(corner);
      } else {
        r.LogError(LineMessage(r.Line()), 1);
        r.LogError("Unknown via name: " + std::string(r.Token()), 2);
      }
    }
    if (r.TokenIs("THERMAL")) {
      corner.Thermal = 1;
      r.NextToken();
    }
    if (r.TokenIs("TEARDROP")) {
      r.Structure().HasTeardrops = 1;
      corner.Teardrop = 1;
      r.NextToken();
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
    if (r.TokenIs("JUMPER")) {
      r.NextToken();
      TPadsTrackExtras& extras = corner.MutableExtras();
      r.ReadString(extras.JumperName);
      extras.JumperEnd = r.Token();
      r.NextToken();
    }
    if (!r.AtLineEnd()) r.ReadReuseSuffix(corner);
  } else {
    if (r.Board().IsViaName(r.Token())) r.ReadString(corner.ViaName);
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
      r.LogError(LineMessage(r.Line()), 1);
      r.LogError("Can't load layer data for net segment in connection:" + connection.PinA + " to pin " +
                     connection.PinB,
                 2);
      r.LogError("TokenValue: " + std::string(t), 2);
    }
  }
  if (!r.AtLineEnd()) r.SkipLine();

  if (ok) {
    r.Board().SetMaxLayer(corner.Layer);
    connection.Segments.Add(std::move(corner));
    r.LogTemplated(MessageKind::LoadEvent, 3, kLoadedSegment, r.Line());
    return true;
  }
  r.LogError(LineMessage(r.Line()), 2);
  r.LogError("Bad connection/track data.", 3);
  return false;
}

bool ReadSegments(TPADSReader& r, TPadsPinPairConnection& connection) {
  bool ok = true;
  while (!AtRecordStart(r)) {
    const uint64_t before = r.TokenCount();
    if (!ReadSegment(r, connection)) ok = false;
    r.SkipLineEnds();
    if (r.TokenCount() == before) r.NextToken();
  }
  connection.Segments.Compact();
  const std::string pins = connection.PinA + " to pin: " + connection.PinB;
  if (ok) {
    r.LogEvent("Loaded segment/track list for connection from pin: " + pins, 4);
  } else {
    r.LogError("Error loading connection list for connection from pin: " + pins, 2);
  }
  return ok;
}

bool ReadConnection(TPADSReader& r, TPadsSignal& signal, const SignalValues& v) {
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
    r.LogEvent("For signal: " + signal.Name, 4);
    ReadSegments(r, kept);
    return true;
  }
  r.LogError(LineMessage(r.Line()), 2);
  r.LogError("Bad  connection header information for signal: " + signal.Name, 3);
  return false;
}

bool ReadSignal(TPADSReader& r) {
  r.NextToken();
  TPadsSignal* signal = r.Board().Signals.Find(r.Token());
  if (signal != nullptr) {
    r.NextToken();
  } else {
    auto created = std::make_unique<TPadsSignal>(&r.Board());
    r.ReadString(created->Name);
    const std::string name = created->Name.str();
    r.LogEvent("Loading Signal: " + name, 2);
    signal = r.Board().Signals.AddPadsItemObject(name, std::move(created));
    if (signal == nullptr) return false;  // a name the list cannot take (it holds no such name: cut names)
  }
  SignalValues values;
  ReadSignalValues(r, values);
  bool ok = true;
  while (IsPinRef(r, r.Token()) && InRoute(r) && !r.TokenIs("*SIGNAL*")) {
    if (!ReadConnection(r, *signal, values)) ok = false;
  }
  if (ok) {
    r.LogEvent("Loaded connection list for signal:" + signal->Name, 3);
  } else {
    r.LogError("Error loading connection list for signal: " + signal->Name, 2);
  }
  return ok;
}

}  // namespace

bool ReadRouteSection(TPADSReader& r) {
  r.SkipLineEnds();
  bool ok = true;
  while (InRoute(r)) {
    if (r.TokenIs("*SIGNAL*")) {
      if (!ReadSignal(r)) ok = false;
    } else {
      r.NextToken();
    }
    r.SkipLineEnds();
  }
  r.SectionDone(ok, "*ROUTE*");
  return ok;
}

}  // namespace kestrane
