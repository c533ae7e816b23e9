// The sequences a terminal description offers for repainting, read from terminfo, so
// that the least repaint uses what the terminal really has and nothing else.
#pragma once

#include <string>

namespace bench {

struct Capabilities {
  // Parameterised strings as terminfo has them (tiparm formats them); empty when absent.
  std::string cup, home, hpa, vpa, cr, cuf, cuf1, cub, cub1, cuu, cuu1, cud, cud1;
  std::string rep, ech, el, ed, clear;
  std::string civis, cnorm, smcup, rmcup, ss;  // ss: the cursor shape (DECSCUSR)
  bool bce = false;                            // erases fill with the current background colour
  bool auto_margin = false;  // a glyph written past the last column lands on the next row

  // Throws when `term` has no terminfo entry or no cursor addressing.
  static Capabilities of(const std::string& term);

  // The capability with its parameters filled in; empty when the capability is absent.
  static std::string format(const std::string& cap, int p1, int p2 = 0);
};

}  // namespace bench
