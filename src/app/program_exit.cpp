/*
 * One chain of catch clauses turns whatever the callable throws into a status and, for errors, a
 * text. The text is kept until restore() has run, because it would otherwise be written to a
 * screen about to be left.
 */
#include "app/program_exit.h"

#include <exception>
#include <new>
#include <string>

#include "app/program.h"
#include "platform/console.h"
#include "platform/printable.h"

namespace app {

void print_error(std::string_view message, std::FILE* out) {
  const std::string shown = platform::printable(message);
  std::fprintf(out, "virozaz: %s\n", shown.c_str());
}

int run_guarded(const std::function<int()>& program, const std::function<void()>& restore,
                std::FILE* out) {
  int status = 0;
  std::string message;
  try {
    status = program();
  } catch (const ProgramEnd& end) {
    status = end.code;
  } catch (const platform::InputEnded& ended) {
    // Signal 15 gives 128 + 15 = 143; an end of input without a signal gives 1.
    status = ended.signal > 0 ? kSignalBase + ended.signal : kInputClosed;
  } catch (const std::bad_alloc&) {
    status = kInternalError;
    message = "out of memory; nothing more was saved.";
  } catch (const std::exception& e) {
    status = kInternalError;
    message = std::string("stopped by an error: ") + e.what();
  } catch (...) {
    status = kInternalError;
    message = "stopped by an unknown error.";
  }
  // Outside the try block: an exception from restore() itself goes on to the caller.
  restore();
  if (!message.empty()) print_error(message, out);
  return status;
}

}  // namespace app
