#pragma once
// The module-wide client interface and what the plug-in asks of it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kestrane {

class IClient;

// The client every use goes through: the one handed to the server factory when there is one, else the
// one the host's main program gave when the client functions were bound. nullptr without a host.
IClient* Client();
// Set when the client functions are bound.
void SetHostClient(IClient* client);
// Set (or cleared with nullptr) by the server factory; it takes precedence over the host's.
void SetServerClient(IClient* client);

// The longest path the host's text fields hold (255 characters and the terminator). A longer path is
// refused whole, never cut: a path cut to fit names another file, or none.
inline constexpr size_t kHostPathLength = 255;
// What an error box says of such a path: `what` is the refused act ("Cannot import").
std::string PathTooLongMessage(std::string_view what, std::string_view path);

// The host's main window, 0 without a client.
int32_t ClientMainWindow();

// The place the host wants reports in: the client's focused project path, reduced to its folder when the
// host's file system says it names a file. Empty when the host offers none.
std::string ClientReportLocation();

// The file-name part of a path as the host extracts it; empty when the host offers no extraction.
std::string ClientExtractFileName(std::string_view path);

// Opens a file in the host: a document already open for it is reloaded, shown and (in the text editor)
// its cursor moved to the top; otherwise the host opens it as the kind it chooses and shows it. Nothing
// happens when no file exists at the path or there is no client.
void OpenDocumentInHost(std::string_view path);

}  // namespace kestrane
