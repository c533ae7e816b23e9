#include <gtest/gtest.h>

#include <vector>

#include "params/fixture.h"
#include "params/param_file.h"

namespace params {
namespace {

std::string lines_crlf(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\r\n";
  return out;
}

std::vector<std::string> builtins() {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < kParamCount; ++i) out.emplace_back(builtin_line(i));
  return out;
}

std::vector<std::string> slots(const ParamTable& t) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < kParamCount; ++i) out.push_back(t.line(i));
  return out;
}

// The built-in lines with the first ones replaced.
std::vector<std::string> builtins_with(const std::vector<std::string>& first) {
  std::vector<std::string> out = builtins();
  for (std::size_t i = 0; i < first.size(); ++i) out[i] = first[i];
  return out;
}

TEST(LoadParamFile, FillsSlotsByPosition) {
  std::vector<std::string> twenty;
  for (int i = 1; i <= 20; ++i) twenty.push_back("LINE" + std::to_string(i) + " = v");
  const std::string long_line = "PROGRAM_CALL = " + std::string(85, 'p');  // 100 characters
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> slots;
  } cases[] = {
      {"empty file", "", builtins()},
      {"three lines", lines_crlf({"USERID = ABC", "PASSWD = X", "COMM_PORT = 2F8"}),
       builtins_with({"USERID = ABC", "PASSWD = X", "COMM_PORT = 2F8"})},
      {"twenty lines", lines_crlf(twenty), std::vector<std::string>(twenty.begin(), twenty.begin() + 15)},
      {"reordered", lines_crlf({"PASSWD = SECRET", "USERID = ABC123"}),
       builtins_with({"PASSWD = SECRET", "USERID = ABC123"})},
      // The line feed shares the 79-character piece: 78 characters read back whole.
      {"78-character line", lines_crlf({std::string(78, 'x'), "X = 1"}), builtins_with({std::string(78, 'x'), "X = 1"})},
      {"79-character line", lines_crlf({std::string(79, 'x'), "X = 1"}), builtins_with({std::string(79, 'x'), "", "X = 1"})},
      {"100-character line", lines_crlf({long_line, "X = 1"}),
       builtins_with({long_line.substr(0, 79), long_line.substr(79), "X = 1"})},
      {"LF only, last line without end", "USERID = A\nPASSWD = B", builtins_with({"USERID = A", "PASSWD = B"})},
      {"trailing blanks kept", lines_crlf({"USERID = A   "}), builtins_with({"USERID = A   "})},
      {"Ctrl-Z ends", "USERID = A\r\n\x1A" "PASSWD = B\r\n", builtins_with({"USERID = A"})},
      {"empty lines take slots", lines_crlf({"", "", "COMM_PORT = 3F8"}), builtins_with({"", "", "COMM_PORT = 3F8"})},
      {"NUL bytes kept in place", std::string("USERID = A\0B\r\n", 14), builtins_with({std::string("USERID = A\0B", 12)})},
  };
  for (const Case& c : cases) {
    params_test::ZebFolder folder;
    folder.write("ZEB.CNF", c.bytes);
    ParamTable t;
    SavedState saved;
    EXPECT_TRUE(load_param_file(t, folder.dos(), saved)) << c.name;
    EXPECT_EQ(slots(t), c.slots) << c.name;
    EXPECT_TRUE(saved.recorded()) << c.name;
    EXPECT_FALSE(changed_since_saved(t, saved)) << c.name;
  }
}

TEST(LoadParamFile, ReorderedAndDamagedLinesStillLookedUpByKey) {
  params_test::ZebFolder folder;
  folder.write("ZEB.CNF", lines_crlf({"PASSWD = SECRET", "USERID=ABC123", "COMM_PORT", "LOGON = A", "LOGON = B"}));
  ParamTable t;
  SavedState saved;
  ASSERT_TRUE(load_param_file(t, folder.dos(), saved));
  EXPECT_EQ(read_param_value(t, key::kPasswd), "SECRET");
  EXPECT_EQ(read_param_value(t, key::kUserId), "BC123");
  EXPECT_EQ(read_param_value(t, key::kCommPort), std::nullopt);
  EXPECT_EQ(read_param_value(t, key::kLogon), "A");
  EXPECT_EQ(format_param_file(t).substr(0, 17), "PASSWD = SECRET\r\n") << "the file's order is kept";
}

TEST(LoadParamFile, BinaryGarbageGivesBoundedLines) {
  std::string garbage;
  for (int i = 0; i < 4000; ++i) garbage += static_cast<char>((i * 7919) % 256);
  params_test::ZebFolder folder;
  folder.write("ZEB.CNF", garbage);
  ParamTable t;
  SavedState saved;
  ASSERT_TRUE(load_param_file(t, folder.dos(), saved));
  for (std::size_t i = 0; i < kParamCount; ++i) {
    EXPECT_LE(t.line(i).size(), kPieceChars);
    EXPECT_EQ(t.line(i).find_first_of("\r\n\x1A"), std::string::npos);
  }
}

TEST(LoadParamFile, MissingFileKeepsBuiltInsAndRecordsNothing) {
  params_test::ZebFolder folder;
  folder.tree.mkdir("c/zeb/SUB");
  ParamTable t;
  SavedState saved;
  EXPECT_FALSE(load_param_file(t, folder.dos(), saved));
  EXPECT_EQ(slots(t), builtins());
  EXPECT_FALSE(saved.recorded());
  folder.tree.mkdir("c/zeb/ZEB.CNF");  // a folder of that name does not open either
  EXPECT_FALSE(load_param_file(t, folder.dos(), saved));
}

TEST(FormatParamFile, FifteenLinesWithCrLf) {
  ParamTable t;
  find_param_value(t, key::kPasswd)->assign("pw  ");
  t.set_line(14, "");
  EXPECT_EQ(format_param_file(t),
            "USERID = \r\nPASSWD = pw  \r\nCOMM_PORT = \r\nLOGON = ZEB\r\nNICKNAME = \r\n"
            "P_DELAY = 400\r\nD_DELAY = 400\r\nRETRIES = 0\r\nPRODIGY_PATH = \r\nZEB_PATH = \r\n"
            "INFILE = ZEB.IN\r\nOUTFILE = ZEB.OUT\r\nNEWFILE = ZEB.NEW\r\nHISTORY_FILE = \r\n\r\n");
}

TEST(FormatParamFile, LoadOfTheFormattedFileGivesTheSameTable) {
  ParamTable t;
  for (std::size_t i = 0; i < kParamCount; ++i) t.set_line(i, std::string(builtin_line(i)) + std::string(i * 4, 'x'));
  params_test::ZebFolder folder;
  folder.write("ZEB.CNF", format_param_file(t));
  ParamTable back;
  SavedState saved;
  ASSERT_TRUE(load_param_file(back, folder.dos(), saved));
  EXPECT_EQ(slots(back), slots(t));
}

TEST(SetZebPath, CurrentDriveAndDirectory) {
  params_test::ZebFolder folder;
  platform::dos::DriveTable drives;
  drives.add('C', folder.tree / "c");
  drives.add('D', folder.tree / "d");
  struct Case {
    char drive;
    std::string dir;
    bool set;
    std::string value;
  } cases[] = {
      {'C', "", true, "C:\\"},
      {'D', "", true, "D:\\"},
      {'C', "APPS\\ZEB", true, "C:\\APPS\\ZEB"},
      {'C', std::string(63, 'A'), true, "C:\\" + std::string(63, 'A')},
      {'C', std::string(64, 'A'), false, "OLD"},
  };
  for (const Case& c : cases) {
    ParamTable t;
    find_param_value(t, key::kZebPath)->assign("OLD");
    const platform::dos::Dos dos(drives, c.drive, c.dir, std::nullopt);
    EXPECT_EQ(set_zeb_path(t, dos), c.set) << c.dir;
    EXPECT_EQ(read_param_value(t, key::kZebPath), c.value) << c.dir;
  }
}

TEST(SetZebPath, LineThatWouldNotReadBackIsLeft) {
  const std::string prefix = "ZEB_PATH" + std::string(20, ' ') + "= ";  // 30 characters
  platform::dos::DriveTable drives;
  drives.add('C', "/");
  for (const auto& [dir_chars, set] : {std::pair{45, true}, std::pair{46, false}}) {
    ParamTable t;
    t.set_line(9, prefix);
    const platform::dos::Dos dos(drives, 'C', std::string(static_cast<std::size_t>(dir_chars), 'A'), std::nullopt);
    EXPECT_EQ(set_zeb_path(t, dos), set) << dir_chars;
    EXPECT_EQ(t.line(9).size(), set ? 78u : 30u) << dir_chars;
  }
}

}  // namespace
}  // namespace params
