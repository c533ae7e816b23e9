// Steps that the flow tests share: waiting for a text with the frame complete, Esc
// alone, the way from the welcome screen to the main menu, and the program's process.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "e2e/demo_tree.h"
#include "e2e/harness.h"

namespace e2e_flow {

using namespace std::chrono_literals;
using e2e::DemoTree;
using e2e::Terminal;
namespace fs = std::filesystem;
namespace keys = e2e::keys;

inline std::string screen_of(const Terminal& t) {
  std::string screen;
  for (int r = 0; r < t.rows(); ++r) screen += t.row_text(r) + "\n";
  return screen;
}

// Waits for the text and then for the frame to be complete.
inline bool shows(Terminal& t, int row, std::string_view text,
                  std::chrono::milliseconds timeout = 5s) {
  const bool found = t.wait_for_text(row, text, timeout);
  t.settle(100ms);
  if (!found)
    ADD_FAILURE() << "row " << row << " never showed \"" << text << "\"; the screen:\n"
                  << screen_of(t);
  return found;
}

// ESC alone: the next key must not follow within the ESC delay.
inline void send_esc(Terminal& t) {
  t.send(keys::kEsc);
  t.settle(100ms);
}

// From the welcome screen through the discovery box of the demo tree to the menu.
inline void to_main_menu(Terminal& t) {
  ASSERT_TRUE(shows(t, 7, "Zebquote Utility"));
  t.send("x");
  ASSERT_TRUE(shows(t, 10, "Auto Configuration"));
  t.send("x");
  ASSERT_TRUE(shows(t, 3, "MAIN CONFIGURATION MENU"));
}

inline bool asks_to_save(Terminal& t) { return shows(t, 11, "Save Configuration?"); }

// The program the harness started: this process's one child.
inline pid_t program_pid() {
  std::ifstream in("/proc/self/task/" + std::to_string(::gettid()) + "/children");
  pid_t pid = -1;
  in >> pid;
  return pid;
}

}  // namespace e2e_flow
