// Upper case and comparisons without case as DOS forms them: ASCII letters only,
// whatever the locale (the program sets one for the terminal, and a locale's upper
// case of a byte above 127 would be a different character on the PC screen).
#pragma once

#include <string>
#include <string_view>

namespace platform {

char ascii_upper(char c);
std::string to_upper(std::string_view text);
bool equals_ignoring_case(std::string_view a, std::string_view b);
bool begins_ignoring_case(std::string_view text, std::string_view prefix);

}  // namespace platform
