// DOS paths resolved to host paths on real folders, name by name as DOS looks them up.
#include <gtest/gtest.h>

#include <set>

#include "platform/dos/dos.h"
#include "platform/dos/temp_tree.h"

namespace platform::dos {
namespace {

namespace fs = std::filesystem;

class ToHost : public ::testing::Test {
 protected:
  dos_test::TempTree tree;
  void SetUp() override {
    tree.write("c/Apps/Zeb/zeb.cnf", "x");
    tree.write("c/Apps/zebquotes/q.txt", "x");
    tree.write("c/ZEB FILES/a.txt", "x");
    tree.write("c/zeb.v2.x/b.txt", "x");
    tree.write("c/readme.text", "x");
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
      {"C:\\APPS\\ZEB\\ZEB.CNF",
       "c/Apps/Zeb/zeb.cnf"},  // 8.3 names in any case are upper case to DOS
      {"c:\\apps\\zeb\\Zeb.Cnf", "c/Apps/Zeb/zeb.cnf"},
      {"ZEB\\ZEB.CNF", "c/Apps/Zeb/zeb.cnf"},         // relative to the current directory
      {"ZEBQUO~1\\Q.TXT", "c/Apps/zebquotes/q.txt"},  // the alias DOS lists
      {"ZEBQUOTES\\Q.TXT", "c/Apps/ZEBQUOTE/Q.TXT"},  // the long name is cut to 8 and names nothing
      {"C:\\ZEBFIL~1\\A.TXT", "c/ZEB FILES/a.txt"},
      {"C:\\ZEB FILES\\A.TXT", "c/ZEBFILES/A.TXT"},  // DOS drops the blank
      {"C:\\ZEB~1.X\\B.TXT", "c/zeb.v2.x/b.txt"},
      {"C:\\README~1.TEX", "c/readme.text"},
      {"C:\\README.TEXT", "c/README.TEX"},
      {"ZEB.CNF", "c/Apps/ZEB.CNF"},  // a missing name stays as DOS wrote it
      {"new\\file.txt", "c/Apps/NEW/FILE.TXT"},
      {"C:ZEB", "c/Apps/Zeb"},                     // drive-relative
      {"\\APPS\\..\\APPS\\.\\ZEB", "c/Apps/Zeb"},  // rooted, with . and ..
      {"C:/apps/zeb/", "c/Apps/Zeb"},              // forward slashes
      {"..\\..\\..\\APPS", "c/Apps"},              // .. stops at the drive's root
      {"C:\\..\\..", "c"},
      {"", nullptr},  // DOS takes no empty name
      {"C:\\", "c"},
      {"D:PRODIGY\\CONFIG.SM", "d/Prodigy/Config.Sm"},  // D's current directory is its root
      {"d:\\prodigy\\config.sm", "d/Prodigy/Config.Sm"},
      {"E:\\X", nullptr},         // no such drive
      {"C:\\A:B", nullptr},       // characters DOS refuses
      {"C:\\ZEB.V2.X", nullptr},  // two dots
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

TEST_F(ToHost, RefusedPathsSayWhy) {
  const Dos d = dos();
  EXPECT_EQ(d.resolve("E:\\X").error(), "drive E: is not mapped");
  EXPECT_EQ(d.resolve("C:\\A,B").error(), "DOS refuses the character \",\" in names");
  EXPECT_EQ(d.resolve(std::string("C:\\A\0B", 6)).error(), "a NUL character");
}

TEST_F(ToHost, EveryListedNameLeadsToItsOwnEntry) {
  // Case pairs in both creation orders, long names, blanks and dots: each DOS name the
  // listing shows opens the entry it was listed for, and no two share one.
  for (const char* name :
       {"zeb.cnf", "ZEB.CNF", "Zeb.Cnf", "prodigy", "PRODIGY", "smithjones", "jo smith", ".smith",
        "ABCDEFGHIJ", "ABCDEFZ", "longname.text", "LongName.Txt"})
    tree.write("c/Apps/many/" + std::string(name), name);
  const Dos d = dos();
  std::set<fs::path> reached;
  const std::vector<DirEntry> listed = d.list("C:\\APPS\\MANY\\*.*", attr::kDirectory);
  for (const DirEntry& e : listed) {
    if (e.name == "." || e.name == "..") continue;
    const auto host = d.to_host("C:\\APPS\\MANY\\" + e.name);
    ASSERT_TRUE(host) << e.name;
    EXPECT_TRUE(fs::exists(*host)) << e.name;
    EXPECT_EQ(host->parent_path(), tree / "c/Apps/many") << e.name;
    reached.insert(*host);
  }
  EXPECT_EQ(reached.size(), 12u);
  EXPECT_EQ(listed.size(), 14u);
}

TEST_F(ToHost, TheCurrentDirectoryIsItsOwnHostFolder) {
  // Started in c/zeb beside c/ZEB: DOS names both, and relative paths stay in c/zeb.
  tree.mkdir("c/zeb");
  tree.mkdir("c/ZEB");
  DriveTable drives;
  drives.add('C', tree / "c");
  for (const char* folder : {"c/zeb", "c/ZEB"}) {
    const auto d = Dos::in_folder(drives, tree / folder, std::nullopt);
    ASSERT_TRUE(d) << d.error();
    EXPECT_EQ(d->to_host("ZEB.CNF"), fs::weakly_canonical(tree / folder) / "ZEB.CNF") << folder;
    EXPECT_EQ(d->to_host("."), fs::weakly_canonical(tree / folder)) << folder;
    EXPECT_EQ(d->to_host("C:\\" + d->current_directory('C')), fs::weakly_canonical(tree / folder))
        << folder;
  }
}

TEST_F(ToHost, DosPathOfHostFolders) {
  tree.mkdir("c/a=b");
  const Dos d = dos();
  EXPECT_EQ(d.dos_path_of(tree / "c/Apps/zebquotes").value(), "C:\\APPS\\ZEBQUO~1");
  EXPECT_EQ(d.dos_path_of(tree / "c").value(), "C:\\");
  EXPECT_EQ(d.dos_path_of(tree / "d/Prodigy/").value(), "D:\\PRODIGY");
  EXPECT_EQ(d.dos_path_of(tree / "c/a=b").error(),
            "DOS lists the folder \"a=b\" as \"A=B\", a name DOS cannot use (DOS refuses the "
            "character \"=\" "
            "in names)");
  EXPECT_EQ(d.dos_path_of(tree / "e").error(), "it lies on no drive");
  EXPECT_NE(d.dos_path_of(tree / "c/nosuch").error().find("there is no folder \"nosuch\""),
            std::string::npos);
}

TEST_F(ToHost, FileExistsForFilesOnly) {
  const Dos d = dos();
  EXPECT_TRUE(d.file_exists("ZEB\\ZEB.CNF"));
  EXPECT_FALSE(d.file_exists("ZEB"));
  EXPECT_FALSE(d.file_exists("MISSING"));
  EXPECT_FALSE(d.file_exists("E:\\ZEB.CNF"));
}

TEST_F(ToHost, ASearchReadsEachFolderOnce) {
  tree.write("c/Apps/Zeb/late.txt", "x");
  const Dos d = dos();
  {
    const Dos::Search search = d.search();
    EXPECT_TRUE(d.file_exists("ZEB\\LATE.TXT"));
    tree.write("c/Apps/Zeb/later.txt", "x");
    EXPECT_FALSE(d.file_exists("ZEB\\LATER.TXT")) << "the folder as read when the search began";
  }
  EXPECT_TRUE(d.file_exists("ZEB\\LATER.TXT")) << "read again once the search has ended";
}

TEST_F(ToHost, ASearchStopsWhenAsked) {
  for (int i = 0; i < 600; ++i) tree.write("c/big/file" + std::to_string(i), "");
  const Dos d = dos();
  int asked = 0;
  const Dos::Search search = d.search([&] { return ++asked >= 2; });
  EXPECT_THROW(d.list("C:\\BIG\\*.*", 0), Stopped);
  EXPECT_EQ(asked, 2);
}

}  // namespace
}  // namespace platform::dos
