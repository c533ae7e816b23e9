// The program as a user gets it from `cmake --install` into a fresh prefix: its files
// where the manual page says, the page itself, and the installed program run from
// there on a pseudo-terminal.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "e2e/harness.h"
#include "e2e/program_screens.h"
#include "install/command.h"
#include "install/manual_page.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using e2e::shows;
using e2e::to_main_menu;
using install_test::Command;
using install_test::describe;
using install_test::read_file;
using install_test::run;
using install_test::write_file;

const fs::path kSource = VIROZAZ_SOURCE_DIR;
const fs::path kBuild = VIROZAZ_BINARY_DIR;

// A scratch folder holding drive C, with ZEB's folder and the Prodigy installation of
// the manual page's example, and the prefix the build is installed into. The prefix's
// path has a minus sign in it, which the manual page must keep as one.
class Installed {
 public:
  Installed() {
    fs::create_directories(zeb());
    fs::create_directories(drive_c() / "PRODIGY");
    write_file(drive_c() / "PRODIGY/CONFIG.SM", "addr:02F8\r\n");
    write_file(drive_c() / "PRODIGY/SMITH", std::string_view("KXYZ12A\0\1\r\n", 11));
    const Command install{
        {VIROZAZ_CMAKE, "--install", kBuild.string(), "--prefix", prefix().string()}, {}, {}};
    const install_test::Outcome installed = run(install);
    if (installed.status != 0) throw std::runtime_error(describe(install, installed));
  }

  fs::path prefix() const { return scratch_.path() / "the-prefix"; }
  fs::path drive_c() const { return scratch_.path() / "c"; }
  fs::path zeb() const { return drive_c() / "ZEB"; }
  fs::path manual_page() const { return prefix() / "share/man/man1/virozaz.1.gz"; }

  e2e::Options options() const {
    e2e::Options o;
    o.program = (prefix() / "bin/virozaz").string();
    o.env = e2e::default_environment();
    e2e::set_env(o.env, "VIROZAZ_DRIVES", "C=" + drive_c().string());
    o.directory = zeb().string();
    return o;
  }

 private:
  install_test::ScratchFolder scratch_{"install"};
};

bool shows_anywhere(e2e::Terminal& t, std::string_view text) {
  const bool found =
      t.wait_until([&] { return e2e::screen_text(t).find(text) != std::string::npos; });
  t.settle(100ms);
  if (!found)
    ADD_FAILURE() << "the screen never showed \"" << text << "\":\n" << e2e::screen_text(t);
  return found;
}

std::vector<fs::path> dosbox_examples() {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(kSource / "share/demo"))
    if (entry.path().extension() == ".conf") found.push_back(entry.path());
  return found;
}

TEST(Install, PutsEveryFileUnderThePrefix) {
  const Installed installed;
  const fs::path prefix = installed.prefix();

  const fs::path program = prefix / "bin/virozaz";
  ASSERT_TRUE(fs::is_regular_file(program));
  EXPECT_EQ(::access(program.c_str(), X_OK), 0);
  EXPECT_EQ(read_file(prefix / "share/virozaz/VIROZAZ.HLP"),
            read_file(kBuild / "share/VIROZAZ.HLP"));
  EXPECT_EQ(read_file(prefix / "share/virozaz/ZEBRUN.BXT"),
            read_file(kSource / "share/ZEBRUN.BXT"));
  EXPECT_EQ(read_file(prefix / "share/doc/virozaz/copyright"),
            read_file(kSource / "debian/copyright"));
  const Command unpack{
      {"gzip", "-dc", (prefix / "share/doc/virozaz/changelog.gz").string()}, {}, {}};
  const install_test::Outcome changelog = run(unpack);
  EXPECT_EQ(changelog.status, 0) << describe(unpack, changelog);
  EXPECT_EQ(changelog.output, read_file(kSource / "debian/changelog"));
  for (const fs::path& example : dosbox_examples())
    EXPECT_EQ(read_file(prefix / "share/doc/virozaz/examples" / example.filename()),
              read_file(example))
        << example;
}

// The page names the folders of the prefix it was installed under, every one of which
// exists, and none of /usr/local, where this installation did not go.
TEST(Install, ManualPageNamesTheFilesWhereThisInstallationPutThem) {
  const Installed installed;
  const std::string page = install_test::render_manual_page(installed.manual_page());
  const std::vector<std::string> named =
      install_test::paths_below(page, installed.prefix().string());
  for (const char* file : {"/share/virozaz/VIROZAZ.HLP", "/share/virozaz/ZEBRUN.BXT"})
    EXPECT_NE(std::find(named.begin(), named.end(), installed.prefix().string() + file),
              named.end())
        << file << " is not named in:\n"
        << page;
  for (const fs::path& example : dosbox_examples())
    EXPECT_NE(
        std::find(
            named.begin(), named.end(),
            (installed.prefix() / "share/doc/virozaz/examples" / example.filename()).string()),
        named.end())
        << example.filename() << " is not named in:\n"
        << page;
  for (const std::string& path : named) EXPECT_TRUE(fs::exists(path)) << path;
  EXPECT_EQ(page.find("/usr/local"), std::string::npos) << page;
  EXPECT_EQ(install_test::manual_page_complaints(installed.manual_page()), "");
  // A plain minus may print as a hyphen, which a copied path would not survive.
  const std::string source = install_test::manual_page_source(installed.manual_page());
  EXPECT_NE(source.find("the\\-prefix/share/virozaz/VIROZAZ.HLP"), std::string::npos);
  EXPECT_EQ(source.find("the-prefix"), std::string::npos);
}

TEST(Install, InstalledProgramRunsWithTheSuppliedFilesCopiedIn) {
  const Installed installed;
  for (const char* name : {"VIROZAZ.HLP", "ZEBRUN.BXT"})
    fs::copy_file(installed.prefix() / "share/virozaz" / name, installed.zeb() / name);

  e2e::Terminal t(installed.options());
  to_main_menu(t);
  t.send(e2e::keys::kF1);
  ASSERT_TRUE(shows(t, 3, "[ Help ]"));
  EXPECT_NE(t.row_text(4).find("VIEW"), std::string::npos) << e2e::screen_text(t);
  t.send(e2e::keys::kEsc);
  t.settle(100ms);
  t.send("u");
  ASSERT_TRUE(shows(t, 12, "Press Any Key To Continue"));
  t.send("x");
  t.settle();
  t.send("q");
  EXPECT_EQ(t.wait_exit(), 0);
  EXPECT_TRUE(t.restored());
  EXPECT_NE(
      read_file(installed.zeb() / "ZEBRUN.BAT").find("ZEB ZEB.IN ZEB.OUT ZEB.NEW 0 SMITH\r\n"),
      std::string::npos);
  EXPECT_EQ(read_file(installed.zeb() / "ZEB.CNF").substr(0, 17), "USERID = KXYZ12\r\n");
}

// The installed copies lie elsewhere: help and the update say that the working
// directory lacks them instead of quietly reading the prefix.
TEST(Install, SuppliedFilesAreNotUsedWhenMissingFromTheWorkingDirectory) {
  const Installed installed;

  e2e::Terminal t(installed.options());
  to_main_menu(t);
  t.send(e2e::keys::kF1);
  ASSERT_TRUE(shows_anywhere(t, "Help file not found:    VIROZAZ.HLP"));
  t.send("x");
  t.settle();
  t.send("u");
  ASSERT_TRUE(shows(t, 12, "Press Any Key To Continue"));
  t.send("x");
  ASSERT_TRUE(shows_anywhere(t, "ZEBRUN.BXT could not be opened."));
  t.send("x");
  t.settle();
  t.signal(SIGINT);
  EXPECT_EQ(t.wait_exit(), 128 + SIGINT);
  EXPECT_TRUE(t.restored());
  EXPECT_FALSE(fs::exists(installed.zeb() / "ZEBRUN.BAT"));
  EXPECT_FALSE(fs::exists(installed.zeb() / "VIROZAZ.HLP"));
  EXPECT_FALSE(fs::exists(installed.zeb() / "ZEBRUN.BXT"));
}

}  // namespace
