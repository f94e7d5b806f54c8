// Bad input, end to end through the command-line host: every file below is imported by the host program
// of this build (in the sanitizer build with leak checking on) with a time limit. Whatever the file,
// the import ends by itself, no sanitizer speaks, the exit status says whether the file was accepted,
// and the report is written with every message within its length. The large inputs are made here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "tests/badinput/HostRuns.h"
#include "tests/support/Paths.h"
#include "tests/support/Process.h"

namespace kestrane {
namespace {

using test::HostOutcome;
using test::HostRun;

const std::string kCrLf = "\r\n";
const std::string kV35 = "!PADS-POWERPCB-V3.5-MILS! DESIGN DATABASE ASCII FILE 1.0\r\n";
const std::string kV21 = "!PADS-POWERPCB-V2.1-MILS! DESIGN DATABASE ASCII FILE 1.0\r\n";
const std::string kPads2000 = "!PADS-PADS2000-V4.0-MILS! DESIGN DATABASE ASCII FILE 1.0\r\n";
const std::string kEnd = "*END*     OF ASCII OUTPUT FILE\r\n";
const std::string kEofError = "End of file was reached before *END* token, invalid file:  ";
const std::string kUnsupported = "Unsupported file version.";
const std::string kStopped = "Import stopped by an unexpected error";
const std::string kClamped = "Coordinates or sizes beyond the host's range were clamped to its edge ";

// Every terminal becomes a pad in the editor. Unoptimised and instrumented, the editor's spatial index and
// board pictures take several milliseconds per pad, so the sanitizer build places fewer.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kBigDecalTerminals = 1000;
#else
constexpr int kBigDecalTerminals = 100000;
#endif

enum class Eof { Any, Reported, NotReported };
constexpr int kEitherExit = -2;  // imported or not: 0 or 1

struct BadInput {
  std::string name;  // also the file's stem
  std::function<std::string()> make;
  int exitCode;  // 0 accepted and imported, 1 refused
  Eof eof = Eof::Any;
  std::vector<std::string> reportHas = {};
  std::vector<std::string> options = {};  // form actions for the options dialog
  std::vector<std::string> reportLacks = {};
};

// Events of detail level 3 in the report, to show that a big object was read whole.
const std::vector<std::string> kFullEvents = {"--events", "--detail", "Full"};

std::string Repeat(const std::string& piece, size_t times) {
  std::string out;
  out.reserve(piece.size() * times);
  for (size_t i = 0; i < times; ++i) out += piece;
  return out;
}

std::string Garbage(size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string out(size, '\0');
  for (char& c : out) c = static_cast<char>(random() & 0xFF);
  return out;
}

// A small board of the older layout that every grammar so far reads without an error.
std::string SmallBoard() {
  return kV21 +
         "*PCB*        GENERAL PARAMETERS OF THE PCB DESIGN\r\n"
         "\r\n"
         "UNITS        0\r\n"
         "LINEWIDTH    8\r\n"
         "TEXTSIZE     100 10\r\n"
         "\r\n"
         "*TEXT*       FREE TEXT\r\n"
         "\r\n"
         "1000 1000 0 26 100 10 N\r\n"
         "Hello board\r\n"
         "\r\n"
         "*LINES*      LINES ITEMS\r\n"
         "\r\n"
         "OUTLINE          BOARD    0    0   1\r\n"
         "CLOSED 5 10 0\r\n"
         "0 0\r\n"
         "4000 0\r\n"
         "4000 3000\r\n"
         "0 3000\r\n"
         "0 0\r\n"
         "\r\n" +
         kEnd;
}

std::string WithLineEnds(const std::string& crlfText, const std::string& mode) {
  std::string out;
  size_t n = 0;
  for (size_t i = 0; i < crlfText.size(); ++i) {
    if (crlfText[i] == '\r' && i + 1 < crlfText.size() && crlfText[i + 1] == '\n') {
      ++i;
      if (mode == "lf") out += '\n';
      else if (mode == "cr") out += '\r';
      else out += n % 3 == 0 ? "\n" : n % 3 == 1 ? "\r" : "\r\n";
      ++n;
    } else {
      out += crlfText[i];
    }
  }
  return out;
}

std::string Polygon(size_t corners, double radius) {
  std::string out;
  char line[64];
  for (size_t i = 0; i < corners; ++i) {
    const double a = 2 * M_PI * static_cast<double>(i) / static_cast<double>(corners);
    std::snprintf(line, sizeof line, "%.3f %.3f\r\n", radius * std::cos(a), radius * std::sin(a));
    out += line;
  }
  return out;
}

bool IsNumber(const std::string& token) {
  if (token.empty()) return false;
  size_t digits = 0;
  for (size_t i = 0; i < token.size(); ++i) {
    const char c = token[i];
    if (c >= '0' && c <= '9') ++digits;
    else if (!(c == '.' || ((c == '-' || c == '+') && i == 0))) return false;
  }
  return digits > 0;
}

// The file with far values where values stand and counts do not: the value of every "KEY number" line
// (thicknesses, clearances, widths, oversizes...) and the first two numbers of every line that begins
// with two (corners and positions).
std::string WithFarValues(const std::string& text, const std::string& far) {
  std::string out;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    const bool cr = !line.empty() && line.back() == '\r';
    if (cr) line.pop_back();
    std::vector<std::string> words;
    for (size_t i = 0; i < line.size();) {
      while (i < line.size() && line[i] == ' ') ++i;
      const size_t w = i;
      while (i < line.size() && line[i] != ' ') ++i;
      if (i > w) words.push_back(line.substr(w, i - w));
    }
    const bool keyValue = words.size() == 2 && !IsNumber(words[0]) && IsNumber(words[1]) && words[0] != "LAYER" &&
                          std::isupper(static_cast<unsigned char>(words[0][0]));
    const bool corner = words.size() >= 2 && IsNumber(words[0]) && IsNumber(words[1]);
    if (keyValue) {
      line = words[0] + " " + far;
    } else if (corner) {
      line = far + " " + far;
      for (size_t i = 2; i < words.size(); ++i) line += " " + words[i];
    }
    out += line + (cr ? "\r" : "") + (end < text.size() ? "\n" : "");
    start = end + 1;
  }
  return out;
}

std::vector<BadInput> Table() {
  std::vector<BadInput> t;
  const std::string billion = "2000000000";
  // ---- Nothing, or only a header.
  t.push_back({"empty", [] { return std::string(); }, 1, Eof::NotReported, {kUnsupported}});
  t.push_back({"header-only", [] { return kV35; }, 0, Eof::Reported});
  t.push_back({"header-without-line-end", [] { return kV35.substr(0, kV35.size() - 2); }, 0, Eof::Reported});
  t.push_back({"header-and-end", [] { return kV35 + kEnd; }, 0, Eof::NotReported});
  // ---- Headers of versions the importer does not accept.
  for (const char* h : {"!PADS-POWERPCB-V6.0-MILS!", "!PADS-POWERPCB-V8.1-MILS!", "!PADS-POWERPCB-V3.6-MILS!",
                        "!PADS-POWERPCB!", "!PADS-LAYOUT-V3.5-MILS!"}) {
    std::string name = std::string("unsupported-") + h;
    std::replace_if(name.begin(), name.end(), [](char c) { return c == '!' || c == '.'; }, '_');
    const std::string header = h;
    t.push_back({name, [header] { return header + " DESIGN DATABASE ASCII FILE 1.0\r\n*PCB*\r\nUNITS 1\r\n" + kEnd; },
                 1, Eof::NotReported, {kUnsupported}});
  }
  // ---- Headers of the later releases, every units word and the 250-layer mode: accepted, and their *PCB*
  // (with the automatic via mode) read without an error.
  for (const char* h : {"!PADS-POWERPCB-V4.0-INCHES!", "!PADS-POWERPCB-V5.0-MILS!", "!PADS-POWERPCB-V2005.0-BASIC-250L!",
                        "!PADS-POWERPCB-V2007.0-METRIC!", "!PADS-POWERPCB-V9.0-MILS!", "!PADS-POWERPCB-V9.4-MILS!",
                        "!PADS-POWERPCB-V9.5-BASIC!", "!PADS-POWERPCB-V9.5-BASIC-250L!",
                        "!PADS-POWERPCB-V10.0-BASIC-250L!", "!PADS-POWERPCB-VX.1-MILS!"}) {
    std::string name = std::string("accepted-") + h;
    std::replace_if(name.begin(), name.end(), [](char c) { return c == '!' || c == '.'; }, '_');
    const std::string header = h;
    t.push_back({name, [header] {
                   return header + " DESIGN DATABASE ASCII FILE 1.\n*PCB*\nUNITS 0\nVIAMODE A\nMAXIMUMLAYER 40\n"
                                   "*REUSE*\nTYPE UNITS\n" + kEnd;
                 },
                 0, Eof::NotReported, {"Load Errors : 0", "Load Warnings : 0"}, {}, {kUnsupported}});
  }
  // ---- Binary garbage and NUL bytes.
  t.push_back({"garbage", [] { return Garbage(65536, 1); }, 1, Eof::NotReported, {kUnsupported}});
  t.push_back({"header-then-garbage", [] { return kV35 + Garbage(262144, 2); }, 0});
  t.push_back({"header-then-garbage-lines",
               [] {
                 std::string g = Garbage(262144, 3);
                 for (size_t i = 0; i < g.size(); i += 37) g[i] = '\n';
                 return kV35 + "*PART*\r\n" + g;
               },
               0});
  t.push_back({"nul-bytes", [] { return std::string(4096, '\0'); }, 1, Eof::NotReported, {kUnsupported}});
  t.push_back({"header-then-nul-bytes", [] { return kV35 + std::string(65536, '\0'); }, 0, Eof::Reported});
  t.push_back({"nul-bytes-between-tokens",
               [] {
                 std::string s = SmallBoard();
                 for (size_t i = kV21.size(); i < s.size(); ++i)
                   if (s[i] == ' ') s[i] = '\0';
                 return s;
               },
               0, Eof::NotReported});
  t.push_back({"utf16-header", [] {
                 std::string s;
                 for (char c : kV35 + kEnd) (s += c) += '\0';
                 return "\xFF\xFE" + s;
               },
               1, Eof::NotReported, {kUnsupported}});
  // ---- Every section header alone, with and without the end that should follow.
  for (const char* h : {"*PCB*", "*TEXT*", "*LINES*", "*CLUSTER*", "*VIA*", "*PARTDECAL*", "*PARTTYPE*", "*PART*",
                        "*JUMPER*", "*CONNECTION*", "*ROUTE*", "*MISC*", "*POUR*", "*TESTPOINT*", "*END*"}) {
    std::string stem(h);
    stem = stem.substr(1, stem.size() - 2);
    const std::string header = h;
    const bool isEnd = stem == "END";
    t.push_back({"alone-" + stem, [header] { return kV35 + header + "\r\n"; }, 0,
                 isEnd ? Eof::NotReported : Eof::Reported});
    t.push_back({"alone-no-line-end-" + stem, [header] { return kV35 + header; }, 0,
                 isEnd ? Eof::NotReported : Eof::Reported});
    if (!isEnd) t.push_back({"alone-then-end-" + stem, [header] { return kV35 + header + "\r\n" + kEnd; }, 0,
                             Eof::NotReported});
  }
  // ---- Counts of two thousand million: nothing may be sized or looped by them beyond the file.
  t.push_back({"count-lines-pieces", [billion] {
                 return kV35 + "*LINES*\r\nL1 LINES 0 0 " + billion + " " + billion + "\r\nOPEN " + billion +
                        " 10 26\r\n0 0\r\n10 10\r\n" + kEnd;
               }, 0});
  t.push_back({"count-decal", [billion] {
                 return kV35 + "*PARTDECAL*\r\nDEC1 I 0 0 " + billion + " " + billion + " " + billion + " " + billion +
                        " " + billion + "\r\nOPEN " + billion + " 10 26\r\n0 0\r\nT0 0 0 0 1\r\nPAD 0 " + billion +
                        "\r\n-2 60 R\r\n" + kEnd;
               }, 0});
  t.push_back({"count-decal-pads2000-via", [billion] {
                 return kPads2000 + "*PARTDECAL*\r\nSTANDARDVIA_1 I 0 0 0 0 0 0 " + billion + " " + billion +
                        "\r\nx\r\nPAD 0 " + billion + "\r\n-2 60 R\r\n" + kEnd;
               }, 0});
  t.push_back({"count-parttype", [billion] {
                 return kV35 + "*PARTTYPE*\r\nT1 DEC1 UND " + billion + " " + billion + " " + billion + " " + billion +
                        " 0\r\nG 0 " + billion + "\r\n1.1 1.2\r\nSIGPIN 1 2 GND\r\nA B C\r\n" + kEnd;
               }, 0});
  t.push_back({"count-part-labels", [billion] {
                 return kV35 + "*PART*\r\nU1 T1 0 0 0 U N 0 -1 0 -1 " + billion + "\r\nVALUE 0 0 0 1 10 1 N\r\n" +
                        kEnd;
               }, 0});
  t.push_back({"count-via", [billion] { return kV35 + "*VIA*\r\nVIA1 10 " + billion + "\r\n-2 20 R\r\n" + kEnd; }, 0});
  t.push_back({"count-jumper-labels", [billion] {
                 return kV35 + "*JUMPER*\r\nJ1 0 0 0 W 1 2 3 " + billion + "\r\nVALUE 0 0 0 1 10 1 N\r\n" + kEnd;
               }, 0});
  t.push_back({"count-pour", [billion] {
                 return kV35 + "*POUR*\r\nP1 POUR 0 0 " + billion + " X\r\nPOLY " + billion + " " + billion +
                        " 10 1\r\n0 0\r\n" + kEnd;
               }, 0});
  t.push_back({"count-route", [billion] {
                 return kV35 + "*PART*\r\nU1 T1 0 0 0 U N 0 -1 0 -1 0\r\n*ROUTE*\r\n*SIGNAL* N1 " + billion + " " +
                        billion + "\r\nU1.1 U1.2 " + billion + " " + billion + "\r\n0 0 " + billion + " 10 " +
                        billion + "\r\n" + kEnd;
               }, 0});
  t.push_back({"count-misc", [billion] {
                 return kV35 + "*MISC*\r\nLAYER MILS\r\n{\r\nLAYER " + billion + "\r\n{\r\nLAYER_NAME X\r\n}\r\n}\r\n" +
                        kEnd;
               }, 0});
  // The same records as the last thing in the file: the end of the file, not a section header, cuts
  // every count.
  for (size_t i = 0, n = t.size(); i < n; ++i) {
    if (t[i].name.rfind("count-", 0) != 0) continue;
    const auto make = t[i].make;
    t.push_back({t[i].name + "-at-the-end-of-the-file", [make] {
                   std::string s = make();
                   return s.substr(0, s.size() - kEnd.size());
                 }, 0, Eof::Reported});
    t.push_back({t[i].name + "-cut-after-the-count", [make, billion] {
                   std::string s = make();
                   return s.substr(0, s.find(billion) + billion.size());
                 }, 0, Eof::Reported});
  }
  t.push_back({"count-integer-overflow", [] {
                 return kV35 + "*LINES*\r\nL1 LINES 0 0 4294967297\r\nOPEN 99999999999999999999 10 26\r\n0 0\r\n" +
                        kEnd;
               }, 0});
  // ---- Long lines, long numbers, far coordinates.
  const std::string longWord(100000, 'X');
  t.push_back({"long-header-line", [longWord] { return kV35.substr(0, kV35.size() - 2) + longWord + kCrLf + kEnd; },
               0, Eof::NotReported});
  t.push_back({"long-line-of-one-token", [longWord] { return kV35 + "*PCB*\r\nUNITS " + longWord + "\r\n" + kEnd; },
               0, Eof::NotReported});
  t.push_back({"long-line-of-blanks", [] {
                 return kV35 + "*PCB*\r\n" + std::string(100000, ' ') + "UNITS 1\r\n" + kEnd;
               }, 0, Eof::NotReported});
  t.push_back({"long-line-of-words", [] { return kV35 + "*PCB*\r\n" + Repeat("AB ", 33334) + "\r\n" + kEnd; }, 0,
               Eof::NotReported});
  t.push_back({"long-remark", [longWord] { return kV35 + "*REMARK* " + longWord + "\r\n" + kEnd; }, 0,
               Eof::NotReported});
  t.push_back({"long-text-content", [longWord] {
                 return kV21 + "*TEXT*\r\n\r\n1000 1000 0 26 100 10 N\r\n" + longWord + "\r\n" + kEnd;
               }, 0, Eof::NotReported});
  t.push_back({"long-item-name", [longWord] {
                 return kV21 + "*LINES*\r\n" + longWord + " LINES 0 0 1\r\nOPEN 2 10 26\r\n0 0\r\n10 0\r\n" + kEnd;
               }, 0, Eof::NotReported});
  t.push_back({"long-misc-line", [longWord] { return kV35 + "*MISC*\r\n" + longWord + " " + longWord + "\r\n" + kEnd; },
               0, Eof::NotReported});
  const std::string millionDigits = "1" + std::string(999999, '7');
  t.push_back({"million-digit-number", [millionDigits] {
                 return kV35 + "*PCB*\r\nLINEWIDTH " + millionDigits + "\r\nORIGIN " + millionDigits + " -" +
                        millionDigits + "\r\n" + kEnd;
               }, 0, Eof::NotReported});
  t.push_back({"million-digit-fraction", [] {
                 return kV21 + "*LINES*\r\nL1 LINES 0 0 1\r\nOPEN 2 10 26\r\n0." + std::string(1000000, '3') +
                        " 0\r\n10 0\r\n" + kEnd;
               }, 0, Eof::NotReported});
  t.push_back({"million-digit-corner", [millionDigits] {
                 return kV21 + "*LINES*\r\nL1 LINES 0 0 1\r\nOPEN 2 10 26\r\n" + millionDigits + " 0\r\n10 0\r\n" + kEnd;
               }, 0, Eof::NotReported});
  t.push_back({"far-coordinates", [] {
                 return kV21 + "*PCB*\r\nORIGIN 1e30 -1e30\r\n*TEXT*\r\n\r\n1e30 1e30 0 26 1e30 1e30 N\r\nFar\r\n" +
                        "*LINES*\r\nL1 LINES 1e30 -1e30 1\r\nOPEN 3 1e30 26\r\n1e30 1e30\r\n-1e30 -1e30\r\n"
                        "1e308 -1e308\r\n" + kEnd;
               }, 0, Eof::NotReported, {kClamped}});
  // The host's coordinates end 214748.3647 mil from its origin (here the PADS origin): a corner at
  // 214748 mil is kept as it is, one a mil further is clamped and reported.
  t.push_back({"coordinates-at-the-edge", [] {
                 return kV21 + "*PCB*\r\nORIGIN 0 0\r\n*LINES*\r\nL1 LINES 0 0 1\r\nOPEN 3 10 26\r\n214748 -214748\r\n-214748 214748\r\n"
                               "0 0\r\n" + kEnd;
               }, 0, Eof::NotReported, {}, {}, {kClamped}});
  t.push_back({"coordinates-beyond-the-edge", [] {
                 return kV21 + "*PCB*\r\nORIGIN 0 0\r\n*LINES*\r\nL1 LINES 0 0 1\r\nOPEN 3 10 26\r\n214748 -214749\r\n-214748 214748\r\n"
                               "0 0\r\n" + kEnd;
               }, 0, Eof::NotReported, {kClamped}});
  // The test boards with far values everywhere a value stands: whatever the conversions and rules make
  // of them, nothing overflows. (Whether the options dialog accepts the layers they map is not at stake.)
  for (const char* file : {"translator_four-layer.asc", "padsreader/misc_rules.asc", "padsreader/misc_layers.asc",
                           "padsreader/misc_cam.asc", "padsreader/routes_board.asc", "translator/rules_clearance.asc",
                           "translator/rules_highspeed.asc", "translator/rules_pinpairs.asc",
                           "translator/rules_routing.asc"}) {
    for (const char* far : {"1e30", "-1e30", "2147483647", "1e308"}) {
      std::string name = std::string("far-values-") + far + "-" + file;
      std::replace_if(name.begin(), name.end(), [](char c) { return c == '/' || c == '.'; }, '_');
      const std::string path = test::TestData(file), value = far;
      t.push_back({name, [path, value] { return WithFarValues(test::ReadFile(path), value); }, kEitherExit});
    }
  }
  // ---- Big objects.
  t.push_back({"polygon-of-10000-corners", [] {
                 return kV21 + "*LINES*\r\nP1 LINES 0 0 1\r\nCLOSED 10000 10 1\r\n" + Polygon(10000, 5000) + kEnd;
               }, 0, Eof::NotReported, {"Load Errors : 0", "Load Event List :10006", "Loaded line primitive from line: 1004", "... and 9000 more like this", "Loaded line: P1."},
               kFullEvents});
  t.push_back({"pour-of-10000-corners", [] {
                 return kV35 + "*POUR*\r\nP1 POUR 0 0 1 X Y NET1\r\nPOLY 10000 0 10 1\r\n" + Polygon(10000, 5000) + kEnd;
               }, 0, Eof::NotReported,
               {"Load Errors : 0", "Loaded line primitive for pour polygon from line: 1004.", "... and 9000 more like this",
                "Loaded pour shape: P1"},
               kFullEvents});
  t.push_back({"decal-of-many-terminals", [] {
                 std::string s = kV35 + "*PARTDECAL*\r\nBIG I 0 0 1 " + std::to_string(kBigDecalTerminals) +
                                 " 1 0 0\r\nOPEN 2 10 26\r\n0 0\r\n10 0\r\n";
                 char line[64];
                 for (int i = 0; i < kBigDecalTerminals; ++i) {
                   std::snprintf(line, sizeof line, "T%d %d %d %d %d\r\n", (i % 400) * 50, (i / 400) * 50,
                                 (i % 400) * 50, (i / 400) * 50, i + 1);
                   s += line;
                 }
                 s += "PAD 0 3\r\n-2 30 R 15\r\n-1 30 R\r\n0 30 R\r\n";
                 s += "*PARTTYPE*\r\nBIGT BIG UND 0 0 0 0 0\r\n*PART*\r\nU1 BIGT 1000 1000 0 U N 0 -1 0 -1 0\r\n";
                 return s + kEnd;
               }, 0, Eof::NotReported, {"Load Errors : 0", "Loaded Footprint       :BIG",
                                        "Number of pins         :" + std::to_string(kBigDecalTerminals)},
               kFullEvents});
  // ---- Line ends.
  t.push_back({"line-ends-crlf", [] { return SmallBoard(); }, 0, Eof::NotReported, {}, {}, {kClamped}});
  t.push_back({"line-ends-lf", [] { return WithLineEnds(SmallBoard(), "lf"); }, 0, Eof::NotReported});
  t.push_back({"line-ends-cr", [] { return WithLineEnds(SmallBoard(), "cr"); }, 0, Eof::NotReported});
  t.push_back({"line-ends-mixed", [] { return WithLineEnds(SmallBoard(), "mixed"); }, 0, Eof::NotReported});
  t.push_back({"line-ends-none-at-the-end", [] { return SmallBoard().substr(0, SmallBoard().size() - 2); }, 0,
               Eof::NotReported});
  // A record that fails on the last line, which is "*END*" without a line end: the failing reader
  // passes the rest of that line and meets the end of the file after *END*.
  t.push_back({"end-without-line-end-after-a-bad-record", [] { return kV35 + "*PART*\r\nU1 T1\r\n*END*"; }, 0,
               Eof::NotReported});
  // ---- Not a board at all, whatever its first line says.
  const std::string spice =
      "Version 4\nSHEET 1 880 680\nWIRE 208 96 112 96\nWIRE 112 176 112 96\nFLAG 112 176 0\n"
      "SYMBOL res 192 80 R0\nSYMATTR InstName R1\nSYMATTR Value 1k\nSYMBOL voltage 112 80 R0\n"
      "WINDOW 123 0 0 Left 0\nSYMATTR InstName V1\nSYMATTR Value 5\nTEXT -32 344 Left 2 !.tran 1m\n"
      "TEXT -32 376 Left 2 ;*PART* *ROUTE* *END*\n";
  // Its comment holds two section headers as words of their own: the reader finds them.
  t.push_back({"ltspice-named-powerpcb", [spice] { return "!PADS-POWERPCB-V3.5-MILS!\n" + spice; }, 0,
               Eof::NotReported});
  t.push_back({"ltspice-named-pads-pcb", [spice] { return "*PADS-PCB* " + spice; }, 0, Eof::NotReported});
  t.push_back({"ltspice-without-headers", [spice] { return "*PADS-PCB* " + spice.substr(0, spice.find("TEXT -32 376")); },
               0, Eof::Reported});
  t.push_back({"ltspice-with-pads-comment", [spice] { return spice + "* PADS-POWERPCB-V3.5\n"; }, 1, Eof::NotReported,
               {kUnsupported}});
  t.push_back({"ltspice-utf16", [spice] {
                 std::string s = "\xFF\xFE";
                 for (char c : "!PADS-POWERPCB-V3.5-MILS!\n" + spice) (s += c) += '\0';
                 return s;
               }, 1, Eof::NotReported, {kUnsupported}});
  return t;
}

class BadInputs : public ::testing::Test {
 protected:
  test::ScratchFolder scratch;
};

std::string Describe(const BadInput& c, const HostOutcome& o) {
  return c.name + ": exit " + std::to_string(o.exitCode) + (o.signal ? " signal " + std::to_string(o.signal) : "") +
         (o.timedOut ? " TIMED OUT" : "") + ", peak " + std::to_string(o.peakKiB / 1024) + " MiB\n" +
         o.out.substr(0, 2000) + o.err.substr(0, 4000);
}

// Judges one run: ended by itself, sanitizers silent, exit status and report as expected.
void CheckRun(const BadInput& c, const std::string& file, const std::string& outFolder, const HostOutcome& o) {
  const std::string what = Describe(c, o);
  EXPECT_FALSE(o.timedOut) << what;
  EXPECT_EQ(o.signal, 0) << what;
  EXPECT_EQ(test::SanitizerReport(o), "") << what;
  const bool imported = test::Imported(o.exitCode);
  if (c.exitCode == kEitherExit) {
    EXPECT_TRUE(imported || o.exitCode == 1) << what;
  } else {
    EXPECT_EQ(imported ? 0 : o.exitCode, c.exitCode) << what;
  }
  EXPECT_NE(o.out.find(file + (imported ? ": imported, " : ": ")), std::string::npos) << what;
  const std::vector<std::string> report = test::ReportLines(outFolder + "/" + c.name + ".rep");
  ASSERT_GE(report.size(), 6u) << what << "\nno report";
  if (imported) {
    EXPECT_EQ(o.exitCode, test::ImportedExitCode(report)) << what;
  }
  EXPECT_EQ(report[0], "Corvane Design System: PADS PowerPCB To Vexmoor Translator Report") << c.name;
  EXPECT_EQ(report[1], "PCB ASCII File : " + c.name + ".asc") << c.name;
  std::string all;
  for (size_t i = 2; i < report.size(); ++i) {
    EXPECT_LE(report[i].size(), 255u) << c.name << ": report line " << i << " too long";
    all += report[i] + "\n";
  }
  EXPECT_EQ(all.find(kStopped), std::string::npos) << c.name << "\n" << all.substr(0, 4000);
  if (c.eof != Eof::Any) {
    EXPECT_EQ(all.find(kEofError + file) != std::string::npos, c.eof == Eof::Reported) << c.name << "\n"
                                                                                      << all.substr(0, 4000);
  }
  for (const std::string& text : c.reportHas)
    EXPECT_NE(all.find(text), std::string::npos) << c.name << ": report lacks " << text << "\n" << all.substr(0, 4000);
  for (const std::string& text : c.reportLacks)
    EXPECT_EQ(all.find(text), std::string::npos) << c.name << ": report has " << text << "\n" << all.substr(0, 4000);
  EXPECT_GE(test::ReportCount(report, "Load Errors : "), 0) << c.name;
}

TEST_F(BadInputs, NeitherCrashNorHangNorLeakAndReportAsSpecified) {
  const std::vector<BadInput> table = Table();
  std::vector<HostRun> runs;
  std::vector<std::string> files, outs;
  for (const BadInput& c : table) {
    files.push_back(scratch.Write(c.name + ".asc", c.make()));
    outs.push_back(scratch.File("out-" + c.name));
    runs.push_back({{"import", files.back(), "--out", outs.back(), "--settings-dir", scratch.Path()}});
    runs.back().args.insert(runs.back().args.end(), c.options.begin(), c.options.end());
  }
  const std::vector<HostOutcome> outcomes = test::RunHost(runs);
  for (size_t i = 0; i < table.size(); ++i) CheckRun(table[i], files[i], outs[i], outcomes[i]);
}

TEST_F(BadInputs, EveryKindOfLineEndReadsTheSameBoard) {
  // The lexer takes CR LF, a lone LF and a lone CR each for one line end: the same board in each form
  // gives the same messages.
  std::vector<HostRun> runs;
  std::vector<std::string> reports;
  for (const char* mode : {"crlf", "lf", "cr", "mixed"}) {
    const std::string board = std::string(mode) == "crlf" ? SmallBoard() : WithLineEnds(SmallBoard(), mode);
    const std::string file = scratch.Write(std::string("board-") + mode + ".asc", board);
    runs.push_back({{"import", file, "--out", scratch.File(mode), "--settings-dir", scratch.Path()}});
    reports.push_back(scratch.File(mode) + "/board-" + mode + ".rep");
  }
  const std::vector<HostOutcome> outcomes = test::RunHost(runs);
  std::vector<std::vector<std::string>> bodies;
  for (size_t i = 0; i < runs.size(); ++i) {
    ASSERT_EQ(outcomes[i].exitCode, 0) << outcomes[i].err;
    std::vector<std::string> lines = test::ReportLines(reports[i]);
    ASSERT_GE(lines.size(), 6u);
    bodies.emplace_back(lines.begin() + 6, lines.end());  // after title, file, date, time and two blanks
  }
  for (size_t i = 1; i < bodies.size(); ++i) EXPECT_EQ(bodies[i], bodies[0]) << reports[i];
  EXPECT_EQ(test::ReportCount(test::ReportLines(reports[0]), "Load Errors : "), 0);
}

TEST(ProgramRuns, SanitizerFindingsHaveExitCodesOfTheirOwn) {
  // The host tests expect exit status 1 for a refused file; a leak or undefined behaviour in an
  // instrumented host must not exit with that same 1.
  const test::ProcessResult r = test::RunProgram("/bin/sh", {"-c", "echo \"$ASAN_OPTIONS|$UBSAN_OPTIONS\""});
  ASSERT_EQ(r.exitCode, 0);
  EXPECT_NE(r.out.find("exitcode=86|"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("exitcode=87\n"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace kestrane
