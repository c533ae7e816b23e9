// Ctrl-C typed at the keyboard leaves the program as Esc leaves the main menu: every
// open screen closes as Esc closes it, then the save question comes when something
// changed, and Ctrl-C at that question answers it as Esc does.
#include "app_e2e_flow/flow.h"
#include "support/case_names.h"

namespace e2e_flow {
namespace {

struct CtrlCCase {
  std::string name;
  std::function<void(Terminal&)> before;  // from the main menu, up to the Ctrl-C
  bool asked;
  std::string answer;  // at the save question
  bool saved;          // ZEB.CNF and ZEBRUN.BAT written by the exit
};

void PrintTo(const CtrlCCase& c, std::ostream* os) { *os << c.name; }

class TypedCtrlC : public ::testing::TestWithParam<CtrlCCase> {};

TEST_P(TypedCtrlC, LeavesAsEscLeavesAndAsksOnlyWhenSomethingChanged) {
  const CtrlCCase& c = GetParam();
  DemoTree demo;  // no ZEB.CNF: the start's values are changes to save
  Terminal t(demo.options());
  to_main_menu(t);
  c.before(t);
  const std::string cnf_before = demo.read("ZEB.CNF");
  t.send(keys::kCtrlC);
  if (c.asked) {
    ASSERT_TRUE(asks_to_save(t));
    EXPECT_EQ(t.row_text(6).find("View"), std::string::npos) << "the menu closed first";
    t.send(c.answer);
    if (c.saved) {
      ASSERT_TRUE(shows(t, 12, "Press Any Key To Continue"));
      t.send("x");
    }
  }
  EXPECT_EQ(t.wait_exit(), 0) << "a question nobody answered?\n" << screen_text(t);
  EXPECT_TRUE(t.restored());
  if (c.saved) {
    EXPECT_NE(demo.read("ZEB.CNF").find("ZEB_PATH = C:\\ZEB\r\n"), std::string::npos);
    EXPECT_EQ(demo.read("ZEBRUN.BAT").substr(0, 11), "@echo off\r\n");
  } else {
    EXPECT_EQ(demo.read("ZEB.CNF"), cnf_before) << "nothing written by the exit";
  }
}

INSTANTIATE_TEST_SUITE_P(
    AtTheKeyboard, TypedCtrlC,
    ::testing::Values(CtrlCCase{"unchanged_since_an_update",
                                [](Terminal& term) {
                                  term.send("u");
                                  ASSERT_TRUE(shows(term, 12, "Press Any Key To Continue"));
                                  term.send("x");
                                  term.settle();
                                },
                                false, "", false},
                      CtrlCCase{"changed_at_the_main_menu_answered_Y", [](Terminal&) {}, true, "y",
                                true},
                      CtrlCCase{"changed_inside_a_form_answered_N",
                                [](Terminal& term) {
                                  term.send("s");
                                  ASSERT_TRUE(shows(term, 2, "ZEB Startup Parameters"));
                                  term.send("D:\\ELSEWHERE");
                                },
                                true, "n", false},
                      CtrlCCase{"changed_answered_with_Ctrl_C", [](Terminal&) {}, true,
                                std::string(keys::kCtrlC), false}),
    testing_support::case_name<CtrlCCase>);

}  // namespace
}  // namespace e2e_flow
