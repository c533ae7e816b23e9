// The built program in a real terminal emulator, on a copy of the demo tree.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "e2e/demo_tree.h"
#include "e2e/harness.h"
#include "e2e/program_screens.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

// Types keys into the program in an emulated terminal and checks the screen, the files written and
// the exit status. Each test makes its own DemoTree first and then a Terminal from its options, so
// the tree outlives the terminal that works in it. Rows and columns count from 0. The program
// answers in its own time, so a wait for a text, for the menu bar's row or for the exit comes
// before the checks that depend on a key.
TEST(AppE2E, WelcomeScreenGlyphsAndColours) {
  DemoTree demo;
  Terminal t(demo.options());
  ASSERT_TRUE(shows(t, 17, "Press any key  to continue"));
  // Row 17 can show before the rest is drawn, and the checks below read the screen once without
  // waiting.
  t.settle();
  EXPECT_TRUE(t.alternate_screen());
  EXPECT_EQ(t.cell(5, 5).glyph, U'┌');
  EXPECT_EQ(t.cell(20, 75).glyph, U'┘');
  EXPECT_EQ(t.text(5, 65, 9), "[VIROZAZ]");
  EXPECT_EQ(t.cell(5, 65).fg, kYellow + kBright);
  EXPECT_EQ(t.text(7, 33, 16), "Zebquote Utility");
  EXPECT_EQ(t.cell(7, 33).fg, kWhite + kBright);
  EXPECT_EQ(t.cell(7, 33).bg, kBlue);
  EXPECT_EQ(t.cell(0, 0).bg, kCyan);
  EXPECT_EQ(t.cell(12, 76).bg, kBlack);  // the drop shadow
  EXPECT_EQ(t.row_text(17),
            "     │      Press any key  to continue with the configuration.             │");
  EXPECT_FALSE(t.cursor().visible);
  t.send("x");
  ASSERT_TRUE(shows(t, 10, "Auto Configuration"));
}

TEST(AppE2E, MenuWalkedWithRealKeysAndQuitRestoresTheTerminal) {
  DemoTree demo;
  Terminal t(demo.options());
  to_main_menu(t);
  EXPECT_EQ(bar_row(t), 6);
  EXPECT_EQ(t.row_text(24), " <F1> -> Help                   <ESC> -> Return");
  t.send(keys::kDown);
  ASSERT_TRUE(t.wait_until([&] { return bar_row(t) == 8; }));
  // Items stand on every second row from 6 to 16. From row 8 the first Up reaches 6 and the second
  // wraps round to 16.
  t.send(keys::kUp);
  t.send(keys::kUp);
  ASSERT_TRUE(t.wait_until([&] { return bar_row(t) == 16; }));
  t.send(keys::kHome);
  ASSERT_TRUE(t.wait_until([&] { return bar_row(t) == 6; }));
  t.send(keys::kEnter);
  ASSERT_TRUE(shows(t, 2, "[ZEB Parameter File]"));
  EXPECT_EQ(t.text(4, 10, 15), "USERID = KXYZ12");
  EXPECT_EQ(t.text(8, 10, 16), "NICKNAME = SMITH");
  t.send("x");
  // Closing an item leaves the bar on the next one: View was opened on row 6, so the bar is now on
  // 8.
  ASSERT_TRUE(t.wait_until([&] { return bar_row(t) == 8; }));
  quit_without_saving(t);
  EXPECT_TRUE(t.restored());
  EXPECT_FALSE(fs::exists(demo.zeb() / "ZEB.CNF"));
}

TEST(AppE2E, EscLeavesTheMenuAndAnsweringYesWritesBothFiles) {
  DemoTree demo;
  Terminal t(demo.options());
  to_main_menu(t);
  send_esc(t);  // alone: taken as ESC after the short delay
  ASSERT_TRUE(shows(t, 11, "Save Configuration?", 2s));
  // Row 6 held the View item. Leaving by ESC takes the menu away before the question appears,
  // whereas choosing Quit asks with the menu still showing.
  EXPECT_EQ(t.row_text(6).find("View"), std::string::npos);
  t.send("y");
  ASSERT_TRUE(shows(t, 12, "Press Any Key To Continue"));
  t.send("x");
  EXPECT_EQ(t.wait_exit(), 0);
  EXPECT_TRUE(t.restored());
  const std::string cnf = demo.read("ZEB.CNF");
  // The 15 characters of the setting and its CR LF make 17, so this checks the DOS line ending
  // too.
  EXPECT_EQ(cnf.substr(0, 17), "USERID = KXYZ12\r\n");
  EXPECT_NE(cnf.find("ZEB_PATH = C:\\ZEB\r\n"), std::string::npos);
  EXPECT_EQ(demo.read("ZEBRUN.BAT"),
            "@echo off\r\ncd C:\\ZEB\r\nZEB ZEB.IN ZEB.OUT ZEB.NEW 0 SMITH\r\nif not \"\"==\"\" "
            "echo off >>\r\n\r\n");
}

TEST(AppE2E, UpdateWritesTheFilesAndQuitThenAsksNothing) {
  DemoTree demo;
  Terminal t(demo.options());
  to_main_menu(t);
  t.send("u");
  ASSERT_TRUE(shows(t, 11, "Saving Parameter Files"));
  t.send("x");
  // After Update on row 12 the bar skips About on row 14 and lands on Quit, so the Enter below
  // ends the program. Should the save question appear, nothing here would answer it and the exit
  // status would not come.
  ASSERT_TRUE(t.wait_until([&] { return bar_row(t) == 16; }));
  t.send(keys::kEnter);
  EXPECT_EQ(t.wait_exit(), 0);
  EXPECT_NE(demo.read("ZEB.CNF").find("COMM_PORT = 2F8\r\n"), std::string::npos);
  // The mask keeps the nine read, write and execute bits. Comparing for equality means that group
  // and others must have no access at all.
  EXPECT_EQ(fs::status(demo.zeb() / "ZEB.CNF").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(demo.read("ZEBRUN.BAT").substr(0, 11), "@echo off\r\n");
}

TEST(AppE2E, FormsEditedThroughTheTerminalWithChoiceListsAndMaskedPassword) {
  DemoTree demo;
  Terminal t(demo.options());
  to_main_menu(t);
  t.send("z");
  ASSERT_TRUE(shows(t, 4, "ZEB Configuration Parameters"));
  EXPECT_EQ(t.text(24, 63, 15), "<F10> -> Accept");
  t.send(keys::kTab);  // to the password
  t.send("hunter");
  t.send(keys::kTab);  // into COMM_PORT: the port list opens
  ASSERT_TRUE(shows(t, 13, "COM2 - 2F8"));
  // The hot key of COM4 chooses it and closes the list; row 12 is the field itself, now holding
  // the address 2E8.
  t.send("4");
  ASSERT_TRUE(shows(t, 12, "2E8"));
  t.send(keys::kTab);
  t.send(keys::kTab);
  t.send(keys::kTab);  // into LOGON: the logon list opens over the legend bar
  ASSERT_TRUE(shows(t, 19, "Manual Logon"));
  EXPECT_EQ(t.cell(24, 50).glyph, U'╚');
  t.send("m");
  t.settle();
  // output() is what the program has sent so far, not just the present screen, so a password drawn
  // and then covered would still be found. Both cases are searched because forms turn typed
  // letters into capitals. The settle above matters: a search for something absent would also pass
  // if the output had not yet arrived.
  EXPECT_EQ(t.output().find("HUNTER"), std::string::npos);
  EXPECT_EQ(t.output().find("hunter"), std::string::npos);
  t.send(keys::kShiftTab);  // back up through D_DELAY
  t.send(keys::kF10);
  ASSERT_TRUE(t.wait_until([&] { return bar_row(t) == 12; }));
  t.send("v");
  ASSERT_TRUE(shows(t, 2, "[ZEB Parameter File]"));
  // The six letters typed show as six asterisks.
  EXPECT_EQ(t.text(5, 10, 15), "PASSWD = ******");
  EXPECT_EQ(t.text(6, 10, 15), "COMM_PORT = 2E8");
  EXPECT_EQ(t.text(7, 10, 14), "LOGON = MANUAL");
  t.send("x");
  t.send("s");  // the startup form, typed into and cancelled
  ASSERT_TRUE(shows(t, 2, "ZEB Startup Parameters"));
  t.send("D:\\ELSEWHERE");
  send_esc(t);
  // A cancelled form moves the bar on just as an accepted one does, from 8 to 10, so the bar
  // cannot tell whether the typed path was dropped. The view opened next does that.
  ASSERT_TRUE(t.wait_until([&] { return bar_row(t) == 10; }, 2s));
  t.send("v");
  ASSERT_TRUE(shows(t, 2, "[ZEB Parameter File]"));
  EXPECT_EQ(t.text(12, 10, 25), "PRODIGY_PATH = C:\\PRODIGY");
  EXPECT_EQ(t.output().find("HUNTER"), std::string::npos);
  t.send("x");
  quit_without_saving(t);
}

TEST(AppE2E, ContextHelpPagesCrossReferencesAndEscGivesTheScreenBack) {
  DemoTree demo;
  Terminal t(demo.options());
  to_main_menu(t);
  std::vector<std::string> before;
  for (int r = 0; r < 25; ++r) before.push_back(t.row_text(r));
  t.send(keys::kF1);
  ASSERT_TRUE(shows(t, 3, "[ Help ]"));
  EXPECT_NE(t.row_text(4).find("VIEW"), std::string::npos) << t.row_text(4);
  send_esc(t);
  // Waiting for the title to go keeps the comparison below from reading the help window's rows.
  // That comparison covers the text of all 25 rows, not their colours.
  ASSERT_TRUE(
      t.wait_until([&] { return t.row_text(3).find("[ Help ]") == std::string::npos; }, 2s));
  t.settle();
  for (int r = 0; r < 25; ++r) EXPECT_EQ(t.row_text(r), before[static_cast<std::size_t>(r)]) << r;
  t.send(keys::kDown);  // Change Startup Parameters: a text of more than one page
  t.send(keys::kF1);
  ASSERT_TRUE(shows(t, 21, "PgDn"));
  t.send(keys::kPgDn);
  ASSERT_TRUE(shows(t, 21, "PgUp"));
  send_esc(t);
  t.send("z");
  ASSERT_TRUE(shows(t, 4, "ZEB Configuration Parameters"));
  t.send(keys::kF1);  // the USERID field's help
  ASSERT_TRUE(shows(t, 3, "[ Help ]"));
  EXPECT_NE(t.row_text(4).find("USER"), std::string::npos) << t.row_text(4);
  // The first ESC closes the help and the second cancels the form, which brings back the menu that
  // quitting starts from.
  send_esc(t);
  send_esc(t);
  quit_without_saving(t);
}

TEST(AppE2E, ResizeAndSignalsEndWithTheTerminalRestored) {
  DemoTree demo;
  Terminal t(demo.options());
  to_main_menu(t);
  t.resize(20, 70);
  // The row of the message depends on the terminal's size, so every row is searched.
  ASSERT_TRUE(t.wait_until([&] {
    for (int r = 0; r < t.rows(); ++r)
      if (t.row_text(r).find("at least 80 columns") != std::string::npos) return true;
    return false;
  }));
  t.resize(30, 100);  // the screen centred: 2 rows and 10 columns of margin
  ASSERT_TRUE(shows(t, 5, "MAIN CONFIGURATION MENU"));
  // On a screen of 25 rows and 80 columns this item starts at row 6, column 22; the margins of 2
  // and 10 move it to 8 and 32.
  EXPECT_EQ(t.text(8, 32, 23), "View ZEB Parameter File");
  t.signal(SIGTERM);
  // A program ended by a signal reports 128 plus its number, as shells do: 143 for SIGTERM.
  EXPECT_EQ(t.wait_exit(), 128 + SIGTERM);
  EXPECT_TRUE(t.restored());
  EXPECT_FALSE(fs::exists(demo.zeb() / "ZEB.CNF"));
}

TEST(AppE2E, NoDriveForTheWorkingDirectoryIsAClearError) {
  DemoTree demo;
  Options o = demo.options();
  // Drive C is mapped to a folder that does not exist, so no drive covers the working directory.
  // The environment must be changed before the Terminal is made from these options.
  set_env(o.env, "VIROZAZ_DRIVES", "C=/nonexistent-virozaz-drive");
  Terminal t(o);
  const auto status = t.wait_exit();
  // Reading an empty optional is undefined, so a program that has not exited must stop the test
  // here.
  ASSERT_TRUE(status.has_value());
  EXPECT_NE(*status, 0);
  EXPECT_FALSE(t.alternate_screen());
  // Being off the alternate screen now would also fit a program that had entered and left it; a
  // count of 0 rules that out.
  EXPECT_EQ(t.alternate_screen_exits(), 0);
}

}  // namespace
}  // namespace e2e
