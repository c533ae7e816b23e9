/*
 * Plays whole sessions of the program without a terminal and checks the screens, the exit code and
 * the files left in a temporary folder. A test first queues keys and probes in the order a person
 * would meet them, and nothing happens until run() plays that queue. A probe sees the screen as
 * the keys queued before it left it, so moving a key or a probe changes what is checked. Values
 * gathered by probes can be read only after run().
 */
#include <gtest/gtest.h>

#include "help_file.h"
#include "support/headless_program.h"
#include "support/screen_grid.h"

namespace key = platform::key;
using testing_support::builtin_cnf_lines;
using testing_support::crlf_lines;
using testing_support::Grid;
using testing_support::kBuiltInCnf;
using testing_support::kCursorHidden;
using testing_support::matches_golden;
using testing_support::ProgramFixture;
using testing_support::shows;

namespace {

// The main menu as it opens on the cyan screen: the heading, the menu window with its
// drop shadow, the bar on the first item, the other items' hot-key letters.
const Grid kMainMenu =
    Grid(2, 5)
        .text({
            "                               Zebquote                                  ",
            "                       MAIN CONFIGURATION MENU                           ",
            "╔═════════════════════════════════════════════════════════════════════╗  ",
            "║                                                                     ║  ",
            "║                View ZEB Parameter File                              ║  ",
            "║                                                                     ║  ",
            "║                Change Startup Parameters                            ║  ",
            "║                                                                     ║  ",
            "║                Change ZEB Configuration                             ║  ",
            "║                                                                     ║  ",
            "║                Update Parameter Files                               ║  ",
            "║                                                                     ║  ",
            "║                About ZEB                                            ║  ",
            "║                                                                     ║  ",
            "║                Quit                                                 ║  ",
            "║                                                                     ║  ",
            "╚═════════════════════════════════════════════════════════════════════╝  ",
            "                                                                         ",
        })
        .attrs({
            "hhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhcc",
            "hhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhcc",
            "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwcc",
            "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwss",
            "wwwwwwwwwwwwwwwwbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbwwwwwwwwwwwwwwwwwwwwwwwwwss",
            "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwss",
            "wwwwwwwwwwwwwwwwnnnnnnnnknnnnnnnnnnnnnnnnnnnnnwwwwwwwwwwwwwwwwwwwwwwwwwss",
            "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwss",
            "wwwwwwwwwwwwwwwwnnnnnnnnknnnnnnnnnnnnnnnnnnnnnwwwwwwwwwwwwwwwwwwwwwwwwwss",
            "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwss",
            "wwwwwwwwwwwwwwwwnknnnnnnnnnnnnnnnnnnnnnnnnnnnnwwwwwwwwwwwwwwwwwwwwwwwwwss",
            "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwss",
            "wwwwwwwwwwwwwwwwnknnnnnnnnnnnnnnnnnnnnnnnnnnnnwwwwwwwwwwwwwwwwwwwwwwwwwss",
            "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwss",
            "wwwwwwwwwwwwwwwwnknnnnnnnnnnnnnnnnnnnnnnnnnnnnwwwwwwwwwwwwwwwwwwwwwwwwwss",
            "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwss",
            "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwss",
            "ccsssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssss",
        })
        .legend({{'h', 0x31},
                 {'w', 0x1F},
                 {'n', 0x17},
                 {'k', 0x1E},
                 {'b', 0x71},
                 {'c', 0x37},
                 {'s', 0x00}})
        .cursor(kCursorHidden);

// With no ZEB.CNF and no Prodigy folder the start has to warn before the menu. Some expected rows
// end in a blank because the word wrap leaves the blank it broke at: row 11 holds 36 visible
// characters and is compared over 37.
TEST(StartUp, NothingInstalledShowsTheWarningThenTheMenuAndEscAsksToSave) {
  ProgramFixture f;
  f.keyboard.key(key::kF1);  // ends the welcome wait: help is not defined yet
  f.then([&] {
    EXPECT_EQ(f.row(11, 21, 37), "VIROZAZ could not locate the Prodigy ");
    EXPECT_EQ(f.row(12, 21, 36), "Directory.  Check all configuration ");
    EXPECT_EQ(f.row(13, 21, 37), "entries carefully before running ZEB.");
    EXPECT_EQ(f.row(14, 27, 27), "<Press Any Key to Continue>");
  });
  f.keyboard.key('x');
  f.then([&] {
    EXPECT_TRUE(shows(f.screen(), kMainMenu));
    EXPECT_EQ(f.row(24, 0, 13), " <F1> -> Help");
  });
  f.keyboard.key(key::kEsc);
  f.then([&] {
    EXPECT_EQ(f.row(11, 30, 20), "Save Configuration? ");
    EXPECT_EQ(f.row(6, 22, 4), std::string(4, ' '));  // the menu windows are gone
  });
  f.keyboard.key('n');
  ASSERT_TRUE(f.run());
  EXPECT_EQ(f.exit_code, 0);
  // The answer n must leave the folder as it was, although the program had a changed configuration
  // to save.
  EXPECT_FALSE(f.exists("ZEB.CNF"));
  EXPECT_FALSE(f.exists("ZEBRUN.BAT"));
  const auto s = f.screen();
  EXPECT_EQ(s, platform::TextScreen{});  // the screen as it was before the start
  EXPECT_TRUE(s.cursor.visible);
}

// At the root of the drive the path keeps its backslash, C:\, while a deeper folder is shown in
// capitals without one at the end.
TEST(StartUp, ZebPathIsTheCurrentDirectory) {
  struct Case {
    std::string dir;
    std::string shown;
  };
  for (const Case& c :
       {Case{"", "ZEB_PATH = C:\\"}, Case{"apps/zeb", "ZEB_PATH = C:\\APPS\\ZEB"}}) {
    ProgramFixture f(c.dir);
    f.to_main_menu();
    f.keyboard.key('v');
    // Padding the expected text to 40 columns also proves that nothing follows the path: "ZEB_PATH
    // = C:\" has 14 characters, so 26 blanks must come after it.
    f.then([&] { EXPECT_EQ(f.row(13, 10, 40), c.shown + std::string(40 - c.shown.size(), ' ')); });
    f.keyboard.key('x');
    // The last key only closes the view, so the script runs out at the main menu. The result of
    // run() is therefore not checked.
    f.run();
  }
}

// The six items stand on rows 6, 8, 10, 12, 14 and 16. Closing the view or a form moves the bar
// one item on, from 6 to 8, 10 and 12, but after the update it goes straight to Quit on 16, past
// About on 14.
TEST(MainMenu, EnterWalksViewStartupConfigurationUpdateThenQuit) {
  ProgramFixture f;
  // An update fills this template in to make ZEBRUN.BAT; here %6 becomes 0.
  f.write("ZEBRUN.BXT", "ZEB %6\r\n");
  f.to_main_menu();
  std::vector<int> rows;
  // This only queues a probe. The row is read when the program reaches that point of the script,
  // so rows stays empty until run().
  auto record = [&] { f.then([&] { rows.push_back(f.bar_row()); }); };
  f.keyboard.keys({key::kEnter, 'x'});  // the view
  record();
  f.keyboard.keys({key::kEnter, key::kEsc});  // the startup form
  record();
  f.keyboard.keys({key::kEnter, key::kEsc});  // the configuration form
  record();
  f.keyboard.keys({key::kEnter, 'x'});  // the update
  record();
  // If the question to save came up here, the script would have no key left for it and run() would
  // return false.
  f.keyboard.key(key::kEnter);  // Quit: nothing changed since the update
  ASSERT_TRUE(f.run());
  EXPECT_EQ(rows, (std::vector<int>{8, 10, 12, 16}));
  EXPECT_EQ(f.file("ZEBRUN.BAT"), "ZEB 0\r\n");
  EXPECT_TRUE(matches_golden(f.file("ZEB.CNF"), kBuiltInCnf));
}

// The bar starts on row 6. Up wraps it to 16 and Down back to 6; Left, Right and k leave it alone
// before End takes it to 16, and Home returns it to 6. The hot key a opens About from there and
// puts the bar on 14.
TEST(MainMenu, MovementWrapsHotKeysChooseAndOtherKeysDoNothing) {
  ProgramFixture f;
  f.to_main_menu();
  std::vector<int> rows;
  auto record = [&] { f.then([&] { rows.push_back(f.bar_row()); }); };
  f.keyboard.key(key::kUp);
  record();
  f.keyboard.key(key::kDown);
  record();
  f.keyboard.keys({key::kLeft, key::kRight, 'k', key::kEnd});
  record();
  f.keyboard.key(key::kHome);
  record();
  f.keyboard.keys({'a', 'x'});  // the About box; the bar stays on its item
  record();
  f.keyboard.key('q');
  f.keyboard.key('n');
  ASSERT_TRUE(f.run());
  EXPECT_EQ(rows, (std::vector<int>{16, 6, 16, 6, 14}));
}

// F1 in the menu explains the item under the bar, so the same key gives the stored text on View
// and, once End has moved the bar to Quit, the message that there is no category.
TEST(MainMenu, HelpOnQuitSaysNoCategoryAndHelpOnAnItemShowsItsText) {
  ProgramFixture f;
  f.write("VIROZAZ.HLP", helpgen::encode_help_file({{1, "View", {{"How the view works"}}}}));
  f.to_main_menu();
  f.keyboard.key(key::kF1);
  f.then([&] { EXPECT_EQ(f.row(4, 9, 18), "How the view works"); });
  f.keyboard.keys({key::kEsc, key::kEnd, key::kF1});
  f.then([&] {
    EXPECT_EQ(f.row(4, 9, 25), "No help category defined.");
    EXPECT_EQ(f.row(5, 9, 24), "Press a key to continue.");
  });
  // One key closes the message, Esc leaves the menu, and n answers the question that comes because
  // there is no ZEB.CNF.
  f.keyboard.keys({'x', key::kEsc, 'n'});
  ASSERT_TRUE(f.run());
}

// The bar must end where closing the screen by another key leaves it: on 14 for About, which keeps
// its item, and on 8 for the view, which moves on from 6.
TEST(MainMenu, HelpInTheAboutBoxAndTheViewShowsTheirTextAndThenClosesThem) {
  struct Case {
    char item;
    const char* text;
    int bar;  // where the bar stands afterwards
  };
  for (const Case& c : {Case{'a', "About topic", 14}, Case{'v', "View topic", 8}}) {
    ProgramFixture f;
    f.write("VIROZAZ.HLP", helpgen::encode_help_file(
                               {{1, "View", {{"View topic"}}}, {5, "About", {{"About topic"}}}}));
    f.to_main_menu();
    f.keyboard.keys({static_cast<platform::KeyCode>(c.item), key::kF1});
    // The row is cut to the length of the expected text, because "View topic" is one character
    // shorter than the 11 columns read.
    f.then([&] { EXPECT_EQ(f.row(4, 9, 11).substr(0, std::string(c.text).size()), c.text); });
    f.keyboard.key(key::kEsc);  // closes the viewer, and the F1 it hands on closes the screen
    // No row has the number -1, so the check after the run fails if the probe was not played.
    int bar = -1;
    f.then([&] {
      bar = f.bar_row();
      EXPECT_NE(f.row(3, 36, 8), "[ Help ]");
    });
    f.keyboard.keys({'q', 'n'});
    ASSERT_TRUE(f.run());
    EXPECT_EQ(bar, c.bar) << c.item;
  }
}

// The start puts the current directory into ZEB_PATH. A file that holds C:\OLD, or C:\ZEB followed
// by blanks, therefore differs from the configuration in memory and brings the question, though
// the user edited nothing. Blanks after the user ID are kept as stored and do not count as a
// change.
TEST(ExitSave, TheQuestionComesExactlyWhenALineChanged) {
  struct Case {
    const char* name;
    // Without a value no ZEB.CNF is written, and the program starts from its built-in parameters.
    std::optional<std::vector<std::string>> stored;
    bool asked;
  };
  auto with_userid = builtin_cnf_lines("C:\\ZEB");
  with_userid[0] = "USERID = ABCDEF              ";
  const Case cases[] = {
      {"no ZEB.CNF", std::nullopt, true},
      {"unchanged file", builtin_cnf_lines("C:\\ZEB"), false},
      {"stored in another directory", builtin_cnf_lines("C:\\OLD"), true},
      {"ZEB_PATH stored filled with blanks", builtin_cnf_lines("C:\\ZEB   "), true},
      {"a user ID as a form leaves it", with_userid, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramFixture f;
    if (c.stored) f.write("ZEB.CNF", crlf_lines(*c.stored));
    f.to_main_menu();
    // Stays false unless the probe finds the question on the screen. When q ends the program at
    // once, neither the probe nor the n after it is played.
    bool asked = false;
    f.keyboard.key('q');
    f.then([&] { asked = f.asks_to_save(); });
    f.keyboard.key('n');
    f.run();
    EXPECT_EQ(asked, c.asked);
  }
}

TEST(ExitSave, AnEditThatKeepsTheLineSumStillAsks) {
  // Every line of the configuration form already as an accepted form leaves it, so
  // accepting changes nothing unless something was typed.
  auto lines = builtin_cnf_lines("C:\\ZEB");
  // Fourteen blanks fill a six-character value to 20 columns; the three-character values get three
  // more, since 3 + 14 + 3 is 20 as well. With any other width, accepting the form would change
  // the line.
  const std::string pad(14, ' ');
  lines[0] = "USERID = ABCDEF" + pad;
  lines[1] = "PASSWD = SECRET" + pad;
  lines[2] = "COMM_PORT = 3F8" + pad + "   ";
  lines[3] = "LOGON = ZEB" + pad + "   ";
  lines[5] = "P_DELAY = 400" + pad + "   ";
  lines[6] = "D_DELAY = 400" + pad + "   ";
  // The empty string is the control: accepting the untouched form must not bring the question. BA
  // then overtypes AB, and 66 + 65 equals 65 + 66, so a comparison by character sum would miss the
  // edit.
  for (const std::string typed : {"", "BA"}) {
    ProgramFixture f;
    f.write("ZEB.CNF", crlf_lines(lines));
    f.to_main_menu();
    f.keyboard.key('z');
    f.keyboard.type(typed);  // ABCDEF becomes BACDEF: the same sum of characters
    f.keyboard.key(key::kF10);
    bool asked = false;
    f.keyboard.key('q');
    f.then([&] { asked = f.asks_to_save(); });
    f.keyboard.key('n');
    ASSERT_TRUE(f.run()) << typed;
    EXPECT_EQ(asked, !typed.empty()) << typed;
  }
}

// The stored C:\OLD makes sure that there is a change to ask about, and the blank PASSWD that a
// warning comes first. Only y and Enter save; the other answers leave both files as they were.
TEST(ExitSave, AnswersAndTheWarningsBeforeTheQuestion) {
  struct Case {
    platform::KeyCode answer;
    bool saved;
  };
  for (const Case& c : {Case{'y', true}, Case{key::kEnter, true}, Case{'N', false},
                        Case{key::kEsc, false}, Case{key::kF1, false}}) {
    ProgramFixture f;
    auto lines = builtin_cnf_lines("C:\\OLD");
    lines[1] = "PASSWD =      ";  // blank: ZEB cannot log on
    f.write("ZEB.CNF", crlf_lines(lines));
    f.write("ZEBRUN.BXT", "cd %1\r\n");
    f.to_main_menu();
    std::vector<std::string> seen;
    f.keyboard.key(key::kEsc);
    f.then([&] { seen.push_back(f.row(11, 21, 36)); });
    // The warning uses up a key of its own. Without this one the answer would close the warning
    // and the question would be left waiting.
    f.keyboard.key('x');
    f.then([&] { seen.push_back(f.row(11, 30, 20)); });
    f.keyboard.key(c.answer);
    // Saving runs the update, whose box waits for one more key. Without it the script would run
    // out and run() would return false.
    if (c.saved) f.keyboard.key('x');  // the update's box
    ASSERT_TRUE(f.run()) << std::hex << c.answer;
    EXPECT_EQ(seen[0], "PASSWD entry required for ZEB logon.");
    EXPECT_EQ(seen[1], "Save Configuration? ");
    // The file on disk began with C:\OLD, so finding C:\ZEB in it shows that the new configuration
    // was written.
    EXPECT_EQ(f.file("ZEB.CNF").find("C:\\ZEB") != std::string::npos, c.saved);
    EXPECT_EQ(f.exists("ZEBRUN.BAT"), c.saved);
  }
}

// A typed Ctrl-C leaves as Esc leaves: every open screen closes as Esc closes it, then
// the exit's warnings and question wait for real keys (Ctrl-C there answers as Esc).
TEST(ExitSave, TypedCtrlCClosesEveryScreenThenWarnsAndAsks) {
  // An answer of 0 means that no key is queued for the question, as in the case where the program
  // ends without asking.
  struct Case {
    const char* name;
    std::function<void(platform::ScriptedKeyboard&)> to_screen;  // from the main menu
    bool stored;  // a ZEB.CNF that the start leaves unchanged
    platform::KeyCode answer;
    bool asked;
    bool saved;
  };
  const Case cases[] = {
      {"main menu, unchanged", [](auto&) {}, true, 0, false, false},
      {"main menu, changed, Y", [](auto&) {}, false, 'y', true, true},
      {"choice list in a form",
       [](auto& k) {
         k.type("zABCDEF").keys({key::kTab, key::kTab});
       },
       false, 'y', true, true},
      {"help viewer over a form",
       [](auto& k) {
         k.keys({'s', key::kF1});
       },
       false, 'n', true, false},
      {"the save question itself", [](auto&) {}, false, key::kCtrlC, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramFixture f;
    auto lines = builtin_cnf_lines("C:\\ZEB");
    lines[1] = "PASSWD =      ";  // blank: the exit warns
    // The blank PASSWD reaches the program only through this file. The other cases start without a
    // ZEB.CNF, so they meet the question with no warning before it, and their missing file is what
    // makes it come.
    if (c.stored) f.write("ZEB.CNF", crlf_lines(lines));
    f.write("ZEBRUN.BXT", "cd %1\r\n");
    f.to_main_menu();
    c.to_screen(f.keyboard);
    f.keyboard.key(key::kCtrlC);
    std::vector<std::string> seen;
    if (c.stored) {
      f.then([&] { seen.push_back(f.row(11, 21, 36)); });
      f.keyboard.key('x');
    }
    // In the stored case the program ends once the warning is closed, so this probe is not played.
    // The last text seen is then the warning, and the comparison with the question below gives
    // false, as expected.
    f.then([&] { seen.push_back(f.row(11, 30, 20)); });
    if (c.answer != 0) f.keyboard.key(c.answer);
    if (c.saved) f.keyboard.key('x');  // the update's box
    ASSERT_TRUE(f.run());
    if (c.stored) {
      EXPECT_EQ(seen.front(), "PASSWD entry required for ZEB logon.");
    }
    EXPECT_EQ(seen.back() == "Save Configuration? ", c.asked);
    EXPECT_EQ(f.exists("ZEBRUN.BAT"), c.saved);
    EXPECT_EQ(f.exit_code, 0);
  }
}

// The import is seen through the view: 03F8 loses its leading zero, the user ID is the first six
// characters of ABC123A, and the nickname is the name of the file SMITH.
TEST(Discovery, FoundInstallationShowsTheCompletedBoxAndImports) {
  ProgramFixture f;
  f.tree.write("PRODIGY/CONFIG.SM", "x\r\naddr:03F8\r\n");
  // The length of 9 is given because the text has a zero byte inside; built from the bare literal,
  // the string would end after ABC123A.
  f.tree.write("PRODIGY/SMITH", std::string("ABC123A\0\x01", 9));
  f.keyboard.key('x');
  const Grid completed = Grid(9, 20).text({
      "┌──────────────────────────────────────┐",
      "│          Auto Configuration          │",
      "│               Completed              │",
      "│                                      │",
      "│       Press Any Key To Continue      │",
      "│                                      │",
      "└──────────────────────────────────────┘",
  });
  f.then([&] {
    EXPECT_TRUE(shows(f.screen(), completed));
    EXPECT_EQ(f.row(24, 0, 13), std::string(13, ' '));  // the bar comes after
  });
  // The first key closes the completed box, which stands where the warning about a missing
  // installation would be, so to_main_menu() is not used here.
  f.keyboard.keys({'x', 'v'});
  f.then([&] {
    EXPECT_EQ(f.row(4, 10, 15), "USERID = ABC123");
    EXPECT_EQ(f.row(6, 10, 15), "COMM_PORT = 3F8");
    EXPECT_EQ(f.row(7, 10, 15), "LOGON = PRODIGY");
    EXPECT_EQ(f.row(8, 10, 16), "NICKNAME = SMITH");
    EXPECT_EQ(f.row(12, 10, 25), "PRODIGY_PATH = C:\\PRODIGY");
  });
  // The imported values differ from the built-in ones, so q is followed by the question and needs
  // the n.
  f.keyboard.keys({'x', 'q', 'n'});
  ASSERT_TRUE(f.run());
}

// A directory with the file's name can be neither read nor replaced as a file, so the start and
// the update each warn. As nothing was saved, the configuration still counts as changed and the
// exit has to ask.
TEST(Update, AFileThatCannotBeWrittenIsWarnedAboutAndTheExitAsksAgain) {
  ProgramFixture f;
  f.tree.mkdir("ZEB/ZEB.CNF");  // a directory where the file should be
  f.write("ZEBRUN.BXT", "x\r\n");
  f.keyboard.key('x');
  f.then([&] { EXPECT_NE(f.row(11, 21, 38).find("ZEB.CNF exists"), std::string::npos); });
  // One key has already ended the welcome. These two close the warning about ZEB.CNF and then the
  // one about the missing installation.
  f.to_main_menu();
  // The x closes the update's box, and the warning about the failed write comes after it.
  f.keyboard.keys({'u', 'x'});
  f.then([&] {
    EXPECT_EQ(f.row(9, 34, 12), "[Warning!!!]");
    EXPECT_NE(f.row(11, 21, 38).find("ZEB.CNF"), std::string::npos);
  });
  f.keyboard.key('x');
  bool asked = false;
  f.keyboard.key('q');
  f.then([&] { asked = f.asks_to_save(); });
  f.keyboard.key('n');
  ASSERT_TRUE(f.run());
  EXPECT_TRUE(asked);
  EXPECT_TRUE(std::filesystem::is_directory(f.tree / "ZEB/ZEB.CNF"));
}

}  // namespace
