/*
 * Tests the grid comparison against one small drawn box. The untouched box must match its full
 * grid, and then single changes to a copy must each fail with a message that points at the change.
 * The last tests cover what a grid leaves unchecked and grids that are themselves faulty.
 */
#include "support/screen_grid.h"

#include <gtest/gtest.h>

namespace testing_support {
namespace {

// A box drawn at rows 2 to 4, columns 3 to 8, as a window of the kit leaves it.
platform::TextScreen boxed() {
  platform::TextScreen s;
  // The bytes are code page 437 box drawing. "\xB3" is a literal of its own because a and b are
  // hex digits and would be read as part of the escape.
  const std::string rows[] = {"\xDA\xC4\xC4\xC4\xC4\xBF", std::string("\xB3") + "ab  \xB3",
                              "\xC0\xC4\xC4\xC4\xC4\xD9"};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 6; ++c) s.at(2 + r, 3 + c) = {static_cast<std::uint8_t>(rows[r][c]), 0x1F};
  // The cell of the letter a, which makes it the single 'b' in the second attribute row of kBox.
  s.at(3, 4).attr = 0x1E;
  s.cursor = {3, 6, true, platform::CursorShape::underline};
  return s;
}

const Grid kBox = Grid(2, 3)
                      .text({
                          "┌────┐",
                          "│ab  │",
                          "└────┘",
                      })
                      .attrs({
                          "aaaaaa",
                          "abaaaa",
                          "aaaaaa",
                      })
                      .legend({{'a', 0x1F}, {'b', 0x1E}})
                      .cursor(cursor_at(3, 6));

TEST(ScreenGrid, TheScreenAsDrawnMatches) { EXPECT_TRUE(shows(boxed(), kBox)); }

TEST(ScreenGrid, EachKindOfDifferenceFailsAndIsShown) {
  struct Case {
    const char* name;
    void (*change)(platform::TextScreen&);
    // Rows that differ are marked ">" and carry their screen row, so the grid's second row appears
    // as 3.
    const char* shown;  // part of the message
  } cases[] = {
      {"a character", [](platform::TextScreen& s) { s.at(3, 5).ch = 'x'; },
       ">   3 expected |│ab  │|\n        actual |│ax  │|"},
      {"a border glyph", [](platform::TextScreen& s) { s.at(2, 3).ch = 0xC9; },
       "first at row 2, column 3"},
      {"an attribute of the legend", [](platform::TextScreen& s) { s.at(4, 8).attr = 0x1E; },
       ">   4 expected |aaaaaa|\n        actual |aaaaab|"},
      {"an attribute outside the legend", [](platform::TextScreen& s) { s.at(2, 4).attr = 0x07; },
       "(2, 4) has attribute 0x07"},
      {"the cursor's place", [](platform::TextScreen& s) { s.cursor.col = 7; },
       "cursor: expected shown at (3, 6), actual shown at (3, 7)"},
      {"the cursor hidden", [](platform::TextScreen& s) { s.cursor.visible = false; },
       "actual hidden at (3, 6)"},
  };
  for (const Case& c : cases) {
    // A fresh box for each case, so that one change can't cause the failure expected of the next.
    platform::TextScreen s = boxed();
    c.change(s);
    const ::testing::AssertionResult result = shows(s, kBox);
    EXPECT_FALSE(result) << c.name;
    EXPECT_NE(std::string(result.message()).find(c.shown), std::string::npos) << c.name << ":\n"
                                                                              << result.message();
  }
}

TEST(ScreenGrid, OnlyWhatTheGridHoldsIsCompared) {
  platform::TextScreen s = boxed();
  // The text of row 3 ends at column 5 and its attributes at column 6, where the last two are
  // blanks and so unchecked.
  s.at(3, 7) = {'z', 0x70};  // neither text nor attribute written there
  s.cursor.visible = false;  // no cursor in the grid
  EXPECT_TRUE(shows(s, Grid(2, 3)
                           .text({"┌────┐", "│ab"})
                           .attrs({"", "ab  ", "aaaaaa"})
                           .legend({{'a', 0x1F}, {'b', 0x1E}})));
  // The box's cursor still stands at (3, 6), but a hidden cursor is compared by visibility alone.
  EXPECT_TRUE(shows(s, Grid(3, 3).cursor(kCursorHidden)));
}

TEST(ScreenGrid, AGridThatCannotBeReadFails) {
  const platform::TextScreen s = boxed();
  // No cell counts as differing here; the letter missing from the legend is enough to fail, even
  // though the cell's attribute 0x1F is in it.
  const auto unknown_letter = shows(s, Grid(2, 3).attrs({"c"}).legend({{'a', 0x1F}}));
  EXPECT_FALSE(unknown_letter);
  EXPECT_NE(std::string(unknown_letter.message()).find("'c' is not in the legend"),
            std::string::npos);
  // Three blanks from column 78 reach 78, 79 and 80, and the last is past the right edge.
  const auto outside = shows(s, Grid(24, 78).text({"   "}));
  EXPECT_FALSE(outside);
  EXPECT_NE(std::string(outside.message()).find("(24, 80), outside the screen"), std::string::npos);
}

}  // namespace
}  // namespace testing_support
