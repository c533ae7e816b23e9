#include <gtest/gtest.h>
#include <sys/stat.h>

#include "discovery/fixture.h"

namespace discovery {
namespace {

using params::key::kProdigyPath;

std::optional<std::string> located(const platform::dos::Dos& dos, params::ParamTable& table) {
  std::optional<ProdigyInstallation> found = locate_prodigy(dos, table);
  if (!found) return std::nullopt;
  EXPECT_TRUE(found->config) << "CONFIG.SM comes open";
  return found->directory;
}

TEST(LocateProdigy, DrivesInOrderFromC) {
  discovery_test::Machine m;
  m.install("d/PRODIGY");
  m.tree.write("c/Prodigy/config.sm", "addr:2F8\n");  // names match without case
  params::ParamTable table;
  EXPECT_EQ(located(m.dos(), table), "C:\\PRODIGY");
  EXPECT_EQ(params::read_param_value(table, kProdigyPath), "")
      << "the drive search leaves PRODIGY_PATH to the import";
  std::filesystem::remove_all(m.tree / "c/Prodigy");
  EXPECT_EQ(located(m.dos(), table), "D:\\PRODIGY");
}

TEST(LocateProdigy, DriveZOnlyThroughThePath) {
  discovery_test::Machine m;
  m.install("z/PRODIGY");
  params::ParamTable table;
  EXPECT_EQ(located(m.dos(), table), std::nullopt);
  EXPECT_EQ(located(m.dos("Z:\\PRODIGY"), table), "Z:\\PRODIGY");
  EXPECT_EQ(params::read_param_value(table, kProdigyPath), "Z:\\PRODIGY");
}

TEST(LocateProdigy, CurrentDirectoryBeforeThePath) {
  discovery_test::Machine m;
  m.install("c/zeb");
  m.install("c/online/prodigy");
  params::ParamTable table;
  EXPECT_EQ(located(m.dos("C:\\ONLINE\\PRODIGY"), table), "C:\\ZEB");
  EXPECT_EQ(located(m.dos("C:\\ONLINE\\PRODIGY", ""), table), "C:\\ONLINE\\PRODIGY")
      << "started at the root, which holds none";
  std::filesystem::remove(m.tree / "c/zeb/CONFIG.SM");
  EXPECT_EQ(located(m.dos("C:\\ONLINE\\PRODIGY"), table), "C:\\ONLINE\\PRODIGY");
}

TEST(LocateProdigy, PathElementForms) {
  struct Case {
    const char* installed;  // host folder below the tree
    const char* path;
    std::optional<std::string> directory;
  } cases[] = {
      {"c/online/prodigy", "C:\\ONLINE\\PRODIGY", "C:\\ONLINE\\PRODIGY"},
      {"c/online/prodigy", "c:\\online\\prodigy\\", "c:\\online\\prodigy"},
      {"c/online/prodigy", "\\ONLINE\\PRODIGY", "C:\\ONLINE\\PRODIGY"},  // on the current drive
      {"c/online/prodigy", "C:/ONLINE/PRODIGY/", "C:/ONLINE/PRODIGY"},
      {"c/zeb/sub", "SUB", "C:\\ZEB\\SUB"},  // relative to C:\ZEB
      {"c/zeb/sub", "C:SUB", "C:\\ZEB\\SUB"},
      {"d/sub", "D:SUB", "D:\\SUB"},  // D's current directory is its root
      {"d", "D:", "D:"},              // a root gives the drive alone
      {"d", "D:\\", "D:"},
      {"c", "C:\\NONE;;D:\\NONE", "C:"},  // an empty element is the root
      {"d/two", "C:\\NONE;E:\\NONE;D:\\ONE;D:\\TWO", "D:\\TWO"},
      {"d/one", "", std::nullopt},
      {"d/one", "D:\\NONE", std::nullopt},
  };
  for (const Case& c : cases) {
    discovery_test::Machine m;
    m.install(c.installed);
    params::ParamTable table;
    EXPECT_EQ(located(m.dos(c.path), table), c.directory) << c.path;
    EXPECT_EQ(params::read_param_value(table, kProdigyPath), c.directory.value_or("")) << c.path;
  }
}

TEST(LocateProdigy, FoundButUnreadableStillSetsTheDirectory) {
  discovery_test::Machine m;
  m.tree.mkdir("d/online");
  ASSERT_EQ(::mkfifo((m.tree / "d/online/CONFIG.SM").c_str(), 0600), 0);
  m.install("d/later");
  params::ParamTable table;
  EXPECT_EQ(locate_prodigy(m.dos("D:\\ONLINE;D:\\LATER"), table), std::nullopt)
      << "the search ends at the first";
  EXPECT_EQ(params::read_param_value(table, kProdigyPath), "D:\\ONLINE");
}

TEST(LocateProdigy, DirectoryTooLongForItsLineCountsAsNotFound) {
  // A line reads back whole up to 78 characters (its line feed shares the 79-character
  // piece); "PRODIGY_PATH = " takes 15, so 63 are left for the directory: C:\ and six
  // folders of eight characters, then six characters more fit, seven do not.
  std::string deep;
  for (char c = 'A'; c < 'G'; ++c) deep += std::string(8, c) + "/";
  const std::string fits = deep + "FITSOK";
  const std::string too_long = deep + "TOOLONG";
  const auto dos_path = [](std::string host) {
    for (char& c : host) c = c == '/' ? '\\' : c;
    return "C:\\" + host;
  };
  ASSERT_EQ(dos_path(fits).size(), 63u);
  discovery_test::Machine m;
  m.install("c/" + too_long);
  params::ParamTable table;
  EXPECT_EQ(located(m.dos(dos_path(too_long)), table), std::nullopt);
  EXPECT_EQ(params::read_param_value(table, kProdigyPath), "");
  m.install("c/" + fits);
  EXPECT_EQ(located(m.dos(dos_path(too_long) + ";" + dos_path(fits)), table), dos_path(fits));
  EXPECT_EQ(table.line(8).size(), 78u);
}

TEST(LocateProdigy, TheFilesDosOpens) {
  // Of CONFIG.SM and config.sm, DOS opens the one its host lists first; of the folders
  // Prodigy and PRODIGY, C:\PRODIGY is the one listed first, the other C:\PRODIG~1.
  discovery_test::Machine m;
  m.tree.write("c/PRODIGY/CONFIG.SM", "addr:3F8\r\n");
  m.tree.write("c/PRODIGY/config.sm", "addr:2F8\r\n");
  m.tree.mkdir("c/Prodigy");
  params::ParamTable table;
  std::optional<ProdigyInstallation> found = locate_prodigy(m.dos(), table);
  const bool upper_folder_first = m.listed_first("c", "PRODIGY", "Prodigy") == "PRODIGY";
  ASSERT_EQ(found.has_value(), upper_folder_first);
  if (found) {
    import_prodigy_account(m.dos(), table, std::move(*found));
    const bool upper_file_first =
        m.listed_first("c/PRODIGY", "CONFIG.SM", "config.sm") == "CONFIG.SM";
    EXPECT_EQ(params::read_param_value(table, params::key::kCommPort),
              upper_file_first ? "3F8" : "2F8");
  }
}

TEST(LocateProdigy, APathElementMustBeWhatDosCanUse) {
  // Along the PATH the long name reaches nothing: DOS drops the blank and cuts the name.
  discovery_test::Machine m;
  m.install("c/online services/prodigy");
  params::ParamTable table;
  EXPECT_EQ(located(m.dos("C:\\ONLINE SERVICES\\PRODIGY"), table), std::nullopt);
  EXPECT_EQ(located(m.dos("C:\\ONLINE~1\\PRODIGY"), table), "C:\\ONLINE~1\\PRODIGY");
}

TEST(LocateProdigy, StopsWhenAsked) {
  discovery_test::Machine m;
  m.install("d/PRODIGY");
  params::ParamTable table;
  int asked = 0;
  EXPECT_EQ(locate_prodigy(m.dos(), table, [&] { return ++asked > 0; }), std::nullopt);
  EXPECT_EQ(asked, 1) << "asked before the first place is tried";
  EXPECT_EQ(located(m.dos(), table), "D:\\PRODIGY");
}

}  // namespace
}  // namespace discovery
