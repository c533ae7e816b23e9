/*
 * Builds a table indexed by CP437 byte, where the first of three forms that applies settles each
 * entry.
 */
#include "platform/terminal/glyphs.h"

#include "platform/terminal/cp437.h"
#include "platform/utf8.h"

namespace platform::terminal {
namespace {

// The terminal's byte for a VT100 line-drawing letter, or 0 when acsc has none.
char mapped(std::string_view acsc, char letter) {
  // Steps by pairs; an odd last character is ignored, so "qxl" yields only q to x.
  for (std::size_t i = 0; i + 1 < acsc.size(); i += 2) {
    if (acsc[i] == letter) return acsc[i + 1];
  }
  return 0;
}

}  // namespace

GlyphTable make_glyphs(const GlyphSource& source) {
  GlyphTable glyphs;
  // An int, since an 8-bit counter would wrap from 255 to 0 and never end.
  for (int b = 0; b < 256; ++b) {
    const auto byte = static_cast<std::uint8_t>(b);
    Glyph& g = glyphs[byte];
    const char32_t code = kCp437ToUnicode[byte];
    // Without a width test only codes below 0x80 pass, as calling an empty std::function throws.
    if (source.utf8 && (code < 0x80 || (source.single_width && source.single_width(code)))) {
      g.text = to_utf8(code);
      continue;
    }
    const char letter = line_drawing_letter(byte);
    const char byte_for_letter =
        source.has_line_drawing && letter != 0 ? mapped(source.line_drawing_map, letter) : 0;
    // 0 covers no smacs, no letter and no acsc pair alike.
    if (byte_for_letter != 0) {
      g.text = std::string(1, byte_for_letter);
      g.line_drawing = true;
    } else {
      g.text = std::string(1, nearest_ascii(byte));
    }
  }
  return glyphs;
}

}  // namespace platform::terminal
