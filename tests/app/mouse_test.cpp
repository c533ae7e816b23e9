// The whole program driven by the mouse: every screen takes clicks and wheel steps as
// the keys it already knows, and clicks where nothing stands for a key do nothing.
#include <gtest/gtest.h>

#include "help_file.h"
#include "support/case_names.h"
#include "support/headless_program.h"

namespace key = platform::key;
using Button = platform::MouseEvent::Button;
using Kind = platform::MouseEvent::Kind;
using testing_support::find_on_row;
using testing_support::ProgramFixture;

namespace {

// Main-menu items stand on screen rows 6 to 16, their bars in columns 21 to 50.
constexpr int kViewRow = 6, kStartupRow = 8, kConfigurationRow = 10, kUpdateRow = 12,
              kAboutRow = 14, kQuitRow = 16;
constexpr int kItemCol = 30;

// What a main-menu item opens, and the click that closes it again.
struct ItemCase {
  const char* name;
  int row;
  int title_row;
  const char* title;
  Button closing;  // a click ends a wait; the right button cancels a form
  int bar_after;
};

void PrintTo(const ItemCase& c, std::ostream* os) { *os << c.name; }

class MainMenuClick : public ::testing::TestWithParam<ItemCase> {};

TEST_P(MainMenuClick, OpensTheItemAndTheBarMovesOnAsAfterEnter) {
  const ItemCase& c = GetParam();
  ProgramFixture f;
  f.write("ZEBRUN.BXT", "ZEB %6\r\n");
  f.to_main_menu();
  bool opened = false;
  int bar = -1;
  f.keyboard.click(c.row, kItemCol);
  f.then([&] { opened = find_on_row(f.screen(), c.title_row, c.title) >= 0; });
  f.keyboard.click(3, 3, c.closing);
  f.then([&] { bar = f.bar_row(); });
  f.keyboard.keys({'q', 'n'});
  ASSERT_TRUE(f.run());
  EXPECT_TRUE(opened);
  EXPECT_EQ(bar, c.bar_after);
}

INSTANTIATE_TEST_SUITE_P(
    Items, MainMenuClick,
    ::testing::Values(
        ItemCase{"View", kViewRow, 2, "[ZEB Parameter File]", Button::left, kStartupRow},
        ItemCase{"StartupParameters", kStartupRow, 2, "ZEB Startup Parameters", Button::right,
                 kConfigurationRow},
        ItemCase{"Configuration", kConfigurationRow, 4, "ZEB Configuration Parameters",
                 Button::right, kUpdateRow},
        ItemCase{"Update", kUpdateRow, 11, "Saving Parameter Files", Button::left, kQuitRow},
        ItemCase{"About", kAboutRow, 5, "[Zebquote]", Button::middle, kAboutRow}),
    testing_support::case_name<ItemCase>);

TEST(MainMenuClick, QuitEndsTheProgramThroughTheExitSave) {
  ProgramFixture f;
  f.to_main_menu();
  f.keyboard.click(kQuitRow, kItemCol);
  f.then([&] { EXPECT_EQ(f.row(11, 30, 20), "Save Configuration? "); });
  f.keyboard.key('n');
  ASSERT_TRUE(f.run());
  EXPECT_EQ(f.exit_code, 0);
  EXPECT_FALSE(f.exists("ZEB.CNF"));
}

TEST(MainMenuMouse, ClicksWhereNoItemStandsDoNothingAndTheWheelMovesTheBar) {
  ProgramFixture f;
  f.to_main_menu();
  std::vector<int> rows;
  auto record = [&] { f.then([&] { rows.push_back(f.bar_row()); }); };
  f.keyboard
      .click(20, 2)         // the cyan screen
      .click(2, 38)         // the heading
      .click(4, 30)         // the menu's border
      .click(7, 30)         // between two items
      .click(kViewRow, 51)  // right of the bar
      .click(24, 60);       // the legend bar between its legends
  record();
  f.keyboard.wheel(Kind::wheel_down, 20, 2);
  record();
  f.keyboard.wheel(Kind::wheel_up, 20, 2).wheel(Kind::wheel_up, 20, 2);
  record();
  f.keyboard.keys({key::kEsc, 'n'});
  ASSERT_TRUE(f.run());
  EXPECT_EQ(rows, (std::vector<int>{kViewRow, kStartupRow, kQuitRow}));
}

TEST(MainMenuMouse, TheRightButtonLeavesItAsEscAndAnswersTheQuestionAsEsc) {
  ProgramFixture f;
  f.to_main_menu();
  f.keyboard.click(12, 40, Button::right);
  f.then([&] {
    EXPECT_EQ(f.row(11, 30, 20), "Save Configuration? ");
    EXPECT_EQ(f.row(6, 22, 4), std::string(4, ' '));  // the menu windows are gone
  });
  f.keyboard.click(12, 40);  // a click gives no answer
  f.keyboard.click(12, 40, Button::right);
  ASSERT_TRUE(f.run());
  EXPECT_FALSE(f.exists("ZEB.CNF"));
}

// The configuration form (rows 4-20, columns 8-70) has its fields from column 44:
// USERID on row 6, COMM_PORT on row 12, LOGON on row 18.
constexpr int kFieldCol = 44;
constexpr int kUserIdRow = 6, kCommPortRow = 12, kLogonRow = 18;

TEST(FormMouse, ChoiceListValuesByClickAndClicksOutsideTheListDoNothing) {
  ProgramFixture f;
  f.to_main_menu();
  f.keyboard.click(kConfigurationRow, kItemCol).type("abcdef");
  f.keyboard.click(kLogonRow, kFieldCol + 3);
  f.then([&] { EXPECT_EQ(f.row(19, 57, 12), "Manual Logon"); });  // the list is open
  f.keyboard
      .click(kUserIdRow, kFieldCol)      // the form's field beside the open list
      .wheel(Kind::wheel_down, 18, 60);  // the bar from ZEB Logon to Manual Logon
  f.keyboard.click(19, 72);              // its bar, right of the text
  f.then([&] {
    EXPECT_EQ(f.row(kLogonRow, kFieldCol, 10), "MANUAL    ");
    EXPECT_EQ(find_on_row(f.screen(), 19, "Manual Logon"), -1);  // the list has closed
  });
  f.keyboard.click(kCommPortRow, kFieldCol);
  f.then([&] { EXPECT_EQ(f.row(14, 64, 10), "COM3 - 3E8"); });
  f.keyboard.click(14, 64);
  f.then([&] { EXPECT_EQ(f.row(kCommPortRow, kFieldCol, 10), "3E8       "); });
  f.keyboard.click(24, 70);  // "<F10> -> Accept"
  f.keyboard.keys({'q', 'n'});
  ASSERT_TRUE(f.run());
  EXPECT_EQ(*params::read_param_value(f.program->table(), "LOGON"), "MANUAL              ");
  EXPECT_EQ(*params::read_param_value(f.program->table(), "COMM_PORT"), "3E8                 ");
  EXPECT_EQ(*params::read_param_value(f.program->table(), "USERID"), "ABCDEF              ");
}

TEST(FormMouse, TheRightButtonClosesAChoiceListAndThenTheForm) {
  ProgramFixture f;
  f.to_main_menu();
  f.keyboard.click(kConfigurationRow, kItemCol).type("abcdef").click(kCommPortRow, kFieldCol);
  f.keyboard.click(0, 0, Button::right);
  f.then([&] {
    EXPECT_EQ(find_on_row(f.screen(), 12, "COM1 - 3F8"), -1);
    EXPECT_GE(find_on_row(f.screen(), 4, "ZEB Configuration Parameters"), 0);  // still open
  });
  f.keyboard.click(0, 0, Button::right);
  f.then([&] { EXPECT_EQ(f.bar_row(), kUpdateRow); });
  f.keyboard.keys({'q', 'n'});
  ASSERT_TRUE(f.run());
  EXPECT_EQ(*params::read_param_value(f.program->table(), "USERID"), "");
}

// A blank USERID is refused with a warning, by a click as by Tab; the cursor, hidden
// while the warning shows, comes back on the field's first position.
TEST(FormMouse, AClickIntoAnotherFieldIsRefusedAsTabIs) {
  for (const bool by_click : {false, true}) {
    SCOPED_TRACE(by_click ? "click" : "Tab");
    ProgramFixture f;
    f.to_main_menu();
    f.keyboard.click(kConfigurationRow, kItemCol);
    if (by_click)
      f.keyboard.click(kCommPortRow, kFieldCol + 2);
    else
      f.keyboard.key(key::kTab);
    bool warned = false, cursor_in_box = true;
    f.then([&] {
      warned = find_on_row(f.screen(), 9, "[Warning!!!]") >= 0;
      cursor_in_box = f.screen().cursor.visible;
    });
    f.keyboard.click(12, 40);
    platform::Cursor after;
    f.then([&] { after = f.screen().cursor; });
    f.keyboard.keys({key::kEsc, 'q', 'n'});
    ASSERT_TRUE(f.run());
    EXPECT_TRUE(warned);
    EXPECT_FALSE(cursor_in_box);
    EXPECT_TRUE(after.visible);
    EXPECT_EQ(after.row, kUserIdRow);
    EXPECT_EQ(after.col, kFieldCol);
  }
}

TEST(FormMouse, TheLegendBarClicksAreF1EscAndF10InBothForms) {
  ProgramFixture f;
  f.write("VIROZAZ.HLP", helpgen::encode_help_file({{13, "Path", {{"Prodigy path help"}}}}));
  f.to_main_menu();
  f.keyboard.click(kStartupRow, kItemCol).click(24, 4);  // "<F1> -> Help"
  f.then([&] { EXPECT_EQ(f.row(4, 9, 17), "Prodigy path help"); });
  f.keyboard.key(key::kEsc).type("x").click(24, 70);  // "<F10 - Accept>"
  f.then([&] { EXPECT_EQ(f.bar_row(), kConfigurationRow); });
  f.keyboard.click(kConfigurationRow, kItemCol).type("abc").click(24, 40);  // "<ESC> -> Return"
  f.then([&] { EXPECT_EQ(f.bar_row(), kUpdateRow); });
  f.keyboard.keys({'q', 'n'});
  ASSERT_TRUE(f.run());
  EXPECT_EQ(*params::read_param_value(f.program->table(), "PRODIGY_PATH"),
            "X" + std::string(34, ' '));
  EXPECT_EQ(*params::read_param_value(f.program->table(), "USERID"), "");
}

TEST(HelpMouse, CrossReferenceByClickWheelPagingAndTheRightButtonCloses) {
  ProgramFixture f;
  f.write("VIROZAZ.HLP", helpgen::encode_help_file({{1, "View", {{"See ^Keys^ here"}}},
                                                    {0, "Keys", {{"keys 1"}, {"keys 2"}}}}));
  f.to_main_menu();
  f.keyboard.click(24, 5);  // help on the View item
  f.keyboard.click(4, 14);  // "Keys"
  f.then([&] { EXPECT_EQ(f.row(4, 9, 6), "keys 1"); });
  f.keyboard.wheel(Kind::wheel_down, 12, 40);
  f.then([&] { EXPECT_EQ(f.row(4, 9, 6), "keys 2"); });
  f.keyboard.click(21, 66);  // "PgUp" in the prompt
  f.then([&] { EXPECT_EQ(f.row(4, 9, 6), "keys 1"); });
  f.keyboard.click(12, 40, Button::right);
  f.then([&] {
    EXPECT_EQ(find_on_row(f.screen(), 3, "[ Help ]"), -1);
    EXPECT_EQ(f.bar_row(), kViewRow);
  });
  f.keyboard.keys({key::kEsc, 'n'});
  ASSERT_TRUE(f.run());
}

TEST(WaitMouse, TheRightButtonEndsEveryWaitAsEscDoes) {
  ProgramFixture f;
  f.keyboard.click(0, 0, Button::right);  // the welcome screen
  f.then([&] { EXPECT_EQ(f.row(9, 34, 12), "[Warning!!!]"); });
  f.keyboard.click(0, 0, Button::right);  // the not-found warning
  f.then([&] { EXPECT_EQ(f.bar_row(), kViewRow); });
  f.keyboard.keys({key::kEsc, 'n'});
  ASSERT_TRUE(f.run());
}

}  // namespace
