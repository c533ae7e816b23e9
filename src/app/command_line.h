// The command line: the conventional --help and --version, and --check, which shows
// the DOS view and what the program would do here without taking over the terminal.
// The program itself takes no arguments (ZEB.CNF is its configuration).
#pragma once

#include <optional>
#include <string>

#include "platform/result.h"

namespace app {

enum class Command { run, help, version, check };

// The command the arguments ask for; a failure for any other argument, saying which.
platform::Result<Command> parse_command_line(int argc, const char* const* argv);

// What --help prints.
std::string usage_text();
// What --version prints: "virozaz 3.2.2".
std::string version_text();

// Answers --help, --version, --check and a wrong argument (on standard output or
// error), returning the exit status; nullopt when the program itself is to start.
std::optional<int> run_command_line(int argc, const char* const* argv);

}  // namespace app
