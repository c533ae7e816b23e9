#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

#include "params/fixture.h"
#include "params/param_file.h"
#include "params/update.h"

namespace params {
namespace {

namespace fs = std::filesystem;

// Makes every new file fail, as a read-only folder does for the owner.
class ReadOnlyFolder : public platform::dos::FileOps {
 public:
  int open_unnamed(int, unsigned) override {
    errno = EROFS;
    return -1;
  }
  int openat(int folder, const char* name, int flags, unsigned mode) override {
    if ((flags & O_CREAT) != 0) {
      errno = EROFS;
      return -1;
    }
    return FileOps::openat(folder, name, flags, mode);
  }
};

class WriteParamFiles : public ::testing::Test {
 protected:
  params_test::ZebFolder folder;
  ParamTable table;
  StatusWord status;
  void SetUp() override {
    find_param_value(table, key::kZebPath)->assign("C:\\ZEB");
    find_param_value(table, key::kPasswd)->assign("secret");
  }
};

TEST_F(WriteParamFiles, WritesBothFiles) {
  folder.write("zebrun.bxt", "rem start ZEB\r\ncd %1\r\nZEB %6 %7 %8\r\n");
  const WriteResult result = write_param_files(folder.dos(), table, status);
  EXPECT_TRUE(result.all_written());
  EXPECT_TRUE(result.warnings().empty());
  EXPECT_EQ(folder.read("ZEB.CNF"), format_param_file(table));
  EXPECT_EQ(folder.read("ZEBRUN.BAT"), "cd C:\\ZEB\r\nZEB 0\r\n");
  EXPECT_EQ(status.bits(), 0);
}

TEST_F(WriteParamFiles, EmptyTemplateGivesEmptyBatchFile) {
  folder.write("ZEBRUN.BXT", "");
  folder.write("ZEBRUN.BAT", "old");
  EXPECT_TRUE(write_param_files(folder.dos(), table, status).all_written());
  EXPECT_EQ(folder.read("ZEBRUN.BAT"), "");
  EXPECT_EQ(folder.read("ZEB.CNF"), format_param_file(table));
}

TEST_F(WriteParamFiles, MissingTemplateKeepsTheOldBatchFile) {
  folder.write("ZEBRUN.BAT", "old batch\r\n");
  const WriteResult result = write_param_files(folder.dos(), table, status);
  EXPECT_FALSE(result.all_written());
  EXPECT_TRUE(result.template_missing);
  EXPECT_FALSE(result.param_file_failure);
  EXPECT_EQ(folder.read("ZEB.CNF"), format_param_file(table)) << "ZEB.CNF is written all the same";
  EXPECT_EQ(folder.read("ZEBRUN.BAT"), "old batch\r\n");
  EXPECT_EQ(result.warnings(), std::vector<std::string>{std::string(kTemplateMissing)});
}

TEST_F(WriteParamFiles, ReadOnlyFolderKeepsBothOldFiles) {
  folder.write("ZEB.CNF", "old cnf");
  folder.write("ZEBRUN.BAT", "old bat");
  folder.write("ZEBRUN.BXT", "ZEB\r\n");
  const WriteResult result = write_param_files(folder.dos(std::make_shared<ReadOnlyFolder>()), table, status);
  EXPECT_FALSE(result.all_written());
  EXPECT_EQ(result.warnings(), (std::vector<std::string>{"ZEB.CNF could not be written: Read-only file system.",
                                                         "ZEBRUN.BAT could not be written: Read-only file system."}));
  EXPECT_EQ(folder.read("ZEB.CNF"), "old cnf");
  EXPECT_EQ(folder.read("ZEBRUN.BAT"), "old bat");
}

TEST_F(WriteParamFiles, ParamFileBeingAFolderIsReported) {
  folder.tree.mkdir("c/zeb/ZEB.CNF");
  folder.write("ZEBRUN.BXT", "ZEB\r\n");
  const WriteResult result = write_param_files(folder.dos(), table, status);
  EXPECT_EQ(result.warnings(), std::vector<std::string>{"ZEB.CNF could not be written: Is a directory."});
  EXPECT_EQ(folder.read("ZEBRUN.BAT"), "ZEB\r\n") << "the batch file is still generated";
}

TEST_F(WriteParamFiles, FullFileSystemKeepsTheOldFiles) {
  const fs::path zeb = folder.tree / "c/zeb";
  if (::mount("tmpfs", zeb.c_str(), "tmpfs", 0, "size=16k") != 0) GTEST_SKIP() << "cannot mount a small tmpfs here";
  folder.write("ZEB.CNF", "old cnf");
  folder.write("ZEBRUN.BAT", "old bat");
  // Four pages: the old files, the template and the new ZEB.CNF fit, the long batch file does not.
  std::string bxt;
  for (int i = 0; i < 200; ++i) bxt += "echo %1\r\n";
  folder.write("ZEBRUN.BXT", bxt);
  find_param_value(table, key::kZebPath)->assign("C:\\" + std::string(60, 'Z'));
  const WriteResult result = write_param_files(folder.dos(), table, status);
  const std::string cnf = folder.read("ZEB.CNF");
  const std::string bat = folder.read("ZEBRUN.BAT");
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(zeb)) names.push_back(e.path().filename().string());
  ::umount(zeb.c_str());
  EXPECT_FALSE(result.all_written());
  EXPECT_EQ(result.batch_file_failure, "No space left on device");
  EXPECT_EQ(cnf, format_param_file(table)) << "ZEB.CNF fits and is written";
  EXPECT_EQ(bat, "old bat");
  EXPECT_EQ(names.size(), 3u) << "no temporary file left";
}

TEST_F(WriteParamFiles, ModesOfTheParameterFile) {
  folder.write("ZEBRUN.BXT", "");
  ASSERT_TRUE(write_param_files(folder.dos(), table, status).all_written());
  EXPECT_EQ(folder.tree.mode("c/zeb/ZEB.CNF"), 0600u) << "new: owner only";
  EXPECT_EQ(folder.tree.mode("c/zeb/ZEBRUN.BAT"), 0666u & ~[] { mode_t m = ::umask(0); ::umask(m); return m; }());

  ::chmod((folder.tree / "c/zeb/ZEB.CNF").c_str(), 0644);
  ::chmod((folder.tree / "c/zeb/ZEBRUN.BAT").c_str(), 0755);
  ASSERT_TRUE(write_param_files(folder.dos(), table, status).all_written());
  EXPECT_EQ(folder.tree.mode("c/zeb/ZEB.CNF"), 0600u) << "replaced: group and others lose access";
  EXPECT_EQ(folder.tree.mode("c/zeb/ZEBRUN.BAT"), 0755u) << "the batch file keeps its mode";
}

TEST_F(WriteParamFiles, SymbolicLinkToTheParameterFileStays) {
  folder.write("ZEBRUN.BXT", "");
  folder.tree.write("store/zeb.cnf", "old");
  fs::create_symlink(folder.tree / "store/zeb.cnf", folder.tree / "c/zeb/ZEB.CNF");
  ASSERT_TRUE(write_param_files(folder.dos(), table, status).all_written());
  EXPECT_TRUE(fs::is_symlink(folder.tree / "c/zeb/ZEB.CNF"));
  EXPECT_EQ(folder.tree.read("store/zeb.cnf"), format_param_file(table));
}

}  // namespace
}  // namespace params
