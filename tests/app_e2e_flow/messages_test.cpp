// What the program says outside its screens (setup errors on stderr) and in the
// warnings of its start and its update, with the exit status each way out gives.
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "app_e2e_flow/flow.h"
#include "support/case_names.h"

namespace e2e_flow {
namespace {

std::size_t count_of(const std::string& text, std::string_view part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

struct SetupCase {
  std::string name;
  std::function<void(e2e::Options&, const DemoTree&)> change;
  std::string says;  // part of the message
};

void PrintTo(const SetupCase& c, std::ostream* os) { *os << c.name; }

class SetupError : public ::testing::TestWithParam<SetupCase> {};

// Refused before the screen changes: one line on stderr with the program's name once,
// status 2.
TEST_P(SetupError, OneMessageWithTheNameOnceAndStatusTwo) {
  const SetupCase& c = GetParam();
  DemoTree demo;
  e2e::Options o = demo.options();
  c.change(o, demo);
  Terminal t(o);
  EXPECT_EQ(t.wait_exit(), 2);
  t.settle();
  const std::string& out = t.output();
  EXPECT_EQ(count_of(out, "virozaz:"), 1u) << out;
  EXPECT_TRUE(out.starts_with("virozaz: ")) << out;
  EXPECT_NE(out.find(c.says), std::string::npos) << out;
  EXPECT_EQ(out.find('\x1b'), std::string::npos) << "the terminal was touched: " << out;
}

INSTANTIATE_TEST_SUITE_P(
    BeforeTheScreen, SetupError,
    ::testing::Values(
        SetupCase{"TERM_unset", [](auto& o, auto&) { e2e::set_env(o.env, "TERM", "", true); },
                  "TERM is not set"},
        SetupCase{"TERM_unknown",
                  [](auto& o, auto&) { e2e::set_env(o.env, "TERM", "no-such-terminal"); },
                  "no-such-terminal"},
        SetupCase{"input_not_a_terminal", [](auto& o, auto&) { o.stdin_from_dev_null = true; },
                  "must be a terminal"},
        SetupCase{"working_directory_on_no_drive",
                  [](auto& o, const DemoTree& d) {
                    e2e::set_env(o.env, "VIROZAZ_DRIVES", "C=" + (d.root() / "PRODIGY").string());
                  },
                  "working directory"}),
    testing_support::case_name<SetupCase>);

// A folder name is outside text: its control bytes must not reach the terminal, where
// they could set the title or worse.
TEST(Messages, ControlBytesOfTheWorkingDirectoryAreEscaped) {
  DemoTree demo;
  const fs::path odd = demo.root() / "X\x1b]0;PWNED\a";
  fs::create_directory(odd);
  e2e::Options o = demo.options();
  o.directory = odd.string();
  e2e::set_env(o.env, "VIROZAZ_DRIVES", "C=" + (demo.root() / "PRODIGY").string());
  Terminal t(o);
  EXPECT_EQ(t.wait_exit(), 2);
  t.settle();
  EXPECT_EQ(t.output().find("\x1b]0;PWNED"), std::string::npos) << t.output();
  EXPECT_NE(t.output().find("X\\x1B]0;PWNED\\x07"), std::string::npos) << t.output();
}

// Y at the save question ends the program even without a template: ZEB.CNF is saved,
// the warning says ZEBRUN.BAT was not generated, and nothing asks again.
TEST(Messages, MissingTemplateAtTheExitWarnsOnceAndEnds) {
  DemoTree demo;
  fs::remove(demo.zeb() / "ZEBRUN.BXT");
  Terminal t(demo.options());
  to_main_menu(t);
  send_esc(t);
  ASSERT_TRUE(asks_to_save(t));
  t.send("y");
  ASSERT_TRUE(shows(t, 12, "Press Any Key To Continue"));
  t.send("x");
  ASSERT_TRUE(shows(t, 9, "[Warning!!!]"));
  EXPECT_EQ(t.text(11, 21, 31), "ZEBRUN.BXT could not be opened.");
  EXPECT_EQ(t.text(12, 21, 29), "ZEBRUN.BAT was not generated.");
  t.send("x");
  EXPECT_EQ(t.wait_exit(), 0) << screen_text(t);
  EXPECT_TRUE(t.restored());
  EXPECT_NE(demo.read("ZEB.CNF").find("NICKNAME = SMITH\r\n"), std::string::npos);
  EXPECT_FALSE(fs::exists(demo.zeb() / "ZEBRUN.BAT"));
}

// Runs the program as `nobody`, on a demo tree that user can enter: the test then
// sees what another user sees of it. Root only (CI runs as root).
std::optional<e2e::Options> as_nobody(const DemoTree& demo, std::string& why) {
  if (::geteuid() != 0) {
    why = "needs root to start the program as another user";
    return std::nullopt;
  }
  for (const auto& e : fs::recursive_directory_iterator(demo.root()))
    if (e.is_directory()) fs::permissions(e.path(), fs::perms(0755));
  fs::permissions(demo.root(), fs::perms(0755));
  e2e::Options o = demo.options();
  o.args = {"--reuid=65534", "--regid=65534", "--clear-groups", "--", o.program};
  o.program = "/usr/bin/setpriv";
  return o;
}

// Field "Uid:" of /proc/<pid>/status: real, effective, saved, file system.
std::string uid_line(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);)
    if (line.starts_with("Uid:")) return line;
  return {};
}

// The password lives in memory for the whole run: no core file may hold it, and no
// other process of the user may read the memory.
TEST(Messages, NoCoreDumpAndNotDumpableWhileThePasswordIsInMemory) {
  DemoTree demo;
  std::string why;
  const std::optional<e2e::Options> nobody = as_nobody(demo, why);
  Terminal t(nobody ? *nobody : demo.options());
  ASSERT_TRUE(shows(t, 7, "Zebquote Utility"));
  const pid_t pid = program_pid();
  ASSERT_GT(pid, 0);
  std::ifstream limits("/proc/" + std::to_string(pid) + "/limits");
  std::stringstream all;
  all << limits.rdbuf();
  std::string core_line = all.str().substr(all.str().find("Max core file size"));
  core_line = core_line.substr(0, core_line.find('\n'));
  std::istringstream fields(core_line.substr(std::string("Max core file size").size()));
  std::string soft, hard;
  fields >> soft >> hard;
  EXPECT_EQ(soft, "0") << core_line;
  EXPECT_EQ(hard, "0") << core_line;
  if (nobody) {
    // A process that is not dumpable has the files of its /proc folder (its memory
    // among them) owned by root, whoever runs it.
    EXPECT_NE(uid_line(pid).find("65534"), std::string::npos) << uid_line(pid);
    struct stat st {};
    ASSERT_EQ(::stat(("/proc/" + std::to_string(pid) + "/mem").c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 0u) << "the process is dumpable";
  }
  t.signal(SIGTERM);
  EXPECT_EQ(t.wait_exit(), 128 + SIGTERM);
  if (!nobody) GTEST_SKIP() << "dumpable flag not checked: " << why;
}

// A ZEB.CNF its user cannot read is said so at the start, not shown as the built-in
// values in silence; the exit then asks before it would replace the file.
TEST(Messages, ParamFileWithoutReadRightIsWarnedAboutAtTheStart) {
  DemoTree demo;
  std::string why;
  const std::optional<e2e::Options> nobody = as_nobody(demo, why);
  if (!nobody) GTEST_SKIP() << why;
  const std::string stored = "USERID = ABC123\r\n";
  std::ofstream(demo.zeb() / "ZEB.CNF", std::ios::binary) << stored;
  fs::permissions(demo.zeb() / "ZEB.CNF", fs::perms::none);
  Terminal t(*nobody);
  ASSERT_TRUE(shows(t, 7, "Zebquote Utility"));
  t.send("x");
  ASSERT_TRUE(shows(t, 9, "[Warning!!!]"));
  EXPECT_EQ(t.text(11, 21, 34), "ZEB.CNF exists but cannot be read.");
  t.send("x");
  ASSERT_TRUE(shows(t, 10, "Auto Configuration"));
  t.send("x");
  ASSERT_TRUE(shows(t, 3, "MAIN CONFIGURATION MENU"));
  quit_without_saving(t);
  EXPECT_EQ(demo.read("ZEB.CNF"), stored);
}

}  // namespace
}  // namespace e2e_flow
