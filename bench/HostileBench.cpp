// Hostile inputs for the benchmark suite: files made to cost the importer out of proportion to their size.
//
//   kestrane-bench-hostile names [--count N] [--dir DIR]
//       Reads two files of N part decals (100,000 unless given) with the reader alone: one whose names
//       all fall on one run of slots of an unkeyed FNV-1a name index (the "flood"), one of ordinary names
//       of the same lengths (the "control"), and sets the times side by side. A name index that a file
//       can steer takes time quadratic in N on the flood.
//   kestrane-bench-hostile bad-parts <file> <size in MB>
//       Writes a PowerPCB file whose *PART* section is that many MB of part lines cut short after the
//       part's name (a number expected, a word or a line end found): every line yields several load
//       errors, each naming its line, so the report's messages are all different and the report is some
//       40 times the file. The
//       suite imports it and measures the peak resident memory.
//
// Exit status of "names": 0 when the flood takes at most 3 times the control's time (and 50 ms more,
// so that a fast control does not make noise a failure), 1 otherwise.

#include <time.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "padsmodel/PadsFile.h"
#include "padsreader/PadsReader.h"
#include "report/ReportManager.h"

namespace {

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

const char* const kHeader =
    "!PADS-POWERPCB-V3.5-MILS! DESIGN DATABASE ASCII FILE 1.0\n"
    "*PCB*        GENERAL PARAMETERS OF THE PCB DESIGN\n"
    "\n"
    "UNITS        0              2=Inches 1=Metric 0=Mils\n"
    "MAXIMUMLAYER 4              Maximum routing layer\n"
    "\n";

// The slot an index of open addressing found a name at before its hash was keyed: FNV-1a over the
// names' folded characters, its high bits folded down, in a table of `mask` + 1 slots.
size_t UnkeyedSlot(const std::string& name, size_t mask) {
  uint64_t h = 1469598103934665603ull;
  for (const char c : name) {
    const auto u = static_cast<unsigned char>(c);
    h ^= u >= 'A' && u <= 'Z' ? u + ('a' - 'A') : u;
    h *= 1099511628211ull;
  }
  return static_cast<size_t>(h ^ (h >> 29)) & mask;
}

std::string NameOf(uint64_t n) {
  std::string name = "D";
  do {
    name += "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"[n % 36];
    n /= 36;
  } while (n != 0);
  return name;
}

bool WriteDecals(const std::string& path, const std::vector<std::string>& names) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  std::fputs(kHeader, f);
  std::fputs("*PARTDECAL*  ITEMS\n\n", f);
  for (const std::string& name : names) std::fprintf(f, "%s I 0 0 0 0 0 0 0\n", name.c_str());
  std::fputs("\n*END*     OF ASCII OUTPUT FILE\n", f);
  return std::fclose(f) == 0;
}

// Processor time of reading the file; -1 when it cannot be read.
double TimeRead(const std::string& path, int32_t& decals) {
  auto report = std::make_unique<kestrane::TReportManager>();
  auto model = std::make_unique<kestrane::TPadsFileStructure>();
  const double start = CpuSeconds();
  kestrane::TPADSReader reader;
  reader.SetReportManager(report.get());
  if (!reader.Load(*model, path)) return -1;
  const double seconds = CpuSeconds() - start;
  decals = static_cast<int32_t>(model->Board.Decals.Count());
  return seconds;
}

int Names(int argc, char** argv) {
  size_t count = 100000;
  std::string dir = std::filesystem::temp_directory_path().string();
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "--count") == 0 && i + 1 < argc) {
      count = static_cast<size_t>(std::max(1L, std::atol(argv[++i])));
    } else if (std::strcmp(argv[i], "--dir") == 0 && i + 1 < argc) {
      dir = argv[++i];
    } else {
      std::fprintf(stderr, "usage: %s names [--count N] [--dir DIR]\n", argv[0]);
      return 2;
    }
  }
  // The table the index grows to for `count` names: at most half full.
  size_t slots = 16;
  while (count * 2 > slots) slots *= 2;
  const size_t mask = slots - 1;
  // The flood: names that all land in the first 1024 slots, a run every probe has to walk.
  std::vector<std::string> flood;
  std::vector<std::string> control;
  for (uint64_t n = 0; flood.size() < count; ++n) {
    std::string name = NameOf(n);
    if (UnkeyedSlot(name, mask) < 1024) flood.push_back(std::move(name));
  }
  // The control: as many names of the same lengths, taken in order.
  for (uint64_t n = 0; control.size() < count; ++n) control.push_back(NameOf(n * 7919 + 1));
  const std::string floodPath = dir + "/kestrane-flood-" + std::to_string(count) + ".asc";
  const std::string controlPath = dir + "/kestrane-control-" + std::to_string(count) + ".asc";
  if (!WriteDecals(floodPath, flood) || !WriteDecals(controlPath, control)) {
    std::fprintf(stderr, "cannot write into %s\n", dir.c_str());
    return 1;
  }
  int32_t floodDecals = 0;
  int32_t controlDecals = 0;
  const double floodSeconds = TimeRead(floodPath, floodDecals);
  const double controlSeconds = TimeRead(controlPath, controlDecals);
  std::filesystem::remove(floodPath);
  std::filesystem::remove(controlPath);
  if (floodSeconds < 0 || controlSeconds < 0) {
    std::fprintf(stderr, "cannot read the generated files\n");
    return 1;
  }
  std::printf("%-10s %10s %10s %10s %8s\n", "names", "decals", "flood s", "control s", "ratio");
  std::printf("%-10zu %10d %10.3f %10.3f %8.2f\n", count, floodDecals, floodSeconds, controlSeconds,
              floodSeconds / std::max(controlSeconds, 1e-6));
  const bool ok = floodDecals == static_cast<int32_t>(count) && controlDecals == static_cast<int32_t>(count) &&
                  floodSeconds <= 3 * controlSeconds + 0.05;
  std::printf("\nfloor: name flood <= 3 x its control (+50 ms): %s\n", ok ? "met" : "NOT MET");
  return ok ? 0 : 1;
}

int BadParts(int argc, char** argv) {
  if (argc != 4 || !(std::atof(argv[3]) > 0)) {
    std::fprintf(stderr, "usage: %s bad-parts <file> <size in MB>\n", argv[0]);
    return 2;
  }
  const auto target = static_cast<uint64_t>(std::atof(argv[3]) * 1000 * 1000);
  std::FILE* f = std::fopen(argv[2], "wb");
  if (f == nullptr) {
    std::perror(argv[2]);
    return 1;
  }
  std::fputs(kHeader, f);
  std::fputs("*PART*       ITEMS\n\n", f);
  uint64_t written = 0;
  while (written < target) {
    const int w = std::fputs("U\n", f) < 0 ? -1 : 2;
    if (w < 0) break;
    written += static_cast<uint64_t>(w);
  }
  std::fputs("\n*END*     OF ASCII OUTPUT FILE\n", f);
  return std::fclose(f) == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::strcmp(argv[1], "names") == 0) return Names(argc, argv);
  if (argc >= 2 && std::strcmp(argv[1], "bad-parts") == 0) return BadParts(argc, argv);
  std::fprintf(stderr, "usage: %s names [--count N] [--dir DIR]\n       %s bad-parts <file> <size in MB>\n", argv[0],
               argv[0]);
  return 2;
}
