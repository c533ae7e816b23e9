/*
 * Sorts the bytes of terminal output into glyphs, SGR, cursor motion, erases and the rest. One
 * pass takes an escape sequence or a single byte at a time, gives it a class and adds its length
 * to that class, so each byte counts once. CSI sequences are judged by their final byte; a
 * separate count keeps the resets after the last drawing.
 */
#include "bench/breakdown.h"

namespace bench {
namespace {

enum class Kind { glyph, sgr, motion, erase, other, charset };

Kind csi_kind(char final, bool private_marker) {
  if (private_marker) return Kind::other;
  switch (final) {
    case 'm':
      return Kind::sgr;
    case 'H':
    case 'f':
    case 'A':
    case 'B':
    case 'C':
    case 'D':
    case 'E':
    case 'F':
    case 'G':
    case 'd':
      return Kind::motion;
    case 'X':
    case 'K':
    case 'J':
      return Kind::erase;
    case 'b':  // REP: more of the glyph before it
      return Kind::glyph;
    default:
      return Kind::other;
  }
}

}  // namespace

ByteBreakdown break_down(std::string_view bytes) {
  ByteBreakdown b;
  std::size_t i = 0;
  while (i < bytes.size()) {
    const std::size_t start = i;
    Kind kind = Kind::glyph;
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c == 0x1b && i + 1 < bytes.size() && bytes[i + 1] == '[') {
      i += 2;
      const bool private_marker = i < bytes.size() && (bytes[i] == '?' || bytes[i] == '>' ||
                                                       bytes[i] == '<' || bytes[i] == '=');
      // Parameters and intermediates lie below 0x40, so the scan stops at the final byte: at the H
      // of "9;22H".
      while (i < bytes.size() &&
             (static_cast<unsigned char>(bytes[i]) < 0x40 || bytes[i] == '\x7f'))
        ++i;
      const char final = i < bytes.size() ? bytes[i] : '\0';
      ++i;
      // "CSI n SP q" (cursor shape) has an intermediate blank before its final byte.
      kind = csi_kind(final, private_marker || bytes.substr(start, i - start).find(' ') !=
                                                   std::string_view::npos);
    } else if (c == 0x1b) {
      const bool charset = i + 1 < bytes.size() && (bytes[i + 1] == '(' || bytes[i + 1] == ')');
      i += charset ? 3 : 2;
      kind = charset ? Kind::charset : Kind::other;
    } else if (c == '\r' || c == '\b' || c == '\n') {
      ++i;
      kind = Kind::motion;
    } else if (c < 0x20) {
      ++i;
      kind = Kind::other;
    } else {
      ++i;
    }
    // A sequence cut off by the end of the input can push i past it; the clip counts only bytes
    // that exist.
    const std::size_t n = std::min(i, bytes.size()) - start;
    switch (kind) {
      case Kind::glyph:
        b.glyphs += n;
        break;
      case Kind::sgr:
        b.sgr += n;
        break;
      case Kind::motion:
        b.motion += n;
        break;
      case Kind::erase:
        b.erase += n;
        break;
      case Kind::other:
      case Kind::charset:
        b.other += n;
        break;
    }
    // SGR and charset bytes add up until a glyph, motion or erase clears them; other sequences,
    // such as hiding the cursor, leave the count alone.
    if (kind == Kind::sgr || kind == Kind::charset) {
      b.trailing_reset += n;
    } else if (kind != Kind::other) {
      b.trailing_reset = 0;
    }
  }
  return b;
}

}  // namespace bench
