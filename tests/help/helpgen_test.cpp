#include "help_source.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "help/help_bytes.h"

namespace help_test {
namespace {

using helpgen::compile_help;

std::string repeated(const std::string& line, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += line;
  return out;
}

std::string listed(const std::vector<helpgen::SourceError>& errors) {
  std::string out;
  for (const helpgen::SourceError& e : errors)
    out += std::to_string(e.line) + ": " + e.message + "\n";
  return out;
}

TEST(Helpgen, BuildsTheWorkedExampleByteForByte) {
  const helpgen::CompiledHelp help = compile_help(
      "@# two topics\n"
      "@topic 1 First Topic\n"
      "Page one of the first topic.\n"
      "@page\r\n"
      "See ^Second Topic^ and ^^.   \n"
      "\n"
      "@topic 6 Second Topic\n"
      "Text of the second topic.\n"
      "\n");
  EXPECT_TRUE(help.errors.empty()) << listed(help.errors);
  EXPECT_EQ(help.file, worked_example());
}

TEST(Helpgen, NameOnlyTopicsEmptyPagesAndNegativeNumbersAreAllowed) {
  const helpgen::CompiledHelp help = compile_help(
      "@topic 0 Keys\n@page\n@topic 0 More\nx\n@topic -32768 Low\n^Keys^ ^More^\n");
  EXPECT_TRUE(help.errors.empty());
  const std::string texts = "*P\r\n*E\r\n" "x\r\n*E\r\n" "^Keys^ ^More^\r\n*E\r\n";
  EXPECT_EQ(help.file, "*I\r\n" + record(0, "Keys", 148) + record(0, "More", 156) +
                           record(-32768, "Low", 163) + end_record() + texts);
}

TEST(Helpgen, RefusesEveryBreachWithItsSourceLine) {
  const std::string topic = "@topic 1 T\n";  // line 1
  struct Case {
    const char* what;
    std::string source;
    int line;
    const char* message;
  } cases[] = {
      {"62 characters shown", topic + std::string(62, 'x') + "\n", 2, "shows 62 characters"},
      {"80 bytes with carets and CR LF",
       topic + repeated("^T^ ", 8) + "^^" + std::string(44, 'x') + "\n", 2, "takes 80 bytes"},
      {"18 lines on a page", topic + repeated("x\n", 18), 19, "18 lines"},
      {"31 cross-references on a page", topic + repeated("^T^ ^T^ ^T^\n", 10) + "^T^\n", 12,
       "more than 30 cross-references"},
      {"an unresolved cross-reference", topic + "see ^Other^\n", 2, "\"Other\" names no topic"},
      {"a cross-reference differing in case", topic + "see ^t^\n", 2, "\"t\" names no topic"},
      {"an unclosed cross-reference", topic + "see ^T\n", 2, "not closed"},
      {"a caret inside a cross-reference", topic + "see ^T^^x^\n", 2, "caret inside"},
      {"a 30-character name", "@topic 1 " + std::string(30, 'N') + "\n", 1, "30 characters"},
      {"a duplicate number", topic + "@topic 1 U\n", 2, "number 1 is already used on line 1"},
      {"a duplicate name", topic + "@topic 2 T\n", 2, "\"T\" is already used on line 1"},
      {"a number out of range", "@topic 32768 T\n", 1, "not a category number"},
      {"a number that is not one", "@topic 1x T\n", 1, "not a category number"},
      {"a topic without name", "@topic 3\n", 1, "needs a number and a name"},
      {"a name with a caret", "@topic 3 A^B\n", 1, "caret"},
      {"a tab", topic + "a\tb\n", 2, "0x09"},
      {"a byte beyond ASCII", topic + "caf\xC3\xA9\n", 2, "0xC3"},
      {"a line that reads as a page break", topic + "*Page\n", 2, "page break"},
      {"a line that reads as an end line", topic + "*End\n", 2, "end line"},
      {"text before the first topic", "stray\n" + topic, 1, "before the first @topic"},
      {"an unknown directive", topic + "@pages\n", 2, "unknown directive \"@pages\""},
      {"an empty source", "", 0, "no @topic"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const helpgen::CompiledHelp help = compile_help(c.source);
    EXPECT_TRUE(help.file.empty());
    ASSERT_EQ(help.errors.size(), 1u) << listed(help.errors);
    EXPECT_EQ(help.errors[0].line, c.line);
    EXPECT_NE(help.errors[0].message.find(c.message), std::string::npos)
        << help.errors[0].message;
  }
}

TEST(Helpgen, TheLimitsThemselvesAreAccepted) {
  const std::string name29(29, 'N');
  const std::string at_limits = "@topic 1 " + name29 + "\n" +
                                "@topic 2 A\n" +
                                std::string(61, 'x') + "\n" +                 // 61 shown
                                repeated("^A^ ", 8) + std::string(45, 'y') + "\n" +  // 79 bytes
                                repeated("^^\n", 15) +                        // 17 lines
                                "@page\n" + repeated("^A^ ^" + name29 + "^\n", 15);  // 30 refs
  const helpgen::CompiledHelp help = compile_help(at_limits);
  EXPECT_TRUE(help.errors.empty()) << listed(help.errors);
}

// The program itself: a refusal names the file and line, exits non-zero and writes
// nothing; a sound source gives the file.
TEST(Helpgen, TheToolReportsAndWritesNothingOnARefusal) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("helpgen_test_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto write = [&](const char* name, const std::string& text) {
    std::ofstream(dir / name, std::ios::binary) << text;
    return (dir / name).string();
  };
  const std::string tool = std::string(VIROZAZ_BINARY_DIR) + "/tools/helpgen/helpgen";
  const std::string bad = write("bad.txt", "@topic 1 T\nsee ^Nowhere^\n");
  const std::string good = write("good.txt", "@topic 1 T\nok\n");
  const std::string out = (dir / "OUT.HLP").string();
  const std::string err = (dir / "err.txt").string();

  EXPECT_NE(std::system((tool + " " + bad + " " + out + " 2>" + err).c_str()), 0);
  std::stringstream message;
  message << std::ifstream(err).rdbuf();
  EXPECT_NE(message.str().find(bad + ":2: error: cross-reference \"Nowhere\""), std::string::npos)
      << message.str();
  EXPECT_FALSE(std::filesystem::exists(out));

  EXPECT_EQ(std::system((tool + " " + good + " " + out).c_str()), 0);
  std::stringstream built;
  built << std::ifstream(out, std::ios::binary).rdbuf();
  EXPECT_EQ(built.str(), compile_help("@topic 1 T\nok\n").file);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace help_test
