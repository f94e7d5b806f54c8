// Imports PADS files on the simulated host, the whole way (read, translate, the board written, the
// report), and sets the time beside that of "wc -w" on the same file, measured in the same run.
//
//   kestrane-bench-import [--runs N] [--median] [--each] [--json DIR] <file>...
//
// Each time is processor time (the machine may be shared, and waiting for it is neither program's cost),
// the best of N runs (3 unless given), after one read of the file that brings it into the page cache;
// with --median the median of the N runs instead (of "wc -w" and of the import each, their runs
// alternating; the phases are those of the import's median run), which a single lucky run cannot sway. Every run imports into a new board of a freshly reset editor, as the command line does;
// with --json the board is also written as board.json into DIR, as the command line writes it. The
// phases come from the import pipeline's probe points; "kernel" is the part of the import's time that the
// system spent for it, mostly in handing out fresh memory. With --each every run's figures go to stderr as
// well: on a shared machine "wc -w" and the import drift apart from run to run, and the best of each
// alone does not show it.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "host/client/Host.h"
#include "host/editor/Editor.h"
#include "host/editor/Logs.h"
#include "import/Load.h"
#include "runtime/SettingsFile.h"

namespace {

// Processor time of this process, user and system.
struct Clock {
  using time_point = double;
  static double now() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
  }
};

double Seconds(double from, double to) { return to - from; }

double Seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; }

double SystemSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return Seconds(usage.ru_stime);
}

// Runs "wc -w" on the file, its output thrown away; the processor time of the whole child process.
double TimeWordCount(const std::string& path) {
  std::fflush(stdout);
  const pid_t child = fork();
  if (child == 0) {
    std::FILE* null = std::freopen("/dev/null", "w", stdout);
    (void)null;
    execlp("wc", "wc", "-w", path.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  const double t = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "wc -w failed on %s\n", path.c_str());
    std::exit(1);
  }
  return t;
}

void WarmUp(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return;
  std::vector<char> block(1 << 20);
  while (std::fread(block.data(), 1, block.size(), f) > 0) {
  }
  std::fclose(f);
}

struct ImportResult {
  double total = 0;      // from the call to the written board
  double system = 0;     // of total, the time the kernel spent for the import (mostly fresh memory)
  double read = 0;       // reader created .. file read
  double translate = 0;  // Translate
  double free = 0;       // model and translator freed (the board record written back)
  double finish = 0;     // post-import steps and the report
  double json = 0;       // board.json
  size_t objects = 0;
  bool imported = false;
};

ImportResult TimeImport(const std::string& path, const std::string& jsonDir) {
  harnix::ResetAll();
  harnix::ClearLogs();
  corvane::ResetHost();
  corvane::Settings().echo = false;
  const harnix::Handle board = harnix::NewBoard();
  harnix::SetCurrentBoard(board);

  std::array<Clock::time_point, 6> at{};
  kestrane::ImportProbe = [&at](kestrane::ImportStage stage, kestrane::TTranslationResult&) {
    at[static_cast<size_t>(stage)] = Clock::now();
  };
  ImportResult r;
  const double systemBefore = SystemSeconds();
  const Clock::time_point start = Clock::now();
  r.imported = kestrane::ImportFileIntoPcb(path, "");
  const Clock::time_point imported = Clock::now();
  if (!jsonDir.empty()) harnix::WriteBoardJson((std::filesystem::path(jsonDir) / "board.json").string(), board);
  const Clock::time_point end = Clock::now();
  r.system = SystemSeconds() - systemBefore;
  kestrane::ImportProbe = nullptr;

  using S = kestrane::ImportStage;
  auto t = [&at](S s) { return at[static_cast<size_t>(s)]; };
  r.total = Seconds(start, end);
  r.read = Seconds(t(S::ReaderCreated), t(S::TranslatorCreated));
  r.translate = Seconds(t(S::TranslatorCreated), t(S::Translated));
  r.free = Seconds(t(S::Translated), t(S::Freed));
  r.finish = Seconds(t(S::Freed), imported);
  r.json = Seconds(imported, end);
  r.objects = harnix::BoardObjects(board).size();
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 3;
  bool each = false;
  bool median = false;
  std::string jsonDir;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
      runs = std::max(1, std::atoi(argv[++i]));
    } else if (std::strcmp(argv[i], "--each") == 0) {
      each = true;
    } else if (std::strcmp(argv[i], "--median") == 0) {
      median = true;
    } else if (std::strcmp(argv[i], "--json") == 0 && i + 1 < argc) {
      jsonDir = argv[++i];
    } else {
      files.emplace_back(argv[i]);
    }
  }
  if (files.empty()) {
    std::fprintf(stderr, "usage: %s [--runs N] [--median] [--each] [--json DIR] <file>...\n", argv[0]);
    return 2;
  }
  // The plug-in's settings and the report go to a folder of this run.
  const std::filesystem::path work = std::filesystem::temp_directory_path() / ("kestrane-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(work);
  kestrane::runtime::SetSettingsFolder(work.string());
  corvane::Settings().projectPath = work.string() + "/";
  harnix::SetProgressOutput(false);

  std::printf("%-24s %8s %8s %8s %6s %7s %7s %7s %7s %7s %7s %10s\n", "file", "size MB", "wc -w s", "import s", "x wc",
              "read", "xlate", "free", "finish", "json", "kernel", "objects");
  struct Row {
    double bytes, seconds, wcRatio;
  };
  std::vector<Row> rows;
  bool ok = true;
  for (const std::string& path : files) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
      std::fprintf(stderr, "cannot read %s\n", path.c_str());
      return 1;
    }
    WarmUp(path);
    std::vector<double> wcRuns;
    std::vector<ImportResult> results;
    for (int k = 0; k < runs; ++k) {
      const double wcRun = TimeWordCount(path);
      wcRuns.push_back(wcRun);
      const ImportResult r = TimeImport(path, jsonDir);
      ok = ok && r.imported;
      if (each)
        std::fprintf(stderr, "  run %d: wc -w %.3f s, import %.3f s (%.2f x; read %.3f, translate %.3f, kernel %.3f)\n",
                     k + 1, wcRun, r.total, r.total / wcRun, r.read, r.translate, r.system);
      results.push_back(r);
    }
    std::sort(wcRuns.begin(), wcRuns.end());
    std::sort(results.begin(), results.end(),
              [](const ImportResult& a, const ImportResult& b) { return a.total < b.total; });
    // (Of an even count, the median is the mean of the middle two; the phases are the lower one's.)
    const size_t low = median ? (results.size() - 1) / 2 : 0, high = median ? results.size() / 2 : 0;
    const double wc = (wcRuns[low] + wcRuns[high]) / 2;
    ImportResult figures = results[low];
    figures.total = (results[low].total + results[high].total) / 2;
    figures.imported = std::all_of(results.begin(), results.end(), [](const ImportResult& r) { return r.imported; });
    const double mb = static_cast<double>(size) / (1024.0 * 1024.0);
    std::printf("%-24s %8.1f %8.3f %8.3f %6.2f %7.3f %7.3f %7.3f %7.3f %7.3f %7.3f %10zu%s\n",
                std::filesystem::path(path).filename().string().c_str(), mb, wc, figures.total, figures.total / wc, figures.read,
                figures.translate, figures.free, figures.finish, figures.json, figures.system, figures.objects,
                figures.imported ? "" : "  NOT IMPORTED");
    rows.push_back({static_cast<double>(size), figures.total, figures.total / wc});
  }
  std::filesystem::remove_all(work);

  // The floors: on a board of 100 MB the full import at most 6 times "wc -w", and a time that grows
  // linearly (the largest file against the smallest: at most 1.1 times the size ratio). A small file's
  // ratio is shown but not judged: its import is mostly the fixed cost of a board and of fresh memory.
  constexpr double kFloorBytes = 99e6;
  bool judged = false;
  for (const Row& r : rows) {
    if (r.bytes < kFloorBytes) continue;
    judged = true;
    ok = ok && r.wcRatio <= 6.0;
  }
  if (judged)
    std::printf("\nfloor: import <= 6 x wc -w at 100 MB: %s\n", ok ? "met" : "NOT MET");
  else
    std::printf("\nfloor: import <= 6 x wc -w at 100 MB: not judged (no file of 100 MB)\n");
  if (rows.size() >= 2) {
    const Row& small = rows.front();
    const Row& large = rows.back();
    const double sizeRatio = large.bytes / small.bytes, timeRatio = large.seconds / small.seconds;
    const bool linear = timeRatio <= 1.1 * sizeRatio;
    std::printf("growth: %.1f x the size took %.1f x the time (floor: at most %.1f x): %s\n", sizeRatio, timeRatio,
                1.1 * sizeRatio, linear ? "met" : "NOT MET");
    ok = ok && linear;
  }
  return ok ? 0 : 1;
}
