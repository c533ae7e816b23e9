// Entry point: the command line (--help, --version, --check), the DOS layer from the
// platform setting and the working directory, the terminal, then the program. Errors
// before the terminal is taken over go to stderr with a non-zero status; a signal ends
// the program with 128 + its number.
#include <optional>

#include "app/command_line.h"
#include "app/core_dumps.h"
#include "app/program.h"
#include "app/program_exit.h"
#include "platform/dos/host_setup.h"
#include "platform/terminal/terminal_session.h"

namespace {

int set_up_and_run() {
  // Before ZEB.CNF, and the password in it, is read.
  if (const auto off = app::switch_core_dumps_off(); !off) {
    app::print_error(off.error());
    return app::kSetupError;
  }
  const auto setup = platform::dos::set_up_dos_of_this_process();
  if (!setup) {
    app::print_error(setup.error());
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
        app::Program program(terminal, terminal, setup->dos);
        program.run();
      },
      [&] { terminal.restore(); });
}

}  // namespace

int main(int argc, char** argv) {
  // What fails before the terminal is taken over has no terminal to give back.
  return app::run_guarded(
      [&] {
        const std::optional<int> answered = app::run_command_line(argc, argv);
        return answered ? *answered : set_up_and_run();
      },
      [] {});
}
