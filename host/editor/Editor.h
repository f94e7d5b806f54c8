#pragma once
// The simulated PCB editor seen from the host program and from tests: documents (boards), the editor's
// current board, inspection of what a board holds, and the two pictures of a board (board.json, board.svg).
// The plug-in never uses this header: it reaches the editor only through the exported PcbApi_ functions.

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace harnix {

using Handle = std::int32_t;  // 0 means none

// Opens a new PCB document: a board with top and bottom copper, the usual non-copper layers and one default
// rule of each common kind. It does not become the current board by itself.
Handle NewBoard();
// Makes the board the one shown in the editor (what PcbApi_GetCurrentBoardHandle answers). False, and no
// change, for a handle that is not an open board.
bool SetCurrentBoard(Handle board);
// The board shown in the editor. An editor always shows a document: when none is open, one is opened.
Handle CurrentBoard();
// Closes every board and forgets every object, iterator and handle: the editor as freshly started.
void ResetAll();

// --- Inspection ----------------------------------------------------------------------------------
bool IsBoard(Handle handle);
// The host kind number of a live object (1 arc ... 15 manual from-to, 21 board outline); 0 for anything else.
int ObjectKind(Handle handle);
// The container an object was added to (a board or a component), 0 when it was not added.
Handle ContainerOf(Handle object);
// The board the object is on, directly or through its component; 0 when none.
Handle BoardOf(Handle object);
// Objects on the board of one kind (0: every kind), in the order they were added; children of components
// are included.
std::vector<Handle> BoardObjects(Handle board, int kind = 0);
std::size_t CountObjects(Handle board, int kind);
// The pads, tracks, arcs, fills, texts ... a component holds, in the order they were added; its designator
// and comment texts come first.
std::vector<Handle> ComponentChildren(Handle component);
// Left, bottom, right, top of an object's geometry; false for an object without geometry.
bool BoundingRect(Handle object, std::int32_t& left, std::int32_t& bottom, std::int32_t& right, std::int32_t& top);
// Names of the host object kinds as used in board.json ("track", "pad", ...); empty for an unknown number.
std::string KindName(int kind);

// --- Pictures of a board -------------------------------------------------------------------------
// The whole state of the board (0: the current board) as board.json holds it (schema: docs/board-json.md).
nlohmann::ordered_json BoardToJson(Handle board = 0);
bool WriteBoardJson(const std::string& path, Handle board = 0);
// A board.json as read from its file holds each byte of 0x80 or above of a name as the character of its
// Latin-1 reading (docs/board-json.md); this gives every string its bytes back, as the editor had them.
void ReadBackBoardJson(nlohmann::ordered_json& board);

struct SvgOptions {
  // Host layer numbers to draw; empty draws every layer that holds something.
  std::vector<int> layers;
  // Width of the picture in pixels; the height follows the board's proportions.
  int widthPx = 1600;
  // The longest path data of one path element, in bytes: viewers refuse attributes of a few megabytes
  // (libxml2 any over 10 MB), so a long run of tracks is split into paths of at most this much.
  std::size_t maxPathData = 1000000;
};
// Draws a board given as board.json into an SVG file. False when the file cannot be written.
bool RenderSvg(const nlohmann::ordered_json& board, const std::string& path, const SvgOptions& options = {});
// Draws a board of the editor (0: the current board) straight from the editor, object by object, so that a
// board of millions of tracks never stands in memory as a document.
bool RenderBoardSvg(const std::string& path, Handle board = 0, const SvgOptions& options = {});
// The SVG text itself, for callers that keep it in memory.
std::string RenderSvgText(const nlohmann::ordered_json& board, const SvgOptions& options = {});

}  // namespace harnix
