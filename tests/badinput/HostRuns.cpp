#include "tests/badinput/HostRuns.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "tests/support/Process.h"

namespace kestrane::test {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

constexpr size_t kParallelRuns = 4;

struct Running {
  pid_t pid = -1;
  std::chrono::steady_clock::time_point deadline;
  std::unique_ptr<ScratchFolder> io;
};

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

pid_t Start(const HostRun& run, const ScratchFolder& io, int64_t maxAllocationMiB) {
  // Everything the child needs is prepared before fork: it only redirects, limits and executes.
  const std::string outPath = io.File("stdout"), errPath = io.File("stderr");
  std::string asan = "detect_leaks=1:allocator_may_return_null=0:max_allocation_size_mb=" +
                     std::to_string(maxAllocationMiB) + ":exitcode=86";
  if (const char* given = std::getenv("ASAN_OPTIONS"); given != nullptr && given[0] != '\0')
    asan = std::string(given) + ":" + asan;
  const std::string ubsan = "print_stacktrace=1:halt_on_error=1:exitcode=87";
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(KESTRANE_HOST_EXE));
  for (const std::string& a : run.args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  const pid_t pid = fork();
  if (pid != 0) return pid;
  const int in = open("/dev/null", O_RDONLY);
  const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (in < 0 || out < 0 || err < 0) _exit(127);
  dup2(in, 0);
  dup2(out, 1);
  dup2(err, 2);
  setenv("ASAN_OPTIONS", asan.c_str(), 1);
  setenv("UBSAN_OPTIONS", ubsan.c_str(), 1);
  if (!kSanitized) {
    // Without the sanitizers' allocation limit, the address space is bounded instead: an allocation
    // sized by a count from the file then fails inside the import.
    const rlim_t bytes = static_cast<rlim_t>(maxAllocationMiB + 512) << 20;
    const rlimit limit{bytes, bytes};
    setrlimit(RLIMIT_AS, &limit);
  }
  execv(KESTRANE_HOST_EXE, argv.data());
  _exit(127);
}

}  // namespace

std::vector<HostOutcome> RunHost(const std::vector<HostRun>& runs, int64_t maxAllocationMiB) {
  std::vector<HostOutcome> outcomes(runs.size());
  std::vector<Running> running(runs.size());
  size_t next = 0, active = 0, done = 0;
  while (done < runs.size()) {
    while (active < kParallelRuns && next < runs.size()) {
      Running& r = running[next];
      r.io = std::make_unique<ScratchFolder>();
      r.deadline = std::chrono::steady_clock::now() + runs[next].limit;
      r.pid = Start(runs[next], *r.io, maxAllocationMiB);
      if (r.pid < 0) {
        ++done;
      } else {
        ++active;
      }
      ++next;
    }
    bool progressed = false;
    for (size_t i = 0; i < next; ++i) {
      Running& r = running[i];
      if (r.pid <= 0) continue;
      int status = 0;
      rusage usage{};
      pid_t got = wait4(r.pid, &status, WNOHANG, &usage);
      if (got == 0 && std::chrono::steady_clock::now() > r.deadline) {
        kill(r.pid, SIGKILL);
        got = wait4(r.pid, &status, 0, &usage);
        outcomes[i].timedOut = true;
      }
      if (got != r.pid) continue;
      HostOutcome& o = outcomes[i];
      o.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      o.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
      o.peakKiB = usage.ru_maxrss;
      o.out = Slurp(r.io->File("stdout"));
      o.err = Slurp(r.io->File("stderr"));
      r.io.reset();
      r.pid = 0;
      --active;
      ++done;
      progressed = true;
    }
    if (!progressed) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return outcomes;
}

std::string SanitizerReport(const HostOutcome& outcome) {
  for (const char* mark : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:",
                           "SUMMARY: UndefinedBehaviorSanitizer", "SUMMARY: AddressSanitizer"}) {
    const size_t at = outcome.err.find(mark);
    if (at != std::string::npos) return outcome.err.substr(at, 2000);
  }
  return {};
}

std::vector<std::string> ReportLines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path, std::ios::binary);
  if (!in) return lines;
  const std::string text = Slurp(path);
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find("\r\n", start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

int ReportCount(const std::vector<std::string>& lines, const std::string& heading) {
  for (const std::string& line : lines)
    if (line.rfind(heading, 0) == 0) return std::atoi(line.c_str() + heading.size());
  return -1;
}

int ImportedExitCode(const std::vector<std::string>& reportLines) {
  const int errors = ReportCount(reportLines, "Load Errors : ") + ReportCount(reportLines, "Import Errors : ");
  return errors > 0 ? 3 : 0;
}

}  // namespace kestrane::test
