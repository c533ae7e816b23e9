/*
 * Opens windows over a base screen, composes the two into one text screen and compares its cells,
 * attributes and cursor with what is expected. Titles, shadows, scrolling and the text cursor
 * belong to the active window, which is the one last opened or activated. Closing it activates the
 * window below, and with none left the active number is 0. Title placement and centring are plain
 * calculations and are tested with no window open.
 */
#include "kit/windows.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>

#include "kit/output.h"
#include "support/screen_grid.h"

using kit::Rect;
using kit::TitlePos;
using testing_support::Grid;
using testing_support::shows;

namespace {

platform::TextScreen composed(const kit::Windows& ws) {
  platform::TextScreen s;
  ws.compose(s);
  return s;
}

TEST(TitlePlacement, CentredAndRightAligned) {
  struct Case {
    int width;
    const char* title;
    TitlePos pos;
    int offset;
    const char* shown;
  };
  // A centred title starts at half the free width, rounded down: 59 columns less 20 characters
  // leave 39, so the offset is 19. A right-aligned one stops a column short of the end, as 69 - 9
  // - 1 = 59 shows, unless the gap is as small as 2, which is used as it is. A title longer than
  // the width is cut and starts at 0.
  const Case cases[] = {
      {38, "[Warning!!!]", TitlePos::centred, 13, "[Warning!!!]"},  // message box
      {69, "[VIROZAZ]", TitlePos::right, 59, "[VIROZAZ]"},          // welcome window
      {69, "[Zebquote]", TitlePos::right, 58, "[Zebquote]"},
      {59, "[ZEB Parameter File]", TitlePos::centred, 19, "[ZEB Parameter File]"},
      {62, "[ Help ]", TitlePos::centred, 27, "[ Help ]"},
      {5, "ABCD", TitlePos::centred, 0, "ABCD"},      // W - 2 not greater than L
      {5, "ABCDEFG", TitlePos::centred, 0, "ABCDE"},  // cut to the width
      {5, "ABCDE", TitlePos::right, 0, "ABCDE"},      // L not less than W
      {6, "ABCD", TitlePos::right, 2, "ABCD"},        // R = 2 is kept
  };
  for (const Case& c : cases) {
    const auto p = kit::place_title(c.width, c.title, c.pos);
    EXPECT_EQ(p.offset, c.offset) << c.title << " in " << c.width;
    EXPECT_EQ(p.text, c.shown) << c.title << " in " << c.width;
  }
}

TEST(Centring, KeepsTheSizeAndCentresOnTheScreen) {
  // The results fit a screen of 25 rows by 80 columns. This box has 7 rows and 40 columns, so it
  // starts at (25 - 7) / 2 = 9 and (80 - 40) / 2 = 20. An odd remainder rounds down: the form's 63
  // columns leave 17, so its left edge is 8. Centring in one direction leaves the other
  // coordinates as given.
  const Rect box = kit::centred(kit::kCentreBoth, {0, 0, 6, 39});
  EXPECT_EQ(box.top, 9);
  EXPECT_EQ(box.bottom, 15);
  EXPECT_EQ(box.left, 20);
  EXPECT_EQ(box.right, 59);
  const Rect form = kit::centred(kit::kCentreBoth, {2, 8, 18, 70});
  EXPECT_EQ(form.top, 4);
  EXPECT_EQ(form.bottom, 20);
  EXPECT_EQ(form.left, 8);
  EXPECT_EQ(form.right, 70);
  const Rect only_rows = kit::centred(kit::kCentreVertical, {0, 3, 20, 63});
  EXPECT_EQ(only_rows.top, 2);
  EXPECT_EQ(only_rows.left, 3);
}

TEST(Windows, BorderTitleAndClosingGiveTheScreenBack) {
  kit::Windows ws(true);
  ws.base().fill({' ', 0x37});
  // Taken before a window is open, as the picture that must come back once the window has been
  // closed.
  const auto before = composed(ws);
  ws.open({9, 20, 15, 59}, kit::kBorderSingle, 0x1F, 0x1F);
  // The title's offset counts from the first column inside the corner. The 38 interior columns and
  // 12 characters give 13, so the title begins at screen column 20 + 1 + 13 = 34, and its
  // attribute changes those 12 border cells only.
  ws.set_title("[Warning!!!]", TitlePos::centred, 0x1E);
  const Grid box = Grid(9, 20)
                       .text({
                           "┌─────────────[Warning!!!]─────────────┐",
                           "│                                      │",
                           "│                                      │",
                           "│                                      │",
                           "│                                      │",
                           "│                                      │",
                           "└──────────────────────────────────────┘",
                       })
                       .attrs({
                           "aaaaaaaaaaaaaabbbbbbbbbbbbaaaaaaaaaaaaaa",
                           "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
                           "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
                           "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
                           "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
                           "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
                           "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
                       })
                       .legend({{'a', 0x1F}, {'b', 0x1E}});
  EXPECT_TRUE(shows(composed(ws), box));
  ws.close();
  EXPECT_EQ(ws.active(), 0);
  EXPECT_EQ(composed(ws), before);
}

TEST(Windows, DropShadowDarkensTwoColumnsAndOneRowKeepingCharactersAndBlink) {
  kit::Windows ws(true);
  ws.base().fill({'x', 0xB7});  // blinking attribute underneath
  ws.open({5, 5, 20, 75}, kit::kBorderSingle, 0x1F, 0x1F);
  ws.add_shadow(0x00);
  const auto s = composed(ws);
  // The shadow keeps bit 0x80 of the cell underneath and takes the other bits from its own
  // attribute: 0xB7 under a shadow of 0x00 becomes 0x80. The character x stays, so only the
  // attribute grids can show where the shadow lies.
  const std::map<char, std::uint8_t> legend = {{'w', 0x1F}, {'c', 0xB7}, {'s', 0x80}};
  // The window's right border (column 75), then the two columns of shadow; the top
  // row casts none.
  const Grid right = Grid(5, 75)
                         .text({
                             "┐xxx",
                             "│xxx",
                             "│xxx",
                             "│xxx",
                             "│xxx",
                             "│xxx",
                             "│xxx",
                             "│xxx",
                             "│xxx",
                             "│xxx",
                             "│xxx",
                             "│xxx",
                             "│xxx",
                             "│xxx",
                             "│xxx",
                             "┘xxx",
                             "xxxx",
                         })
                         .attrs({
                             "wccc",
                             "wssc",
                             "wssc",
                             "wssc",
                             "wssc",
                             "wssc",
                             "wssc",
                             "wssc",
                             "wssc",
                             "wssc",
                             "wssc",
                             "wssc",
                             "wssc",
                             "wssc",
                             "wssc",
                             "wssc",
                             "sssc",
                         })
                         .legend(legend);
  // The row below, shadowed from two columns right of the window's left edge.
  const Grid below =
      Grid(21, 5)
          .text({"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"})
          .attrs({"ccsssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssc"})
          .legend(legend);
  EXPECT_TRUE(shows(s, right));
  EXPECT_TRUE(shows(s, below));
}

TEST(Windows, ActivateBringsToTheFrontAndClosingActivatesTheOneBelow) {
  kit::Windows ws(true);
  // The two windows cover the same cells, so the attribute of the corner cell tells which is in
  // front. Later close acts on the active window, which is then a and not the one opened last, and
  // the number of a closed window is refused by activate.
  const int a = ws.open({0, 0, 4, 9}, kit::kBorderNone, 0x11, 0x11);
  const int b = ws.open({0, 0, 4, 9}, kit::kBorderNone, 0x22, 0x22);
  EXPECT_EQ(composed(ws).at(0, 0).attr, 0x22);
  ASSERT_TRUE(ws.activate(a));
  EXPECT_EQ(ws.active(), a);
  EXPECT_EQ(composed(ws).at(0, 0).attr, 0x11);
  ws.close();
  EXPECT_EQ(ws.active(), b);
  EXPECT_FALSE(ws.activate(a));
}

TEST(Windows, WindowAtIsTheTopMostHolderOfTheCellBorderIncluded) {
  kit::Windows ws(true);
  EXPECT_EQ(ws.window_at(0, 0), 0);
  // The windows share rows 5 to 10 and columns 20 to 30. The cell (6, 25) therefore belongs to
  // whichever is in front: high at first, and low once it has been activated.
  const int low = ws.open({2, 2, 10, 30}, kit::kBorderSingle, 0x1F, 0x1F);
  const int high = ws.open({5, 20, 12, 40}, kit::kBorderDouble, 0x13, 0x13);
  ws.add_shadow(0x00);
  EXPECT_EQ(ws.window_at(2, 2), low);     // a border corner
  EXPECT_EQ(ws.window_at(6, 25), high);   // where both lie
  EXPECT_EQ(ws.window_at(12, 40), high);  // the bottom-right corner
  EXPECT_EQ(ws.window_at(13, 30), 0);     // under the shadow lies the base
  EXPECT_EQ(ws.window_at(1, 2), 0);
  ws.activate(low);
  EXPECT_EQ(ws.window_at(6, 25), low);
}

TEST(Windows, ScrollingMovesTheInteriorUpAndLeavesTheBorder) {
  kit::Windows ws(true);
  // The first attribute colours the border and the second the text inside, so the expected grid
  // can tell the two apart.
  ws.open({0, 0, 4, 5}, kit::kBorderSingle, 0x1F, 0x1E);  // 3 rows of 4 columns
  kit::put_text(ws, "aaaa");
  // A row of four characters leaves the cursor past the last column. Placing it outright starts
  // each row at column 0 without relying on the wrap.
  kit::go_to(ws, 1, 0);
  kit::put_text(ws, "bbbb");
  kit::go_to(ws, 2, 0);
  kit::put_text(ws, "cccc");
  // Changed after the rows were written in 0x1E, so that the blank row brought in by the scroll
  // differs from the rows that moved up.
  ws.win().text_attr = 0x2A;
  ws.win().scroll_up();
  // The rows keep their attribute as they move up; the new last row is blank in the
  // window's text attribute.
  const Grid scrolled = Grid(0, 0)
                            .text({
                                "┌────┐",
                                "│bbbb│",
                                "│cccc│",
                                "│    │",
                                "└────┘",
                            })
                            .attrs({
                                "",
                                "feeeef",
                                "feeeef",
                                "fkkkkf",
                            })
                            .legend({{'f', 0x1F}, {'e', 0x1E}, {'k', 0x2A}});
  EXPECT_TRUE(shows(composed(ws), scrolled));
}

TEST(Windows, CursorStandsAtTheActiveWindowsTextCursorEvenWhenHidden) {
  kit::Windows ws(true);
  ws.open({9, 20, 15, 59}, kit::kBorderSingle, 0x1F, 0x1F);
  // Positions count from inside the border, so the cursor is expected on screen row 9 + 1 + 2 = 12
  // and column 20 + 1 + 19 = 40. The position is reported even while the cursor is hidden, and a
  // shape set during that time must still hold when it is shown again.
  kit::go_to(ws, 2, 19);
  ws.hide_cursor();
  ws.set_cursor_shape(platform::CursorShape::block);
  auto s = composed(ws);
  EXPECT_EQ(s.cursor.row, 12);
  EXPECT_EQ(s.cursor.col, 40);
  EXPECT_FALSE(s.cursor.visible);
  ws.show_cursor();
  s = composed(ws);
  EXPECT_TRUE(s.cursor.visible);
  EXPECT_EQ(s.cursor.shape, platform::CursorShape::block);
}

}  // namespace
