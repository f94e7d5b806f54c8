#include "host/client/Verdict.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <string_view>

namespace corvane {
namespace {

constexpr std::size_t kHeaderWindow = 64 * 1024;

std::string Printable(std::string_view text, std::size_t limit = 60) {
  std::string out;
  for (const char c : text.substr(0, limit)) {
    const auto u = static_cast<unsigned char>(c);
    out += u >= 32 && u < 127 ? c : '?';
  }
  if (text.size() > limit) out += "...";
  return out;
}

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
  return s;
}

// The name of a section line ("*PART*       ITEMS" is PART); empty for any other line.
std::string_view SectionName(std::string_view line) {
  if (line.size() < 3 || line[0] != '*') return {};
  const std::size_t close = line.find('*', 1);
  if (close == std::string_view::npos || close == 1) return {};
  const std::string_view name = line.substr(1, close - 1);
  for (const char c : name)
    if (!std::isupper(static_cast<unsigned char>(c)) && c != '-' && c != '_') return {};
  return name;
}

bool IsNetlistSection(std::string_view name) {
  return name == "PART" || name == "NET" || name == "CONNECTION" || name == "SIGNAL";
}

}  // namespace

HeaderReading ReadHeader(const std::string& file) {
  HeaderReading reading;
  std::ifstream in(file, std::ios::binary);
  std::string window(kHeaderWindow, '\0');
  in.read(window.data(), static_cast<std::streamsize>(window.size()));
  window.resize(static_cast<std::size_t>(in.gcount()));
  std::string_view text = window;
  const std::size_t eol = text.find_first_of("\r\n");
  const std::string_view first = Trimmed(text.substr(0, eol));
  reading.firstLine = Printable(first);
  // A netlist's header: "*PADS-PCB*", "*PADS-NETLIST*", "*PADS2000*".
  if (const std::string_view name = SectionName(first); name.rfind("PADS", 0) == 0) {
    reading.kind = HeaderReading::Kind::Netlist;
    reading.program = std::string(name);
    return reading;
  }
  // A layout's header: "!PADS-POWERPCB-V9.5-BASIC! DESIGN DATABASE ASCII FILE 1.0".
  if (first.rfind("!PADS-", 0) != 0) return reading;
  const std::size_t close = first.find('!', 1);
  const std::string_view tag = first.substr(6, close == std::string_view::npos ? std::string_view::npos : close - 6);
  const std::size_t v = tag.find("-V");
  reading.program = std::string(tag.substr(0, v));
  if (v != std::string_view::npos) reading.version = std::string(tag.substr(v + 1, tag.find('-', v + 1) - v - 1));
  reading.kind = HeaderReading::Kind::Layout;
  // A layout editor may write a netlist under a layout's header: its first section tells.
  std::size_t at = eol == std::string_view::npos ? text.size() : eol;
  while (at < text.size()) {
    const std::size_t end = std::min(text.find_first_of("\r\n", at + 1), text.size());
    const std::string_view name = SectionName(Trimmed(text.substr(at, end - at)));
    at = end;
    if (name.empty() || name == "REMARK") continue;
    if (IsNetlistSection(name)) reading.kind = HeaderReading::Kind::Netlist;
    break;
  }
  return reading;
}

ReportCounts ReadReportCounts(const std::string& reportPath) {
  ReportCounts counts;
  std::ifstream in(reportPath, std::ios::binary);
  if (!in) return counts;
  counts.read = true;
  const std::array<std::pair<std::string_view, long ReportCounts::*>, 4> kinds = {{
      {"Load Errors : ", &ReportCounts::loadErrors},
      {"Import Errors : ", &ReportCounts::importErrors},
      {"Load Warnings : ", &ReportCounts::loadWarnings},
      {"Import Warnings : ", &ReportCounts::importWarnings},
  }};
  std::string line;
  bool nextIsLoadError = false;
  std::size_t found = 0;
  while (found < kinds.size() && std::getline(in, line)) {
    const std::string_view l = Trimmed(line);
    if (nextIsLoadError) {
      nextIsLoadError = false;
      counts.firstLoadError = std::string(l);
    }
    for (const auto& [label, field] : kinds) {
      if (l.rfind(label, 0) != 0) continue;
      counts.*field = std::strtol(std::string(l.substr(label.size())).c_str(), nullptr, 10);
      nextIsLoadError = field == &ReportCounts::loadErrors && counts.loadErrors > 0;
      ++found;
    }
  }
  return counts;
}

std::string ReleasesRead(const std::string& loadError) {
  const std::string_view marker = "following programs:";
  const std::size_t at = loadError.find(marker);
  if (at == std::string::npos) return {};
  // The report separates the lines of a message by carriage returns: one program a line.
  std::string list;
  std::string_view rest = std::string_view(loadError).substr(at + marker.size());
  while (!rest.empty()) {
    const std::size_t cr = rest.find('\r');
    std::string_view piece = Trimmed(rest.substr(0, cr));
    rest = cr == std::string_view::npos ? std::string_view() : rest.substr(cr + 1);
    while (!piece.empty() && (piece.back() == '.' || piece.back() == ',')) piece.remove_suffix(1);
    if (piece.empty()) continue;
    if (!list.empty()) list += "; ";
    list += piece;
  }
  return list;
}

std::string FailureLine(const std::string& file, const HeaderReading& header, bool recognised,
                        const ReportCounts& counts) {
  using Kind = HeaderReading::Kind;
  switch (header.kind) {
    case Kind::NotPads:
      if (header.firstLine.empty()) return file + ": not a PADS file (its first line is empty)";
      return file + ": not a PADS file (its first line reads \"" + header.firstLine +
             "\", a PADS layout file starts with !PADS-)";
    case Kind::Netlist:
      return file + ": a PADS netlist (" + header.program + (header.version.empty() ? "" : " " + header.version) +
             "), not a layout; export the board from the layout editor as an ASCII layout file";
    case Kind::Layout:
      break;
  }
  if (!recognised) {
    const std::string releases = ReleasesRead(counts.firstLoadError);
    return file + ": PADS " + header.program + " " + (header.version.empty() ? "(no version)" : header.version) +
           " is a release the importer does not read" + (releases.empty() ? "" : "; it reads " + releases);
  }
  return file + ": import failed; " + std::to_string(counts.Errors()) + " errors, " +
         std::to_string(counts.Warnings()) + " warnings";
}

}  // namespace corvane
