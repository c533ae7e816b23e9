// The mouse on the built program in a real terminal emulator: a click, a wheel step or
// the right button is a key the screen under it knows, and a click where nothing
// stands for a key does nothing.
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <string>
#include <vector>

#include "e2e/demo_tree.h"
#include "e2e/program_screens.h"
#include "support/case_names.h"

namespace e2e_mouse {
namespace {

using e2e::bar_row;
using e2e::DemoTree;
using e2e::kWhite;
using e2e::MouseReporting;
using e2e::quit_without_saving;
using e2e::screen_text;
using e2e::send_esc;
using e2e::shows;
using e2e::Terminal;
using e2e::to_main_menu;
namespace fs = std::filesystem;
namespace keys = e2e::keys;
using namespace std::chrono_literals;

// Main-menu items: screen rows 6 to 16, bars in columns 21 to 50.
constexpr int kViewRow = 6, kStartupRow = 8, kConfigurationRow = 10, kUpdateRow = 12,
              kAboutRow = 14, kQuitRow = 16;
constexpr int kBarFirstCol = 21, kBarLastCol = 50;
constexpr int kLegendRow = 24;

// Button numbers of the harness (libvterm): 1 left, 2 middle, 3 right.
constexpr int kLeft = 1, kMiddle = 2, kRight = 3;

// An SGR report as the terminal writes it: button code, then 1-based column and row;
// M a press (or a wheel step or a motion), m a release.
std::string sgr(int code, int row, int col, bool press = true) {
  return "\x1b[<" + std::to_string(code) + ";" + std::to_string(col + 1) + ";" +
         std::to_string(row + 1) + (press ? "M" : "m");
}
constexpr int kSgrLeft = 0, kSgrRight = 2, kSgrLeftDrag = 32, kSgrWheelUp = 64, kSgrWheelDown = 65;

void wheel(Terminal& t, int code, int row, int col) { t.send(sgr(code, row, col)); }

// A legacy report: ESC [ M, then button, column and row, each 32 + its number (the
// column and row from 1).
std::string x10(int button, int row, int col) {
  return std::string("\x1b[M") + static_cast<char>(32 + button) + static_cast<char>(33 + col) +
         static_cast<char>(33 + row);
}

bool bar_on(Terminal& t, int row) {
  const bool there = t.wait_until([&] { return bar_row(t) == row; });
  t.settle(100ms);
  if (!there)
    ADD_FAILURE() << "the bar is on row " << bar_row(t) << ", not " << row << ":\n"
                  << screen_text(t);
  return there;
}

bool nowhere(const Terminal& t, std::string_view text) {
  for (int r = 0; r < t.rows(); ++r)
    if (t.row_text(r).find(text) != std::string::npos) return false;
  return true;
}

// Waits until no row shows the text.
bool gone(Terminal& t, std::string_view text) {
  const bool away = t.wait_until([&] { return nowhere(t, text); });
  t.settle(100ms);
  if (!away) ADD_FAILURE() << "\"" << text << "\" still shows:\n" << screen_text(t);
  return away;
}

// The cell where an ASCII text stands on the screen, as a user finds it; {-1, -1}
// when nowhere.
std::pair<int, int> place_of(const Terminal& t, std::string_view text, int from_row = 0) {
  const int length = static_cast<int>(text.size());
  for (int r = from_row; r < t.rows(); ++r)
    for (int c = 0; c + length <= t.cols(); ++c)
      if (t.text(r, c, length) == text) return {r, c};
  return {-1, -1};
}

// Everything a user could tell apart: the rows, the bar, the cursor.
struct Picture {
  std::vector<std::string> rows;
  int bar = -1;
  int cursor_row = -1, cursor_col = -1;
  bool cursor_visible = false;
};

Picture picture(const Terminal& t) {
  Picture p;
  for (int r = 0; r < t.rows(); ++r) p.rows.push_back(t.row_text(r));
  p.bar = bar_row(t, (t.rows() - 25) / 2, (t.cols() - 80) / 2);
  const e2e::CursorInfo c = t.cursor();
  p.cursor_visible = c.visible;
  if (c.visible) {
    p.cursor_row = c.row;
    p.cursor_col = c.col;
  }
  return p;
}

void expect_unchanged(Terminal& t, const Picture& before, std::string_view what) {
  t.settle(200ms);
  const Picture now = picture(t);
  EXPECT_EQ(now.bar, before.bar) << what;
  EXPECT_EQ(now.cursor_visible, before.cursor_visible) << what;
  EXPECT_EQ(now.cursor_row, before.cursor_row) << what;
  EXPECT_EQ(now.cursor_col, before.cursor_col) << what;
  for (std::size_t r = 0; r < before.rows.size(); ++r)
    EXPECT_EQ(now.rows[r], before.rows[r]) << what << ", row " << r;
}

bool cursor_at(Terminal& t, int row, int col) {
  const bool there = t.wait_until([&] {
    const e2e::CursorInfo c = t.cursor();
    return c.visible && c.row == row && c.col == col;
  });
  if (!there) {
    const e2e::CursorInfo c = t.cursor();
    ADD_FAILURE() << "the cursor is at " << c.row << "," << c.col << (c.visible ? "" : " (hidden)")
                  << ", not " << row << "," << col << ":\n"
                  << screen_text(t);
  }
  return there;
}

// The view's line of a parameter, from its key to its last non-blank character:
// "USERID = KXYZ12".
std::string view_line(Terminal& t, std::string_view key) {
  t.send("v");
  if (!shows(t, 2, "[ZEB Parameter File]")) return {};
  std::string line;
  for (int r = 3; r <= 17; ++r)
    if (t.text(r, 10, static_cast<int>(key.size()) + 1) == std::string(key) + " ") {
      line = t.text(r, 10, 59);
      line.erase(line.find_last_not_of(' ') + 1);
    }
  t.send("x");
  gone(t, "[ZEB Parameter File]");
  return line;
}

// --- The main menu ---

// What a main-menu item opens, how the test closes it, and where the bar then stands.
struct ItemCase {
  std::string name;
  int row;
  int col;  // of the click, anywhere on the item's bar
  int shown_row;
  std::string shown;
  int closing_button;  // a click ends a wait; the right button cancels a form
  int bar_after;
  bool asks_at_quit;  // false after the update, which saved everything
};

void PrintTo(const ItemCase& c, std::ostream* os) { *os << c.name; }

class MouseMainMenu : public ::testing::TestWithParam<ItemCase> {};

TEST_P(MouseMainMenu, OpensTheItemAndTheBarMovesOnAsAfterEnter) {
  const ItemCase& c = GetParam();
  DemoTree demo;
  Terminal t(demo.options());
  to_main_menu(t);
  t.click(c.row, c.col);
  ASSERT_TRUE(shows(t, c.shown_row, c.shown));
  t.click(3, 3, c.closing_button);
  ASSERT_TRUE(gone(t, c.shown));
  EXPECT_TRUE(bar_on(t, c.bar_after));
  EXPECT_TRUE(shows(t, 3, "MAIN CONFIGURATION MENU"));
  if (c.asks_at_quit) {
    quit_without_saving(t);
  } else {
    t.send("q");
    EXPECT_EQ(t.wait_exit(), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Items, MouseMainMenu,
    ::testing::Values(ItemCase{"View", kViewRow, kBarFirstCol, 2, "[ZEB Parameter File]", kLeft,
                               kStartupRow, true},
                      ItemCase{"StartupParameters", kStartupRow, kBarLastCol, 2,
                               "ZEB Startup Parameters", kRight, kConfigurationRow, true},
                      ItemCase{"Configuration", kConfigurationRow, 30, 4,
                               "ZEB Configuration Parameters", kRight, kUpdateRow, true},
                      ItemCase{"Update", kUpdateRow, kBarLastCol, 11, "Saving Parameter Files",
                               kLeft, kQuitRow, false},
                      ItemCase{"About", kAboutRow, kBarFirstCol, 5, "[Zebquote]", kMiddle,
                               kAboutRow, true}),
    testing_support::case_name<ItemCase>);

TEST(MouseMainMenu, QuitAsksTheSaveQuestionAndEnds) {
  DemoTree demo;
  Terminal t(demo.options());
  to_main_menu(t);
  t.click(kQuitRow, 40);
  ASSERT_TRUE(shows(t, 11, "Save Configuration?"));
  EXPECT_EQ(t.text(6, 22, 4), "View") << "Quit asks with the menu still on the screen";
  t.send("n");
  EXPECT_EQ(t.wait_exit(), 0);
  EXPECT_TRUE(t.restored());
  EXPECT_FALSE(fs::exists(demo.zeb() / "ZEB.CNF"));
}

// The welcome screen and the discovery's box each end at a click, as at a key.
TEST(MouseMainMenu, ClicksTakeTheStartToTheMenu) {
  DemoTree demo;
  Terminal t(demo.options());
  ASSERT_TRUE(shows(t, 7, "Zebquote Utility"));
  t.click(12, 40);
  ASSERT_TRUE(shows(t, 10, "Auto Configuration"));
  t.click(0, 0, kMiddle);
  ASSERT_TRUE(shows(t, 3, "MAIN CONFIGURATION MENU"));
  EXPECT_TRUE(bar_on(t, kViewRow));
  quit_without_saving(t);
}

TEST(MouseMainMenu, TheWheelMovesTheBarOneItemAStepAndWrapsAround) {
  DemoTree demo;
  Terminal t(demo.options());
  to_main_menu(t);
  wheel(t, kSgrWheelDown, 20, 2);  // anywhere: the wheel is Up and Down
  EXPECT_TRUE(bar_on(t, kStartupRow));
  wheel(t, kSgrWheelDown, kAboutRow, 30);
  EXPECT_TRUE(bar_on(t, kConfigurationRow));
  wheel(t, kSgrWheelUp, 0, 0);
  wheel(t, kSgrWheelUp, 0, 0);
  wheel(t, kSgrWheelUp, 0, 0);
  EXPECT_TRUE(bar_on(t, kQuitRow));
  EXPECT_TRUE(shows(t, 3, "MAIN CONFIGURATION MENU")) << "a wheel step chooses nothing";
  quit_without_saving(t);
}

// --- Choice lists ---

struct ListCase {
  std::string name;
  int field_row;  // on the screen
  int item_row;   // of the value in the open list
  int item_col;   // where it is clicked
  std::string item;
  std::string hot_key;  // chooses it instead of the click, when given
  std::string shown;    // the field's first ten columns after the choice
  std::string key;
  std::string line;  // the view's line afterwards
};

void PrintTo(const ListCase& c, std::ostream* os) { *os << c.name; }

class MouseChoiceList : public ::testing::TestWithParam<ListCase> {};

// The configuration form (rows 4 to 20) has its fields from screen column 44.
constexpr int kFormFieldCol = 44;
constexpr int kUserIdRow = 6, kPasswdRow = 8, kCommPortRow = 12, kLogonRow = 18;

// A click opens the list; the value chosen in it, by a click or by its hot key, shows
// in the field, and the cursor then stands where the field was clicked, whatever
// clicks the open list took or ignored meanwhile.
TEST_P(MouseChoiceList, TheChosenValueShowsInTheFieldAndTheCursorWhereClicked) {
  const ListCase& c = GetParam();
  DemoTree demo;
  Terminal t(demo.options());
  to_main_menu(t);
  t.click(kConfigurationRow, 30);
  ASSERT_TRUE(shows(t, 4, "ZEB Configuration Parameters"));
  t.click(c.field_row, kFormFieldCol + 1);
  ASSERT_TRUE(shows(t, c.item_row, c.item));
  const Picture open = picture(t);
  t.click(kUserIdRow, kFormFieldCol);  // the form's field beside the open list
  t.click(c.item_row - 5, 5);          // the cyan screen
  expect_unchanged(t, open, "clicks outside the open list");
  if (c.hot_key.empty())
    t.click(c.item_row, c.item_col);
  else
    t.send(c.hot_key);
  ASSERT_TRUE(gone(t, c.item));
  EXPECT_EQ(t.text(c.field_row, kFormFieldCol, 10), c.shown);
  EXPECT_TRUE(cursor_at(t, c.field_row, kFormFieldCol + 1))
      << "the cursor goes to the clicked column";
  t.send(keys::kF10);
  ASSERT_TRUE(bar_on(t, kUpdateRow));
  EXPECT_EQ(view_line(t, c.key), c.line);
  quit_without_saving(t);
}

// The port list's items stand on rows 12 to 15 with their bars in columns 63 to 74,
// the logon list's on rows 17 to 19 in columns 56 to 73.
INSTANTIATE_TEST_SUITE_P(
    Lists, MouseChoiceList,
    ::testing::Values(ListCase{"CommPort", kCommPortRow, 15, 74, "COM4 - 2E8", "", "2E8       ",
                               "COMM_PORT", "COMM_PORT = 2E8"},
                      ListCase{"Logon", kLogonRow, 19, 57, "Manual Logon", "", "MANUAL    ",
                               "LOGON", "LOGON = MANUAL"},
                      ListCase{"CommPortByHotKey", kCommPortRow, 15, 74, "COM4 - 2E8", "4",
                               "2E8       ", "COMM_PORT", "COMM_PORT = 2E8"},
                      ListCase{"LogonByHotKey", kLogonRow, 19, 57, "Manual Logon", "m",
                               "MANUAL    ", "LOGON", "LOGON = MANUAL"}),
    testing_support::case_name<ListCase>);

TEST(MouseChoiceList, TheWheelMovesTheBarAndTheRightButtonLeavesTheValue) {
  DemoTree demo;
  Terminal t(demo.options());
  to_main_menu(t);
  t.send("z");
  ASSERT_TRUE(shows(t, 4, "ZEB Configuration Parameters"));
  t.click(kCommPortRow, kFormFieldCol);
  ASSERT_TRUE(shows(t, 13, "COM2 - 2F8"));
  const auto under_bar = [&](int row) { return t.cell(row, 64).bg == kWhite; };
  EXPECT_TRUE(under_bar(13)) << "the bar starts on the stored value";
  wheel(t, kSgrWheelDown, 13, 64);
  wheel(t, kSgrWheelDown, 13, 64);
  EXPECT_TRUE(t.wait_until([&] { return under_bar(15); })) << screen_text(t);
  wheel(t, kSgrWheelUp, 13, 64);
  EXPECT_TRUE(t.wait_until([&] { return under_bar(14); })) << screen_text(t);
  t.click(0, 0, kRight);
  ASSERT_TRUE(gone(t, "COM3 - 3E8"));
  EXPECT_EQ(t.text(kCommPortRow, kFormFieldCol, 10), "2F8       ");
  EXPECT_TRUE(shows(t, 4, "ZEB Configuration Parameters")) << "the form stays";
  EXPECT_TRUE(cursor_at(t, kCommPortRow, kFormFieldCol));
  t.send(keys::kEnter);  // the list is no menu any more: Enter moves on
  EXPECT_TRUE(cursor_at(t, 14, kFormFieldCol));
  send_esc(t);
  ASSERT_TRUE(bar_on(t, kUpdateRow));
  EXPECT_EQ(view_line(t, "COMM_PORT"), "COMM_PORT = 2F8");
  quit_without_saving(t);
}

// --- Forms ---

// The startup form (rows 2 to 22) has its fields in columns 34 to 68, PRODIGY_PATH on
// row 4 and every second row after it.
constexpr int kStartupFieldCol = 34, kStartupFieldLastCol = 68;

TEST(MouseForm, AClickGoesToTheFieldAndToTheClickedColumnWithinItsText) {
  struct Click {
    const char* what;
    int row, col;
    int cursor_row, cursor_col;  // afterwards
    int button = kLeft;
  };
  // ZEB_PATH holds C:\ZEB (6 characters), OUTFILE ZEB.OUT (7).
  const Click clicks[] = {
      {"within ZEB_PATH's text", 6, kStartupFieldCol + 3, 6, kStartupFieldCol + 3},
      {"on the form's border", 2, 40, 6, kStartupFieldCol + 3},
      {"on a label", 8, 15, 6, kStartupFieldCol + 3},
      {"between two fields", 7, 40, 6, kStartupFieldCol + 3},
      {"left of a field", 10, kStartupFieldCol - 1, 6, kStartupFieldCol + 3},
      {"right of a field", 10, kStartupFieldLastCol + 1, 6, kStartupFieldCol + 3},
      {"outside the form", 23, 40, 6, kStartupFieldCol + 3},
      {"OUTFILE's last column: just after its text", 10, kStartupFieldLastCol, 10,
       kStartupFieldCol + 7},
      {"OUTFILE's first column", 10, kStartupFieldCol, 10, kStartupFieldCol},
      {"the middle button", 12, kStartupFieldCol, 10, kStartupFieldCol, kMiddle},
  };
  DemoTree demo;
  Terminal t(demo.options());
  to_main_menu(t);
  t.send("s");
  ASSERT_TRUE(shows(t, 2, "ZEB Startup Parameters"));
  ASSERT_TRUE(cursor_at(t, 4, kStartupFieldCol));
  for (const Click& c : clicks) {
    SCOPED_TRACE(c.what);
    t.click(c.row, c.col, c.button);
    t.settle();
    EXPECT_TRUE(cursor_at(t, c.cursor_row, c.cursor_col));
  }
  t.click(6, kStartupFieldCol + 20);  // past ZEB_PATH's text: just after it
  EXPECT_TRUE(cursor_at(t, 6, kStartupFieldCol + 6));
  t.send("Q");
  t.click(6, kStartupFieldCol + 3);
  t.send("x");
  EXPECT_TRUE(t.wait_until([&] { return t.text(6, kStartupFieldCol, 8) == "C:\\XEBQ "; }))
      << screen_text(t);
  t.send(keys::kF10);
  ASSERT_TRUE(bar_on(t, kConfigurationRow));
  EXPECT_EQ(view_line(t, "ZEB_PATH"), "ZEB_PATH = C:\\XEBQ");
  quit_without_saving(t);
}

TEST(MouseForm, TheWheelMovesToTheNextAndThePreviousField) {
  DemoTree demo;
  Terminal t(demo.options());
  to_main_menu(t);
  t.send("s");
  ASSERT_TRUE(shows(t, 2, "ZEB Startup Parameters"));
  wheel(t, kSgrWheelDown, 0, 0);
  EXPECT_TRUE(cursor_at(t, 6, kStartupFieldCol));
  wheel(t, kSgrWheelDown, 0, 0);
  EXPECT_TRUE(cursor_at(t, 8, kStartupFieldCol));
  wheel(t, kSgrWheelUp, 0, 0);
  wheel(t, kSgrWheelUp, 0, 0);
  wheel(t, kSgrWheelUp, 0, 0);  // before the first field comes the last
  EXPECT_TRUE(cursor_at(t, 20, kStartupFieldCol));
  EXPECT_TRUE(shows(t, 2, "ZEB Startup Parameters"));
  send_esc(t);
  ASSERT_TRUE(bar_on(t, kConfigurationRow));
  quit_without_saving(t);
}

// A blank USERID refuses to be left: a click into another field gives the warning
// that Tab gives, the cursor hidden while it shows, and keeps the cursor in USERID.
struct RefusedMove {
  std::string name;
  std::function<void(Terminal&)> move;
};

void PrintTo(const RefusedMove& c, std::ostream* os) { *os << c.name; }

class MouseRefusedField : public ::testing::TestWithParam<RefusedMove> {};

TEST_P(MouseRefusedField, TheWarningOfTabAndTheCursorBackInUserId) {
  DemoTree demo;
  Terminal t(demo.options());
  to_main_menu(t);
  t.send("z");
  ASSERT_TRUE(shows(t, 4, "ZEB Configuration Parameters"));
  t.send("\x15");  // Ctrl-U: the field blanked
  ASSERT_TRUE(t.wait_until([&] { return t.text(kUserIdRow, kFormFieldCol, 6) == "      "; }));
  t.settle();
  const int bells = t.bells();
  GetParam().move(t);
  ASSERT_TRUE(shows(t, 9, "[Warning!!!]"));
  EXPECT_EQ(t.text(9, 34, 12), "[Warning!!!]");
  EXPECT_NE(t.row_text(11).find("Enter 6 character UserID."), std::string::npos) << screen_text(t);
  EXPECT_NE(t.row_text(12).find("See Help Text <F1>"), std::string::npos) << screen_text(t);
  EXPECT_NE(t.row_text(14).find("<Press Any Key to Continue>"), std::string::npos)
      << screen_text(t);
  EXPECT_FALSE(t.cursor().visible) << "no cursor in the box";
  EXPECT_GT(t.bells(), bells) << "a bell rang";
  t.click(12, 40);
  ASSERT_TRUE(gone(t, "[Warning!!!]"));
  EXPECT_TRUE(cursor_at(t, kUserIdRow, kFormFieldCol));
  EXPECT_TRUE(nowhere(t, "COM1 - 3F8")) << "the port list did not open";
  t.send("abcdef");
  t.send(keys::kF10);
  ASSERT_TRUE(bar_on(t, kUpdateRow));
  EXPECT_EQ(view_line(t, "USERID"), "USERID = ABCDEF");
  quit_without_saving(t);
}

INSTANTIATE_TEST_SUITE_P(
    Moves, MouseRefusedField,
    ::testing::Values(
        RefusedMove{"Tab", [](Terminal& term) { term.send(keys::kTab); }},
        RefusedMove{"ClickOnPasswd",
                    [](Terminal& term) { term.click(kPasswdRow, kFormFieldCol + 4); }},
        RefusedMove{"ClickOnCommPort",
                    [](Terminal& term) { term.click(kCommPortRow, kFormFieldCol); }},
        RefusedMove{"WheelDown", [](Terminal& term) { wheel(term, kSgrWheelDown, 10, 40); }}),
    testing_support::case_name<RefusedMove>);

// --- The key legend bar ---

enum class Legend { help, cancel, accept };

struct LegendCase {
  std::string name;
  char item;  // the form's hot key
  int col;    // of the click on the bottom row
  Legend legend;
};

void PrintTo(const LegendCase& c, std::ostream* os) { *os << c.name; }

class MouseLegend : public ::testing::TestWithParam<LegendCase> {};

// Each form's first field is typed over; the legend then shows help, cancels or accepts.
TEST_P(MouseLegend, IsItsKey) {
  const LegendCase& c = GetParam();
  const bool configuration = c.item == 'z';
  DemoTree demo;
  Terminal t(demo.options());
  to_main_menu(t);
  t.send(std::string(1, c.item));
  ASSERT_TRUE(shows(t, configuration ? 4 : 2,
                    configuration ? "ZEB Configuration Parameters" : "ZEB Startup Parameters"));
  EXPECT_EQ(t.text(kLegendRow, configuration ? 63 : 64, configuration ? 15 : 14),
            configuration ? "<F10> -> Accept" : "<F10 - Accept>");
  t.send(configuration ? "abcdef"
                       : "\x15"
                         "d:\\x");
  t.settle();
  t.click(kLegendRow, c.col);
  const int bar_after = configuration ? kUpdateRow : kConfigurationRow;
  const std::string key = configuration ? "USERID" : "PRODIGY_PATH";
  switch (c.legend) {
    case Legend::help:
      ASSERT_TRUE(shows(t, 3, "[ Help ]"));
      EXPECT_NE(t.row_text(4).find(configuration ? "PRODIGY USERID" : "PRODIGY PATH"),
                std::string::npos)
          << screen_text(t);
      send_esc(t);
      ASSERT_TRUE(gone(t, "[ Help ]"));
      EXPECT_TRUE(
          cursor_at(t, configuration ? kUserIdRow : 4,
                    (configuration ? kFormFieldCol : kStartupFieldCol) + (configuration ? 6 : 4)))
          << "the form goes on where it was";
      send_esc(t);
      ASSERT_TRUE(bar_on(t, bar_after));
      EXPECT_EQ(view_line(t, key),
                configuration ? "USERID = KXYZ12" : "PRODIGY_PATH = C:\\PRODIGY");
      break;
    case Legend::cancel:
      ASSERT_TRUE(bar_on(t, bar_after));
      EXPECT_EQ(view_line(t, key),
                configuration ? "USERID = KXYZ12" : "PRODIGY_PATH = C:\\PRODIGY");
      break;
    case Legend::accept:
      ASSERT_TRUE(bar_on(t, bar_after));
      EXPECT_EQ(view_line(t, key), configuration ? "USERID = ABCDEF" : "PRODIGY_PATH = D:\\X");
      break;
  }
  quit_without_saving(t);
}

// Each legend at its first and its last column: " <F1> -> Help" in 1 to 12,
// "<ESC> -> Return" in 32 to 46, "<F10> -> Accept" in 63 to 77, "<F10 - Accept>" in
// 64 to 77.
INSTANTIATE_TEST_SUITE_P(
    BothForms, MouseLegend,
    ::testing::Values(LegendCase{"ConfigurationHelp", 'z', 1, Legend::help},
                      LegendCase{"ConfigurationReturn", 'z', 46, Legend::cancel},
                      LegendCase{"ConfigurationAcceptFirstColumn", 'z', 63, Legend::accept},
                      LegendCase{"ConfigurationAcceptLastColumn", 'z', 77, Legend::accept},
                      LegendCase{"StartupHelp", 's', 12, Legend::help},
                      LegendCase{"StartupReturn", 's', 32, Legend::cancel},
                      LegendCase{"StartupAcceptFirstColumn", 's', 64, Legend::accept},
                      LegendCase{"StartupAcceptLastColumn", 's', 77, Legend::accept}),
    testing_support::case_name<LegendCase>);

TEST(MouseLegend, BesideTheLegendsAClickDoesNothing) {
  DemoTree demo;
  Terminal t(demo.options());
  to_main_menu(t);
  t.send("z");
  ASSERT_TRUE(shows(t, 4, "ZEB Configuration Parameters"));
  const Picture before = picture(t);
  for (const int col : {0, 13, 31, 47, 62, 78, 79}) t.click(kLegendRow, col);
  t.click(kLegendRow, 70, kMiddle);  // only the left button is the legend's key
  expect_unchanged(t, before, "clicks beside the legends");
  send_esc(t);
  ASSERT_TRUE(bar_on(t, kUpdateRow));
  const Picture menu = picture(t);
  t.click(kLegendRow, 70);  // the accept legend went with the form
  t.click(kLegendRow, 47);
  expect_unchanged(t, menu, "clicks beside the menu's legends");
  t.click(kLegendRow, 40);  // the menu's own "<ESC> -> Return"
  ASSERT_TRUE(shows(t, 11, "Save Configuration?"));
  t.send("n");
  EXPECT_EQ(t.wait_exit(), 0);
}

// --- Help ---

TEST(MouseHelp, ACrossReferenceByClickThePagesByWheelAndPromptAndTheRightButtonCloses) {
  DemoTree demo;
  Terminal t(demo.options());
  to_main_menu(t);
  const Picture menu = picture(t);
  t.click(kLegendRow, 5);  // "<F1> -> Help" on View ZEB Parameter File
  ASSERT_TRUE(shows(t, 3, "[ Help ]"));
  ASSERT_TRUE(shows(t, 4, "VIEW ZEB PARAMETER FILE"));
  const auto [ref_row, ref_col] = place_of(t, "Automatic Configuration", 5);
  ASSERT_GE(ref_row, 5) << screen_text(t);
  const Picture page = picture(t);
  t.click(ref_row, ref_col - 3);  // the text before the name: nothing
  t.click(21, 60);                // the prompt's border line: nothing
  expect_unchanged(t, page, "clicks beside a cross-reference and the prompt's words");
  t.click(ref_row, ref_col + 10);
  ASSERT_TRUE(shows(t, 4, "AUTOMATIC CONFIGURATION"));
  EXPECT_EQ(t.text(21, 60, 9), "─────PgDn");

  wheel(t, kSgrWheelDown, 12, 40);
  ASSERT_TRUE(shows(t, 4, "AUTOMATIC CONFIGURATION (continued)"));
  EXPECT_EQ(t.text(21, 60, 9), "PgUp/PgDn");
  t.click(21, 68);  // "PgDn"
  ASSERT_TRUE(t.wait_until([&] { return t.text(21, 60, 9) == "─────PgUp"; })) << screen_text(t);
  t.settle();
  EXPECT_NE(place_of(t, "When no CONFIG.SM is found").first, -1) << screen_text(t);
  const Picture last = picture(t);
  wheel(t, kSgrWheelDown, 12, 40);  // no page after the last
  t.click(21, 60);
  expect_unchanged(t, last, "the wheel down on the last page and a click on the border line");
  t.click(21, 65);  // "PgUp"
  ASSERT_TRUE(t.wait_until([&] { return t.text(21, 60, 9) == "PgUp/PgDn"; })) << screen_text(t);
  t.click(21, 60);  // "PgUp" of "PgUp/PgDn"
  ASSERT_TRUE(t.wait_until([&] { return t.text(21, 60, 9) == "─────PgDn"; })) << screen_text(t);
  t.settle();
  EXPECT_EQ(t.row_text(4).find("AUTOMATIC CONFIGURATION (continued)"), std::string::npos);
  wheel(t, kSgrWheelDown, 12, 40);
  ASSERT_TRUE(t.wait_until([&] { return t.text(21, 60, 9) == "PgUp/PgDn"; })) << screen_text(t);
  wheel(t, kSgrWheelUp, 12, 40);
  ASSERT_TRUE(t.wait_until([&] { return t.text(21, 60, 9) == "─────PgDn"; })) << screen_text(t);
  t.click(12, 40, kRight);
  ASSERT_TRUE(gone(t, "[ Help ]"));
  expect_unchanged(t, menu, "the screen after help");
  quit_without_saving(t);
}

// --- The right button ---

// A screen, the way to it, and what shows once the right button has been Esc there.
struct RightButtonCase {
  std::string name;
  bool with_prodigy;
  std::function<void(Terminal&)> reach;
  int shown_row;
  std::string shown;
  std::function<void(Terminal&)> after;
};

void PrintTo(const RightButtonCase& c, std::ostream* os) { *os << c.name; }

class MouseRightButton : public ::testing::TestWithParam<RightButtonCase> {};

TEST_P(MouseRightButton, IsEsc) {
  const RightButtonCase& c = GetParam();
  DemoTree demo(c.with_prodigy);
  Terminal t(demo.options());
  c.reach(t);
  ASSERT_TRUE(shows(t, c.shown_row, c.shown));
  t.click(12, 40, kRight);
  ASSERT_TRUE(gone(t, c.shown));
  c.after(t);
}

void open_with(Terminal& t, std::string_view key, int row, std::string_view title) {
  to_main_menu(t);
  t.send(key);
  ASSERT_TRUE(shows(t, row, title));
}

void back_in_the_menu(Terminal& t, int bar) {
  EXPECT_TRUE(shows(t, 3, "MAIN CONFIGURATION MENU"));
  EXPECT_TRUE(bar_on(t, bar));
}

INSTANTIATE_TEST_SUITE_P(
    Screens, MouseRightButton,
    ::testing::Values(
        RightButtonCase{"MainMenu", true, [](Terminal& term) { to_main_menu(term); }, 3,
                        "MAIN CONFIGURATION MENU",
                        [](Terminal& term) {
                          EXPECT_TRUE(shows(term, 11, "Save Configuration?"));
                          EXPECT_TRUE(nowhere(term, "View ZEB Parameter File")) << "left, not Quit";
                        }},
        RightButtonCase{"Form", true,
                        [](Terminal& term) {
                          open_with(term, "s", 2, "ZEB Startup Parameters");
                          term.send(
                              "\x15"
                              "d:\\x");  // Ctrl-U, then a new path
                        },
                        2, "ZEB Startup Parameters",
                        [](Terminal& term) {
                          back_in_the_menu(term, kConfigurationRow);
                          EXPECT_EQ(view_line(term, "PRODIGY_PATH"), "PRODIGY_PATH = C:\\PRODIGY")
                              << "cancelled, not accepted";
                        }},
        RightButtonCase{"ChoiceList", true,
                        [](Terminal& term) {
                          open_with(term, "z", 4, "ZEB Configuration Parameters");
                          term.click(kCommPortRow, kFormFieldCol);
                        },
                        13, "COM2 - 2F8",
                        [](Terminal& term) {
                          EXPECT_TRUE(shows(term, 4, "ZEB Configuration Parameters"));
                          EXPECT_TRUE(cursor_at(term, kCommPortRow, kFormFieldCol));
                        }},
        RightButtonCase{
            "View", true, [](Terminal& term) { open_with(term, "v", 2, "[ZEB Parameter File]"); },
            2, "[ZEB Parameter File]", [](Terminal& term) { back_in_the_menu(term, kStartupRow); }},
        RightButtonCase{"AboutBox", true,
                        [](Terminal& term) { open_with(term, "a", 5, "[Zebquote]"); }, 5,
                        "[Zebquote]", [](Terminal& term) { back_in_the_menu(term, kAboutRow); }},
        RightButtonCase{"WarningBox", false,
                        [](Terminal& term) {
                          ASSERT_TRUE(shows(term, 7, "Zebquote Utility"));
                          term.send("x");
                        },
                        9, "[Warning!!!]",
                        [](Terminal& term) { back_in_the_menu(term, kViewRow); }},
        RightButtonCase{"Help", true,
                        [](Terminal& term) {
                          to_main_menu(term);
                          term.send(keys::kF1);
                        },
                        3, "[ Help ]", [](Terminal& term) { back_in_the_menu(term, kViewRow); }}),
    testing_support::case_name<RightButtonCase>);

// The question takes its answer from a key: only the right button, as Esc, answers
// it, and Esc is No.
TEST(MouseRightButton, AtTheSaveQuestionIsNoAndOtherClicksGiveNoAnswer) {
  DemoTree demo;
  Terminal t(demo.options());
  to_main_menu(t);
  t.send("q");
  ASSERT_TRUE(shows(t, 11, "Save Configuration?"));
  const Picture asked = picture(t);
  t.click(12, 40);  // on the <Y>
  t.click(12, 40, kMiddle);
  wheel(t, kSgrWheelDown, 12, 40);
  t.send(sgr(kSgrRight, 12, 40, false));  // a release alone
  expect_unchanged(t, asked, "clicks at the question");
  EXPECT_FALSE(t.wait_exit(0ms).has_value());
  t.click(12, 40, kRight);
  EXPECT_EQ(t.wait_exit(), 0);
  EXPECT_TRUE(t.restored());
  EXPECT_FALSE(fs::exists(demo.zeb() / "ZEB.CNF"));
  EXPECT_FALSE(fs::exists(demo.zeb() / "ZEBRUN.BAT"));
}

// --- Clicks that mean nothing ---

TEST(MouseNowhere, ClicksOnEmptyPlacesReleasesAndDragsLeaveTheMenuAsItWas) {
  struct Report {
    const char* what;
    std::string bytes;
  };
  const Report reports[] = {
      {"the cyan background", sgr(kSgrLeft, 21, 2)},
      {"the heading", sgr(kSgrLeft, 2, 38)},
      {"the heading's second row", sgr(kSgrLeft, 3, 30)},
      {"the menu's top border", sgr(kSgrLeft, 4, 30)},
      {"the menu's left border", sgr(kSgrLeft, kStartupRow, 5)},
      {"the menu's bottom border", sgr(kSgrLeft, 18, 30)},
      {"between two items", sgr(kSgrLeft, 7, 30)},
      {"below the last item", sgr(kSgrLeft, 17, 30)},
      {"left of an item's bar", sgr(kSgrLeft, kStartupRow, kBarFirstCol - 1)},
      {"right of an item's bar", sgr(kSgrLeft, kStartupRow, kBarLastCol + 1)},
      {"the menu's shadow", sgr(kSgrLeft, kStartupRow, 76)},
      {"the legend bar between its legends", sgr(kSgrLeft, kLegendRow, 20)},
      {"the legend bar right of its legends", sgr(kSgrLeft, kLegendRow, 60)},
      {"the middle button on an item", sgr(1, kStartupRow, 30)},
      {"a release without its press on an item", sgr(kSgrLeft, kStartupRow, 30, false)},
      {"a right release without its press", sgr(kSgrRight, kStartupRow, 30, false)},
      {"a drag over an item", sgr(kSgrLeftDrag, kStartupRow, 30)},
  };
  DemoTree demo;
  Terminal t(demo.options());
  to_main_menu(t);
  t.settle();
  const Picture menu = picture(t);
  for (const Report& r : reports) {
    t.send(r.bytes);
    expect_unchanged(t, menu, r.what);
  }
  t.click(kStartupRow, 30);  // still listening
  EXPECT_TRUE(shows(t, 2, "ZEB Startup Parameters"));
}

// In a terminal of 31 rows and 100 columns the screen stands 3 rows down and 10
// columns in; the margin around it takes no clicks, even in line with a legend that
// a click on the screen's edge (or wrapped round from the other edge) would hit.
TEST(MouseNowhere, ClicksInTheMarginOfALargerTerminal) {
  constexpr int kMarginTop = 3, kMarginLeft = 10;
  DemoTree demo;
  e2e::Options o = demo.options();
  o.rows = 31;
  o.cols = 100;
  Terminal t(o);
  ASSERT_TRUE(shows(t, kMarginTop + 7, "Zebquote Utility"));
  t.click(kMarginTop + 12, kMarginLeft + 40);
  ASSERT_TRUE(shows(t, kMarginTop + 10, "Auto Configuration"));
  t.click(kMarginTop + 12, kMarginLeft + 40);
  ASSERT_TRUE(shows(t, kMarginTop + 3, "MAIN CONFIGURATION MENU"));
  ASSERT_EQ(bar_row(t, kMarginTop, kMarginLeft), kViewRow) << screen_text(t);
  const Picture menu = picture(t);
  struct Cell {
    const char* what;
    int row, col;
  };
  const Cell margin[] = {
      {"above \"<F1> -> Help\"", kMarginTop - 1, kMarginLeft + 5},
      {"below the legend \"<F1> -> Help\"", kMarginTop + 25, kMarginLeft + 5},
      {"below the legend \"<ESC> -> Return\"", kMarginTop + 25 + 2, kMarginLeft + 40},
      {"left of an item", kMarginTop + kStartupRow, kMarginLeft - 1},
      {"right of the screen", kMarginTop + kStartupRow, kMarginLeft + 80},
      {"the terminal's corner", 0, 0},
  };
  for (const Cell& c : margin) {
    t.click(c.row, c.col);
    expect_unchanged(t, menu, c.what);
  }
  t.click(kMarginTop + kStartupRow, kMarginLeft + kBarLastCol);
  ASSERT_TRUE(shows(t, kMarginTop + 2, "ZEB Startup Parameters"));
  t.click(kMarginTop + 12, kMarginLeft + 40, kRight);
  ASSERT_TRUE(gone(t, "ZEB Startup Parameters"));
  EXPECT_EQ(bar_row(t, kMarginTop, kMarginLeft), kConfigurationRow) << screen_text(t);
}

// --- MouseEncodings ---

// Terminals without SGR reports send the legacy ones.
TEST(MouseEncodings, LegacyReportsClickTurnTheWheelAndCancel) {
  DemoTree demo;
  Terminal t(demo.options());
  to_main_menu(t);
  t.send(x10(64 + 1, 20, 2));  // wheel down
  EXPECT_TRUE(bar_on(t, kStartupRow));
  t.send(x10(0, kUpdateRow, 30) + x10(3, kUpdateRow, 30));  // press and release
  ASSERT_TRUE(shows(t, 11, "Saving Parameter Files"));
  t.send(x10(2, 12, 40) + x10(3, 12, 40));  // the right button: a key ends the wait
  EXPECT_TRUE(bar_on(t, kQuitRow));
  t.send(x10(0, kStartupRow, kBarFirstCol));
  ASSERT_TRUE(shows(t, 2, "ZEB Startup Parameters"));
  t.send(x10(3, kStartupRow, kBarFirstCol));  // its release does nothing more
  t.send(x10(2, 12, 40));
  ASSERT_TRUE(gone(t, "ZEB Startup Parameters"));
  EXPECT_TRUE(bar_on(t, kConfigurationRow));
}

struct SplitCase {
  std::string name;
  std::string report;
  std::size_t split;
};

void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }

class MouseSplitReport : public ::testing::TestWithParam<SplitCase> {};

// The second part comes well after the first has been read, and well within the Esc
// delay (made long, so that a slow machine cannot make the gap longer than it).
TEST_P(MouseSplitReport, IsOneClick) {
  const SplitCase& c = GetParam();
  DemoTree demo;
  e2e::Options o = demo.options();
  e2e::set_env(o.env, "ESCDELAY", "1000");
  Terminal t(o);
  to_main_menu(t);
  t.settle();
  t.send(c.report.substr(0, c.split));
  t.settle(150ms);
  t.send(c.report.substr(c.split));
  ASSERT_TRUE(shows(t, 2, "ZEB Startup Parameters"));
  EXPECT_EQ(t.text(4, kStartupFieldCol, 11), "C:\\PRODIGY ") << "no part of it typed";
  EXPECT_TRUE(cursor_at(t, 4, kStartupFieldCol));
}

INSTANTIATE_TEST_SUITE_P(
    Reports, MouseSplitReport,
    ::testing::Values(SplitCase{"SgrAfterEsc", sgr(kSgrLeft, kStartupRow, 30), 1},
                      SplitCase{"SgrAfterTheOpening", sgr(kSgrLeft, kStartupRow, 30), 3},
                      SplitCase{"SgrWithinTheColumn", sgr(kSgrLeft, kStartupRow, 30), 6},
                      SplitCase{"SgrBeforeTheFinalByte", sgr(kSgrLeft, kStartupRow, 30), 9},
                      SplitCase{"LegacyAfterTheOpening", x10(0, kStartupRow, 30), 3},
                      SplitCase{"LegacyBeforeTheRow", x10(0, kStartupRow, 30), 5}),
    testing_support::case_name<SplitCase>);

// --- Mouse reporting ---

struct WayOut {
  std::string name;
  std::function<void(Terminal&)> leave;
  int status;
};

void PrintTo(const WayOut& c, std::ostream* os) { *os << c.name; }

class MouseModes : public ::testing::TestWithParam<WayOut> {};

TEST_P(MouseModes, OnFromTheStartAndOffAfterTheEnd) {
  DemoTree demo;
  Terminal t(demo.options());
  ASSERT_TRUE(shows(t, 7, "Zebquote Utility"));
  EXPECT_EQ(t.mouse_reporting(), MouseReporting::drags);
  EXPECT_NE(t.output().find("\x1b[?1006h"), std::string::npos) << "SGR reports asked for";
  to_main_menu(t);
  GetParam().leave(t);
  EXPECT_EQ(t.wait_exit(), GetParam().status);
  EXPECT_EQ(t.mouse_reporting(), MouseReporting::none);
  EXPECT_EQ(t.output().rfind("\x1b[?1006l"), t.output().rfind("\x1b[?1006"))
      << "SGR reports off last";
  EXPECT_TRUE(t.restored());
}

INSTANTIATE_TEST_SUITE_P(
    WaysOut, MouseModes,
    ::testing::Values(WayOut{"QuitByClicks",
                             [](Terminal& term) {
                               term.click(kQuitRow, 30);
                               ASSERT_TRUE(shows(term, 11, "Save Configuration?"));
                               term.click(12, 40, kRight);
                             },
                             0},
                      WayOut{"Sigterm", [](Terminal& term) { term.signal(SIGTERM); },
                             128 + SIGTERM},
                      WayOut{"Sighup", [](Terminal& term) { term.signal(SIGHUP); }, 128 + SIGHUP}),
    testing_support::case_name<WayOut>);

// A suspend gives the terminal back with the mouse off and takes it again with the
// mouse on (without a job-control shell the stop itself cannot happen).
TEST(MouseModes, OffForASuspendAndOnAgainAfterIt) {
  DemoTree demo;
  Terminal t(demo.options());
  to_main_menu(t);
  t.settle();
  const std::size_t before = t.bytes_written();
  t.signal(SIGTSTP);
  ASSERT_TRUE(
      t.wait_until([&] { return t.alternate_screen_exits() == 1 && t.alternate_screen(); }));
  ASSERT_TRUE(shows(t, 3, "MAIN CONFIGURATION MENU"));
  const std::string since = t.output().substr(before);
  const std::size_t off = since.find("\x1b[?1006l");
  ASSERT_NE(off, std::string::npos) << "the mouse was left on";
  EXPECT_NE(since.find("\x1b[?1006h", off), std::string::npos) << "the mouse did not come back";
  EXPECT_EQ(t.mouse_reporting(), MouseReporting::drags);
  t.click(kStartupRow, 30);
  EXPECT_TRUE(shows(t, 2, "ZEB Startup Parameters"));
}

}  // namespace
}  // namespace e2e_mouse
