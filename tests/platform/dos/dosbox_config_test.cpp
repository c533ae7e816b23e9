// The drives and the PATH of sample DOSBox configuration files.
#include "platform/dos/dosbox_config.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>

#include "platform/dos/child_process.h"
#include "platform/dos/temp_tree.h"

namespace platform::dos {
namespace {

namespace fs = std::filesystem;

// Gives each test a fresh tree with folders to mount, one of them with a blank in its name, and a
// plain file that a mount must refuse. The samples need real folders, because a mount line whose
// folder does not exist makes the whole parse fail.
class DosboxConfigFile : public ::testing::Test {
 protected:
  dos_test::TempTree tree;
  void SetUp() override {
    tree.mkdir("c");
    tree.mkdir("my dos/d");
    tree.mkdir("home/games");
    tree.write("file", "x");
  }
  // The full path of something in the tree, since relative folders are refused. For an empty name
  // it has to end in a slash: the variable case sets base to t("") and expects %base%c to come out
  // as t("c").
  std::string t(const std::string& rel) const { return (tree / rel).string(); }
  std::string home() const { return t("home"); }

  // "sample.conf" is only the name that messages carry, no file is opened. The home folder is what
  // "~" stands for in a mount line.
  platform::Result<DosboxConfig> parse(const std::string& text) const {
    return parse_dosbox_config(text, "sample.conf", home());
  }
  // Keyed by letter, so a comparison does not depend on the order of the mounts, yet still fails
  // on a drive too many or too few.
  std::map<char, std::string> drives(const DosboxConfig& config) const {
    std::map<char, std::string> out;
    for (const auto& d : config.drives.drives()) out[d.letter] = d.root.string();
    return out;
  }
};

TEST_F(DosboxConfigFile, MountLinesGiveTheDrives) {
  struct Case {
    const char* name;
    std::string text;
    std::map<char, std::string> drives;
  } cases[] = {
      {"one drive", "[autoexec]\nmount c " + t("c") + "\n", {{'C', t("c")}}},
      {"quoted folder with a blank",
       "[autoexec]\nmount d \"" + t("my dos/d") + "\"\n",
       {{'D', t("my dos/d")}}},
      {"home",
       "[autoexec]\nmount e ~/games\nmount f ~\n",
       {{'E', t("home/games")}, {'F', t("home")}}},
      {"several, switches and forms",
       "[autoexec]\n@MOUNT C " + t("c") + " -t dir\nz:\\mount.com d: \"" + t("my dos/d") +
           "\" -label x\nmount -t cdrom E " + t("home") + " -freesize 10\n",
       {{'C', t("c")}, {'D', t("my dos/d")}, {'E', t("home")}}},
      {"the section's name in any case, lines trimmed",
       "[AutoExec]\n   mount c " + t("c") + "  \r\n",
       {{'C', t("c")}}},
      {"mount lines elsewhere are no commands",
       "[dosbox]\nmount c " + t("c") + "\n[autoexec]\n",
       {}},
      {"an unknown section keeps the lines where they go",
       "[autoexec]\n[nosuch]\nmount c " + t("c") + "\n[cpu]\nmount d " + t("home") + "\n",
       {{'C', t("c")}}},
      {"comments",
       "[autoexec]\n# mount c " + t("c") + "\n% mount d " + t("home") + "\nrem mount e /x\n",
       {}},
      {"unmounted again",
       "[autoexec]\nmount c " + t("c") + "\nmount d " + t("home") + "\nmount -u c\n",
       {{'D', t("home")}}},
      {"nothing after exit",
       "[autoexec]\nmount c " + t("c") + "\nexit\nmount d /no/such\n",
       {{'C', t("c")}}},
      {"redirected and piped",
       "[autoexec]\nmount c " + t("c") + " > nul | more\n",
       {{'C', t("c")}}},
      {"a variable in the folder",
       "[autoexec]\nset base=" + t("") + "\nmount c %base%c\n",
       {{'C', t("c")}}},
      {"mounted, unmounted, mounted again",
       "[autoexec]\nmount c " + t("c") + "\nmount -u c\nmount c " + t("home") + "\n",
       {{'C', t("home")}}},
  };
  // Success alone already proves something in a few cases: "mount d /no/such" after exit would be
  // an error if it were still carried out. The section case has two sides: [nosuch] leaves the
  // autoexec lines running on, while [cpu] ends them, so drive D is not mounted.
  for (const Case& c : cases) {
    const auto config = parse(c.text);
    ASSERT_TRUE(config) << c.name << ": " << config.error();
    EXPECT_EQ(drives(*config), c.drives) << c.name;
  }
}

TEST_F(DosboxConfigFile, PathLinesGiveTheDosPath) {
  struct Case {
    const char* name;
    std::string text;
    // Nothing is set when only Z: is left, as after "set path=". Otherwise the text keeps the case
    // it was written in: "path c:\prodigy;z:\" gives "c:\prodigy".
    std::optional<std::string> path;  // without Z:
  } cases[] = {
      {"none set: only Z:", "[autoexec]\n", std::nullopt},
      {"set path with the old one", "[autoexec]\nset path=%path%;C:\\BIN;D:\\UTILS\n",
       "C:\\BIN;D:\\UTILS"},
      {"the path command", "[autoexec]\npath c:\\prodigy;z:\\\n", "c:\\prodigy"},
      {"path=", "[autoexec]\nPATH=C:\\X\n", "C:\\X"},
      {"set in any case, twice", "[autoexec]\nSET Path=C:\\A\nset PATH=%PATH%;C:\\B\n",
       "C:\\A;C:\\B"},
      {"emptied", "[autoexec]\nset path=C:\\A\nset path=\n", std::nullopt},
      // The batch reader makes "%%" one "%", which SET then drops as a lone one.
      {"two percent signs", "[autoexec]\nset path=C:\\100%%\n", "C:\\100"},
      {"four percent signs", "[autoexec]\nset path=C:\\100%%%%\n", "C:\\100%"},
      {"a percent sign opens a variable", "[autoexec]\nset path=C:\\A%%;C:\\B%%\n", "C:\\A"},
      {"set with blanks before the name", "[autoexec]\nset    path=C:\\A\n", "C:\\A"},
  };
  for (const Case& c : cases) {
    const auto config = parse(c.text);
    ASSERT_TRUE(config) << c.name << ": " << config.error();
    EXPECT_EQ(config->path, c.path) << c.name;
  }
}

// One bad mount line fails the whole parse, so a caller never gets a table with that drive
// silently left out.
TEST_F(DosboxConfigFile, LinesTheEmulatorRefusesAreErrors) {
  struct Case {
    // The place of a switch matters: "-label x" is accepted after the folder in the mount test
    // above but refused before the letter, while "-t cdrom" may come first.
    std::string line;
    std::string message;  // a part of the message
  } cases[] = {
      {"mount c /no/such/folder", "the folder /no/such/folder does not exist"},
      {"mount c " + t("file"), t("file") + " is not a folder"},
      {"mount c dosgames", "the folder \"dosgames\" is relative"},
      {"mount 1 " + t("c"), "not a drive letter and a folder"},
      {"mount c", "not a drive letter and a folder"},
      {"mount cd " + t("c"), "not a drive letter and a folder"},
      {"mount -label x c " + t("c"), "not a drive letter and a folder"},
      {"mount c\t" + t("c"),
       "not a drive letter and a folder"},  // the emulator splits at blanks only
      {"mount -t iso c " + t("c"), "\"iso\" is no type of drive"},
      {"mount z " + t("c"), "drive Z is already mounted"},
  };
  for (const Case& c : cases) {
    const auto config = parse("[sdl]\nfullscreen=false\n[autoexec]\n@echo off\n" + c.line + "\n");
    ASSERT_FALSE(config) << c.line;
    EXPECT_NE(config.error().find("sample.conf, line 5: \""), std::string::npos) << config.error();
    EXPECT_NE(config.error().find(c.message), std::string::npos)
        << c.line << ": " << config.error();
  }
  const auto twice = parse("[autoexec]\nmount c " + t("c") + "\nmount C " + t("home") + "\n");
  ASSERT_FALSE(twice);
  EXPECT_NE(twice.error().find("line 3"), std::string::npos) << twice.error();
  EXPECT_NE(twice.error().find("drive C is already mounted"), std::string::npos) << twice.error();
}

TEST_F(DosboxConfigFile, ControlBytesInMessagesAreEscaped) {
  // The folder does not exist, so the message has to quote it, and the raw escape byte must not
  // come along to the terminal.
  const auto config = parse("[autoexec]\nmount c /no\x1b]0;x\a\n");
  ASSERT_FALSE(config);
  EXPECT_EQ(config.error().find('\x1b'), std::string::npos) << config.error();
}

// The file has DOS line ends. A carriage return left on a line would end up in the folder of drive
// C or in the PATH, and the comparisons would fail.
TEST_F(DosboxConfigFile, ReadFromAFile) {
  tree.write("dosbox.conf", "[autoexec]\r\nmount c " + t("c") + "\r\nset path=C:\\BIN\r\n");
  const auto config = read_dosbox_config(tree / "dosbox.conf", home());
  ASSERT_TRUE(config) << config.error();
  EXPECT_EQ(drives(*config), (std::map<char, std::string>{{'C', t("c")}}));
  EXPECT_EQ(config->path, "C:\\BIN");

  // A missing file and a folder in its place are told apart, and both messages are compared whole,
  // with the full path in them.
  const auto missing = read_dosbox_config(tree / "nosuch.conf", home());
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error(), "the DOSBox configuration " + t("nosuch.conf") + " does not exist");
  const auto folder = read_dosbox_config(tree / "c", home());
  ASSERT_FALSE(folder);
  EXPECT_EQ(folder.error(), "the DOSBox configuration " + t("c") + " is not a file");
}

TEST_F(DosboxConfigFile, AnUnreadableFileIsAnError) {
  // Root reads a file of mode 0, so the reading runs as another user.
  const std::optional<dos_test::OtherUser> other = dos_test::other_user();
  // Mode 0 shuts the other user out of the file, and 0755 on the tree's root lets that user get as
  // far as the file.
  tree.write("secret.conf", "[autoexec]\n");
  ::chmod((tree / "secret.conf").c_str(), 0);
  ::chmod(tree.root().c_str(), 0755);
  // Hands its result back as text, because that is all run_as brings back from the child process;
  // a failed expectation inside the child would not reach this test.
  const auto read = [&] {
    const auto config = read_dosbox_config(tree / "secret.conf", home());
    return config ? std::string("read") : config.error();
  };
  // Without root there is no other user to become, and none is needed: mode 0 already stops the
  // user running the test.
  const std::string said = other ? dos_test::run_as(*other, read).said : read();
  EXPECT_EQ(said,
            "the DOSBox configuration " + t("secret.conf") + " cannot be read: Permission denied");
}

TEST_F(DosboxConfigFile, LongLinesAreHeldOnlyInPart) {
  // A line of a megabyte: the emulator's batch reader keeps its first 4093 characters.
  const std::string text = "[autoexec]\nmount c " + t("c") + " " + std::string(1 << 20, 'x') +
                           "\nmount d " + t("home") + "\n";
  // The folder stands at the start of the long line, within the part that is kept, so drive C is
  // still mounted. Drive D shows that the rest of the line is passed over and reading goes on at
  // the next real line.
  const auto config = parse(text);
  ASSERT_TRUE(config) << config.error();
  EXPECT_EQ(drives(*config).size(), 2u);
}

}  // namespace
}  // namespace platform::dos
