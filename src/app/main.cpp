// Entry point: the DOS layer from the platform setting and the working directory,
// the terminal, then the program. Errors before the terminal is taken over go to
// stderr with a non-zero status; a signal ends the program with 128 + its number.
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "app/core_dumps.h"
#include "app/program.h"
#include "app/program_exit.h"
#include "platform/terminal/terminal_session.h"

namespace {

int set_up_and_run() {
  // Before ZEB.CNF, and the password in it, is read.
  if (const auto off = app::switch_core_dumps_off(); !off) {
    app::print_error(off.error());
    return app::kSetupError;
  }
  std::string error;
  std::error_code ec;
  const auto cwd = std::filesystem::current_path(ec);
  if (ec) {
    app::print_error("cannot tell the working directory: " + ec.message());
    return app::kSetupError;
  }
  const auto dos = platform::dos::Dos::from_host(std::getenv("VIROZAZ_DRIVES"), cwd,
                                                 std::getenv("PATH"), error);
  if (!dos) {
    app::print_error(error);
    return app::kSetupError;
  }
  auto opened = platform::terminal::TerminalSession::open();
  if (!opened) {
    app::print_error(opened.error());
    return app::kSetupError;
  }
  platform::terminal::TerminalSession& terminal = **opened;
  return app::run_guarded(
      [&]() -> int {
        app::Program program(terminal, terminal, *dos);
        program.run();
      },
      [&] { terminal.restore(); });
}

}  // namespace

int main() {
  // What fails before the terminal is taken over has no terminal to give back.
  return app::run_guarded(set_up_and_run, [] {});
}
