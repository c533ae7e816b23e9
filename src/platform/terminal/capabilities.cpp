/*
 * Loads a terminal's terminfo entry into a plain struct and later fills in the parameters of its
 * strings. load_capabilities sets the padding rules first, because the fixed strings are padded
 * with them as they are read. Strings with parameters stay as terminfo wrote them until format()
 * is called with the values.
 */
#include "platform/terminal/capabilities.h"

#include <curses.h>
#include <term.h>

#include "platform/printable.h"
#include "platform/terminal/plain_parameters.h"

namespace platform::terminal {
namespace {

constexpr const char* kHint = " Set TERM to your terminal's type, for example TERM=xterm-256color.";

std::string raw_string(const char* name) {
  const char* s = tigetstr(name);
  // tigetstr returns null for a string the entry lacks and (char*)-1 for a name that is no string
  // capability; both become empty.
  if (s == nullptr || s == reinterpret_cast<char*>(-1)) return {};
  return s;
}

bool flag(const char* name) { return tigetflag(name) > 0; }

int number(const char* name) {
  // tigetnum has two negative answers, -1 for absent and -2 for not numeric; callers see just -1.
  const int n = tigetnum(name);
  return n >= 0 ? n : -1;
}

}  // namespace

std::string Capabilities::format(const std::string& capability, int p1, int p2,
                                 int affected) const {
  if (capability.empty()) return {};
  // Strings that fill_plain_parameters can handle skip tiparm, and their result is returned as it
  // is.
  if (std::optional<std::string> plain = fill_plain_parameters(capability, p1, p2))
    return std::move(*plain);
  const char* filled = tiparm(capability.c_str(), p1, p2);
  if (filled == nullptr) return {};
  return apply_padding(filled, padding, affected);
}

Result<Capabilities> load_capabilities(const char* term, int baud) {
  using R = Result<Capabilities>;
  if (term == nullptr || *term == '\0')
    return R::failure(std::string("TERM is not set, so the terminal type is unknown.") + kHint);
  // The cleaned name is for the messages only; the lookup uses `term` itself.
  const std::string name = printable(term);
  int status = 0;
  // No terminal given: the entry is all that is read here, and the terminal's modes
  // and size are asked for elsewhere, once.
  if (setupterm(term, -1, &status) != OK) {
    // Passing &status makes setupterm return its error instead of printing a message and exiting.
    // A status of -1 means that no database was found; other failures are put down to the terminal
    // type.
    if (status == -1)
      return R::failure("no terminal database (terminfo) was found; install ncurses-base.");
    return R::failure("the terminal type '" + name + "' is unknown to terminfo." + kHint);
  }
  Capabilities c;
  c.padding.flow_control = flag("xon");
  c.padding.lowest_padded_baud = tigetnum("pb") >= 0 ? tigetnum("pb") : -1;
  c.padding.baud = baud;
  c.padding.lacks_pad_char = flag("npc");
  if (const std::string pad = raw_string("pad"); !pad.empty()) c.padding.pad_byte = pad[0];
  // Captures `c` by reference, so the padding fields above must be set before its first use.
  const auto plain = [&c](const char* cap) { return apply_padding(raw_string(cap), c.padding); };

  c.enter_alternate = plain("smcup");
  c.leave_alternate = plain("rmcup");
  c.clear = plain("clear");
  c.erase_line = plain("el");
  c.erase_below = plain("ed");
  c.home = plain("home");
  c.return_to_start = plain("cr");
  c.down1 = plain("cud1");
  c.up1 = plain("cuu1");
  c.right1 = plain("cuf1");
  c.left1 = plain("cub1");
  c.reset_attributes = plain("sgr0");
  c.default_colours = plain("op");
  c.bold = plain("bold");
  c.reverse = plain("rev");
  c.underline = plain("smul");
  c.enter_line_drawing = plain("smacs");
  c.leave_line_drawing = plain("rmacs");
  c.hide_cursor = plain("civis");
  c.show_cursor = plain("cnorm");
  c.show_cursor_strongly = plain("cvvis");
  c.reset_cursor_shape = plain("Se");
  c.ring = plain("bel");

  c.move = raw_string("cup");
  c.column = raw_string("hpa");
  c.row = raw_string("vpa");
  c.right = raw_string("cuf");
  c.left = raw_string("cub");
  c.up = raw_string("cuu");
  c.down = raw_string("cud");
  c.erase_count = raw_string("ech");
  c.repeat = raw_string("rep");
  c.foreground = raw_string("setaf");
  c.background = raw_string("setab");
  c.cursor_shape = raw_string("Ss");

  // The map is data to look up and the two key strings are what the terminal sends to us, so no
  // padding is applied.
  c.line_drawing_map = raw_string("acsc");
  c.backspace_key = raw_string("kbs");
  c.mouse_key = raw_string("kmous");

  c.auto_margins = flag("am");
  c.newline_glitch = flag("xenl");
  c.erase_takes_background = flag("bce");
  c.colours = number("colors");
  c.colour_pairs = number("pairs");
  // Comes after the last lookup, since the lookups read the current entry. The strings in `c` are
  // copies and outlive it, and the refusal below frees the entry too.
  del_curterm(cur_term);

  if (c.move.empty())
    return R::failure("the terminal type '" + name +
                      "' cannot place the cursor; VIROZAZ needs a full-screen terminal." + kHint);
  return c;
}

}  // namespace platform::terminal
