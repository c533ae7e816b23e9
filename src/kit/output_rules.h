// Where the text output moves for each byte, apart from what it leaves on the window:
// one set of rules for printing into a window and for following where printing would
// go without touching the window. Internal to the kit's output.
#pragma once

namespace kit::output_rules {

// Tabs stop moving the output this far right, so that no run of them can overflow the
// column (the next character wraps long before).
inline constexpr int kFarthestColumn = 1 << 24;

struct Place {
  int row = 0;
  int col = 0;
};

// The interior the output runs in.
struct Frame {
  int rows = 0;
  int cols = 0;
  bool wrap_when_full = false;
};

// Prints one byte at `at`. The surface does the rest: scroll() moves the interior up one
// row, put(row, col, c) stores a character, beep() sounds the bell.
template <typename Surface>
void print(Surface& surface, const Frame& f, Place& at, unsigned char c) {
  switch (c) {
    case '\n':
      if (at.row >= f.rows) {
        surface.scroll();
        at.row = f.rows;
      } else {
        ++at.row;
      }
      at.col = 0;
      return;
    case '\r':
      at.col = 0;
      return;
    case 7:
      surface.beep();
      return;
    case '\b':
      if (at.col > 0) {
        --at.col;
      } else if (at.row > 0) {
        --at.row;
        at.col = f.cols - 1;
      }
      return;
    case '\t':
      if (at.col < kFarthestColumn) at.col = (at.col / 8 + 1) * 8;
      return;
    default:
      break;
  }
  if (f.rows == 0 || f.cols == 0) return;
  if (at.col >= f.cols) {
    at.col = 0;
    ++at.row;
  }
  while (at.row >= f.rows) {
    surface.scroll();
    at.row = f.rows - 1;
  }
  surface.put(at.row, at.col, c);
  ++at.col;
  if (f.wrap_when_full && at.col >= f.cols) {
    at.col = 0;
    ++at.row;
  }
}

}  // namespace kit::output_rules
