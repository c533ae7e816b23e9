// What the bytes of one screen update were spent on, to say why an update costs more
// than the least repaint.
#pragma once

#include <cstddef>
#include <string_view>

namespace bench {

struct ByteBreakdown {
  std::size_t glyphs = 0;  // printed characters, UTF-8 bytes counted, and REP
  std::size_t sgr = 0;     // attribute changes (CSI ... m)
  std::size_t motion = 0;  // cursor moves: CUP, CHA, VPA, relative moves, CR, BS, LF
  std::size_t erase = 0;   // ECH, EL, ED
  std::size_t other = 0;   // charset designations, modes, cursor shape and visibility, BEL
  // SGR and charset bytes after the last glyph, motion or erase: the pen reset that
  // ends the update and changes nothing on the screen.
  std::size_t trailing_reset = 0;
};

ByteBreakdown break_down(std::string_view bytes);

}  // namespace bench
