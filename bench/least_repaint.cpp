/*
 * Walks the new screen row by row, left to right, and appends to one string the bytes that repaint
 * the changed cells. A Painter carries the cursor, pen and pending wrap that those bytes leave on
 * the terminal, and each choice is priced from that state by byte length, so code that appends
 * must also update it. At a changed cell, bridge may first rewrite the gap up to it, in which case
 * the move that paint starts with costs nothing. The last move puts the cursor where the new
 * screen has it.
 */
#include "bench/least_repaint.h"
#include "platform/utf8.h"

#include <vector>

namespace bench {
namespace {


std::string colour_param(std::int32_t colour, bool background) {
  const int base = background ? 40 : 30;
  if (colour == kDefaultColour) return std::to_string(base + 9);
  if (colour & kRgbFlag) {
    return std::to_string(base + 8) + ";2;" + std::to_string((colour >> 16) & 0xFF) + ";" +
           std::to_string((colour >> 8) & 0xFF) + ";" + std::to_string(colour & 0xFF);
  }
  if (colour < 8) return std::to_string(base + colour);
  // The bright half of the 16 colours sits 60 above the plain half: colour 9 as a background gives
  // 40 + 60 + 9 - 8 = 101.
  if (colour < 16) return std::to_string(base + 60 + colour - 8);
  return std::to_string(base + 8) + ";5;" + std::to_string(colour);
}

// The parameters that turn `from` into `to`, one attribute at a time.
std::vector<std::string> relative_params(const Pen& from, const Pen& to) {
  std::vector<std::string> p;
  const auto flag = [&p](bool was, bool is, const char* on, const char* off) {
    if (was != is) p.emplace_back(is ? on : off);
  };
  flag(from.bold, to.bold, "1", "22");
  flag(from.italic, to.italic, "3", "23");
  if (from.underline != to.underline) p.emplace_back(to.underline == 0 ? "24" : "4");
  flag(from.blink, to.blink, "5", "25");
  flag(from.reverse, to.reverse, "7", "27");
  if (from.fg != to.fg) p.push_back(colour_param(to.fg, false));
  if (from.bg != to.bg) p.push_back(colour_param(to.bg, true));
  return p;
}

// An empty list would give ESC[m, a full reset, so sgr_between returns early for equal pens.
std::string sgr(const std::vector<std::string>& params) {
  std::string out = "\x1b[";
  for (std::size_t i = 0; i < params.size(); ++i) {
    if (i > 0) out += ';';
    out += params[i];
  }
  return out + "m";
}

std::string csi(int n, char final, bool omit_one) {
  return "\x1b[" + (omit_one && n == 1 ? std::string() : std::to_string(n)) + final;
}

// Needs at least one option, and on a tie the earliest wins. The result refers into `options`, so
// it must be copied while that vector lives, as both callers do by returning a string.
const std::string& shortest(const std::vector<std::string>& options) {
  const std::string* best = &options.front();
  for (const std::string& o : options) {
    if (o.size() < best->size()) best = &o;
  }
  return *best;
}

// An erase gives cells a blank and the pen's colours, and no other attribute.
bool erasable(const Cell& c) {
  return c.glyph == U' ' && !c.pen.bold && !c.pen.italic && !c.pen.blink && !c.pen.reverse && c.pen.underline == 0;
}

// Writes cells and keeps track of the terminal's cursor, pen and pending wrap.
struct Painter {
  const Snapshot& before;
  const Snapshot& after;
  Position cursor;
  Pen pen;
  // Set once the last column is written: the terminal then holds the cursor there, and the next
  // glyph would land on the next row.
  bool at_margin = false;
  std::string out;

  bool changed(int row, int col) const { return !(before.at(row, col) == after.at(row, col)); }

  // The bytes that write cells [from, to) of a row from where the cursor stands.
  std::string cells(int row, int from, int to, Pen& pen_after) const {
    // Leaves the Painter untouched, so paint and bridge can price a stretch by the length of the
    // result and drop it.
    std::string s;
    pen_after = pen;
    for (int c = from; c < to; ++c) {
      const Cell& cell = after.at(row, c);
      s += sgr_between(pen_after, cell.pen);
      pen_after = cell.pen;
      platform::append_utf8(s, cell.glyph);
    }
    return s;
  }

  void write(int row, int from, int to) {
    Pen pen_after;
    out += cells(row, from, to, pen_after);
    pen = pen_after;
    // With 80 columns, writing [78, 80) leaves the cursor in column 79 with the wrap pending, not
    // in a column 80.
    at_margin = to == after.cols;
    cursor = {row, at_margin ? to - 1 : to};
  }

  // Paints the changed cell at `col` and returns the column after what it painted. A
  // blank may be erased together with the equal blanks right of it, changed or not
  // (ECH, or EL when they reach the row's end); the cursor then stays at the start.
  int paint(int row, int col) {
    go_to({row, col});
    const Cell& cell = after.at(row, col);
    if (erasable(cell)) {
      int same = col + 1;
      while (same < after.cols && after.at(row, same) == cell) ++same;
      int last_changed = col;
      for (int c = col; c < same; ++c) last_changed = changed(row, c) ? c : last_changed;
      int next_changed = same;
      while (next_changed < after.cols && !changed(row, next_changed)) ++next_changed;
      const bool to_row_end = same == after.cols;
      // EL needs no count, so it may run over unchanged blanks to the end. ECH stops after the
      // last changed cell: with equal blanks in 10 to 19 and the last change at 14, end is 15.
      const int end = to_row_end ? after.cols : last_changed + 1;
      // The pen comes first because the erase fills with its background.
      const std::string erase = sgr_between(pen, cell.pen) + (to_row_end ? "\x1b[K" : csi(end - col, 'X', true));
      // Writing leaves the cursor after the stretch, erasing at its start.
      const std::size_t erase_cost =
          erase.size() + (next_changed < after.cols ? move_between({row, col}, {row, next_changed}, false).size() : 0);
      Pen unused;
      // A next change exists only if the stretch stops short of the row's end, so no wrap is
      // pending in either price. For 11 changed blanks from column 5 in the current pen, with the
      // next change at 16, erasing costs 5 + 5 bytes and writing 11, so the erase wins.
      const std::size_t write_cost =
          cells(row, col, end, unused).size() +
          (next_changed < after.cols ? move_between({row, end}, {row, next_changed}, false).size() : 0);
      if (erase_cost < write_cost) {
        out += erase;
        pen = cell.pen;
        return end;
      }
    }
    // Only one cell is written, so the caller's loop prices the rest afresh from the next column.
    write(row, col, col + 1);
    return col + 1;
  }

  // Between changes on one row, rewriting the unchanged cells may beat a move.
  void bridge(int row, int col) {
    // After an erase the cursor still stands at the stretch's start, so the gap can include erased
    // cells; rewriting them is right because the glyphs come from `after`.
    if (at_margin || cursor.row != row || cursor.col >= col) return;
    Pen gap_pen;
    const std::string gap = cells(row, cursor.col, col, gap_pen);
    const std::string move = move_between(cursor, {row, col}, false);
    const Pen& next = after.at(row, col).pen;
    // Both sides include the SGR for the next cell, since the gap may change the pen. With
    // one-byte glyphs in an unchanged pen, a gap of 3 costs 3 against 4 for ESC[3C and is
    // rewritten; a gap of 4 ties and is left to the move.
    if (gap.size() + sgr_between(gap_pen, next).size() < move.size() + sgr_between(pen, next).size()) {
      write(row, cursor.col, col);
    }
  }

  void go_to(Position to) {
    out += move_between(cursor, to, at_margin);
    cursor = to;
    at_margin = false;
  }
};

}  // namespace

int changed_cells(const Snapshot& before, const Snapshot& after) {
  int n = 0;
  for (std::size_t i = 0; i < after.cells.size(); ++i) n += before.cells[i] == after.cells[i] ? 0 : 1;
  return n;
}

std::string sgr_between(const Pen& from, const Pen& to) {
  if (from == to) return {};
  if (to == Pen{}) return "\x1b[m";
  std::vector<std::string> from_reset = {"0"};
  for (std::string& p : relative_params(Pen{}, to)) from_reset.push_back(std::move(p));
  // Going from bold, italic and blink to bold alone, ESC[23;25m takes 8 bytes and ESC[0;1m takes
  // 6, so the reset wins.
  return shortest({sgr(relative_params(from, to)), sgr(from_reset)});
}

std::string move_between(Position from, Position to, bool at_margin) {
  // With a wrap pending, even a move to the same cell must send bytes, to cancel the wrap.
  if (from == to && !at_margin) return {};
  // Positions count from 0, the terminal from 1. From 4,10 to 4,9 the options run from ESC[5;10H
  // (7 bytes) to a single backspace, which wins.
  std::vector<std::string> options = {"\x1b[" + std::to_string(to.row + 1) + ";" + std::to_string(to.col + 1) + "H"};
  if (to.col == 0) options.push_back(csi(to.row + 1, 'H', true));
  if (from.row == to.row) {
    options.push_back(csi(to.col + 1, 'G', true));
    if (to.col == 0) options.emplace_back("\r");
    if (!at_margin && to.col > from.col) options.push_back(csi(to.col - from.col, 'C', true));
    if (!at_margin && to.col < from.col) options.push_back(csi(from.col - to.col, 'D', true));
    if (!at_margin && to.col == from.col - 1) options.emplace_back("\b");
  }
  if (from.col == to.col) {
    options.push_back(csi(to.row + 1, 'd', true));
    if (!at_margin && to.row > from.row) options.push_back(csi(to.row - from.row, 'B', true));
    if (!at_margin && to.row < from.row) options.push_back(csi(from.row - to.row, 'A', true));
  }
  return shortest(options);
}

std::string least_repaint(const Snapshot& before, const Pen& pen, const Snapshot& after) {
  Painter p{before, after, before.cursor, pen, false, {}};
  for (int r = 0; r < after.rows; ++r) {
    int c = 0;
    while (c < after.cols) {
      if (!p.changed(r, c)) {
        ++c;
        continue;
      }
      p.bridge(r, c);
      // paint returns a column beyond c, so the loop always advances, and it skips cells an erase
      // has already covered.
      c = p.paint(r, c);
    }
  }
  p.go_to(after.cursor);
  if (before.cursor_visible != after.cursor_visible) p.out += after.cursor_visible ? "\x1b[?25h" : "\x1b[?25l";
  return p.out;
}

}  // namespace bench
