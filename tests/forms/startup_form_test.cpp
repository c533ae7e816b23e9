// The startup parameters form: window rows 2 to 22 and columns 8 to 70, so interior
// row r stands on screen row 3 + r; labels from column 11, fields from 34.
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

// Fields begin 26 cells into the grid drawn from column 8: 8 + 26 = 34.
constexpr int kFieldCol = 34;

// The inherited constructor lets a test write StartupForm f(false) for a monochrome display; with
// no argument the display is a colour one.
struct StartupForm : FormsFixture {
  using FormsFixture::FormsFixture;
  void run() { forms::startup_form(boxes, table); }
};

// The fields' screen rows, parameters and help categories.
struct StartupField {
  // Screen row, not interior row: PRODIGY PATH is interior row 1 and stands on 3 + 1 = 4.
  int row;
  std::string_view key;
  help::Category help;
};

// Listed in the order Tab and Enter visit the fields, which the walking tests rely on. The help
// categories do not rise with the rows: 20 and 21 come before 18 and 19, so they cannot be worked
// out from the position.
const StartupField kFields[] = {
    {4, params::key::kProdigyPath, 13},  {6, params::key::kZebPath, 14},
    {8, params::key::kInfile, 15},       {10, params::key::kOutfile, 16},
    {12, params::key::kNewfile, 17},     {14, params::key::kHistoryFile, 20},
    {16, params::key::kProgramCall, 21}, {18, params::key::kRetries, 18},
    {20, params::key::kNickname, 19},
};

TEST(StartupForm, WindowTitleLabelsFieldsLegendAndShadow) {
  StartupForm f;
  // The window with its shadow, the labels and the built-in values; the cursor on the
  // first position of PRODIGY PATH. Below, the legend bar with this form's accept legend.
  const Grid form = Grid(2, 8)
                        .text({
                            "╔═══════════════════ZEB Startup Parameters════════════════════╗  ",
                            "║                                                             ║  ",
                            "║   PRODIGY PATH                                              ║  ",
                            "║                                                             ║  ",
                            "║   ZEB PATH                                                  ║  ",
                            "║                                                             ║  ",
                            "║   INPUT QUOTE FILE      ZEB.IN                              ║  ",
                            "║                                                             ║  ",
                            "║   ZEB OUTPUT FILE       ZEB.OUT                             ║  ",
                            "║                                                             ║  ",
                            "║   MISSING TICKER FILE   ZEB.NEW                             ║  ",
                            "║                                                             ║  ",
                            "║   QUOTE HISTORY FILE                                        ║  ",
                            "║                                                             ║  ",
                            "║   NEXT PROGRAM CALL                                         ║  ",
                            "║                                                             ║  ",
                            "║   LOGON RETRY COUNT     0                                   ║  ",
                            "║                                                             ║  ",
                            "║   PRODIGY NICKNAME                                          ║  ",
                            "║                                                             ║  ",
                            "╚═════════════════════════════════════════════════════════════╝  ",
                            "                                                                 ",
                        })
                        .attrs({
                            "iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiigg",
                            "iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiss",
                            "iiifffffffffffffffffffffiifffffffffffffffffffffffffffffffffffiiss",
                            "iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiss",
                            "iiifffffffffffffffffffffiifffffffffffffffffffffffffffffffffffiiss",
                            "iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiss",
                            "iiifffffffffffffffffffffiifffffffffffffffffffffffffffffffffffiiss",
                            "iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiss",
                            "iiifffffffffffffffffffffiifffffffffffffffffffffffffffffffffffiiss",
                            "iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiss",
                            "iiifffffffffffffffffffffiifffffffffffffffffffffffffffffffffffiiss",
                            "iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiss",
                            "iiifffffffffffffffffffffiifffffffffffffffffffffffffffffffffffiiss",
                            "iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiss",
                            "iiifffffffffffffffffffffiifffffffffffffffffffffffffffffffffffiiss",
                            "iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiss",
                            "iiifffffffffffffffffffffiifffffffffffffffffffffffffffffffffffiiss",
                            "iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiss",
                            "iiifffffffffffffffffffffiifffffffffffffffffffffffffffffffffffiiss",
                            "iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiss",
                            "iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiss",
                            "ggsssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssss",
                        })
                        .legend({{'i', 0x13}, {'f', 0x31}, {'g', 0x07}, {'s', 0x00}})
                        .cursor(cursor_at(4, kFieldCol));
  // The accept legend is worded differently from the configuration form's and is one character
  // shorter, so it starts in column 64 instead of 63.
  const Grid bar = Grid(24, 0).text({
      " <F1> -> Help                   <ESC> -> Return                 <F10 - Accept>  ",
  });
  f.keyboard.key(key::kEnter).probe([&] {
    const auto s = f.screen();
    EXPECT_TRUE(shows(s, form));
    EXPECT_TRUE(shows(s, bar));
  });
  f.keyboard.key(key::kEsc).key(key::kEsc);
  // The bar started on item 11 and no key moved it, but after this form it stands on item 12,
  // where the configuration form leaves it on 13.
  EXPECT_EQ(f.menu_bar_after([&] { f.run(); }), 12);
  const auto s = f.screen();
  // The window's bottom right corner, which must have lost the window's attribute.
  EXPECT_EQ(s.at(22, 70).attr, 0x07);
  EXPECT_FALSE(s.cursor.visible);
  // The 14 columns that held the accept legend are blank again.
  EXPECT_EQ(row_text(s, 24, 64, 14), std::string(14, ' '));
}

// On a colour display both cells tested here belong to the shadow, (3, 71) to the strip on the
// right and (23, 10) to the row below, and have attribute 0x00. In monochrome they must keep 0x07.
TEST(StartupForm, NoShadowOnAMonochromeDisplay) {
  StartupForm f(false);
  f.keyboard.probe([&] {
    const auto s = f.screen();
    EXPECT_EQ(s.at(3, 71).attr, 0x07);
    EXPECT_EQ(s.at(23, 10).attr, 0x07);
    // 0xC9 is the double-lined top left corner in code page 437. It shows that the window is up,
    // so that the missing shadow is not just a missing form.
    EXPECT_EQ(s.at(2, 8).ch, 0xC9);
  });
  f.keyboard.key(key::kEsc);
  f.run();
}

TEST(StartupForm, HelpCategoryFollowsEachFieldAndTabWrapsFromNickname) {
  StartupForm f;
  std::vector<help::Category> seen;
  std::vector<int> rows;
  auto record = [&] {
    seen.push_back(f.help.current());
    rows.push_back(f.screen().cursor.row);
  };
  // The probe comes before the Tab, so the first record is the field the form opens on. Ten
  // records cover the nine fields and the return to the first; the tenth Tab is not recorded.
  for (int i = 0; i < 10; ++i) f.keyboard.probe(record).key(key::kTab);
  f.keyboard.key(key::kEsc);
  f.run();
  std::vector<help::Category> want_help;
  std::vector<int> want_rows;
  for (const auto& field : kFields) {
    want_help.push_back(field.help);
    want_rows.push_back(field.row);
  }
  // The tenth record: Tab from NICKNAME on row 20 leads back to PRODIGY PATH on row 4.
  want_help.push_back(13);
  want_rows.push_back(4);
  EXPECT_EQ(seen, want_help);
  EXPECT_EQ(rows, want_rows);
}

TEST(StartupForm, EnterWalksTheFieldsAndAcceptsOnNicknameStoringCutAndFilledValues) {
  StartupForm f;
  // The 40 characters are five more than a field holds, so the cut falls inside the file name and
  // leaves "ZEB.I" at the end.
  const std::string long_name = "C:\\A\\VERY\\LONG\\DIRECTORY\\NAME\\ZEB.IN.OLD";  // 40
  f.set(params::key::kInfile, long_name);
  f.set(params::key::kOutfile, "zeb.out");
  // Reads 36 columns, one more than the field is wide: the blank at the end shows that the long
  // name does not run over the field's edge.
  f.keyboard.probe(
      [&] { EXPECT_EQ(row_text(f.screen(), 8, kFieldCol, 36), long_name.substr(0, 35) + " "); });
  // Six Enters lead from the first field to the seventh, NEXT PROGRAM CALL.
  for (int i = 0; i < 6; ++i) f.keyboard.key(key::kEnter);
  f.keyboard.type("next.bat");
  // Over the retry count, whose built-in 0 is accepted, to NICKNAME.
  for (int i = 0; i < 2; ++i) f.keyboard.key(key::kEnter);
  // In the last field Enter accepts the form instead of moving on.
  f.keyboard.key(key::kEnter);
  f.run();
  EXPECT_EQ(f.value(params::key::kInfile), long_name.substr(0, 35));
  EXPECT_EQ(f.value(params::key::kOutfile), padded("zeb.out", 35));  // not retyped: kept
  // Upper-casing applies to characters as they are typed, which is why "next.bat" changes while
  // the preset "zeb.out" above does not.
  EXPECT_EQ(f.value(params::key::kProgramCall), padded("NEXT.BAT", 35));
  // Each value is exactly 35 long, whether it was cut from 40, filled up or empty to begin with.
  for (const auto& field : kFields) EXPECT_EQ(f.value(field.key).size(), 35u) << field.key;
  EXPECT_EQ(f.value(params::key::kNewfile), padded("ZEB.NEW", 35));
  EXPECT_EQ(f.value(params::key::kRetries), padded("0", 35));
  EXPECT_EQ(f.value(params::key::kUserId), "");  // not a field of this form
}

TEST(StartupForm, RefusedRetryCountBeepsAndHoldsTheCursorUntilMended) {
  StartupForm f;
  f.set(params::key::kRetries, "10");
  // Builds a probe for a given beep count. The count is captured by value because the parameter is
  // gone by the time the probe runs; the form outlives the run and is held by reference.
  auto in_retries = [&](int beeps) {
    return [&f, beeps] {
      const auto s = f.screen();
      EXPECT_EQ(s.cursor.row, 18);
      EXPECT_EQ(s.cursor.col, kFieldCol);
      EXPECT_EQ(f.help.current(), 18);
      EXPECT_EQ(f.display.beeps, beeps);
    };
  };
  // Ctrl+End jumps from the first field to NICKNAME without passing through the retry count, so
  // the bad "10" first comes to light at F10. The accept then moves the cursor back to row 18 and
  // beeps once.
  f.keyboard.key(key::kCtrlEnd).key(key::kF10).probe(in_retries(1));  // the accept finds it
  // End takes the cursor off the first position, so finding it in column 34 again shows that the
  // refusal put it there. No key is needed to dismiss anything, as this check only beeps.
  f.keyboard.key(key::kEnd).key(key::kTab).probe(in_retries(2));
  // Ctrl+U empties the field so that no digit of the old "10" is left next to the 3. The first
  // Enter then moves on to NICKNAME and the second accepts.
  f.keyboard.key(key::kCtrlU).type("3").key(key::kEnter).key(key::kEnter);
  f.run();
  EXPECT_EQ(f.value(params::key::kRetries), padded("3", 35));
}

TEST(StartupForm, CancelAfterTypingInSeveralFieldsChangesNothing) {
  StartupForm f;
  // Leaves typed text in the first two fields and jumps to the last one.
  f.keyboard.type("c:\\prodigy").key(key::kTab).type("d:\\zeb").key(key::kCtrlEnd);
  // The probe makes sure the typing really reached the form; otherwise an unchanged table would
  // prove nothing.
  f.keyboard.key(key::kHome).type("nick").probe([&] {
    EXPECT_EQ(row_text(f.screen(), 20, kFieldCol, 4), "NICK");
  });
  f.keyboard.key(key::kEsc);
  f.run();
  // A freshly built table is the yardstick. Comparing it line by line also covers the parameters
  // that are not fields of this form.
  const params::ParamTable untouched;
  for (std::size_t i = 0; i < params::kParamCount; ++i)
    EXPECT_EQ(f.table.line(i), untouched.line(i));
}

}  // namespace
