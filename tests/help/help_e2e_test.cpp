// The supplied help texts in the built program, in a real terminal emulator: F1 finds
// the topic of what the user is on, the footer stands on the help window's last row
// of every page, and Using Help is reached from it.
#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "e2e/demo_tree.h"
#include "e2e/harness.h"
#include "e2e/program_screens.h"

namespace e2e {
namespace {

// The help window's interior: rows 4 to 20, columns 9 to 70.
constexpr int kFirstRow = 4, kLastRow = 20, kFirstCol = 9;
constexpr std::string_view kFooter = "Esc closes help. Keys and mouse in help: see Using Help";

std::string help_row(const Terminal& t, int row, std::string_view text) {
  return t.text(row, kFirstCol, static_cast<int>(text.size()));
}

// F1 on a menu item, or in the first field of a form, shows that topic's first page
// with the footer on the last row; the texts are those of the built VIROZAZ.HLP.
TEST(SuppliedHelp, F1ShowsTheTopicOfWhatTheUserIsOn) {
  struct Case {
    const char* what;
    std::string keys;  // from the main menu, before F1
    const char* heading;
  } cases[] = {
      {"View ZEB Parameter File", "", "VIEW ZEB PARAMETER FILE"},
      {"Change Startup Parameters", std::string(keys::kDown), "CHANGE STARTUP PARAMETERS"},
      {"Update Parameter Files",
       std::string(keys::kDown) + std::string(keys::kDown) + std::string(keys::kDown),
       "UPDATE PARAMETER FILES"},
      {"the startup form's first field", "s", "PRODIGY PATH"},
      {"the configuration form's first field", "z", "PRODIGY USERID"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DemoTree demo;
    Terminal t(demo.options());
    to_main_menu(t);
    t.send(c.keys);
    t.settle(100ms);
    t.send(keys::kF1);
    ASSERT_TRUE(shows(t, kFirstRow, c.heading));
    EXPECT_EQ(t.text(3, 36, 8), "[ Help ]");
    EXPECT_EQ(help_row(t, kLastRow, kFooter), kFooter);
    send_esc(t);
    EXPECT_NE(t.text(3, 36, 8), "[ Help ]");
    t.signal(SIGTERM);
    t.wait_exit();
  }
}

// The footer's cross-reference is the page's last: End puts the selection on it and
// Enter follows it, from any page; Using Help then turns its pages and Esc closes.
TEST(SuppliedHelp, UsingHelpIsReachedFromTheFooterAndEscCloses) {
  DemoTree demo;
  Terminal t(demo.options());
  to_main_menu(t);
  t.send(keys::kF1);
  ASSERT_TRUE(shows(t, kFirstRow, "VIEW ZEB PARAMETER FILE"));
  t.send(keys::kEnd);
  t.send(keys::kEnter);
  ASSERT_TRUE(shows(t, kFirstRow, "USING HELP"));
  EXPECT_EQ(t.text(21, 60, 9), "─────PgDn");
  EXPECT_EQ(help_row(t, kLastRow, kFooter), kFooter);
  t.send(keys::kPgDn);
  ASSERT_TRUE(shows(t, kFirstRow, "USING HELP (continued)"));
  EXPECT_EQ(t.text(21, 60, 9), "─────PgUp");
  EXPECT_EQ(help_row(t, kLastRow, kFooter), kFooter);
  send_esc(t);
  EXPECT_NE(t.text(3, 36, 8), "[ Help ]");
  EXPECT_EQ(t.text(3, 28, 23), "MAIN CONFIGURATION MENU");
  t.send("q");
  ASSERT_TRUE(shows(t, 11, "Save Configuration?"));
  t.send("n");
  EXPECT_EQ(t.wait_exit(), 0);
}

}  // namespace
}  // namespace e2e
