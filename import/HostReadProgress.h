#pragma once
// The reader's progress as the host shows it: the wait cursor and a progress bar captioned with the file
// for the whole read, and the host's message loop run once per lexer step, so that its windows stay alive
// through a long read.

#include <string_view>

#include "padsreader/ReadProgress.h"

namespace kestrane {

class THostReadProgress final : public IReadProgress {
 public:
  void Begin(std::string_view caption) override;
  // The bar is cleared before it closes, then the cursor is given back.
  void End() override;
  // The host's own message loop (none when the host offers none), called by the lexer without a wrapper.
  BreatheFunction Breather() const override;
};

}  // namespace kestrane
