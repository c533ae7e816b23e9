// What each CP437 byte is sent as on this terminal: Unicode where the locale is
// UTF-8 and the terminal shows the character in one column, else the terminal's own
// line drawing set (terminfo's acsc), else the nearest ASCII character.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace platform::terminal {

struct Glyph {
  std::string text;
  bool line_drawing = false;  // sent inside the alternate character set (smacs)
  friend bool operator==(const Glyph&, const Glyph&) = default;
};

using GlyphTable = std::array<Glyph, 256>;

struct GlyphSource {
  bool utf8 = false;
  // Whether the terminal shows the code point in one column (wcwidth in the locale).
  std::function<bool(char32_t)> single_width;
  std::string_view line_drawing_map;  // acsc: pairs of VT100 letter and terminal byte
  bool has_line_drawing = false;      // smacs exists
};

GlyphTable make_glyphs(const GlyphSource& source);

}  // namespace platform::terminal
