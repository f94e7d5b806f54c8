#pragma once
// A fresh editor with one new board shown, for every test.
#include <gtest/gtest.h>

#include <string>

#include "host/editor/Editor.h"
#include "host/editor/Exports.h"

namespace harnix::test {

class EditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAll();
    board = NewBoard();
    ASSERT_TRUE(SetCurrentBoard(board));
  }
  void TearDown() override { ResetAll(); }

  // Writes a track's geometry, layer and width (no net, no flags).
  static void WriteTrack(int32_t t, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint8_t layer, int32_t width) {
    uint16_t flags = 0;
    int16_t tag = 0;
    int32_t net = 0, aux = 0;
    uint8_t primByte = 0;
    uint32_t primWord = 0;
    PcbApi_QueryTrack(0, t, &flags, &tag, &layer, &net, &primByte, &primWord, &x1, &y1, &x2, &y2, &width, &aux, &aux,
                      &aux);
  }
  // A track written with the given geometry (not yet on a board).
  static int32_t MakeTrack(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint8_t layer = 1, int32_t width = 100000) {
    const int32_t t = PcbApi_CreateObject(4);
    WriteTrack(t, x1, y1, x2, y2, layer, width);
    return t;
  }

  Handle board = 0;
};

// Text buffers of the host functions.
struct Text256 {
  char s[256] = {};
  std::string str() const { return std::string(s); }
};

}  // namespace harnix::test
