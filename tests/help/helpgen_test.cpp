/*
 * Checks a compiler that turns help source text into a help file, both as a library call and as a
 * command-line program. Test sources go through compile_help, and the result is judged by its
 * error list and by the exact bytes of its file, which is an index of 36-byte records followed by
 * the texts. Small helpers build long inputs, print errors into failure messages and cut the first
 * text back into rows. The last test runs the built program on files in a temporary directory and
 * compares its output with that of the library call.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "help/help_bytes.h"
#include "help_source.h"

namespace help_test {
namespace {

using helpgen::compile_help;

// A count of zero or less gives an empty string, since the loop body is then not entered.
std::string repeated(const std::string& line, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += line;
  return out;
}

// Gives one "line: message" row per error, so a failed expectation shows what the compiler
// complained about and not just a count.
std::string listed(const std::vector<helpgen::SourceError>& errors) {
  std::string out;
  for (const helpgen::SourceError& e : errors)
    out += std::to_string(e.line) + ": " + e.message + "\n";
  return out;
}

// The source mixes LF and CR LF ends, a comment line, trailing blanks, blank lines at the end of a
// topic and a reference to a topic defined further down. The bytes must still match, so those
// variations may leave no trace: text lines end in CR LF, and the blanks after "^^." are gone.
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

// Number 0 may repeat because such topics are told apart by name, while the refusal table below
// shows that a repeated number 1 is an error. -32768 is the lowest number a signed 16-bit field
// can hold.
TEST(Helpgen, NameOnlyTopicsEmptyPagesAndNegativeNumbersAreAllowed) {
  const helpgen::CompiledHelp help =
      compile_help("@topic 0 Keys\n@page\n@topic 0 More\nx y\n@topic -32768 Low\n^Keys^ ^More^\n");
  EXPECT_TRUE(help.errors.empty()) << listed(help.errors);
  // A lone @page yields a break with an empty page on either side of it, hence "*P" directly
  // followed by "*E".
  const std::string texts =
      "*P\r\n*E\r\n"
      "x y\r\n*E\r\n"
      "^Keys^ ^More^\r\n*E\r\n";
  // Offsets count from the start of the file. Header and four records take 4 + 4 * 36 = 148 bytes,
  // the text of Keys takes 8 and so puts More at 156, and the 9 bytes of More put Low at 165.
  EXPECT_EQ(help.file, "*I\r\n" + record(0, "Keys", 148) + record(0, "More", 156) +
                           record(-32768, "Low", 165) + end_record() + texts);
}

// Each source is built to break a single rule, so exactly one error is expected. Several sit one
// step past a limit. In the 80-byte case the line shows just 61 characters, which is allowed, but
// its carets bring it to 78 bytes and CR LF to 80.
TEST(Helpgen, RefusesEveryBreachWithItsSourceLine) {
  const std::string topic = "@topic 1 T\n";  // line 1
  const std::string footer = "@footer Esc closes\n";
  struct Case {
    const char* what;
    std::string source;
    // Counted from 1; the empty source expects 0, as it has no line to blame.
    int line;
    const char* message;
  } cases[] = {
      {"62 characters shown", topic + " " + std::string(59, 'x') + " y\n", 2,
       "shows 62 characters"},
      {"80 bytes with carets and CR LF",
       topic + " " + repeated("^T^ ", 8) + "^^" + std::string(41, 'x') + " y\n", 2,
       "takes 80 bytes"},
      {"18 lines on a page", topic + repeated(" x y\n", 18), 19, "18 lines"},
      {"16 lines above the footer", footer + topic + repeated(" x y\n", 16), 18,
       "at most 15 fit above the footer"},
      {"31 cross-references on a page", topic + repeated(" ^T^ ^T^ ^T^\n", 10) + " ^T^ x\n", 12,
       "more than 30 cross-references"},
      {"an unresolved cross-reference", topic + "see ^Other^\n", 2, "\"Other\" names no topic"},
      {"a cross-reference differing in case", topic + "see ^t^\n", 2, "\"t\" names no topic"},
      {"an unresolved footer cross-reference, told once",
       "@footer see ^Other^\n" + topic + "x y\n@page\nz w\n", 1, "\"Other\" names no topic"},
      {"an unclosed cross-reference", topic + "see ^T and\nmore\n", 2, "not closed"},
      {"a caret inside a cross-reference", topic + "see ^T^^x^\n", 2, "caret inside"},
      {"an unclosed quotation", topic + "say \"Save\nthis\n", 2, "quotation is not closed"},
      {"a 30-character name", "@topic 1 " + std::string(30, 'N') + "\n", 1, "30 characters"},
      {"a duplicate number", topic + "@topic 1 U\n", 2, "number 1 is already used on line 1"},
      {"a duplicate name", topic + "@topic 2 T\n", 2, "\"T\" is already used on line 1"},
      {"a number out of range", "@topic 32768 T\n", 1, "not a category number"},
      {"a number that is not one", "@topic 1x T\n", 1, "not a category number"},
      {"a topic without name", "@topic 3\n", 1, "needs a number and a name"},
      {"a name with a caret", "@topic 3 A^B\n", 1, "caret"},
      {"a tab", topic + "a\tb c\n", 2, "0x09"},
      {"a byte beyond ASCII", topic + "caf\xC3\xA9 au lait\n", 2, "0xC3"},
      {"a line that reads as a page break", topic + "*Page two\n", 2, "page break"},
      {"a line that reads as an end line", topic + "*End here\n", 2, "end line"},
      {"a paragraph of one word", topic + "\n  Lonely\n", 3, "a row of one word"},
      {"a table line of one word", topic + "Word\n", 2, "a paragraph of one word"},
      {"a last row that cannot take a word down",
       topic + std::string(30, 'x') + " " + std::string(30, 'y') + "\nzz\n", 3,
       "last row would hold one word"},
      {"a row of one word inside a paragraph",
       topic + std::string(40, 'x') + "\n" + std::string(30, 'y') + " zz\n", 2,
       "a row of one word"},
      {"a paragraph right under a table", topic + "  a b\nc d\n", 3,
       "blank line must separate this paragraph"},
      {"a table right under a paragraph", topic + "a b\n  c d\n", 3,
       "blank line must separate this table line"},
      {"a kept phrase of one word", "@keep Quit\n" + topic + "x y\n", 1, "two or more words"},
      {"a kept phrase after the first topic", topic + "x y\n@keep Change Startup\n", 3,
       "@keep after the first @topic"},
      {"a footer of one word", "@footer Esc\n" + topic + "x y\n", 1, "a row of one word"},
      {"a second footer", footer + footer + topic + "x y\n", 2, "a second @footer"},
      {"text before the first topic", "stray text\n" + topic, 1, "before the first @topic"},
      {"an unknown directive", topic + "@pages\n", 2, "unknown directive \"@pages\""},
      {"an empty source", "", 0, "no @topic"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const helpgen::CompiledHelp help = compile_help(c.source);
    // One error is enough to withhold the whole file; no partial output is handed back.
    EXPECT_TRUE(help.file.empty());
    // Must be an ASSERT: the lines below index errors[0], which does not exist if the list is
    // empty.
    ASSERT_EQ(help.errors.size(), 1u) << listed(help.errors);
    EXPECT_EQ(help.errors[0].line, c.line);
    // Looks for a fragment, so the rest of the wording can change without touching the table.
    EXPECT_NE(help.errors[0].message.find(c.message), std::string::npos) << help.errors[0].message;
  }
}

// Counterpart of the refusals: 61 characters shown, 79 bytes with CR LF (1 + 32 + 44 + 2), 17
// lines on a page, 30 cross-references on a page and a 29-character name. Moving a limit in the
// compiler should break this test or a refusal case.
TEST(Helpgen, TheLimitsThemselvesAreAccepted) {
  const std::string name29(29, 'N');
  const std::string at_limits = "@topic 1 " + name29 + "\n" + "@topic 2 A\n" + " " +
                                std::string(58, 'x') + " y\n" +  // 61 shown
                                " " + repeated("^A^ ", 8) + std::string(44, 'y') +
                                "\n" +                                                // 79 bytes
                                repeated(" ^^ ^^\n", 15) +                            // 17 lines
                                "@page\n" + repeated(" ^A^ ^" + name29 + "^\n", 15);  // 30 refs
  const helpgen::CompiledHelp help = compile_help(at_limits);
  EXPECT_TRUE(help.errors.empty()) << listed(help.errors);
}

// The rows of the first text of a compiled file, without their line ends.
std::vector<std::string> rows_of(const helpgen::CompiledHelp& help) {
  // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that returns a
  // value.
  EXPECT_TRUE(help.errors.empty()) << listed(help.errors);
  const std::string& f = help.file;
  // Header (4) and one record (36) must be there before bytes 36 to 38 can be read.
  if (f.size() < 40) return {};
  // Without the cast a byte of 0x80 or more could turn negative and spoil the offset put together
  // below.
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(f[i]); };
  // The offset is stored low byte first. Three bytes are read, which is enough while the first
  // text starts below 16 MiB.
  std::size_t at = byte(36) | byte(37) << 8 | byte(38) << 16;  // the first record's offset
  std::vector<std::string> rows;
  for (;;) {
    const std::size_t end = f.find("\r\n", at);
    // Stops at the end line or when no further CR LF is found. A page break is not treated
    // specially and would come back as a row "*P".
    if (end == std::string::npos || f.compare(at, 2, "*E") == 0) return rows;
    rows.push_back(f.substr(at, end - at));
    at = end + 2;
  }
}

// Two limits decide where a row ends: 61 characters shown, and 77 bytes before CR LF. In the caret
// case 13 words take 12 * 6 + 5 = 77 bytes but show only 51 characters, so the byte limit breaks
// the row. The kept-phrase, quotation and cross-reference cases leave room for the first word of
// the group, so a wrapper that split the group would give different rows.
TEST(Helpgen, ParagraphsAreWrappedToTheWindowAndKeepTheirNamesWhole) {
  const std::string x27(27, 'x'), x30(30, 'x'), x43(43, 'x'), y29(29, 'y'), y30(30, 'y'),
      y31(31, 'y');
  struct Case {
    const char* what;
    std::string source;  // the paragraph
    std::vector<std::string> rows;
  } cases[] = {
      {"lines are joined, blanks between words collapse",
       "one two\nthree   four",
       {"one two three four"}},
      {"a row is filled to 61 characters", x30 + " " + y30 + " z1 z2", {x30 + " " + y30, "z1 z2"}},
      {"a word that would make 62 goes to the next row",
       "aa " + x27 + " " + y31 + " z1",
       {"aa " + x27, y31 + " z1"}},
      {"carets count toward the 77 bytes of a row",
       repeated("a^T^b ", 14) + "a^T^b",
       {repeated("a^T^b ", 12) + "a^T^b", "a^T^b a^T^b"}},
      {"a lone last word comes down with the one before it",
       "aa " + x27 + " " + y29 + " zz",
       {"aa " + x27, y29 + " zz"}},
      {"a cross-reference is never split, nor parted from the word before it",
       "aa " + std::string(45, 'x') + " see ^Form Keys^ done",
       {"aa " + std::string(45, 'x'), "see ^Form Keys^ done"}},
      {"a kept phrase is never split",
       "aa " + x43 + " choose Change Startup Parameters.",
       {"aa " + x43 + " choose", "Change Startup Parameters."}},
      {"a kept phrase may stand in brackets",
       "aa " + x43 + " item (Change Startup Parameters)",
       {"aa " + x43 + " item", "(Change Startup Parameters)"}},
      {"a longer word is no kept phrase",
       "aa " + x43 + " ask Change Startup Parametersx",
       {"aa " + x43 + " ask Change", "Startup Parametersx"}},
      {"a quoted text is never split",
       "aa " + x43 + " asks \"Save Configuration?\" then",
       {"aa " + x43 + " asks", "\"Save Configuration?\" then"}},
      {"a double caret is a caret shown", "a ^^ b", {"a ^^ b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The paragraph becomes the text of the first topic, which is the one rows_of reads. The
    // topics Form Keys and T exist so that the references in the cases resolve.
    const auto help = compile_help("@keep Change Startup Parameters\n@topic 1 Form Keys\n" +
                                   c.source + "\n@topic 2 T\nx y\n");
    EXPECT_EQ(rows_of(help), c.rows);
  }
}

// Short pages are padded so that the footer lands on row 17. The three pages hold 3, 0 and 15 rows
// and get 13, 16 and 1 empty rows; the full page thus still keeps one blank row above the footer.
TEST(Helpgen, TheFooterStandsOnTheLastRowOfEveryPage) {
  const auto help =
      compile_help("@footer Esc closes; see ^T^\n@topic 1 T\nx y\n\n  a b\n@page\n@page\n" +
                   repeated(" c d\n", 15));
  ASSERT_TRUE(help.errors.empty()) << listed(help.errors);
  const std::string empty_rows = repeated("\r\n", 16);
  const std::string footer = "Esc closes; see ^T^\r\n";
  // Skips the header, the record of the single topic and the end record, leaving the text alone.
  EXPECT_EQ(help.file.substr(4 + 36 * 2),
            "x y\r\n\r\n  a b\r\n" + repeated("\r\n", 13) + footer + "*P\r\n" + empty_rows +
                footer + "*P\r\n" + repeated(" c d\r\n", 15) + "\r\n" + footer + "*E\r\n");
}

// The program itself: a refusal names the file and line, exits non-zero and writes
// nothing; a sound source gives the file.
TEST(Helpgen, TheToolReportsAndWritesNothingOnARefusal) {
  // The process id in the name keeps test runs going on at the same time out of each other's
  // files.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("helpgen_test_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto write = [&](const char* name, const std::string& text) {
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the tool is started.
    std::ofstream(dir / name, std::ios::binary) << text;
    return (dir / name).string();
  };
  const std::string tool = std::string(VIROZAZ_BINARY_DIR) + "/tools/helpgen/helpgen";
  const std::string bad = write("bad.txt", "@topic 1 T\nsee ^Nowhere^\n");
  const std::string good = write("good.txt", "@topic 1 T\nok then\n");
  const std::string out = (dir / "OUT.HLP").string();
  const std::string err = (dir / "err.txt").string();

  // The refusal has to run first: both runs name the same output path, and the check that no file
  // appeared means nothing once the good run has written it.
  EXPECT_NE(std::system((tool + " " + bad + " " + out + " 2>" + err).c_str()), 0);
  std::stringstream message;
  message << std::ifstream(err).rdbuf();
  EXPECT_NE(message.str().find(bad + ":2: error: cross-reference \"Nowhere\""), std::string::npos)
      << message.str();
  EXPECT_FALSE(std::filesystem::exists(out));

  EXPECT_EQ(std::system((tool + " " + good + " " + out).c_str()), 0);
  std::stringstream built;
  built << std::ifstream(out, std::ios::binary).rdbuf();
  // Ties the program to the library: the same source must give the same bytes by either route.
  EXPECT_EQ(built.str(), compile_help("@topic 1 T\nok then\n").file);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace help_test
