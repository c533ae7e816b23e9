// DOS wildcard patterns over upper-case names.
#pragma once

#include <string_view>

namespace platform::dos {

// Whether `name` matches `pattern`, without case. "*" stands for any run of
// characters and "?" for one. A pattern with a dot matches the name's base and
// extension apart, so "*." takes only names without an extension and "NAME.*" takes
// NAME with any extension or none; a pattern without a dot matches the whole name.
bool matches_wildcard(std::string_view pattern, std::string_view name);

}  // namespace platform::dos
