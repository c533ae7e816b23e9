// Where the 80x25 screen stands in the terminal: centred, so a larger terminal shows
// a margin on every side in its own colours, and the mouse's terminal cells become
// screen cells by the same offset.
#pragma once

#include <optional>

#include "platform/mouse.h"
#include "platform/screen.h"

namespace platform::terminal {

struct Placement {
  int rows = TextScreen::kRows;  // the terminal's size
  int cols = TextScreen::kCols;
  int top = 0;  // the terminal cell of the screen's row 0, column 0
  int left = 0;

  static Placement centred(int rows, int cols) {
    return {rows, cols, (rows - TextScreen::kRows) / 2, (cols - TextScreen::kCols) / 2};
  }
  bool fits() const { return rows >= TextScreen::kRows && cols >= TextScreen::kCols; }
  bool fills_terminal() const {
    return top == 0 && left == 0 && rows == TextScreen::kRows && cols == TextScreen::kCols;
  }
  // A report at a terminal cell (from 0) as a screen cell; nothing when it falls in
  // the margin.
  std::optional<MouseEvent> on_screen(MouseEvent terminal_cell) const {
    terminal_cell.row -= top;
    terminal_cell.col -= left;
    if (!TextScreen::contains(terminal_cell.row, terminal_cell.col)) return std::nullopt;
    return terminal_cell;
  }
  friend bool operator==(const Placement&, const Placement&) = default;
};

}  // namespace platform::terminal
