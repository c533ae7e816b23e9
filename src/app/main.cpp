// Entry point: the DOS layer from the platform setting and the working directory,
// the terminal, then the program. Errors before the terminal is taken over go to
// stderr with a non-zero status; a signal ends the program with 128 + its number.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "app/program.h"
#include "platform/terminal/terminal_session.h"

namespace {

constexpr int kSetupError = 2;
constexpr int kInputClosed = 1;

}  // namespace

int main() {
  std::string error;
  std::error_code ec;
  const auto cwd = std::filesystem::current_path(ec);
  if (ec) {
    std::fprintf(stderr, "virozaz: cannot tell the working directory: %s\n", ec.message().c_str());
    return kSetupError;
  }
  const auto dos = platform::dos::Dos::from_host(std::getenv("VIROZAZ_DRIVES"), cwd,
                                                 std::getenv("PATH"), error);
  if (!dos) {
    std::fprintf(stderr, "virozaz: %s\n", error.c_str());
    return kSetupError;
  }
  auto opened = platform::terminal::TerminalSession::open();
  if (!opened) {
    std::fprintf(stderr, "virozaz: %s\n", opened.error().c_str());
    return kSetupError;
  }
  platform::terminal::TerminalSession& terminal = **opened;
  int status = 0;
  try {
    app::Program program(terminal, terminal, *dos);
    program.run();
  } catch (const app::ProgramEnd& end) {
    status = end.code;
  } catch (const platform::InputEnded& ended) {
    status = ended.signal > 0 ? 128 + ended.signal : kInputClosed;
  }
  terminal.restore();
  return status;
}
