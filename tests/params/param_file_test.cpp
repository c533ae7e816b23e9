/*
 * Checks how ZEB.CNF is loaded into the table's slots and written back, and how the ZEB_PATH line
 * is filled from the current drive and directory. Loading goes by position, one line or piece of a
 * line per slot, while values are looked up by key afterwards, so a reordered file still works.
 * The rule behind most cases is that a written line must return to the same slot at the next load,
 * which limits it to 78 characters without CR, LF or Ctrl-Z. Files live in a temporary drive that
 * each test sets up for itself.
 */
#include "params/param_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <vector>

#include "platform/dos/zeb_drive.h"
#include "support/dos_lines.h"

namespace params {
namespace {

using testing_support::crlf_lines;

// What a table holds before anything is loaded, and what slots beyond the end of a short file must
// still hold.
std::vector<std::string> builtins() {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < kParamCount; ++i) out.emplace_back(builtin_line(i));
  return out;
}

// Copies the lines out so that a failed comparison covers the whole table at once.
std::vector<std::string> slots(const ParamTable& t) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < kParamCount; ++i) out.push_back(t.line(i));
  return out;
}

// The slots of a table written as ZEB.CNF and loaded again at the next start.
std::vector<std::string> slots_read_back(const ParamTable& t) {
  // A folder of its own keeps the round trip apart from files the calling test may have written.
  dos_test::ZebDrive folder;
  folder.write("ZEB.CNF", format_param_file(t));
  ParamTable back;
  SavedState saved;
  EXPECT_EQ(load_param_file(back, folder.dos(), saved), LoadOutcome::loaded);
  return slots(back);
}

// The built-in lines with the first ones replaced.
std::vector<std::string> builtins_with(const std::vector<std::string>& first) {
  std::vector<std::string> out = builtins();
  // Goes by position, so the list must not be longer than kParamCount.
  for (std::size_t i = 0; i < first.size(); ++i) out[i] = first[i];
  return out;
}

// A line longer than its piece runs on into the next slot and pushes the later lines down. With 79
// characters the first piece is full before the line end, which then becomes an empty line of its
// own: "X = 1" lands in slot 2 instead of 1. The 100-character line splits into 79 and 21. Lines
// after the fifteenth are dropped.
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
      {"three lines", crlf_lines({"USERID = ABC", "PASSWD = X", "COMM_PORT = 2F8"}),
       builtins_with({"USERID = ABC", "PASSWD = X", "COMM_PORT = 2F8"})},
      {"twenty lines", crlf_lines(twenty),
       std::vector<std::string>(twenty.begin(), twenty.begin() + 15)},
      {"reordered", crlf_lines({"PASSWD = SECRET", "USERID = ABC123"}),
       builtins_with({"PASSWD = SECRET", "USERID = ABC123"})},
      // The line feed shares the 79-character piece: 78 characters read back whole.
      {"78-character line", crlf_lines({std::string(78, 'x'), "X = 1"}),
       builtins_with({std::string(78, 'x'), "X = 1"})},
      {"79-character line", crlf_lines({std::string(79, 'x'), "X = 1"}),
       builtins_with({std::string(79, 'x'), "", "X = 1"})},
      {"100-character line", crlf_lines({long_line, "X = 1"}),
       builtins_with({long_line.substr(0, 79), long_line.substr(79), "X = 1"})},
      {"LF only, last line without end", "USERID = A\nPASSWD = B",
       builtins_with({"USERID = A", "PASSWD = B"})},
      {"trailing blanks kept", crlf_lines({"USERID = A   "}), builtins_with({"USERID = A   "})},
      {"Ctrl-Z ends",
       "USERID = A\r\n\x1A"
       "PASSWD = B\r\n",
       builtins_with({"USERID = A"})},
      {"empty lines take slots", crlf_lines({"", "", "COMM_PORT = 3F8"}),
       builtins_with({"", "", "COMM_PORT = 3F8"})},
      {"NUL bytes kept in place", std::string("USERID = A\0B\r\n", 14),
       builtins_with({std::string("USERID = A\0B", 12)})},
  };
  for (const Case& c : cases) {
    dos_test::ZebDrive folder;
    folder.write("ZEB.CNF", c.bytes);
    ParamTable t;
    SavedState saved;
    EXPECT_EQ(load_param_file(t, folder.dos(), saved), LoadOutcome::loaded) << c.name;
    EXPECT_EQ(slots(t), c.slots) << c.name;
    // A successful load also records the table, so a freshly loaded file does not count as
    // changed, even when it was empty.
    EXPECT_TRUE(saved.recorded()) << c.name;
    EXPECT_FALSE(saved.differs_from(t)) << c.name;
  }
}

// The value starts two characters behind "=", whatever stands in between, so "USERID=ABC123" reads
// as "BC123". The COMM_PORT line has no "=" and gives no value, and of the two LOGON lines the
// first counts.
TEST(LoadParamFile, ReorderedAndDamagedLinesStillLookedUpByKey) {
  dos_test::ZebDrive folder;
  folder.write("ZEB.CNF", crlf_lines({"PASSWD = SECRET", "USERID=ABC123", "COMM_PORT", "LOGON = A",
                                      "LOGON = B"}));
  ParamTable t;
  SavedState saved;
  ASSERT_EQ(load_param_file(t, folder.dos(), saved), LoadOutcome::loaded);
  EXPECT_EQ(read_param_value(t, key::kPasswd), "SECRET");
  EXPECT_EQ(read_param_value(t, key::kUserId), "BC123");
  EXPECT_EQ(read_param_value(t, key::kCommPort), std::nullopt);
  EXPECT_EQ(read_param_value(t, key::kLogon), "A");
  // 15 characters of "PASSWD = SECRET" plus CR and LF make the 17 compared.
  EXPECT_EQ(format_param_file(t).substr(0, 17), "PASSWD = SECRET\r\n")
      << "the file's order is kept";
}

TEST(LoadParamFile, BinaryGarbageGivesBoundedLines) {
  std::string garbage;
  // The factor is odd, so any 256 bytes in a row hold each byte value once, CR, LF, NUL and Ctrl-Z
  // among them.
  for (int i = 0; i < 4000; ++i) garbage += static_cast<char>((i * 7919) % 256);
  dos_test::ZebDrive folder;
  folder.write("ZEB.CNF", garbage);
  ParamTable t;
  SavedState saved;
  ASSERT_EQ(load_param_file(t, folder.dos(), saved), LoadOutcome::loaded);
  for (std::size_t i = 0; i < kParamCount; ++i) {
    EXPECT_LE(t.line(i).size(), kPieceChars);
    EXPECT_EQ(t.line(i).find_first_of("\r\n\x1A"), std::string::npos);
  }
}

// A file that is not there and one that is there but does not open both leave the
// built-in lines; only the second is worth a warning, since the file holds others.
TEST(LoadParamFile, MissingOrUnreadableFileKeepsBuiltInsAndRecordsNothing) {
  // lay_out prepares the folder before the load; the outcome tells a name that is not found from
  // one that is found but cannot be read as a file.
  struct Case {
    const char* name;
    std::function<void(dos_test::ZebDrive&)> lay_out;
    LoadOutcome outcome;
  } cases[] = {
      {"no file, another folder", [](auto& f) { f.tree.mkdir("c/zeb/SUB"); }, LoadOutcome::missing},
      {"a file of that name in the parent folder",
       [](auto& f) { f.tree.write("c/ZEB.CNF", "USERID = X\r\n"); }, LoadOutcome::missing},
      {"a folder of that name", [](auto& f) { f.tree.mkdir("c/zeb/ZEB.CNF"); },
       LoadOutcome::unreadable},
      {"a FIFO of that name",
       [](auto& f) { ASSERT_EQ(::mkfifo((f.tree / "c/zeb/ZEB.CNF").c_str(), 0600), 0); },
       LoadOutcome::unreadable},
      {"a folder of that name in lower case", [](auto& f) { f.tree.mkdir("c/zeb/zeb.cnf"); },
       LoadOutcome::unreadable},
  };
  for (const Case& c : cases) {
    dos_test::ZebDrive folder;
    c.lay_out(folder);
    ParamTable t;
    SavedState saved;
    EXPECT_EQ(load_param_file(t, folder.dos(), saved), c.outcome) << c.name;
    EXPECT_EQ(slots(t), builtins()) << c.name;
    // With nothing recorded the table still counts as changed, although it holds only built-in
    // lines.
    EXPECT_FALSE(saved.recorded()) << c.name;
  }
}

// An emptied slot is still written as a bare line end, because dropping it would move the later
// lines up at the next load. Blanks behind a value are written too.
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
  // Gives each slot a different length, so a line that came back in the wrong slot would show. The
  // longest, slot 14, has 15 + 56 = 71 characters and stays within the 78 that read back.
  for (std::size_t i = 0; i < kParamCount; ++i)
    t.set_line(i, std::string(builtin_line(i)) + std::string(i * 4, 'x'));
  EXPECT_EQ(slots_read_back(t), slots(t));
}

// The root keeps its backslash and other directories get none behind them. The directory part may
// have 63 characters; with 64 the outcome is too_long and the old value stays.
TEST(SetZebPath, CurrentDriveAndDirectory) {
  dos_test::ZebDrive folder;
  platform::dos::DriveTable drives;
  drives.add('C', folder.tree / "c");
  drives.add('D', folder.tree / "d");
  struct Case {
    char drive;
    std::string dir;
    ZebPathOutcome outcome;
    std::string value;
  } cases[] = {
      {'C', "", ZebPathOutcome::set, "C:\\"},
      {'D', "", ZebPathOutcome::set, "D:\\"},
      {'C', "APPS\\ZEB", ZebPathOutcome::set, "C:\\APPS\\ZEB"},
      {'C', std::string(63, 'A'), ZebPathOutcome::set, "C:\\" + std::string(63, 'A')},
      {'C', std::string(64, 'A'), ZebPathOutcome::too_long, "OLD"},
  };
  for (const Case& c : cases) {
    ParamTable t;
    // A known old value shows whether a refused path left the line alone.
    find_param_value(t, key::kZebPath)->assign("OLD");
    const platform::dos::Dos dos(drives, c.drive, c.dir, std::nullopt);
    EXPECT_EQ(set_zeb_path(t, dos), c.outcome) << c.dir;
    EXPECT_EQ(read_param_value(t, key::kZebPath), c.value) << c.dir;
  }
}

TEST(SetZebPath, LineThatWouldNotReadBackIsLeft) {
  // Here the line is the limit, not the path: 30 characters of key part, 3 for "C:\" and 45 of
  // directory make 78, which reads back, and 46 would make 79. Both directories are well below the
  // 63 allowed for a path.
  const std::string prefix = "ZEB_PATH" + std::string(20, ' ') + "= ";  // 30 characters
  platform::dos::DriveTable drives;
  drives.add('C', "/");
  for (const auto& [dir_chars, outcome] :
       {std::pair{45, ZebPathOutcome::set}, std::pair{46, ZebPathOutcome::too_long}}) {
    ParamTable t;
    t.set_line(9, prefix);
    const platform::dos::Dos dos(drives, 'C', std::string(static_cast<std::size_t>(dir_chars), 'A'),
                                 std::nullopt);
    EXPECT_EQ(set_zeb_path(t, dos), outcome) << dir_chars;
    // A refused path is not cut to fit; the line keeps its 30 characters.
    EXPECT_EQ(t.line(9).size(), outcome == ZebPathOutcome::set ? 78u : 30u) << dir_chars;
  }
}

// The line begins with the key, but without "=" there is no place for a value, so it is reported
// and left as it stands.
TEST(SetZebPath, NoLineForTheKeyIsSaid) {
  platform::dos::DriveTable drives;
  drives.add('C', "/");
  ParamTable t;
  t.set_line(9, "ZEB_PATH C:\\OLD");  // no "=": no value to write into
  EXPECT_EQ(set_zeb_path(t, platform::dos::Dos(drives, 'C', "ZEB", std::nullopt)),
            ZebPathOutcome::no_line);
  EXPECT_EQ(t.line(9), "ZEB_PATH C:\\OLD");
}

// Every line the program writes must come back into its own slot at the next start:
// a load reads 79 characters with the line feed, so a line holds at most 78.
TEST(CutLinesToReadBack, SlotsThatWouldNotReadBackAreCutAndTheFileReadsBack) {
  ParamTable t;
  t.set_line(2, std::string(79, 'c'));
  // The key part takes 10 characters, so 68 of the 71 letters are left after the cut to 78.
  t.set_line(6, "D_DELAY = " + std::string(71, 'd'));   // 81 characters
  t.set_line(9, "ZEB_PATH = " + std::string(67, 'z'));  // 78: reads back as it is
  t.set_line(10, "INFILE = A\nB");                      // would split into two lines
  t.set_line(11, "OUTFILE = A\rB");                     // would lose its CR
  t.set_line(12,
             "NEWFILE = A\x1A"
             "B");                                         // would end the file
  t.set_line(13, std::string("HISTORY_FILE = A\0B", 18));  // a NUL reads back
  const std::string untouched = t.line(9);
  // The numbers returned count from 1, as lines of the file do: slots 2, 6, 10, 11 and 12 come
  // back as 3, 7, 11, 12 and 13. Slots 9 and 13 are not named, since they read back as they are.
  EXPECT_EQ(cut_lines_to_read_back(t), (std::vector<std::size_t>{3, 7, 11, 12, 13}));
  EXPECT_EQ(t.line(2), std::string(78, 'c'));
  EXPECT_EQ(t.line(6), "D_DELAY = " + std::string(68, 'd'));
  EXPECT_EQ(t.line(9), untouched);
  EXPECT_EQ(t.line(10), "INFILE = A");
  EXPECT_EQ(t.line(11), "OUTFILE = A");
  EXPECT_EQ(t.line(12), "NEWFILE = A");
  // A second pass finds nothing, so the first one left every line within the limits.
  EXPECT_TRUE(cut_lines_to_read_back(t).empty()) << "nothing left to cut";

  // The cuts were made in the table itself, so table and file agree after the next load.
  EXPECT_EQ(slots_read_back(t), slots(t));
}

}  // namespace
}  // namespace params
