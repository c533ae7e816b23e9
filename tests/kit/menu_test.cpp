/*
 * Runs menus on scripted keys and mouse events and checks the tag that read returns, or 0 when Esc
 * or the right button ends it. Input is queued before read is called; probes queued between the
 * events look at the screen or the help category while the menu is still running. Choosing an item
 * without an action ends read with its tag, whereas an item with an action runs it and the menu
 * stays open. Apart from the four-way test, the tests start from the same three items, frame and
 * look, so screen rows and tags follow from an item's index.
 */
#include "kit/menu.h"

#include <gtest/gtest.h>

#include "support/case_names.h"
#include "support/kit_fixture.h"
#include "support/screen_grid.h"

namespace key = platform::key;
using testing_support::Grid;
using testing_support::KitFixture;
using testing_support::shows;

namespace {

// Item i stands on interior row 2i with tag 10 + i and help category i + 1, so Gamma has row 4,
// tag 12 and category 3. With a log, each action appends its item's text; the actions keep the
// pointer, so the log must outlive the menu.
std::vector<kit::MenuItem> three_items(std::vector<std::string>* log = nullptr) {
  std::vector<kit::MenuItem> items;
  const char* texts[] = {"Alpha", "Beta", "Gamma"};
  for (int i = 0; i < 3; ++i) {
    kit::MenuItem it;
    it.row = i * 2;
    it.col = 1;
    it.text = texts[i];
    it.hot_key = texts[i][0];
    it.tag = 10 + i;
    it.help = static_cast<help::Category>(i + 1);
    if (log) it.action = [log, t = it.text] { log->push_back(t); };
    items.push_back(it);
  }
  return items;
}

kit::MenuLook look(int initial) {
  kit::MenuLook l;
  l.initial_tag = initial;
  l.bar_width = 10;
  return l;
}

kit::MenuFrame frame() {
  kit::MenuFrame f;
  f.rect = {2, 2, 9, 20};
  return f;
}

TEST(Menu, BarItemsHotKeyLetterAndMovementWithWrap) {
  KitFixture f;
  kit::Menu menu(frame(), three_items(), look(10));
  std::vector<int> bar_rows;
  // Finds the selection bar by its attribute in the first bar column, and gives -1 if no row from
  // 3 to 8 shows it.
  auto bar_row = [&] {
    const auto s = f.screen();
    for (int r = 3; r <= 8; ++r)
      if (s.at(r, 4).attr == 0x71) return r;
    return -1;
  };
  // The bars of the items from column 4, the first under the selection bar; the others
  // show their hot-key letter.
  const Grid items = Grid(3, 4)
                         .text({
                             " Alpha    ",
                             "",
                             " Beta     ",
                             "",
                             " Gamma    ",
                         })
                         .attrs({
                             "bbbbbbbbbb",
                             "",
                             "thtttttttt",
                             "",
                             "thtttttttt",
                         })
                         .legend({{'b', 0x71}, {'t', 0x17}, {'h', 0x1E}});
  f.keyboard.probe([&] {
    EXPECT_TRUE(shows(f.screen(), items));
    bar_rows.push_back(bar_row());
  });
  // Each probe is queued behind its key and so sees the bar after that move. Up wraps from Alpha
  // to Gamma on row 7, Down wraps back to 3, End goes to 7, Left changes nothing here and Home
  // returns to 3.
  f.keyboard.key(key::kUp).probe([&] { bar_rows.push_back(bar_row()); });
  f.keyboard.key(key::kDown).probe([&] { bar_rows.push_back(bar_row()); });
  f.keyboard.key(key::kEnd).probe([&] { bar_rows.push_back(bar_row()); });
  f.keyboard.key(key::kLeft).probe([&] { bar_rows.push_back(bar_row()); });
  f.keyboard.key(key::kHome).probe([&] { bar_rows.push_back(bar_row()); });
  f.keyboard.key(key::kEsc);
  EXPECT_EQ(menu.read(f.kit), 0);
  EXPECT_EQ(bar_rows, (std::vector<int>{3, 7, 3, 7, 7, 3}));
  EXPECT_EQ(f.kit.windows.active(), 0);  // its window is closed again
}

TEST(Menu, HotKeysInEitherCaseChooseAtOnce) {
  for (char typed : {'g', 'G'}) {
    KitFixture f;
    kit::Menu menu(frame(), three_items(), look(10));
    // No Enter follows: the letter alone has to find Gamma and end read.
    f.keyboard.key(platform::key::for_char(typed));
    EXPECT_EQ(menu.read(f.kit), 12) << typed;
  }
}

TEST(Menu, ActionsRunInsideWithTheHelpCategorySavedAndNameTheNextItem) {
  KitFixture f;
  std::vector<std::string> log;
  auto items = three_items(&log);
  help::Category seen_in_action = -1;
  // Takes the place of Alpha's logging action. It leaves the help category at 99 and names tag 12,
  // so the menu must set the category again itself and move the bar to Gamma.
  items[0].action = [&] {
    log.push_back("Alpha");
    seen_in_action = f.help.current();
    f.help.set_current(99);
    f.kit.name_next_item(12);
  };
  kit::Menu menu(frame(), items, look(10));
  help::Category after = -1;
  f.keyboard.key(key::kEnter).probe([&] { after = f.help.current(); });
  // This Enter runs Gamma's action, which adds the second log entry. The 'x' is no item's hot key
  // and adds nothing, and Esc ends read with 0.
  f.keyboard.key(key::kEnter).key('x').key(key::kEsc);
  EXPECT_EQ(menu.read(f.kit), 0);
  EXPECT_EQ(log, (std::vector<std::string>{"Alpha", "Gamma"}));
  EXPECT_EQ(seen_in_action, 1);
  EXPECT_EQ(after, 3);  // the bar moved to Gamma, whose category is current
  EXPECT_EQ(f.help.size(), 0);
}

using Button = platform::MouseEvent::Button;
using Kind = platform::MouseEvent::Kind;

// The frame's window: rows 2-9, columns 2-20, so interior row r is screen row 3 + r and
// an item's bar (column 1, 10 wide) covers screen columns 4 to 13.
struct MouseCase {
  const char* name;
  int row;
  int col;
  int chosen;  // the tag read returns; 0 when the click chose nothing (ESC then ends it)
};

void PrintTo(const MouseCase& c, std::ostream* os) { *os << c.name; }

class MenuClick : public ::testing::TestWithParam<MouseCase> {};

TEST_P(MenuClick, ChoosesTheItemUnderItsBarOnly) {
  const MouseCase& c = GetParam();
  KitFixture f;
  kit::Menu menu(frame(), three_items(), look(10));
  f.keyboard.click(c.row, c.col).key(key::kEsc);
  EXPECT_EQ(menu.read(f.kit), c.chosen);
  // A click that chooses an item ends read with the Esc still queued, while a miss leaves the menu
  // running until it takes the Esc.
  EXPECT_EQ(f.keyboard.exhausted(), c.chosen == 0);
}

// Gamma shows both edges of a bar: its interior row 4 is screen row 7, where column 13 is the last
// cell that chooses it and columns 14 and 3 lie just outside.
INSTANTIATE_TEST_SUITE_P(
    Cells, MenuClick,
    ::testing::Values(MouseCase{"FirstCellOfTheBar", 3, 4, 10}, MouseCase{"OnTheText", 5, 6, 11},
                      MouseCase{"BlankEndOfTheBar", 7, 13, 12},
                      MouseCase{"RightOfTheBar", 7, 14, 0}, MouseCase{"LeftOfTheBar", 7, 3, 0},
                      MouseCase{"RowBetweenItems", 4, 6, 0}, MouseCase{"Border", 2, 6, 0},
                      MouseCase{"OutsideTheWindow", 12, 6, 0}, MouseCase{"ScreenCorner", 0, 0, 0}),
    testing_support::case_name<MouseCase>);

TEST(Menu, AClickMovesTheBarAndRunsTheActionWithItsCategory) {
  KitFixture f;
  std::vector<std::string> log;
  auto items = three_items(&log);
  help::Category seen = -1;
  items[2].action = [&] { seen = f.help.current(); };
  kit::Menu menu(frame(), items, look(10));
  int bar_row = -1;
  // Beta has an action, so the click on row 5 does not end read and the probe can still find the
  // bar.
  f.keyboard.click(5, 8).probe([&] {
    for (int r = 3; r <= 8; ++r)
      if (f.screen().at(r, 4).attr == 0x71) bar_row = r;
  });
  f.keyboard.click(7, 4).key(key::kEsc);
  EXPECT_EQ(menu.read(f.kit), 0);
  EXPECT_EQ(log, (std::vector<std::string>{"Beta"}));
  EXPECT_EQ(bar_row, 5);  // the bar stays on the item chosen
  EXPECT_EQ(seen, 3);
}

TEST(Menu, TheWheelMovesTheBarAsUpAndDownDoWrappingRound) {
  KitFixture f;
  kit::Menu menu(frame(), three_items(), look(10));
  f.keyboard
      .wheel(Kind::wheel_up, 20, 70)  // anywhere on the screen
      .wheel(Kind::wheel_down, 5, 5)
      .wheel(Kind::wheel_down, 5, 5)
      .key(key::kEnter);
  EXPECT_EQ(menu.read(f.kit), 11);  // up from Alpha to Gamma, then down twice
}

TEST(Menu, TheRightButtonLeavesAsEscAndTheMiddleDoesNothing) {
  KitFixture f;
  kit::Menu menu(frame(), three_items(), look(10));
  f.keyboard.click(5, 6, Button::middle).click(20, 70, Button::right);
  EXPECT_EQ(menu.read(f.kit), 0);
  // The middle click accounts for the first two events and the right button's press for the third,
  // so read does not wait for the release.
  EXPECT_EQ(f.keyboard.keys_read(), 3);  // left on the right button's press
  EXPECT_EQ(f.kit.windows.active(), 0);
}

TEST(Menu, AClickWhereAnotherWindowCoversTheMenuDoesNothing) {
  KitFixture f;
  kit::Menu menu(frame(), three_items(), look(10));
  // A window opened over the running menu covers the bar of Beta.
  f.keyboard.probe([&] { f.kit.windows.open({4, 0, 6, 30}, kit::kBorderNone, 0x70, 0x70); });
  // The click falls on Beta's bar, but the window opened by the probe holds rows 4 to 6 there.
  // Only the Esc may end read, hence the check that the script is used up.
  f.keyboard.click(5, 6).key(key::kEsc);
  EXPECT_EQ(menu.read(f.kit), 0);
  EXPECT_TRUE(f.keyboard.exhausted());
}

TEST(Menu, FourWayMovementAlongRowsAndColumns) {
  KitFixture f;
  f.kit.windows.open({0, 0, 10, 40}, kit::kBorderSingle, 0x4F, 0x4F);
  std::vector<kit::MenuItem> items;
  const int pos[][2] = {{0, 0}, {0, 20}, {2, 0}, {2, 20}};
  for (int i = 0; i < 4; ++i)
    items.push_back({pos[i][0], pos[i][1], "ref" + std::to_string(i), 'r', 12345 + i, {}, 0});
  kit::MenuLook l;
  l.initial_tag = 12345;
  l.movement = kit::MenuMovement::four_way;
  l.bar_width = 0;
  l.text_pos = 0;
  l.hot_keys = false;
  kit::MenuFrame fr;
  fr.overlay = true;
  kit::Menu menu(fr, items, l);
  // From ref0 the bar goes right to ref1, down to ref3, left to ref2, and down again to ref0. With
  // hot_keys off, the 'r' chooses nothing although the items carry it as their hot key.
  f.keyboard.keys({key::kRight, key::kDown, key::kLeft, key::kDown, 'r', key::kEnter});
  EXPECT_EQ(menu.read(f.kit), 12345);  // right, down, left, down (wraps to row 0)
  // The overlay menu draws in the window already open, and must leave that window's text cursor
  // where it stood.
  EXPECT_EQ(f.kit.windows.win().row, 0);
  EXPECT_EQ(f.kit.windows.win().col, 0);
}

}  // namespace
