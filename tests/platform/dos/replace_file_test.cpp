/*
 * Checks that replace_file() puts either the whole new file or nothing in place, with the right
 * mode, owner and name. Saves are made in a temporary tree and judged by what is on disk
 * afterwards: the bytes, the permission bits and the list of names, where a leftover temporary
 * would show. The parameterised cases run twice, with unnamed and with named temporaries, through
 * a FailingOps that can fail one chosen call. Cases with a second user or a mount need rights the
 * process may lack and are skipped without them.
 */
#include "platform/dos/replace_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <set>
#include <stdexcept>
#include <vector>

#include "platform/dos/bindfs_mount.h"
#include "platform/dos/child_process.h"
#include "platform/dos/dos.h"
#include "platform/dos/hooked_file_ops.h"
#include "platform/dos/temp_tree.h"
#include "platform/dos/zeb_drive.h"

namespace platform::dos {
namespace {

namespace fs = std::filesystem;
using dos_test::FailingOps;
using Temporaries = dos_test::HookedFileOps::Temporaries;

struct Owner {
  uid_t uid;
  gid_t gid;
  bool operator==(const Owner&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Owner& o) { return out << o.uid << ":" << o.gid; }

Owner owner_of(const fs::path& p) {
  struct stat st {};
  ::lstat(p.c_str(), &st);
  return {st.st_uid, st.st_gid};
}

// Tries it out with O_TMPFILE, which opens a file that has no name and is gone at close(), so the
// trial leaves nothing behind. A test that asks for unnamed temporaries cannot take for granted
// that the file system makes them.
bool supports_unnamed_files(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

// ZebDrive brings the tree and dos(). Names are read from the host folder directly, not through
// DOS, so that temporaries are seen under their real names.
class ReplaceFileTest : public ::testing::Test, protected dos_test::ZebDrive {
 protected:
  std::vector<std::string> folder_names(const std::string& rel) const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(tree / rel))
      out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }
  // The hidden names in a folder: the temporaries a replacement has there.
  std::vector<std::string> hidden_names(const std::string& rel) const {
    std::vector<std::string> out = folder_names(rel);
    std::erase_if(out, [](const std::string& n) { return n.front() != '.'; });
    return out;
  }
};

// The same cases with files that have no name while they are written, and with the
// named temporaries of file systems that cannot make those.
class ReplaceFile : public ReplaceFileTest, public ::testing::WithParamInterface<Temporaries> {
 protected:
  // kNone is an index no call reaches, so nothing fails and the error 0 is not used. FailingOps
  // still passes on one byte per write by default, so these saves go through the loop for partial
  // writes too.
  Dos plain_dos() const {
    return dos(std::make_shared<FailingOps>(FailingOps::kNone, 0, GetParam()));
  }
};

INSTANTIATE_TEST_SUITE_P(Temporaries, ReplaceFile,
                         ::testing::Values(Temporaries::unnamed, Temporaries::named),
                         dos_test::temporaries_name);

TEST_P(ReplaceFile, WritesNewAndReplacedFilesWhole) {
  const Dos d = plain_dos();
  EXPECT_EQ(replace_file(d, "ZEB.CNF", "first\r\n", FileMode::secret), std::nullopt);
  EXPECT_EQ(tree.read("c/zeb/ZEB.CNF"), "first\r\n");
  // The old content is longer than the new, so bytes written over it in place would leave a tail.
  // The lower-case host name must be found for ZEBRUN.BAT, and the empty piece below must change
  // nothing.
  tree.write("c/zeb/zebrun.bat", "a much longer old content\r\n");
  const auto in_pieces = [](ByteSink& sink) {
    for (const char* piece : {"@echo off\r\n", "", "cd C:\\ZEB\r\n"}) sink.write(piece);
  };
  EXPECT_EQ(replace_file(d, "ZEBRUN.BAT", FileMode::ordinary, in_pieces), std::nullopt);
  EXPECT_EQ(tree.read("c/zeb/zebrun.bat"), "@echo off\r\ncd C:\\ZEB\r\n")
      << "the existing name is replaced, not a new one made";
  EXPECT_EQ(folder_names("c/zeb"), (std::vector<std::string>{"ZEB.CNF", "zebrun.bat"}));
}

TEST_P(ReplaceFile, ModesKeepOnlyPermissionBitsAndTheSecretFileStaysTheOwners) {
  // A secret file gets 0600, plus the owner's execute bit if the old file had it: 0400 gives 0600
  // and 0750 gives 0700. An ordinary file keeps the old permission bits whatever the umask, so
  // 0664 stays 0664 under 077 and 04755 becomes 0755. A new ordinary file gets 0666 without the
  // umask's bits: 0644 under 022, 0600 under 077.
  struct Case {
    FileMode mode;
    int old_mode;  // -1: no old file
    mode_t mask;
    unsigned expected;
  } cases[] = {
      {FileMode::secret, -1, 022, 0600},      {FileMode::secret, 0644, 022, 0600},
      {FileMode::secret, 0666, 022, 0600},    {FileMode::secret, 0400, 022, 0600},
      {FileMode::secret, 0000, 022, 0600},    {FileMode::secret, 0200, 022, 0600},
      {FileMode::secret, 0100, 022, 0700},    {FileMode::secret, 0750, 022, 0700},
      {FileMode::secret, 04700, 022, 0700},   {FileMode::secret, 07777, 022, 0700},
      {FileMode::ordinary, -1, 022, 0644},    {FileMode::ordinary, -1, 077, 0600},
      {FileMode::ordinary, 0600, 022, 0600},  {FileMode::ordinary, 0755, 022, 0755},
      {FileMode::ordinary, 0664, 077, 0664},  {FileMode::ordinary, 0000, 022, 0000},
      {FileMode::ordinary, 04755, 022, 0755}, {FileMode::ordinary, 02775, 022, 0775},
      {FileMode::ordinary, 01777, 022, 0777}, {FileMode::ordinary, 07777, 022, 0777},
  };
  // The umask belongs to the whole process, so it is put back after the last case. An ASSERT
  // inside the loop could leave the test before that.
  const mode_t saved_mask = ::umask(022);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << (c.mode == FileMode::secret ? "secret" : "ordinary") << " over " << std::oct
                 << c.old_mode << " under umask " << c.mask);
    ::umask(c.mask);
    fs::remove(tree / "c/zeb/F");
    if (c.old_mode >= 0) {
      tree.write("c/zeb/F", "old");
      ::chmod((tree / "c/zeb/F").c_str(), static_cast<mode_t>(c.old_mode));
    }
    // An old file of mode 0000 is no obstacle, because a rename over a name needs rights on the
    // folder and not on the file. The mode is compared before the chmod() below changes it.
    EXPECT_EQ(replace_file(plain_dos(), "F", "new", c.mode), std::nullopt);
    EXPECT_EQ(tree.mode("c/zeb/F"), c.expected);
    ::chmod((tree / "c/zeb/F").c_str(), 0600);  // a file of mode 0 is unreadable without root
    EXPECT_EQ(tree.read("c/zeb/F"), "new");
  }
  ::umask(saved_mask);
}

TEST_P(ReplaceFile, WhileTheBytesGoInNobodyElseCanReadThem) {
  tree.write("c/zeb/ZEBRUN.BAT", "old");
  ::chmod((tree / "c/zeb/ZEBRUN.BAT").c_str(), 0644);
  const bool unnamed = GetParam() == Temporaries::unnamed && supports_unnamed_files(tree / "c/zeb");
  std::vector<std::string> hidden;
  unsigned temporary_mode = 0;
  // Looks at the folder from inside the save, after the first bytes and before the file is in
  // place, which is when a named temporary can be seen. Its mode must be 0600 then, even though
  // the finished file goes back to 0644.
  const auto writer = [&](ByteSink& sink) {
    sink.write("password");
    hidden = hidden_names("c/zeb");
    if (!hidden.empty()) temporary_mode = tree.mode("c/zeb/" + hidden.front());
  };
  EXPECT_EQ(replace_file(plain_dos(), "ZEBRUN.BAT", FileMode::ordinary, writer), std::nullopt);
  if (unnamed) {
    EXPECT_EQ(hidden, std::vector<std::string>{})
        << "the temporary has no name until it is complete";
  } else {
    ASSERT_EQ(hidden.size(), 1u);
    EXPECT_EQ(temporary_mode, 0600u);
  }
  EXPECT_EQ(tree.mode("c/zeb/ZEBRUN.BAT"), 0644u);
  EXPECT_EQ(folder_names("c/zeb"), std::vector<std::string>{"ZEBRUN.BAT"});
}

TEST_P(ReplaceFile, AFailureAtAnyCallKeepsTheOldBytesAndLeavesNoTemporary) {
  const std::string old_bytes = "old contents\r\n";
  const std::string new_bytes = "the new contents\r\n";
  for (const bool replacing : {true, false}) {
    SCOPED_TRACE(replacing ? "replacing a file" : "making a new file");
    std::set<std::string> failed_calls;
    bool reached_the_end = false;
    // Run n fails call n, counted from 0, until a run ends without reaching its n. If a save makes
    // 40 calls, runs 0 to 39 each fail one, and run 40 succeeds and ends the loop. With one byte
    // per write, the 18 new bytes alone take 18 of the runs.
    for (std::size_t n = 0; !reached_the_end; ++n) {
      ASSERT_LT(n, 300u) << "runaway";
      fs::remove(tree / "c/zeb/ZEB.CNF");
      if (replacing) tree.write("c/zeb/ZEB.CNF", old_bytes);
      auto ops = std::make_shared<FailingOps>(n, ENOSPC, GetParam());
      const auto result = replace_file(dos(ops), "ZEB.CNF", new_bytes, FileMode::secret);
      reached_the_end = !ops->failed();
      // Once the new file has its name, a later failure no longer counts: the result is success.
      // Calls made to clean up after a failure are recorded too, so the search for the placing
      // call stops at n.
      const bool placed = reached_the_end || dos_test::placed_before(ops->calls(), n, "ZEB.CNF");
      const std::string failing = reached_the_end ? "none" : ops->failed_call().call;
      SCOPED_TRACE("failing call " + std::to_string(n) + ": " + failing);
      failed_calls.insert(failing);
      if (placed) {
        // Only the folder sync and its close come after: the new bytes stand.
        EXPECT_EQ(result, std::nullopt);
        EXPECT_EQ(tree.read("c/zeb/ZEB.CNF"), new_bytes);
      } else {
        EXPECT_EQ(result, "No space left on device");
        EXPECT_EQ(tree.read("c/zeb/ZEB.CNF"), replacing ? old_bytes : "");
      }
      EXPECT_EQ(folder_names("c/zeb"), placed || replacing ? std::vector<std::string>{"ZEB.CNF"}
                                                           : std::vector<std::string>{});
    }
    // Makes sure the loop met each of these calls, so that a save which left out fsync, say, would
    // not pass. A link cannot replace an existing name, so an unnamed file needs a rename as well
    // when it replaces one; a named temporary takes openat and a rename in both cases.
    std::set<std::string> expected = {"open_folder", "fstatat", "open_unnamed", "flock",
                                      "write",       "fchmod",  "fsync",        "close"};
    if (GetParam() == Temporaries::named) expected.insert("openat");
    if (GetParam() == Temporaries::named || replacing) expected.insert("renameat");
    if (GetParam() == Temporaries::unnamed) expected.insert("link_unnamed");
    for (const std::string& call : expected) EXPECT_TRUE(failed_calls.contains(call)) << call;
  }
}

TEST_P(ReplaceFile, AnExceptionFromTheWriterKeepsTheOldBytesAndLeavesNoTemporary) {
  for (const bool replacing : {true, false}) {
    SCOPED_TRACE(replacing ? "replacing a file" : "making a new file");
    fs::remove(tree / "c/zeb/ZEBRUN.BAT");
    if (replacing) tree.write("c/zeb/ZEBRUN.BAT", "old");
    // Writes first and throws then, so that there are bytes to throw away when the exception
    // passes through replace_file(). It must reach the caller as an exception and not turn into an
    // error text.
    const auto throwing = [](ByteSink& sink) {
      sink.write("half of the new");
      throw std::runtime_error("interrupted");
    };
    EXPECT_THROW(replace_file(plain_dos(), "ZEBRUN.BAT", FileMode::ordinary, throwing),
                 std::runtime_error);
    EXPECT_EQ(tree.read("c/zeb/ZEBRUN.BAT"), replacing ? "old" : "");
    EXPECT_EQ(folder_names("c/zeb"),
              replacing ? std::vector<std::string>{"ZEBRUN.BAT"} : std::vector<std::string>{});
  }
}

TEST_P(ReplaceFile, ANameTakenWhileTheBytesGoInIsLeftAlone) {
  const auto writer = [&](ByteSink& sink) {
    tree.write("c/zeb/ZEB.CNF", "theirs");  // the name was free when the save began
    sink.write("ours");
  };
  // A plain rename would replace the other file without an error, so the last step has to refuse a
  // name that was free before and is taken now. The other file stays and the save reports the
  // failure.
  EXPECT_EQ(replace_file(plain_dos(), "ZEB.CNF", FileMode::secret, writer), "File exists");
  EXPECT_EQ(tree.read("c/zeb/ZEB.CNF"), "theirs");
  EXPECT_EQ(folder_names("c/zeb"), std::vector<std::string>{"ZEB.CNF"});
}

TEST_P(ReplaceFile, OwnSymbolicLinksStayAndTheirTargetGetsTheBytes) {
  // The relative links start from c/zeb, so ../../elsewhere is the folder elsewhere at the top of
  // the tree. The mode is checked on the target, which began as 0644, and the last listing shows
  // that no temporary stayed beside it.
  tree.write("elsewhere/real.cnf", "old");
  ::chmod((tree / "elsewhere/real.cnf").c_str(), 0644);
  fs::create_symlink("../../elsewhere/real.cnf", tree / "c/zeb/ZEB.CNF");
  fs::create_symlink(tree / "c/zeb/ZEB.CNF", tree / "c/zeb/CHAIN");  // a link to the link
  fs::create_symlink("../../elsewhere/new.cnf", tree / "c/zeb/DANGLING");
  EXPECT_EQ(replace_file(plain_dos(), "ZEB.CNF", "new", FileMode::secret), std::nullopt);
  EXPECT_TRUE(fs::is_symlink(tree / "c/zeb/ZEB.CNF"));
  EXPECT_EQ(tree.read("elsewhere/real.cnf"), "new");
  EXPECT_EQ(tree.mode("elsewhere/real.cnf"), 0600u);
  EXPECT_EQ(replace_file(plain_dos(), "CHAIN", "newer", FileMode::secret), std::nullopt);
  EXPECT_TRUE(fs::is_symlink(tree / "c/zeb/CHAIN"));
  EXPECT_EQ(tree.read("elsewhere/real.cnf"), "newer");
  EXPECT_EQ(replace_file(plain_dos(), "DANGLING", "created", FileMode::secret), std::nullopt);
  EXPECT_EQ(tree.read("elsewhere/new.cnf"), "created");
  EXPECT_EQ(folder_names("elsewhere"), (std::vector<std::string>{"new.cnf", "real.cnf"}));
}

// Root follows no link that another user planted, dangling or not: it could name any
// file on the system.
TEST_P(ReplaceFile, SymbolicLinksOfAnotherUserAreNotFollowed) {
  const std::optional<dos_test::OtherUser> other = dos_test::other_user();
  if (!other) GTEST_SKIP() << "giving a link to another user needs root";
  // In the chain ZEB.CNF is the caller's own link and the second one, FOREIGN, is the other
  // user's, so a check of the first link alone would let it through. Following the dangling link
  // would make new.cnf, which the listing of elsewhere would show.
  struct Case {
    const char* what;
    const char* own_link;      // ZEB.CNF's own link to the foreign one, or nullptr
    const char* foreign_link;  // where the foreign link points
  } cases[] = {
      {"a dangling link", nullptr, "../../elsewhere/new.cnf"},
      {"a link to a file", nullptr, "../../elsewhere/real.cnf"},
      {"the second link of a chain", "FOREIGN", "../../elsewhere/real.cnf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(tree / "c/zeb");
    fs::remove_all(tree / "elsewhere");
    tree.mkdir("c/zeb");
    tree.write("elsewhere/real.cnf", "theirs");
    const fs::path foreign = tree / (c.own_link ? "c/zeb/FOREIGN" : "c/zeb/ZEB.CNF");
    fs::create_symlink(c.foreign_link, foreign);
    // lchown() changes the link itself; chown() would go through it to the target.
    ASSERT_EQ(::lchown(foreign.c_str(), other->uid, other->gid), 0);
    if (c.own_link) fs::create_symlink(c.own_link, tree / "c/zeb/ZEB.CNF");

    EXPECT_EQ(replace_file(plain_dos(), "ZEB.CNF", "ours", FileMode::secret), kForeignLink);
    EXPECT_EQ(tree.read("elsewhere/real.cnf"), "theirs");
    EXPECT_EQ(folder_names("elsewhere"), std::vector<std::string>{"real.cnf"});
    EXPECT_TRUE(fs::is_symlink(tree / "c/zeb/ZEB.CNF"));
    EXPECT_EQ(hidden_names("c/zeb"), std::vector<std::string>{});
  }
}

// Root saving into another user's file leaves it that user's file, without the bits
// that would make it run with that user's rights or keep a group's.
TEST_P(ReplaceFile, RootKeepsTheOwnerAndGroupOfTheFileItReplaces) {
  const std::optional<dos_test::OtherUser> other = dos_test::other_user();
  if (!other) GTEST_SKIP() << "files of another user need root";
  const Owner theirs{other->uid, other->gid};
  const Owner root_with_their_group{0, other->gid};
  // The set-ID bits go and the permission bits of an ordinary file stay, 04755 becoming 0755. The
  // third file belongs to root but has the other user's group, so the group has to be kept even
  // where the owner needs no change.
  struct Case {
    FileMode mode;
    unsigned old_mode;
    Owner owner;
    unsigned expected;
  } cases[] = {
      {FileMode::ordinary, 04755, theirs, 0755},
      {FileMode::ordinary, 0644, theirs, 0644},
      {FileMode::ordinary, 02775, root_with_their_group, 0775},
      {FileMode::secret, 0640, theirs, 0600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << std::oct << c.old_mode << " of " << std::dec << c.owner);
    const fs::path file = tree.write("c/zeb/ZEBRUN.BAT", "their template");
    // The owner is set before the mode, because chown() can clear the set-user-ID and set-group-ID
    // bits that some cases start with.
    ASSERT_EQ(::chown(file.c_str(), c.owner.uid, c.owner.gid), 0);
    ASSERT_EQ(::chmod(file.c_str(), c.old_mode), 0);
    EXPECT_EQ(replace_file(plain_dos(), "ZEBRUN.BAT", "@echo off\r\n", c.mode), std::nullopt);
    EXPECT_EQ(tree.read("c/zeb/ZEBRUN.BAT"), "@echo off\r\n");
    EXPECT_EQ(owner_of(file), c.owner);
    EXPECT_EQ(tree.mode("c/zeb/ZEBRUN.BAT"), c.expected);
    EXPECT_EQ(folder_names("c/zeb"), std::vector<std::string>{"ZEBRUN.BAT"});
  }
}

// A user without root's rights, in a folder of their own that holds root's files.
TEST_P(ReplaceFile, AnotherUserNeitherTakesOverFilesNorFollowsLinksOfRoot) {
  const std::optional<dos_test::OtherUser> other = dos_test::other_user();
  if (!other) GTEST_SKIP() << "running as another user needs root";
  ASSERT_EQ(::chmod(tree.root().c_str(), 0755), 0);
  // The folder is theirs, so the system itself would let them rename over root's file in it. The
  // refusals below must therefore come from replace_file().
  ASSERT_EQ(::chown((tree / "c/zeb").c_str(), other->uid, other->gid), 0);
  const Owner theirs{other->uid, other->gid};
  struct Case {
    const char* what;
    std::function<void()> lay_out;  // as root
    FileMode mode;
    std::optional<std::string> expected;
    std::string bytes_after;  // of ZEB.CNF, or of mine.cnf behind root's link
    Owner owner_after;
    unsigned mode_after;
  } cases[] = {
      {"their own file",
       [&] {
         tree.write("c/zeb/ZEB.CNF", "old");
         ::chown((tree / "c/zeb/ZEB.CNF").c_str(), other->uid, other->gid);
         ::chmod((tree / "c/zeb/ZEB.CNF").c_str(), 0644);
       },
       FileMode::secret, std::nullopt, "new", theirs, 0600},
      {"their own file in a group they are not in",
       [&] {
         // They may not give the new file to group 0, a group they are not in, so it ends in their
         // own. The group's bits are dropped, 0664 becoming 0604, since they were granted to
         // another group.
         tree.write("c/zeb/ZEB.CNF", "old");
         ::chown((tree / "c/zeb/ZEB.CNF").c_str(), other->uid, 0);
         ::chmod((tree / "c/zeb/ZEB.CNF").c_str(), 0664);
       },
       FileMode::ordinary, std::nullopt, "new", theirs, 0604},
      {"a file of root",
       [&] {
         // Mode 0666 lets them write the old file, yet a replacement would be a new file with the
         // saver as its owner, so the save is refused and owner and mode stay.
         tree.write("c/zeb/ZEB.CNF", "old");
         ::chmod((tree / "c/zeb/ZEB.CNF").c_str(), 0666);
       },
       FileMode::secret, std::string(kForeignFile), "old", Owner{0, 0}, 0666},
      {"a link of root to their own file",
       [&] {
         tree.write("c/zeb/mine.cnf", "old");
         ::chown((tree / "c/zeb/mine.cnf").c_str(), other->uid, other->gid);
         ::chmod((tree / "c/zeb/mine.cnf").c_str(), 0644);
         fs::create_symlink("mine.cnf", tree / "c/zeb/ZEB.CNF");
       },
       FileMode::secret, std::string(kForeignLink), "old", theirs, 0644},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& e : fs::directory_iterator(tree / "c/zeb")) fs::remove(e.path());
    c.lay_out();
    // The save runs as the other user, while the layout before it and the checks after it are done
    // as root. Success has no error text, so it is given the word "saved" to report back.
    const dos_test::ChildEnd end = dos_test::run_as(*other, [&] {
      return replace_file(plain_dos(), "ZEB.CNF", "new", c.mode).value_or("saved");
    });
    ASSERT_TRUE(end.exited) << end.said;
    EXPECT_EQ(end.said, c.expected.value_or("saved"));
    const std::string file =
        fs::is_symlink(tree / "c/zeb/ZEB.CNF") ? "c/zeb/mine.cnf" : "c/zeb/ZEB.CNF";
    EXPECT_EQ(tree.read(file), c.bytes_after);
    EXPECT_EQ(owner_of(tree / file), c.owner_after);
    EXPECT_EQ(tree.mode(file), c.mode_after);
    EXPECT_EQ(hidden_names("c/zeb"), std::vector<std::string>{});
  }
}

TEST_F(ReplaceFileTest, RefusesWhatIsNoOrdinaryFile) {
  tree.mkdir("c/zeb/ZEB.CNF");
  // The link is the caller's own and so is followed; the device behind it is what must be refused.
  // Run as root, a rename over /dev/null would leave an ordinary file in its place.
  fs::create_symlink("/dev/null", tree / "c/zeb/ZEBRUN.BAT");
  const Dos d = dos();
  EXPECT_EQ(replace_file(d, "ZEB.CNF", "x", FileMode::secret), "Is a directory");
  EXPECT_EQ(replace_file(d, "ZEBRUN.BAT", "x", FileMode::ordinary), "Not a regular file");
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  EXPECT_EQ(replace_file(d, "MISSING\\ZEB.CNF", "x", FileMode::secret),
            "No such file or directory");
  EXPECT_EQ(replace_file(d, "E:\\ZEB.CNF", "x", FileMode::secret), "Not a path on a mapped drive");
  EXPECT_EQ(folder_names("c/zeb"), (std::vector<std::string>{"ZEB.CNF", "ZEBRUN.BAT"}));
}

// A real full file system where this test may mount one (root with CAP_SYS_ADMIN).
TEST_F(ReplaceFileTest, FullFileSystemKeepsTheOldBytes) {
  const fs::path mount_point = tree.mkdir("c/full");
  if (::mount("tmpfs", mount_point.c_str(), "tmpfs", 0, "size=16k") != 0) {
    GTEST_SKIP() << "cannot mount a small tmpfs here";
  }
  tree.write("c/full/ZEB.CNF", "old");
  DriveTable drives;
  drives.add('C', tree / "c");
  const Dos d(drives, 'C', "FULL", std::nullopt);
  // 64 KiB cannot fit into a file system of 16 KiB, so the space runs out while the bytes go in.
  const auto result = replace_file(d, "ZEB.CNF", std::string(64 * 1024, 'x'), FileMode::secret);
  // The results are collected first and compared after umount(), since the files are gone with the
  // mount.
  const std::string after = tree.read("c/full/ZEB.CNF");
  const auto names = folder_names("c/full");
  ::umount(mount_point.c_str());
  EXPECT_EQ(result, "No space left on device");
  EXPECT_EQ(after, "old");
  EXPECT_EQ(names, std::vector<std::string>{"ZEB.CNF"});
}

// Where the file system makes no unnamed files, the system's own calls fall back to a
// named temporary, hidden and the owner's alone while it exists.
TEST_F(ReplaceFileTest, AFileSystemWithoutUnnamedFilesGetsANamedTemporary) {
  fs::remove_all(tree / "c/zeb");  // the mount point must be empty
  // Through the mount, source appears at c, so source/zeb is the c/zeb that the save uses.
  tree.mkdir("source/zeb");
  std::string why;
  const auto mounted = dos_test::BindfsMount::make(tree / "source", tree / "c", why);
  if (!mounted) GTEST_SKIP() << why;
  tree.write("c/zeb/ZEBRUN.BAT", "old");
  ::chmod((tree / "c/zeb/ZEBRUN.BAT").c_str(), 0640);
  std::vector<std::string> hidden;
  unsigned temporary_mode = 0;
  const auto writer = [&](ByteSink& sink) {
    sink.write("new");
    hidden = hidden_names("c/zeb");
    if (!hidden.empty()) temporary_mode = tree.mode("c/zeb/" + hidden.front());
  };
  EXPECT_EQ(replace_file(dos(), "ZEBRUN.BAT", FileMode::ordinary, writer), std::nullopt);
  ASSERT_EQ(hidden.size(), 1u);
  EXPECT_TRUE(hidden.front().starts_with(".ZEBRUN.BAT.")) << hidden.front();
  EXPECT_EQ(temporary_mode, 0600u);
  EXPECT_EQ(tree.read("c/zeb/ZEBRUN.BAT"), "new");
  EXPECT_EQ(tree.mode("c/zeb/ZEBRUN.BAT"), 0640u);
  EXPECT_EQ(folder_names("c/zeb"), std::vector<std::string>{"ZEBRUN.BAT"});
}

}  // namespace
}  // namespace platform::dos
