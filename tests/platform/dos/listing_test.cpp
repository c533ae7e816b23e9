/*
 * Checks which entries a DOS wildcard search finds in a folder and what each entry carries. The
 * pattern match is first tried alone on pairs of pattern and name. The fixture then fills a host
 * folder p with long names, dot names, folders, a FIFO and a dangling link, and lists it through a
 * Dos that has p as its current directory, so that aliases, attribute mask, order and sizes are
 * checked on real files.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <vector>

#include "platform/dos/dos.h"
#include "platform/dos/temp_tree.h"
#include "platform/dos/wildcard.h"

namespace platform::dos {
namespace {

TEST(Wildcard, MatchesAsDosMatches) {
  struct Case {
    const char* pattern;
    const char* name;
    bool matches;
  } cases[] = {
      {"*.", "SMITH", true},
      {"*.", "CONFIG.SM", false},
      {"*.", "SMITH~1", true},
      {"*", "SMITH", true},
      {"*", "CONFIG.SM", false},  // no dot: no extension
      {"*.*", "CONFIG.SM", true},
      {"*.*", "SMITH", true},
      {"*.SM", "CONFIG.SM", true},
      {"config.*", "CONFIG.SM", true},
      {"SMITH.*", "SMITH", true},
      {"?ONES", "JONES", true},
      {"S????", "SMITH", true},
      {"S????", "SMI", true},  // "?" matches the blanks it is filled with
      {"S???", "SMITH", false},
      {"SM*H", "SMITH", true},  // after "*" the name part is not compared
      {"*.S", "CONFIG.SM", false},
      {"*.S*", "CONFIG.SM", true},
      {"ABCDEFGHIJ", "ABCDEFGH", true},
      {"*.", ".AB", false},
      {"*.", ".", true},
      {"*.", "..", true},
      {"A.B.*", "A.B.C", true},  // the last dot splits a name
  };
  for (const Case& c : cases)
    EXPECT_EQ(matches_wildcard(c.pattern, c.name), c.matches) << c.pattern << " " << c.name;
}

class Listing : public ::testing::Test {
 protected:
  dos_test::TempTree tree;
  void SetUp() override {
    tree.write("p/smith", "123456789");
    tree.write("p/JONES", "12");
    tree.write("p/Config.Sm", "addr:3F8\n");
    tree.write("p/a.b.c", "");
    tree.write("p/.secret", "hidden");
    tree.write("p/smithjones", "");
    tree.mkdir("p/SubDir");
    tree.mkdir("p/.cache");
    ::mkfifo((tree / "p/pipe").c_str(), 0600);
    std::filesystem::create_symlink(tree / "p/nowhere", tree / "p/dangling");
  }
  // Built anew for each listing, with P as the current directory, so that a pattern without a
  // folder, or with C: alone, is looked up in p.
  Dos dos() const {
    DriveTable drives;
    drives.add('C', tree.root());
    return Dos(drives, 'C', "P", std::nullopt);
  }
  std::vector<std::string> names(std::string_view pattern, std::uint8_t mask) const {
    std::vector<std::string> out;
    for (const DirEntry& e : dos().list(pattern, mask)) out.push_back(e.name);
    return out;
  }
};

TEST_F(Listing, PatternsAndAttributeMask) {
  using V = std::vector<std::string>;
  // The names are compared in order: "." and ".." first, then the folders, then the files, each
  // group sorted by DOS name. The mask adds to the files and does not select: 0 still gives files,
  // kDirectory adds folders, and hidden and system add nothing here. A missing folder or drive, no
  // pattern or a refused character gives an empty list.
  struct Case {
    const char* pattern;
    std::uint8_t mask;
    V names;
  } cases[] = {
      // A dot name is an ordinary entry to DOS, listed by its alias; a FIFO is listed as a
      // file; a dangling link is not listed.
      {"C:\\P\\*.", 0, V{"JONES", "PIPE", "SECRET~1", "SMITH", "SMITHJ~1"}},
      {"*.", 0, V{"JONES", "PIPE", "SECRET~1", "SMITH", "SMITHJ~1"}},  // in the current directory
      {"C:*.", 0, V{"JONES", "PIPE", "SECRET~1", "SMITH", "SMITHJ~1"}},
      {"c:\\p\\*.", attr::kDirectory,
       V{".", "..", "CACHE~1", "SUBDIR", "JONES", "PIPE", "SECRET~1", "SMITH", "SMITHJ~1"}},
      {"C:\\P\\*.*", attr::kHidden | attr::kSystem,
       V{"A.B.C", "CONFIG.SM", "JONES", "PIPE", "SECRET~1", "SMITH", "SMITHJ~1"}},
      {"C:\\P\\*.SM", 0, V{"CONFIG.SM"}},
      {"C:\\P\\S????", 0, V{"SMITH"}},
      {"C:\\MISSING\\*.", 0, V{}},
      {"E:\\P\\*.", 0, V{}},
      {"C:\\P\\", 0, V{}},
      {"C:\\P\\A,*", 0, V{}},
  };
  for (const Case& c : cases) EXPECT_EQ(names(c.pattern, c.mask), c.names) << c.pattern;
}

TEST_F(Listing, EntriesCarrySizesAndAttributes) {
  const std::vector<DirEntry> entries = dos().list("C:\\P\\*.*", attr::kDirectory);
  // The reference points into entries, which must outlive it. A missing name is recorded as a
  // failure, and the first entry is returned so that the test can go on to its other checks.
  auto find = [&](const std::string& name) -> const DirEntry& {
    for (const DirEntry& e : entries)
      if (e.name == name) return e;
    ADD_FAILURE() << name;
    return entries.front();
  };
  EXPECT_EQ(find("SMITH").size, 9u);
  EXPECT_EQ(find("SMITH").attributes, attr::kArchive);
  EXPECT_EQ(find("SUBDIR").attributes, attr::kDirectory);
  EXPECT_EQ(find("SECRET~1").size, 6u);
  EXPECT_EQ(find("SECRET~1").attributes, attr::kArchive) << "no entry is hidden";
}

}  // namespace
}  // namespace platform::dos
