// A second libvterm fed the same bytes as the harness's emulator. The harness shows what
// a user sees; the benchmarks also need what it keeps private: the emulator's pen (the
// attributes the next glyph gets) and a whole-screen snapshot to diff and to replay.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace bench {

// A colour as one number: kDefaultColour, a palette index 0..255, or kRgbFlag | 0xRRGGBB.
inline constexpr std::int32_t kDefaultColour = -1;
inline constexpr std::int32_t kRgbFlag = 0x1000000;

struct Pen {
  bool bold = false, italic = false, blink = false, reverse = false;
  int underline = 0;  // 0 none, 1 single
  std::int32_t fg = kDefaultColour, bg = kDefaultColour;
  friend bool operator==(const Pen&, const Pen&) = default;
};

struct Cell {
  char32_t glyph = U' ';  // erased cells read as a blank
  Pen pen;
  friend bool operator==(const Cell&, const Cell&) = default;
};

struct Position {
  int row = 0, col = 0;
  friend bool operator==(const Position&, const Position&) = default;
};

enum class CursorShape { block, underline, bar };

// What a repaint has to reproduce: every cell, where the cursor stands, whether and how
// it shows, and which of the two screens is up.
struct Snapshot {
  int rows = 0, cols = 0;
  std::vector<Cell> cells;  // row-major
  Position cursor;
  bool cursor_visible = true;
  CursorShape cursor_shape = CursorShape::block;
  bool alternate = false;
  const Cell& at(int row, int col) const {
    return cells[static_cast<std::size_t>(row * cols + col)];
  }
  friend bool operator==(const Snapshot&, const Snapshot&) = default;
};

// Keys whose bytes depend on the terminal's modes (cursor keys in application mode).
enum class Key { enter, escape, down, up, tab, f1, page_down };

class Replica {
 public:
  Replica(int rows, int cols);
  ~Replica();
  Replica(const Replica&) = delete;
  Replica& operator=(const Replica&) = delete;

  void feed(std::string_view bytes);
  // The window changed size, as the terminal's own emulator does on a resize.
  void resize(int rows, int cols);
  Snapshot snapshot() const;
  // The attributes a glyph written now would get.
  Pen pen() const;
  // What the terminal sends for the key in the modes the program has set.
  std::string key_bytes(Key key);

 private:
  struct Emulator;
  std::unique_ptr<Emulator> emulator_;
};

}  // namespace bench
