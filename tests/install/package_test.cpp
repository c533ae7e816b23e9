// The Debian package as `make package` builds it (the ctest fixture package_build):
// what lintian says of it, its fields, its files where the manual page says, its
// program hardened and on the shared C++ runtime, and an install and purge in a
// temporary root.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/demo_tree.h"
#include "e2e/harness.h"
#include "install/command.h"
#include "install/manual_page.h"
#include "virozaz_version.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using install_test::Command;
using install_test::describe;
using install_test::Outcome;
using install_test::read_file;
using install_test::run;

const fs::path kSource = VIROZAZ_SOURCE_DIR;

// The package of this version in the fixture's build folder; older versions' packages
// may lie beside it.
fs::path package() {
  const std::string name = std::string("virozaz_") + virozaz::kVersion + "_";
  const fs::path folder = fs::path(VIROZAZ_PACKAGE_BUILD) / "package";
  if (fs::is_directory(folder))
    for (const auto& entry : fs::directory_iterator(folder))
      if (entry.path().extension() == ".deb" &&
          entry.path().filename().string().rfind(name, 0) == 0)
        return entry.path();
  ADD_FAILURE() << "no " << name << "*.deb in " << folder << " (the package_build test makes it)";
  return {};
}

Outcome checked(const Command& command) {
  const Outcome outcome = run(command);
  EXPECT_EQ(outcome.status, 0) << describe(command, outcome);
  return outcome;
}

// One field of the newest debian/changelog entry.
std::string changelog_field(const std::string& field) {
  std::string value =
      checked({{"dpkg-parsechangelog", "-l", (kSource / "debian/changelog").string(), "-S", field},
               {},
               {}})
          .output;
  if (!value.empty() && value.back() == '\n') value.pop_back();
  return value;
}

// The package's files, unpacked into a scratch folder.
class Unpacked : public ::testing::Test {
 protected:
  void SetUp() override {
    deb_ = package();
    ASSERT_FALSE(deb_.empty());
    checked({{"dpkg-deb", "--extract", deb_.string(), root().string()}, {}, {}});
  }
  fs::path root() const { return scratch_.path() / "root"; }
  fs::path program() const { return root() / "usr/bin/virozaz"; }
  fs::path manual_page() const { return root() / "usr/share/man/man1/virozaz.1.gz"; }

  fs::path deb_;

 private:
  install_test::ScratchFolder scratch_{"package"};
};

TEST(Package, LintianFindsNothingAtAnyLevel) {
  const fs::path deb = package();
  ASSERT_FALSE(deb.empty());
  const Command lintian{
      {"lintian", "--display-info", "--pedantic", "--display-experimental", "--tag-display-limit",
       "0", "--fail-on", "error,warning,info,pedantic,experimental", deb.string()},
      {},
      {}};
  const Outcome linted = run(lintian);
  ASSERT_NE(linted.status, 127) << "lintian is not installed (scripts/deps.sh test installs it)";
  EXPECT_EQ(linted.status, 0) << describe(lintian, linted);
  // Lintian's only other line is its note that it runs as root.
  std::istringstream lines(linted.output);
  for (std::string line; std::getline(lines, line);)
    EXPECT_EQ(line, "running with root privileges is not recommended!")
        << describe(lintian, linted);
}

// The version is the project's, as the program reports it and as the changelog's
// newest entry records it; the maintainer is that entry's.
TEST(Package, FieldsAgreeWithTheProgramAndTheChangelog) {
  const fs::path deb = package();
  ASSERT_FALSE(deb.empty());
  const auto field = [&](const char* name) {
    std::string value = checked({{"dpkg-deb", "--field", deb.string(), name}, {}, {}}).output;
    if (!value.empty() && value.back() == '\n') value.pop_back();
    return value;
  };
  EXPECT_EQ(field("Package"), "virozaz");
  EXPECT_EQ(field("Version"), virozaz::kVersion);
  EXPECT_EQ(changelog_field("Version"), virozaz::kVersion);
  EXPECT_EQ(field("Maintainer"), changelog_field("Maintainer"));
  EXPECT_EQ(field("Section"), "utils");
  const std::string depends = field("Depends");
  for (const char* library : {"libc6", "libstdc++6"})
    EXPECT_NE(depends.find(library), std::string::npos) << depends;
}

TEST_F(Unpacked, FilesAreWhereTheManualPageSaysAndNothingUnderUsrLocal) {
  const std::string page = install_test::render_manual_page(manual_page());
  const std::vector<std::string> named = install_test::paths_below(page, "/usr/share");
  for (const char* file : {"/usr/share/virozaz/VIROZAZ.HLP", "/usr/share/virozaz/ZEBRUN.BXT"})
    EXPECT_NE(std::find(named.begin(), named.end(), file), named.end())
        << file << " is not named in:\n"
        << page;
  for (const std::string& path : named) EXPECT_TRUE(fs::exists(root() / path.substr(1))) << path;
  EXPECT_EQ(page.find("/usr/local"), std::string::npos) << page;
  EXPECT_FALSE(fs::exists(root() / "usr/local"));

  EXPECT_EQ(read_file(root() / "usr/share/virozaz/ZEBRUN.BXT"),
            read_file(kSource / "share/ZEBRUN.BXT"));
  EXPECT_EQ(read_file(root() / "usr/share/doc/virozaz/copyright"),
            read_file(kSource / "debian/copyright"));
  for (const auto& entry : fs::directory_iterator(kSource / "share/demo")) {
    if (entry.path().extension() != ".conf") continue;
    EXPECT_EQ(read_file(root() / "usr/share/doc/virozaz/examples" / entry.path().filename()),
              read_file(entry.path()));
  }
}

TEST_F(Unpacked, ManualPageIsLintCleanWithTheVersionAndDateInItsFooter) {
  EXPECT_EQ(install_test::manual_page_complaints(manual_page()), "");
  const std::string page = install_test::render_manual_page(manual_page());
  const std::string last_line = page.substr(page.find_last_of('\n', page.size() - 2) + 1);
  EXPECT_EQ(last_line.rfind(std::string("virozaz ") + virozaz::kVersion + " ", 0), 0u) << last_line;
  const std::string source = install_test::manual_page_source(manual_page());
  EXPECT_NE(source.find(".TH VIROZAZ 1 "), std::string::npos);
  for (const char* section :
       {"\n.SH OPTIONS", "\n.SH MOUSE", "\n.SH DOS DRIVES AND THE EMULATOR", "\n.SH FILES",
        "\n.SH ENVIRONMENT", "\n.SH EXIT STATUS", "\n.SH SEE ALSO"})
    EXPECT_NE(source.find(section), std::string::npos) << section;
}

// The C++ runtime comes from the shared library, so that its security updates reach
// the program, and the program has every hardening that the distribution's flags give.
TEST_F(Unpacked, ProgramUsesTheSharedCxxRuntimeAndTheDistributionsHardening) {
  const std::string dynamic =
      checked({{"readelf", "--wide", "--dynamic", program().string()}, {}, {}}).output;
  EXPECT_NE(dynamic.find("Shared library: [libstdc++.so.6]"), std::string::npos) << dynamic;
  EXPECT_NE(dynamic.find("BIND_NOW"), std::string::npos) << "bindnow\n" << dynamic;
  EXPECT_NE(dynamic.find("PIE"), std::string::npos) << "PIE\n" << dynamic;

  const std::string segments =
      checked({{"readelf", "--wide", "--program-headers", program().string()}, {}, {}}).output;
  EXPECT_NE(segments.find("GNU_RELRO"), std::string::npos) << segments;
  EXPECT_NE(segments.find("Elf file type is DYN"), std::string::npos) << segments;

  const std::string symbols =
      checked({{"readelf", "--wide", "--dyn-syms", program().string()}, {}, {}}).output;
  EXPECT_NE(symbols.find("__stack_chk_fail"), std::string::npos) << "no stack protector";
  EXPECT_NE(symbols.find("_chk@"), std::string::npos) << "no fortified libc function";
  // A linked-in runtime would define its own copies of the runtime's symbols; these
  // come from libstdc++.so.6 as undefined references.
  std::istringstream lines(symbols);
  int runtime_references = 0;
  for (std::string line; std::getline(lines, line);) {
    if (line.find("@GLIBCXX_") == std::string::npos && line.find("@CXXABI_") == std::string::npos)
      continue;
    EXPECT_NE(line.find(" UND "), std::string::npos)
        << "defined here, not in libstdc++.so.6: " << line;
    ++runtime_references;
  }
  EXPECT_GT(runtime_references, 0) << symbols;

  const std::string sections =
      checked({{"readelf", "--wide", "--sections", program().string()}, {}, {}}).output;
  for (const char* left_out : {" .symtab ", " .debug_info ", " .comment "})
    EXPECT_EQ(sections.find(left_out), std::string::npos) << left_out << " is still in the program";
}

// The packaged program itself says the version the package and its changelog carry.
TEST_F(Unpacked, ProgramReportsThePackagesVersion) {
  EXPECT_EQ(checked({{program().string(), "--version"}, {}, {}}).output,
            std::string("virozaz ") + virozaz::kVersion + "\n");
}

TEST_F(Unpacked, ProgramStartsInTheDemoTree) {
  const e2e::DemoTree tree;
  e2e::Options options = tree.options();
  options.program = program().string();
  e2e::Terminal t(options);
  EXPECT_TRUE(t.wait_for_text(7, "Zebquote Utility"));
  t.settle(100ms);
  t.signal(SIGINT);
  EXPECT_EQ(t.wait_exit(), 128 + SIGINT);
  EXPECT_TRUE(t.restored());
}

// dpkg itself, in a root of its own: the package installs without complaint, and a
// purge leaves nothing of it behind.
TEST(Package, InstallsAndPurgesCleanlyInATemporaryRoot) {
  const fs::path deb = package();
  ASSERT_FALSE(deb.empty());
  const install_test::ScratchFolder scratch("dpkg-root");
  const fs::path root = scratch.path();
  fs::create_directories(root / "var/lib/dpkg/info");
  fs::create_directories(root / "var/lib/dpkg/updates");
  install_test::write_file(root / "var/lib/dpkg/status", "");
  // The libraries the package depends on are the host's, not in this root; a user who
  // is not root installs into a root of their own.
  const std::vector<std::string> dpkg = {"dpkg",
                                         "--root=" + root.string(),
                                         "--force-depends",
                                         "--force-not-root",
                                         "--force-script-chrootless",
                                         "--log=/dev/null"};

  std::vector<std::string> install = dpkg;
  install.insert(install.end(), {"--install", deb.string()});
  checked({install, {}, {}});
  for (const char* file : {"usr/bin/virozaz", "usr/share/man/man1/virozaz.1.gz",
                           "usr/share/virozaz/VIROZAZ.HLP", "usr/share/virozaz/ZEBRUN.BXT",
                           "usr/share/doc/virozaz/copyright", "usr/share/doc/virozaz/changelog.gz"})
    EXPECT_TRUE(fs::is_regular_file(root / file)) << file;
  const std::string status =
      checked({{"dpkg-query", "--admindir=" + (root / "var/lib/dpkg").string(), "-W",
                "-f=${Status} ${Version}", "virozaz"},
               {},
               {}})
          .output;
  EXPECT_EQ(status, std::string("install ok installed ") + virozaz::kVersion);

  std::vector<std::string> purge = dpkg;
  purge.insert(purge.end(), {"--purge", "virozaz"});
  checked({purge, {}, {}});
  std::vector<std::string> left;
  for (const auto& entry : fs::recursive_directory_iterator(root))
    if (!entry.is_directory() && entry.path().string().find("/var/lib/dpkg/") == std::string::npos)
      left.push_back(entry.path().string());
  EXPECT_EQ(left, std::vector<std::string>{});
  EXPECT_FALSE(fs::exists(root / "usr/share/virozaz"));
  EXPECT_FALSE(fs::exists(root / "usr/share/doc/virozaz"));
}

}  // namespace
