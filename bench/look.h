// What a cell shows a person, as against what the terminal stores in it: a blank, or a
// glyph drawn in its own background colour (a shadow), shows only that background, and
// reverse video swaps the colours shown. Screens that look alike need no bytes between them.
#pragma once

#include <string>

#include "bench/replica.h"

namespace bench {

// Colours as shown: a palette index, kRgbFlag | 0xRRGGBB, or one of the two defaults,
// which differ from each other and from every palette entry.
inline constexpr std::int32_t kShownDefaultFg = -1, kShownDefaultBg = -2;

struct Look {
  char32_t glyph = U' ';  // U' ' when no glyph shows
  std::int32_t fg = 0;    // 0 when nothing in the cell is drawn in the foreground
  std::int32_t bg = kShownDefaultBg;
  bool bold = false, italic = false, blink = false;
  int underline = 0;
  // A blank of its background: any pen with that background draws it.
  bool plain() const { return glyph == U' ' && underline == 0; }
  friend bool operator==(const Look&, const Look&) = default;
};

Look look_of(const Cell& cell);
// Whether `pen` writing look.glyph gives `look`.
bool draws(const Pen& pen, const Look& look);

// The same cells by look, the same cursor visibility, position and shape where it shows,
// and the same screen buffer.
bool look_alike(const Snapshot& a, const Snapshot& b);
// Where two screens first differ in look, for messages; empty when they look alike.
std::string first_difference(const Snapshot& a, const Snapshot& b);

}  // namespace bench
