#pragma once
// How a read shows its progress and lets the host breathe, supplied by whoever runs the reader. The
// reader knows no host: the import pipeline passes one that drives the host's wait cursor, progress bar
// and message loop; reader tests, tools and benchmarks keep the default, which does nothing.

#include <string_view>

namespace kestrane {

class IReadProgress {
 public:
  // What the lexer calls once per step, so that the host may handle its messages.
  using BreatheFunction = void (*)();

  virtual ~IReadProgress() = default;
  // Once, when the file is open and reading starts; the caption names the file.
  virtual void Begin(std::string_view /*caption*/) {}
  // Once, after the file was read and closed.
  virtual void End() {}
  // The function the lexer calls once per step; none (the default) means nothing is called. Asked for
  // once, when the progress is given to the lexer, and a plain function rather than a virtual one: it
  // runs for every token of a file, where a dispatch of its own would cost as much as a short token.
  virtual BreatheFunction Breather() const { return nullptr; }
};

// The progress that does nothing: what a lexer starts with.
inline IReadProgress& NoReadProgress() {
  static IReadProgress none;
  return none;
}

}  // namespace kestrane
