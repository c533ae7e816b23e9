// Resizes in every screen: too small shows the notice, big enough shows the same
// screen again, centred in a larger terminal, and the screen then answers its keys
// as before.
#include <gtest/gtest.h>

#include <csignal>

#include "app_e2e_robustness/screens.h"
#include "e2e/demo_tree.h"

namespace e2e_robustness {
namespace {

using e2e::DemoTree;

bool notice_shown(Terminal& t) {
  return t.wait_until(
      [&] { return t.row_text(0).starts_with("VIROZAZ needs a terminal of at least 80"); }, 2s);
}

// Around the 80x25 screen at (top, left), only blanks in the terminal's own colours.
bool margin_is_blank(const Terminal& t, int top, int left) {
  for (int r = 0; r < t.rows(); ++r)
    for (int c = 0; c < t.cols(); ++c) {
      if (r >= top && r < top + 25 && c >= left && c < left + 80) continue;
      const e2e::CellInfo cell = t.cell(r, c);
      if (cell.glyph != U' ' || cell.bg != e2e::kDefaultColour) return false;
    }
  return true;
}

class ResizeIn : public ::testing::TestWithParam<Screen> {};

TEST_P(ResizeIn, NoticeWhileTooSmallThenTheSameScreenAndItStillWorks) {
  const Screen screen = GetParam();
  DemoTree demo(needs_prodigy(screen));
  Terminal t(demo.options());
  ASSERT_NO_FATAL_FAILURE(reach(t, screen));
  const Snapshot shown = Snapshot::of(t);

  struct Step {
    int rows, cols;
  };
  // Too small in rows, in columns and in both, back to 80x25 after each; last, from too
  // small to larger than needed.
  for (const Step too_small : {Step{24, 80}, Step{25, 79}, Step{20, 60}}) {
    SCOPED_TRACE(std::to_string(too_small.rows) + "x" + std::to_string(too_small.cols));
    t.resize(too_small.rows, too_small.cols);
    ASSERT_TRUE(notice_shown(t)) << screen_text(t);
    t.resize(25, 80);
    EXPECT_TRUE(t.wait_until([&] { return Snapshot::of(t) == shown; }, 2s)) << screen_text(t);
  }
  t.resize(20, 70);
  ASSERT_TRUE(notice_shown(t)) << screen_text(t);
  t.resize(31, 101);  // centred: 3 rows above, 10 columns to the left
  EXPECT_TRUE(t.wait_until(
      [&] { return Snapshot::of(t, 3, 10) == shown && margin_is_blank(t, 3, 10); }, 2s))
      << screen_text(t);
  t.resize(25, 80);
  ASSERT_TRUE(t.wait_until([&] { return Snapshot::of(t) == shown; }, 2s)) << screen_text(t);
  answers_a_key(t, screen);
}

// Started in a terminal too small for it, the program shows only the notice: keys
// typed then reach no screen, so the welcome, the discovery box, Quit and the save
// question all wait for a terminal that shows them; the save happens only after.
TEST(TooSmallAtStart, KeysActOnNothingUntilTheTerminalGrows) {
  DemoTree demo;
  const auto before = demo.contents();
  e2e::Options o = demo.options();
  o.rows = 20;
  o.cols = 60;
  Terminal t(o);
  ASSERT_TRUE(notice_shown(t)) << screen_text(t);
  for (std::string_view key : {" ", " ", "q", "y", " "}) {
    t.send(key);
    t.settle(50ms);
  }
  t.settle(300ms);
  EXPECT_EQ(demo.contents(), before) << "written while nothing was shown";
  EXPECT_FALSE(t.wait_exit(0ms).has_value());
  t.resize(25, 80);
  ASSERT_TRUE(shows(t, 7, "Zebquote Utility"));
  t.send(" ");
  ASSERT_TRUE(shows(t, 10, "Auto Configuration"));
  t.send(" ");
  ASSERT_TRUE(shows(t, 3, "MAIN CONFIGURATION MENU"));
  t.send("q");
  ASSERT_TRUE(shows(t, 11, "Save Configuration?"));
  t.send("y");
  ASSERT_TRUE(shows(t, 12, "Press Any Key"));
  t.send(" ");
  EXPECT_EQ(t.wait_exit(), 0);
  EXPECT_TRUE(t.restored());
  EXPECT_NE(demo.contents(), before);
}

// Ctrl-C while the notice shows ends the program at once, as SIGINT does.
TEST(TooSmallAtStart, CtrlCLeavesWithoutSaving) {
  DemoTree demo;
  const auto before = demo.contents();
  e2e::Options o = demo.options();
  o.rows = 24;
  o.cols = 80;
  Terminal t(o);
  ASSERT_TRUE(notice_shown(t)) << screen_text(t);
  t.send(keys::kCtrlC);
  EXPECT_EQ(t.wait_exit(), 128 + SIGINT);
  EXPECT_TRUE(t.restored());
  EXPECT_EQ(demo.contents(), before);
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, ResizeIn,
                         ::testing::Values(Screen::welcome, Screen::main_menu, Screen::form,
                                           Screen::choice_list, Screen::help_viewer,
                                           Screen::message_box, Screen::save_question),
                         [](const auto& param_info) { return name_of(param_info.param); });

}  // namespace
}  // namespace e2e_robustness
