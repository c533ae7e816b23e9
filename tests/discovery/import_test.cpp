/*
 * Checks what import_prodigy_account and find_nickname_file take from a Prodigy folder, using DOS
 * drives that are temporary host folders. An import test writes its files, presets old values in
 * the parameter table, and calls run(), which writes CONFIG.SM, locates the folder and passes the
 * result to the import. The outcome is then read back from the same table. Loops over cases start
 * each one from a new table or machine, because values and files left by one case would change the
 * next.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "discovery/fixture.h"

namespace discovery {
namespace {

namespace key = params::key;

// A file of the nickname file's shape: byte 6 "A", byte 8 1, `size` bytes in all.
std::string nickname_bytes(std::size_t size, std::string first_line = "ABC123") {
  std::string bytes = first_line + "\r\n";
  // Makes sure bytes 6 and 8 exist: "AB" with its line end is only 4 bytes long.
  bytes.resize(std::max<std::size_t>(bytes.size(), 9), ' ');
  // These two writes go over whatever the line put there. With "ABC123", byte 6 was the carriage
  // return, so the first line becomes "ABC123A" and ends at the line feed in byte 7.
  bytes[6] = 'A';
  bytes[8] = 1;
  // Pads with x or cuts, so the file is exactly `size` bytes long.
  bytes.resize(size, 'x');
  return bytes;
}

// GoogleTest builds a new fixture object for each test, so each starts with its own drives, an
// empty C:\PRODIGY and a new table.
class Import : public ::testing::Test {
 protected:
  discovery_test::Machine m;
  params::ParamTable table;

  void SetUp() override { m.tree.mkdir("c/prodigy"); }
  void file(const std::string& name, const std::string& bytes) const {
    m.tree.write("c/prodigy/" + name, bytes);
  }
  // The key must be one the table holds, since the lookup result is dereferenced directly.
  void set(std::string_view k, const std::string& v) {
    params::find_param_value(table, k)->assign(v);
  }
  std::string value(std::string_view k) const {
    return std::string(*params::read_param_value(table, k));
  }

  // Replaces CONFIG.SM on each call. A failed ASSERT_TRUE leaves only this helper; the calling
  // test carries on with its own checks.
  void run(const std::string& config = "addr:03F8\r\n") {
    m.install("c/prodigy", config);
    std::optional<ProdigyInstallation> found = locate_prodigy(m.dos(), table);
    ASSERT_TRUE(found);
    // Moved because the result carries CONFIG.SM already open for the import to read.
    import_prodigy_account(m.dos(), table, std::move(*found));
  }
};

TEST_F(Import, ImportsTheAccount) {
  // The line runs on past six characters to show that only the first six become the user ID.
  file("SMITH", nickname_bytes(12, "ABC123XYZ"));
  run();
  EXPECT_EQ(value(key::kProdigyPath), "C:\\PRODIGY");
  EXPECT_EQ(value(key::kNickname), "SMITH");
  EXPECT_EQ(value(key::kUserId), "ABC123");
  EXPECT_EQ(value(key::kLogon), "PRODIGY");
  EXPECT_EQ(value(key::kCommPort), "3F8");
}

// To qualify, a file needs a DOS name without an extension, 9 to 19 bytes, an A in byte 6 and the
// value 1 in byte 8. At 8 bytes there is no byte 8 to test. The first qualifying file in listing
// order wins.
TEST_F(Import, NicknameFileRules) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> files;  // host names in c/prodigy
    std::string nickname;                      // "" when none qualifies
  } cases[] = {
      {"8 bytes never", {{"SMITH", nickname_bytes(9).substr(0, 8)}}, ""},
      {"9 bytes", {{"SMITH", nickname_bytes(9)}}, "SMITH"},
      {"19 bytes", {{"SMITH", nickname_bytes(19)}}, "SMITH"},
      {"20 bytes never read", {{"SMITH", nickname_bytes(20)}}, ""},
      {"byte 6 not A",
       {{"SMITH",
         [] {
           // A small a shows that byte 6 is compared with regard to case.
           auto b = nickname_bytes(12);
           b[6] = 'a';
           return b;
         }()}},
       ""},
      {"byte 8 not 1",
       {{"SMITH",
         [] {
           auto b = nickname_bytes(12);
           b[8] = 2;
           return b;
         }()}},
       ""},
      {"an extension", {{"SMITH.TXT", nickname_bytes(12)}}, ""},
      // The name as DOS lists it, 1 to 8 characters: a dot name is an ordinary file.
      {"dot name", {{".smith", nickname_bytes(12)}}, "SMITH~1"},
      {"lower-case host name", {{"smith", nickname_bytes(12)}}, "SMITH"},
      {"long name", {{"smithjones", nickname_bytes(12)}}, "SMITHJ~1"},
      {"blank in the name", {{"jo smith", nickname_bytes(12)}}, "JOSMIT~1"},
      {"listing order of DOS names",
       {{"ABCDEFGHIJ", nickname_bytes(12)}, {"ABCDEFZ", nickname_bytes(12)}},
       "ABCDEFZ"},
      {"a name DOS cannot open", {{"a=b", nickname_bytes(12)}}, ""},
      {"a device name", {{"nul", nickname_bytes(12)}}, ""},
      {"a folder", {{"JONES/x", nickname_bytes(12)}}, ""},
      {"two candidates: listing order",
       {{"SMITH", nickname_bytes(12)}, {"JONES", nickname_bytes(12)}},
       "JONES"},
      {"a failed candidate passed over",
       {{"ADAMS", nickname_bytes(20)}, {"JONES", nickname_bytes(12)}},
       "JONES"},
  };
  // The case on DOS name order depends on the alias: ABCDEFGHIJ sorts before ABCDEFZ, but as
  // ABCDEF~1 it sorts after it, since ~ is above Z.
  for (const Case& c : cases) {
    // A new machine for each case, or qualifying files from earlier cases would be found again.
    discovery_test::Machine machine;
    for (const auto& [name, bytes] : c.files) machine.tree.write("c/prodigy/" + name, bytes);
    EXPECT_EQ(find_nickname_file(machine.dos(), "C:\\PRODIGY").value_or(""), c.nickname) << c.name;
  }
}

TEST_F(Import, TheNicknameFileDosOpens) {
  // Of smith and SMITH, the one listed first is SMITH to DOS, the other SMITH~1; only
  // SMITH qualifies here, so the nickname is the DOS name it is listed by.
  file("smith", "not a nickname file");
  file("SMITH", nickname_bytes(12, "SMI001"));
  run();
  // The order depends on the host's file system, so the expected name is worked out at run time.
  const bool upper_first = m.listed_first("c/prodigy", "SMITH", "smith") == "SMITH";
  EXPECT_EQ(value(key::kNickname), upper_first ? "SMITH" : "SMITH~1");
  EXPECT_EQ(value(key::kUserId), "SMI001") << "the user ID from the same file";
}

TEST_F(Import, StopsWhenAskedInALargeConfigSm) {
  // A sparse CONFIG.SM of 1 GiB whose addr: line comes last: asked to stop at once, the
  // import does not read on to it.
  const auto config = m.tree / "c/prodigy/CONFIG.SM";
  m.tree.write("c/prodigy/CONFIG.SM", "");
  // Only the length is set, so the gigabyte need not be written out.
  std::filesystem::resize_file(config, std::uintmax_t{1} << 30);
  {
    // Append mode puts the line behind the gap; opening for plain output would cut the file back
    // to nothing.
    std::ofstream out(config, std::ios::binary | std::ios::app);
    out << "\r\naddr:2F8\r\n";
  }
  set(key::kCommPort, "OLD");
  std::optional<ProdigyInstallation> found = locate_prodigy(m.dos(), table);
  ASSERT_TRUE(found);
  int asked = 0;
  // Says stop at the first question. One call in all shows that the import does not go on asking,
  // and a port still at OLD shows that the addr: line was not used.
  import_prodigy_account(m.dos(), table, std::move(*found), [&] { return ++asked > 0; });
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(value(key::kCommPort), "OLD");
  EXPECT_EQ(value(key::kProdigyPath), "C:\\PRODIGY") << "what came before the stop stays";
}

TEST_F(Import, NicknameSearchStopsWhenAskedInAFolderOfManyFiles) {
  // Empty files are too short to qualify, and their names sort before ZZZZ, so the search has to
  // get past them to reach the match.
  for (int i = 0; i < 2000; ++i) file("F" + std::to_string(i), "");
  file("ZZZZ", nickname_bytes(12));
  EXPECT_EQ(find_nickname_file(m.dos(), "C:\\PRODIGY"), "ZZZZ");
  int asked = 0;
  // Stopping at the third question gives no result, although the search above shows that a match
  // is there.
  EXPECT_EQ(find_nickname_file(m.dos(), "C:\\PRODIGY", [&] { return ++asked >= 3; }), std::nullopt);
  EXPECT_EQ(asked, 3) << "asked every so often while the folder is read";
}

TEST_F(Import, FoldersArePassedOver) {
  m.tree.mkdir("c/prodigy/ADAMS");
  m.tree.mkdir("c/prodigy/.hidden");
  // A qualifying file one level down, which would be found if the search went into folders.
  file(".hidden/JONES", nickname_bytes(12));
  EXPECT_EQ(find_nickname_file(m.dos(), "C:\\PRODIGY"), std::nullopt);
}

TEST_F(Import, UserIdFromTheFirstLine) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string userid;
  } cases[] = {
      {"six of a longer line", nickname_bytes(16, "ABCDEFGH"), "ABCDEF"},
      {"a shorter line without its end", nickname_bytes(12, "AB"), "AB"},
      {"Ctrl-Z first: no line, no user ID", "\x1A" + nickname_bytes(12).substr(1), ""},
  };
  for (const Case& c : cases) {
    // A nickname left by the case before would keep the search from running, and the user ID would
    // not be read.
    params::ParamTable fresh;
    table = fresh;
    set(key::kUserId, "OLDID");
    file("SMITH", c.bytes);
    run();
    // With Ctrl-Z first, the preset OLDID must be replaced by an empty value, not kept.
    EXPECT_EQ(value(key::kUserId), c.userid) << c.name;
    EXPECT_EQ(value(key::kLogon), "PRODIGY") << c.name;
  }
}

TEST_F(Import, NicknameSearchOnlyWhileNicknameIsMissing) {
  // The first character decides. A blank, a digit, @ or code 200 counts as no nickname, while A
  // itself and a small j count as one that is set and must stay.
  struct Case {
    const char* name;
    std::string nickname;
    bool replaced;
  } cases[] = {
      {"empty", "", true},
      {"blank", std::string(35, ' '), true},
      {"digit", "9LIVES", true},
      {"code 200", "\xC8X", true},
      {"@ is below A", "@X", true},
      {"set", "SMITH", false},
      {"lower case", "jones", false},
      {"A itself", "A", false},
  };
  file("JONES", nickname_bytes(12, "JON001"));
  for (const Case& c : cases) {
    table = params::ParamTable();
    set(key::kNickname, c.nickname);
    set(key::kUserId, "KEEP01");
    run("other\r\naddr:2E8\r\n");
    EXPECT_EQ(value(key::kNickname), c.replaced ? "JONES" : c.nickname) << c.name;
    EXPECT_EQ(value(key::kUserId), c.replaced ? "JON001" : "KEEP01") << c.name;
    // ZEB is what a new table holds for the logon, so finding it shows that the import left the
    // entry alone.
    EXPECT_EQ(value(key::kLogon), c.replaced ? "PRODIGY" : "ZEB") << c.name;
    EXPECT_EQ(value(key::kCommPort), "2E8") << c.name << ": the port is imported either way";
  }
}

TEST_F(Import, PortAddressFromTheAddrLine) {
  // addr: must start the line, in either case, and the first such line wins. One leading 0 is
  // dropped, then up to three characters are taken as they stand: "00F8" gives "0F8", and " 2F8"
  // gives " 2F" with its blank.
  struct Case {
    std::string config;
    std::string port;
  } cases[] = {
      {"addr:03F8\r\n", "3F8"},
      {"ADDR:2F8\r\n", "2F8"},
      {"AdDr:2E8", "2E8"},
      {"addr: 2F8\r\n", " 2F"},
      {"addr:3\r\n", "3"},
      {"addr:\r\n", ""},
      {"addr:0\r\n", ""},
      {"addr:00F8\r\n", "0F8"},
      {"modem\r\n xaddr:3F8\r\nport\r\n", "OLD"},
      {"name\r\naddr:3E8\r\naddr:2E8\r\n", "3E8"},
      {std::string(79, 'x') + "addr:2F8\r\n",
       "2F8"},  // a long line's second piece counts as a line
      {"", "OLD"},
  };
  for (const Case& c : cases) {
    table = params::ParamTable();
    set(key::kCommPort, "OLD");
    run(c.config);
    // An addr: line with nothing after it empties the port, while a file without such a line
    // leaves OLD in place.
    EXPECT_EQ(value(key::kCommPort), c.port) << c.config;
  }
}

}  // namespace
}  // namespace discovery
