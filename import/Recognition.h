#pragma once
// Which PADS ASCII files the importer accepts, judged by the first line of the file.

#include <string>
#include <string_view>

#include "padsreader/Dialect.h"  // ContainsVersionWord, the dialect table behind the test

namespace kestrane {

inline constexpr size_t kHeaderLineLength = 255;

// The first line of a file, at most 255 characters, without its line end; nullopt-like false when the
// path names no regular file or it cannot be read.
bool ReadHeaderLine(std::string_view path, std::string& line);

// Whether a header line (any letter case) names one of the accepted writers and versions.
bool IsSupportedHeader(std::string_view line);


// The whole test: a regular file whose first line carries an accepted header.
bool IsRecognisedPcbFile(std::string_view path);

}  // namespace kestrane
