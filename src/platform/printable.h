// Outside text (a folder name, TERM, bytes from a file) made safe to print on a
// terminal: a control character in it could otherwise move the cursor, set the
// window title or worse.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// `text` with every control character (C0, DEL, C1) and every byte that is not part of
// valid UTF-8 written as \xNN, one escape per byte; everything else unchanged.
std::string printable(std::string_view text);

}  // namespace platform
