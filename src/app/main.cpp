// Entry point: the command line (--help, --version, --check), the DOS layer from the
// platform setting and the working directory, the terminal, then the program. Errors
// before the terminal is taken over go to stderr with a non-zero status; a signal ends
// the program with 128 + its number.
#include <cstdio>
#include <optional>

#include "app/command_line.h"
#include "app/program.h"
#include "platform/dos/host_setup.h"
#include "platform/terminal/terminal_session.h"

namespace {

constexpr int kSetupError = 2;
constexpr int kInputClosed = 1;

}  // namespace

int main(int argc, char** argv) {
  if (const std::optional<int> answered = app::run_command_line(argc, argv)) return *answered;
  const auto setup = platform::dos::set_up_dos_of_this_process();
  if (!setup) {
    std::fprintf(stderr, "virozaz: %s\n", setup.error().c_str());
    return kSetupError;
  }
  const platform::dos::Dos& dos = setup->dos;
  auto opened = platform::terminal::TerminalSession::open();
  if (!opened.session) {
    std::fprintf(stderr, "virozaz: %s\n", opened.error.c_str());
    return kSetupError;
  }
  platform::terminal::TerminalSession& terminal = *opened.session;
  int status = 0;
  try {
    app::Program program(terminal, terminal, dos);
    program.run();
  } catch (const app::ProgramEnd& end) {
    status = end.code;
  } catch (const platform::InputEnded& ended) {
    status = ended.signal > 0 ? 128 + ended.signal : kInputClosed;
  }
  terminal.restore();
  return status;
}
