// The PC text screen as plain data: 80x25 cells of {code page 437 byte, attribute}
// plus the hardware cursor. No I/O happens here.
#pragma once

#include <array>
#include <cstdint>

namespace platform {

struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 0x07;
  friend bool operator==(const Cell&, const Cell&) = default;
};

enum class CursorShape : std::uint8_t { underline, block };

struct Cursor {
  int row = 0;
  int col = 0;
  bool visible = true;
  CursorShape shape = CursorShape::underline;
  friend bool operator==(const Cursor&, const Cursor&) = default;
};

class TextScreen {
 public:
  static constexpr int kRows = 25;
  static constexpr int kCols = 80;

  Cell& at(int row, int col) { return cells_[index(row, col)]; }
  const Cell& at(int row, int col) const { return cells_[index(row, col)]; }
  static bool contains(int row, int col) {
    return row >= 0 && row < kRows && col >= 0 && col < kCols;
  }
  void fill(Cell c) { cells_.fill(c); }

  Cursor cursor;

  friend bool operator==(const TextScreen&, const TextScreen&) = default;

 private:
  static constexpr int index(int row, int col) { return row * kCols + col; }
  std::array<Cell, kRows * kCols> cells_{};
};

}  // namespace platform
