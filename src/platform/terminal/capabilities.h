// What the terminal's terminfo entry offers, read once at start. Everything the
// backend sends comes from here, so a terminal gets only what its entry has.
#pragma once

#include <string>

#include "platform/result.h"
#include "platform/terminal/padding.h"

namespace platform::terminal {

struct Capabilities {
  // Strings without parameters, their padding already applied; empty where the entry
  // has none.
  std::string enter_alternate, leave_alternate;                // smcup, rmcup
  std::string clear;                                           // clear: home and erase all
  std::string erase_line;                                      // el: erase to the end of the line
  std::string erase_below;                                     // ed: erase to the end of the screen
  std::string home, return_to_start;                           // home, cr
  std::string down1, up1, right1, left1;                       // cud1, cuu1, cuf1, cub1
  std::string reset_attributes;                                // sgr0
  std::string default_colours;                                 // op
  std::string bold, reverse, underline;                        // bold, rev, smul
  std::string enter_line_drawing, leave_line_drawing;          // smacs, rmacs
  std::string hide_cursor, show_cursor, show_cursor_strongly;  // civis, cnorm, cvvis
  std::string reset_cursor_shape;                              // Se
  std::string ring;                                            // bel

  // Strings with parameters, as terminfo writes them; format() fills them in.
  std::string move;                    // cup (row, column)
  std::string column, row;             // hpa, vpa
  std::string right, left, up, down;   // cuf, cub, cuu, cud (count)
  std::string erase_count;             // ech (count)
  std::string repeat;                  // rep (character, count)
  std::string foreground, background;  // setaf, setab (colour)
  std::string cursor_shape;            // Ss (DECSCUSR style)

  std::string line_drawing_map;  // acsc
  std::string backspace_key;     // kbs
  std::string mouse_key;         // kmous

  bool auto_margins = false;            // am
  bool newline_glitch = false;          // xenl: the cursor waits in the last column
  bool erase_takes_background = false;  // bce
  int colours = -1;                     // colors
  int colour_pairs = -1;                // pairs

  PaddingRules padding;

  // `capability` with its parameters filled in and its padding applied; empty when
  // the entry lacks it.
  std::string format(const std::string& capability, int p1, int p2 = 0, int affected = 1) const;
};

// Reads TERM's entry through terminfo. Refuses, with a message that says what to do,
// when TERM is unset, unknown, or names a terminal that cannot place the cursor.
// `baud` is the terminal's output speed (for padding).
Result<Capabilities> load_capabilities(const char* term, int baud);

}  // namespace platform::terminal
