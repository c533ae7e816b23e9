// Upper case as DOS forms it (ASCII letters only, whatever the locale), and names
// compared without case.
#pragma once

#include <string>
#include <string_view>

namespace platform::dos {

char ascii_upper(char c);
std::string to_upper(std::string_view text);
bool equals_ignoring_case(std::string_view a, std::string_view b);

}  // namespace platform::dos
