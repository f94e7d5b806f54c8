#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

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

// Corner layer codes that place no copper: 0 (no copper layer) and 31 (the file's jumper / any layer).
constexpr int32_t kNoCopperLayer = 0;
constexpr int32_t kAnyLayer = 31;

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

// Most corners carry no direction at all: those are told apart without a name comparison.
bool IsArcDirection(const TPadsTrackOrArc& r) {
  return !r.ArcDirection.empty() && (SameName(r.ArcDirection, "CW") || SameName(r.ArcDirection, "CCW"));
}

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

// The via at corner r of the signal; its handle, 0 when there is none.
int32_t CreateVia(TPadsTranslator& t, const TPadsTrackOrArc& r, int32_t net, bool missing) {
  const std::string name = missing ? DefaultViaName(r) : r.ViaName.str();
  const TPadsVia* definition = t.Design->Board.FindVia(name);
  if (definition == nullptr) {
    if (missing) {
      t.ReportMessage("Can't find PADS  via with name: 'STANDARDVIA', for autoplacement option.", MessageKind::ImportError, 1);
    } else {
      t.ReportMessage("Can't find PADS via with name: '" + name, MessageKind::ImportError, 1);
      t.ReportMessage("Via won't be added to board.", MessageKind::ImportError, 4);
    }
    return 0;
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
  via.LowLayer = t.MapPadsLayer(definition->GetStartLayer());
  via.HighLayer = t.MapPadsLayer(definition->GetEndLayer());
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

// `net` is the host net of the connection's signal, found once for all its vias and tracks.
void TranslateConnection(TPadsTranslator& t, const TPadsPinPairConnection& connection, int32_t net) {
  const TPadsTrackOrArc* prev = connection.GetSegment(0);
  if (prev == nullptr) return;
  const TPadsTrackOrArc* direction = nullptr;  // the pending arc's centre record
  const TPadsTrackOrArc* arcStart = prev;      // the record before it
  // A jumper given with both ends marked is translated once, from the first of them.
  const TPadsTrackOrArc* jumperDone = nullptr;
  for (int32_t i = 1; i < connection.Segments.Count(); ++i) {
    const TPadsTrackOrArc& r = *connection.GetSegment(i);
    if (IsArcDirection(r)) {
      direction = &r;
      arcStart = prev;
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
      prev = &r;
      continue;
    }
    const bool named = !r.ViaName.empty();
    const bool missing = !named && t.Options.AddMissingVias && prev->Layer != r.Layer && r.Layer != kAnyLayer &&
                         r.Layer != kNoCopperLayer && prev->Layer != kNoCopperLayer;
    if (named || missing) {
      const int32_t via = CreateVia(t, r, net, missing);
      if (named && via != 0 && t.Options.GenerateTeardrops && AsksForTeardrop(r))
        t.Result.TeardropObjects.push_back(via);
    }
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
  for (int32_t s = 0; s < board.Signals.Count(); ++s) {
    const TPadsSignal* signal = board.GetSignal(s);
    if (signal != nullptr) {
      const int32_t net = SignalNetHandle(s, *signal);
      for (const TPadsPinPairConnection& connection : signal->Connections)
        TranslateConnection(*this, connection, net);
    }
    AdvanceProgress(1);
  }
}

}  // namespace kestrane
