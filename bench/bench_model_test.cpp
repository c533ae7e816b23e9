// The floor must reproduce the new screen's look exactly (checked by replaying it on the
// old one), must not waste bytes where the least is plain, must count nothing for cells
// that only look the same, and must keep to what the terminal description offers; the
// byte breakdown must put each sequence in its class.
#include <gtest/gtest.h>

#include "bench/breakdown.h"
#include "bench/floor_repaint.h"

namespace bench {
namespace {

constexpr int kRows = 25;
constexpr int kCols = 80;

const Capabilities& xterm() {
  static const Capabilities caps = Capabilities::of("xterm-256color");
  return caps;
}

Snapshot screen_after(const std::string& bytes, Pen* pen = nullptr) {
  Replica r(kRows, kCols);
  r.feed(bytes);
  if (pen != nullptr) *pen = r.pen();
  return r.snapshot();
}

// The screen that `setup` then `floor` give, against what `setup` then `change` give.
std::string replay_difference(const std::string& setup, const std::string& floor,
                              const Snapshot& want) {
  return first_difference(screen_after(setup + floor), want);
}

struct FloorCase {
  const char* name;
  std::string setup;   // draws the old screen
  std::string change;  // turns it into the new one
  std::size_t most;    // the floor may be no longer
};

void PrintTo(const FloorCase& c, std::ostream* os) { *os << c.name; }

class Floor : public testing::TestWithParam<FloorCase> {};

TEST_P(Floor, ReplayGivesTheNewLookInNoMoreThanTheObviousBytes) {
  const FloorCase& c = GetParam();
  Pen pen;
  const Snapshot before = screen_after(c.setup, &pen);
  const Snapshot after = screen_after(c.setup + c.change);
  const std::string floor = floor_repaint({&before, pen}, after, xterm());
  EXPECT_EQ(replay_difference(c.setup, floor, after), "");
  EXPECT_LE(floor.size(), c.most) << testing::PrintToString(floor);
}

const std::string kBlueScreen = "\x1b[44m\x1b[2J\x1b[H";
// Two 30-column bars on rows 6 and 8; the selected one in blue on white.
const std::string kMenu = kBlueScreen + "\x1b[7;22H\x1b[34;47m" + std::string(30, 'a') +
                          "\x1b[9;22H\x1b[37;44m" + std::string(30, 'b') + "\x1b[7;22H\x1b[m";

INSTANTIATE_TEST_SUITE_P(
    Cases, Floor,
    testing::Values(FloorCase{"NothingChanged", kMenu, "", 0},
                    // The cursor stands there and the pen fits: the glyph alone.
                    FloorCase{"GlyphAtTheCursor", "\x1b[5;5H", "x", 1},
                    FloorCase{"GlyphElsewhereInColour", "", "\x1b[3;10H\x1b[34;46mX\x1b[m\x1b[H",
                              7 + 8 + 1 + 3 + 3},
                    // Swapping the bars: reverse video turns one look into the other, so a pen
                    // change and a REP of each row's glyph.
                    FloorCase{"MenuBarDown", kMenu,
                              "\x1b[7;22H\x1b[37;44m" + std::string(30, 'a') +
                                  "\x1b[9;22H\x1b[34;47m" + std::string(30, 'b') +
                                  "\x1b[9;22H\x1b[m",
                              2 * (7 + 8 + 1 + 5) + 5},
                    // Blanking the rest of a row in a colour: an erase, not 60 blanks.
                    FloorCase{"RowTailCleared", "\x1b[4;21H" + std::string(60, 'z'),
                              "\x1b[4;21H\x1b[41m\x1b[K\x1b[m", 7 + 5 + 3 + 3},
                    // A glyph in the last column leaves a wrap pending; the next glyph on the next
                    // row's first column needs no move at all.
                    FloorCase{"LastColumnThenNextRow", "", "\x1b[10;80HX\x1b[11;1HY", 8 + 2},
                    FloorCase{"LineDrawingGlyphs", kBlueScreen, "\x1b[2;2H╔═══╗\x1b[3;2H║   ║", 40},
                    FloorCase{"CursorHidden", kMenu, "\x1b[?25l", 6},
                    FloorCase{"CursorMovedOneRowDown", "\x1b[5;9H", "\x1b[6;9H", 1},
                    FloorCase{"BoldAndReverse", "", "\x1b[12;30H\x1b[1;7mBR\x1b[22mr\x1b[m", 30},
                    // A shadow is black on black whatever its glyph: drawing glyphs into it, or
                    // blanking them, changes no look.
                    FloorCase{"GlyphsInsideAShadow", "\x1b[40;30m\x1b[3;3HSHADOW",
                              "\x1b[3;3H\x1b[40;30mxxxxxx      ", 8},
                    // A whole screen in a new colour: one erase in that colour (terminfo's erases
                    // the screen from home), and the cursor back.
                    FloorCase{"WholeScreenRecoloured", kMenu, "\x1b[46m\x1b[2J", 5 + 6 + 7}),
    [](const testing::TestParamInfo<FloorCase>& param_info) { return param_info.param.name; });

// A full redraw knows nothing of the terminal: its bytes must give the frame from any
// screen, pen and cursor.
TEST(FloorFromNothing, GivesTheFrameOverAnyScreen) {
  const std::string frame = kMenu + "\x1b[?25l\x1b[20;5H\x1b[1;33;41mHELP\x1b[m";
  const Snapshot after = screen_after(frame);
  const std::string floor = floor_repaint({}, after, xterm());
  for (const std::string& garbage :
       {std::string(), kMenu, std::string("\x1b[7m\x1b[2J\x1b[?25h\x1b[3 q\x1b[25;80H"),
        std::string("\x1b[45mzzz")}) {
    EXPECT_EQ(replay_difference(garbage, floor, after), "") << testing::PrintToString(garbage);
  }
  // From a known blank screen it can only be cheaper.
  Pen pen;
  const Snapshot blank = screen_after("", &pen);
  EXPECT_LE(floor_repaint({&blank, pen}, after, xterm()).size(), floor.size());
}

// A terminal without REP or without background colour erase gets plain writes instead,
// which still give the frame and cost at least as much.
TEST(FloorCapabilities, WithoutRepOrBackgroundEraseStillGivesTheFrame) {
  const std::string setup = kMenu;
  const std::string change =
      "\x1b[46m\x1b[2J\x1b[3;3H\x1b[33;44m" + std::string(40, '=') + "\x1b[?25l";
  Pen pen;
  const Snapshot before = screen_after(setup, &pen);
  const Snapshot after = screen_after(setup + change);
  const std::size_t full = floor_repaint({&before, pen}, after, xterm()).size();
  Capabilities no_rep = xterm();
  no_rep.rep.clear();
  Capabilities no_bce = xterm();
  no_bce.bce = false;
  for (const Capabilities* caps : {&no_rep, &no_bce}) {
    const std::string floor = floor_repaint({&before, pen}, after, *caps);
    EXPECT_EQ(replay_difference(setup, floor, after), "");
    EXPECT_GT(floor.size(), full);
  }
  EXPECT_EQ(floor_repaint({&before, pen}, after, no_rep).find("b"), std::string::npos);
}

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
  EXPECT_EQ(sgr_between(std::nullopt, bright_on_blue), "\x1b[0;97;44m");
  Pen indexed;
  indexed.fg = 200;
  EXPECT_EQ(sgr_between(Pen{}, indexed), "\x1b[38;5;200m");
}

TEST(Motion, ShortestOfWhatTerminfoOffers) {
  struct Case {
    std::optional<Position> from;
    Position to;
    bool pending_wrap;
    std::string want;  // one of the shortest; ties may be broken either way
  };
  const Case cases[] = {
      {Position{3, 3}, {3, 3}, false, ""},
      {Position{3, 10}, {3, 0}, false, "\r"},
      {Position{3, 10}, {3, 9}, false, "\b"},
      {Position{3, 10}, {3, 11}, false, "\x1b[C"},
      {Position{3, 10}, {3, 40}, false, "\x1b[30C"},
      {Position{3, 10}, {4, 10}, false, "\n"},
      {Position{3, 10}, {4, 0}, false, "\r\n"},
      {Position{3, 10}, {20, 10}, false, "\x1b[17B"},
      {Position{3, 10}, {20, 50}, false, "\x1b[21;51H"},
      {Position{4, 79}, {4, 78}, true, "\x1b[79G"},  // no BS from a pending wrap
      {Position{4, 79}, {5, 0}, true, "\r\n"},
      {std::nullopt, {0, 0}, false, "\x1b[H"},
      {std::nullopt, {3, 3}, false, "\x1b[4;4H"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(motion(xterm(), c.from, c.pending_wrap, c.to).size(), c.want.size())
        << c.to.row << "," << c.to.col << " from " << (c.from ? std::to_string(c.from->row) : "?");
  }
}

TEST(Look, OnlyWhatShows) {
  const auto cell = [](char32_t glyph, std::int32_t fg, std::int32_t bg, bool reverse = false) {
    Cell c{glyph, Pen{}};
    c.pen.fg = fg;
    c.pen.bg = bg;
    c.pen.reverse = reverse;
    return c;
  };
  EXPECT_EQ(look_of(cell(U'X', 0, 0)), look_of(cell(U' ', 7, 0)));        // a shadow
  EXPECT_EQ(look_of(cell(U'X', 4, 7, true)), look_of(cell(U'X', 7, 4)));  // reverse swaps
  EXPECT_NE(
      look_of(cell(U' ', kDefaultColour, kDefaultColour, true)),  // the default colours differ
      look_of(cell(U' ', kDefaultColour, kDefaultColour)));
  EXPECT_NE(look_of(cell(U'X', 1, 4)), look_of(cell(U'X', 2, 4)));
}

TEST(BreakDown, ClassifiesSequences) {
  const ByteBreakdown b =
      break_down("\x1b[9;22H\x1b[34m\x1b[47m Change\x1b[5X\x1b[?25l\x1b[39;49m\x1b(B\x1b[m");
  EXPECT_EQ(b.motion, 7u);
  EXPECT_EQ(b.glyphs, 7u);
  EXPECT_EQ(b.erase, 4u);
  EXPECT_EQ(b.sgr, 5u + 5u + 8u + 3u);
  EXPECT_EQ(b.other, 6u + 3u);
  EXPECT_EQ(b.trailing_reset, 8u + 3u + 3u);  // the reset after the last glyph
  EXPECT_EQ(break_down("é═").glyphs, 5u);
  EXPECT_EQ(break_down("\x1b[2 q\r").other, 5u);
  EXPECT_EQ(break_down("=\x1b[9b").glyphs, 1u + 4u);  // a REP counts with the glyphs it repeats
}

}  // namespace
}  // namespace bench
