#include "platform/terminal/colours.h"

#include <gtest/gtest.h>

namespace platform::terminal {
namespace {

// ANSI palette indexes.
constexpr int kBlack = 0, kRed = 1, kYellow = 3, kBlue = 4, kCyan = 6, kWhite = 7;

struct Case {
  std::uint8_t attr;
  ColourDepth depth;
  TerminalStyle style;
};

TEST(Colours, AttributeToStyle) {
  using D = ColourDepth;
  const Case cases[] = {
      // fg, bg, bold, reverse, blank
      {0x1F, D::sixteen, {kWhite + 8, kBlue, false, false, false}},
      {0x1F, D::eight, {kWhite, kBlue, true, false, false}},
      {0x17, D::sixteen, {kWhite, kBlue, false, false, false}},
      {0x1E, D::sixteen, {kYellow + 8, kBlue, false, false, false}},
      {0x13, D::sixteen, {kCyan, kBlue, false, false, false}},
      {0x31, D::sixteen, {kBlue, kCyan, false, false, false}},
      {0x71, D::eight, {kBlue, kWhite, false, false, false}},
      {0x4F, D::sixteen, {kWhite + 8, kRed, false, false, false}},
      {0x4F, D::eight, {kWhite, kRed, true, false, false}},
      {0x06, D::eight, {kYellow, kBlack, false, false, false}},  // PC brown
      // Shadows: black on black, with or without the blink bit they kept.
      {0x00, D::sixteen, {kBlack, kBlack, false, false, true}},
      {0x80, D::eight, {kBlack, kBlack, false, false, true}},
      // Blink ignored: the background stays bits 4-6.
      {0x9F, D::sixteen, {kWhite + 8, kBlue, false, false, false}},
      {0x33, D::eight, {kCyan, kCyan, false, false, true}},
      {0x3B, D::eight, {kCyan, kCyan, true, false, false}},  // bright cyan on cyan shows
      // Monochrome: fields and bars reverse, shadows blank, yellow bold, the rest normal.
      {0x31, D::monochrome, {7, 0, false, true, false}},
      {0x71, D::monochrome, {7, 0, false, true, false}},
      {0xF1, D::monochrome, {7, 0, false, true, false}},
      {0x1F, D::monochrome, {7, 0, false, false, false}},
      {0x4F, D::monochrome, {7, 0, false, false, false}},
      {0x13, D::monochrome, {7, 0, false, false, false}},
      // Yellow titles and hot-key letters stand out as bold.
      {0x1E, D::monochrome, {7, 0, true, false, false}},
      {0x9E, D::monochrome, {7, 0, true, false, false}},
      {0x06, D::monochrome, {7, 0, true, false, false}},
      {0x00, D::monochrome, {7, 0, false, false, true}},
      {0x80, D::monochrome, {7, 0, false, false, true}},
  };
  for (const Case& c : cases) {
    const TerminalStyle s = style_for(c.attr, c.depth);
    EXPECT_EQ(s, c.style) << "attribute 0x" << std::hex << int{c.attr} << " depth " << int(c.depth)
                          << ": got fg " << std::dec << s.fg << " bg " << s.bg << " bold " << s.bold
                          << " reverse " << s.reverse << " blank " << s.blank;
  }
}

TEST(Colours, Depth) {
  EXPECT_EQ(colour_depth(256, 65536, false), ColourDepth::sixteen);
  EXPECT_EQ(colour_depth(16, 256, false), ColourDepth::sixteen);
  EXPECT_EQ(colour_depth(16, 64, false), ColourDepth::eight);  // not enough pairs
  EXPECT_EQ(colour_depth(8, 64, false), ColourDepth::eight);
  EXPECT_EQ(colour_depth(2, 0, false), ColourDepth::monochrome);
  EXPECT_EQ(colour_depth(-1, -1, false), ColourDepth::monochrome);
  EXPECT_EQ(colour_depth(256, 65536, true), ColourDepth::monochrome);
}

}  // namespace
}  // namespace platform::terminal
