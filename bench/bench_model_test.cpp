// The least repaint must reproduce the new screen exactly (checked by replaying it on
// the old one) and must not waste bytes where the least is obvious; the byte breakdown
// must put each sequence in its class.
#include <gtest/gtest.h>

#include "bench/breakdown.h"
#include "bench/least_repaint.h"

namespace bench {
namespace {

constexpr int kRows = 25;
constexpr int kCols = 80;

struct RepaintCase {
  const char* name;
  std::string setup;   // draws the old screen
  std::string change;  // turns it into the new one
  std::size_t most;    // the least repaint may be no longer
};

class LeastRepaint : public testing::TestWithParam<RepaintCase> {};

TEST_P(LeastRepaint, ReplayGivesTheNewScreen) {
  const RepaintCase& c = GetParam();
  Replica screen(kRows, kCols);
  screen.feed(c.setup);
  const Snapshot before = screen.snapshot();
  const Pen pen = screen.pen();
  screen.feed(c.change);
  const Snapshot after = screen.snapshot();

  const std::string least = least_repaint(before, pen, after);
  Replica replay(kRows, kCols);
  replay.feed(c.setup);
  replay.feed(least);
  const Snapshot repainted = replay.snapshot();
  EXPECT_EQ(repainted.cells, after.cells);
  EXPECT_EQ(repainted.cursor, after.cursor);
  EXPECT_EQ(repainted.cursor_visible, after.cursor_visible);
  EXPECT_LE(least.size(), c.most) << "least: " << testing::PrintToString(least);
}

const std::string kBlueScreen = "\x1b[44m\x1b[2J\x1b[H";
// Two 30-column bars on rows 6 and 8; the selected one in blue on white.
const std::string kMenu = kBlueScreen + "\x1b[7;22H\x1b[34;47m" + std::string(30, 'a') + "\x1b[9;22H\x1b[37;44m" +
                          std::string(30, 'b') + "\x1b[7;22H\x1b[m";

INSTANTIATE_TEST_SUITE_P(
    Cases, LeastRepaint,
    testing::Values(
        RepaintCase{"NothingChanged", kMenu, "", 0},
        // The cursor stands there and the pen fits: the glyph alone.
        RepaintCase{"GlyphAtTheCursor", "\x1b[5;5H", "x", 1},
        RepaintCase{"GlyphElsewhereInColour", "", "\x1b[3;10H\x1b[34;46mX\x1b[m\x1b[H", 8 + 1 + 7 + 3},
        // Swapping the bar: two runs of 30, each a move, one SGR and its glyphs, and
        // the cursor back on the new bar.
        RepaintCase{"MenuBarDown", kMenu,
                    "\x1b[7;22H\x1b[37;44m" + std::string(30, 'a') + "\x1b[9;22H\x1b[34;47m" + std::string(30, 'b') +
                        "\x1b[9;22H\x1b[m",
                    2 * (7 + 8 + 30) + 5},
        // Blanking the rest of a row in a colour: an erase, not 60 blanks.
        RepaintCase{"RowTailCleared", std::string("\x1b[4;21H") + std::string(60, 'z'), "\x1b[4;21H\x1b[41m\x1b[K\x1b[m",
                    7 + 5 + 3 + 3},
        // A glyph in the last column leaves a wrap pending; the next row must still be
        // reached by an absolute move.
        RepaintCase{"LastColumnThenNextRow", "", "\x1b[10;80HX\x1b[11;1HY", 20},
        RepaintCase{"LineDrawingGlyphs", kBlueScreen, "\x1b[2;2H╔═══╗\x1b[3;2H║   ║", 40},
        RepaintCase{"CursorHidden", kMenu, "\x1b[?25l", 6},
        RepaintCase{"BoldAndReverse", "", "\x1b[12;30H\x1b[1;7mBR\x1b[22mr\x1b[m", 30}),
    [](const testing::TestParamInfo<RepaintCase>& param_info) { return param_info.param.name; });

TEST(SgrBetween, TakesTheShorterOfRelativeAndReset) {
  Pen bold_red;
  bold_red.bold = true;
  bold_red.fg = 1;
  Pen red;
  red.fg = 1;
  EXPECT_EQ(sgr_between(bold_red, red), "\x1b[22m");
  EXPECT_EQ(sgr_between(red, Pen{}), "\x1b[m");
  Pen bright_on_blue;
  bright_on_blue.fg = 15;
  bright_on_blue.bg = 4;
  EXPECT_EQ(sgr_between(Pen{}, bright_on_blue), "\x1b[97;44m");
  Pen indexed;
  indexed.fg = 200;
  EXPECT_EQ(sgr_between(Pen{}, indexed), "\x1b[38;5;200m");
}

TEST(MoveBetween, ShortestMotion) {
  struct Case {
    Position from, to;
    bool at_margin;
    std::string want;  // one of the shortest; ties may be broken either way
  };
  const Case cases[] = {
      {{3, 3}, {3, 3}, false, ""},
      {{3, 10}, {3, 0}, false, "\r"},
      {{3, 10}, {3, 9}, false, "\b"},
      {{3, 10}, {3, 11}, false, "\x1b[C"},
      {{3, 10}, {3, 40}, false, "\x1b[30C"},
      {{3, 10}, {20, 10}, false, "\x1b[17B"},
      {{3, 10}, {20, 50}, false, "\x1b[21;51H"},
      {{0, 5}, {0, 0}, false, "\r"},
      {{4, 79}, {4, 78}, true, "\x1b[79G"},  // no BS from a pending wrap
  };
  for (const Case& c : cases) {
    EXPECT_EQ(move_between(c.from, c.to, c.at_margin).size(), c.want.size())
        << c.from.row << "," << c.from.col << " -> " << c.to.row << "," << c.to.col;
  }
}

TEST(BreakDown, ClassifiesSequences) {
  const ByteBreakdown b = break_down("\x1b[9;22H\x1b[34m\x1b[47m Change\x1b[5X\x1b[?25l\x1b[39;49m\x1b(B\x1b[m");
  EXPECT_EQ(b.motion, 7u);
  EXPECT_EQ(b.glyphs, 7u);
  EXPECT_EQ(b.erase, 4u);
  EXPECT_EQ(b.sgr, 5u + 5u + 8u + 3u);
  EXPECT_EQ(b.other, 6u + 3u);
  EXPECT_EQ(b.trailing_reset, 8u + 3u + 3u);  // the reset after the last glyph
  EXPECT_EQ(break_down("é═").glyphs, 5u);
  EXPECT_EQ(break_down("\x1b[2 q\r").other, 5u);
}

}  // namespace
}  // namespace bench
