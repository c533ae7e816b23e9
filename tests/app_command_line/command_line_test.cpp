// --help, --version and wrong arguments answer on the standard outputs before any
// terminal is looked at: here none is there at all.
#include <gtest/gtest.h>

#include "app_command_line/process.h"
#include "platform/dos/temp_tree.h"
#include "virozaz_version.h"

namespace command_line_test {
namespace {

// Starts the built program with chosen arguments and compares its exit status, standard output and
// standard error with the exact text expected. run() passes an environment holding nothing but
// PATH, so the tester's own TERM or NO_COLOR cannot change an answer, and makes the temporary tree
// the working directory. gtest builds a new fixture, and with it a new tree, for each test, while
// the runs within one test share that tree.
class CommandLine : public ::testing::Test {
 protected:
  dos_test::TempTree tree;
  Ran run(const std::vector<std::string>& args) {
    return run_program(args, {{"PATH", "/usr/bin:/bin"}}, tree.root());
  }
};

TEST_F(CommandLine, HelpSaysWhatTheProgramDoesAndWhatItReads) {
  for (const char* flag : {"--help", "-h"}) {
    const Ran ran = run({flag});
    EXPECT_EQ(ran.status, 0) << flag;
    EXPECT_EQ(ran.err, "") << flag;
    // Searching backwards from position 0 can match only at position 0, so this asks whether the
    // output starts with the usage line.
    EXPECT_EQ(ran.out.rfind("Usage: virozaz [--check | --help | --version]\n", 0), 0u) << ran.out;
    for (const char* told :
         {"ZEB.CNF", "ZEBRUN.BAT", "ZEBRUN.BXT", "VIROZAZ.HLP", "current directory", "--check",
          "VIROZAZ_DRIVES", "dosbox:", "ESCDELAY", "NO_COLOR", "VIROZAZ_MOUSE",
          "Alt-1 to Alt-9 and Alt-0 stand in for F1 to F10"})
      EXPECT_NE(ran.out.find(told), std::string::npos) << flag << " leaves out " << told;
    EXPECT_EQ(ran.out.find('\x1b'), std::string::npos) << "no terminal sequences";
  }
}

TEST_F(CommandLine, VersionIsTheProjectsVersion) {
  const Ran ran = run({"--version"});
  EXPECT_EQ(ran.status, 0);
  EXPECT_EQ(ran.out, std::string("virozaz ") + virozaz::kVersion + "\n");
  EXPECT_EQ(ran.err, "");
}

TEST_F(CommandLine, AnyOtherArgumentIsAUsageError) {
  // said is the first line on standard error; the loop adds the hint that follows it. An empty
  // string still counts as an argument and is refused. Control bytes must come back as text: the
  // single ESC byte is expected as the four characters \x1B.
  struct Case {
    std::vector<std::string> args;
    std::string said;
  } cases[] = {
      {{"--frobnicate"}, "virozaz: unknown argument \"--frobnicate\"\n"},
      {{"-x"}, "virozaz: unknown argument \"-x\"\n"},
      {{""}, "virozaz: unknown argument \"\"\n"},
      {{"ZEB.CNF"}, "virozaz: unknown argument \"ZEB.CNF\"\n"},
      {{"--help", "--version"}, "virozaz: one argument at most, not also \"--version\"\n"},
      {{"\x1b]0;PWNED\a"}, "virozaz: unknown argument \"\\x1B]0;PWNED\\x07\"\n"},
  };
  for (const Case& c : cases) {
    const Ran ran = run(c.args);
    // Status 2 also tells a refusal from a run that went wrong: run_program gives -1 when the
    // program could not be opened or a signal ended it, and 125 to 127 when the child failed
    // before the program started.
    EXPECT_EQ(ran.status, 2) << c.said;
    EXPECT_EQ(ran.out, "") << c.said;
    // Before the terminal: not the complaint that there is none.
    EXPECT_EQ(ran.err, c.said + "Try \"virozaz --help\".\n");
  }
  EXPECT_TRUE(std::filesystem::is_empty(tree.root())) << "nothing written";
}

}  // namespace
}  // namespace command_line_test
