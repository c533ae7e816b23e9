// How the process ends: its exit status for each way out, and the one place where
// messages for stderr get the program's name in front.
#pragma once

#include <cstdio>
#include <functional>
#include <string_view>

namespace app {

inline constexpr int kInputClosed = 1;    // the terminal went away under the program
inline constexpr int kSetupError = 2;     // refused before the screen changed
inline constexpr int kInternalError = 3;  // stopped by an error it could not handle
// A signal that ends the program gives 128 + its number.
inline constexpr int kSignalBase = 128;

// Prints "virozaz: <message>" and a line end. Control characters in the message (it
// may quote a folder name or other outside text) are escaped, so they cannot act on
// the terminal.
void print_error(std::string_view message, std::FILE* out = stderr);

// Runs `program`, which returns the exit status or ends by an exception. However it
// ends (its return, ProgramEnd, the input ending, or any other exception), `restore`
// gives the terminal back first; only then is a message printed, and the status for
// that way out returned.
int run_guarded(const std::function<int()>& program, const std::function<void()>& restore,
                std::FILE* out = stderr);

}  // namespace app
