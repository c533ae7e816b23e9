// The program under other terminals than xterm-256color: refused with a clear message
// where no full screen is possible, usable everywhere else.
#include <gtest/gtest.h>

#include <filesystem>

#include "app_e2e_robustness/screens.h"
#include "e2e/demo_tree.h"
#include "support/case_names.h"

namespace e2e_robustness {
namespace {

using e2e::DemoTree;
namespace fs = std::filesystem;

bool terminfo_has(const std::string& term) {
  for (const char* dir :
       {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo", "/usr/lib/terminfo"})
    if (fs::exists(fs::path(dir) / term.substr(0, 1) / term)) return true;
  return false;
}

TEST(RefusedTerminals, ClearMessageNonZeroStatusAndNoEscapeWritten) {
  for (const char* term : {"dumb", "no-such-terminal"}) {
    SCOPED_TRACE(term);
    DemoTree demo;
    const auto before = demo.contents();
    e2e::Options o = demo.options();
    e2e::set_env(o.env, "TERM", term);
    Terminal t(o);
    const std::optional<int> status = t.wait_exit();
    ASSERT_TRUE(status.has_value());
    EXPECT_NE(*status, 0);
    t.settle();
    // Standard error is the terminal too: the message is what the user reads there.
    const std::string shown = t.row_text(0) + t.row_text(1);
    EXPECT_TRUE(shown.starts_with("virozaz: ")) << shown;
    EXPECT_NE(shown.find(std::string("'") + term + "'"), std::string::npos) << shown;
    EXPECT_NE(shown.find("TERM="), std::string::npos) << "says what to set: " << shown;
    EXPECT_EQ(t.output().find('\x1b'), std::string::npos) << "the terminal was touched";
    EXPECT_TRUE(t.restored());
    EXPECT_EQ(demo.contents(), before);
  }
}

enum class Look { colour, ascii_locale, monochrome, eight_colours };

struct TerminalCase {
  std::string name;
  std::vector<std::pair<std::string, std::string>> env;  // set, or removed when empty
  Look look;
};

void PrintTo(const TerminalCase& c, std::ostream* os) { *os << c.name; }

class UsableOn : public ::testing::TestWithParam<TerminalCase> {};

// Looks that the screen shows on the main menu for the kind of terminal.
void expect_look(const Terminal& t, Look look) {
  const e2e::CellInfo border = t.cell(4, 5);  // the menu window's corner, double line
  switch (look) {
    case Look::colour:
      EXPECT_EQ(border.glyph, U'╔');
      EXPECT_EQ(t.cell(0, 0).bg, e2e::kCyan);
      break;
    case Look::ascii_locale:
      // No UTF-8: line drawing through the terminal's own set (single lines) or ASCII.
      EXPECT_TRUE(border.glyph == U'┌' || border.glyph == U'+')
          << static_cast<unsigned>(border.glyph);
      EXPECT_TRUE(t.cell(4, 6).glyph == U'─' || t.cell(4, 6).glyph == U'-');
      EXPECT_EQ(t.cell(0, 0).bg, e2e::kCyan);
      for (unsigned char c : t.output())
        ASSERT_LT(c, 0x80) << "a byte of a multibyte character was written";
      break;
    case Look::monochrome:
      for (int r = 0; r < 25; ++r)
        for (int c = 0; c < 80; ++c) {
          ASSERT_EQ(t.cell(r, c).fg, e2e::kDefaultColour) << r << "," << c;
          ASSERT_EQ(t.cell(r, c).bg, e2e::kDefaultColour) << r << "," << c;
        }
      EXPECT_TRUE(t.cell(6, 30).reverse);   // the selection bar
      EXPECT_FALSE(t.cell(8, 30).reverse);  // an item not under it
      // Hot-key letters (yellow in colour) stand out from their items.
      EXPECT_EQ(t.cell(8, 29).glyph, U'S');  // "Change Startup Parameters"
      EXPECT_TRUE(t.cell(8, 29).bold);
      EXPECT_FALSE(t.cell(8, 22).bold);
      EXPECT_FALSE(t.cell(8, 30).bold);
      break;
    case Look::eight_colours:
      // 0x1F: bright white on blue, the bright half given by bold.
      EXPECT_EQ(t.cell(3, 28).fg, e2e::kBlue);  // the heading, 0x31, is plain
      EXPECT_EQ(t.cell(4, 5).fg, e2e::kWhite);
      EXPECT_EQ(t.cell(4, 5).bg, e2e::kBlue);
      EXPECT_TRUE(t.cell(4, 5).bold);
      EXPECT_FALSE(t.cell(8, 22).bold);  // 0x17: light grey, not bright
      EXPECT_EQ(t.cell(8, 22).fg, e2e::kWhite);
      for (int r = 0; r < 25; ++r)
        for (int c = 0; c < 80; ++c) ASSERT_LT(t.cell(r, c).fg, 8) << r << "," << c;
      break;
  }
}

TEST_P(UsableOn, MenuWalkedViewOpenedAndQuit) {
  const TerminalCase& c = GetParam();
  DemoTree demo;
  e2e::Options o = demo.options();
  for (const auto& [name, value] : c.env) {
    if (name == "TERM" && !terminfo_has(value)) GTEST_SKIP() << "no terminfo entry for " << value;
    e2e::set_env(o.env, name, value, value.empty());
  }
  Terminal t(o);
  ASSERT_NO_FATAL_FAILURE(to_main_menu(t));
  expect_look(t, c.look);

  t.send(keys::kDown);
  ASSERT_TRUE(t.wait_until([&] { return bar_row(t) == 8; })) << screen_text(t);
  t.send(keys::kUp);
  t.send(keys::kUp);
  ASSERT_TRUE(t.wait_until([&] { return bar_row(t) == 16; })) << screen_text(t);
  t.send(keys::kHome);
  ASSERT_TRUE(t.wait_until([&] { return bar_row(t) == 6; })) << screen_text(t);
  t.send(keys::kEnter);
  ASSERT_TRUE(shows(t, 2, "[ZEB Parameter File]"));
  EXPECT_EQ(t.text(4, 10, 15), "USERID = KXYZ12");
  EXPECT_EQ(t.text(12, 10, 25), "PRODIGY_PATH = C:\\PRODIGY");
  t.send("x");
  ASSERT_TRUE(t.wait_until([&] { return bar_row(t) == 8; })) << screen_text(t);
  t.send("q");
  ASSERT_TRUE(shows(t, 11, "Save Configuration?"));
  t.send("n");
  EXPECT_EQ(t.wait_exit(), 0);
  EXPECT_TRUE(t.restored());
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, UsableOn,
    ::testing::Values(TerminalCase{"Linux", {{"TERM", "linux"}}, Look::eight_colours},
                      TerminalCase{"Screen", {{"TERM", "screen"}}, Look::eight_colours},
                      TerminalCase{"Tmux", {{"TERM", "tmux-256color"}}, Look::colour},
                      TerminalCase{"CLocale", {{"LANG", "C"}, {"LC_ALL", "C"}}, Look::ascii_locale},
                      TerminalCase{"NoColor", {{"NO_COLOR", "1"}}, Look::monochrome},
                      TerminalCase{"XtermMono", {{"TERM", "xterm-mono"}}, Look::monochrome},
                      TerminalCase{"EightColourXterm", {{"TERM", "xterm"}}, Look::eight_colours}),
    testing_support::case_name<TerminalCase>);

}  // namespace
}  // namespace e2e_robustness
