// Suspended from a job-control shell and brought back: the shell gets its screen while
// the program is stopped, and the program comes back redrawn and working.
#include <gtest/gtest.h>

#include <csignal>

#include "app_e2e_robustness/processes.h"
#include "app_e2e_robustness/screens.h"
#include "e2e/demo_tree.h"

namespace e2e_robustness {
namespace {

using e2e::DemoTree;

constexpr const char* kShell = "/bin/bash";
constexpr std::string_view kPrompt = "robust$";

bool shell_shows(Terminal& t, std::string_view text) {
  return t.wait_until([&] {
    for (int r = 0; r < t.rows(); ++r)
      if (t.row_text(r).find(text) != std::string::npos) return true;
    return false;
  });
}

class SuspendedFromAShell : public ::testing::TestWithParam<bool> {};

TEST_P(SuspendedFromAShell, GivesTheShellItsScreenAndComesBackRedrawn) {
  const bool typed = GetParam();
  if (::access(kShell, X_OK) != 0) GTEST_SKIP() << kShell << " is not installed";
  DemoTree demo;
  e2e::Options o = demo.options();
  o.program = kShell;
  o.args = {"--norc", "--noprofile", "-i"};
  e2e::set_env(o.env, "PS1", std::string(kPrompt) + " ");
  Terminal t(o);
  ASSERT_TRUE(shell_shows(t, kPrompt)) << screen_text(t);
  t.send(e2e::binary_path("virozaz") + "\r");
  ASSERT_NO_FATAL_FAILURE(to_main_menu(t));
  t.send(keys::kDown);
  ASSERT_TRUE(t.wait_until([&] { return bar_row(t) == 8; }));
  t.settle();
  const Snapshot menu = Snapshot::of(t);

  if (typed) {
    t.send("\x1a");  // Ctrl-Z: raw mode makes it a key, which the program takes as the suspend
  } else {
    const std::vector<pid_t> shells = children_of(::getpid());
    const std::vector<pid_t> programs =
        shells.size() == 1 ? children_of(shells[0]) : std::vector<pid_t>{};
    if (programs.size() != 1) GTEST_SKIP() << "the program's process is not listed in /proc";
    ::kill(programs[0], SIGTSTP);
  }
  ASSERT_TRUE(shell_shows(t, "Stopped")) << screen_text(t);
  EXPECT_FALSE(t.alternate_screen());
  EXPECT_TRUE(t.cursor().visible);
  ASSERT_TRUE(shell_shows(t, kPrompt));

  t.send("fg\r");
  EXPECT_TRUE(t.wait_until([&] { return t.alternate_screen() && Snapshot::of(t) == menu; }))
      << "not redrawn as it was:\n"
      << screen_text(t);
  t.send(keys::kDown);  // the keys work as before: raw mode is back
  EXPECT_TRUE(t.wait_until([&] { return bar_row(t) == 10; })) << screen_text(t);
  t.send("q");
  ASSERT_TRUE(shows(t, 11, "Save Configuration?"));
  t.send("n");
  ASSERT_TRUE(t.wait_until([&] { return !t.alternate_screen(); }));
  t.settle();
  t.send("exit\r");
  EXPECT_EQ(t.wait_exit(), 0);
}

INSTANTIATE_TEST_SUITE_P(ByKeyOrSignal, SuspendedFromAShell, ::testing::Values(true, false),
                         [](const auto& param_info) {
                           return param_info.param ? "CtrlZTyped" : "SigTstpSent";
                         });

}  // namespace
}  // namespace e2e_robustness
