/*
 * Pins the CP437 lookups with hand-picked samples and, for two of them, with sweeps over all 256
 * bytes. The samples fix the exact glyph, ASCII fallback or line drawing letter of chosen bytes.
 * The sweeps hold rules that samples cannot prove, such as that no control character comes out and
 * that printable ASCII maps to itself. The tests share no state, so they can run in any order.
 */
#include "platform/terminal/cp437.h"

#include <gtest/gtest.h>

#include <set>

namespace platform::terminal {
namespace {

TEST(Cp437, KnownGlyphs) {
  struct Case {
    std::uint8_t byte;
    char32_t glyph;
  };
  const Case cases[] = {
      {0x00, U' '}, {0x01, U'☺'}, {0x07, U'•'}, {0x0A, U'◙'},      {0x0D, U'♪'}, {0x1B, U'←'},
      {0x1F, U'▼'}, {0x20, U' '}, {0x41, U'A'}, {0x7E, U'~'},      {0x7F, U'⌂'}, {0x80, U'Ç'},
      {0x9B, U'¢'}, {0xB0, U'░'}, {0xB3, U'│'}, {0xBA, U'║'},      {0xBB, U'╗'}, {0xC4, U'─'},
      {0xC9, U'╔'}, {0xCD, U'═'}, {0xDA, U'┌'}, {0xDB, U'█'},      {0xDF, U'▀'}, {0xE1, U'ß'},
      {0xE3, U'π'}, {0xF8, U'°'}, {0xFE, U'■'}, {0xFF, U'\u00A0'},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(kCp437ToUnicode[c.byte], c.glyph) << "byte 0x" << std::hex << int{c.byte};
  }
}

TEST(Cp437, NoByteBecomesAControlCharacter) {
  std::set<char32_t> seen;
  for (int b = 0; b < 256; ++b) {
    const char32_t u = kCp437ToUnicode[b];
    // Rules out the C0 controls below 0x20, DEL at 0x7F and the C1 controls from 0x80 to 0x9F,
    // which a terminal would obey instead of showing.
    EXPECT_TRUE(u >= 0x20 && u != 0x7F && !(u >= 0x80 && u < 0xA0)) << "byte " << b;
    if (b >= 0x20 && b < 0x7F) {
      EXPECT_EQ(u, static_cast<char32_t>(b));
    }
    // Byte 0x00 shows as a space, just like 0x20, so it stays out of the set; 0xFF passes because
    // U+00A0 is not U+0020.
    if (b != 0x00) {
      EXPECT_TRUE(seen.insert(u).second) << "glyph of byte " << b << " repeats";
    }
  }
}

TEST(Cp437, NearestAsciiIsPrintableAndKeepsAscii) {
  for (int b = 0; b < 256; ++b) {
    const char c = nearest_ascii(static_cast<std::uint8_t>(b));
    EXPECT_TRUE(c >= 0x20 && c <= 0x7E) << "byte " << b;
    if (b >= 0x20 && b < 0x7F) {
      EXPECT_EQ(c, static_cast<char>(b));
    }
  }
  struct Case {
    std::uint8_t byte;
    char ascii;
  };
  const Case cases[] = {{0x82, 'e'}, {0x8E, 'A'}, {0xA4, 'n'}, {0xB3, '|'},
                        {0xC4, '-'}, {0xCD, '='}, {0xC9, '+'}, {0xD9, '+'},
                        {0xDB, '#'}, {0xE1, 'B'}, {0xFF, ' '}};
  for (const Case& c : cases)
    EXPECT_EQ(nearest_ascii(c.byte), c.ascii) << "byte 0x" << std::hex << int{c.byte};
}

TEST(Cp437, LineDrawingLetters) {
  struct Case {
    std::uint8_t byte;
    char letter;
  };
  // Single and double lines share the VT100 set's single-line glyphs.
  const Case cases[] = {
      {0xC4, 'q'}, {0xCD, 'q'}, {0xB3, 'x'}, {0xBA, 'x'}, {0xDA, 'l'}, {0xC9, 'l'},
      {0xBF, 'k'}, {0xBB, 'k'}, {0xC0, 'm'}, {0xC8, 'm'}, {0xD9, 'j'}, {0xBC, 'j'},
      {0xC3, 't'}, {0xB4, 'u'}, {0xC2, 'w'}, {0xC1, 'v'}, {0xC5, 'n'}, {0xCE, 'n'},
      {0xB1, 'a'}, {0xDB, '0'}, {0xF8, 'f'}, {0x41, 0},   {0xDC, 0},   {0x00, 0},
  };
  // A letter of 0 means that the set offers nothing for the byte, as for 0x41 and 0xDC.
  for (const Case& c : cases) {
    EXPECT_EQ(line_drawing_letter(c.byte), c.letter) << "byte 0x" << std::hex << int{c.byte};
  }
}

}  // namespace
}  // namespace platform::terminal
