// What the terminal shows instead of the screen while it is smaller than 80x25: the
// size it has, the size it needs, and the two ways on, word-wrapped to whatever width
// there is.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform::terminal {

// The notice's first sentence.
inline constexpr std::string_view kTooSmallNotice =
    "VIROZAZ needs a terminal of at least 80 columns and 25 rows";

// The whole notice for a terminal of `rows` x `cols`.
std::string too_small_notice(int rows, int cols);

// `text` in lines of at most `width` characters, broken at blanks; a word longer than
// a line is broken where the line ends. At least one column wide.
std::vector<std::string> wrap_words(std::string_view text, int width);

}  // namespace platform::terminal
