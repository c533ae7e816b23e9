#include <gtest/gtest.h>

#include "platform/dos/dos.h"
#include "platform/dos/temp_tree.h"

namespace platform::dos {
namespace {

class ToHost : public ::testing::Test {
 protected:
  dos_test::TempTree tree;
  void SetUp() override {
    tree.write("c/Apps/Zeb/zeb.cnf", "x");
    tree.write("d/Prodigy/Config.Sm", "x");
  }
  Dos dos() const {
    DriveTable drives;
    drives.add('C', tree / "c");
    drives.add('D', tree / "d");
    return Dos(drives, 'C', "APPS", std::nullopt);
  }
};

TEST_F(ToHost, MapsDosPathsOntoTheDriveFolders) {
  const Dos d = dos();
  struct Case {
    const char* dos_path;
    const char* host;  // below the tree; nullptr when the path has no host path
  } cases[] = {
      {"C:\\APPS\\ZEB\\ZEB.CNF", "c/Apps/Zeb/zeb.cnf"},  // existing names matched without case
      {"c:\\apps\\zeb\\Zeb.Cnf", "c/Apps/Zeb/zeb.cnf"},
      {"ZEB\\ZEB.CNF", "c/Apps/Zeb/zeb.cnf"},           // relative to the current directory
      {"ZEB.CNF", "c/Apps/ZEB.CNF"},                    // a missing name takes upper case
      {"new\\file.txt", "c/Apps/NEW/FILE.TXT"},
      {"C:ZEB", "c/Apps/Zeb"},                          // drive-relative
      {"\\APPS\\..\\APPS\\.\\ZEB", "c/Apps/Zeb"},       // rooted, with . and ..
      {"C:/apps/zeb/", "c/Apps/Zeb"},                   // forward slashes
      {"..\\..\\..\\APPS", "c/Apps"},                   // .. stops at the drive's root
      {"C:\\..\\..", "c"},
      {"", "c/Apps"},
      {"C:\\", "c"},
      {"D:PRODIGY\\CONFIG.SM", "d/Prodigy/Config.Sm"},  // D's current directory is its root
      {"d:\\prodigy\\config.sm", "d/Prodigy/Config.Sm"},
      {"E:\\X", nullptr},                               // no such drive
      {"C:\\A:B", nullptr},
      {"1:\\X", nullptr},
  };
  for (const Case& c : cases) {
    const auto host = d.to_host(c.dos_path);
    if (c.host == nullptr) {
      EXPECT_FALSE(host) << c.dos_path;
    } else {
      ASSERT_TRUE(host) << c.dos_path;
      EXPECT_EQ(*host, tree / c.host) << c.dos_path;
    }
  }
}

TEST_F(ToHost, PathWithNulByteIsInvalid) {
  EXPECT_FALSE(dos().to_host(std::string("C:\\A\0B", 6)));
}

TEST_F(ToHost, ExactNameWinsOverOneDifferingInCase) {
  tree.write("c/Apps/readme", "lower");
  tree.write("c/Apps/README", "upper");
  tree.write("c/Apps/ReadMe", "mixed");
  const Dos d = dos();
  EXPECT_EQ(*d.to_host("ReadMe"), tree / "c/Apps/ReadMe");
  EXPECT_EQ(*d.to_host("README"), tree / "c/Apps/README");
  // No exact match: the first in name order, so the choice never depends on the folder.
  EXPECT_EQ(*d.to_host("readMe"), tree / "c/Apps/README");
}

TEST_F(ToHost, FileExistsForFilesOnly) {
  const Dos d = dos();
  EXPECT_TRUE(d.file_exists("ZEB\\ZEB.CNF"));
  EXPECT_FALSE(d.file_exists("ZEB"));
  EXPECT_FALSE(d.file_exists("MISSING"));
  EXPECT_FALSE(d.file_exists("E:\\ZEB.CNF"));
}

}  // namespace
}  // namespace platform::dos
