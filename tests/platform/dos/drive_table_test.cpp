#include <gtest/gtest.h>

#include "platform/dos/dos.h"
#include "platform/dos/temp_tree.h"

namespace platform::dos {
namespace {

TEST(DriveTable, ParsesLettersAndFolders) {
  std::string error;
  auto table = DriveTable::parse("C=/srv/dos/c;d=/mnt/d/;", error);
  ASSERT_TRUE(table) << error;
  ASSERT_NE(table->root('C'), nullptr);
  EXPECT_EQ(*table->root('c'), "/srv/dos/c");
  ASSERT_NE(table->root('D'), nullptr);
  EXPECT_EQ(*table->root('D'), "/mnt/d");
  EXPECT_EQ(table->root('E'), nullptr);
}

TEST(DriveTable, RefusesMalformedSettings) {
  for (const char* setting : {"", ";", "C", "C=", "C=relative/dir", "1=/x", "CC=/x", "C=/a;c=/b"}) {
    std::string error;
    EXPECT_FALSE(DriveTable::parse(setting, error)) << setting;
    EXPECT_FALSE(error.empty()) << setting;
  }
}

TEST(DriveTable, StandardTableIsCAtTheRoot) {
  const DriveTable table = DriveTable::standard();
  ASSERT_NE(table.root('C'), nullptr);
  EXPECT_EQ(*table.root('C'), "/");
  EXPECT_EQ(table.drive_of("/home/user"), 'C');
}

TEST(DriveTable, DriveOfTakesTheDeepestFolder) {
  std::string error;
  auto table = DriveTable::parse("C=/t;D=/t/d;E=/u", error);
  ASSERT_TRUE(table);
  struct Case {
    const char* host;
    char drive;
  } cases[] = {{"/t", 'C'},     {"/t/x/y", 'C'}, {"/t/d", 'D'},   {"/t/d/", 'D'},
               {"/t/d/x", 'D'}, {"/t/dd", 'C'},  {"/u/../t/d", 'D'}, {"/v", 0}, {"/", 0}};
  for (const Case& c : cases) EXPECT_EQ(table->drive_of(c.host), c.drive) << c.host;
}

class FromHost : public ::testing::Test {
 protected:
  dos_test::TempTree tree;
  std::string drives() const {
    return "C=" + (tree / "c").string() + ";D=" + (tree / "c/deep").string();
  }
  void SetUp() override {
    tree.mkdir("c/Apps/Zeb");
    tree.mkdir("c/deep/bin");
    tree.mkdir("off");
  }
};

TEST_F(FromHost, CurrentDriveAndDirectoryFollowTheWorkingDirectory) {
  struct Case {
    const char* cwd;
    char drive;
    const char* dir;
  } cases[] = {{"c", 'C', ""}, {"c/Apps/Zeb", 'C', "APPS\\ZEB"}, {"c/deep", 'D', ""}, {"c/deep/bin", 'D', "BIN"}};
  for (const Case& c : cases) {
    std::string error;
    auto dos = Dos::from_host(drives().c_str(), tree / c.cwd, nullptr, error);
    ASSERT_TRUE(dos) << c.cwd << ": " << error;
    EXPECT_EQ(dos->current_drive(), c.drive) << c.cwd;
    EXPECT_EQ(dos->current_directory(c.drive), c.dir) << c.cwd;
    EXPECT_EQ(dos->current_directory(c.drive == 'C' ? 'D' : 'C'), "") << "other drive is at its root";
    EXPECT_FALSE(dos->path_variable()) << "no host PATH, no DOS PATH";
  }
}

TEST_F(FromHost, WorkingDirectoryOnNoDriveIsAnError) {
  std::string error;
  EXPECT_FALSE(Dos::from_host(drives().c_str(), tree / "off", nullptr, error));
  EXPECT_NE(error.find("no drive"), std::string::npos) << error;
}

TEST_F(FromHost, MalformedSettingIsAnError) {
  std::string error;
  EXPECT_FALSE(Dos::from_host("C:/x", tree / "c", nullptr, error));
  EXPECT_FALSE(error.empty());
}

TEST_F(FromHost, HostPathBecomesTheDosPathOfFoldersOnDrives) {
  struct Case {
    std::string host_path;
    std::optional<std::string> dos_path;
  } cases[] = {
      {(tree / "c/Apps").string() + ":" + (tree / "off").string() + "::relative:" + (tree / "c/deep/bin").string(),
       "C:\\APPS;D:\\BIN"},
      {(tree / "c").string(), "C:\\"},
      {(tree / "off").string(), std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    std::string error;
    auto dos = Dos::from_host(drives().c_str(), tree / "c", c.host_path.c_str(), error);
    ASSERT_TRUE(dos) << error;
    EXPECT_EQ(dos->path_variable(), c.dos_path) << c.host_path;
  }
}

}  // namespace
}  // namespace platform::dos
