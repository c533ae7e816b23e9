// What the terminal's name (TERM) tells beyond its terminfo entry: whether it is an
// xterm-like emulator, which all understand the same DEC private modes, or a console
// that would take some of those for other things.
#pragma once

#include <string_view>

namespace platform::terminal {

// A system console (the Linux console, BSD and other kernels' consoles, DEC's
// hardware terminals): no mouse, and "CSI > ..." may read as an ordinary SGR.
bool is_console(std::string_view term);

// An emulator of the xterm family: the cursor's DECTCEM mode, mouse reporting and
// the key reporting modes work there even where its entry does not say so.
bool is_xterm_like(std::string_view term);

}  // namespace platform::terminal
