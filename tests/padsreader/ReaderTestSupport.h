#pragma once
// Reading small texts with a report attached, and looking messages up. Shared by the reader's tests.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "report/ReportManager.h"
#include "padsmodel/PadsFile.h"
#include "padsreader/PadsReader.h"

namespace kestrane::test {

struct TReading {
  TReportManager report;
  TPadsFileStructure model;
  TPADSReader reader;

  TReading() { reader.SetReportManager(&report); }

  // The whole file: header, then every section.
  bool Load(std::string_view text) { return reader.LoadText(model, text, "test.asc"); }
  // A format code for texts without a header line (grammar tests).
  void SetFormat(uint8_t program, int32_t major, int32_t minor = -1) {
    TPadsVersion v;
    v.Program = static_cast<PadsProgram>(program);
    v.Major = major;
    v.Minor = minor;
    v.MinorDigits = minor < 0 ? 0 : 1;
    const TPadsDialect dialect = DialectOfVersion(v);
    model.SetFormat(dialect.Format());
    reader.SetDialect(dialect);
  }
  void SetPowerPcb(int32_t major, int32_t minor = -1) {
    SetFormat(static_cast<uint8_t>(PadsProgram::PowerPcb), major, minor);
  }
  // The dialect of a header line ("!PADS-POWERPCB-V9.5-BASIC-250L!"), for texts read without one.
  void SetHeader(std::string_view header) {
    const TPadsDialect dialect = DialectOfHeader(header);
    model.SetFormat(dialect.Format());
    reader.SetDialect(dialect);
  }
  // Sections only, from the first token of the text (which is usually a section header).
  void Sections(std::string_view text) {
    reader.Attach(model, text, "test.asc");
    reader.ReadSections();
  }

  std::vector<std::string> Texts(MessageKind kind) const {
    std::vector<std::string> out;
    for (auto& [text, level] : report.Messages(kind)) out.push_back(text);
    return out;
  }
  std::vector<std::string> Errors() const { return Texts(MessageKind::LoadError); }
  std::vector<std::string> Warnings() const { return Texts(MessageKind::LoadWarning); }
  std::vector<std::string> Events() const { return Texts(MessageKind::LoadEvent); }
  bool Has(MessageKind kind, std::string_view text) const {
    for (auto& t : Texts(kind))
      if (t == text) return true;
    return false;
  }
  bool HasError(std::string_view text) const { return Has(MessageKind::LoadError, text); }
  bool HasWarning(std::string_view text) const { return Has(MessageKind::LoadWarning, text); }
  bool HasEvent(std::string_view text) const { return Has(MessageKind::LoadEvent, text); }
  size_t Count(MessageKind kind, std::string_view text) const {
    size_t n = 0;
    for (auto& t : Texts(kind)) n += t == text ? 1 : 0;
    return n;
  }
};

// Lines joined with CR LF, as the PADS tools write them.
inline std::string Crlf(const std::vector<std::string_view>& lines) {
  std::string out;
  for (std::string_view l : lines) {
    out += l;
    out += "\r\n";
  }
  return out;
}
inline std::string Crlf(std::initializer_list<std::string_view> lines) {
  return Crlf(std::vector<std::string_view>(lines));
}

}  // namespace kestrane::test
