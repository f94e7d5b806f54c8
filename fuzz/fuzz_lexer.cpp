// The lexer and the token readers on arbitrary text, driven by a program taken from the input: the first
// bytes choose which reader runs next, the rest is the file. Whatever the text, every reader returns,
// the token stays within 255 characters, its kind agrees with its text, and lines only grow.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "report/ReportManager.h"
#include "padsmodel/PadsFile.h"
#include "padsmodel/PadsPlaced.h"
#include "padsreader/PadsReader.h"

namespace {

using kestrane::TokenKind;

void Check(bool ok) {
  if (!ok) std::abort();
}

void CheckToken(const kestrane::TPADSReader& r, int32_t& lastLine) {
  const std::string_view t = r.Token();
  Check(t.size() <= kestrane::kMaxTokenLength);
  Check(r.Line() >= lastLine);
  lastLine = r.Line();
  switch (r.Kind()) {
    case TokenKind::Integer: {
      int32_t v = 0;
      Check(kestrane::ParseIntegerToken(t, v) && v == r.IntegerValue());
      break;
    }
    case TokenKind::Number: {
      double v = 0;
      int32_t i = 0;
      Check(kestrane::ParseNumberToken(t, v) && !kestrane::ParseIntegerToken(t, i));
      break;
    }
    case TokenKind::SectionHeader: Check(kestrane::SectionTypeOfHeader(t) == r.SectionType()); break;
    case TokenKind::EndOfFile: Check(r.SectionType() == kestrane::section::End); break;
    case TokenKind::LineEnd: Check(t == kestrane::kLineEndToken || t.empty()); break;
    default: break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Up to 64 program bytes, ended by the first 0xFF; the rest is the text.
  size_t programLength = 0;
  while (programLength < size && programLength < 64 && data[programLength] != 0xFF) ++programLength;
  const std::string_view program(reinterpret_cast<const char*>(data), programLength);
  const size_t textStart = programLength < size ? programLength + 1 : size;
  const std::string_view text(reinterpret_cast<const char*>(data) + textStart, size - textStart);

  kestrane::TReportManager report;
  kestrane::TPadsFileStructure model;
  kestrane::TPADSReader reader;
  reader.SetReportManager(&report);
  // The format decides whether the reuse suffix is read.
  kestrane::TPadsVersion version;
  version.Program = kestrane::PadsProgram::PowerPcb;
  version.Major = program.empty() || (program[0] & 1) ? 3 : 2;
  model.SetFormat(kestrane::DialectOfVersion(version).Format());
  reader.Attach(model, text, "fuzz.asc");

  int32_t lastLine = 1;
  CheckToken(reader, lastLine);
  kestrane::TPadsText item(&model);
  std::string s;
  kestrane::TShortString shortText;
  int32_t i = 0;
  double d = 0;
  uint8_t b = 0;
  // Enough steps to reach the end of any small text; each step must return.
  for (size_t step = 0; step < 4096 && !reader.AtEnd(); ++step) {
    const uint8_t op = program.empty() ? 0 : static_cast<uint8_t>(program[step % program.size()]);
    switch (op % 24) {
      case 0: reader.NextToken(); break;
      case 1: reader.ReadInteger(i); break;
      case 2: reader.ReadNumber(d); break;
      case 3: reader.ReadString(s); break;
      case 4: reader.ReadString(shortText); break;
      case 5: reader.ReadPlotType(b); reader.NextToken(); break;
      case 6: reader.ReadCamDeviceType(b); reader.NextToken(); break;
      case 7: reader.ReadRestOfLine(s); break;
      case 8: reader.ReadWholeLine(shortText); break;
      case 9: reader.IsKeyword("PAD"); reader.NextToken(); break;
      case 10: reader.NextIsKeyword("*REMARK*"); break;
      case 11: reader.NextString(s); break;
      case 12: reader.NextNumber(d); break;
      case 13: reader.NextInteger(i); break;
      case 14: reader.NextStringToPlaneNets(i); break;
      case 15: reader.SkipLine(); break;
      case 16: reader.SkipPastLine(); break;
      case 17: reader.SkipLineEnds(); reader.NextToken(); break;
      case 18: reader.SkipSection(); break;
      case 19: reader.ReadReuseSuffix(item); break;
      case 20: reader.TokenIs("*SIGNAL*"); reader.NextToken(); break;
      case 21: reader.SectionFound(reader.Token()); reader.NextToken(); break;
      case 22: reader.SectionDone(false, reader.Token()); reader.NextToken(); break;
      default: {
        // The whole-token conversions on their own agree with the lexer's classification.
        int32_t iv = 0;
        double dv = 0;
        if (kestrane::ParseIntegerToken(reader.Token(), iv)) Check(kestrane::ParseNumberToken(reader.Token(), dv));
        reader.NextToken();
        break;
      }
    }
    CheckToken(reader, lastLine);
    Check(shortText.size() <= 255 && s.size() <= 255);
  }
  return 0;
}
