/*
 * Sorts terminal names by prefix alone, so a variant such as xterm-256color lands with its family,
 * and a name that neither list knows gets false from both tests.
 */
#include "platform/terminal/terminal_kind.h"

#include <array>

namespace platform::terminal {

bool is_console(std::string_view term) {
  for (std::string_view plain : {"linux", "cons", "sun", "mach", "hurd", "wsvt", "pcansi"}) {
    if (term.starts_with(plain)) return true;
  }
  // The digit keeps vt100 and vt220 here but leaves vte to is_xterm_like.
  return term.starts_with("vt") && term.size() > 2 && term[2] >= '0' && term[2] <= '9';
}

bool is_xterm_like(std::string_view term) {
  constexpr std::array<std::string_view, 17> kFamilies = {
      "xterm", "rxvt",    "screen", "tmux",   "alacritty", "kitty",   "foot",    "wezterm", "vte",
      "gnome", "konsole", "putty",  "mintty", "iterm",     "contour", "ghostty", "st-"};
  if (term == "st") return true;
  for (std::string_view family : kFamilies) {
    if (term.starts_with(family)) return true;
  }
  return false;
}

}  // namespace platform::terminal
