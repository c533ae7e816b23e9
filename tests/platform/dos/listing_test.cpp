#include <gtest/gtest.h>
#include <sys/stat.h>

#include <vector>

#include "platform/dos/dos.h"
#include "platform/dos/temp_tree.h"

namespace platform::dos {
namespace {

class Listing : public ::testing::Test {
 protected:
  dos_test::TempTree tree;
  void SetUp() override {
    tree.write("p/smith", "123456789");
    tree.write("p/JONES", "12");
    tree.write("p/Config.Sm", "addr:3F8\n");
    tree.write("p/a.b.c", "");
    tree.write("p/.secret", "hidden");
    tree.mkdir("p/SubDir");
    tree.mkdir("p/.cache");
    ::mkfifo((tree / "p/pipe").c_str(), 0600);
  }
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

TEST_F(Listing, WildcardsAndAttributeMask) {
  using V = std::vector<std::string>;
  struct Case {
    const char* pattern;
    std::uint8_t mask;
    V names;
  } cases[] = {
      {"C:\\P\\*.", 0, V{"JONES", "SMITH"}},
      {"*.", 0, V{"JONES", "SMITH"}},  // in the current directory
      {"C:*.", 0, V{"JONES", "SMITH"}},
      {"c:\\p\\*.", attr::kDirectory, V{"JONES", "SMITH", "SUBDIR"}},
      // A host dot name is hidden, and to DOS it is all extension.
      {"C:\\P\\*", attr::kHidden, V{".SECRET", "A.B.C", "CONFIG.SM", "JONES", "SMITH"}},
      {"C:\\P\\*", attr::kHidden | attr::kDirectory,
       V{".CACHE", ".SECRET", "A.B.C", "CONFIG.SM", "JONES", "SMITH", "SUBDIR"}},
      {"C:\\P\\*.", attr::kHidden | attr::kDirectory, V{"JONES", "SMITH", "SUBDIR"}},
      {"C:\\P\\*.", attr::kSystem, V{"JONES", "PIPE", "SMITH"}},
      {"C:\\P\\*", 0, V{"A.B.C", "CONFIG.SM", "JONES", "SMITH"}},
      {"C:\\P\\*.SM", 0, V{"CONFIG.SM"}},
      {"C:\\P\\config.*", 0, V{"CONFIG.SM"}},
      {"C:\\P\\SMITH.*", 0, V{"SMITH"}},  // NAME.* takes the name without extension too
      {"C:\\P\\?ONES", 0, V{"JONES"}},
      {"C:\\P\\S????", 0, V{"SMITH"}},
      {"C:\\P\\S???", 0, V{}},
      {"C:\\P\\*.*", 0, V{"A.B.C", "CONFIG.SM", "JONES", "SMITH"}},
      {"C:\\MISSING\\*.", 0, V{}},
      {"E:\\P\\*.", 0, V{}},
      {"C:\\P\\", 0, V{}},
  };
  for (const Case& c : cases) EXPECT_EQ(names(c.pattern, c.mask), c.names) << c.pattern;
}

TEST_F(Listing, EntriesCarrySizesAndAttributes) {
  const std::vector<DirEntry> entries = dos().list("C:\\P\\*", attr::kDirectory);
  ASSERT_EQ(entries.size(), 5u);
  EXPECT_EQ(entries[3].name, "SMITH");
  EXPECT_EQ(entries[3].size, 9u);
  EXPECT_EQ(entries[3].attributes & attr::kDirectory, 0);
  EXPECT_EQ(entries[4].name, "SUBDIR");
  EXPECT_NE(entries[4].attributes & attr::kDirectory, 0);
}

}  // namespace
}  // namespace platform::dos
