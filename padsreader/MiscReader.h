#pragma once
// The grammars of the *MISC* section (layer data, design rules, CAM documents) and the block helpers they
// share.
//
// Real files put every keyword, brace and value line on a line of its own, older tools and hand-edited
// files sometimes several on one line. The grammars are therefore written on one convention that does not
// care where lines end: the current token is always the next one still to be looked at. A keyword or a
// brace is tested after passing line ends and consumed only when it is there, so a missing one is reported
// and the token that stands in its place is still read by what comes next. Values stand on the line of
// their key: a key at the end of its line has an empty value.
//
// Every block loop ends at its closing brace, at the end of the section or at the end of the file; each
// pass of a loop consumes at least one token.

#include <cstdint>
#include <string>
#include <string_view>

namespace kestrane {

class TPADSReader;

namespace misc {

// Still inside the *MISC* section: no other section header (nor a repeated *MISC* header) and not the
// end of the file.
bool InSection(const TPADSReader& reader);
// Passes line ends; then whether the current token is the keyword (ignoring case).
bool At(TPADSReader& reader, std::string_view keyword);
// At, and then the keyword is consumed.
bool Accept(TPADSReader& reader, std::string_view keyword);
// Passes line ends; true at a closing brace or where the section ends.
bool AtBlockEnd(TPADSReader& reader);
// Consumes the closing brace of a block; false (nothing consumed) when the block was cut off instead.
bool CloseBlock(TPADSReader& reader);
// Passes the rest of a block whose opening brace has been consumed, inner blocks included, up to and
// including its closing brace; false when the section ended first.
bool SkipRestOfBlock(TPADSReader& reader);
// The value token of a key: empty, and nothing consumed, at a line end or where the section ends.
std::string TakeValue(TPADSReader& reader);
// The core number readers, which report a token of the wrong kind and skip the rest of its line; where
// the section has ended they fail without a message (the end of the file has been reported).
bool TakeInteger(TPADSReader& reader, int32_t& value);
bool TakeNumber(TPADSReader& reader, double& value);

// "Error, expected keyword: '...' in line: ...", unless the section has ended.
void ReportExpected(TPADSReader& reader, std::string_view keyword);
// "Unknown token: ... in line: ..."; Pass... then consumes the token.
void ReportUnknownToken(TPADSReader& reader);
void PassUnknownToken(TPADSReader& reader);

// The three blocks, each called with its keyword consumed (the layer data with its LAYER token still
// current). Each answers whether it loaded without errors.
bool ReadLayerData(TPADSReader& reader);
bool ReadRulesSection(TPADSReader& reader);
bool ReadCamSection(TPADSReader& reader);
// From V4 on: ATTRIBUTE VALUES { PART name { key value ... } ... } with VALUES consumed.
bool ReadAttributeValues(TPADSReader& reader);
// From V4 on: one token or block of the section outside RULES_SECTION and CAM_SECTION.
bool ReadMiscBlock(TPADSReader& reader);

}  // namespace misc
}  // namespace kestrane
