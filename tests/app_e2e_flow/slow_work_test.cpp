// Work that takes a while shows the box that names it while it runs, and a large
// template is written without being held in memory.
#include <sys/stat.h>

#include "app_e2e_flow/flow.h"

namespace e2e_flow {
namespace {

// A template that makes a ZEBRUN.BAT of at least `bytes`, one short line after another.
std::string large_template(std::size_t bytes) {
  const std::string line = "echo %3 %4 %5 " + std::string(40, 'x') + "\r\n";
  std::string bxt;
  bxt.reserve(bytes + line.size());
  while (bxt.size() < bytes) bxt += line;
  return bxt;
}

// What each line of large_template() becomes: ZEB.IN, ZEB.OUT and ZEB.NEW put in.
std::size_t batch_size_of(std::size_t template_size) {
  const std::size_t line = 14 + 40 + 2;
  return template_size / line * (line + 6 - 2 + 7 - 2 + 7 - 2);
}

// Waits until row `row` shows `working` or row `done_row` shows `done`; true when the
// first was seen while the second was not there yet.
bool seen_while_running(Terminal& t, int row, std::string_view working, int done_row,
                        std::string_view done) {
  const auto has = [&](int r, std::string_view text) {
    return t.row_text(r).find(text) != std::string::npos;
  };
  if (!t.wait_until([&] { return has(row, working) || has(done_row, done); }, 20s)) return false;
  return has(row, working) && !has(done_row, done);
}

TEST(SlowWork, PleaseWaitShowsWhileAProdigyFolderOfManyFilesIsSearched) {
  DemoTree demo;
  // Small files without extension that DOS lists before the member's: each is read.
  for (int i = 0; i < 20000; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "F%05d", i);
    std::ofstream(demo.root() / "PRODIGY" / name) << "short";
  }
  Terminal t(demo.options());
  ASSERT_TRUE(shows(t, 7, "Zebquote Utility"));
  t.send("x");
  EXPECT_TRUE(seen_while_running(t, 12, "Please Wait", 10, "Auto Configuration")) << screen_text(t);
  EXPECT_EQ(t.text(11, 27, 27), "ZEB Automatic Configuration");
  ASSERT_TRUE(shows(t, 10, "Auto Configuration", 20s));
  t.send("x");
  ASSERT_TRUE(shows(t, 3, "MAIN CONFIGURATION MENU"));
  quit_without_saving(t);
}

TEST(SlowWork, SavingParameterFilesShowsWhileALargeTemplateIsExpanded) {
  DemoTree demo;
  const std::string bxt = large_template(8u << 20);
  std::ofstream(demo.zeb() / "ZEBRUN.BXT", std::ios::binary | std::ios::trunc) << bxt;
  Terminal t(demo.options());
  to_main_menu(t);
  t.send("u");
  EXPECT_TRUE(seen_while_running(t, 11, "Saving Parameter Files", 12, "Press Any Key To Continue"))
      << screen_text(t);
  ASSERT_TRUE(shows(t, 12, "Press Any Key To Continue", 30s));
  t.send("x");
  t.settle();
  t.send("q");
  EXPECT_EQ(t.wait_exit(), 0) << screen_text(t);
  EXPECT_EQ(fs::file_size(demo.zeb() / "ZEBRUN.BAT"), batch_size_of(bxt.size()));
}

// Under an address-space limit far below the batch file's size the update still ends
// cleanly: the template goes into ZEBRUN.BAT line by line, never whole.
TEST(SlowWork, UpdateUnderAMemoryLimitWritesTheWholeBatchFile) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit allows";
#endif
  DemoTree demo;
  const std::string bxt = large_template(48u << 20);
  std::ofstream(demo.zeb() / "ZEBRUN.BXT", std::ios::binary | std::ios::trunc) << bxt;
  e2e::Options o = demo.options();
  o.args = {"--as=" + std::to_string(32u << 20), "--", o.program};
  o.program = "/usr/bin/prlimit";
  Terminal t(o);
  to_main_menu(t);
  t.send("u");
  ASSERT_TRUE(shows(t, 12, "Press Any Key To Continue", 30s));
  t.send("x");
  t.settle();
  t.send("q");
  EXPECT_EQ(t.wait_exit(), 0) << screen_text(t);
  EXPECT_TRUE(t.restored());
  EXPECT_EQ(fs::file_size(demo.zeb() / "ZEBRUN.BAT"), batch_size_of(bxt.size()));
}

}  // namespace
}  // namespace e2e_flow
