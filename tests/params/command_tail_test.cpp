/*
 * Checks the meter that finds batch file lines whose command tail is longer than 126 characters.
 * The text goes in through feed in pieces of any size, finish closes the last line, and only then
 * is first_long_line asked for the first offender, with its tail length and command name. Each
 * case runs with several piece sizes, since the result must not depend on where the text is split.
 */
#include "params/command_tail.h"

#include <gtest/gtest.h>

#include <optional>

namespace params {
namespace {

// The piece size must not be zero, or the loop would not advance.
std::optional<LongCommandLine> measure(const std::string& bat, std::size_t piece = 7) {
  CommandTailMeter meter;
  for (std::size_t i = 0; i < bat.size(); i += piece)
    meter.feed(std::string_view(bat).substr(i, piece));
  // Needed for a last line without a line end, which feed alone cannot know to be complete.
  meter.finish();
  return meter.first_long_line();
}

// The tail is what the shell hands the program: from the character that ends the
// command's name, trailing blanks trimmed, "%%" as one "%".
TEST(CommandTailMeter, MeasuresTheTailAsTheShellHandsItOn) {
  // One blank and 125 letters make the longest tail that passes, so one more character tips a case
  // over.
  const std::string t126 = " " + std::string(125, 'a');
  struct Case {
    const char* name;
    std::string bat;
    std::optional<std::size_t> tail;  // of the first line warned about
    std::string command;
  } cases[] = {
      {"126 characters pass", "ZEB" + t126 + "\r\n", std::nullopt, ""},
      {"127 do not", "ZEB" + t126 + "b\r\n", 127, "ZEB"},
      {"trailing blanks are trimmed", "ZEB" + t126 + "    \r\n", std::nullopt, ""},
      {"blanks inside count", "ZEB" + t126.substr(0, 124) + "  b\r\n", 127, "ZEB"},
      {"leading blanks and @ are no part of it", "  @ZEB" + t126 + "\r\n", std::nullopt, ""},
      {"%% counts once", "ZEB" + t126 + "%%\r\n", 127, "ZEB"},
      {"%%% counts twice", "ZEB" + t126.substr(0, 124) + "%%%b\r\n", 127, "ZEB"},
      {"a slash ends the name and begins the tail", "ZEB/" + std::string(126, 'x') + "\r\n", 127,
       "ZEB"},
      {"the name is shown cut", "C:\\ZEB\\ZEBQUOTE.EXE" + t126 + "b\r\n", 127, "C:\\ZEB\\ZEBQU"},
      {"the first long line is named", "A" + t126 + "bb\r\nB" + t126 + "b\r\n", 128, "A"},
      {"short lines between", "echo\r\n\r\nZEB" + t126 + "b\r\ncd\r\n", 127, "ZEB"},
      {"a last line without line end", "ZEB" + t126 + "b", 127, "ZEB"},
      {"LF alone ends a line", "ZEB" + t126 + "\nX" + t126 + "\n", std::nullopt, ""},
      {"empty file", "", std::nullopt, ""},
  };
  for (const Case& c : cases) {
    // One character at a time splits every CR LF and "%%" pair; size + 1 feeds the text whole and
    // stays above zero for the empty file.
    for (const std::size_t piece : {std::size_t{1}, std::size_t{7}, c.bat.size() + 1}) {
      const auto found = measure(c.bat, piece);
      ASSERT_EQ(found.has_value(), c.tail.has_value()) << c.name << ", pieces of " << piece;
      if (!found) continue;
      EXPECT_EQ(found->tail_chars, *c.tail) << c.name;
      EXPECT_EQ(found->command, c.command) << c.name;
    }
  }
}

}  // namespace
}  // namespace params
