// The program's screens as a user reaches them on the terminal, how each is told
// apart, and a key that each answers, so that a test can bring the program into any
// screen, disturb it, and check that it still works there.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "e2e/harness.h"
#include "e2e/program_screens.h"

namespace e2e_robustness {

using namespace std::chrono_literals;
using e2e::bar_row;
using e2e::screen_text;
using e2e::send_esc;
using e2e::shows;
using e2e::Terminal;
using e2e::to_main_menu;
namespace keys = e2e::keys;

enum class Screen {
  welcome,
  main_menu,
  form,
  choice_list,
  help_viewer,
  message_box,
  save_question
};

inline std::string name_of(Screen s) {
  switch (s) {
    case Screen::welcome:
      return "Welcome";
    case Screen::main_menu:
      return "MainMenu";
    case Screen::form:
      return "Form";
    case Screen::choice_list:
      return "ChoiceList";
    case Screen::help_viewer:
      return "HelpViewer";
    case Screen::message_box:
      return "MessageBox";
    case Screen::save_question:
      return "SaveQuestion";
  }
  return "?";
}

// For test names and failure messages.
inline void PrintTo(Screen s, std::ostream* os) { *os << name_of(s); }

// The message box is the warning that no Prodigy installation was found, so that one
// needs a tree without it.
inline bool needs_prodigy(Screen s) { return s != Screen::message_box; }

// Brings a freshly started program into the screen and waits until it is complete.
inline void reach(Terminal& t, Screen s) {
  switch (s) {
    case Screen::welcome:
      ASSERT_TRUE(shows(t, 17, "Press any key  to continue"));
      return;
    case Screen::message_box:
      ASSERT_TRUE(shows(t, 7, "Zebquote Utility"));
      t.send("x");
      ASSERT_TRUE(shows(t, 9, "[Warning!!!]"));
      ASSERT_TRUE(shows(t, 11, "VIROZAZ could not locate the Prodigy"));
      return;
    default:
      break;
  }
  to_main_menu(t);
  switch (s) {
    case Screen::form:
      t.send("z");
      ASSERT_TRUE(shows(t, 4, "ZEB Configuration Parameters"));
      t.send("ABC");  // an edit that nobody saves
      ASSERT_TRUE(shows(t, 6, "ABC"));
      return;
    case Screen::choice_list:
      t.send("z");
      ASSERT_TRUE(shows(t, 4, "ZEB Configuration Parameters"));
      t.send(keys::kTab);
      t.send(keys::kTab);  // into COMM_PORT: the port list opens
      ASSERT_TRUE(shows(t, 13, "COM2 - 2F8"));
      return;
    case Screen::help_viewer:
      t.send(keys::kF1);
      ASSERT_TRUE(shows(t, 3, "[ Help ]"));
      return;
    case Screen::save_question:
      t.send("q");
      ASSERT_TRUE(shows(t, 11, "Save Configuration?"));
      return;
    default:
      return;
  }
}

// Sends a key that the screen answers and checks the answer; the program goes on
// (or, at the save question, ends without saving).
inline void answers_a_key(Terminal& t, Screen s) {
  switch (s) {
    case Screen::welcome:
      t.send("x");
      EXPECT_TRUE(shows(t, 10, "Auto Configuration"));
      return;
    case Screen::main_menu:
      t.send(keys::kDown);
      EXPECT_TRUE(t.wait_until([&] { return bar_row(t) == 8; })) << screen_text(t);
      return;
    case Screen::form:
      t.send("D");
      EXPECT_TRUE(shows(t, 6, "ABCD"));
      return;
    case Screen::choice_list:
      t.send("4");
      EXPECT_TRUE(shows(t, 12, "2E8"));
      return;
    case Screen::help_viewer:
      send_esc(t);
      EXPECT_TRUE(
          t.wait_until([&] { return t.row_text(3).find("[ Help ]") == std::string::npos; }, 2s));
      EXPECT_TRUE(shows(t, 3, "MAIN CONFIGURATION MENU"));
      return;
    case Screen::message_box:
      t.send("x");
      EXPECT_TRUE(shows(t, 3, "MAIN CONFIGURATION MENU"));
      return;
    case Screen::save_question:
      t.send("n");
      EXPECT_EQ(t.wait_exit(), 0);
      EXPECT_TRUE(t.restored());
      return;
  }
}

// What a user sees on the 80x25 screen: every cell's glyph and colours, and the cursor.
// A blank shows only its background: its foreground and boldness are not seen, and
// the terminal may draw it with any.
struct Snapshot {
  struct Cell {
    char32_t glyph;
    int fg, bg;
    bool bold, reverse;
    friend bool operator==(const Cell&, const Cell&) = default;
  };
  std::vector<Cell> cells;
  e2e::CursorInfo cursor;

  // The screen at rows top.., columns left.. of the terminal (where it stands centred).
  static Snapshot of(const Terminal& t, int top = 0, int left = 0) {
    Snapshot s;
    for (int r = top; r < top + 25; ++r)
      for (int c = left; c < left + 80; ++c) {
        const e2e::CellInfo i = t.cell(r, c);
        const bool blank = i.glyph == U' ' && !i.reverse;
        s.cells.push_back(
            {i.glyph, blank ? e2e::kDefaultColour : i.fg, i.bg, blank ? false : i.bold, i.reverse});
      }
    s.cursor = t.cursor();
    s.cursor.row -= top;
    s.cursor.col -= left;
    return s;
  }
  bool operator==(const Snapshot& o) const {
    return cells == o.cells && cursor.row == o.cursor.row && cursor.col == o.cursor.col &&
           cursor.visible == o.cursor.visible;
  }
};

}  // namespace e2e_robustness
