#include "platform/terminal/repaint.h"

#include <string_view>

namespace platform::terminal {
namespace {

constexpr int kRows = TextScreen::kRows;
constexpr int kCols = TextScreen::kCols;
// Unchanged cells between two changes are written again when that is no longer
// than a cursor move would be.
constexpr std::size_t kShortestMove = 6;
// A run of blanks this long costs less to erase and move over than to write.
constexpr int kShortestErase = 13;

// "ESC [ digits-and-semicolons m" at the start of `s`: its length, or 0.
std::size_t attribute_change_length(std::string_view s) {
  if (s.size() < 3 || s[0] != '\x1b' || s[1] != '[') return 0;
  std::size_t i = 2;
  while (i < s.size() && ((s[i] >= '0' && s[i] <= '9') || s[i] == ';')) ++i;
  return (i < s.size() && s[i] == 'm') ? i + 1 : 0;
}

}  // namespace

std::string merge_attribute_changes(std::string_view bytes) {
  std::string out;
  std::string params;
  bool pending = false;
  auto flush = [&] {
    if (pending) out += "\x1b[" + params + "m";
    params.clear();
    pending = false;
  };
  while (!bytes.empty()) {
    if (const std::size_t n = attribute_change_length(bytes); n != 0) {
      std::string_view p = bytes.substr(2, n - 3);
      if (p.empty()) p = "0";
      if (pending) params += ';';
      params += p;
      pending = true;
      bytes.remove_prefix(n);
    } else {
      flush();
      out += bytes.front();
      bytes.remove_prefix(1);
    }
  }
  flush();
  return out;
}

Repainter::Repainter(TerminalStrings strings, std::array<Glyph, 256> glyphs, ColourDepth depth)
    : strings_(std::move(strings)), glyphs_(std::move(glyphs)), depth_(depth) {}

void Repainter::forget() {
  shown_.reset();
  pen_.reset();
  cursor_.reset();
}

std::string Repainter::reset_pen() {
  std::string out;
  if (!pen_ || pen_->line_drawing) out += strings_.exit_line_drawing;
  out += strings_.reset;
  pen_ = Pen{};
  return out;
}

TerminalStyle Repainter::style_of(const Cell& c) const { return style_for(c.attr, depth_); }

const Glyph& Repainter::glyph_of(const Cell& c, const TerminalStyle& s) const {
  return glyphs_[s.blank ? ' ' : c.ch];
}

bool Repainter::writable(int row, int col) const {
  return !(last_cell_scrolls_ && row == kRows - 1 && col == kCols - 1);
}

void Repainter::set_pen(std::string& out, const TerminalStyle& style, bool line_drawing) {
  const bool mono = depth_ == ColourDepth::monochrome;
  std::string change;
  // Bold and reverse can only be taken away by a reset, which resets the colours too.
  if (!pen_ || (pen_->bold && !style.bold) || (pen_->reverse && !style.reverse)) {
    if (!pen_ || pen_->line_drawing) out += strings_.exit_line_drawing;
    change += strings_.reset;
    pen_ = Pen{};
  }
  if (!mono && pen_->fg != style.fg) change += strings_.foreground[static_cast<std::size_t>(style.fg & 15)];
  if (!mono && pen_->bg != style.bg) change += strings_.background[static_cast<std::size_t>(style.bg & 15)];
  if (style.bold && !pen_->bold) change += strings_.bold;
  if (style.reverse && !pen_->reverse) change += strings_.reverse;
  out += merge_attribute_changes(change);
  if (!mono) {
    pen_->fg = style.fg;
    pen_->bg = style.bg;
  }
  pen_->bold = style.bold;
  pen_->reverse = style.reverse;
  if (line_drawing != pen_->line_drawing) {
    out += line_drawing ? strings_.enter_line_drawing : strings_.exit_line_drawing;
    pen_->line_drawing = line_drawing;
  }
}

void Repainter::move_to(std::string& out, int row, int col) {
  if (cursor_ && cursor_->first == row && cursor_->second == col) return;
  out += strings_.move(row, col);
  cursor_ = {row, col};
}

int Repainter::blank_run(const TextScreen& next, int row, int col) const {
  const std::uint8_t attr = next.at(row, col).attr;
  int end = col;
  while (end < kCols && writable(row, end) && (!shown_ || !(shown_->at(row, end) == next.at(row, end)))) {
    const Cell& cell = next.at(row, end);
    const TerminalStyle style = style_of(cell);
    const Glyph& glyph = glyph_of(cell, style);
    if (cell.attr != attr || glyph.text != " " || glyph.line_drawing) break;
    ++end;
  }
  return end - col;
}

std::string Repainter::update(const TextScreen& next) {
  std::string out;
  auto changed = [&](int r, int c) { return !shown_ || !(shown_->at(r, c) == next.at(r, c)); };
  // Erases a run of blanks where the terminal fills them in the right colours.
  auto erase_run = [&](int r, int c) {
    if (!strings_.erase) return 0;
    const int n = blank_run(next, r, c);
    if (n < kShortestErase) return 0;
    const TerminalStyle style = style_of(next.at(r, c));
    const bool plain = !style.reverse && !style.bold &&
                       (depth_ == ColourDepth::monochrome || strings_.erase_takes_background);
    if (!plain) return 0;
    set_pen(out, style, false);
    out += strings_.erase(n);
    return n;
  };
  auto write_cell = [&](int r, int c) {
    const Cell& cell = next.at(r, c);
    const TerminalStyle style = style_of(cell);
    const Glyph& glyph = glyph_of(cell, style);
    set_pen(out, style, glyph.line_drawing);
    out += glyph.text;
    // After the last column the cursor waits to wrap: where it stands is not certain.
    if (c + 1 < kCols)
      cursor_ = {r, c + 1};
    else
      cursor_.reset();
  };
  for (int r = 0; r < kRows; ++r) {
    int c = 0;
    while (c < kCols) {
      if (!changed(r, c) || !writable(r, c)) {
        ++c;
        continue;
      }
      move_to(out, r, c);
      if (const int erased = erase_run(r, c); erased > 0) {
        c += erased;  // the cursor stays at the start of the erased run
        continue;
      }
      write_cell(r, c++);
      // Carry on through the run, and through short unchanged gaps in the same look
      // that cost less to write again than to move over.
      while (c < kCols && writable(r, c)) {
        if (changed(r, c)) {
          if (blank_run(next, r, c) >= kShortestErase) break;  // erased by the outer loop
          write_cell(r, c++);
          continue;
        }
        int end = c;
        std::size_t cost = 0;
        bool same_look = true;
        while (end < kCols && !changed(r, end) && cost <= kShortestMove) {
          const Cell& cell = next.at(r, end);
          const TerminalStyle style = style_of(cell);
          const Glyph& glyph = glyph_of(cell, style);
          same_look = same_look && pen_ &&
                      pen_->draws(style, glyph.line_drawing, depth_ == ColourDepth::monochrome);
          cost += glyph.text.size();
          ++end;
        }
        if (end == kCols || !same_look || cost > kShortestMove || !writable(r, end)) break;
        while (c < end) write_cell(r, c++);
      }
    }
  }
  shown_ = next;
  const int row = next.cursor.row < 0 ? 0 : (next.cursor.row >= kRows ? kRows - 1 : next.cursor.row);
  const int col = next.cursor.col < 0 ? 0 : (next.cursor.col >= kCols ? kCols - 1 : next.cursor.col);
  move_to(out, row, col);
  return out;
}

}  // namespace platform::terminal
