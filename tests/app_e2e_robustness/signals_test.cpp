// Ending the program from outside: the signals that end it in every screen where it
// waits, Ctrl-C typed, and the terminal closed under it. Each ends it at once with the
// terminal given back and nothing written in its folder.
#include <gtest/gtest.h>

#include <csignal>

#include "app_e2e_robustness/processes.h"
#include "app_e2e_robustness/screens.h"
#include "e2e/demo_tree.h"
#include "support/case_names.h"

namespace e2e_robustness {
namespace {

using e2e::DemoTree;

// A signal sent to the program, or 0 for Ctrl-C typed on the keyboard.
struct Ending {
  int signo;
  std::string name;
};

void PrintTo(const Ending& e, std::ostream* os) { *os << e.name; }

const Ending kEndings[] = {{SIGINT, "SIGINT"}, {SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"}};
const Screen kWaitingScreens[] = {Screen::main_menu, Screen::form, Screen::choice_list,
                                  Screen::help_viewer, Screen::save_question};

class SignalIn : public ::testing::TestWithParam<std::tuple<Screen, Ending>> {};

TEST_P(SignalIn, EndsWithTheConventionalStatusTheTerminalRestoredAndNoFileChanged) {
  const auto& [screen, ending] = GetParam();
  DemoTree demo;
  const auto before = demo.contents();
  Terminal t(demo.options());
  ASSERT_NO_FATAL_FAILURE(reach(t, screen));
  t.signal(ending.signo);
  EXPECT_EQ(t.wait_exit(2s), 128 + ending.signo);
  EXPECT_TRUE(t.restored());
  EXPECT_EQ(t.alternate_screen_exits(), 1);
  EXPECT_EQ(demo.contents(), before);
}

INSTANTIATE_TEST_SUITE_P(EveryWaitingScreen, SignalIn,
                         ::testing::Combine(::testing::ValuesIn(kWaitingScreens),
                                            ::testing::ValuesIn(kEndings)),
                         [](const auto& param_info) {
                           return name_of(std::get<0>(param_info.param)) + "_" +
                                  std::get<1>(param_info.param).name;
                         });

// The terminal closed under the program: the kernel makes input fail and sends SIGHUP.
// With SIGHUP blocked (inherited from the test across the start), only the failed
// input is left to notice.
struct HangUp {
  Screen screen;
  bool sighup_blocked;
  std::string name;
};

void PrintTo(const HangUp& h, std::ostream* os) { *os << h.name; }

class TerminalClosed : public ::testing::TestWithParam<HangUp> {};

TEST_P(TerminalClosed, EndsPromptlyWithoutSpinningOrWriting) {
  const HangUp& c = GetParam();
  DemoTree demo;
  const auto before = demo.contents();
  sigset_t hup, old;
  sigemptyset(&hup);
  sigaddset(&hup, SIGHUP);
  if (c.sighup_blocked) ::sigprocmask(SIG_BLOCK, &hup, &old);
  Terminal t(demo.options());
  if (c.sighup_blocked) ::sigprocmask(SIG_SETMASK, &old, nullptr);
  // Without /proc's list of children the whole run's CPU time is counted: a looser bound.
  const std::vector<pid_t> started = children_of(::getpid());
  ASSERT_NO_FATAL_FAILURE(reach(t, c.screen));

  const auto cpu_at_hang_up = started.size() == 1 ? cpu_time_of(started[0]) : 0ms;
  const auto reaped_before = reaped_children_cpu();
  t.hang_up();
  const std::optional<int> status = t.wait_exit(2s);
  ASSERT_TRUE(status.has_value()) << "still running two seconds after the terminal closed";
  const auto cpu_after_hang_up = reaped_children_cpu() - reaped_before - cpu_at_hang_up;
  EXPECT_LT(cpu_after_hang_up, 200ms) << "the program spun after the terminal closed";
  if (c.sighup_blocked)
    EXPECT_EQ(*status, 1) << "input ended: status 1";
  else
    EXPECT_TRUE(*status == 1 || *status == 128 + SIGHUP) << "status " << *status;
  EXPECT_EQ(demo.contents(), before);
}

INSTANTIATE_TEST_SUITE_P(Screens, TerminalClosed,
                         ::testing::Values(HangUp{Screen::main_menu, false, "MainMenu"},
                                           HangUp{Screen::form, false, "Form"},
                                           HangUp{Screen::save_question, false, "SaveQuestion"},
                                           HangUp{Screen::main_menu, true, "MainMenuInputEndsOnly"},
                                           HangUp{Screen::save_question, true,
                                                  "SaveQuestionInputEndsOnly"}),
                         testing_support::case_name<HangUp>);

}  // namespace
}  // namespace e2e_robustness
