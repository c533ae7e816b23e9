/*
 * Checks the line diff on small texts with exact output, then the golden comparison on a real
 * file, once with its own bytes and once with a blank added.
 */
#include "support/golden.h"

#include <gtest/gtest.h>

namespace testing_support {
namespace {

TEST(LineDiff, MarksTheLinesEachSideHoldsAloneWithLineEndsVisible) {
  struct Case {
    const char* name;
    // In the first case B and b tie, since skipping either leaves one common line, C; line_diff
    // then takes the expected side, so "- " comes before "+ ".
    std::string expected, actual, diff;
  } cases[] = {
      {"a line changed", "A\r\nB\r\nC\r\n", "A\r\nb\r\nC\r\n",
       "  A\\r\\n\n- B\\r\\n\n+ b\\r\\n\n  C\\r\\n\n"},
      {"a CR gone", "A\r\n", "A\n", "- A\\r\\n\n+ A\\n\n"},
      {"a line added at the end, without line end", "A\r\n", "A\r\nZ", "  A\\r\\n\n+ Z\n"},
      {"control bytes and others", "x", std::string("\x1A\xC4\0", 3), "- x\n+ \\x1A\\xC4\\x00\n"},
      {"a line gone", "A\r\nB\r\n", "B\r\n", "- A\\r\\n\n  B\\r\\n\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(line_diff(c.expected, c.actual), c.diff) << c.name;
}

TEST(MatchesGolden, PassesOnTheSameBytesOnlyAndNamesTheFile) {
  const std::string golden_bytes = golden("params/golden/path_and_password/ZEBRUN.BAT");
  // An unreadable file gives no bytes, and comparing empty with empty would pass without testing
  // anything.
  ASSERT_FALSE(golden_bytes.empty());
  EXPECT_TRUE(matches_golden(golden_bytes, "params/golden/path_and_password/ZEBRUN.BAT"));
  const ::testing::AssertionResult off =
      matches_golden(golden_bytes + " ", "params/golden/path_and_password/ZEBRUN.BAT");
  EXPECT_FALSE(off);
  EXPECT_NE(std::string(off.message()).find("tests/params/golden/path_and_password/ZEBRUN.BAT"),
            std::string::npos)
      << off.message();
}

}  // namespace
}  // namespace testing_support
