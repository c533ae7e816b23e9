// Padding in terminfo strings ("$<5>", "$<2*>", "$<50/>"): the delay some terminals
// need after an operation, given as milliseconds inside the string. It must never
// reach the terminal as text; where the rules ask for the delay, it becomes pad
// characters, as the terminfo rules say and curses' tputs does.
#pragma once

#include <string>
#include <string_view>

namespace platform::terminal {

struct PaddingRules {
  // xon: the terminal uses flow control, so advisory padding is not needed.
  bool flow_control = false;
  // pb: the lowest speed at which padding is needed; negative when the entry has none.
  int lowest_padded_baud = -1;
  // The line's speed in bits per second.
  int baud = 38400;
  // npc: the terminal has no pad character, so a delay cannot be sent as characters.
  bool lacks_pad_char = false;
  char pad_byte = '\0';  // pad, NUL unless the entry says otherwise
};

// `s` with every "$<delay>" turned into the pad characters the delay needs under
// `rules` (none where padding is advisory and not needed, or cannot be sent), for an
// operation on `affected` lines (a "*" delay is per line). A "$<" that is no delay
// stays as it is.
std::string apply_padding(std::string_view s, const PaddingRules& rules, int affected = 1);

}  // namespace platform::terminal
