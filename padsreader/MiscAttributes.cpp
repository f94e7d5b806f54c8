// ATTRIBUTE VALUES of the *MISC* section (V4 on): the attributes PADS keeps per part, net, part type,
// decal and design. The parts' attributes go to the parts; the others are passed over.

#include <string>
#include <string_view>

#include "padsmodel/PadsFile.h"
#include "padsreader/MiscReader.h"
#include "padsreader/PadsReader.h"

namespace kestrane {
namespace misc {

namespace {

std::string_view Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// `name value...` or `"name with blanks" value...`; the value runs to the line end and may be empty.
TPadsAttribute AttributeOfLine(std::string_view line) {
  TPadsAttribute attribute;
  size_t valueStart = line.size();
  if (line.starts_with('"')) {
    const size_t close = line.find('"', 1);
    attribute.Name = line.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1);
    valueStart = close == std::string_view::npos ? line.size() : close + 1;
  } else {
    const size_t blank = line.find_first_of(" \t");
    attribute.Name = line.substr(0, blank);
    if (blank != std::string_view::npos) valueStart = blank;
  }
  attribute.Value = Trimmed(line.substr(valueStart));
  return attribute;
}

// The lines of one owner's block up to its closing brace, `{` consumed; each line is handed to `keep`.
template <class Keep>
bool ReadAttributeLines(TPADSReader& reader, Keep&& keep) {
  while (InSection(reader)) {
    reader.SkipLineEnds();
    if (!InSection(reader)) break;
    if (reader.TokenIs("}")) {
      reader.NextToken();
      return true;
    }
    // The first token is read by the lexer (so that a section header still ends the block), the rest of
    // the line as it stands: names may hold blanks inside quotes, values anywhere.
    std::string line(reader.Token());
    std::string rest;
    reader.ReadRestOfLine(rest);
    const std::string_view tail = Trimmed(rest);
    if (!tail.empty()) {
      line += ' ';
      line += tail;
    }
    keep(std::string_view(line));
  }
  return false;
}

}  // namespace

// { OWNER name { key value ... } ... }, ATTRIBUTE VALUES consumed.
bool ReadAttributeValues(TPADSReader& reader) {
  if (!Accept(reader, "{")) {
    ReportExpected(reader, "{");
    return false;
  }
  bool ok = true;
  bool unknownPartReported = false;
  while (!AtBlockEnd(reader)) {
    const bool isPart = reader.TokenIs("PART");
    reader.NextToken();
    const std::string name = TakeValue(reader);
    if (InSection(reader) && !reader.AtLineEnd()) reader.SkipLine();
    if (!Accept(reader, "{")) {
      ReportExpected(reader, "{");
      ok = false;
      continue;
    }
    TPadsPart* part = isPart ? reader.Board().Parts.Find(name) : nullptr;
    if (isPart && part == nullptr && !unknownPartReported) {
      // Once per file: a netlist or a damaged *PART* section would repeat it for every part.
      reader.LogAtLine(MessageKind::LoadWarning, 1, {"Attributes of part ", name, " in line: "},
                       " are passed over: the design has no such part.");
      unknownPartReported = true;
    }
    const bool closed = ReadAttributeLines(reader, [&](std::string_view line) {
      if (part != nullptr) part->Attributes.push_back(AttributeOfLine(line));
    });
    if (!closed) ok = false;
  }
  if (!CloseBlock(reader)) ok = false;
  return ok;
}

}  // namespace misc
}  // namespace kestrane
