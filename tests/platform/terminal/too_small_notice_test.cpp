/*
 * Checks that the notice names the size it needs, and that word wrap stays within each width tried
 * without losing characters, first by general rules and then against exact lines.
 */
#include "platform/terminal/too_small_notice.h"

#include <gtest/gtest.h>

namespace platform::terminal {
namespace {

TEST(TooSmallNotice, SaysTheSizeItHasTheSizeItNeedsAndTheWaysOn) {
  // The rows are passed first, but the sentence names the columns first.
  const std::string notice = too_small_notice(20, 60);
  for (std::string_view part : {kTooSmallNotice, std::string_view("60 columns and 20 rows"),
                                std::string_view("Enlarge the window to go on where you left off"),
                                std::string_view("Ctrl-C to leave without saving")})
    EXPECT_NE(notice.find(part), std::string::npos) << part;
}

TEST(TooSmallNotice, WrapsToEveryWidthWithoutLosingAWord) {
  const std::string text = too_small_notice(3, 7);
  for (int width : {1, 4, 7, 12, 30, 59, 200}) {
    const std::vector<std::string> lines = wrap_words(text, width);
    std::string joined;
    for (const std::string& line : lines) {
      EXPECT_LE(static_cast<int>(line.size()), width) << "width " << width << ": " << line;
      EXPECT_FALSE(line.empty() || line.front() == ' ' || line.back() == ' ')
          << width << ": '" << line << "'";
      joined += line;
    }
    // At narrow widths words are cut inside, so the lines can't be joined back with their blanks;
    // both sides drop them before comparing.
    std::string letters = text;
    std::erase(letters, ' ');
    std::erase(joined, ' ');
    EXPECT_EQ(joined, letters) << "width " << width;
  }
  EXPECT_EQ(wrap_words("VIROZAZ needs a terminal", 13),
            (std::vector<std::string>{"VIROZAZ needs", "a terminal"}));
  // The rest "gh" stands alone because "gh ij" would take 5 columns of 3.
  EXPECT_EQ(wrap_words("abcdefgh ij", 3), (std::vector<std::string>{"abc", "def", "gh", "ij"}));
}

}  // namespace
}  // namespace platform::terminal
