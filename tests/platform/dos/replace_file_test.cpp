#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <cerrno>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/dos/replace_file.h"
#include "platform/dos/temp_tree.h"

namespace platform::dos {
namespace {

namespace fs = std::filesystem;

// Fails the call with the given index (0-based, over all calls), and records the
// names of the calls made.
class FailingOps : public FileOps {
 public:
  explicit FailingOps(std::size_t fail_at, int error = EIO) : fail_at_(fail_at), error_(error) {}
  std::vector<std::string> calls;

  int open(const char* path, int flags, unsigned mode) override {
    return fail("open") ? -1 : FileOps::open(path, flags, mode);
  }
  long write(int fd, const void* data, std::size_t n) override {
    // One byte at a time, so partial writes are exercised as well.
    return fail("write") ? -1 : FileOps::write(fd, data, n > 0 ? 1 : 0);
  }
  int fsync(int fd) override { return fail("fsync") ? -1 : FileOps::fsync(fd); }
  int close(int fd) override {
    const int r = FileOps::close(fd);  // the descriptor is gone even when close reports an error
    return fail("close") ? -1 : r;
  }
  int rename(const char* from, const char* to) override {
    return fail("rename") ? -1 : FileOps::rename(from, to);
  }
  int fchmod(int fd, unsigned mode) override { return fail("fchmod") ? -1 : FileOps::fchmod(fd, mode); }

  bool renamed_before_failure() const {
    for (std::size_t i = 0; i < calls.size() && i < fail_at_; ++i)
      if (calls[i] == "rename") return true;
    return false;
  }

 private:
  bool fail(const char* name) {
    calls.emplace_back(name);
    if (calls.size() - 1 != fail_at_) return false;
    errno = error_;
    return true;
  }
  std::size_t fail_at_;
  int error_;
};

class ReplaceFile : public ::testing::Test {
 protected:
  dos_test::TempTree tree;
  Dos dos(std::shared_ptr<FileOps> ops = nullptr) const {
    DriveTable drives;
    drives.add('C', tree / "c");
    return Dos(drives, 'C', "ZEB", std::nullopt, std::move(ops));
  }
  void SetUp() override { tree.mkdir("c/zeb"); }
  std::vector<std::string> folder_names(const std::string& rel) const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(tree / rel)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }
};

TEST_F(ReplaceFile, WritesNewAndReplacedFilesWhole) {
  const Dos d = dos();
  EXPECT_EQ(replace_file(d, "ZEB.CNF", "first\r\n", FileMode::secret), std::nullopt);
  EXPECT_EQ(tree.read("c/zeb/ZEB.CNF"), "first\r\n");
  tree.write("c/zeb/zebrun.bat", "a much longer old content\r\n");
  EXPECT_EQ(replace_file(d, "ZEBRUN.BAT", "new", FileMode::ordinary), std::nullopt);
  EXPECT_EQ(tree.read("c/zeb/zebrun.bat"), "new") << "the existing name is replaced, not a new one made";
  EXPECT_EQ(folder_names("c/zeb"), (std::vector<std::string>{"ZEB.CNF", "zebrun.bat"}));
}

TEST_F(ReplaceFile, ModesOfNewAndReplacedFiles) {
  const mode_t saved_mask = ::umask(022);
  struct Case {
    FileMode mode;
    int old_mode;  // -1: no old file
    unsigned expected;
  } cases[] = {
      {FileMode::secret, -1, 0600},    {FileMode::secret, 0644, 0600},   {FileMode::secret, 0666, 0600},
      {FileMode::secret, 0400, 0400},  {FileMode::secret, 0750, 0700},   {FileMode::ordinary, -1, 0644},
      {FileMode::ordinary, 0600, 0600}, {FileMode::ordinary, 0755, 0755}, {FileMode::ordinary, 0664, 0664},
  };
  for (const Case& c : cases) {
    fs::remove(tree / "c/zeb/F");
    if (c.old_mode >= 0) {
      tree.write("c/zeb/F", "old");
      ::chmod((tree / "c/zeb/F").c_str(), static_cast<mode_t>(c.old_mode));
    }
    EXPECT_EQ(replace_file(dos(), "F", "new", c.mode), std::nullopt);
    EXPECT_EQ(tree.mode("c/zeb/F"), c.expected) << std::oct << c.old_mode;
  }
  ::umask(saved_mask);
}

TEST_F(ReplaceFile, SymbolicLinkStaysAndItsTargetGetsTheBytes) {
  tree.write("elsewhere/real.cnf", "old");
  ::chmod((tree / "elsewhere/real.cnf").c_str(), 0644);
  fs::create_symlink("../../elsewhere/real.cnf", tree / "c/zeb/ZEB.CNF");
  fs::create_symlink(tree / "c/zeb/ZEB.CNF", tree / "c/zeb/CHAIN");  // a link to the link
  EXPECT_EQ(replace_file(dos(), "ZEB.CNF", "new", FileMode::secret), std::nullopt);
  EXPECT_TRUE(fs::is_symlink(tree / "c/zeb/ZEB.CNF"));
  EXPECT_EQ(tree.read("elsewhere/real.cnf"), "new");
  EXPECT_EQ(tree.mode("elsewhere/real.cnf"), 0600u);
  EXPECT_EQ(replace_file(dos(), "CHAIN", "newer", FileMode::secret), std::nullopt);
  EXPECT_TRUE(fs::is_symlink(tree / "c/zeb/CHAIN"));
  EXPECT_EQ(tree.read("elsewhere/real.cnf"), "newer");
  EXPECT_EQ(folder_names("elsewhere"), std::vector<std::string>{"real.cnf"});
}

TEST_F(ReplaceFile, RefusesWhatIsNoOrdinaryFile) {
  tree.mkdir("c/zeb/ZEB.CNF");
  fs::create_symlink("/dev/null", tree / "c/zeb/ZEBRUN.BAT");
  const Dos d = dos();
  EXPECT_EQ(replace_file(d, "ZEB.CNF", "x", FileMode::secret), "Is a directory");
  EXPECT_EQ(replace_file(d, "ZEBRUN.BAT", "x", FileMode::ordinary), "Not a regular file");
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  EXPECT_EQ(replace_file(d, "MISSING\\ZEB.CNF", "x", FileMode::secret), "No such file or directory");
  EXPECT_EQ(replace_file(d, "E:\\ZEB.CNF", "x", FileMode::secret), "Not a path on a mapped drive");
  EXPECT_EQ(folder_names("c/zeb"), (std::vector<std::string>{"ZEB.CNF", "ZEBRUN.BAT"}));
}

TEST_F(ReplaceFile, AFailureAtAnyCallKeepsTheOldBytesAndLeavesNoTemporary) {
  const std::string old_bytes = "old contents\r\n";
  const std::string new_bytes = "the new contents\r\n";
  bool reached_the_end = false;
  for (std::size_t n = 0; !reached_the_end; ++n) {
    ASSERT_LT(n, 200u) << "runaway";
    tree.write("c/zeb/ZEB.CNF", old_bytes);
    auto ops = std::make_shared<FailingOps>(n, ENOSPC);
    const auto result = replace_file(dos(ops), "ZEB.CNF", new_bytes, FileMode::secret);
    reached_the_end = n >= ops->calls.size();
    if (reached_the_end) {
      EXPECT_EQ(result, std::nullopt);
      EXPECT_EQ(tree.read("c/zeb/ZEB.CNF"), new_bytes);
    } else {
      EXPECT_EQ(result, "No space left on device") << "failing call " << n << ": " << ops->calls[n];
      EXPECT_EQ(tree.read("c/zeb/ZEB.CNF"), ops->renamed_before_failure() ? new_bytes : old_bytes)
          << "failing call " << n << ": " << ops->calls[n];
    }
    EXPECT_EQ(folder_names("c/zeb"), std::vector<std::string>{"ZEB.CNF"}) << "failing call " << n;
  }
}

// A real full file system where this test may mount one (root with CAP_SYS_ADMIN).
TEST_F(ReplaceFile, FullFileSystemKeepsTheOldBytes) {
  const fs::path mount_point = tree.mkdir("c/full");
  if (::mount("tmpfs", mount_point.c_str(), "tmpfs", 0, "size=16k") != 0) {
    GTEST_SKIP() << "cannot mount a small tmpfs here";
  }
  tree.write("c/full/ZEB.CNF", "old");
  DriveTable drives;
  drives.add('C', tree / "c");
  const Dos d(drives, 'C', "FULL", std::nullopt);
  const auto result = replace_file(d, "ZEB.CNF", std::string(64 * 1024, 'x'), FileMode::secret);
  const std::string after = tree.read("c/full/ZEB.CNF");
  const auto names = folder_names("c/full");
  ::umount(mount_point.c_str());
  EXPECT_EQ(result, "No space left on device");
  EXPECT_EQ(after, "old");
  EXPECT_EQ(names, std::vector<std::string>{"ZEB.CNF"});
}

}  // namespace
}  // namespace platform::dos
