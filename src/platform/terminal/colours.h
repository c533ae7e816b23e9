// PC text attributes as terminal colours. One function decides every cell's look, so
// the colour rules (palette order, bright colours, blink, monochrome) live in one place.
#pragma once

#include <cstdint>

namespace platform::terminal {

enum class ColourDepth : std::uint8_t {
  monochrome,  // fewer than 8 colours, or NO_COLOR: normal, bold and reverse video only
  eight,       // 8 colours: bright foregrounds shown as bold
  sixteen,     // 16 or more colours with room for 120 colour pairs
};

// How a terminal with `colours` colours and `pairs` colour pairs is driven.
ColourDepth colour_depth(int colours, int pairs, bool no_color);

// Colours are terminal palette indexes in ANSI order (0 black, 1 red, 4 blue ...);
// they mean nothing in monochrome.
struct TerminalStyle {
  int fg = 7;
  int bg = 0;
  bool bold = false;
  bool reverse = false;
  // Foreground and background look the same (a drop shadow's 0x00 among them): the
  // glyph cannot be seen and is drawn as a blank.
  bool blank = false;
  friend bool operator==(const TerminalStyle&, const TerminalStyle&) = default;
};

// Low nibble foreground, high nibble background. The blink bit (0x80) is ignored: the
// background comes from bits 4-6 and nothing blinks, so a drop shadow that kept the
// bit still shows black.
TerminalStyle style_for(std::uint8_t attribute, ColourDepth depth);

}  // namespace platform::terminal
