/*
 * Checks two guesses made from a terminal's name alone, whether it is a console and whether it
 * behaves like xterm, against one table of names.
 */
#include "platform/terminal/terminal_kind.h"

#include <gtest/gtest.h>

namespace platform::terminal {
namespace {

TEST(TerminalKind, ConsolesAndXtermLikeEmulators) {
  struct Case {
    std::string_view term;
    bool console, xterm_like;
  };
  // No row sets both flags, and some names set neither. st and st-256color match while stv52 does
  // not, so merely starting with st is not enough.
  const Case cases[] = {
      {"linux", true, false},         {"linux-16color", true, false},
      {"cons25", true, false},        {"vt100", true, false},
      {"vt220", true, false},         {"xterm", false, true},
      {"xterm-mono", false, true},    {"xterm-256color", false, true},
      {"screen", false, true},        {"screen.xterm-256color", false, true},
      {"tmux-256color", false, true}, {"rxvt-unicode-256color", false, true},
      {"st-256color", false, true},   {"st", false, true},
      {"ansi", false, false},         {"dumb", false, false},
      {"vte-256color", false, true},  {"stv52", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(is_console(c.term), c.console) << c.term;
    EXPECT_EQ(is_xterm_like(c.term), c.xterm_like) << c.term;
  }
}

}  // namespace
}  // namespace platform::terminal
