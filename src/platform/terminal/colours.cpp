#include "platform/terminal/colours.h"

namespace platform::terminal {
namespace {

// The PC orders its colour bits blue, green, red; ANSI orders them red, green, blue.
constexpr int ansi_from_pc(int pc) { return (pc & 0x2) | ((pc & 0x1) << 2) | ((pc & 0x4) >> 2); }

// Fifteen foregrounds on each of eight backgrounds, the equal pair left out.
constexpr int kPairsForSixteen = 120;

}  // namespace

ColourDepth colour_depth(int colours, int pairs, bool no_color) {
  if (no_color || colours < 8) return ColourDepth::monochrome;
  if (colours >= 16 && pairs > kPairsForSixteen) return ColourDepth::sixteen;
  return ColourDepth::eight;
}

TerminalStyle style_for(std::uint8_t attribute, ColourDepth depth) {
  TerminalStyle s;
  if (depth == ColourDepth::monochrome) {
    const int a = attribute & 0x7F;
    s.reverse = a == 0x31 || a == 0x71;
    s.blank = a == 0x00;
    // Yellow marks titles and hot-key letters; without colour it would vanish into
    // the text around it, so it shows bold.
    s.bold = !s.reverse && !s.blank && (a & 0x07) == 0x06;
    return s;
  }
  const bool bright = (attribute & 0x08) != 0;
  s.fg = ansi_from_pc(attribute & 0x07);
  s.bg = ansi_from_pc((attribute >> 4) & 0x07);
  if (depth == ColourDepth::sixteen) {
    if (bright) s.fg += 8;
  } else {
    s.bold = bright;
  }
  s.blank = s.fg == s.bg && !s.bold;
  return s;
}

}  // namespace platform::terminal
