/*
 * Passes small programs that return or throw to app::run_guarded, and one message to print_error,
 * and compares what reaches an in-memory stream used as stderr. The restore callback writes its
 * marker into that same stream, so a single string comparison shows both the printed text and that
 * the terminal came back before it.
 */
#include "app/program_exit.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <stdexcept>
#include <string>

#include "app/program.h"
#include "platform/console.h"

namespace {

// What one guarded run left: its status, and stderr's text with where the terminal
// was given back ("<restored>") among it.
struct Ended {
  int status = -1;
  std::string err;
};

Ended run(const std::function<int()>& program) {
  char* buffer = nullptr;
  std::size_t size = 0;
  std::FILE* err = ::open_memstream(&buffer, &size);
  Ended e;
  e.status = app::run_guarded(
      program, [&] { std::fputs("<restored>", err); }, err);
  // Closing flushes the stream and gives buffer and size their final values, so they are read only
  // after it. The buffer outlives the stream and is freed by hand.
  std::fclose(err);
  e.err.assign(buffer, size);
  std::free(buffer);
  return e;
}

// However the program ends, the terminal is given back before anything is printed,
// and the status tells how it ended.
TEST(RunGuarded, EveryWayOutRestoresTheTerminalFirst) {
  // A signal ends with 128 plus its number: SIGTERM is 15, so 143. InputEnded with 0 carries no
  // signal and ends with 1.
  struct Case {
    const char* name;
    std::function<int()> program;
    int status;
    std::string err;
  } cases[] = {
      {"the program end", []() -> int { throw app::ProgramEnd{0}; }, 0, "<restored>"},
      {"SIGTERM", []() -> int { throw platform::InputEnded{SIGTERM}; }, 128 + SIGTERM,
       "<restored>"},
      {"the terminal closed", []() -> int { throw platform::InputEnded{0}; }, 1, "<restored>"},
      {"out of memory", []() -> int { throw std::bad_alloc(); }, 3,
       "<restored>virozaz: out of memory; nothing more was saved.\n"},
      {"another error", []() -> int { throw std::runtime_error("disk on fire"); }, 3,
       "<restored>virozaz: stopped by an error: disk on fire\n"},
      {"an error with control bytes", []() -> int { throw std::runtime_error("X\x1b]0;PWNED\a"); },
       3, "<restored>virozaz: stopped by an error: X\\x1B]0;PWNED\\x07\n"},
      {"something else thrown", []() -> int { throw 42; }, 3,
       "<restored>virozaz: stopped by an unknown error.\n"},
      {"a return", [] { return 2; }, 2, "<restored>"},
  };
  for (const Case& c : cases) {
    const Ended e = run(c.program);
    EXPECT_EQ(e.status, c.status) << c.name;
    EXPECT_EQ(e.err, c.err) << c.name;
  }
}

// The ESC byte must come out as the four printable characters \x1B, while the line feed that
// print_error adds itself stays a real one.
TEST(PrintError, OnePrefixAndOutsideBytesEscaped) {
  char* buffer = nullptr;
  std::size_t size = 0;
  std::FILE* err = ::open_memstream(&buffer, &size);
  app::print_error("the working directory /tmp/X\x1b[2J lies on no drive", err);
  std::fclose(err);
  EXPECT_EQ(std::string(buffer, size),
            "virozaz: the working directory /tmp/X\\x1B[2J lies on no drive\n");
  std::free(buffer);
}

}  // namespace
