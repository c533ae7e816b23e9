// What a replacement killed with SIGKILL leaves, and what a later run's cleanup
// removes: the program's own temporaries and nothing else.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <set>
#include <vector>

#include "platform/dos/bindfs_mount.h"
#include "platform/dos/child_process.h"
#include "platform/dos/dos.h"
#include "platform/dos/hooked_file_ops.h"
#include "platform/dos/replace_file.h"
#include "platform/dos/temp_tree.h"
#include "platform/dos/zeb_drive.h"

namespace platform::dos {
namespace {

namespace fs = std::filesystem;
using dos_test::FailingOps;
using dos_test::KillingOps;
using Temporaries = dos_test::HookedFileOps::Temporaries;

// Writes are cut this short, so that a save has many points to be killed at.
constexpr std::size_t kWriteChunk = 7;

// Gives each test a drive made of real files and a way to see the hidden names that saves leave in
// a folder.
class StaleTemporariesTest : public ::testing::Test, protected dos_test::ZebDrive {
 protected:
  // Directory iteration has no fixed order, so the names are sorted; two calls can then be
  // compared as whole vectors.
  std::vector<std::string> hidden_names(const std::string& rel) const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(tree / rel))
      if (e.path().filename().string().front() == '.') out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }
};

// Each entry differs from a removable name or file in one respect: the digits between the name and
// .tmp, the letter case, the leading dot, the file type, the link count, a lock or the owner. The
// cleanup runs once over all of them together, so a rule that is too loose shows up as a missing
// entry.
TEST_F(StaleTemporariesTest, RemovesOnlyTheProgramsOwnStaleTemporaries) {
  enum class Kind { file, folder, link, fifo, second_name, held, foreign };
  struct Entry {
    const char* name;
    Kind kind;
    bool removed;
  } entries[] = {
      {".ZEB.CNF.123.tmp", Kind::file, true},        {".ZEB.CNF.4294967295.tmp", Kind::file, true},
      {".ZEB.CNF.tmp", Kind::file, false},           {".ZEB.CNF..tmp", Kind::file, false},
      {".ZEB.CNF.12a.tmp", Kind::file, false},       {".ZEB.CNF.1.tmp.bak", Kind::file, false},
      {"ZEB.CNF.123.tmp", Kind::file, false},        {".ZEBRUN.BAT.123.tmp", Kind::file, false},
      {".zeb.cnf.123.tmp", Kind::file, false},       {".ZEB.CNF.7.tmp", Kind::folder, false},
      {".ZEB.CNF.8.tmp", Kind::link, false},         {".ZEB.CNF.9.tmp", Kind::fifo, false},
      {".ZEB.CNF.10.tmp", Kind::second_name, false}, {".ZEB.CNF.11.tmp", Kind::held, false},
      {".ZEB.CNF.12.tmp", Kind::foreign, false},
  };
  const std::optional<dos_test::OtherUser> other = dos_test::other_user();
  tree.write("c/zeb/ZEB.CNF", "current");
  int held_fd = -1;
  for (const Entry& e : entries) {
    const fs::path p = tree / "c/zeb" / e.name;
    switch (e.kind) {
      case Kind::folder:
        fs::create_directory(p);
        break;
      case Kind::link:
        fs::create_symlink("ZEB.CNF", p);
        break;
      case Kind::fifo:
        ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0);
        break;
      // Held, foreign and second-name entries start as the same plain file as a removable one, so
      // only the property added below can save them.
      default:
        tree.write("c/zeb/" + std::string(e.name), "stale");
    }
    // The second name raises the link count to two, which marks a file that something else still
    // refers to.
    if (e.kind == Kind::second_name) fs::create_hard_link(p, tree / "c/zeb/KEEP.ME");
    if (e.kind == Kind::held) {  // as a replacement still running holds its temporary
      // A flock belongs to the open file description, so the lock taken here also conflicts with a
      // descriptor that the cleanup opens in this same process.
      held_fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
      ASSERT_EQ(::flock(held_fd, LOCK_EX), 0);
    }
    // With no other user to give it to, the file stays the runner's own, and the check below skips
    // it.
    if (e.kind == Kind::foreign && other) {
      ASSERT_EQ(::chown(p.c_str(), other->uid, other->gid), 0);
    }
  }

  // The cleanup must run before the descriptor is closed, because closing it drops the lock that
  // marks the held entry as in use.
  remove_stale_temporaries(dos(), "ZEB.CNF");
  ::close(held_fd);

  for (const Entry& e : entries) {
    if (e.kind == Kind::foreign && !other) continue;  // no other user without root
    // symlink_status looks at the link itself; following it would report on ZEB.CNF instead of on
    // the entry.
    EXPECT_EQ(!fs::exists(fs::symlink_status(tree / "c/zeb" / e.name)), e.removed) << e.name;
  }
  EXPECT_EQ(tree.read("c/zeb/ZEB.CNF"), "current");
  EXPECT_EQ(tree.read("c/zeb/KEEP.ME"), "stale");
}

TEST_F(StaleTemporariesTest, LooksBesideTheTargetOfOwnLinksAndBehindNoOtherLink) {
  tree.write("elsewhere/real.cnf", "current");
  // The relative target resolves from c/zeb, so two steps up reach the tree's root, where
  // elsewhere lies.
  fs::create_symlink("../../elsewhere/real.cnf", tree / "c/zeb/ZEB.CNF");
  tree.write("elsewhere/.real.cnf.5.tmp", "stale");
  // The name passed in is the link's, yet the temporary to be found is named after the target,
  // real.cnf, and lies in the target's folder.
  remove_stale_temporaries(dos(), "ZEB.CNF");
  EXPECT_FALSE(fs::exists(tree / "elsewhere/.real.cnf.5.tmp"));
  EXPECT_EQ(tree.read("elsewhere/real.cnf"), "current");

  const std::optional<dos_test::OtherUser> other = dos_test::other_user();
  if (!other) GTEST_SKIP() << "a link of another user needs root";
  tree.write("elsewhere/theirs.bat", "theirs");
  tree.write("elsewhere/.theirs.bat.6.tmp", "looks stale");
  fs::create_symlink("../../elsewhere/theirs.bat", tree / "c/zeb/ZEBRUN.BAT");
  // lchown changes the owner of the link alone; chown would follow it and hand over theirs.bat,
  // leaving the link the runner's own.
  ASSERT_EQ(::lchown((tree / "c/zeb/ZEBRUN.BAT").c_str(), other->uid, other->gid), 0);
  remove_stale_temporaries(dos(), "ZEBRUN.BAT");
  EXPECT_TRUE(fs::exists(tree / "elsewhere/.theirs.bat.6.tmp"));
}

// Runs each TEST_P twice, once with unnamed and once with named temporaries.
class StaleTemporaries : public StaleTemporariesTest,
                         public ::testing::WithParamInterface<Temporaries> {};

INSTANTIATE_TEST_SUITE_P(Temporaries, StaleTemporaries,
                         ::testing::Values(Temporaries::unnamed, Temporaries::named),
                         dos_test::temporaries_name);

// A save killed at each of its calls in turn, followed by the next run's cleanup and
// save: the file is always old or complete new bytes, and once the cleanup has run
// nothing else is left.
TEST_P(StaleTemporaries, ACleanRunAfterASigkillAtAnyCallLeavesOnlyTheFile) {
  const std::string old_bytes = "USERID = OLD123\r\n";
  const std::string new_bytes = "USERID = NEW456\r\nPASSWD = secret\r\nCOMM_PORT = 3F8\r\n";
  for (const bool replacing : {true, false}) {
    SCOPED_TRACE(replacing ? "replacing a file" : "making a new file");
    // Also clears what the previous round left, so each kill starts from the same folder and
    // follows the recorded sequence of calls.
    const auto lay_out = [&] {
      for (const auto& e : fs::directory_iterator(tree / "c/zeb")) fs::remove(e.path());
      if (replacing) tree.write("c/zeb/ZEB.CNF", old_bytes);
    };
    // The calls of a save that is not killed, to name the points where one is.
    lay_out();
    // The recorder fails nothing. It must use the same kind of temporaries and the same chunk as
    // the killed runs, or index n would point at a different call there. At 7 bytes a write, the
    // 51 new bytes need at least eight writes.
    auto recorder = std::make_shared<FailingOps>(FailingOps::kNone, 0, GetParam(), kWriteChunk);
    ASSERT_EQ(replace_file(dos(recorder), "ZEB.CNF", new_bytes, FileMode::secret), std::nullopt);
    const std::vector<dos_test::FileCall> calls = recorder->calls();

    std::set<std::string> leaving_a_temporary;  // the calls at which a kill did
    // The bound is inclusive: the last round aims the kill one past the final recorded call. That
    // save must finish, which shows that the recorded list covers the whole save and no kill point
    // was missed.
    for (std::size_t n = 0; n <= calls.size(); ++n) {
      lay_out();
      // SIGKILL cannot be caught, so the save runs in a child process; the parent survives and
      // inspects what is on disk.
      const dos_test::ChildEnd end = dos_test::run_in_child([&] {
        auto ops = std::make_shared<KillingOps>(n, GetParam(), kWriteChunk);
        // A save returns no value on success and a message on failure, so "saved" reaches the
        // parent only from a save that worked.
        return replace_file(dos(ops), "ZEB.CNF", new_bytes, FileMode::secret).value_or("saved");
      });
      if (n == calls.size()) {
        EXPECT_TRUE(end.exited && end.said == "saved") << "the save after its last call";
        // There is no calls[n] to name in this round, so it must leave before the trace below.
        break;
      }
      SCOPED_TRACE("killed at call " + std::to_string(n) + ": " + calls[n].call);
      ASSERT_TRUE(end.killed) << end.said;
      const std::string bytes = tree.read("c/zeb/ZEB.CNF");
      // When a new file is being made, an empty read stands for a file that does not exist yet.
      EXPECT_TRUE(bytes == new_bytes || bytes == (replacing ? old_bytes : "")) << bytes;
      // Call names are kept rather than indexes, so a kill at any of the many writes adds the same
      // single entry.
      if (!hidden_names("c/zeb").empty()) leaving_a_temporary.insert(calls[n].call);

      remove_stale_temporaries(dos(), "ZEB.CNF");
      EXPECT_EQ(hidden_names("c/zeb"), std::vector<std::string>{});
      // Saving again without hooks shows that the interrupted save left nothing that blocks the
      // next one.
      EXPECT_EQ(replace_file(dos(), "ZEB.CNF", new_bytes, FileMode::secret), std::nullopt);
      EXPECT_EQ(tree.read("c/zeb/ZEB.CNF"), new_bytes);
      EXPECT_EQ(tree.mode("c/zeb/ZEB.CNF"), 0600u);
    }
    // A named temporary is visible while it is being filled, so a kill at a write must leave it
    // behind. Other calls may do so too, hence the test for one member and not for the whole set.
    if (GetParam() == Temporaries::named) {
      EXPECT_TRUE(leaving_a_temporary.contains("write"));
    } else {
      // Named only between the link to a hidden name and the rename over the old file.
      const std::set<std::string> window =
          replacing ? std::set<std::string>{"renameat"} : std::set<std::string>{};
      EXPECT_EQ(leaving_a_temporary, window);
    }
  }
}

// The cleanup is called from inside the writer callback, between two writes, when the temporary is
// open and only partly filled.
TEST_P(StaleTemporaries, ACleanupWhileASaveRunsLeavesItsTemporaryAlone) {
  tree.write("c/zeb/ZEB.CNF", "old");
  // The two listings are compared with each other because an unnamed temporary has no name to list
  // at this point, while a named one does.
  std::vector<std::string> before, after;
  const auto writer = [&](ByteSink& sink) {
    sink.write("new");
    before = hidden_names("c/zeb");
    remove_stale_temporaries(dos(), "ZEB.CNF");  // another run, starting now
    after = hidden_names("c/zeb");
    sink.write("er");
  };
  const auto ops = std::make_shared<FailingOps>(FailingOps::kNone, 0, GetParam());
  EXPECT_EQ(replace_file(dos(ops), "ZEB.CNF", FileMode::secret, writer), std::nullopt);
  EXPECT_EQ(after, before);
  // Both pieces arriving shows that the file being written was the one put in place after the
  // cleanup.
  EXPECT_EQ(tree.read("c/zeb/ZEB.CNF"), "newer");
  EXPECT_EQ(hidden_names("c/zeb"), std::vector<std::string>{});
}

// On a real file system without unnamed files, a save killed while it writes leaves a
// hidden temporary, which the next run's cleanup removes.
TEST_F(StaleTemporariesTest, AKillOnAFileSystemWithoutUnnamedFilesIsCleanedUpAfter) {
  fs::remove_all(tree / "c/zeb");  // the mount point must be empty
  // This folder shows up as c/zeb once source is mounted over c.
  tree.mkdir("source/zeb");
  std::string why;
  const auto mounted = dos_test::BindfsMount::make(tree / "source", tree / "c", why);
  if (!mounted) GTEST_SKIP() << why;
  tree.write("c/zeb/ZEB.CNF", "old");
  // Unnamed temporaries are requested on purpose: the file system cannot provide them, so the save
  // has to fall back to a named one by itself.
  auto recorder =
      std::make_shared<FailingOps>(FailingOps::kNone, 0, Temporaries::unnamed, kWriteChunk);
  ASSERT_EQ(replace_file(dos(recorder), "ZEB.CNF", "new", FileMode::secret), std::nullopt);
  const auto& calls = recorder->calls();
  // The index of the first write is looked up in a recorded run, so the test does not depend on
  // how many calls come before it.
  const auto first_write = std::find_if(
      calls.begin(), calls.end(), [](const dos_test::FileCall& c) { return c.call == "write"; });
  ASSERT_NE(first_write, calls.end());
  // The recorded save has already replaced the file, so the old bytes are put back before the
  // killed one.
  tree.write("c/zeb/ZEB.CNF", "old");

  const dos_test::ChildEnd end = dos_test::run_in_child([&] {
    const auto index = static_cast<std::size_t>(first_write - calls.begin());
    auto ops = std::make_shared<KillingOps>(index, Temporaries::unnamed, kWriteChunk);
    return replace_file(dos(ops), "ZEB.CNF", "new", FileMode::secret).value_or("saved");
  });
  ASSERT_TRUE(end.killed) << end.said;
  EXPECT_EQ(tree.read("c/zeb/ZEB.CNF"), "old");
  // Exactly one leftover proves that the fallback took place and that the cleanup below has
  // something to remove.
  ASSERT_EQ(hidden_names("c/zeb").size(), 1u);
  remove_stale_temporaries(dos(), "ZEB.CNF");
  EXPECT_EQ(hidden_names("c/zeb"), std::vector<std::string>{});
  EXPECT_EQ(tree.read("c/zeb/ZEB.CNF"), "old");
}

}  // namespace
}  // namespace platform::dos
