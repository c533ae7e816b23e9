// DOS wildcard patterns, as DOS matches them in a directory search.
#pragma once

#include <string_view>

namespace platform::dos {

// Whether `name` matches `pattern`, without case. Each is split at its last dot into at
// most 8 characters of name and 3 of extension, filled up with blanks; "?" matches any
// one character (a blank too) and "*" the rest of its part. So "*." takes only names
// without an extension, "*" (no dot) as well, and "S????" also "SMI".
bool matches_wildcard(std::string_view pattern, std::string_view name);

}  // namespace platform::dos
