#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "padsmodel/PadsFile.h"
#include "pcb/PCBProcs.h"
#include "pcb/PcbBoard.h"
#include "pcb/PcbclassBase.h"
#include "runtime/MessageBox.h"
#include "translator/PadMasks.h"
#include "translator/PadsTranslator.h"
#include "translator/Pieces.h"

namespace kestrane {

namespace {

// Half the side of the square searched for an object the new one would duplicate: 50 mil.
constexpr int64_t kDuplicateReach = 500000;

// The corner layer code that places no copper; the one just above the file's layers (31 in a space of 30)
// is the file's jumper / any-layer code, which places none either.
constexpr int32_t kNoCopperLayer = 0;

Coord Clamped(int64_t v) {
  return static_cast<Coord>(std::clamp<int64_t>(v, std::numeric_limits<Coord>::min(), std::numeric_limits<Coord>::max()));
}

// A spatial iterator over the ±50 mil square around (x, y) on one layer, for one kind; destroyed with it.
class TNearbyObjects {
 public:
  TNearbyObjects(int32_t board, Coord x, Coord y, PcbLayer layer, int kind) {
    const int64_t left = int64_t{x} - kDuplicateReach;
    const int64_t bottom = int64_t{y} - kDuplicateReach;
    iterator_ = pcbapi::PcbApi_CreateSpatialIterator(board, Clamped(left), Clamped(bottom),
                                                     Clamped(left + 2 * kDuplicateReach),
                                                     Clamped(bottom + 2 * kDuplicateReach), PcbApiKindBit(kind), layer);
  }
  TNearbyObjects(const TNearbyObjects&) = delete;
  TNearbyObjects& operator=(const TNearbyObjects&) = delete;
  // False when the host could not destroy the iterator.
  bool Destroy() {
    if (iterator_ == 0) return true;
    const bool done = pcbapi::PcbApi_DestroySpatialIterator(iterator_) == 0;
    iterator_ = 0;
    return done;
  }
  ~TNearbyObjects() { Destroy(); }

  int32_t First() const { return iterator_ != 0 ? pcbapi::PcbApi_GetFirstSpatialObject(iterator_) : 0; }
  int32_t Next() const { return iterator_ != 0 ? pcbapi::PcbApi_GetNextSpatialObject(iterator_) : 0; }

 private:
  int32_t iterator_ = 0;
};

bool HasJumper(const TPadsTrackOrArc& r) { return !r.JumperName().empty(); }

// The default via of a corner that changes layer without one, by the corner's via-kind letter.
const char* DefaultViaName(const TPadsTrackOrArc& r) {
  switch (r.LayerLetter) {
    case 'M':
      return "MICROVIA";
    case 'B':
      return "BURIEDVIA";
    default:
      return "STANDARDVIA";
  }
}

const TPadsTranslator::TPositionMessage kViaError("Error importing via at location:    (%X1; %Y1) .");
const TPadsTranslator::TPositionMessage kMissingViaAdded("Missing via added to the board at location:    (%X1; %Y1) .");
const TPadsTranslator::TPositionMessage kViaAdded("Via added to the board at loation:    (%X1; %Y1) .");
const TPadsTranslator::TPositionMessage kDuplicateTrack("Track position: (%X1; %Y1) to %X2; %Y2) .");

// Why a via is made at a corner: the corner names it; the route changes layer there without one and the
// user asked for such vias; or the file itself changes layer at one place without naming one.
enum class ViaCause : uint8_t { Named, Missing, Implied };

// The size of the via made for a file that defines none at all: 24 mil with a 12 mil hole, a common
// through via.
constexpr double kStandInViaMils = 24;
constexpr double kStandInHoleMils = 12;

// What the track stage keeps across the connections of the board.
struct TRouteStage {
  explicit TRouteStage(TPadsTranslator& translator)
      : t(translator),
        later(translator.Design->Layout().LaterRouteCorners),
        anyLayer(LayerSpaceOfDesign(translator.Design).EveryLayer()) {}

  // The via a via without name takes when the file does not define the one it would take: the file's via
  // with the smallest hole, or for a file with none a plain through via; chosen once, with a warning.
  const TPadsVia* StandIn(std::string_view wanted) {
    if (standInChosen) return standIn;
    standInChosen = true;
    const TPADSPCBBoard& board = t.Design->Board;
    for (int32_t i = 0; i < board.Vias.Count(); ++i) {
      const TPadsVia* via = board.GetVia(i);
      if (via != nullptr && via->GetDrill() > 0 && (standIn == nullptr || via->GetDrill() < standIn->GetDrill()))
        standIn = via;
    }
    if (standIn != nullptr) {
      t.ReportMessage("The file defines no via '" + std::string(wanted) + "': the vias its routes imply are made as '" +
                          standIn->Name.str() + "'.",
                      MessageKind::ImportWarning, 1);
      return standIn;
    }
    const double perMil = t.Design->UnitFactor > 0 ? 10000.0 / t.Design->UnitFactor : 1.0;  // file units per mil
    builtIn = std::make_unique<TPadsVia>(nullptr);
    builtIn->Name = wanted;
    builtIn->Drill = kStandInHoleMils * perMil;
    for (const int32_t layer : {PadsLayer::StackTop, PadsLayer::StackInner, PadsLayer::StackBottom}) {
      TPad& pad = *builtIn->Pads.Add(std::make_unique<TPad>(builtIn.get()));
      pad.Layer = layer;
      pad.Width = pad.Length = kStandInViaMils * perMil;
    }
    t.ReportMessage("The file defines no via: the vias its routes imply are made 24 mil with a 12 mil hole.",
                    MessageKind::ImportWarning, 1);
    standIn = builtIn.get();
    return standIn;
  }

  TPadsTranslator& t;
  const bool later;        // the corners of the later releases (TFormatLayout::LaterRouteCorners)
  const int32_t anyLayer;  // the jumper / any-layer code of the file's layer space
  const TPadsVia* standIn = nullptr;
  bool standInChosen = false;
  std::unique_ptr<TPadsVia> builtIn;
};

// The layers a via of the later releases joins, as PADS layer codes: its DRILL_START and DRILL_END when
// the definition gives them, else the copper layers its pad rows name (-2 the top, 0 the bottom, -1 the
// inner layers between them). A via that joins the outer layers keeps the codes of a through via.
std::pair<int32_t, int32_t> ViaSpan(const TPadsVia& via, int32_t maxLayer) {
  const auto copper = [maxLayer](int32_t n) { return n >= 1 && n <= maxLayer; };
  int32_t low = 0;
  int32_t high = 0;
  if (copper(via.StartLayer) && copper(via.EndLayer)) {
    low = std::min(via.StartLayer, via.EndLayer);
    high = std::max(via.StartLayer, via.EndLayer);
  } else {
    bool numbered = false;
    low = maxLayer;
    high = 1;
    for (const TPad& pad : via.Pads) {
      int32_t n = pad.Layer;
      if (n == PadsLayer::StackTop) {
        n = 1;
      } else if (n == PadsLayer::StackBottom) {
        n = maxLayer;
      } else if (copper(n)) {
        numbered = true;
      } else {
        continue;
      }
      low = std::min(low, n);
      high = std::max(high, n);
    }
    if (!numbered || low > high) return {PadsLayer::Top, PadsLayer::Bottom};
  }
  if (low <= 1 && high >= maxLayer) return {PadsLayer::Top, PadsLayer::Bottom};
  return {low, high};
}

// The via at corner r of the signal; its handle, 0 when there is none. `netVia` is the via the signal line
// names for its net (later releases), which a via without name takes first.
int32_t CreateVia(TRouteStage& s, const TPadsTrackOrArc& r, int32_t net, ViaCause cause, std::string_view netVia) {
  TPadsTranslator& t = s.t;
  const bool missing = cause != ViaCause::Named;
  const TPadsVia* definition = nullptr;
  if (!missing) {
    definition = t.Design->Board.FindVia(r.ViaName);
    if (definition == nullptr) {
      t.ReportMessage("Can't find PADS via with name: '" + r.ViaName.str(), MessageKind::ImportError, 1);
      t.ReportMessage("Via won't be added to board.", MessageKind::ImportError, 4);
      return 0;
    }
  } else {
    const char* name = DefaultViaName(r);
    if (s.later && !netVia.empty()) definition = t.Design->Board.FindVia(netVia);
    if (definition == nullptr) definition = t.Design->Board.FindVia(name);
    if (definition == nullptr && s.later) definition = s.StandIn(name);
    if (definition == nullptr) {
      t.ReportMessage("Can't find PADS  via with name: 'STANDARDVIA', for autoplacement option.", MessageKind::ImportError, 1);
      return 0;
    }
  }

  TPcbVia via(pcbapi::PcbApi_CreateObject(kViaObject));
  if (via.Handle == 0) {
    t.ReportPositions(kViaError, MessageKind::ImportError, 1, t.ConvertX(r.X), t.ConvertY(r.Y));
    t.ReportMessage("Via won't be added to board.", MessageKind::ImportError, 3);
    return 0;
  }
  via.Update(ReadFromHost);
  via.Size = t.ConvertLength(definition->MinPadLength());
  via.HoleSize = t.ConvertLength(definition->GetDrill());
  if (s.later) {
    const auto [low, high] = ViaSpan(*definition, t.Design->Board.MaxLayer);
    via.LowLayer = t.MapPadsLayer(low);
    via.HighLayer = t.MapPadsLayer(high);
  } else {
    via.LowLayer = t.MapPadsLayer(definition->GetStartLayer());
    via.HighLayer = t.MapPadsLayer(definition->GetEndLayer());
  }
  via.Net = net;
  via.X = t.ConvertX(r.X);
  via.Y = t.ConvertY(r.Y);
  via.Update(WriteToHostFull);

  {
    TNearbyObjects nearby(t.Board->BoardHandle, via.X, via.Y, via.Layer, kViaObject);
    for (int32_t h = nearby.First(); h != 0; h = nearby.Next()) {
      if (h == via.Handle) continue;
      TPcbVia other(h);
      // The test needs the geometry only: one host call per via found, without the flag words.
      if (other.ExchangeRecord(ReadFromHost) != 0) continue;
      if (other.HoleSize == via.HoleSize && other.X == via.X && other.Y == via.Y) {
        pcbapi::PcbApi_DestroyObject(via.Handle);
        return 0;
      }
    }
  }

  if (pcbapi::PcbApi_AddObjectToContainer(t.Board->BoardHandle, via.Handle) == 0) {
    if (missing) {
      t.ReportPositions(kMissingViaAdded, MessageKind::ImportEvent, 3, via.X, via.Y);
    } else {
      t.ReportPositions(kViaAdded, MessageKind::ImportEvent, 4, via.X, via.Y);
    }
    ApplyViaMask(t, via, *definition);
  } else {
    t.ReportPositions(kViaError, MessageKind::ImportError, 1, via.X, via.Y);
    t.ReportMessage("Via won't be added to board.", MessageKind::ImportError, 3);
    // Nothing may keep a via the board does not hold: teardrops would be asked for on it after the import.
    pcbapi::PcbApi_DestroyObject(via.Handle);
    return 0;
  }
  return via.Handle;
}

// A route arc from the direction record d (its centre) to r. The arc starts at the record before d,
// which the file gives as the arc's first point; its distance from the centre is the radius.
void CreateRouteArc(TPadsTranslator& t, const TPadsTrackOrArc& start, const TPadsTrackOrArc& d,
                    const TPadsTrackOrArc& r, int32_t net) {
  TPcbArc arc(pcbapi::PcbApi_CreateObject(kArcObject));
  if (arc.Handle == 0) return;
  arc.Update(ReadFromHost);
  arc.Layer = t.MapPadsLayer(d.Layer);
  arc.X = t.ConvertX(d.X);
  arc.Y = t.ConvertY(d.Y);
  arc.LineWidth = t.ConvertLength(d.SegmentWidth());
  arc.Net = net;
  arc.Radius = t.ConvertLength(std::hypot(start.X - d.X, start.Y - d.Y));
  arc.StartAngle = AngleSeenFrom(d.X, d.Y, start.X, start.Y);
  arc.EndAngle = AngleSeenFrom(d.X, d.Y, r.X, r.Y);
  // The host draws counter-clockwise from start to end.
  if (!SameName(d.ArcDirection, "CCW")) std::swap(arc.StartAngle, arc.EndAngle);
  arc.Update(WriteToHost);
  if (pcbapi::PcbApi_AddObjectToContainer(t.Board->BoardHandle, arc.Handle) != 0)
    pcbapi::PcbApi_DestroyObject(arc.Handle);
}

void StraightTrack(TPadsTranslator& t, const TPadsTrackOrArc& a, const TPadsTrackOrArc& b, int32_t net) {
  t.AddTrack(t.ConvertX(a.X), t.ConvertY(a.Y), t.ConvertX(b.X), t.ConvertY(b.Y), t.Board->BoardHandle, net,
             t.MapPadsLayer(a.Layer), t.ConvertLength(a.SegmentWidth()));
}

bool SamePlace(const TPadsTrackOrArc& a, const TPadsTrackOrArc& b) { return a.X == b.X && a.Y == b.Y; }

// Whether the route changes layer at one place without a via name, from the layer it arrives on at prev
// (from `before` when prev is on layer 0) to r's: a zero-length step through layer 0 (the later releases'
// way of changing layer through a plane, and other writers' way of placing a via), or two corners at one
// place on two layers. At the connection's own ends its pad joins the layers. Later releases only.
bool ChangesLayerInPlace(const TRouteStage& s, const TPadsTrackOrArc* before, const TPadsTrackOrArc& prev,
                         const TPadsTrackOrArc& r, const TPadsTrackOrArc& first, const TPadsTrackOrArc& last) {
  if (!SamePlace(prev, r) || !prev.ViaName.empty() || !r.ViaName.empty()) return false;
  const auto copper = [&s](int32_t layer) { return layer != kNoCopperLayer && layer != s.anyLayer; };
  if (!copper(r.Layer) || r.Stretch() != CornerStretch::Copper) return false;
  int32_t arrival = prev.Layer;
  if (arrival == kNoCopperLayer) {
    if (before == nullptr || before->Stretch() != CornerStretch::Copper) return false;
    arrival = before->Layer;
  }
  return copper(arrival) && arrival != r.Layer && !SamePlace(r, first) && !SamePlace(r, last);
}

// `net` is the host net of the connection's signal, found once for all its vias and tracks; `netVia` the
// via its signal line names (empty when none).
void TranslateConnection(TRouteStage& s, const TPadsPinPairConnection& connection, int32_t net,
                         std::string_view netVia) {
  TPadsTranslator& t = s.t;
  const TPadsTrackOrArc* prev = connection.GetSegment(0);
  if (prev == nullptr) return;
  const TPadsTrackOrArc& first = *prev;
  const TPadsTrackOrArc& last = *connection.GetSegment(connection.Segments.Count() - 1);
  const TPadsTrackOrArc* before = nullptr;     // the record before prev
  const TPadsTrackOrArc* direction = nullptr;  // the pending arc's centre record
  const TPadsTrackOrArc* arcStart = prev;      // the record before it
  // A jumper given with both ends marked is translated once, from the first of them.
  const TPadsTrackOrArc* jumperDone = nullptr;
  for (int32_t i = 1; i < connection.Segments.Count(); ++i) {
    const TPadsTrackOrArc& r = *connection.GetSegment(i);
    // The reader marks the centre of every arc (a direction word, or in the later releases the arc flag):
    // one bit to test, where most corners carry no direction at all.
    if (r.ArcCentre()) {
      direction = &r;
      arcStart = prev;
      before = prev;
      prev = &r;
      continue;
    }
    if (prev->Layer != kNoCopperLayer) {
      if (direction != nullptr) {
        CreateRouteArc(t, *arcStart, *direction, r, net);
      } else {
        StraightTrack(t, *prev, r, net);
      }
      direction = nullptr;
    }
    if (HasJumper(r) || HasJumper(*prev)) {
      if (HasJumper(*prev) && prev != jumperDone) {
        t.TranslateJumper(*prev, r);
        if (SameName(r.JumperName(), prev->JumperName())) jumperDone = &r;
      }
      before = prev;
      prev = &r;
      continue;
    }
    ViaCause cause = ViaCause::Named;
    bool via = !r.ViaName.empty();
    // Either via without a name needs a change of layer code; most corners keep theirs.
    if (!via && prev->Layer != r.Layer) {
      if (s.later && ChangesLayerInPlace(s, before, *prev, r, first, last)) {
        cause = ViaCause::Implied;
        via = true;
      } else if (t.Options.AddMissingVias && r.Layer != s.anyLayer && r.Layer != kNoCopperLayer &&
                 prev->Layer != kNoCopperLayer && (!s.later || (!SamePlace(r, first) && !SamePlace(r, last)))) {
        // In the later releases a connection may pass over its own pads, which join the layers.
        cause = ViaCause::Missing;
        via = true;
      }
    }
    if (via) {
      const int32_t handle = CreateVia(s, r, net, cause, netVia);
      if (cause == ViaCause::Named && handle != 0 && t.Options.GenerateTeardrops && AsksForTeardrop(r))
        t.Result.TeardropObjects.push_back(handle);
    }
    before = prev;
    prev = &r;
  }
}

}  // namespace

bool TPadsTranslator::AddTrack(Coord x1, Coord y1, Coord x2, Coord y2, int32_t container, int32_t net,
                               PcbLayer layer, Coord width) {
  if (layer == kNoLayer) return false;
  // Only the board's own tracks can be duplicates: a component's are laid out in its frame, which the
  // board's coordinates do not share until the component is placed.
  if (container == Board->BoardHandle) {
    TNearbyObjects nearby(Board->BoardHandle, x1, y1, layer, kTrackObject);
    // One mirror for every track found: each read fills all of its record's fields.
    TPcbTrack other;
    for (int32_t h = nearby.First(); h != 0; h = nearby.Next()) {
      // The test needs the geometry only: one host call per track found, without the flag words.
      other.Handle = h;
      if (other.ExchangeRecord(ReadFromHost) != 0 || other.Layer != layer || other.Width != width)
        continue;
      const bool same = other.X == x1 && other.Y == y1 && other.X2 == x2 && other.Y2 == y2;
      const bool reversed = other.X == x2 && other.Y == y2 && other.X2 == x1 && other.Y2 == y1;
      if (!same && !reversed) continue;
      ReportMessage("Duplicate track object found, second instance will be removed.", MessageKind::ImportEvent, 4);
      ReportPositions(kDuplicateTrack, MessageKind::ImportEvent, 4, other.X, other.Y, other.X2, other.Y2);
      if (!nearby.Destroy()) runtime::ShowErrorBox("Error destroying track iterator");
      return false;
    }
    if (!nearby.Destroy()) runtime::ShowErrorBox("Error destroying track iterator");
  }

  TPcbTrack track(pcbapi::PcbApi_CreateObject(kTrackObject));
  if (track.Handle == 0) {
    runtime::ShowErrorBox("Error adding track to noard DR");
    return false;
  }
  track.Update(ReadFromHost);
  track.X = x1;
  track.Y = y1;
  track.X2 = x2;
  track.Y2 = y2;
  track.Net = net;
  track.Layer = layer;
  track.Width = width;
  track.Update(WriteToHost);
  if (pcbapi::PcbApi_AddObjectToContainer(container, track.Handle) != 0) {
    runtime::ShowErrorBox("Error adding track to noard DR");
    pcbapi::PcbApi_DestroyObject(track.Handle);
    return false;
  }
  return true;
}

void TPadsTranslator::CreateRoutes() {
  const TPADSPCBBoard& board = Design->Board;
  TRouteStage stage(*this);
  for (int32_t s = 0; s < board.Signals.Count(); ++s) {
    const TPadsSignal* signal = board.GetSignal(s);
    if (signal != nullptr) {
      const int32_t net = SignalNetHandle(s, *signal);
      // A net written in several records takes the via of the record its connection comes from.
      size_t record = 0;
      for (int32_t c = 0; c < signal->Connections.Count(); ++c) {
        while (record + 1 < signal->Records.size() && signal->Records[record + 1].FirstConnection <= c) ++record;
        const std::string_view netVia =
            record < signal->Records.size() ? signal->Records[record].DefaultVia.view() : std::string_view();
        TranslateConnection(stage, *signal->GetConnection(c), net, netVia);
      }
    }
    AdvanceProgress(1);
  }
}

}  // namespace kestrane
