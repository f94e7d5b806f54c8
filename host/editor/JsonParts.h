#pragma once
// Pieces of board.json shared by the writer and its tests.

#include <nlohmann/json.hpp>

#include "host/editor/Store.h"

#include <string>
#include <string_view>

namespace harnix::json {

using namespace harnix::store;  // an internal header of the editor, shared by its two writers

inline constexpr const char* kSchema = "kestrane-board/1";

// The text of a value of board.json. The editor keeps names as the bytes the file gave (Latin-1, GBK,
// UTF-8, ...): a byte of 0x80 or above is written as the escape of its Latin-1 reading ("\u00e9" for the
// byte 0xE9), so that any name makes valid JSON and the bytes can be had back.
std::string Dump(const nlohmann::ordered_json& j, int indent = -1);
// A string as board.json writes it, quotes included, escaped as Dump escapes it.
void AppendString(std::string& out, std::string_view text);
// Back from Dump's rule: every string of a board.json read in holds the bytes the editor had.
void FromLatin1Reading(nlohmann::ordered_json& j);

nlohmann::ordered_json ObjectJson(store::Handle h);
nlohmann::ordered_json RuleValuesJson(const store::RuleRec& rule);
// Adds "commands" and "notifications": what the editor was asked to do besides storing objects.
void AddLogs(nlohmann::ordered_json& j);
// The line of board.json for one object: the same as ObjectJson(h).dump(), written directly for the kinds
// a large board holds by the million.
void AppendObjectLine(std::string& out, store::Handle h);
nlohmann::ordered_json LayersJson(const store::BoardRec& board);

// Objects of the board that board.json lists under "objects": everything but nets, classes and rules, and
// children of components only inside their component.
template <class F>
inline void ForEachTopLevelObject(const BoardRec& b, F&& f) {
  const Handle it = CreateIterator(b.handle, 0, 0);
  for (Handle h = IteratorFirst(it); h != 0; h = IteratorNext(it)) {
    const int kind = KindOf(h);
    if (kind == kNet || kind == kClass || kind == kRule) continue;
    const Common* c = GetCommon(h);
    if (c != nullptr && c->container != b.handle) continue;
    f(h);
  }
  DestroyIterator(it);
}

// The progress bar of writing one output: a stage whose total is the board's objects, updated every few
// thousand of them so that the counting costs nothing next to the writing.
class OutputProgress {
 public:
  OutputProgress(const char* caption, const BoardRec& b, int passes = 1);
  ~OutputProgress();
  OutputProgress(const OutputProgress&) = delete;
  OutputProgress& operator=(const OutputProgress&) = delete;
  void Step() {
    if ((++done_ & 0x1FFF) == 0) Show();
  }

 private:
  void Show();
  std::size_t done_ = 0, total_ = 1;
};

template <class F>
inline void ForEachOfKind(const BoardRec& b, int kind, F&& f) {
  for (Handle h : b.lists[static_cast<std::size_t>(kind)].handles)
    if (h != 0) f(h);
}


}  // namespace harnix::json
