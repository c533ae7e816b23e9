/*
 * Loads a terminal's terminfo entry through curses, copies the strings and flags the benchmarks
 * need into a plain struct, and lets the entry go again. The copies outlive the entry, and
 * formatting works from them later.
 */
#include "bench/capabilities.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <stdexcept>

namespace bench {
namespace {

std::string string_cap(const char* name) {
  const char* s = tigetstr(name);
  // tigetstr returns -1 cast to a pointer when the name is not a string capability, and null when
  // the terminal lacks it.
  return s == nullptr || s == reinterpret_cast<const char*>(-1) ? std::string() : std::string(s);
}

}  // namespace

Capabilities Capabilities::of(const std::string& term) {
  int error = 0;
  TERMINAL* previous = cur_term;
  // Because an error pointer is passed, setupterm returns on failure; with a null one it would
  // print a message and exit the process.
  if (setupterm(term.c_str(), STDERR_FILENO, &error) != OK) {
    throw std::runtime_error("no terminfo entry for " + term);
  }
  Capabilities c;
  c.cup = string_cap("cup");
  c.home = string_cap("home");
  c.hpa = string_cap("hpa");
  c.vpa = string_cap("vpa");
  c.cr = string_cap("cr");
  c.cuf = string_cap("cuf");
  c.cuf1 = string_cap("cuf1");
  c.cub = string_cap("cub");
  c.cub1 = string_cap("cub1");
  c.cuu = string_cap("cuu");
  c.cuu1 = string_cap("cuu1");
  c.cud = string_cap("cud");
  c.cud1 = string_cap("cud1");
  c.rep = string_cap("rep");
  c.ech = string_cap("ech");
  c.el = string_cap("el");
  c.ed = string_cap("ed");
  c.clear = string_cap("clear");
  c.civis = string_cap("civis");
  c.cnorm = string_cap("cnorm");
  c.smcup = string_cap("smcup");
  c.rmcup = string_cap("rmcup");
  c.ss = string_cap("Ss");
  c.bce = tigetflag("bce") > 0;
  c.auto_margin = tigetflag("am") > 0;
  del_curterm(cur_term);
  set_curterm(previous);
  // Checked only after the previous terminal is current again, so this throw leaves curses' global
  // state as it was.
  if (c.cup.empty()) throw std::runtime_error(term + " has no cursor addressing");
  return c;
}

std::string Capabilities::format(const std::string& cap, int p1, int p2) {
  if (cap.empty()) return {};
  // For a cup of ESC [ %i%p1%d;%p2%d H, parameters 4 and 9 give ESC [ 5;10 H, as %i adds one to
  // both.
  const char* s = tiparm(cap.c_str(), p1, p2);
  return s == nullptr ? std::string() : std::string(s);
}

}  // namespace bench
