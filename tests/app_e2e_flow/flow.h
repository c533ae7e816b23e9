// What the flow tests share: the program's screens (e2e/program_screens.h) and the
// program's process.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "e2e/demo_tree.h"
#include "e2e/harness.h"
#include "e2e/program_screens.h"

namespace e2e_flow {

using namespace std::chrono_literals;
using e2e::asks_to_save;
using e2e::DemoTree;
using e2e::quit_without_saving;
using e2e::screen_text;
using e2e::send_esc;
using e2e::shows;
using e2e::Terminal;
using e2e::to_main_menu;
namespace fs = std::filesystem;
namespace keys = e2e::keys;

// The program the harness started: this process's one child.
inline pid_t program_pid() {
  std::ifstream in("/proc/self/task/" + std::to_string(::gettid()) + "/children");
  pid_t pid = -1;
  in >> pid;
  return pid;
}

}  // namespace e2e_flow
