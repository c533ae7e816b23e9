// The DOS set up from the host: where the drives come from, the current drive and
// directory, the DOS PATH, and the mistakes that stop the start.
#include "platform/dos/host_setup.h"

#include <gtest/gtest.h>

#include "platform/dos/temp_tree.h"

namespace platform::dos {
namespace {

namespace fs = std::filesystem;

// Lays out the host folders the cases start in. Drive D, c/deep, lies inside drive C, so a folder
// below it could be named on either; off lies on no drive. SetUp writes no DOSBox configuration,
// so a test that wants one must write it before it calls set_up_dos().
class HostSetup : public ::testing::Test {
 protected:
  dos_test::TempTree tree;
  void SetUp() override {
    tree.mkdir("c/Apps/Zeb");
    tree.mkdir("c/deep/bin");
    tree.mkdir("c/zebquotes");
    tree.mkdir("off");
    tree.mkdir("home");
  }
  std::string t(const std::string& rel) const { return (tree / rel).string(); }
  std::string drives() const { return "C=" + t("c") + ";D=" + t("c/deep"); }

  // An empty drives_setting stands for an unset VIROZAZ_DRIVES and an empty path for a host
  // without PATH. The home folder is the tree's own, so a configuration in the real home cannot
  // change a result.
  HostEnvironment env(std::optional<std::string> drives_setting, const std::string& cwd,
                      std::optional<std::string> path = std::nullopt) const {
    return HostEnvironment{std::move(drives_setting), t("home"), std::move(path), tree / cwd};
  }
  void user_config(const std::string& text) const {
    tree.write("home/.dosbox/dosbox-0.74-3.conf", text);
  }
};

// A folder on both drives is named on the deeper one: c/deep/bin is D:\BIN, not C:\DEEP\BIN. The
// nine letters of zebquotes do not fit a DOS name, which gives the alias ZEBQUO~1. A drive's root
// is the empty string.
TEST_F(HostSetup, CurrentDriveAndDirectoryFollowTheWorkingDirectory) {
  struct Case {
    const char* cwd;
    char drive;
    const char* dir;
  } cases[] = {{"c", 'C', ""},
               {"c/Apps/Zeb", 'C', "APPS\\ZEB"},
               {"c/zebquotes", 'C', "ZEBQUO~1"},
               {"c/deep", 'D', ""},
               {"c/deep/bin", 'D', "BIN"}};
  for (const Case& c : cases) {
    const auto setup = set_up_dos(env(drives(), c.cwd));
    ASSERT_TRUE(setup) << c.cwd << ": " << setup.error();
    EXPECT_EQ(setup->dos.current_drive(), c.drive) << c.cwd;
    EXPECT_EQ(setup->dos.current_directory(c.drive), c.dir) << c.cwd;
    EXPECT_EQ(setup->dos.current_directory(c.drive == 'C' ? 'D' : 'C'), "")
        << "other drive is at its root";
    EXPECT_EQ(setup->dos.current_folder(), fs::weakly_canonical(tree / c.cwd)) << c.cwd;
    EXPECT_FALSE(setup->dos.path_variable()) << "no host PATH, no DOS PATH";
    EXPECT_EQ(setup->drives_from, "VIROZAZ_DRIVES");
  }
}

TEST_F(HostSetup, TheWorkingDirectoryIsKeptWhenASiblingDiffersOnlyInCase) {
  // Whichever of the two DOS gives the plain name, the start in c/zeb works in c/zeb.
  tree.mkdir("c/zeb");
  tree.mkdir("c/ZEB");
  // Beside c/Apps from SetUp these make three folders whose names are all APPS in upper case, so
  // the parent of the start is as ambiguous as the start itself.
  tree.mkdir("c/apps/zeb");
  tree.mkdir("c/APPS");
  for (const char* cwd : {"c/zeb", "c/ZEB", "c/apps/zeb"}) {
    const auto setup = set_up_dos(env("C=" + t("c"), cwd));
    ASSERT_TRUE(setup) << cwd << ": " << setup.error();
    const Dos& dos = setup->dos;
    EXPECT_EQ(dos.to_host("ZEB.CNF"), fs::weakly_canonical(tree / cwd) / "ZEB.CNF") << cwd;
    // The directory's DOS path leads DOS back to it.
    const std::string dos_dir = "C:\\" + dos.current_directory('C');
    EXPECT_EQ(dos.to_host(dos_dir), fs::weakly_canonical(tree / cwd)) << cwd << " as " << dos_dir;
  }
}

// Either no drive holds the folder, or one does but a name on the way is refused. The expected
// texts are pieces of the message, so the one for a=b breaks off inside its bracket.
TEST_F(HostSetup, AWorkingDirectoryDosCannotReachStopsTheStart) {
  tree.mkdir("c/a=b");
  tree.mkdir("c/a.b.c");
  struct Case {
    std::string drives;
    const char* cwd;
    std::string message;
  } cases[] = {
      {drives(), "off",
       "the working directory " + t("off") +
           " cannot be a DOS directory: it lies on no drive, "
           "with the drives of VIROZAZ_DRIVES"},
      {drives(), "c/a=b",
       "DOS lists the folder \"a=b\" as \"A=B\", a name DOS cannot use (DOS refuses the character "
       "\"=\""},
      {drives(), "c/a.b.c", "as \"A.B.C\", a name DOS cannot use (a name with two dots)"},
  };
  for (const Case& c : cases) {
    const auto setup = set_up_dos(env(c.drives, c.cwd));
    ASSERT_FALSE(setup) << c.cwd;
    EXPECT_NE(setup.error().find(c.message), std::string::npos) << setup.error();
  }
}

// The working directory is the existing folder c, so that the setting is what stops the start. One
// good drive does not make up for a bad one: C with a missing E still fails.
TEST_F(HostSetup, SettingMistakesNameTheEntry) {
  struct Case {
    std::string setting;
    std::string message;
  } cases[] = {
      {"C:" + t("c"), "VIROZAZ_DRIVES: \"C:" + t("c") + "\" is not a drive letter"},
      {"C=" + t("c") + ":D=" + t("off"), "separates drives with \":\""},
      {"C=" + t("c") + ";E=" + t("nosuch"),
       "VIROZAZ_DRIVES: the folder of drive E, " + t("nosuch") + ", does not exist"},
      {"dosbox:", "VIROZAZ_DRIVES: \"dosbox:\" names no configuration file"},
      {"dosbox:" + t("nosuch.conf"),
       "the DOSBox configuration " + t("nosuch.conf") + " does not exist"},
  };
  for (const Case& c : cases) {
    const auto setup = set_up_dos(env(c.setting, "c"));
    ASSERT_FALSE(setup) << c.setting;
    EXPECT_NE(setup.error().find(c.message), std::string::npos) << setup.error();
  }
}

// "~" is the tree's home both in the setting and in the file: ~/../dosbox.conf climbs from home to
// the same file as the first setting, and "mount d ~" makes home the D drive.
TEST_F(HostSetup, DrivesAndPathFromADosboxConfiguration) {
  tree.write("dosbox.conf",
             "[autoexec]\nmount c \"" + t("c") + "\"\nmount d ~\nset path=%path%;C:\\APPS;D:\\\n");
  for (const std::string& setting :
       {"dosbox:" + t("dosbox.conf"), std::string("dosbox:~/../dosbox.conf")}) {
    const auto setup = set_up_dos(env(setting, "c/Apps/Zeb", "/usr/bin:/bin"));
    ASSERT_TRUE(setup) << setting << ": " << setup.error();
    const Dos& dos = setup->dos;
    ASSERT_NE(dos.drives().root('D'), nullptr);
    EXPECT_EQ(*dos.drives().root('D'), fs::weakly_canonical(tree / "home"));
    EXPECT_EQ(dos.current_drive(), 'C');
    EXPECT_EQ(dos.current_directory('C'), "APPS\\ZEB");
    EXPECT_EQ(dos.path_variable(), "C:\\APPS;D:\\")
        << "the configuration's PATH, not the host's, without Z:";
    EXPECT_NE(setup->drives_from.find("the DOSBox configuration"), std::string::npos);
  }
  // A configuration the setting names must mount something. The user's own one, read when the
  // setting is unset, may mount nothing, as the next test shows.
  tree.write("nomounts.conf", "[autoexec]\nset path=C:\\X\n");
  const auto none = set_up_dos(env("dosbox:" + t("nomounts.conf"), "c"));
  ASSERT_FALSE(none);
  EXPECT_NE(none.error().find("mounts no drive"), std::string::npos) << none.error();
}

TEST_F(HostSetup, UnsetTheUsersDosboxConfigurationWhenItMountsDrives) {
  user_config("[sdl]\nfullscreen=false\n[autoexec]\n# mount c somewhere\nmount c " + t("c") + "\n");
  const auto mounted = set_up_dos(env(std::nullopt, "c/Apps"));
  ASSERT_TRUE(mounted) << mounted.error();
  EXPECT_EQ(*mounted->dos.drives().root('C'), fs::weakly_canonical(tree / "c"));
  EXPECT_EQ(mounted->dos.current_directory('C'), "APPS");
  EXPECT_NE(mounted->drives_from.find("VIROZAZ_DRIVES is unset"), std::string::npos);

  user_config("[autoexec]\n");
  const auto standard = set_up_dos(env(std::nullopt, "c/Apps"));
  ASSERT_TRUE(standard) << standard.error();
  EXPECT_EQ(*standard->dos.drives().root('C'), "/");
  EXPECT_NE(standard->drives_from.find("mounts no drive"), std::string::npos);

  // A mount that fails is not the same as no mount: it stops the start and does not fall back to
  // the host's root folder as C, as the empty section above did.
  user_config("[autoexec]\nmount c /no/such/folder\n");
  const auto bad = set_up_dos(env(std::nullopt, "c/Apps"));
  ASSERT_FALSE(bad);
  EXPECT_NE(bad.error().find("dosbox-0.74-3.conf, line 2"), std::string::npos) << bad.error();
}

// In the first case off is counted as left out, while the empty and the relative entry vanish
// without a note. An existing folder whose name DOS refuses counts as unusable, a missing one as
// left out. When no entry remains there is no PATH at all, not an empty one.
TEST_F(HostSetup, HostPathBecomesTheDosPathOfFoldersOnDrives) {
  tree.mkdir("c/a=b");
  struct Case {
    std::string host_path;
    std::optional<std::string> dos_path;
    std::size_t unusable;
    std::size_t left_out;
  } cases[] = {
      {t("c/Apps") + ":" + t("off") + "::relative:" + t("c/deep/bin"), "C:\\APPS;D:\\BIN", 0, 1},
      {t("c"), "C:\\", 0, 0},
      {t("c/zebquotes"), "C:\\ZEBQUO~1", 0, 0},
      {t("c/a=b") + ":" + t("c/nosuch") + ":" + t("c/Apps/Zeb"), "C:\\APPS\\ZEB", 1, 1},
      {t("off"), std::nullopt, 0, 1},
      {"", std::nullopt, 0, 0},
  };
  for (const Case& c : cases) {
    const auto setup = set_up_dos(env(drives(), "c", c.host_path));
    ASSERT_TRUE(setup) << setup.error();
    EXPECT_EQ(setup->dos.path_variable(), c.dos_path) << c.host_path;
    EXPECT_EQ(setup->path_notes().unusable.size(), c.unusable) << c.host_path;
    EXPECT_EQ(setup->path_notes().left_out.size(), c.left_out) << c.host_path;
  }
}

TEST_F(HostSetup, TheHostPathIsReadWhenFirstAskedForAndAgainAfterAStop) {
  // The first screen does not wait for the PATH's folders: one made after the set-up is in.
  auto setup = set_up_dos(env(drives(), "c", t("c/later") + ":" + t("c/Apps")));
  ASSERT_TRUE(setup) << setup.error();
  tree.mkdir("c/later");
  EXPECT_EQ(setup->dos.path_variable(), "C:\\LATER;C:\\APPS");
  // A reading during the set-up would have noted c/later here as a missing folder.
  EXPECT_TRUE(setup->path_notes().left_out.empty());

  int asked = 0;
  // The new source is asked although the PATH was already known, so setting one drops the earlier
  // answer. The first asking throws, the second answers, and the third path_variable() gets the
  // kept answer.
  setup->dos.set_path_source([&](const Dos&) -> std::optional<std::string> {
    if (++asked == 1) throw Stopped{};
    return "C:\\APPS";
  });
  EXPECT_THROW(setup->dos.path_variable(), Stopped);
  EXPECT_EQ(setup->dos.path_variable(), "C:\\APPS")
      << "a stopped search leaves the PATH to ask for again";
  EXPECT_EQ(setup->dos.path_variable(), "C:\\APPS");
  EXPECT_EQ(asked, 2);
}

// Unlike a bad mount, a bad PATH entry does not stop the start. A name DOS refuses goes to
// unusable, a well-formed name without a folder to left_out.
TEST_F(HostSetup, ADosboxPathFolderDosCannotUseIsReported) {
  tree.write("dosbox.conf",
             "[autoexec]\nmount c " + t("c") + "\npath C:\\APPS;C:\\A,B;C:\\NOSUCH\n");
  const auto setup = set_up_dos(env("dosbox:" + t("dosbox.conf"), "c"));
  ASSERT_TRUE(setup) << setup.error();
  ASSERT_EQ(setup->path_notes().unusable.size(), 1u);
  EXPECT_NE(setup->path_notes().unusable[0].find("C:\\A,B: DOS refuses the character \",\""),
            std::string::npos);
  ASSERT_EQ(setup->path_notes().left_out.size(), 1u);
  EXPECT_EQ(setup->path_notes().left_out[0], "C:\\NOSUCH: no such folder");
}

}  // namespace
}  // namespace platform::dos
