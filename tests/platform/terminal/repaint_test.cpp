// The repaint's bytes, replayed on a real terminal emulator: whatever sequence of
// screens it is given, the emulator must end up showing exactly the last one, and an
// update writes only what changed.
#include "platform/terminal/repaint.h"

#include <gtest/gtest.h>
#include <vterm.h>

#include <memory>

#include "platform/terminal/cp437.h"
#include "platform/utf8.h"

namespace platform::terminal {
namespace {


// xterm's strings, as terminfo gives them for xterm-256color.
TerminalStrings xterm_strings() {
  TerminalStrings s;
  s.reset = "\x1b(B\x1b[m";
  s.bold = "\x1b[1m";
  s.reverse = "\x1b[7m";
  s.enter_line_drawing = "\x1b(0";
  s.exit_line_drawing = "\x1b(B";
  // Colours 0 to 7 use 30 to 37 and 40 to 47, the bright ones 90 to 97 and 100 to 107: 11 gives 93
  // as foreground and 103 as background.
  for (int i = 0; i < 16; ++i) {
    s.foreground[static_cast<std::size_t>(i)] =
        i < 8 ? "\x1b[3" + std::to_string(i) + "m" : "\x1b[9" + std::to_string(i - 8) + "m";
    s.background[static_cast<std::size_t>(i)] =
        i < 8 ? "\x1b[4" + std::to_string(i) + "m" : "\x1b[10" + std::to_string(i - 8) + "m";
  }
  // Rows and columns count from 0 here but from 1 in the sequence: (3, 5) gives row 4, column 6.
  s.move = [](int r, int c) { return "\x1b[" + std::to_string(r + 1) + ";" + std::to_string(c + 1) + "H"; };
  s.erase = [](int n) { return "\x1b[" + std::to_string(n) + "X"; };
  s.erase_takes_background = true;
  return s;
}

std::array<Glyph, 256> unicode_glyphs() {
  std::array<Glyph, 256> g;
  for (int b = 0; b < 256; ++b) g[static_cast<std::size_t>(b)].text = platform::to_utf8(kCp437ToUnicode[static_cast<std::size_t>(b)]);
  return g;
}

struct Emulator {
  Emulator() : vt(vterm_new(TextScreen::kRows, TextScreen::kCols), vterm_free) {
    vterm_set_utf8(vt.get(), 1);
    screen = vterm_obtain_screen(vt.get());
    vterm_screen_reset(screen, 1);
  }
  void feed(const std::string& bytes) { vterm_input_write(vt.get(), bytes.data(), bytes.size()); }
  VTermScreenCell cell(int r, int c) {
    VTermScreenCell out{};
    vterm_screen_get_cell(screen, VTermPos{r, c}, &out);
    return out;
  }
  // Owns the emulator and frees it with vterm_free; screen belongs to it and must not be used
  // afterwards.
  std::unique_ptr<VTerm, void (*)(VTerm*)> vt;
  VTermScreen* screen;
};

// -1 stands for a colour not held as a palette number, so it equals no index from 0 to 15.
int index_of(const VTermColor& c) { return VTERM_COLOR_IS_INDEXED(&c) ? c.indexed.idx : -1; }

// Every cell of `expected` as the emulator shows it: glyph, colours, bold, reverse.
void expect_shows(Emulator& e, const TextScreen& expected, ColourDepth depth, const std::string& when) {
  int wrong = 0;
  for (int r = 0; r < TextScreen::kRows && wrong < 5; ++r) {
    for (int c = 0; c < TextScreen::kCols && wrong < 5; ++c) {
      const Cell cell = expected.at(r, c);
      const TerminalStyle style = style_for(cell.attr, depth);
      const VTermScreenCell got = e.cell(r, c);
      const char32_t glyph = style.blank ? U' ' : kCp437ToUnicode[cell.ch];
      // libvterm reports 0 for an erased cell, which looks the same as a space.
      const char32_t shown = got.chars[0] == 0 ? U' ' : static_cast<char32_t>(got.chars[0]);
      bool ok = shown == glyph && (got.attrs.bold != 0) == style.bold &&
                (got.attrs.reverse != 0) == style.reverse;
      if (depth != ColourDepth::monochrome)
        ok = ok && index_of(got.fg) == style.fg && index_of(got.bg) == style.bg;
      if (!ok) {
        ++wrong;
        ADD_FAILURE() << when << ": cell " << r << "," << c << " attr " << int(cell.attr);
      }
    }
  }
}

// A deterministic run of screens: windows of assorted looks opened over each other.
class Screens {
 public:
  // Draws one more window over what earlier calls left in screen_, so successive screens differ in
  // at most one window and the cursor.
  TextScreen next() {
    const std::uint8_t attrs[] = {0x1F, 0x17, 0x1E, 0x31, 0x71, 0x00, 0x4F, 0x13, 0x37, 0x07};
    // The window has at least two rows and columns and is cut at the screen's edge: top 19 with
    // the largest height would end at 29 and stops at 24.
    const int top = pick(20), left = pick(70);
    const int bottom = std::min(24, top + 1 + pick(10)), right = std::min(79, left + 1 + pick(40));
    const std::uint8_t attr = attrs[pick(10)];
    // About a third of the cells become blanks, which gives the painter runs to erase; the rest
    // are 0xCD in the top row and 0x20 to 0xFF below it.
    for (int r = top; r <= bottom; ++r)
      for (int c = left; c <= right; ++c)
        screen_.at(r, c) = {static_cast<std::uint8_t>(pick(3) == 0 ? ' ' : (r == top ? 0xCD : 0x20 + pick(224))), attr};
    screen_.cursor.row = pick(25);
    screen_.cursor.col = pick(80);
    return screen_;
  }

 private:
  // Yields 0 to n - 1 for a positive n, from the upper half of the state, because the low bits
  // repeat sooner. The unsigned arithmetic wraps: seed 7 gives 3429651764, which shifted right by
  // 16 is 52332, so a first pick(20) returns 12.
  int pick(int n) {
    state_ = state_ * 1103515245u + 12345u;
    return static_cast<int>((state_ >> 16) % static_cast<unsigned>(n));
  }
  TextScreen screen_;
  unsigned state_ = 7;
};

TEST(Repaint, ReplayedOnATerminalEveryUpdateShowsItsScreen) {
  for (ColourDepth depth : {ColourDepth::sixteen, ColourDepth::eight, ColourDepth::monochrome}) {
    Repainter painter(xterm_strings(), unicode_glyphs(), depth);
    // Painter and emulator both live through all 60 updates, because an update is a difference
    // that only makes sense on top of the ones before.
    Emulator e;
    Screens screens;
    for (int i = 0; i < 60; ++i) {
      const TextScreen s = screens.next();
      if (i == 30) painter.forget();  // as after a resize: everything written again
      e.feed(painter.update(s));
      expect_shows(e, s, depth, "depth " + std::to_string(int(depth)) + " update " + std::to_string(i));
      VTermPos cursor{};
      vterm_state_get_cursorpos(vterm_obtain_state(e.vt.get()), &cursor);
      EXPECT_EQ(cursor.row, s.cursor.row);
      EXPECT_EQ(cursor.col, s.cursor.col);
    }
  }
}

TEST(Repaint, WritesOnlyWhatChangedAndKeepsThePen) {
  Repainter painter(xterm_strings(), unicode_glyphs(), ColourDepth::sixteen);
  TextScreen s;
  s.fill({' ', 0x1F});
  painter.update(s);
  EXPECT_EQ(painter.update(s), "");  // nothing changed, the cursor already home
  s.at(3, 5) = {'A', 0x1F};
  s.cursor = {3, 6, true, CursorShape::underline};
  EXPECT_EQ(painter.update(s), "\x1b[4;6HA");  // same look: no attribute change
  // The low four bits are the foreground in PC order, where blue is 1 and red is 4; the terminal
  // has these two the other way round. So 0x0E becomes 11, sent as 93, and in 0x71 below the
  // foreground 1 becomes 4 while the background stays 7.
  s.at(3, 6) = {'B', 0x1E};
  s.cursor = {3, 7, true, CursorShape::underline};
  EXPECT_EQ(painter.update(s), "\x1b[93mB");  // one colour changes; the cursor is there
  s.at(3, 7) = {'C', 0x71};
  s.cursor = {3, 8, true, CursorShape::underline};
  EXPECT_EQ(painter.update(s), "\x1b[34;47mC");  // both colours, one sequence
}

TEST(Repaint, BlanksAreErasedAndTheBottomRightCellCanBeLeftAlone) {
  Repainter painter(xterm_strings(), unicode_glyphs(), ColourDepth::sixteen);
  TextScreen s;
  s.fill({'x', 0x1F});
  painter.update(s);
  for (int c = 10; c < 30; ++c) s.at(5, c) = {' ', 0x1F};
  // No colour is sent, since the pen already has this background. Erasing does not move the
  // cursor, which would stay at the start of the run without the final move home.
  EXPECT_EQ(painter.update(s), "\x1b[6;11H\x1b[20X\x1b[1;1H");
  // On a terminal that scrolls when its last cell is written, that write would shift the whole
  // screen, so a change there yields no bytes.
  painter.set_last_cell_scrolls(true);
  s.at(24, 79) = {'y', 0x1F};
  EXPECT_EQ(painter.update(s), "");
}

TEST(Repaint, MergesNeighbouringAttributeChanges) {
  struct Case {
    std::string in, out;
  };
  // Only adjacent sequences join: the X between two keeps them apart, an empty reset is spelled
  // out as 0, and an unfinished sequence passes unchanged.
  const Case cases[] = {
      {"\x1b[34m\x1b[46m", "\x1b[34;46m"},
      {"\x1b(B\x1b[m\x1b[34m", "\x1b(B\x1b[0;34m"},
      {"\x1b[1mX\x1b[7m", "\x1b[1mX\x1b[7m"},
      {"plain", "plain"},
      {"\x1b[", "\x1b["},
  };
  for (const Case& c : cases) EXPECT_EQ(merge_attribute_changes(c.in), c.out);
}

}  // namespace
}  // namespace platform::terminal
