// The DOS names of a folder's entries, given in the order the host lists them. The
// expected names are those DOSBox 0.74-3 listed (DIR /B) for the same folders read in the
// same order; tests/dosbox runs the emulator itself on real folders.
#include "platform/dos/folder_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/case_names.h"

namespace platform::dos {
namespace {

struct Named {
  std::string host;
  std::string dos;
  bool directory = false;
};

FolderNames folder_of(const std::vector<Named>& entries) {
  FolderNames names;
  for (const Named& e : entries) names.add(e.host, e.directory);
  return names;
}

struct Case {
  std::string name;
  std::vector<Named> entries;  // in the host's listing order, with the DOS name expected
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class DosNames : public ::testing::TestWithParam<Case> {};

TEST_P(DosNames, AreTheEmulatorsNames) {
  const FolderNames names = folder_of(GetParam().entries);
  ASSERT_EQ(names.size(), GetParam().entries.size());
  for (std::size_t i = 0; i < names.size(); ++i)
    EXPECT_EQ(names.entry(i).dos_name, GetParam().entries[i].dos) << GetParam().entries[i].host;
}

INSTANTIATE_TEST_SUITE_P(
    Table, DosNames,
    ::testing::Values(
        Case{"ValidIn83InAnyCase",
             {{"UPPER", "UPPER"},
              {"Mixed.Txt", "MIXED.TXT"},
              {"abcdefgh.ijk", "ABCDEFGH.IJK"},
              {"a.b", "A.B"},
              {"x", "X"}}},
        Case{"TooLong",
             {{"zebquotes", "ZEBQUO~1"},
              {"abcdefghi", "ABCDEF~1"},
              {"longname.text", "LONGNA~1.TEX"}}},
        Case{"BlanksDropped",
             {{"zeb files", "ZEBFIL~1"}, {"a b.c d", "AB~1.CD"}, {"jo smith", "JOSMIT~1"}}},
        Case{"TwoDots",
             {{"zeb.v2.x", "ZEB~1.X"},  // more than three characters after the first dot
              {"a.b.c", "A.B.C"}}},     // three or fewer: the name stays, dots and all
        Case{"LeadingDot",
             {{".smith", "SMITH~1"},  // dots dropped when more than three characters follow
              {".ab", ".AB"},
              {"...", ".."},
              {"....", "..."}}},
        Case{"TrailingDot", {{"name.", "NAME"}, {"verylongname.", "VERYLO~1"}}},
        Case{"DotEntries", {{".", ".", true}, {"..", "..", true}}},
        Case{"CasePairFirstLowerCase", {{"zeb.cnf", "ZEB.CNF"}, {"ZEB.CNF", "ZEB~1.CNF"}}},
        Case{"CasePairFirstUpperCase", {{"ZEB.CNF", "ZEB.CNF"}, {"zeb.cnf", "ZEB~1.CNF"}}},
        Case{"CasePairOfFolders", {{"Prodigy", "PRODIGY", true}, {"PRODIGY", "PRODIG~1", true}}},
        Case{"ThreeOfOneName",
             {{"ReadMe", "README"}, {"README", "README~1"}, {"readme", "README~2"}}},
        // The characters DOS refuses in names stay in the listed name; only DOS's own
        // lookups refuse them (why_dos_cannot_name).
        Case{"RefusedCharacters",
             {{"a=b", "A=B"},
              {"a,b", "A,B"},
              {"a[b]", "A[B]"},
              {"semi;colon", "SEMI;C~1"},
              {"caf\xC3\xA9", "CAF\xC3\xA9"},
              {"q'q", "Q'Q"},
              {"x+y", "X+Y"}}},
        // One beginning shares its numbers across extensions and cases.
        Case{"NumberedAcrossExtensions",
             {{"LONGNAMEA", "LONGNA~1"},
              {"longnamed.txt", "LONGNA~2.TXT"},
              {"LongNameC", "LONGNA~3"},
              {"longnameb", "LONGNA~4"},
              {"longname.text", "LONGNA~5.TEX"},
              {"longnamee.txt", "LONGNA~6.TXT"}}},
        // From ten on the number takes a character of the name.
        Case{"MoreThanNineAliases",
             {{"averylongname8", "AVERYL~1"},
              {"averylongname3", "AVERYL~2"},
              {"averylongname4", "AVERYL~3"},
              {"averylongname11", "AVERYL~4"},
              {"averylongname12", "AVERYL~5"},
              {"averylongname10", "AVERYL~6"},
              {"averylongname1", "AVERYL~7"},
              {"averylongname7", "AVERYL~8"},
              {"averylongname2", "AVERYL~9"},
              {"averylongname6", "AVERY~10"},
              {"averylongname5", "AVERY~11"},
              {"averylongname9", "AVERY~12"}}},
        // An 8.3 name that looks like an alias keeps it, and the alias made later is the
        // same name: two entries then share it, as in the emulator.
        Case{"AliasTakenByAnEarlierName", {{"ABCDEF~1", "ABCDEF~1"}, {"abcdefghij", "ABCDEF~1"}}},
        Case{"AliasOfAnAliasLikeName", {{"abcdefghij", "ABCDEF~1"}, {"ABCDEF~1", "ABCDEF~2"}}}),
    testing_support::case_name<Case>);

TEST(DosNames, ListingPutsFoldersFirstThenOrdersByDosName) {
  const FolderNames names = folder_of({{"ABCDEFGHIJ", ""},
                                       {"zeb", "", true},
                                       {"ABCDEFZ", ""},
                                       {"smithjones", ""},
                                       {".", "", true},
                                       {"ONLINE SERVICES", "", true},
                                       {"..", "", true},
                                       {"Config.Sm", ""}});
  std::vector<std::string> listed;
  for (const std::size_t i : names.listing_order()) listed.push_back(names.entry(i).dos_name);
  // ABCDEFZ before ABCDEF~1: "~" sorts after the letters.
  EXPECT_EQ(listed, (std::vector<std::string>{".", "..", "ONLINE~1", "ZEB", "ABCDEFZ", "ABCDEF~1",
                                              "CONFIG.SM", "SMITHJ~1"}));
}

TEST(DosNames, LookupsOpenTheEntryDosOpens) {
  const FolderNames names = folder_of({{"zeb.cnf", ""},
                                       {"ZEB.CNF", ""},
                                       {"verylongname.txt", ""},
                                       {"zeb quotes", "", true},
                                       {"ab", ""},
                                       {"caf\xC3\xA9.text", ""},
                                       {"x\xFFyz.abc", ""}});
  struct Lookup {
    const char* dos;
    const char* host;  // nullptr: nothing
  } lookups[] = {
      {"ZEB.CNF", "zeb.cnf"},
      {"ZEB~1.CNF", "ZEB.CNF"},
      {"ZEBQUO~1", "zeb quotes"},
      {"VERYLO~1.TXT", "verylongname.txt"},
      {"AB.", "ab"},           // a trailing dot is dropped before the lookup
      {"ZEBQUOTES", nullptr},  // the long name is no DOS name
      {"zeb.cnf", nullptr},    // DOS hands names on in upper case
      {"ZEB~2.CNF", nullptr},
      // The short names Wine gives, which the emulator accepts as well (characterised
      // with DOSBox: TYPE opens each).
      {"VERY~SVJ.TXT", "verylongname.txt"},
      {"ZEB_~YCC", "zeb quotes"},
      {"AB~~~A2V", "ab"},
      {"CAF_~XMK.TEX", "caf\xC3\xA9.text"},
      {"X_YZ~FZY.ABC", "x\xFFyz.abc"},
      {"VERY~SVK.TXT", nullptr},
  };
  for (const Lookup& l : lookups) {
    const std::optional<std::size_t> found = names.find(l.dos);
    if (l.host == nullptr) {
      EXPECT_FALSE(found) << l.dos;
    } else {
      ASSERT_TRUE(found) << l.dos;
      EXPECT_EQ(names.entry(*found).host_name, l.host) << l.dos;
    }
  }
  EXPECT_EQ(names.find_host("ZEB.CNF"), 1u);
  EXPECT_FALSE(names.find_host("zeb.CNF"));
}

TEST(DosNames, TwoEntriesOfOneNameOpenWhereTheBinarySearchLands) {
  // With the folder's other entries the search lands on the second "ABCDEF~1", as the
  // emulator's TYPE ABCDEF~1 opened abcdefghij in this folder.
  const FolderNames names = folder_of({{"caf\xC3\xA9.text", ""},
                                       {"ABCDEF~1", ""},
                                       {".", "", true},
                                       {"verylongname.txt", ""},
                                       {"zeb quotes", ""},
                                       {"abcdefghij", ""},
                                       {"..", "", true},
                                       {"ab", ""},
                                       {"L.TXT", ""},
                                       {"RES.TXT", ""}});
  ASSERT_TRUE(names.find("ABCDEF~1"));
  EXPECT_EQ(names.entry(*names.find("ABCDEF~1")).host_name, "abcdefghij");
}

TEST(DosNames, ManyAliasesOfOneBeginningKeepCounting) {
  FolderNames names;
  for (int i = 0; i < 1200; ++i) names.add("averylongname" + std::to_string(i), false);
  EXPECT_EQ(names.entry(8).dos_name, "AVERYL~9");
  EXPECT_EQ(names.entry(9).dos_name, "AVERY~10");
  EXPECT_EQ(names.entry(99).dos_name, "AVER~100");
  EXPECT_EQ(names.entry(999).dos_name, "AVE~1000");
  EXPECT_EQ(names.entry(1199).dos_name, "AVE~1200");
  for (int i : {0, 9, 99, 999, 1199}) {
    ASSERT_TRUE(names.find(names.entry(static_cast<std::size_t>(i)).dos_name));
    EXPECT_EQ(*names.find(names.entry(static_cast<std::size_t>(i)).dos_name),
              static_cast<std::size_t>(i));
  }
}

}  // namespace
}  // namespace platform::dos
