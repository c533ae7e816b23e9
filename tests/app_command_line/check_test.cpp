// virozaz --check: what the program would see and do, printed without a terminal and
// without writing anything; 0 when nothing is wrong, 1 otherwise.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>

#include "app_command_line/process.h"
#include "platform/dos/child_process.h"
#include "platform/dos/temp_tree.h"
#include "support/file_bytes.h"

namespace command_line_test {
namespace {

namespace fs = std::filesystem;

// Every file below a folder with its bytes and modification time.
std::map<std::string, std::pair<std::string, fs::file_time_type>> snapshot(const fs::path& root) {
  // Keyed by path, so an entry that is added, removed or renamed changes the map just as an edited
  // file does. The time of a folder also gives away a file that was created in it and deleted
  // again.
  std::map<std::string, std::pair<std::string, fs::file_time_type>> files;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    if (e.is_directory()) {
      files[e.path().string()] = {"", e.last_write_time()};
      continue;
    }
    files[e.path().string()] = {testing_support::file_bytes(e.path()), e.last_write_time()};
  }
  return files;
}

// Gives each test a fresh tree and runs the real program on it as a separate process. The tree as
// set up is one with nothing wrong, so a test breaks only what it is about.
class Check : public ::testing::Test {
 protected:
  dos_test::TempTree tree;
  void SetUp() override {
    // The demo's shape: drive C with ZEB's folder and a Prodigy installation.
    tree.write("c/ZEB/ZEB.IN", "IBM\r\n");
    // The placeholders are filled in by position: %1 becomes C:\ZEB and the last line "ZEB ZEB.IN
    // ZEB.OUT ZEB.NEW 0 SMITH".
    tree.write("c/ZEB/ZEBRUN.BXT", "@echo off\ncd %1\nZEB %3 %4 %5 %6 %7\n");
    tree.write("c/PRODIGY/CONFIG.SM", "modem\r\naddr:02F8\r\n");
    tree.write("c/PRODIGY/SMITH", "KXYZ12A \x01\r\n");
    // Without VIROZAZ_DRIVES the program looks for a DOSBox configuration below HOME. An empty
    // folder there keeps the one of whoever runs the tests out of the result.
    tree.mkdir("home");
  }
  Ran check(const std::map<std::string, std::string>& extra, const std::string& cwd = "c/ZEB",
            std::optional<Identity> as = std::nullopt) {
    std::map<std::string, std::string> env = {{"PATH", "/usr/bin:/bin"},
                                              {"HOME", (tree / "home").string()}};
    // Values from the test replace the defaults above, so a test can give its own PATH.
    for (const auto& [k, v] : extra) env[k] = v;
    return run_program({"--check"}, env, tree / cwd, as);
  }
  // The program prints resolved paths. If the temporary folder is reached through a symbolic link,
  // the unresolved path would not be found in its output.
  std::string c() const { return fs::weakly_canonical(tree / "c").string(); }
};

TEST_F(Check, ShowsTheDosViewWhatWouldBeImportedAndTheBatchFile) {
  const auto before = snapshot(tree.root());
  const Ran ran = check({{"VIROZAZ_DRIVES", "C=" + (tree / "c").string()}});
  EXPECT_EQ(ran.status, 0) << ran.out << ran.err;
  EXPECT_EQ(ran.err, "");
  // Every piece is searched for on its own, so the test fixes the wording and the order inside a
  // piece but not the order of the pieces. PATH is reported as none because /usr/bin and /bin lie
  // on no drive.
  for (const std::string& line : {
           "Drives, from VIROZAZ_DRIVES:\n  C: " + c() + "\n",
           "Current drive and directory: C:\\ZEB (" + c() + "/ZEB)\n",
           std::string("DOS PATH: none\n"),
           std::string("ZEB.CNF: not there, the built-in parameters\n"),
           std::string("ZEB_PATH: C:\\ZEB\n"),
           std::string(
               "CONFIG.SM looked for at:\n  C:\\PRODIGY\\CONFIG.SM\n  C:\\ZEB\\CONFIG.SM\n"),
           std::string("CONFIG.SM found in: C:\\PRODIGY\n"),
           std::string("  NICKNAME = SMITH (was \"\")\n  USERID = KXYZ12 (was \"\")\n"),
           std::string("  LOGON = PRODIGY (was \"ZEB\")\n  COMM_PORT = 2F8 (was \"\")\n"),
           std::string("ZEBRUN.BAT an update would write:\n  @echo off\n  cd C:\\ZEB\n  ZEB ZEB.IN "
                       "ZEB.OUT ZEB.NEW 0 SMITH\n"),
           std::string("Nothing is wrong.\n"),
       })
    EXPECT_NE(ran.out.find(line), std::string::npos) << "missing:\n"
                                                     << line << "\nin:\n"
                                                     << ran.out;
  EXPECT_EQ(snapshot(tree.root()), before) << "--check writes nothing";
}

// The three things counted are made one by one here: no ZEBRUN.BXT, no installation, and a PATH
// folder whose name has a character DOS refuses. That folder lies below drive C, so it is
// reported, not passed over as /usr/bin is.
TEST_F(Check, SaysWhatIsWrongWithStatusOne) {
  fs::remove(tree / "c/ZEB/ZEBRUN.BXT");
  fs::remove_all(tree / "c/PRODIGY");
  tree.mkdir("c/a=b");
  const Ran ran = check(
      {{"VIROZAZ_DRIVES", "C=" + (tree / "c").string()}, {"PATH", (tree / "c/a=b").string()}});
  EXPECT_EQ(ran.status, 1) << ran.out << ran.err;
  for (const char* text :
       {"CONFIG.SM found: nowhere\n", "3 things are wrong:\n",
        "the Prodigy installation was not found",
        "ZEBRUN.BXT is not in the current directory: an update would not write ZEBRUN.BAT",
        "a PATH folder DOS cannot use: ", "DOS refuses the character \"=\" in names"})
    EXPECT_NE(ran.out.find(text), std::string::npos) << text << " in:\n" << ran.out;
}

TEST_F(Check, DrivesAndPathFromADosboxConfiguration) {
  tree.write("dosbox.conf",
             "[autoexec]\nmount c " + (tree / "c").string() + "\npath c:\\prodigy;z:\\\n");
  const Ran ran = check({{"VIROZAZ_DRIVES", "dosbox:" + (tree / "dosbox.conf").string()}});
  EXPECT_EQ(ran.status, 0) << ran.out << ran.err;
  EXPECT_NE(ran.out.find("Drives, from the DOSBox configuration " +
                         (tree / "dosbox.conf").string() + " (VIROZAZ_DRIVES):\n"),
            std::string::npos)
      << ran.out;
  EXPECT_NE(ran.out.find("DOS PATH: c:\\prodigy\n"), std::string::npos) << ran.out;
  EXPECT_NE(ran.out.find("  C:\\ZEB\\CONFIG.SM\n  c:\\prodigy\\CONFIG.SM\n"), std::string::npos)
      << ran.out;
}

// With drives that cannot be set up there is no report at all: standard output stays empty and the
// message goes to standard error. In the second case C is the PRODIGY folder, which leaves the
// working directory ZEB outside it.
TEST_F(Check, ASetupErrorGoesToStandardError) {
  struct Case {
    std::map<std::string, std::string> env;
    std::string cwd;
    std::string said;
  } cases[] = {
      {{{"VIROZAZ_DRIVES", "C=/a:D=/b"}},
       "c/ZEB",
       "virozaz: VIROZAZ_DRIVES: \"C=/a:D=/b\" separates drives with \":\""},
      {{{"VIROZAZ_DRIVES", "C=" + (tree / "c/PRODIGY").string()}},
       "c/ZEB",
       "virozaz: the working directory " + c() +
           "/ZEB cannot be a DOS directory: it lies on no drive"},
      {{{"VIROZAZ_DRIVES", "dosbox:" + (tree / "none.conf").string()}},
       "c/ZEB",
       "virozaz: the DOSBox configuration " + (tree / "none.conf").string() + " does not exist"},
  };
  for (const Case& c : cases) {
    const Ran ran = check(c.env, c.cwd);
    EXPECT_EQ(ran.status, 1) << c.said;
    EXPECT_EQ(ran.out, "");
    // rfind from position 0 matches only at the start, so whatever the program adds after this
    // text is left open.
    EXPECT_EQ(ran.err.rfind(c.said, 0), 0u) << ran.err;
  }
}

TEST_F(Check, AnUnreadableDosboxConfigurationIsAnError) {
  // As another user: root reads a file of mode 0.
  const std::optional<dos_test::OtherUser> other = dos_test::other_user();
  tree.write("home/.dosbox/dosbox-0.74-3.conf", "[autoexec]\nmount c /\n");
  ::chmod((tree / "home/.dosbox/dosbox-0.74-3.conf").c_str(), 0);
  // The other user must be able to pass through all these folders. Otherwise the run could fail on
  // the way to the configuration or in its working directory, and not on the file's own mode.
  for (const fs::path& p :
       {tree.root(), tree / "home", tree / "home/.dosbox", tree / "c", tree / "c/ZEB"})
    ::chmod(p.c_str(), 0755);
  // When there is no other user to switch to, the program runs as the present one, to whom mode 0
  // denies reading as long as that is not root.
  const Ran ran =
      check({}, "c/ZEB",
            other ? std::optional<Identity>(Identity{other->uid, other->gid}) : std::nullopt);
  EXPECT_EQ(ran.status, 1);
  EXPECT_EQ(ran.err, "virozaz: the DOSBox configuration " +
                         (tree / "home/.dosbox/dosbox-0.74-3.conf").string() +
                         " cannot be read: Permission denied\n");
}

}  // namespace
}  // namespace command_line_test
