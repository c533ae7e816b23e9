// The update run by root in a folder with files and links of another user, and over a
// ZEB.CNF its owner could not read: whose files they are afterwards, with which
// permission bits, and what the warning says when a save is refused.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app_faults/fault_injector.h"
#include "app_faults/zeb_folder.h"
#include "platform/dos/child_process.h"
#include "platform/dos/temp_tree.h"

namespace app_faults {
namespace {

struct FileState {
  uid_t uid = 0;
  gid_t gid = 0;
  unsigned mode = 0;
};

FileState state_of(const fs::path& p) {
  struct stat st {};
  ::lstat(p.c_str(), &st);
  return {st.st_uid, st.st_gid, st.st_mode & 07777u};
}

// Runs one update from the menu; returns the warnings it showed.
std::vector<std::string> update_warnings(const fs::path& drive) {
  HeadlessProgram run;
  std::vector<std::string> warnings;
  update_from_the_menu(run, warnings);
  run.keyboard.keys({'q', 'n'});
  EXPECT_TRUE(run.run(in_zeb_folder(drive, nullptr)));
  return warnings;
}

// A ZEB.CNF that its owner could not read would come back as the built-in lines at
// every later start.
TEST(SavedModes, TheSavedZebCnfIsAlwaysReadableAndWritableByItsOwner) {
  dos_test::TempTree tree;
  const fs::path zeb = tree.mkdir("ZEB");
  for (const unsigned old_mode : {0000u, 0200u, 0400u, 0100u}) {
    SCOPED_TRACE(::testing::Message() << "old mode " << std::oct << old_mode);
    lay_out_old_files(zeb);
    ASSERT_EQ(::chmod((zeb / "ZEB.CNF").c_str(), old_mode), 0);
    EXPECT_EQ(update_warnings(tree.root()), std::vector<std::string>{});
    EXPECT_EQ(state_of(zeb / "ZEB.CNF").mode, (old_mode & 0700u) | 0600u);
    EXPECT_TRUE(file_bytes(zeb / "ZEB.CNF").starts_with("USERID = ")) << "the next start reads it";
  }
}

class OwnersAndModes : public ::testing::Test {
 protected:
  void SetUp() override {
    other_ = dos_test::other_user();
    if (!other_) GTEST_SKIP() << "files of another user need root";
    lay_out_old_files(zeb_);
    ASSERT_EQ(::chown(zeb_.c_str(), other_->uid, other_->gid), 0);
  }
  void give_to_other(const fs::path& p) const {
    ASSERT_EQ(::lchown(p.c_str(), other_->uid, other_->gid), 0);
  }

  dos_test::TempTree tree_;
  const fs::path zeb_ = tree_.mkdir("ZEB");
  std::optional<dos_test::OtherUser> other_;
};

// Their ZEBRUN.BAT of mode 4755 would otherwise become root's setuid program with
// their bytes in it; their ZEB.CNF stays theirs and their owner's to read.
TEST_F(OwnersAndModes, RootSavingAnotherUsersFilesKeepsTheirOwnerWithoutSpecialBits) {
  give_to_other(zeb_ / "ZEB.CNF");
  ASSERT_EQ(::chmod((zeb_ / "ZEB.CNF").c_str(), 0640), 0);
  give_to_other(zeb_ / "ZEBRUN.BAT");
  ASSERT_EQ(::chmod((zeb_ / "ZEBRUN.BAT").c_str(), 04755), 0);

  EXPECT_EQ(update_warnings(tree_.root()), std::vector<std::string>{});

  EXPECT_TRUE(saved(zeb_, "ZEB.CNF"));
  EXPECT_TRUE(saved(zeb_, "ZEBRUN.BAT"));
  const FileState cnf = state_of(zeb_ / "ZEB.CNF");
  const FileState bat = state_of(zeb_ / "ZEBRUN.BAT");
  EXPECT_EQ(cnf.uid, other_->uid);
  EXPECT_EQ(cnf.gid, other_->gid);
  EXPECT_EQ(cnf.mode, 0600u);
  EXPECT_EQ(bat.uid, other_->uid);
  EXPECT_EQ(bat.gid, other_->gid);
  EXPECT_EQ(bat.mode, 0755u);
  EXPECT_EQ(names_in(zeb_), kFolderNames);
}

// A link another user planted, dangling or not, names whatever file they chose.
TEST_F(OwnersAndModes, RootFollowsNoLinkOfAnotherUserAndTheWarningNamesTheFile) {
  const fs::path chosen = tree_.mkdir("theirs") / "CHOSEN";  // any file of the system
  fs::remove(zeb_ / "ZEBRUN.BAT");
  fs::create_symlink(chosen, zeb_ / "ZEBRUN.BAT");
  give_to_other(zeb_ / "ZEBRUN.BAT");

  const std::vector<std::string> warnings = update_warnings(tree_.root());

  ASSERT_EQ(warnings.size(), 1u);
  const std::string refused =
      "ZEBRUN.BAT could not be written: " + std::string(platform::dos::kForeignLink) + ".";
  EXPECT_NE(warnings[0].find(refused), std::string::npos) << warnings[0];
  EXPECT_FALSE(fs::exists(fs::symlink_status(chosen)));
  EXPECT_TRUE(fs::is_symlink(zeb_ / "ZEBRUN.BAT"));
  EXPECT_TRUE(saved(zeb_, "ZEB.CNF")) << "the other file is saved all the same";
  EXPECT_EQ(names_in(zeb_), kFolderNames);
}

// Without root's right to give files away, another user's file is refused, not taken.
TEST_F(OwnersAndModes, AUserSavingRootsFilesIsRefusedAndTheWarningNamesTheFile) {
  ASSERT_EQ(::chmod(tree_.root().c_str(), 0755), 0);
  for (const char* name : {"ZEB.CNF", "ZEBRUN.BXT"}) give_to_other(zeb_ / name);
  ASSERT_EQ(::chmod((zeb_ / "ZEBRUN.BAT").c_str(), 0666), 0);  // root's, writable by anyone

  const dos_test::ChildEnd end = dos_test::run_as(*other_, [&] {
    const std::vector<std::string> warnings = update_warnings(tree_.root());
    return warnings.size() == 1 ? warnings[0] : std::to_string(warnings.size()) + " warnings";
  });

  ASSERT_TRUE(end.exited);
  const std::string refused =
      "ZEBRUN.BAT could not be written: " + std::string(platform::dos::kForeignFile) + ".";
  EXPECT_NE(end.said.find(refused), std::string::npos) << end.said;
  EXPECT_TRUE(kept(zeb_, "ZEBRUN.BAT"));
  EXPECT_EQ(state_of(zeb_ / "ZEBRUN.BAT").uid, 0u);
  EXPECT_TRUE(saved(zeb_, "ZEB.CNF"));
  EXPECT_EQ(names_in(zeb_), kFolderNames);
}

}  // namespace
}  // namespace app_faults
