#pragma once
// The importer's entry points and the import pipeline behind them.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "translator/TranslationResult.h"

namespace kestrane {

inline constexpr const char* kImporterDescription = "PADS Ascii files (*.ASC)";
// The load error of a file whose header names no accepted writer or version (CR separates its lines).
inline constexpr const char* kUnsupportedFileVersion =
    "Unsupported file version. Please try to import ASCII files created using one of the following programs:\r";
// The whole message: the line above, then the releases the importer reads.
std::string UnsupportedFileVersionText();
// The import error recorded when an error passes through the pipeline; what went wrong follows it.
inline constexpr const char* kImportStoppedByError = "Import stopped by an unexpected error: ";

// True when a regular file exists at the path and its first line carries an accepted header.
bool RecognisedPCBFile(std::string_view path) noexcept;

// The board the import command chose for its own import; 0 means the editor's current board.
inline int32_t CommandBoardHandle = 0;

// Imports the file into the host's board (the import command's board, else the editor's current one).
// The options text is accepted and ignored. True when the file was recognised, read and translated to
// the end. Never throws: an error that passes through is recorded in the report, which is still written.
bool ImportFileIntoPcb(std::string_view path, std::string_view options) noexcept;

const char* GetPcbImporterDescription() noexcept;

// Binds the host PCB editor's, the client's and the runtime's functions by name, as every import does.
void BindHostFunctions();

// A length-prefixed string (one length byte, at most 255 characters); an absent one is empty.
std::string FromShortString(const uint8_t* text);

// Points of the pipeline a probe can watch (and, in tests, make fail by throwing). The probe also sees
// the translation's result as the pipeline holds it there (and, in tests, may stand in for the translator).
enum class ImportStage {
  Started,           // host bound, report manager created, the result empty
  ReaderCreated,     // reader and model exist, the reader is attached to the report manager
  TranslatorCreated, // the file was read; the translator exists
  Translated,        // the translation returned (or the dialog was cancelled), nothing freed yet
  Freed,             // reader, translator and model freed
  PostImportDone,    // teardrops and polygon notifications sent (as far as they apply)
};
inline std::function<void(ImportStage, TTranslationResult&)> ImportProbe;

}  // namespace kestrane
