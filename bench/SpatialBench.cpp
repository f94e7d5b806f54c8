// Cost of the editor's spatial iterator as the board grows: tracks are added the way an import adds them
// (one window query before each insertion), then 100,000 window queries of the import's size (a square of
// +-50 mil) run on boards of 10,000 and 1,000,000 tracks. The cost per query must not grow with the board.
#include <algorithm>
#include <cmath>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "host/editor/Editor.h"
#include "host/editor/Exports.h"
#include "host/editor/Spatial.h"

namespace {

// Processor time of this thread: the machine may be shared, and waiting for it is not the index's cost.
struct Clock {
  static double now() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
  }
};

double Seconds(double d) { return d; }

int32_t Track(int32_t x, int32_t y, int32_t x2, int32_t y2, uint8_t layer) {
  const int32_t t = PcbApi_CreateObject(4);
  uint16_t flags = 0;
  int16_t tag = 0;
  int32_t net = 0, width = 80000, aux = 0;
  uint8_t primByte = 0;
  uint32_t primWord = 0;
  PcbApi_QueryTrack(0, t, &flags, &tag, &layer, &net, &primByte, &primWord, &x, &y, &x2, &y2, &width, &aux, &aux, &aux);
  return t;
}

struct Result {
  double insertSeconds = 0, querySeconds = 0, walkSeconds = 0;
  long found = 0;
};

// Times `queries` windows at random over the board, then as many along a walk, each window close to the
// one before (as an import walks along its routes); `visit(x, y, layer)` makes one query.
template <class Visit>
void TimeWindows(Result& r, int queries, double side, std::mt19937& rng, std::uniform_int_distribution<int32_t>& pos,
                 std::uniform_int_distribution<int>& layer, Visit&& visit) {
  r.found = 0;
  const auto t1 = Clock::now();
  for (int q = 0; q < queries; ++q) {
    const int32_t x = pos(rng), y = pos(rng);
    visit(x, y, layer(rng));
  }
  r.querySeconds = Seconds(Clock::now() - t1);
  std::uniform_int_distribution<int32_t> walk(-1000000, 1000000);
  int32_t x = pos(rng), y = pos(rng);
  const auto t2 = Clock::now();
  for (int q = 0; q < queries; ++q) {
    x = std::clamp<int32_t>(x + walk(rng), 0, static_cast<int32_t>(side));
    y = std::clamp<int32_t>(y + walk(rng), 0, static_cast<int32_t>(side));
    visit(x, y, layer(rng));
  }
  r.walkSeconds = Seconds(Clock::now() - t2);
}

// A board whose tracks are spread over an area that grows with their number, so that the density (and so
// the number of tracks a window meets) stays that of a real board: about 400 tracks per square inch.
Result Run(int tracks, int queries, unsigned seed) {
  harnix::ResetAll();
  const int32_t board = harnix::NewBoard();
  harnix::SetCurrentBoard(board);
  std::mt19937 rng(seed);
  const double side = std::sqrt(static_cast<double>(tracks) / 400.0) * 10000000.0;  // in Coord
  std::uniform_int_distribution<int32_t> pos(0, static_cast<int32_t>(side)), step(-1000000, 1000000);
  std::uniform_int_distribution<int> layer(0, 3);
  const uint8_t layers[] = {1, 2, 3, 32};
  Result r;
  // The import's duplicate test: every track in the window of 100 mil around (x, y) on one layer.
  const auto visit = [&](int32_t x, int32_t y, uint8_t l) {
    const int32_t it = PcbApi_CreateSpatialIterator(board, x - 500000, y - 500000, x + 500000, y + 500000,
                                                    PcbApiKindBit(4), l);
    for (int32_t h = PcbApi_GetFirstSpatialObject(it); h != 0; h = PcbApi_GetNextSpatialObject(it)) ++r.found;
    PcbApi_DestroySpatialIterator(it);
  };
  const auto t0 = Clock::now();
  for (int i = 0; i < tracks; ++i) {
    const int32_t x = pos(rng), y = pos(rng);
    const uint8_t l = layers[layer(rng)];
    visit(x, y, l);  // before each track, as the import does
    PcbApi_AddObjectToContainer(board, Track(x, y, x + step(rng), y + step(rng), l));
  }
  r.insertSeconds = Seconds(Clock::now() - t0);
  TimeWindows(r, queries, side, rng, pos, layer, [&](int32_t x, int32_t y, int l) { visit(x, y, layers[l]); });
  return r;
}

// The index alone, without the iterator around it: the same board and windows, so that what the index
// costs shows apart from what the editor's iterator adds.
Result RunIndex(int tracks, int queries, unsigned seed) {
  harnix::store::SpatialIndex index;
  std::mt19937 rng(seed);
  const double side = std::sqrt(static_cast<double>(tracks) / 400.0) * 10000000.0;
  std::uniform_int_distribution<int32_t> pos(0, static_cast<int32_t>(side)), step(-1000000, 1000000);
  std::uniform_int_distribution<int> layer(0, 3);
  const int layers[] = {1, 2, 3, 32};
  std::vector<int32_t> found;
  Result r;
  const auto query = [&](int32_t x, int32_t y, int l) {
    found.clear();
    index.Query(l, harnix::store::Box{x - 500000, y - 500000, x + 500000, y + 500000}, 1u << 4, found);
    r.found += static_cast<long>(found.size());
  };
  const auto t0 = Clock::now();
  for (int i = 0; i < tracks; ++i) {
    const int32_t x = pos(rng), y = pos(rng), x2 = x + step(rng), y2 = y + step(rng);
    const int l = layers[layer(rng)];
    query(x, y, l);
    index.Insert(l, harnix::store::Box{std::min(x, x2) - 40000, std::min(y, y2) - 40000, std::max(x, x2) + 40000,
                                       std::max(y, y2) + 40000},
                 i + 1, 4);
  }
  r.insertSeconds = Seconds(Clock::now() - t0);
  TimeWindows(r, queries, side, rng, pos, layer, [&](int32_t x, int32_t y, int l) { query(x, y, layers[l]); });
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  const int queries = argc > 1 ? std::atoi(argv[1]) : 100000;
  std::printf("%10s %12s %14s %14s %14s %12s\n", "tracks", "insert s", "insert us/trk", "random us/win",
              "walk us/win", "found/win");
  double small = 0, large = 0, smallWalk = 0, largeWalk = 0;
  for (int tracks : {10000, 1000000}) {
    const Result r = Run(tracks, queries, 7);
    const double perQuery = r.querySeconds / queries * 1e6;
    const double perWalk = r.walkSeconds / queries * 1e6;
    std::printf("%10d %12.3f %14.3f %14.3f %14.3f %12.2f\n", tracks, r.insertSeconds, r.insertSeconds / tracks * 1e6,
                perQuery, perWalk, static_cast<double>(r.found) / (2.0 * queries));
    (tracks == 10000 ? small : large) = perQuery;
    (tracks == 10000 ? smallWalk : largeWalk) = perWalk;
  }
  std::printf("query cost ratio 1,000,000 / 10,000 tracks: random windows %.2f, walking windows %.2f\n",
              large / small, largeWalk / smallWalk);
  std::printf("the index alone (one query and one insertion per track; no iterator):\n");
  for (int tracks : {10000, 1000000}) {
    const Result r = RunIndex(tracks, queries, 7);
    std::printf("%10d %12.3f %14.3f %14.3f %14.3f %12.2f\n", tracks, r.insertSeconds, r.insertSeconds / tracks * 1e6,
                r.querySeconds / queries * 1e6, r.walkSeconds / queries * 1e6, static_cast<double>(r.found) / (2.0 * queries));
  }
  harnix::ResetAll();
  return 0;
}
