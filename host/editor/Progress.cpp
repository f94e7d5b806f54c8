// The editor's progress bar. On a terminal it is redrawn in place, only when the drawn length or the
// percentage changes, so that a caller may update it for every token; elsewhere it is a line when it
// starts, one per tenth reached, and one when it ends.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "host/editor/Exports.h"
#include "host/editor/Logs.h"

namespace harnix {
namespace {

constexpr int kBarWidth = 40;

struct Bar {
  ProgressState state;
  bool output = true;
  bool terminal = false;
  int drawnPercent = -1;
};

Bar& TheBar() {
  static Bar bar;
  return bar;
}

int Percent(const ProgressState& s) {
  if (s.total <= 0) return 0;
  long long p = static_cast<long long>(s.position) * 100 / s.total;
  if (p < 0) p = 0;
  if (p > 100) p = 100;
  return static_cast<int>(p);
}

void Draw(Bar& bar, bool final) {
  if (!bar.output) return;
  const int percent = final ? 100 : Percent(bar.state);
  if (bar.terminal) {
    if (percent == bar.drawnPercent && !final) return;
    const int filled = percent * kBarWidth / 100;
    std::string line = "\r" + bar.state.caption + " [" + std::string(static_cast<size_t>(filled), '#') +
                       std::string(static_cast<size_t>(kBarWidth - filled), '.') + "] " + std::to_string(percent) + "%";
    if (final) line += "\n";
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
  } else {
    const int tenth = percent / 10;
    if (!final && tenth == bar.drawnPercent / 10 && bar.drawnPercent >= 0) return;
    if (final)
      std::fprintf(stderr, "%s: done\n", bar.state.caption.c_str());
    else
      std::fprintf(stderr, "%s: %d%%\n", bar.state.caption.c_str(), tenth * 10);
  }
  bar.drawnPercent = percent;
}

}  // namespace

const ProgressState& Progress() { return TheBar().state; }
void ClearProgress() {
  TheBar().state = ProgressState{};
  TheBar().drawnPercent = -1;
}
void SetProgressOutput(bool on) { TheBar().output = on; }

}  // namespace harnix

extern "C" {

HARNIX_EXPORT void PcbApi_Percent_Init(const char* caption, int32_t total) {
  harnix::Bar& bar = harnix::TheBar();
  bar.state.caption = caption != nullptr ? caption : "";
  bar.state.total = total;
  bar.state.position = 0;
  bar.state.active = true;
  ++bar.state.inits;
  bar.terminal = isatty(STDERR_FILENO) != 0;
  bar.drawnPercent = -1;
  harnix::Draw(bar, false);
}

HARNIX_EXPORT void PcbApi_Percent_Update(int32_t position) {
  harnix::Bar& bar = harnix::TheBar();
  ++bar.state.updates;
  bar.state.position = position;
  if (bar.state.active) harnix::Draw(bar, false);
}

HARNIX_EXPORT void PcbApi_Percent_Finish() {
  harnix::Bar& bar = harnix::TheBar();
  ++bar.state.finishes;
  if (bar.state.active) harnix::Draw(bar, true);
  bar.state.active = false;
}

}  // extern "C"
