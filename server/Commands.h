#pragma once
// The server module's one command, "KestranePCBFile": asks the user for a PADS file, opens a new PCB
// document in the host and imports the file into that document's board.

#include <cstdint>
#include <string>

namespace kestrane {

class IInterface;
class IServerDocument;

// The buffer the file prompt's request and its answer share.
inline constexpr size_t kCommonDialogBufferSize = 4096;
inline constexpr const char* kCommonDialogCommand = "Client:RunCommonDialog";
inline constexpr const char* kPadsFilePromptRequest =
    "Dialog=FileOpenSave|Mode=0|Prompt=PADS Layout File|DocumentType=All|FileType1=PADS PCB File (*.asc)|"
    "FileType2=All Files (*.*)|Path=";
inline constexpr const char* kNoDocumentMessage = "Could not create new Library\rShutdown server and try again";

// What the command answers through the launcher: the import ran to its end, or the command ran and
// imported nothing (no PCB server, no file, no document, or the import failed or was cancelled).
inline constexpr int32_t kImportCommandImported = 1;
inline constexpr int32_t kImportCommandNotImported = 2;

// The command's handler: "FileName" in the parameter text is the prompt's starting path and the file
// imported when the prompt is cancelled. A path longer than the host's (kHostPathLength) is refused with an error box.
int32_t RunImportCommand(IInterface* context, const char* parameters);

// Shows the host's file prompt starting at `path`. When the user chose a file, `path` becomes it and the
// answer is true; otherwise `path` stays as it was. The chosen path is taken whole, however long.
bool PromptForPadsFile(std::string& path);

// A new PCB document of the host for the path; none (after the runtime's error box) when the host makes
// none.
IServerDocument* CreatePcbDocument(const std::string& path);

// The document the command is importing into; none outside a run of the command.
IServerDocument* CommandDocument();

}  // namespace kestrane
