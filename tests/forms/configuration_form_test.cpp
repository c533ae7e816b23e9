// The configuration parameters form: window rows 4 to 20 and columns 8 to 70, so
// interior row r stands on screen row 5 + r; labels from column 14, fields from 44.
#include <gtest/gtest.h>

#include "forms/parameter_forms.h"
#include "forms_fixture.h"
#include "support/screen_grid.h"

namespace key = platform::key;
using forms_testing::FormsFixture;
using forms_testing::padded;
using testing_support::ch;
using testing_support::cursor_at;
using testing_support::Grid;
using testing_support::row_text;
using testing_support::shows;

namespace {

// The grid below is drawn from column 8 and its fields begin 36 cells in: 8 + 36 = 44.
constexpr int kFieldCol = 44;
// USERID is interior row 1, which puts it on screen row 5 + 1 = 6.
constexpr int kUserIdRow = 6;

// The form takes its keys from the scripted keyboard, so a test queues its keys and probes first
// and calls run() last. The probes run inside that call, while the form is still on the screen.
struct ConfigurationForm : FormsFixture {
  void run() { forms::configuration_form(boxes, table); }
  // Row and column travel as one pair so that a single EXPECT_EQ checks both.
  std::pair<int, int> cursor() {
    const auto c = screen().cursor;
    return {c.row, c.col};
  }
};

TEST(ConfigurationForm, WindowTitleLabelsFieldsLegendAndShadow) {
  ConfigurationForm f;
  f.set(params::key::kPasswd, "HUSH");
  f.set(params::key::kUserId, "abc123");
  // The window with its shadow (two columns right from the second row, one row below
  // from column 10), the labels and the fields, the password masked; the cursor on the
  // first position of USERID. Below, the legend bar with the accept legend.
  const Grid form = Grid(4, 8)
                        .text({
                            "╔════════════════ZEB Configuration Parameters═════════════════╗  ",
                            "║                                                             ║  ",
                            "║      PRODIGY USERID               abc123                    ║  ",
                            "║                                                             ║  ",
                            "║      PRODIGY PASSWORD             ****                      ║  ",
                            "║                                                             ║  ",
                            "║                                                             ║  ",
                            "║                                                             ║  ",
                            "║      COMMUNICATIONS PORT                                    ║  ",
                            "║                                                             ║  ",
                            "║      PRINT DELAY                  400                       ║  ",
                            "║                                                             ║  ",
                            "║      CONTEXT DELAY                400                       ║  ",
                            "║                                                             ║  ",
                            "║      LOGON TYPE                   ZEB                       ║  ",
                            "║                                                             ║  ",
                            "╚═════════════════════════════════════════════════════════════╝  ",
                            "                                                                 ",
                        })
                        .attrs({
                            "iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiigg",
                            "iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiss",
                            "iiiiiifffffffffffffffffffffffffiiiiiffffffffffffffffffffiiiiiiiss",
                            "iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiss",
                            "iiiiiifffffffffffffffffffffffffiiiiiffffffffffffffffffffiiiiiiiss",
                            "iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiss",
                            "iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiss",
                            "iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiss",
                            "iiiiiifffffffffffffffffffffffffiiiiiffffffffffffffffffffiiiiiiiss",
                            "iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiss",
                            "iiiiiifffffffffffffffffffffffffiiiiiffffffffffffffffffffiiiiiiiss",
                            "iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiss",
                            "iiiiiifffffffffffffffffffffffffiiiiiffffffffffffffffffffiiiiiiiss",
                            "iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiss",
                            "iiiiiifffffffffffffffffffffffffiiiiiffffffffffffffffffffiiiiiiiss",
                            "iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiss",
                            "iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiss",
                            "ggsssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssss",
                        })
                        .legend({{'i', 0x13}, {'f', 0x31}, {'g', 0x07}, {'s', 0x00}})
                        .cursor(cursor_at(kUserIdRow, kFieldCol));
  const Grid bar = Grid(24, 0).text({
      " <F1> -> Help                   <ESC> -> Return                <F10> -> Accept  ",
  });
  // Enter is taken by the menu, whose bar starts on item 11, and runs the form. The probe then
  // sees the form before any key has reached it, so the stored lower-case user ID still shows as
  // it was set.
  f.keyboard.key(key::kEnter).probe([&] {
    const auto s = f.screen();
    EXPECT_TRUE(shows(s, form));
    EXPECT_TRUE(shows(s, bar));
    EXPECT_EQ(s.cursor.shape, platform::CursorShape::underline);
    EXPECT_EQ(f.help.current(), 6);
  });
  // The first ESC cancels the form, the second leaves the menu; without the second the menu would
  // go on asking for keys.
  f.keyboard.key(key::kEsc).key(key::kEsc);
  // The script holds no key that moves the bar, yet it goes from item 11 to item 13, here after a
  // cancel.
  EXPECT_EQ(f.menu_bar_after([&] { f.run(); }), 13);
  const auto s = f.screen();
  // Cell (20, 70) is the window's bottom right corner and (21, 72) the last cell of its shadow;
  // both must be back to the plain attribute.
  EXPECT_EQ(s.at(20, 70), (platform::Cell{' ', 0x07}));
  EXPECT_EQ(s.at(21, 72).attr, 0x07);
  EXPECT_FALSE(s.cursor.visible);
  // Only the accept legend, 15 characters from column 63, is taken off the bar; the ESC legend at
  // column 32 stays.
  EXPECT_EQ(row_text(s, 24, 32, 15), "<ESC> -> Return");
  EXPECT_EQ(row_text(s, 24, 63, 15), std::string(15, ' '));
}

TEST(ConfigurationForm, AcceptedFormNamesTheUpdateItemToo) {
  ConfigurationForm f;
  // A six-character user ID has to be in place, since F10 refuses an empty one and the warning box
  // would swallow the next key.
  f.set(params::key::kUserId, "ABC123");
  // Enter opens the form, F10 accepts it and closes it, and ESC then reaches the menu.
  f.keyboard.key(key::kEnter).key(key::kF10).key(key::kEsc);
  EXPECT_EQ(f.menu_bar_after([&] { f.run(); }), 13);
  EXPECT_EQ(f.value(params::key::kUserId), padded("ABC123", 20));
}

// The table holds values of differing lengths before the form runs, such as "400" and "".
// Accepting writes back the fields nobody touched as well, so "400" comes out followed by 17
// blanks and an empty value as 20 blanks.
TEST(ConfigurationForm, F10StoresAllSixValuesFilledToTwenty) {
  ConfigurationForm f;
  f.set(params::key::kUserId, "ABC123");
  f.keyboard.key(key::kF10);
  f.run();
  EXPECT_EQ(f.value(params::key::kUserId), padded("ABC123", 20));
  EXPECT_EQ(f.value(params::key::kPasswd), padded("", 20));
  EXPECT_EQ(f.value(params::key::kCommPort), padded("", 20));
  EXPECT_EQ(f.value(params::key::kPDelay), padded("400", 20));
  EXPECT_EQ(f.value(params::key::kDDelay), padded("400", 20));
  EXPECT_EQ(f.value(params::key::kLogon), padded("ZEB", 20));
  EXPECT_EQ(f.value(params::key::kNickname), "");  // not a field of this form
}

TEST(ConfigurationForm, TypedValuesArriveUpperCasedAndThePasswordNeverShows) {
  ConfigurationForm f;
  // Down leaves USERID only because "abc123" passes the six-character check.
  f.keyboard.type("abc123").key(key::kDown).type("secret");
  f.keyboard.probe([&] {
    const auto s = f.screen();
    EXPECT_EQ(row_text(s, 8, kFieldCol, 20), padded("******", 20));
    // Every screen row is searched, not just the password's own. "ECR" is the middle of SECRET in
    // upper case, so a leak is found even if the first or last letters are masked.
    for (int r = 0; r < platform::TextScreen::kRows; ++r)
      EXPECT_EQ(row_text(s, r).find("ECR"), std::string::npos) << r;
  });
  // Ctrl+Enter accepts straight from the password field, without walking on to LOGON.
  f.keyboard.key(key::kCtrlEnter);
  f.run();
  EXPECT_EQ(f.value(params::key::kUserId), padded("ABC123", 20));
  EXPECT_EQ(f.value(params::key::kPasswd), padded("SECRET", 20));
}

// Each attempt to leave or accept shows the warning once; afterwards the cursor is
// on the first position of USERID and the bar has lost the accept legend.
TEST(ConfigurationForm, RefusedUserIdWarnsOncePerAttemptAndHoldsTheCursor) {
  ConfigurationForm f;
  f.keyboard.type("abc");
  int attempts = 0;
  // The first four keys try to move to another field and the last two try to accept the form; all
  // six must meet the same refusal of the three-character ID.
  for (auto leave : {key::kTab, key::kEnter, key::kDown, key::kUp, key::kF10, key::kCtrlEnter}) {
    ++attempts;
    f.keyboard.key(leave).probe(
        [&] { EXPECT_EQ(row_text(f.screen(), 9, 34, 12), "[Warning!!!]"); });
    // One key closes the box. Finding the title gone straight afterwards shows that an attempt
    // brings up one box and not two. The key code is captured by value because the probe runs in
    // f.run(), when the loop variable no longer exists.
    f.keyboard.key(ch('x')).probe([&, leave] {
      const auto s = f.screen();
      EXPECT_NE(row_text(s, 9, 34, 12), "[Warning!!!]") << leave;
      EXPECT_EQ(f.cursor(), (std::pair<int, int>{kUserIdRow, kFieldCol})) << leave;
      EXPECT_EQ(row_text(s, 24, 63, 15), std::string(15, ' '));
      EXPECT_EQ(f.help.current(), 6);
    });
  }
  // ESC is not held back by the refused ID; otherwise the form could not be left.
  f.keyboard.key(key::kEsc);
  f.run();
  // Two beeps for each of the six attempts make 12, so the closing ESC added none.
  EXPECT_EQ(f.display.beeps, attempts * 2);
  EXPECT_EQ(f.value(params::key::kUserId), "");
}

TEST(ConfigurationForm, EnterMovesOnAndAcceptsOnlyInLogon) {
  ConfigurationForm f;
  f.set(params::key::kUserId, "ABC123");
  std::vector<help::Category> seen;
  auto record = [&] { seen.push_back(f.help.current()); };
  // The first Enter goes to the password, the second to the port field, where a list opens by
  // itself.
  f.keyboard.key(key::kEnter).probe(record).key(key::kEnter);
  f.keyboard.key(key::kEsc).probe(record);  // the port list
  // Closing the list with ESC leaves the cursor in the port field, so three Enters lead over the
  // two delays to LOGON, where the next list opens.
  f.keyboard.key(key::kEnter).key(key::kEnter).key(key::kEnter);
  f.keyboard.key(key::kEsc).probe(record);  // the logon list
  f.keyboard.type("manual").key(key::kEnter);
  f.run();
  EXPECT_EQ(seen, (std::vector<help::Category>{7, 9, 12}));
  EXPECT_EQ(f.value(params::key::kLogon), padded("MANUAL", 20));
  // Had an earlier Enter accepted the form, the keys after it would still be waiting here.
  EXPECT_TRUE(f.keyboard.exhausted());
}

TEST(ConfigurationForm, CancelLeavesEveryValueAsItWas) {
  ConfigurationForm f;
  f.set(params::key::kUserId, "ABC123");
  // Ctrl+End jumps to LOGON, the last field, and so opens its list; the next ESC closes just that
  // list, and the one after the typing cancels the form.
  f.keyboard.type("xyz789").key(key::kTab).type("pw").key(key::kCtrlEnd);
  f.keyboard.key(key::kEsc);  // the logon list
  f.keyboard.type("prodigy").key(key::kEsc);
  f.run();
  // The values are compared without padding: even filling them to 20 characters would count as a
  // change.
  EXPECT_EQ(f.value(params::key::kUserId), "ABC123");
  EXPECT_EQ(f.value(params::key::kPasswd), "");
  EXPECT_EQ(f.value(params::key::kLogon), "ZEB");
}

}  // namespace
