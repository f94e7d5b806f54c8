#pragma once
// Reading a *MISC* section (or a whole file) with a report attached, for the *MISC* grammar tests.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "report/ReportManager.h"
#include "padsmodel/PadsFile.h"
#include "padsreader/PadsReader.h"
#include "support/Paths.h"

namespace kestrane::test {

// Real files end their lines with CR LF; the texts of the tests are written with "\n" alone.
inline std::string Crlf(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

inline std::string ReadTestFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << path;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

struct TMiscReading {
  TReportManager report;
  TPadsFileStructure design;
  TPADSReader reader;

  TMiscReading() { reader.SetReportManager(&report); }

  // A whole file as it stands (CR LF line ends expected).
  void LoadFile(std::string_view text) { reader.LoadText(design, text, "misc.asc"); }
  // The body of a *MISC* section, "\n" line ends, in a file of its own with a header line and *END*.
  void LoadMisc(std::string_view body, bool withEnd = true) {
    std::string text = "!PADS-POWERPCB-V3.0-MILS! DESIGN DATABASE ASCII FILE 1.0\n\n*MISC*      MISCELLANEOUS PARAMETERS\n";
    text += body;
    if (withEnd) text += "\n*END*     OF ASCII OUTPUT FILE\n";
    LoadFile(Crlf(text));
  }

  std::vector<std::string> Texts(MessageKind kind) const {
    std::vector<std::string> out;
    for (const auto& [text, level] : report.Messages(kind)) out.push_back(text);
    return out;
  }
  std::vector<std::string> Errors() const { return Texts(MessageKind::LoadError); }
  std::vector<std::string> Warnings() const { return Texts(MessageKind::LoadWarning); }
  // Messages of a kind that begin with the prefix.
  size_t Count(MessageKind kind, std::string_view prefix) const {
    size_t n = 0;
    for (const std::string& text : Texts(kind)) n += std::string_view(text).substr(0, prefix.size()) == prefix;
    return n;
  }
  size_t Errors(std::string_view prefix) const { return Count(MessageKind::LoadError, prefix); }
  size_t Warnings(std::string_view prefix) const { return Count(MessageKind::LoadWarning, prefix); }
  size_t Events(std::string_view prefix) const { return Count(MessageKind::LoadEvent, prefix); }
  bool MiscFailed() const { return Errors("Errors encountered while processing of *MISC* section.") > 0; }
  bool MiscFinished() const { return Events("Finished *MISC* section.") == 1; }
};

}  // namespace kestrane::test
