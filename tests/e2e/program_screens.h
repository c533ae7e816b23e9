// The built program's screens as a user reaches them in the terminal: waiting for a
// text with the frame complete, ESC alone, the way from the welcome screen to the main
// menu of the demo tree, the main menu's bar, and the way out without saving. Every
// end-to-end test of the program takes these steps from here.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <string_view>

#include "e2e/harness.h"

namespace e2e {

// Every row of the terminal, one a line: what a failure shows of the screen.
inline std::string screen_text(const Terminal& t) {
  std::string screen;
  for (int r = 0; r < t.rows(); ++r) screen += t.row_text(r) + "\n";
  return screen;
}

// Waits for the text on the row, then for the frame to be complete.
inline bool shows(Terminal& t, int row, std::string_view text,
                  std::chrono::milliseconds timeout = 5s) {
  const bool found = t.wait_for_text(row, text, timeout);
  t.settle(100ms);
  if (!found)
    ADD_FAILURE() << "row " << row << " never showed \"" << text << "\"; the screen:\n"
                  << screen_text(t);
  return found;
}

// ESC alone: the next key must not follow within the ESC delay, or the two read as
// one Alt key, as in a real terminal.
inline void send_esc(Terminal& t) {
  t.send(keys::kEsc);
  t.settle(100ms);
}

// The screen row of the main menu's selection bar: blue on light grey, or reverse video
// on a monochrome terminal; -1 when none is shown. `top` and `left` are where the 80x25
// screen stands in a larger terminal.
inline int bar_row(const Terminal& t, int top = 0, int left = 0) {
  for (int r = 5; r <= 17; ++r) {
    const CellInfo c = t.cell(top + r, left + 22);
    if ((t.cell(top + r, left + 21).bg == kWhite && c.fg == kBlue) || c.reverse) return r;
  }
  return -1;
}

// From the welcome screen through the box of the automatic configuration (the demo
// tree's installation found) to the main menu, its bar on the first item.
inline void to_main_menu(Terminal& t) {
  ASSERT_TRUE(shows(t, 7, "Zebquote Utility"));
  t.send("x");
  ASSERT_TRUE(shows(t, 10, "Auto Configuration"));
  EXPECT_EQ(t.text(11, 35, 10), " Completed");
  t.send("x");
  ASSERT_TRUE(shows(t, 3, "MAIN CONFIGURATION MENU"));
  ASSERT_EQ(bar_row(t), 6) << screen_text(t);
}

inline bool asks_to_save(Terminal& t) { return shows(t, 11, "Save Configuration?"); }

// Quit from the main menu, answering N to the save question.
inline void quit_without_saving(Terminal& t) {
  t.send("q");
  ASSERT_TRUE(asks_to_save(t));
  t.send("n");
  EXPECT_EQ(t.wait_exit(), 0);
}

}  // namespace e2e
