// The program's flow around its files: what the start says about a ZEB.CNF it cannot
// use, what an update says about what it could not do, and what the exit then asks.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "support/headless_program.h"

namespace key = platform::key;
using testing_support::builtin_cnf_lines;
using testing_support::crlf_lines;
using testing_support::golden;
using testing_support::kBuiltInCnf;
using testing_support::matches_golden;
using testing_support::ProgramFixture;

namespace {

namespace fs = std::filesystem;

constexpr const char* kNotFound =
    "VIROZAZ could not locate the Prodigy Directory.  Check all configuration entries carefully "
    "before running ZEB.";

// The texts as the warning box shows them: a run of blanks at a row's end does not show.
std::vector<std::string> single_blanks(std::vector<std::string> texts) {
  for (std::string& t : texts) t = testing_support::single_blanks(t);
  return texts;
}

// Column where put centred starts a text of `len` characters in the message box.
int centred_col(std::size_t len) { return 21 + (39 - static_cast<int>(len)) / 2; }

// A ZEB.CNF that is there but does not open is not the built-in lines in silence: the
// start says so, and the exit asks before it replaces the file.
TEST(StartUp, ParamFileThatCannotBeReadIsWarnedAboutAndTheExitAsks) {
  struct Case {
    const char* name;
    std::function<void(ProgramFixture&)> lay_out;
  } cases[] = {
      {"a folder", [](ProgramFixture& f) { f.tree.mkdir("ZEB/ZEB.CNF"); }},
      {"a FIFO",
       [](ProgramFixture& f) { ASSERT_EQ(::mkfifo((f.tree / "ZEB/ZEB.CNF").c_str(), 0600), 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramFixture f;
    c.lay_out(f);
    std::vector<std::string> warnings;
    f.keyboard.key('x');  // the welcome screen
    f.then_warning(warnings);
    f.keyboard.key('x');
    f.then_warning(warnings);
    f.keyboard.keys({'x', 'q'});
    bool asked = false;
    f.then([&] { asked = f.asks_to_save(); });
    f.keyboard.key('n');
    ASSERT_TRUE(f.run());
    EXPECT_EQ(warnings,
              single_blanks({"ZEB.CNF exists but cannot be read.  The built-in values are "
                             "shown; saving replaces the file.",
                             kNotFound}));
    EXPECT_TRUE(asked);
    EXPECT_FALSE(fs::is_regular_file(f.tree / "ZEB/ZEB.CNF")) << "left as it was";
  }
}

// ZEB_PATH is rewritten at every start; where the current directory cannot go into
// it, the start says so instead of keeping the old value in silence.
TEST(StartUp, ZebPathThatCannotBeSetIsWarnedAboutAndKeepsItsValue) {
  std::string deep;  // C:\LEVEL001\...\LEVEL008: 71 characters, DOS allows 63
  for (int i = 1; i <= 8; ++i)
    deep += (i > 1 ? "/" : "") + std::string("level00") + std::to_string(i);
  struct Case {
    const char* name;
    std::string dir;
    std::string zeb_path_line;
    std::string warning;
  } cases[] = {
      {"directory too long", deep, "ZEB_PATH = C:\\OLD",
       "The current directory is too long for ZEB_PATH (63 characters at most); ZEB_PATH keeps its "
       "old value."},
      {"no ZEB_PATH value", "zeb", "ZEB_PATH C:\\OLD",
       "ZEB.CNF has no ZEB_PATH line, so the current directory could not be written into it."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramFixture f(c.dir);
    auto lines = builtin_cnf_lines("");
    lines[9] = c.zeb_path_line;
    f.write("ZEB.CNF", crlf_lines(lines));
    std::vector<std::string> warnings;
    f.keyboard.key('x');
    f.then_warning(warnings);
    f.keyboard.keys({'x', 'x', 'v'});
    f.then([&] {
      EXPECT_EQ(f.row(13, 10, 20), c.zeb_path_line + std::string(20 - c.zeb_path_line.size(), ' '));
    });
    f.keyboard.keys({'x', 'q'});  // nothing changed: the exit asks nothing
    ASSERT_TRUE(f.run());
    EXPECT_EQ(warnings, single_blanks({c.warning}));
    EXPECT_EQ(f.file("ZEB.CNF"), crlf_lines(lines));
  }
}

// A missing template is no failed save of ZEB.CNF: once ZEB.CNF is written, Y ends the
// program instead of asking again and again.
TEST(Update, MissingTemplateSavesTheParameterFileAndTheQuestionEnds) {
  struct Case {
    const char* name;
    bool from_menu;
    std::optional<std::string> old_batch;
    std::string warning;
  } cases[] = {
      {"at the exit, no batch file yet", false, std::nullopt,
       "ZEBRUN.BXT could not be opened.  ZEBRUN.BAT was not generated."},
      {"from the menu, an old batch file", true, "OLD\r\n",
       "ZEBRUN.BXT could not be opened.  ZEBRUN.BAT was not generated; the old one is kept."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramFixture f;
    if (c.old_batch) f.write("ZEBRUN.BAT", *c.old_batch);
    f.to_main_menu();
    std::vector<std::string> warnings;
    if (c.from_menu) {
      f.keyboard.keys({'u', 'x'});
    } else {
      f.keyboard.keys({key::kEsc, 'y', 'x'});
    }
    f.then_warning(warnings);
    f.keyboard.key('x');
    if (c.from_menu) f.keyboard.key('q');  // saved: no question
    ASSERT_TRUE(f.run()) << "the program asked again";
    EXPECT_EQ(warnings, single_blanks({c.warning}));
    EXPECT_TRUE(matches_golden(f.file("ZEB.CNF"), kBuiltInCnf));
    EXPECT_EQ(f.exists("ZEBRUN.BAT"), c.old_batch.has_value());
    if (c.old_batch) {
      EXPECT_EQ(f.file("ZEBRUN.BAT"), *c.old_batch);
    }
  }
}

// The files are still written; the warning names the length DOS would cut.
TEST(Update, CommandLineLongerThanDosPassesIsWarnedAbout) {
  ProgramFixture f;
  const std::string v35(35, 'V');
  auto lines = builtin_cnf_lines("C:\\ZEB");
  lines[3] = "LOGON = PRODIGY";
  lines[4] = "NICKNAME = " + v35;
  lines[10] = "INFILE = " + v35;
  lines[11] = "OUTFILE = " + v35;
  lines[12] = "NEWFILE = " + v35;
  f.write("ZEB.CNF", crlf_lines(lines));
  f.write("ZEBRUN.BXT", "ZEB %3 %4 %5 %7\r\n");
  f.to_main_menu();
  std::vector<std::string> warnings;
  f.keyboard.keys({'u', 'x'});
  f.then_warning(warnings);
  f.keyboard.keys({'x', 'q'});
  ASSERT_TRUE(f.run());
  EXPECT_EQ(warnings, single_blanks({"ZEBRUN.BAT passes 144 characters to ZEB; DOS passes only 126 "
                                     "and drops the rest."}));
  EXPECT_EQ(f.file("ZEBRUN.BAT"), "ZEB " + v35 + " " + v35 + " " + v35 + " " + v35 + "\r\n");
  EXPECT_EQ(f.file("ZEB.CNF"), crlf_lines(lines));
}

// Every line written comes back into its own slot at the next start. Each case is a
// folder of tests/app/golden: the start reads before/ZEB.CNF, whose values of the
// configuration form are filled to 20 characters as an accepted form leaves them, and
// the update must write after/ZEB.CNF.
TEST(Update, LinesWrittenReadBackIntoTheirSlots) {
  struct Case {
    const char* name;
    std::string folder;
    std::function<void(platform::ScriptedKeyboard&)> edit;
    std::vector<std::string> warnings;
  } cases[] = {
      // USERID's key part is 69 characters long, and the configuration form fills
      // USERID to 20 characters: the blanks give way.
      {"a form accepted over a long key part",
       "app/golden/long_key_part",
       [](auto& k) {
         k.keys({'z', key::kF10});
       },
       {}},
      // The load took the line's end for a line of its own, which pushed the last
      // line out: what is written is what the table holds, and it reads back so.
      {"a 79-character line from ZEB.CNF",
       "app/golden/line_of_79",
       [](auto&) {},
       {"ZEB.CNF line 1 could not be saved whole: cut to what the next start reads back."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramFixture f;
    f.write("ZEB.CNF", golden(c.folder + "/before/ZEB.CNF"));
    f.write("ZEBRUN.BXT", "");
    f.to_main_menu();
    c.edit(f.keyboard);
    std::vector<std::string> warnings;
    f.keyboard.keys({'u', 'x'});
    for (std::size_t i = 0; i < c.warnings.size(); ++i) {
      f.then_warning(warnings);
      f.keyboard.key('x');
    }
    f.keyboard.key('q');  // saved: no question
    ASSERT_TRUE(f.run());
    EXPECT_EQ(warnings, single_blanks(c.warnings));
    EXPECT_TRUE(matches_golden(f.file("ZEB.CNF"), c.folder + "/after/ZEB.CNF"));
  }
}

// The screen reaches the terminal before work that can take long, so the box that
// says what is going on shows while it goes on.
TEST(Display, BoxesThatNameTheWorkShowWhileItRuns) {
  ProgramFixture f;
  f.tree.write("PRODIGY/CONFIG.SM", "addr:03F8\r\n");
  f.write("ZEBRUN.BXT", "ZEB\r\n");
  f.keyboard.keys({'x', 'x', 'u', 'x', 'q'});
  ASSERT_TRUE(f.run());
  EXPECT_TRUE(f.display.showed(12, centred_col(11), "Please Wait", 10, 31, "Auto Configuration"));
  EXPECT_TRUE(f.display.showed(11, centred_col(22), "Saving Parameter Files", 12, centred_col(25),
                               "Press Any Key To Continue"));
}

// A Ctrl-C typed during a long update stops it: the old ZEBRUN.BAT stays, the program
// leaves as Ctrl-C asks, and the exit asks to save what was not saved.
TEST(Update, TypedCtrlCStopsALongUpdateAndTheExitAsks) {
  ProgramFixture f;
  std::string bxt;
  for (int i = 0; i < 2000; ++i) bxt += "echo %1\r\n";
  f.write("ZEBRUN.BXT", bxt);
  f.write("ZEBRUN.BAT", "OLD\r\n");
  f.to_main_menu();
  f.keyboard.keys({'u', key::kCtrlC});
  bool asked = false;
  f.then([&] { asked = f.asks_to_save(); });
  f.keyboard.key('n');
  ASSERT_TRUE(f.run());
  EXPECT_TRUE(asked);
  EXPECT_GT(f.keyboard.interrupt_polls(), 0);
  EXPECT_EQ(f.file("ZEBRUN.BAT"), "OLD\r\n");
  EXPECT_TRUE(matches_golden(f.file("ZEB.CNF"), kBuiltInCnf));
}

}  // namespace
