#pragma once
// The board pictures on the host's command line: board.json and board.svg after an import, and
// "kestrane render" for a saved board.json.
#include <string>
#include <vector>

namespace corvane {

// Writes FOLDER/board.json and FOLDER/board.svg (each unless left out) of the editor's current board.
// False, with the problem told, when a file cannot be written.
bool WriteBoardPictures(const std::string& folder, std::string& problem, bool json = true, bool svg = true);

// "render board.json [-o board.svg] [--layers L,L...]": exit 0 when the picture was written, 1 when the
// board could not be read or the picture not written, 2 for wrong arguments.
int RenderCommandLine(const std::vector<std::string>& args);
std::string RenderUsage();

}  // namespace corvane
