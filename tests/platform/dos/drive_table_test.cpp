/*
 * Checks the table that ties drive letters to host folders. A setting such as "C=/a;D=/b" is first
 * parsed as text alone, then check_folders looks at the disk, and root and drive_of answer lookups
 * in the two directions. Mistakes come back as messages that name the entry or drive at fault.
 */
#include "platform/dos/drive_table.h"

#include <gtest/gtest.h>

#include "platform/dos/temp_tree.h"

namespace platform::dos {
namespace {

TEST(DriveTable, ParsesLettersAndFolders) {
  // The small "d", the slash after /mnt/d and the last ";" are all accepted: the letter is stored
  // as D, the slash is dropped, and the empty entry at the end is ignored.
  auto table = DriveTable::parse("C=/srv/dos/c;d=/mnt/d/;");
  ASSERT_TRUE(table) << table.error();
  ASSERT_NE(table->root('C'), nullptr);
  EXPECT_EQ(*table->root('c'), "/srv/dos/c");
  ASSERT_NE(table->root('D'), nullptr);
  EXPECT_EQ(*table->root('D'), "/mnt/d");
  EXPECT_EQ(table->root('E'), nullptr);
}

TEST(DriveTable, MistakesNameTheEntry) {
  struct Case {
    const char* setting;
    const char* message;  // a part of the message
  } cases[] = {
      {"", "names no drive"},
      {";", "names no drive"},
      {"C", "\"C\" is not a drive letter, \"=\" and a folder"},
      {"C=", "\"C=\" is not a drive letter"},
      {"1=/x", "\"1=/x\" is not a drive letter"},
      {"CC=/x", "\"CC=/x\" is not"},
      {"C=relative/dir", "the folder of drive C, \"relative/dir\", is relative"},
      {"C=/a;c=/b", "drive C is given twice"},
      {"C=/srv/c:D=/srv/d",
       "\"C=/srv/c:D=/srv/d\" separates drives with \":\"; separate them with \";\""},
      {"X\x1b]2T\a", "\"X\\x1B]2T\\x07\" is not"},  // shown escaped
  };
  for (const Case& c : cases) {
    const auto table = DriveTable::parse(c.setting);
    ASSERT_FALSE(table) << c.setting;
    EXPECT_NE(table.error().find(c.message), std::string::npos)
        << c.setting << ": " << table.error();
    EXPECT_EQ(table.error().find("virozaz:"), std::string::npos) << "main prints the prefix";
  }
}

// Parsing succeeds for each of these settings, even with a folder missing, so a caller that needs
// the folders has to call check_folders too.
TEST(DriveTable, FoldersThatAreNotThere) {
  dos_test::TempTree tree;
  tree.write("file", "x");
  tree.mkdir("c");
  struct Case {
    std::string setting;
    std::string message;
  } cases[] = {
      {"C=" + (tree / "c").string(), ""},
      {"C=" + (tree / "c").string() + ";D=" + (tree / "missing").string(),
       "the folder of drive D, " + (tree / "missing").string() + ", does not exist"},
      {"E=" + (tree / "file").string(),
       "the folder of drive E, " + (tree / "file").string() + ", is not a folder"},
  };
  for (const Case& c : cases) {
    const auto table = DriveTable::parse(c.setting);
    ASSERT_TRUE(table) << c.setting;
    const auto there = table->check_folders();
    // An empty message stands for a table whose folders are all there.
    if (c.message.empty()) {
      EXPECT_TRUE(there) << c.setting;
    } else {
      ASSERT_FALSE(there) << c.setting;
      EXPECT_EQ(there.error(), c.message);
    }
  }
}

TEST(DriveTable, StandardTableIsCAtTheRoot) {
  // With C at "/", an absolute host path such as /home/user has a drive without any setting.
  const DriveTable table = DriveTable::standard();
  ASSERT_NE(table.root('C'), nullptr);
  EXPECT_EQ(*table.root('C'), "/");
  EXPECT_EQ(table.drive_of("/home/user"), 'C');
}

TEST(DriveTable, DriveOfTakesTheDeepestFolder) {
  // D lies inside C, so /t/d/x matches both and the deeper folder wins. Whole names are compared:
  // /t/dd belongs to C although its text begins with /t/d. Dots are resolved first, which makes
  // /t/d/.. the folder /t on C. A path under no drive gives 0.
  auto table = DriveTable::parse("C=/t;D=/t/d;E=/u");
  ASSERT_TRUE(table);
  struct Case {
    const char* host;
    char drive;
  } cases[] = {{"/t", 'C'},      {"/t/x/y", 'C'},    {"/t/d", 'D'}, {"/t/d/", 'D'}, {"/t/d/x", 'D'},
               {"/t/dd", 'C'},   {"/u/../t/d", 'D'}, {"/v", 0},     {"/", 0},       {"/t/./d", 'D'},
               {"/t//d/x", 'D'}, {"/t/d/..", 'C'},   {"/tt", 0}};
  for (const Case& c : cases) EXPECT_EQ(table->drive_of(c.host), c.drive) << c.host;
}

}  // namespace
}  // namespace platform::dos
