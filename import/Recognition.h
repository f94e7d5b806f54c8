#pragma once
// Which PADS ASCII files the importer accepts, judged by the first line of the file.

#include <string>
#include <string_view>

namespace kestrane {

inline constexpr size_t kHeaderLineLength = 255;

// The first line of a file, at most 255 characters, without its line end; nullopt-like false when the
// path names no regular file or it cannot be read.
bool ReadHeaderLine(std::string_view path, std::string& line);

// Whether a header line (any letter case) names one of the accepted writers and versions.
bool IsSupportedHeader(std::string_view line);

// Whether a version word ("V2", "V3.5") occurs in the text as a whole version: the word is not continued
// by a further digit, so "V2" is found in "V2", "V2.0" and "V2.1-MILS" but not in "V2005.0", and "V1" not
// in "V10.0". Letter case is ignored.
bool ContainsVersionWord(std::string_view text, std::string_view word);

// The whole test: a regular file whose first line carries an accepted header.
bool IsRecognisedPcbFile(std::string_view path);

}  // namespace kestrane
