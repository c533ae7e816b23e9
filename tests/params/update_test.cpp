#include "params/update.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "platform/dos/replace_file.h"
#include "platform/dos/zeb_drive.h"
#include "support/case_names.h"
#include "support/golden.h"

namespace params {
namespace {

namespace fs = std::filesystem;
using testing_support::golden;
using testing_support::matches_golden;

// A golden case of the update is a folder below tests/params/golden: `values` holds the
// values entered over the built-in table, one "KEY = value" a line; ZEBRUN.BXT is the
// template; ZEB.CNF and ZEBRUN.BAT are what the update must write.
std::string case_file(std::string_view name, std::string_view file) {
  return "params/golden/" + std::string(name) + "/" + std::string(file);
}

void enter_values(ParamTable& table, std::string_view case_name) {
  const std::string values = golden(case_file(case_name, "values"));
  for (std::size_t from = 0; from < values.size();) {
    const std::size_t lf = values.find('\n', from);
    const std::string line = values.substr(from, lf - from);
    from = lf == std::string::npos ? values.size() : lf + 1;
    const std::size_t eq = line.find(" = ");
    ASSERT_NE(eq, std::string::npos) << line;
    auto value = find_param_value(table, line.substr(0, eq));
    ASSERT_TRUE(value) << line;
    value->assign(line.substr(eq + 3));
  }
}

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

// The table of most tests: C:\ZEB and a password entered.
constexpr std::string_view kTable = "path_and_password";

class WriteParamFiles : public ::testing::Test {
 protected:
  dos_test::ZebDrive folder;
  ParamTable table;
  StatusWord status;
  void SetUp() override { enter_values(table, kTable); }
};

class GoldenUpdate : public ::testing::TestWithParam<std::string> {};

TEST_P(GoldenUpdate, WritesBothFilesOfTheCase) {
  dos_test::ZebDrive folder;
  // Found whatever the case of its name, as DOS finds it.
  folder.write("zebrun.bxt", golden(case_file(GetParam(), "ZEBRUN.BXT")));
  ParamTable table;
  enter_values(table, GetParam());
  StatusWord status;
  const WriteResult result = write_param_files(folder.dos(), table, status);
  EXPECT_TRUE(result.saved());
  EXPECT_TRUE(result.warnings().empty());
  EXPECT_TRUE(matches_golden(folder.read("ZEB.CNF"), case_file(GetParam(), "ZEB.CNF")));
  EXPECT_TRUE(matches_golden(folder.read("ZEBRUN.BAT"), case_file(GetParam(), "ZEBRUN.BAT")));
  EXPECT_EQ(status.bits(), 0);
}

// percent_signs: DOS turns "%%" back into "%", so the values of %1 to %7 reach it as they
// stand with each "%" doubled, while %8 is a command the user wrote for DOS itself; ZEB.CNF
// names the files as they are.
INSTANTIATE_TEST_SUITE_P(Cases, GoldenUpdate,
                         ::testing::Values("path_and_password", "percent_signs", "long_zeb_path"),
                         [](const ::testing::TestParamInfo<std::string>& p) { return p.param; });

TEST_F(WriteParamFiles, EmptyTemplateGivesEmptyBatchFile) {
  folder.write("ZEBRUN.BXT", "");
  folder.write("ZEBRUN.BAT", "old");
  EXPECT_TRUE(write_param_files(folder.dos(), table, status).saved());
  EXPECT_EQ(folder.read("ZEBRUN.BAT"), "");
  EXPECT_TRUE(matches_golden(folder.read("ZEB.CNF"), case_file(kTable, "ZEB.CNF")));
}

// A missing template is no failed save: ZEB.CNF holds the table, so its state counts
// as saved, and the warning says what happened to ZEBRUN.BAT.
TEST_F(WriteParamFiles, MissingTemplateStillSavesTheParameterFile) {
  for (const bool old_batch : {true, false}) {
    dos_test::ZebDrive f;
    if (old_batch) f.write("ZEBRUN.BAT", "old batch\r\n");
    const WriteResult result = write_param_files(f.dos(), table, status);
    EXPECT_TRUE(result.saved()) << old_batch;
    EXPECT_TRUE(result.template_missing) << old_batch;
    EXPECT_TRUE(matches_golden(f.read("ZEB.CNF"), case_file(kTable, "ZEB.CNF")))
        << "ZEB.CNF is written all the same";
    EXPECT_EQ(fs::exists(f.tree / "c/zeb/ZEBRUN.BAT"), old_batch);
    if (old_batch) {
      EXPECT_EQ(f.read("ZEBRUN.BAT"), "old batch\r\n");
    }
    EXPECT_EQ(
        result.warnings(),
        std::vector<std::string>{old_batch ? "ZEBRUN.BXT could not be opened.  ZEBRUN.BAT was not "
                                             "generated; the old one is kept."
                                           : "ZEBRUN.BXT could not be opened.  ZEBRUN.BAT was not "
                                             "generated."});
  }
}

// DOS hands a program at most 126 characters after its name; the files are written
// all the same, and the warning gives the length and the limit.
TEST_F(WriteParamFiles, CommandLineLongerThanDosPassesIsWarnedAbout) {
  const std::string v35 = std::string(35, 'V');
  folder.write("ZEBRUN.BXT", "@echo off\r\nZEB %3 %4 %5 %7\r\n");
  find_param_value(table, key::kLogon)->assign("PRODIGY");
  struct Case {
    std::string infile;
    std::optional<std::size_t> tail;  // when warned about
  } cases[] = {
      {std::string(17, 'I'), std::nullopt},  // " " + 17, then three times " " + 35: 126
      {std::string(18, 'I'), 127},
      {std::string(35, 'I'), 144},
  };
  for (const Case& c : cases) {
    find_param_value(table, key::kInfile)->assign(c.infile);
    find_param_value(table, key::kOutfile)->assign(v35);
    find_param_value(table, key::kNewfile)->assign(v35);
    find_param_value(table, key::kNickname)->assign(v35);
    const WriteResult result = write_param_files(folder.dos(), table, status);
    EXPECT_TRUE(result.saved());
    EXPECT_EQ(folder.read("ZEBRUN.BAT"),
              "@echo off\r\nZEB " + c.infile + " " + v35 + " " + v35 + " " + v35 + "\r\n");
    if (!c.tail) {
      EXPECT_TRUE(result.warnings().empty()) << c.infile.size();
      continue;
    }
    EXPECT_EQ(
        result.warnings(),
        std::vector<std::string>{"ZEBRUN.BAT passes " + std::to_string(*c.tail) +
                                 " characters to ZEB; DOS passes only 126 and drops the rest."});
  }
}

// A line that would not come back into its slot at the next start (longer than 78
// characters, or holding a line end) is cut to what would, and named.
TEST_F(WriteParamFiles, LinesThatWouldNotReadBackAreCutAndNamed) {
  folder.write("ZEBRUN.BXT", "");
  table.set_line(4, "NICKNAME = " + std::string(70, 'N'));  // 81 characters
  find_param_value(table, key::kProgramCall)->assign("RUN\nTWO");
  table.set_line(12, std::string(79, 'x'));
  const WriteResult result = write_param_files(folder.dos(), table, status);
  EXPECT_TRUE(result.saved());
  EXPECT_EQ(result.warnings(),
            std::vector<std::string>{"ZEB.CNF lines 5, 13 and 15 could not be saved "
                                     "whole: cut to what the next start reads back."});
  EXPECT_EQ(table.line(4), "NICKNAME = " + std::string(67, 'N'))
      << "the table holds what was written";
  EXPECT_EQ(table.line(12), std::string(78, 'x'));
  EXPECT_EQ(table.line(14), "PROGRAM_CALL = RUN");
  EXPECT_TRUE(matches_golden(folder.read("ZEB.CNF"), "params/golden/lines_cut/ZEB.CNF"));
}

// Asked to stop while ZEBRUN.BAT is made (a typed Ctrl-C): the old batch file stays,
// no temporary is left, and the changes still count as unsaved.
TEST_F(WriteParamFiles, StoppedUpdateKeepsTheOldBatchFile) {
  folder.write("ZEBRUN.BAT", "old bat");
  std::string bxt;
  for (int i = 0; i < 5000; ++i) bxt += "echo %1\r\n";
  folder.write("ZEBRUN.BXT", bxt);
  int asked = 0;
  const WriteResult result =
      write_param_files(folder.dos(), table, status, [&] { return ++asked == 3; });
  EXPECT_EQ(asked, 3) << "asked every so often, and not again once it said stop";
  EXPECT_FALSE(result.saved());
  EXPECT_TRUE(result.stopped);
  EXPECT_EQ(result.warnings(),
            std::vector<std::string>{"Ctrl-C stopped the update.  ZEBRUN.BAT was not "
                                     "generated; the old one is kept."});
  EXPECT_EQ(folder.read("ZEBRUN.BAT"), "old bat");
  EXPECT_TRUE(matches_golden(folder.read("ZEB.CNF"), case_file(kTable, "ZEB.CNF")));
  std::size_t names = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder.tree / "c/zeb")) ++names;
  EXPECT_EQ(names, 3u) << "no temporary file left";
  EXPECT_EQ(status.bits(), 0);
}

// Records the largest write: a batch file streamed from the template reaches the disk
// in bounded writes, never as one block of its whole size.
class WriteSizes : public platform::dos::FileOps {
 public:
  long write(int fd, const void* data, std::size_t n) override {
    largest = std::max(largest, n);
    return FileOps::write(fd, data, n);
  }
  std::size_t largest = 0;
};

TEST_F(WriteParamFiles, LargeTemplateIsStreamedInBoundedWrites) {
  const std::string line = "ZEB %3 %4 " + std::string(60, 'x') + "\r\n";
  std::string bxt;
  while (bxt.size() < 4 * 1024 * 1024) bxt += line;
  folder.write("ZEBRUN.BXT", bxt);
  auto sizes = std::make_shared<WriteSizes>();
  ASSERT_TRUE(write_param_files(folder.dos(sizes), table, status).saved());
  const std::string bat = folder.read("ZEBRUN.BAT");
  EXPECT_EQ(bat.size(), bxt.size() / line.size() * (line.size() + 9))
      << "ZEB.IN ZEB.OUT in every line";
  EXPECT_LE(sizes->largest, 128u * 1024);
}

TEST_F(WriteParamFiles, ReadOnlyFolderKeepsBothOldFiles) {
  folder.write("ZEB.CNF", "old cnf");
  folder.write("ZEBRUN.BAT", "old bat");
  folder.write("ZEBRUN.BXT", "ZEB\r\n");
  const WriteResult result =
      write_param_files(folder.dos(std::make_shared<ReadOnlyFolder>()), table, status);
  EXPECT_FALSE(result.saved());
  EXPECT_EQ(result.warnings(),
            (std::vector<std::string>{"ZEB.CNF could not be written: Read-only file system.",
                                      "ZEBRUN.BAT could not be written: Read-only file system."}));
  EXPECT_EQ(folder.read("ZEB.CNF"), "old cnf");
  EXPECT_EQ(folder.read("ZEBRUN.BAT"), "old bat");
}

TEST_F(WriteParamFiles, ParamFileBeingAFolderIsReported) {
  folder.tree.mkdir("c/zeb/ZEB.CNF");
  folder.write("ZEBRUN.BXT", "ZEB\r\n");
  const WriteResult result = write_param_files(folder.dos(), table, status);
  EXPECT_EQ(result.warnings(),
            std::vector<std::string>{"ZEB.CNF could not be written: Is a directory."});
  EXPECT_EQ(folder.read("ZEBRUN.BAT"), "ZEB\r\n") << "the batch file is still generated";
}

TEST_F(WriteParamFiles, FullFileSystemKeepsTheOldFiles) {
  const fs::path zeb = folder.tree / "c/zeb";
  if (::mount("tmpfs", zeb.c_str(), "tmpfs", 0, "size=16k") != 0)
    GTEST_SKIP() << "cannot mount a small tmpfs here";
  folder.write("ZEB.CNF", "old cnf");
  folder.write("ZEBRUN.BAT", "old bat");
  // Four pages: the old files, the template and the new ZEB.CNF fit, the long batch file does not.
  std::string bxt;
  for (int i = 0; i < 200; ++i) bxt += "echo %1\r\n";
  folder.write("ZEBRUN.BXT", bxt);
  table = ParamTable();
  enter_values(table, "long_zeb_path");
  const WriteResult result = write_param_files(folder.dos(), table, status);
  const std::string cnf = folder.read("ZEB.CNF");
  const std::string bat = folder.read("ZEBRUN.BAT");
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(zeb)) names.push_back(e.path().filename().string());
  ::umount(zeb.c_str());
  EXPECT_FALSE(result.saved());
  EXPECT_EQ(result.batch_file_failure, "No space left on device");
  EXPECT_TRUE(matches_golden(cnf, case_file("long_zeb_path", "ZEB.CNF")))
      << "ZEB.CNF fits and is written";
  EXPECT_EQ(bat, "old bat");
  EXPECT_EQ(names.size(), 3u) << "no temporary file left";
}

TEST_F(WriteParamFiles, ModesOfTheParameterFile) {
  folder.write("ZEBRUN.BXT", "");
  ASSERT_TRUE(write_param_files(folder.dos(), table, status).saved());
  EXPECT_EQ(folder.tree.mode("c/zeb/ZEB.CNF"), 0600u) << "new: owner only";
  EXPECT_EQ(
      folder.tree.mode("c/zeb/ZEBRUN.BAT"), 0666u & ~[] {
        mode_t m = ::umask(0);
        ::umask(m);
        return m;
      }());

  ::chmod((folder.tree / "c/zeb/ZEB.CNF").c_str(), 0644);
  ::chmod((folder.tree / "c/zeb/ZEBRUN.BAT").c_str(), 0755);
  ASSERT_TRUE(write_param_files(folder.dos(), table, status).saved());
  EXPECT_EQ(folder.tree.mode("c/zeb/ZEB.CNF"), 0600u) << "replaced: group and others lose access";
  EXPECT_EQ(folder.tree.mode("c/zeb/ZEBRUN.BAT"), 0755u) << "the batch file keeps its mode";
}

TEST_F(WriteParamFiles, SymbolicLinkToTheParameterFileStays) {
  folder.write("ZEBRUN.BXT", "");
  folder.tree.write("store/zeb.cnf", "old");
  fs::create_symlink(folder.tree / "store/zeb.cnf", folder.tree / "c/zeb/ZEB.CNF");
  ASSERT_TRUE(write_param_files(folder.dos(), table, status).saved());
  EXPECT_TRUE(fs::is_symlink(folder.tree / "c/zeb/ZEB.CNF"));
  EXPECT_TRUE(matches_golden(folder.tree.read("store/zeb.cnf"), case_file(kTable, "ZEB.CNF")));
}

}  // namespace
}  // namespace params
