/*
 * Loads the type's terminfo entry and looks in it for cursor addressing, without which no full
 * screen can be drawn.
 */
#include "platform/terminal/terminfo_check.h"

#include <curses.h>
#include <term.h>

namespace platform::terminal {

std::string terminal_type_problem(const char* term, int fd) {
  const std::string hint = " Set TERM to your terminal's type, for example TERM=xterm-256color.";
  if (term == nullptr || *term == '\0') return "TERM is not set, so the terminal type is unknown." + hint;
  const std::string name = term;
  int status = 0;
  // Given a status pointer, setupterm returns its failure instead of printing it and exiting.
  if (setupterm(term, fd, &status) != OK) {
    if (status == -1) return "no terminal database (terminfo) was found; install ncurses-base.";
    return "the terminal type '" + name + "' is unknown to terminfo." + hint;
  }
  const char* cup = tigetstr("cup");
  // Null means the capability is absent, -1 that it is no string capability.
  const bool addressable = cup != nullptr && cup != reinterpret_cast<char*>(-1);
  // The entry owns the string, so cup is tested before this frees it.
  del_curterm(cur_term);
  if (!addressable) {
    return "the terminal type '" + name + "' cannot place the cursor; VIROZAZ needs a full-screen terminal." + hint;
  }
  return {};
}

}  // namespace platform::terminal
