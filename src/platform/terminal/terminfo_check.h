// Whether the terminal database knows TERM as a terminal that can show a full screen.
// Asks terminfo only; writes nothing to the terminal.
#pragma once

#include <string>

namespace platform::terminal {

// Empty when `term` is usable; otherwise a message for stderr saying what is wrong.
std::string terminal_type_problem(const char* term, int fd);

}  // namespace platform::terminal
