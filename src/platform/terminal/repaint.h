// The bytes that bring the terminal from what it shows to the next screen: only the
// cells that changed, one cursor move per run of them, one combined attribute change
// where the look changes, and the pen kept from one update to the next. Pure: the
// terminal's own strings come in from terminfo, bytes go out.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "platform/screen.h"
#include "platform/terminal/colours.h"

namespace platform::terminal {

// The terminal's control strings, as terminfo gives them.
struct TerminalStrings {
  std::string reset;          // sgr0
  std::string bold;           // bold
  std::string reverse;        // rev
  std::string enter_line_drawing;  // smacs
  std::string exit_line_drawing;   // rmacs
  std::array<std::string, 16> foreground;  // setaf 0..15
  std::array<std::string, 16> background;  // setab 0..15 (0..7 used)
  std::function<std::string(int row, int col)> move;  // cup
  // ech: blanks n cells from the cursor, which stays; empty where the terminal has none.
  std::function<std::string(int n)> erase;
  // bce: erased cells take the current background (else the terminal's own).
  bool erase_takes_background = false;
};

// What one CP437 byte is sent as.
struct Glyph {
  std::string text;
  bool line_drawing = false;  // sent inside the alternate character set
};

class Repainter {
 public:
  Repainter(TerminalStrings strings, std::array<Glyph, 256> glyphs, ColourDepth depth);

  // The bytes for `next`. Every cell is written when the terminal's contents are not
  // known; otherwise only the cells that differ from the last screen written.
  std::string update(const TextScreen& next);
  // Someone else drew or cleared the terminal: contents, pen and cursor are unknown.
  void forget();
  // The bytes that leave the pen normal (before others draw, or on leaving).
  std::string reset_pen();
  // Writing the terminal's bottom-right cell would scroll it (automatic margins
  // without the newline glitch, and a terminal of exactly 80x25): that cell is left
  // alone.
  void set_last_cell_scrolls(bool scrolls) { last_cell_scrolls_ = scrolls; }

 private:
  // What the terminal draws the next character with; -1: the terminal's own colour.
  struct Pen {
    int fg = -1;
    int bg = -1;
    bool bold = false;
    bool reverse = false;
    bool line_drawing = false;
    bool draws(const TerminalStyle& s, bool drawing, bool mono) const {
      return (mono || (fg == s.fg && bg == s.bg)) && bold == s.bold && reverse == s.reverse &&
             line_drawing == drawing;
    }
  };

  void set_pen(std::string& out, const TerminalStyle& style, bool line_drawing);
  void move_to(std::string& out, int row, int col);
  // Changed cells from `col` on that are blanks of one look, and so can be erased.
  int blank_run(const TextScreen& next, int row, int col) const;
  bool writable(int row, int col) const;
  TerminalStyle style_of(const Cell& c) const;
  const Glyph& glyph_of(const Cell& c, const TerminalStyle& s) const;

  TerminalStrings strings_;
  std::array<Glyph, 256> glyphs_;
  ColourDepth depth_;
  std::optional<TextScreen> shown_;
  std::optional<Pen> pen_;  // nullopt: unknown
  std::optional<std::pair<int, int>> cursor_;
  bool last_cell_scrolls_ = false;
};

// Joins neighbouring "ESC [ params m" sequences into one ("ESC[34m ESC[46m" becomes
// "ESC[34;46m"); everything else passes unchanged.
std::string merge_attribute_changes(std::string_view bytes);

}  // namespace platform::terminal
