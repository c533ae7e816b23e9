// The make targets as the README has a user run them, in a copy of the source tree with
// build folders of its own: `make demo` builds only the program and the help file,
// `make install` leaves the test build alone, and `make test` never reports success
// without having built and run the tests. The copy's tests are one small probe group,
// so that the suite is not built again inside itself. Also the dependency script's
// answer for each command, root or not.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "install/command.h"

namespace {

namespace fs = std::filesystem;
using install_test::Command;
using install_test::describe;
using install_test::Outcome;
using install_test::read_file;
using install_test::run;
using install_test::write_file;

const fs::path kSource = VIROZAZ_SOURCE_DIR;

// Three tests, one of them skipped, so ctest's total below reads "out of 3"; the skip's text is
// looked for word for word in the output of make test.
constexpr std::string_view kProbeTests = R"(#include <gtest/gtest.h>
TEST(Probe, Multiplies) { EXPECT_EQ(6 * 7, 42); }
TEST(Probe, Adds) { EXPECT_EQ(40 + 2, 42); }
TEST(Probe, Skips) { GTEST_SKIP() << "a reason the user reads"; }
)";
// Differs from kProbeTests in one number: 6 * 7 is compared with 41, so exactly one test of the
// three fails.
constexpr std::string_view kProbeTestsBroken = R"(#include <gtest/gtest.h>
TEST(Probe, Multiplies) { EXPECT_EQ(6 * 7, 41); }
TEST(Probe, Adds) { EXPECT_EQ(40 + 2, 42); }
TEST(Probe, Skips) { GTEST_SKIP() << "a reason the user reads"; }
)";

// The tree as a checkout has it, build folders aside, with the probe as its tests.
class TreeCopy {
 public:
  TreeCopy() {
    fs::create_directories(root());
    // The real tests folder is not in this list, because the lines after the loop write a small
    // one in its place.
    for (const char* entry : {"CMakeLists.txt", "CMakePresets.json", "Makefile", "LICENSE", "cmake",
                              "debian", "scripts", "share", "src", "tools"})
      fs::copy(kSource / entry, root() / entry, fs::copy_options::recursive);
    fs::create_directories(root() / "tests/probe");
    write_file(root() / "tests/CMakeLists.txt", "add_subdirectory(probe)\n");
    write_file(root() / "tests/probe/CMakeLists.txt",
               "virozaz_test(probe_test SOURCES probe_test.cpp)\n");
    write_probe(kProbeTests);
  }

  fs::path root() const { return scratch_.path() / "tree"; }
  // Beside the tree, not in it, so installed files stay apart from built ones. Nothing here
  // creates the folder; that is left to make install.
  fs::path prefix() const { return scratch_.path() / "prefix"; }
  void write_probe(std::string_view source) const {
    write_file(root() / "tests/probe/probe_test.cpp", source);
  }

  // make in the copy, as from a shell: nothing inherited from a make that runs this test.
  Command make(std::vector<std::string> arguments) const {
    std::vector<std::string> argv = {"make", "-C", root().string(), "JOBS=4",
                                     std::string("WERROR=") + VIROZAZ_WERROR};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    // An outer make hands its options and job server down through MAKEFLAGS, which would change
    // how this inner make runs.
    return {argv, {}, {"MAKEFLAGS", "MFLAGS", "MAKELEVEL"}};
  }

 private:
  install_test::ScratchFolder scratch_{"make-targets"};
};

bool contains(const std::string& text, std::string_view part) {
  return text.find(part) != std::string::npos;
}

// Compares whole file names, so probe_test.cpp or a folder probe_test.dir is no match. The
// iterator throws when the folder does not exist, so a build that never began cannot pass for one
// without tests.
bool built_anywhere(const fs::path& folder, const std::string& name) {
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.path().filename() == name) return true;
  return false;
}

// The blocks share one tree and depend on their order: each finds the build folders as the earlier
// ones left them, and the last needs test binaries already built. A failed ASSERT therefore ends
// the whole test, not just its block.
TEST(MakeTargets, DemoInstallAndTestEachBuildTheirOwnAndTestNeverPassesWithoutTheTests) {
  const TreeCopy tree;
  const fs::path build = tree.root() / "build";
  {
    SCOPED_TRACE("make demo: the program and the help file, no tests, no test packages looked for");
    const Command demo = tree.make({"demo"});
    // The demo ends by starting the program, which wants a terminal this test lacks,
    // so make's status tells nothing here.
    const Outcome demoed = run(demo);
    EXPECT_TRUE(fs::is_regular_file(build / "virozaz")) << describe(demo, demoed);
    EXPECT_TRUE(fs::is_regular_file(build / "demo/ZEB/VIROZAZ.HLP")) << describe(demo, demoed);
    // CMake's searches leave their variables in the cache even when nothing is found, so a missing
    // name shows that no search was made, not that one failed.
    const std::string cache = read_file(build / "CMakeCache.txt");
    EXPECT_TRUE(contains(cache, "VIROZAZ_TESTS:BOOL=OFF"));
    EXPECT_FALSE(contains(cache, "GTest")) << "GoogleTest was looked for";
    EXPECT_FALSE(contains(cache, "VTERM")) << "libvterm was looked for";
    EXPECT_FALSE(built_anywhere(build, "probe_test"));
  }
  {
    SCOPED_TRACE("make install: its own build folder, installed under PREFIX");
    const Command install = tree.make({"install", "PREFIX=" + tree.prefix().string()});
    const Outcome installed = run(install);
    ASSERT_EQ(installed.status, 0) << describe(install, installed);
    EXPECT_TRUE(fs::is_regular_file(tree.prefix() / "bin/virozaz"));
    EXPECT_TRUE(fs::is_regular_file(tree.prefix() / "share/man/man1/virozaz.1.gz"));
    // Also shows that the install was built in build-release, since built_anywhere throws if that
    // folder is missing.
    EXPECT_FALSE(built_anywhere(tree.root() / "build-release", "probe_test"));
  }
  {
    SCOPED_TRACE("make test after both: the tests are built and run, and a skip says why");
    const Command test = tree.make({"test"});
    const Outcome tested = run(test);
    EXPECT_EQ(tested.status, 0) << describe(test, tested);
    // ctest does not count a skipped test as failed, so two passes and one skip still give 100%
    // out of 3.
    EXPECT_TRUE(contains(tested.output, "100% tests passed, 0 tests failed out of 3"))
        << describe(test, tested);
    EXPECT_TRUE(contains(tested.output, "Probe.Multiplies")) << describe(test, tested);
    EXPECT_TRUE(contains(tested.output, "\n  Probe.Skips: a reason the user reads\n"))
        << describe(test, tested);
  }
  {
    SCOPED_TRACE("a test made to fail: make test is rebuilt and fails");
    // The rewritten source is newer than its object file, which is what makes the next make test
    // compile it again.
    tree.write_probe(kProbeTestsBroken);
    const Command test = tree.make({"test"});
    const Outcome tested = run(test);
    EXPECT_NE(tested.status, 0) << describe(test, tested);
    EXPECT_TRUE(contains(tested.output, "1 tests failed out of 3")) << describe(test, tested);
  }
  {
    SCOPED_TRACE(
        "the build folder configured without tests: ctest fails and runs no old test binary");
    // Calls cmake directly to switch the tests off in a folder already configured. The probe
    // binary of the earlier blocks is not deleted, so a leftover list of tests could still run it.
    const Command configure{
        {VIROZAZ_CMAKE, "-S", tree.root().string(), "-B", build.string(), "-DVIROZAZ_TESTS=OFF"},
        {},
        {}};
    const Outcome configured = run(configure);
    ASSERT_EQ(configured.status, 0) << describe(configure, configured);
    const Command ctest{
        {VIROZAZ_CTEST, "--test-dir", build.string(), "--output-on-failure"}, {}, {}};
    const Outcome tested = run(ctest);
    // By default ctest succeeds when it finds no tests at all, so the failure has to come from a
    // registered test, the tests_are_off looked for next.
    EXPECT_NE(tested.status, 0) << describe(ctest, tested);
    EXPECT_TRUE(contains(tested.output, "tests_are_off")) << describe(ctest, tested);
    EXPECT_TRUE(contains(tested.output, "configured without the tests")) << describe(ctest, tested);
    EXPECT_FALSE(contains(tested.output, "Probe.")) << describe(ctest, tested);
  }
}

// scripts/deps.sh with the Debian tools it calls replaced, first on PATH: dpkg-query
// answers that every package is missing (or installed), id gives the user id, apt-get
// records what it was asked.
class DepsScript : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(bin());
    // Exits 0 in both cases, so the script can tell a missing package only by the absent status
    // text.
    fake("dpkg-query", "[ \"$DEPS_INSTALLED\" = yes ] && printf 'install ok installed'\nexit 0\n");
    fake("id", "echo \"$DEPS_UID\"\n");
    // Adds one line per call, the arguments joined by blanks, so both the number and the order of
    // calls can be checked.
    fake("apt-get", "echo \"$*\" >> \"$DEPS_APT_LOG\"\n");
  }

  Outcome deps(const std::string& command, int uid, bool installed = false) {
    return run(
        {{(kSource / "scripts/deps.sh").string(), command},
         {},
         {"PATH=" + bin().string() + ":" + std::getenv("PATH"), "DEPS_UID=" + std::to_string(uid),
          std::string("DEPS_INSTALLED=") + (installed ? "yes" : "no"),
          "DEPS_APT_LOG=" + apt_log().string()}});
  }

  fs::path apt_log() const { return scratch_.path() / "apt.log"; }
  // The log exists only once the fake apt-get has run; no file reads as no calls.
  std::string apt_calls() const { return fs::exists(apt_log()) ? read_file(apt_log()) : ""; }

 private:
  fs::path bin() const { return scratch_.path() / "bin"; }
  void fake(const std::string& name, const std::string& body) const {
    write_file(bin() / name, "#!/bin/sh\n" + body);
    // Without the execute bit the shell would pass over the fake and find the real tool further
    // along PATH.
    fs::permissions(bin() / name, fs::perms::owner_all);
  }
  install_test::ScratchFolder scratch_{"deps"};
};

constexpr std::string_view kAsRoot = "as root: apt-get install -y ";

TEST_F(DepsScript, NotRootItNamesTheLineToRunAsRootWithWhatTheCommandNeeds) {
  struct Case {
    const char* command;
    std::vector<const char*> needed;
    std::vector<const char*> not_needed;
  };
  const std::vector<Case> cases = {
      {"demo",
       {"cmake", "g++", "make", "libncurses-dev"},
       {"libgtest-dev", "libvterm-dev", "dosbox", "lintian", "clang"}},
      {"package",
       {"cmake", "g++", "dpkg-dev", "file"},
       {"libgtest-dev", "libvterm-dev", "lintian"}},
      {"test",
       {"cmake", "g++", "libgtest-dev", "libvterm-dev", "dosbox", "dpkg-dev", "lintian", "mandoc",
        "man-db"},
       {"clang"}},
      {"fuzz", {"cmake", "clang", "libclang-rt-dev"}, {"libgtest-dev", "lintian"}},
      {"format", {"clang-format"}, {"cmake", "libgtest-dev"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    const Outcome answered = deps(c.command, 1000);
    EXPECT_EQ(answered.status, 1) << answered.output;
    const std::size_t at = answered.output.find(kAsRoot);
    ASSERT_NE(at, std::string::npos) << answered.output;
    // Cuts out the package list between kAsRoot and the line's end: with kAsRoot (28 characters)
    // at 10 and the newline at 50, it takes 12 characters from 38. The blanks added at both ends
    // let each name be matched as a whole word, so "make" is not found in "cmake", nor "clang" in
    // "libclang-rt-dev".
    const std::string line =
        " " +
        answered.output.substr(at + kAsRoot.size(),
                               answered.output.find('\n', at) - at - kAsRoot.size()) +
        " ";
    for (const char* p : c.needed)
      EXPECT_TRUE(contains(line, std::string(" ") + p + " ")) << p << " missing in" << line;
    for (const char* p : c.not_needed)
      EXPECT_FALSE(contains(line, std::string(" ") + p + " ")) << p << " in" << line;
    EXPECT_FALSE(contains(answered.output, "sudo"));
  }
  // The log is shared by all the cases above, so one check after the loop covers them together.
  EXPECT_EQ(apt_calls(), "") << "apt-get ran for a user who is not root";
}

TEST_F(DepsScript, AsRootItInstallsWhatIsMissingAndNothingWhenAllIsThere) {
  const Outcome installed = deps("demo", 0);
  EXPECT_EQ(installed.status, 0) << installed.output;
  const std::string calls = apt_calls();
  // rfind from position 0 tests for a prefix: the log must open with the update, and the install
  // must be the very next call.
  EXPECT_EQ(calls.rfind("update -qq\ninstall -y -qq --no-install-recommends cmake ", 0), 0u)
      << calls;
  EXPECT_FALSE(contains(calls, "libgtest-dev")) << calls;

  // The calls logged by the first run would otherwise make the final check fail.
  fs::remove(apt_log());
  // With nothing missing the user id must not matter: root and user 1000 both get silence and
  // status 0.
  for (int uid : {0, 1000}) {
    const Outcome nothing = deps("test", uid, true);
    EXPECT_EQ(nothing.status, 0) << nothing.output;
    EXPECT_EQ(nothing.output, "");
  }
  EXPECT_EQ(apt_calls(), "");
}

TEST_F(DepsScript, AnUnknownCommandIsAUsageError) {
  // Run as root, so the refusal cannot come from lacking rights; status 2 sets it apart from the 1
  // given for missing packages.
  const Outcome refused = deps("everything", 0);
  EXPECT_EQ(refused.status, 2);
  EXPECT_TRUE(contains(refused.output, "usage:")) << refused.output;
  EXPECT_EQ(apt_calls(), "");
}

}  // namespace
