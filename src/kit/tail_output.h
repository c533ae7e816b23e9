// Text output for a long run of pieces into one window (a help page of thousands of
// lines), drawing only what can still show: a piece after which the interior scrolls
// by all its rows is never drawn, since nothing it wrote can remain. The window ends
// exactly as if every piece had gone through put_text, cursor included, and the bell
// still sounds for every BEL.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

#include "kit/output_rules.h"
#include "kit/windows.h"

namespace kit {

class TailOutput {
 public:
  // Writes into the window active now. Pre: a window is open. Nothing else may write
  // to it until finish() has been called.
  explicit TailOutput(Windows& ws);

  void write(std::string_view piece);
  // Draws what is still held back. The window then stands as after put_text of every
  // piece.
  void finish();

 private:
  struct Piece {
    std::string text;
    output_rules::Place start;  // where the output stands when the piece begins
    int scrolls;                // how often the piece scrolls the interior
  };

  void draw_first();
  void drop_first();

  Windows& ws_;
  int window_;
  output_rules::Frame frame_;
  // Where the output stands after every piece written so far.
  output_rules::Place end_;
  std::deque<Piece> held_;
  std::size_t held_bytes_ = 0;
  int held_scrolls_ = 0;
  // Pieces were dropped, so the window's cursor is not yet where the first held
  // piece begins.
  bool cursor_behind_ = false;
};

}  // namespace kit
