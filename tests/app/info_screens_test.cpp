/*
 * Runs the welcome screen, the About box and the parameter view against a scripted keyboard and
 * compares what they draw with grids of expected text and attributes. These screens wait for a
 * key, so a test queues its script first: a probe that inspects the screen, then the key that ends
 * the wait, and only then the call under test. The probe runs inside that call, while the window
 * is up; the checks after the call are about what is left once it has closed. Password masking is
 * tested apart, on plain strings.
 */
#include "app/info_screens.h"

#include <gtest/gtest.h>

#include "params/param_table.h"
#include "support/kit_fixture.h"
#include "support/screen_grid.h"

namespace key = platform::key;
using testing_support::Grid;
using testing_support::kCursorHidden;
using testing_support::KitFixture;
using testing_support::row_text;
using testing_support::shows;

namespace {

// The welcome window (rows 5 to 20, columns 5 to 75) with its drop shadow on the
// cyan screen; the paragraph as the word wrap breaks it.
const Grid kWelcome =
    Grid(5, 5)
        .text({
            "┌───────────────────────────────────────────────────────────[VIROZAZ]─┐  ",
            "│                                                                     │  ",
            "│                           Zebquote Utility                          │  ",
            "│                   Configuration and Setup Program                   │  ",
            "│                                                                     │  ",
            "│Welcome to the ZEB installation and configuration  utility.  This    │  ",
            "│program is provided as a convenient method of setting up  your       │  ",
            "│configuration file, ZEB.CNF, and various other files needed to get   │  ",
            "│started with ZEB.  The program contains context sensitive help text  │  ",
            "│which is available any time the <F1> Help indicator is displayed in  │  ",
            "│the lower left corner of the screen.                                 │  ",
            "│                                                                     │  ",
            "│      Press any key  to continue with the configuration.             │  ",
            "│                                                                     │  ",
            "│                                                                     │  ",
            "└─────────────────────────────────────────────────────────────────────┘  ",
            "                                                                         ",
        })
        .attrs({
            "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwtttttttttwwcc",
            "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwss",
            "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwss",
            "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwss",
            "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwss",
            "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwss",
            "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwss",
            "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwss",
            "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwss",
            "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwss",
            "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwss",
            "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwss",
            "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwss",
            "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwss",
            "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwss",
            "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwss",
            "ccsssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssss",
        })
        .legend({{'w', 0x1F}, {'t', 0x1E}, {'c', 0x37}, {'s', 0x00}})
        .cursor(kCursorHidden);

// The expected grid covers 17 rows and 73 columns, more than the 16 by 71 window, so the shadow is
// compared too. It starts one row down and two columns in, so the two cells at the top right and
// the two at the bottom left must still have the screen's 0x37.
TEST(Welcome, RowsTitleColoursAndShadow) {
  KitFixture f;
  f.keyboard.probe([&] {
    const auto s = f.screen();
    EXPECT_TRUE(shows(s, kWelcome));
    // The grid begins at row 5, column 5, and says nothing of the screen around it; this corner
    // cell stands for the rest.
    EXPECT_EQ(s.at(0, 0).attr, 0x37);  // cyan screen
  });
  // The text in the window offers F1 for help, yet this screen has to take it as the key that ends
  // its wait. No other key is scripted.
  f.keyboard.key(key::kF1);  // an ordinary key here
  app::show_welcome(f.boxes, 0x07);
  EXPECT_EQ(f.kit.windows.active(), 0);
  // Row 10, column 40 lies inside the window, where the grid expects 0x1F while it is up. Finding
  // 0x37 there afterwards shows that the window's cells are gone and the cyan screen is what the
  // welcome leaves behind.
  EXPECT_EQ(f.screen().at(10, 40).attr, 0x37);
}

// The About box over the plain screen: the same window as the welcome, its border in
// light grey.
const Grid kAboutBox =
    Grid(5, 5)
        .text({
            "┌──────────────────────────────────────────────────────────[Zebquote]─┐  ",
            "│                       Version 3 - Release 2.2                       │  ",
            "│                                                                     │  ",
            "│ZEB322 contains several features that are designed  to make the      │  ",
            "│setup easier and the data collection more reliable.  This  program,  │  ",
            "│VIROZAZ, builds the configuration file (ZEB.CNF) and the startup     │  ",
            "│file (ZEBRUN.BAT) by searching the system directories and by         │  ",
            "│prompting  the user for information.  In addition to this feature, a │  ",
            "│program  ZADIRU is available to restart ZEB from a checkpoint if it  │  ",
            "│terminates  prior to collecting all of the quotes.  Market Close and │  ",
            "│Market Update  information may now be selected by page (See ZEB.DOC  │  ",
            "│file). And finally,  there is a vacation mode of operation that      │  ",
            "│provides for extended periods  of unattended downloading.            │  ",
            "│                                                                     │  ",
            "│                                                                     │  ",
            "└─────────────────────────────────────────────────────────────────────┘  ",
            "                                                                         ",
        })
        .attrs({
            "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbttttttttttbbgg",
            "bwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwbss",
            "bwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwbss",
            "bwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwbss",
            "bwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwbss",
            "bwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwbss",
            "bwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwbss",
            "bwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwbss",
            "bwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwbss",
            "bwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwbss",
            "bwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwbss",
            "bwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwbss",
            "bwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwbss",
            "bwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwbss",
            "bwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwbss",
            "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbss",
            "ggsssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssss",
        })
        .legend({{'b', 0x17}, {'w', 0x1F}, {'t', 0x1E}, {'g', 0x07}, {'s', 0x00}});

// The test paints nothing before the box opens, so the cells its shadow leaves free at two corners
// have 0x07 where the welcome's have 0x37. The border (0x17) differs from the text inside (0x1F),
// while the welcome uses 0x1F for both. The grid sets no cursor, unlike the welcome's.
TEST(AboutBox, RowsTitleAndColours) {
  KitFixture f;
  f.keyboard.probe([&] { EXPECT_TRUE(shows(f.screen(), kAboutBox)); });
  f.keyboard.key('x');
  app::about_box(f.boxes);
  // One key must be enough to end the wait, and the box must close its own window.
  EXPECT_EQ(f.kit.windows.active(), 0);
}

// For a PASSWD line, masking starts two places after the "=" and ends at the last character that
// is not a blank, so the length stays the same and the blanks filling the field remain. No fixture
// is needed, as masked_line works on the text alone.
TEST(ParameterView, MasksThePasswordOnly) {
  struct Case {
    const char* line;
    const char* shown;
  };
  // In the first case the "=" is at index 7, so masking starts at 9 and six letters become six
  // asterisks. In the second nothing follows index 8, so nothing changes. In the third the blank
  // inside "A B" counts as part of the password, which gives three asterisks, while the two blanks
  // at the end stay. Without an "=", or under the name USERID, the line comes back as it was.
  const Case cases[] = {
      {"PASSWD = SECRET              ", "PASSWD = ******              "},
      {"PASSWD = ", "PASSWD = "},
      {"PASSWD = A B  ", "PASSWD = ***  "},
      {"PASSWD=XY", "PASSWD=X*"},  // the value begins two after the "="
      {"PASSWD", "PASSWD"},
      {"USERID = ABC   ", "USERID = ABC   "},
  };
  // A failure prints the input line, since the cases share one test, and the remaining cases still
  // run.
  for (const Case& c : cases) EXPECT_EQ(app::masked_line(c.line), c.shown) << c.line;
}

// Follows the legend bar through the whole call: open before it, closed while the view waits, open
// again afterwards. Only the probe can see the middle state.
TEST(ParameterView, ListsTheFifteenLinesWithTheLegendBarClosed) {
  KitFixture f;
  params::ParamTable table;
  // Lines are numbered from 0, so this replaces the second one, after USERID. Its six letters must
  // appear as six asterisks in the grid below, which shows that the view masks the lines it draws.
  table.set_line(1, "PASSWD = ABCDEF              ");
  // Opened first so that there is a bar for the view to close; otherwise the blank row checked in
  // the probe would prove nothing.
  f.boxes.key_legend_bar(1);
  // The built-in lines, the password masked; no shadow beside or below the window.
  const Grid view = Grid(2, 9)
                        .text({
                            "┌───────────────────[ZEB Parameter File]────────────────────┐",
                            "│                                                           │",
                            "│USERID =                                                   │",
                            "│PASSWD = ******                                            │",
                            "│COMM_PORT =                                                │",
                            "│LOGON = ZEB                                                │",
                            "│NICKNAME =                                                 │",
                            "│P_DELAY = 400                                              │",
                            "│D_DELAY = 400                                              │",
                            "│RETRIES = 0                                                │",
                            "│PRODIGY_PATH =                                             │",
                            "│ZEB_PATH =                                                 │",
                            "│INFILE = ZEB.IN                                            │",
                            "│OUTFILE = ZEB.OUT                                          │",
                            "│NEWFILE = ZEB.NEW                                          │",
                            "│HISTORY_FILE =                                             │",
                            "│PROGRAM_CALL =                                             │",
                            "│                                                           │",
                            "│                 Press Any Key To Continue                 │",
                            "│                                                           │",
                            "└───────────────────────────────────────────────────────────┘",
                        })
                        .attrs({
                            "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
                            "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaag",
                            "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaag",
                            "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaag",
                            "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaag",
                            "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaag",
                            "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaag",
                            "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaag",
                            "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaag",
                            "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaag",
                            "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaag",
                            "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaag",
                            "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaag",
                            "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaag",
                            "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaag",
                            "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaag",
                            "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaag",
                            "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaag",
                            "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaag",
                            "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaag",
                            "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaag",
                            "gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg",
                        })
                        .legend({{'a', 0x17}, {'g', 0x07}});
  // The lambda holds f and view by reference, so both must live until the call below has returned.
  f.keyboard.probe([&] {
    const auto s = f.screen();
    // The window covers rows 2 to 22 and columns 9 to 69. The grid's attributes go on to row 23
    // and column 70 and expect 0x07 there, so a shadow would fail the comparison.
    EXPECT_TRUE(shows(s, view));
    // Row 24 lies below the grid, so the legend bar's row needs a check of its own: its first 14
    // cells must be blank.
    EXPECT_EQ(row_text(s, 24, 0, 14), std::string(14, ' '));  // the bar is closed
  });
  f.keyboard.key('x');
  app::view_parameter_file(f.boxes, table);
  // The bar is closed for the time of the view alone; the one opened before the call must be shown
  // again.
  EXPECT_TRUE(f.boxes.legend_bar_shown());
}

}  // namespace
