// Reads PADS files with the reader alone (model and report, no host) and sets its time beside that of
// "wc -w" on the same file, measured in the same run, and the peak memory of reading beside the file size.
//
//   kestrane-bench-reader [--runs N] <file>...
//
// Each time is the best of N runs (3 unless given), after one read of the file that brings it into the
// page cache. Memory is the peak of the bytes held through operator new while reading (model, report
// messages and the reader's buffers), counted by this program.

#include <sys/resource.h>
#include <sys/time.h>
#include <time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "report/ReportManager.h"
#include "padsmodel/PadsFile.h"
#include "padsreader/PadsReader.h"

// ---- Heap accounting: every allocation carries its size in front of it.
namespace {
size_t gCurrent = 0;
size_t gPeak = 0;
constexpr size_t kHeader = alignof(std::max_align_t);

void* Allocate(size_t n) {
  void* raw = std::malloc(n + kHeader);
  if (raw == nullptr) throw std::bad_alloc();
  *static_cast<size_t*>(raw) = n;
  gCurrent += n;
  if (gCurrent > gPeak) gPeak = gCurrent;
  return static_cast<char*>(raw) + kHeader;
}

void Release(void* p) noexcept {
  if (p == nullptr) return;
  void* raw = static_cast<char*>(p) - kHeader;
  gCurrent -= *static_cast<size_t*>(raw);
  std::free(raw);
}
}  // namespace

void* operator new(size_t n) { return Allocate(n); }
void* operator new[](size_t n) { return Allocate(n); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, size_t) noexcept { Release(p); }
void operator delete[](void* p, size_t) noexcept { Release(p); }

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct Times {
  double wall = 0;
  double cpu = 0;
};

// Runs "wc -w" on the file, its output thrown away; the times of the whole child process.
Times TimeWordCount(const std::string& path) {
  const Clock::time_point start = Clock::now();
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
  Times t;
  t.wall = Seconds(start);
  t.cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
          static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "wc -w failed on %s\n", path.c_str());
    std::exit(1);
  }
  return t;
}

struct ReadResult {
  double seconds = 0;
  double cpu = 0;
  size_t peakBytes = 0;
  size_t reportBytes = 0;
  size_t messages = 0;
  size_t errors = 0;
  size_t corners = 0;
};

ReadResult TimeRead(const std::string& path) {
  ReadResult r;
  const size_t before = gCurrent;
  gPeak = gCurrent;
  const Clock::time_point start = Clock::now();
  const double cpuStart = CpuSeconds();
  {
    auto report = std::make_unique<kestrane::TReportManager>();
    auto model = std::make_unique<kestrane::TPadsFileStructure>();
    {
      kestrane::TPADSReader reader;
      reader.SetReportManager(report.get());
      if (!reader.Load(*model, path)) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        std::exit(1);
      }
    }
    r.seconds = Seconds(start);
    r.cpu = CpuSeconds() - cpuStart;
    r.peakBytes = gPeak - before;
    r.reportBytes = report->MemoryUsed();
    for (int k = 0; k < 3; ++k) r.messages += report->ListSize(static_cast<kestrane::MessageKind>(k));
    r.errors = report->ListSize(kestrane::MessageKind::LoadError);
    const auto& signals = model->Board.Signals;
    for (int32_t s = 0; s < signals.Count(); ++s) {
      for (const auto& c : signals.Get(s)->Connections) r.corners += c.Segments.size();
    }
  }
  return r;
}

void WarmUp(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return;
  std::vector<char> block(1 << 20);
  while (std::fread(block.data(), 1, block.size(), f) > 0) {
  }
  std::fclose(f);
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 3;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
      runs = std::max(1, std::atoi(argv[++i]));
    } else {
      files.emplace_back(argv[i]);
    }
  }
  if (files.empty()) {
    std::fprintf(stderr, "usage: %s [--runs N] <file>...\n", argv[0]);
    return 2;
  }
  std::printf("%-22s %8s | %8s %8s %6s | %8s %8s %6s | %8s %7s %9s %10s %9s %6s\n", "", "", "wall", "", "",
              "cpu", "", "", "", "", "", "", "", "");
  std::printf("%-22s %8s | %8s %8s %6s | %8s %8s %6s | %8s %7s %9s %10s %9s %6s\n", "file", "size MB", "wc -w s",
              "read s", "x wc", "wc -w s", "read s", "x wc", "peak MB", "x size", "report MB", "messages", "corners",
              "errors");
  struct Row {
    double bytes, cpu, cpuRatio, memRatio;
  };
  std::vector<Row> rows;
  for (const std::string& path : files) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
      std::fprintf(stderr, "cannot read %s\n", path.c_str());
      return 1;
    }
    WarmUp(path);
    Times wc{1e30, 1e30};
    ReadResult best;
    best.seconds = best.cpu = 1e30;
    for (int k = 0; k < runs; ++k) {
      const Times w = TimeWordCount(path);
      wc.wall = std::min(wc.wall, w.wall);
      wc.cpu = std::min(wc.cpu, w.cpu);
      const ReadResult r = TimeRead(path);
      if (r.cpu < best.cpu) {
        const double wall = std::min(best.seconds, r.seconds);
        best = r;
        best.seconds = wall;
      } else {
        best.seconds = std::min(best.seconds, r.seconds);
      }
    }
    const double mb = static_cast<double>(size) / 1e6;
    const double memRatio = static_cast<double>(best.peakBytes) / static_cast<double>(size);
    std::printf("%-22s %8.1f | %8.3f %8.3f %6.2f | %8.3f %8.3f %6.2f | %8.1f %7.2f %9.1f %10zu %9zu %6zu\n",
                std::filesystem::path(path).filename().string().c_str(), mb, wc.wall, best.seconds,
                best.seconds / wc.wall, wc.cpu, best.cpu, best.cpu / wc.cpu,
                static_cast<double>(best.peakBytes) / 1e6, memRatio,
                static_cast<double>(best.reportBytes) / 1e6, best.messages, best.corners, best.errors);
    rows.push_back({static_cast<double>(size), best.cpu, best.cpu / wc.cpu, memRatio});
  }

  // The floors, on processor time (the machine may be shared; both programs are measured alike): reading
  // at most 2 times "wc -w", at most 8 times the file size in memory, and a time that grows linearly (the
  // largest file against the smallest: at most 1.1 times the size ratio).
  bool ok = true;
  for (const Row& r : rows) ok = ok && r.cpuRatio <= 2.0 && r.memRatio <= 8.0;
  std::printf("\nfloors: read <= 2 x wc -w, peak memory <= 8 x file size: %s\n", ok ? "met" : "NOT MET");
  if (rows.size() >= 2) {
    const Row& small = rows.front();
    const Row& large = rows.back();
    const double sizeRatio = large.bytes / small.bytes, timeRatio = large.cpu / small.cpu;
    const bool linear = timeRatio <= 1.1 * sizeRatio;
    std::printf("growth: %.1f x the size took %.1f x the time (floor: at most %.1f x): %s\n", sizeRatio, timeRatio,
                1.1 * sizeRatio, linear ? "met" : "NOT MET");
    ok = ok && linear;
  }
  return ok ? 0 : 1;
}
