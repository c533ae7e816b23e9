// DOS paths as DOS reads them before any lookup.
#include "platform/dos/dos_path.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform::dos {
namespace {

using Names = std::vector<std::string>;

// A parsed path has three parts: a drive, a count of names kept from the current directory, and
// the names that follow them. The table checks all three, since a wrong count would lead to
// another folder even with the right names.
TEST(DosPath, ReadsPathsAsDosDoes) {
  const Names current{"APPS", "ZEB"};  // C:\APPS\ZEB
  struct Case {
    const char* text;
    char drive;
    // How many leading names of the current directory still apply. With APPS and ZEB, "ZEB.CNF"
    // keeps 2, "..\OTHER" keeps 1, and a path from the root or on another drive keeps 0. In
    // "SUB\..\Y" the dots take back SUB first, so both names stay.
    std::size_t kept;
    Names names;
  } cases[] = {
      {"C:\\PRODIGY\\CONFIG.SM", 'C', 0, {"PRODIGY", "CONFIG.SM"}},
      {"c:/prodigy/config.sm", 'C', 0, {"PRODIGY", "CONFIG.SM"}},
      {"ZEB.CNF", 'C', 2, {"ZEB.CNF"}},
      {"..\\OTHER", 'C', 1, {"OTHER"}},
      {"...\\X", 'C', 0, {"X"}},             // three dots: two folders up
      {"..\\..\\..\\..\\X", 'C', 0, {"X"}},  // never above the root
      {"SUB\\..\\Y", 'C', 2, {"Y"}},
      {".\\Y\\.", 'C', 2, {"Y"}},
      {"\\X", 'C', 0, {"X"}},
      {"D:X", 'D', 0, {"X"}},  // other drives stand at their root
      {"d:\\", 'D', 0, {}},
      {"C:", 'C', 2, {}},
      {"ZEB QUOTES", 'C', 2, {"ZEBQUOTE"}},  // blanks dropped, cut to 8
      {"ZEBQUOTES.TEXT", 'C', 2, {"ZEBQUOTE.TEX"}},
      {"ABCDEFGHIJ.K", 'C', 2, {"ABCDEFGH.K"}},
      {".AB", 'C', 2, {".AB"}},
      {"A+B%C~1", 'C', 2, {"A+B%C~1"}},
      {"*.", 'C', 2, {"*."}},
      {"C:\\PRODIGY\\", 'C', 0, {"PRODIGY"}},
  };
  for (const Case& c : cases) {
    const platform::Result<DosPath> p = parse_dos_path(c.text, 'C', current);
    ASSERT_TRUE(p) << c.text << ": " << p.error();
    EXPECT_EQ(p->drive, c.drive) << c.text;
    EXPECT_EQ(p->kept, c.kept) << c.text;
    EXPECT_EQ(p->names, c.names) << c.text;
  }
}

TEST(DosPath, RefusesWhatDosRefuses) {
  struct Case {
    std::string text;
    const char* why;  // a part of the reason
  } cases[] = {
      {"", "empty"},
      {" X", "empty"},
      {"C:\\ZEB.V2.X", "two dots"},
      {"A,B", "\",\""},
      {"A=B", "\"=\""},
      {"A[B]", "\"[\""},
      {"SEMI;COLON", "\";\""},
      {"C:\\A:B", "\":\""},
      {"TAB\tX", "\"\\x09\""},  // shown escaped
      {"CAF\xC3\xA9", "\"\\xC3\""},
      {"1:\\X", "drive letter"},
      {"C:\\" + std::string(79, 'A'), "longer"},
  };
  for (const Case& c : cases) {
    // The current directory is empty here, so a refusal comes from the text alone. The last case
    // has a backslash and 79 letters after the drive, 80 characters in all, one more than DOS
    // reads.
    const platform::Result<DosPath> p = parse_dos_path(c.text, 'C', {});
    ASSERT_FALSE(p) << c.text;
    EXPECT_NE(p.error().find(c.why), std::string::npos) << c.text << ": " << p.error();
  }
}

TEST(DosPath, LongestPathDosTakes) {
  // 79 characters after the drive are read; the stored path (names joined by
  // backslashes) must stay below 80 too, counted with the current directory.
  const std::string seventy_nine =
      "\\" + std::string(8, 'A') + "\\" + std::string(8, 'B') + "\\" + std::string(8, 'C') + "\\" +
      std::string(8, 'D') + "\\" + std::string(8, 'E') + "\\" + std::string(8, 'F') + "\\" +
      std::string(8, 'G') + "\\" + std::string(8, 'H') + "\\" + std::string(6, 'I');
  // Eight names of 8 letters with their backslashes make 72 characters, and the last backslash
  // with 6 letters makes 79. The check guards the limit cases below against a miscount in this
  // string.
  ASSERT_EQ(seventy_nine.size(), 79u);
  EXPECT_TRUE(parse_dos_path("C:" + seventy_nine, 'C', {}));
  EXPECT_FALSE(parse_dos_path("C:" + seventy_nine + "I", 'C', {}));
  // The text is short in these two cases, so only the length of the stored path can decide between
  // them.
  EXPECT_TRUE(parse_dos_path("XYZWVUT", 'C', Names(8, "ABCDEFGH")));    // 8 * 9 + 7 = 79
  EXPECT_FALSE(parse_dos_path("XYZWVUTS", 'C', Names(8, "ABCDEFGH")));  // 8 * 9 + 8 = 80
}

// A device name parses like any other path, so a caller has to ask names_dos_device as well. The
// last name decides, without its extension: "con.txt" is a device, "C:\NUL\X" is not.
TEST(DosPath, DeviceNames) {
  for (const char* text :
       {"C:\\PRODIGY\\NUL", "CON", "con.txt", "C:\\X\\AUX.X", "PRN", "LPT1", "COM1", "COM2"}) {
    const platform::Result<DosPath> p = parse_dos_path(text, 'C', {});
    ASSERT_TRUE(p) << text;
    EXPECT_TRUE(names_dos_device(*p)) << text;
  }
  // "NULL" and "CONFIG.SM" only begin like a device, and "C:\" has no last name to look at.
  for (const char* text : {"C:\\NUL\\X", "CONFIG.SM", "LPT2", "COM3", "NULL", "C:\\"}) {
    const platform::Result<DosPath> p = parse_dos_path(text, 'C', {});
    ASSERT_TRUE(p) << text;
    EXPECT_FALSE(names_dos_device(*p)) << text;
  }
}

// These names are judged as they stand in a listing and are not shortened first: "ABCDEFGHI" is
// refused for its nine characters, where parse_dos_path would cut a typed name to eight.
TEST(DosPath, NamesDosCanUseAsListed) {
  struct Case {
    const char* name;
    const char* why;  // "" when DOS can use it
  } cases[] = {
      {"ZEB", ""},
      {"ZEBQUO~1", ""},
      {"ZEB~1.X", ""},
      {".AB", ""},
      {"A+B", ""},
      {"ABCDEFGH.IJK", ""},
      {"A.B.C", "two dots"},
      {"A=B", "\"=\""},
      {"A,B", "\",\""},
      {"SEMI;C~1", "\";\""},
      {"CAF\xC3\xA9", "\"\\xC3\""},
      {"...", "dots"},
      {"..", "dots"},
      {"ABCDEFGHI", "8.3"},
  };
  for (const Case& c : cases) {
    const std::string why = why_dos_cannot_name(c.name);
    // The usable names need an exact comparison, because searching for "" succeeds in any string
    // and would let a wrong refusal pass.
    if (*c.why == '\0') {
      EXPECT_EQ(why, "") << c.name;
    } else {
      EXPECT_NE(why.find(c.why), std::string::npos) << c.name << ": " << why;
    }
  }
}

}  // namespace
}  // namespace platform::dos
