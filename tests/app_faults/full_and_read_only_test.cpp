// Saves on real file systems that refuse them: a small tmpfs filled up, and a folder
// mounted read-only. Both need the right to mount; without it the tests skip.
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "app_faults/zeb_folder.h"
#include "platform/dos/temp_tree.h"

namespace app_faults {
namespace {

// A mount made by the test, taken away again when it ends.
class Mount {
 public:
  // nullopt and the reason when the system does not let us mount.
  static std::optional<Mount> make(const char* source, const fs::path& target, const char* type,
                                   unsigned long flags, const char* data, std::string& why) {
    if (::mount(source, target.c_str(), type, flags, data) != 0) {
      why = std::strerror(errno);
      return std::nullopt;
    }
    return Mount(target);
  }
  // A bind mount of `source` on `target` that refuses writes.
  static std::optional<Mount> read_only_bind(const fs::path& source, const fs::path& target,
                                             std::string& why) {
    std::optional<Mount> bound = make(source.c_str(), target, nullptr, MS_BIND, nullptr, why);
    if (bound &&
        ::mount(nullptr, target.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
      why = std::strerror(errno);
      return std::nullopt;  // the bind mount goes with `bound`
    }
    return bound;
  }
  Mount(Mount&& other) noexcept : target_(std::exchange(other.target_, {})) {}
  Mount& operator=(Mount&&) = delete;
  ~Mount() {
    if (!target_.empty()) ::umount2(target_.c_str(), MNT_DETACH);
  }

 private:
  explicit Mount(fs::path target) : target_(std::move(target)) {}
  fs::path target_;
};

// Writes into `path` until the file system has no room left; false if it never fills.
bool fill_up(const fs::path& path) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  const std::string block(1024, 'F');
  bool full = false;
  for (int i = 0; i < 1024 && !full; ++i)
    full = std::fwrite(block.data(), 1, block.size(), f) != block.size();
  full = (std::fflush(f) != 0) || full;
  std::fclose(f);
  return full;
}

// One warning for each file, in the order they are written, each naming the reason.
void expect_both_files_warned(const std::vector<std::string>& warnings, const std::string& reason) {
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_NE(warnings[0].find("ZEB.CNF could not be written: " + reason), std::string::npos)
      << warnings[0];
  EXPECT_NE(warnings[1].find("ZEBRUN.BAT could not be written: " + reason), std::string::npos)
      << warnings[1];
}

TEST(SaveOnARealFileSystem, FullDiskKeepsTheOldFilesAndTheSaveWorksOnceThereIsRoom) {
  dos_test::TempTree tree;
  const fs::path drive = tree.mkdir("c");
  std::string why;
  auto mounted = Mount::make("tmpfs", drive, "tmpfs", 0, "size=16k", why);
  if (!mounted) GTEST_SKIP() << "cannot mount a tmpfs: " << why;
  fs::create_directory(drive / "ZEB");
  lay_out_old_files(drive / "ZEB");
  const fs::path filler = drive / "FILLER";
  ASSERT_TRUE(fill_up(filler));

  HeadlessProgram run;
  std::vector<std::string> warnings;
  bool asked = false;
  auto& kb = run.keyboard;
  update_from_the_menu(run, warnings);
  kb.probe([&] {
    EXPECT_TRUE(kept(drive / "ZEB", "ZEB.CNF"));
    EXPECT_TRUE(kept(drive / "ZEB", "ZEBRUN.BAT"));
    EXPECT_EQ(names_in(drive / "ZEB"), kFolderNames);
    fs::remove(filler);  // the user makes room and leaves
  });
  kb.key('q');
  kb.probe([&] { asked = run.asks_to_save(); });
  kb.keys({'y', 'x'});
  ASSERT_TRUE(run.run(in_zeb_folder(drive, nullptr)));

  expect_both_files_warned(warnings, "No space left on device.");
  EXPECT_TRUE(asked);
  EXPECT_TRUE(saved(drive / "ZEB", "ZEB.CNF"));
  EXPECT_TRUE(saved(drive / "ZEB", "ZEBRUN.BAT"));
  EXPECT_EQ(names_in(drive / "ZEB"), kFolderNames);
}

TEST(SaveOnARealFileSystem, ReadOnlyFolderKeepsTheOldFilesAndTheExitAsksAgain) {
  dos_test::TempTree tree;
  const fs::path source = tree.mkdir("source");
  const fs::path drive = tree.mkdir("c");
  fs::create_directory(source / "ZEB");
  lay_out_old_files(source / "ZEB");
  std::string why;
  const auto mounted = Mount::read_only_bind(source, drive, why);
  if (!mounted) GTEST_SKIP() << "cannot mount a folder read-only: " << why;

  HeadlessProgram run;
  std::vector<std::string> warnings;
  bool asked = false;
  auto& kb = run.keyboard;
  update_from_the_menu(run, warnings);
  kb.key('q');
  kb.probe([&] { asked = run.asks_to_save(); });
  kb.key('n');
  ASSERT_TRUE(run.run(in_zeb_folder(drive, nullptr)));

  expect_both_files_warned(warnings, "Read-only file system.");
  EXPECT_TRUE(asked);
  EXPECT_TRUE(kept(source / "ZEB", "ZEB.CNF"));
  EXPECT_TRUE(kept(source / "ZEB", "ZEBRUN.BAT"));
  EXPECT_EQ(names_in(source / "ZEB"), kFolderNames);
}

}  // namespace
}  // namespace app_faults
