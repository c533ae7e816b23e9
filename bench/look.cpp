/*
 * Reduces each stored cell to the look it shows, so that cells which appear the same compare
 * equal. Details that cannot be seen are set to fixed values instead of being copied. The other
 * functions compare through look_of, and look_alike holds when first_difference finds nothing to
 * report.
 */
#include "bench/look.h"

namespace bench {

Look look_of(const Cell& cell) {
  const std::int32_t fg = cell.pen.fg == kDefaultColour ? kShownDefaultFg : cell.pen.fg;
  const std::int32_t bg = cell.pen.bg == kDefaultColour ? kShownDefaultBg : cell.pen.bg;
  Look look;
  // The defaults are resolved before this swap, so a reversed blank in default colours gets
  // background -1 and differs from a plain one with -2.
  look.fg = cell.pen.reverse ? bg : fg;
  look.bg = cell.pen.reverse ? fg : bg;
  // Bold may brighten the foreground on some terminals, so a bold glyph is never taken
  // for its background.
  const bool no_glyph = cell.glyph == U' ' || (look.fg == look.bg && !cell.pen.bold);
  if (no_glyph && cell.pen.underline == 0) return Look{U' ', 0, look.bg};
  look.glyph = no_glyph ? U' ' : cell.glyph;
  look.bold = cell.pen.bold;
  look.italic = cell.pen.italic;
  look.blink = cell.pen.blink;
  look.underline = cell.pen.underline;
  return look;
}

bool draws(const Pen& pen, const Look& look) { return look_of(Cell{look.glyph, pen}) == look; }

std::string first_difference(const Snapshot& a, const Snapshot& b) {
  if (a.rows != b.rows || a.cols != b.cols) return "the sizes differ";
  if (a.alternate != b.alternate) return "one shows the alternate screen, the other not";
  for (int r = 0; r < a.rows; ++r) {
    for (int c = 0; c < a.cols; ++c) {
      if (!(look_of(a.at(r, c)) == look_of(b.at(r, c)))) {
        return "cell " + std::to_string(r) + "," + std::to_string(c) + " differs";
      }
    }
  }
  if (a.cursor_visible != b.cursor_visible) return "the cursor shows in one only";
  // Visibility is equal by now; a hidden cursor's position and shape are ignored.
  if (a.cursor_visible && !(a.cursor == b.cursor)) return "the cursor stands elsewhere";
  if (a.cursor_visible && a.cursor_shape != b.cursor_shape) return "the cursor has another shape";
  return {};
}

bool look_alike(const Snapshot& a, const Snapshot& b) { return first_difference(a, b).empty(); }

}  // namespace bench
