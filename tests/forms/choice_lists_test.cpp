// The port and logon-type lists, opened by moving into COMM_PORT and LOGON of the
// configuration form (USERID holds a valid ID so the cursor may leave it).
#include "forms/choice_lists.h"

#include <gtest/gtest.h>

#include "forms/parameter_forms.h"
#include "forms_fixture.h"
#include "support/case_names.h"
#include "support/screen_grid.h"

namespace key = platform::key;
using forms_testing::FormsFixture;
using forms_testing::padded;
using testing_support::attr_run;
using testing_support::ch;
using testing_support::Grid;
using testing_support::kCursorHidden;
using testing_support::row_text;
using testing_support::shows;

namespace {

// Rows and columns count from 0, so the bottom screen row is 24.
constexpr int kPortRow = 12;  // screen rows of the two fields
constexpr int kLogonRow = 18;
// Both fields are 20 columns wide, 44 to 63. The open lists overlap their right-hand part: the
// port window starts at column 60 and the logon window at 50.
constexpr int kFieldCol = 44;

// Keys and probes are queued first and only play back inside run(), each probe seeing the screen
// at its place in the script. Locals that a probe captures by reference must therefore outlive
// run(), and their values are checked after it.
struct ChoiceLists : FormsFixture {
  ChoiceLists() { set(params::key::kUserId, "ABC123"); }
  // Blocks until the queued keys leave the form, so each script here ends in Esc (cancel) or F10
  // (accept). An open list takes the first Esc for itself; cancelling from there needs two.
  void run() { forms::configuration_form(boxes, table); }
  // Into COMM_PORT by Tab from PASSWD; into LOGON by Shift-Tab from USERID.
  void open_port_list() { keyboard.key(key::kTab).key(key::kTab); }
  // Shift-Tab on the first field wraps round to the last one, which is LOGON.
  void open_logon_list() { keyboard.key(key::kShiftTab); }
  // The screen row of the selection bar, looked for in `col`.
  int bar_row(int col) {
    // `col` has to lie within the item text, not the window margin: 63 for the port list (60 + 3)
    // and 56 for the logon list (50 + 6). The result is -1 when no row has the bar's attribute
    // there.
    const auto s = screen();
    for (int r = 0; r < platform::TextScreen::kRows; ++r)
      if (s.at(r, col).attr == 0x71) return r;
    return -1;
  }
};

TEST(PortList, WindowItemsBarAndHotKeyLetters) {
  ChoiceLists f;
  f.open_port_list();
  // No title, no shadow (column 79 and the form's row below stay as they were); the
  // items from interior row 1, the bar on COM1, the digits after COM the hot keys.
  const Grid list = Grid(10, 60)
                        .text({
                            "╔═════════════════╗",
                            "║                 ║",
                            "║   COM1 - 3F8    ║",
                            "║   COM2 - 2F8    ║",
                            "║   COM3 - 3E8    ║",
                            "║   COM4 - 2E8    ║",
                            "║                 ║",
                            "╚═════════════════╝",
                        })
                        .attrs({
                            "wwwwwwwwwwwwwwwwwwwg",
                            "wwwwwwwwwwwwwwwwwwwg",
                            "wwwbbbbbbbbbbbbwwwwg",
                            "wwwnnnnknnnnnnnwwwwg",
                            "wwwnnnnknnnnnnnwwwwg",
                            "wwwnnnnknnnnnnnwwwwg",
                            "wwwwwwwwwwwwwwwwwwwg",
                            "wwwwwwwwwwwwwwwwwwwg",
                            "ffffiiiiiiissggggggg",
                        })
                        .legend({{'w', 0x1F},
                                 {'n', 0x17},
                                 {'k', 0x1E},
                                 {'b', 0x71},
                                 {'g', 0x07},
                                 {'f', 0x31},
                                 {'i', 0x13},
                                 {'s', 0x00}})
                        .cursor(kCursorHidden);
  // The grid's ninth attribute row is screen row 18. Its four 'f' cells are columns 60 to 63, the
  // tail of the LOGON field, which must keep its colour just under the window's bottom border on
  // row 17.
  f.keyboard.probe([&] {
    EXPECT_TRUE(shows(f.screen(), list));
    EXPECT_EQ(f.help.current(), 0);
    ASSERT_EQ(f.help.size(), 1);
    EXPECT_EQ(f.help.entry(0), 9);  // F1 here falls back to the field's page
  });
  // Cell (11, 75) lies inside the window, so a blank in 0x07 shows that the form's background came
  // back. Closing also takes the field's page off the help stack and makes it current again.
  f.keyboard.key(key::kEsc).probe([&] {
    const auto s = f.screen();
    EXPECT_EQ(s.at(11, 75), (platform::Cell{' ', 0x07}));  // closed
    EXPECT_TRUE(s.cursor.visible);
    EXPECT_EQ(s.cursor.row, kPortRow);
    EXPECT_EQ(s.cursor.col, kFieldCol);
    EXPECT_EQ(f.help.current(), 9);
    EXPECT_EQ(f.help.size(), 0);
  });
  // With the list gone, this second Esc cancels the form, and the port must still be blank in the
  // table.
  f.keyboard.key(key::kEsc);
  f.run();
  EXPECT_EQ(f.value(params::key::kCommPort), "");
}

TEST(LogonList, LiesOverTheKeyLegendBarWhileOpen) {
  ChoiceLists f;
  f.open_logon_list();
  // Its bottom border on row 24; the bar on ZEB, the logon values' hot keys: the A of
  // Autologon, the Z of ZEB, the M of Manual.
  const Grid list = Grid(15, 50)
                        .text({
                            "╔═══════════════════════════╗",
                            "║                           ║",
                            "║      Prodigy Autologon    ║",
                            "║      ZEB Logon            ║",
                            "║      Manual Logon         ║",
                            "║                           ║",
                            "║                           ║",
                            "║                           ║",
                            "║                           ║",
                            "╚═══════════════════════════╝",
                        })
                        .attrs({
                            "wwwwwwwwwwwwwwwwwwwwwwwwwwwww",
                            "wwwwwwwwwwwwwwwwwwwwwwwwwwwww",
                            "wwwwwwnnnnnnnnnknnnnnnnnwwwww",
                            "wwwwwwbbbbbbbbbbbbbbbbbbwwwww",
                            "wwwwwwnknnnnnnnnnnnnnnnnwwwww",
                            "wwwwwwwwwwwwwwwwwwwwwwwwwwwww",
                            "wwwwwwwwwwwwwwwwwwwwwwwwwwwww",
                            "wwwwwwwwwwwwwwwwwwwwwwwwwwwww",
                            "wwwwwwwwwwwwwwwwwwwwwwwwwwwww",
                            "wwwwwwwwwwwwwwwwwwwwwwwwwwwww",
                        })
                        .legend({{'w', 0x1F}, {'n', 0x17}, {'k', 0x1E}, {'b', 0x71}});
  // The bar starts on ZEB because that is the fixture's stored LOGON value. The bar's colour also
  // covers the hot-key letter, so the Z is not highlighted while its row is selected.
  f.keyboard.probe([&] {
    const auto s = f.screen();
    EXPECT_TRUE(shows(s, list));
    EXPECT_EQ(row_text(s, 24, 0, 13), " <F1> -> Help");  // the rest of the bar shows
    EXPECT_EQ(f.help.entry(0), 12);
  });
  f.keyboard.key(key::kEsc).probe([&] {
    // Columns 63 to 77 of row 24 were under the window's bottom border, so this text shows that
    // the covered part of the legend was restored.
    EXPECT_EQ(row_text(f.screen(), 24, 63, 15), "<F10> -> Accept");
    EXPECT_EQ(f.screen().at(24, 50).attr, 0x1F);
  });
  f.keyboard.key(key::kEsc);
  f.run();
}

// `value` is stored before the form runs; `want_row` is the screen row of the bar when the list
// opens, 17 to 19 for the logon list and 12 to 15 for the port list.
struct InitialCase {
  const char* name;
  bool logon;
  std::string value;
  int want_row;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type; failure messages then show the case name.
void PrintTo(const InitialCase& c, std::ostream* os) { *os << c.name; }

class InitialBar : public ::testing::TestWithParam<InitialCase> {};

TEST_P(InitialBar, FollowsTheStoredValueWithCase) {
  const InitialCase& c = GetParam();
  ChoiceLists f;
  f.set(c.logon ? params::key::kLogon : params::key::kCommPort, c.value);
  c.logon ? f.open_logon_list() : f.open_port_list();
  // Stays -1 if the probe never runs or finds no bar, which matches no expected row.
  int row = -1;
  f.keyboard.probe([&] { row = f.bar_row(c.logon ? 56 : 63); }).key(key::kEsc).key(key::kEsc);
  f.run();
  EXPECT_EQ(row, c.want_row);
}

// Trailing padding is ignored in the match but letter case is not. A value that matches nothing
// puts the bar on the last logon item (row 19) but on the first port item (row 12): "2e8" gives
// 12, where "2E8" gives 15.
INSTANTIATE_TEST_SUITE_P(
    Values, InitialBar,
    ::testing::Values(
        InitialCase{"Prodigy", true, "PRODIGY", 17},
        InitialCase{"ProdigyPadded", true, padded("PRODIGY", 20), 17},
        InitialCase{"Zeb", true, "ZEB", 18}, InitialCase{"Manual", true, "MANUAL", 19},
        InitialCase{"LowerCaseZeb", true, "zeb", 19},
        InitialCase{"LowerCaseProdigy", true, "prodigy", 19},
        InitialCase{"BlankLogon", true, "", 19}, InitialCase{"Com1", false, "3F8", 12},
        InitialCase{"Com2", false, "2F8", 13}, InitialCase{"Com3", false, "3E8", 14},
        InitialCase{"Com4", false, "2E8", 15}, InitialCase{"LowerCaseHex", false, "2e8", 12},
        InitialCase{"OtherAddress", false, "378", 12}, InitialCase{"BlankPort", false, "", 12}),
    testing_support::case_name<InitialCase>);

// `key` is pressed while the list is open; `want` is written without the padding that the table
// and the field add up to 20 characters.
struct PickCase {
  const char* name;
  bool logon;
  platform::KeyCode key;
  std::string want;
};

void PrintTo(const PickCase& c, std::ostream* os) { *os << c.name; }

class Pick : public ::testing::TestWithParam<PickCase> {};

// The pick is in the table at once, shown in the field, and kept by a later cancel.
TEST_P(Pick, WritesTheTableAtOnceAndSurvivesCancel) {
  const PickCase& c = GetParam();
  ChoiceLists f;
  const auto param = c.logon ? params::key::kLogon : params::key::kCommPort;
  const int row = c.logon ? kLogonRow : kPortRow;
  c.logon ? f.open_logon_list() : f.open_port_list();
  f.keyboard.key(c.key).probe([&] {
    const auto s = f.screen();
    // The padding makes a write visible even when the pick equals the stored value: ZEB starts out
    // unpadded in the table and is 20 characters long after a pick.
    EXPECT_EQ(f.value(param), padded(c.want, 20));
    EXPECT_EQ(row_text(s, row, kFieldCol, 20), padded(c.want, 20));
    EXPECT_TRUE(attr_run(s, row, kFieldCol, kFieldCol + 19, 0x31));
    EXPECT_TRUE(s.cursor.visible);
  });
  // One Esc is enough here, since the pick has already closed the list; it cancels the form.
  f.keyboard.key(key::kEsc);
  f.run();
  EXPECT_EQ(f.value(param), padded(c.want, 20));
}

// Letter hot keys work in either case. Enter takes the item under the bar, which is ZEB without
// any arrow key.
INSTANTIATE_TEST_SUITE_P(Keys, Pick,
                         ::testing::Values(PickCase{"LowerA", true, ch('a'), "PRODIGY"},
                                           PickCase{"UpperA", true, ch('A'), "PRODIGY"},
                                           PickCase{"LowerZ", true, ch('z'), "ZEB"},
                                           PickCase{"LowerM", true, ch('m'), "MANUAL"},
                                           PickCase{"UpperM", true, ch('M'), "MANUAL"},
                                           PickCase{"EnterOnInitialBar", true, key::kEnter, "ZEB"},
                                           PickCase{"One", false, ch('1'), "3F8"},
                                           PickCase{"Two", false, ch('2'), "2F8"},
                                           PickCase{"Three", false, ch('3'), "3E8"},
                                           PickCase{"Four", false, ch('4'), "2E8"}),
                         testing_support::case_name<PickCase>);

// Accept writes the form's edit copy to the table, so a pick has to update that copy too;
// otherwise the old blank port would overwrite 2E8. The parameterized suite registers as
// Keys/Pick, so this plain Pick suite does not clash with it.
TEST(Pick, ArrowsThenEnterAndTheEditCopyGoesBackOnAccept) {
  ChoiceLists f;
  f.open_port_list();
  f.keyboard.key(key::kUp).key(key::kLeft).key(key::kEnter);  // wraps to COM4; Left: nothing
  f.keyboard.key(key::kF10);
  f.run();
  EXPECT_EQ(f.value(params::key::kCommPort), padded("2E8", 20));
}

TEST(LogonList, AfterAPickTypingReplacesTheValueAsInAnyEntry) {
  ChoiceLists f;
  f.open_logon_list();
  // The hot key picks MANUAL and closes the list, leaving the cursor in the field at column 44 + 6
  // = 50.
  f.keyboard.type("m").probe([&] {
    const auto c = f.screen().cursor;
    EXPECT_EQ(c.row, kLogonRow);
    EXPECT_EQ(c.col, kFieldCol + 6);  // just after MANUAL
  });
  // The first typed letter clears MANUAL instead of adding to it, and the entry turns the letters
  // into capitals, hence ZEB.
  f.keyboard.type("zeb").key(key::kF10);
  f.run();
  EXPECT_EQ(f.value(params::key::kLogon), padded("ZEB", 20));
}

TEST(LogonList, OpensOnTheStoredValueNotTheTypedText) {
  ChoiceLists f;
  f.open_logon_list();
  // Esc closes the list without a pick, so "manual" goes only into the edit copy. Tab then wraps
  // to USERID, and Shift-Tab enters LOGON again. A list that followed the typed text would open on
  // row 19.
  f.keyboard.key(key::kEsc).type("manual").key(key::kTab);
  f.open_logon_list();
  int row = -1;
  f.keyboard.probe([&] { row = f.bar_row(56); }).key(key::kEsc).key(key::kEsc);
  f.run();
  EXPECT_EQ(row, 18);  // ZEB, as stored
  // Still unpadded, so neither the typing nor the cancel wrote to the table.
  EXPECT_EQ(f.value(params::key::kLogon), "ZEB");
}

TEST(PortList, OpensEachTimeTheFieldIsEnteredEvenBackwards) {
  ChoiceLists f;
  int opened = 0;
  // 0xC9 is the window's top left corner, at row 10, column 60; each probe adds 1 if the list is
  // open at that moment.
  auto count = [&] { opened += f.screen().at(10, 60).ch == 0xC9; };
  f.open_port_list();
  // Leaves forwards and comes back with Shift-Tab; the next line leaves backwards and comes back
  // with Tab. With the first entry that makes three openings.
  f.keyboard.probe(count).key(key::kEsc).key(key::kTab).key(key::kShiftTab);
  f.keyboard.probe(count).key(key::kEsc).key(key::kShiftTab).key(key::kTab);
  f.keyboard.probe(count).key(key::kEsc).key(key::kF10);  // no list during accept
  f.run();
  EXPECT_EQ(opened, 3);
  // Every scripted key was read, the final F10 included.
  EXPECT_TRUE(f.keyboard.exhausted());
}

// A damaged ZEB.CNF can take the LOGON line away: the field is empty, the list still
// works on the field, and nothing is written for the missing key.
TEST(LogonList, MissingParameterShowsEmptyAndWritesNothing) {
  ChoiceLists f;
  // Renaming the key makes the lookup of LOGON fail while the line itself stays, so any stray
  // write to it would show up below.
  f.table.set_line(3, "LOGIN = ZEB");
  f.open_logon_list();
  int row = -1;
  f.keyboard.probe([&] { row = f.bar_row(56); }).type("z").probe([&] {
    EXPECT_EQ(row_text(f.screen(), kLogonRow, kFieldCol, 20), padded("ZEB", 20));
  });
  f.keyboard.key(key::kF10);
  f.run();
  // The same row as for a blank logon value.
  EXPECT_EQ(row, 19);
  EXPECT_EQ(f.table.line(3), "LOGIN = ZEB");
  EXPECT_EQ(f.value(params::key::kUserId), padded("ABC123", 20));
}

}  // namespace
