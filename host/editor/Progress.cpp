// The editor's progress bar, one per stage. On a terminal it is redrawn in place (the rest of the line
// cleared), only when the drawn percentage changes, so that a caller may update it for every token, and
// it ends at 100% on a line of its own; elsewhere a stage is one line, written when it ends. A stage that
// starts without a caption goes on with the caption of the one before; one that starts while another
// is drawn ends that one first.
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
  bool drawing = false;    // a stage is shown and not yet ended
  std::string shown;       // its caption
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

void DrawLine(const Bar& bar, int percent, bool last) {
  const int filled = percent * kBarWidth / 100;
  std::string line = "\r" + bar.shown + " [" + std::string(static_cast<size_t>(filled), '#') +
                     std::string(static_cast<size_t>(kBarWidth - filled), '.') + "] " + std::to_string(percent) +
                     "%\033[K";
  if (last) line += "\n";
  std::fputs(line.c_str(), stderr);
  std::fflush(stderr);
}

void Update(Bar& bar) {
  if (!bar.output || !bar.drawing || !bar.terminal) return;
  const int percent = Percent(bar.state);
  if (percent == bar.drawnPercent) return;
  DrawLine(bar, percent, false);
  bar.drawnPercent = percent;
}

void End(Bar& bar) {
  if (!bar.drawing) return;
  bar.drawing = false;
  if (!bar.output) return;
  if (bar.terminal)
    DrawLine(bar, 100, true);
  else
    std::fprintf(stderr, "%s: done\n", bar.shown.c_str());
}

void Begin(Bar& bar) {
  const std::string caption = bar.state.caption;
  if (caption.empty() && bar.drawing) {
    bar.drawnPercent = -1;  // the same stage, counted anew
    Update(bar);
    return;
  }
  End(bar);
  bar.shown = caption.empty() ? std::string("working") : caption;
  bar.drawing = true;
  bar.terminal = isatty(STDERR_FILENO) != 0;
  bar.drawnPercent = -1;
  Update(bar);
}

}  // namespace

const ProgressState& Progress() { return TheBar().state; }
void ClearProgress() {
  TheBar().state = ProgressState{};
  TheBar().drawing = false;
  TheBar().drawnPercent = -1;
}
void SetProgressOutput(bool on) { TheBar().output = on; }
void EndProgress() {
  End(TheBar());
  TheBar().state.active = false;
}

}  // namespace harnix

extern "C" {

HARNIX_EXPORT void PcbApi_Percent_Init(const char* caption, int32_t total) {
  harnix::Bar& bar = harnix::TheBar();
  bar.state.caption = caption != nullptr ? caption : "";
  bar.state.total = total;
  bar.state.position = 0;
  bar.state.active = true;
  ++bar.state.inits;
  harnix::Begin(bar);
}

HARNIX_EXPORT void PcbApi_Percent_Update(int32_t position) {
  harnix::Bar& bar = harnix::TheBar();
  ++bar.state.updates;
  bar.state.position = position;
  if (bar.state.active) harnix::Update(bar);
}

HARNIX_EXPORT void PcbApi_Percent_Finish() {
  harnix::Bar& bar = harnix::TheBar();
  ++bar.state.finishes;
  if (bar.state.active) harnix::End(bar);
  bar.state.active = false;
}

}  // extern "C"
