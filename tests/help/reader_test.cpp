/*
 * Tests the help file reader on byte strings held in memory. A HelpFile wraps a MemoryFile; a
 * lookup by number or name scans the index and leaves the file position at the text found, from
 * where lines are read or pages turned. Since the position is shared by lookups, page turns and
 * line reads, many tests check tell() after a call. split_line is tested apart, as it works on a
 * string and a flag that carries an open marker from one line to the next. Much of the data is
 * deliberately cut short, out of range or contradictory.
 */
#include "help/reader.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "help/help_bytes.h"
#include "support/memory_file.h"

namespace help_test {
namespace {

using help::HelpFile;
using help::LineKind;
using testing_support::MemoryFile;

struct Piece {
  LineKind kind;
  std::string bytes;
  // Lets whole vectors of pieces be compared with a single EXPECT_EQ.
  bool operator==(const Piece&) const = default;
};

// GoogleTest picks this up to print a piece when a comparison fails.
std::ostream& operator<<(std::ostream& os, const Piece& p) {
  // Indexed by the numeric value of the kind, so the order here must follow the enumerators of
  // LineKind.
  const char* kinds[] = {"text", "page_break", "end"};
  return os << kinds[static_cast<int>(p.kind)] << " \"" << p.bytes << "\"";
}

// Every piece from the file position up to and including the first end.
std::vector<Piece> read_to_end(HelpFile& help) {
  std::vector<Piece> out;
  for (;;) {
    const help::HelpLine line = help.read_line();
    out.push_back({line.kind, line.bytes});
    // The end piece is stored before this test, so the result has at least one element and callers
    // may use [0]. The loop relies on the reader reporting an end at the end of the file too, even
    // where no "*E" line exists.
    if (line.kind == LineKind::end) return out;
  }
}

// Drops page breaks and the end piece, so the lines of several pages run together in one list.
std::vector<std::string> shown_lines(HelpFile& help) {
  std::vector<std::string> out;
  for (const Piece& p : read_to_end(help))
    if (p.kind == LineKind::text) out.push_back(p.bytes);
  return out;
}

// A record is 2 bytes of number, 30 bytes of name padded from a NUL on, and 4 bytes of offset, low
// byte first. The first one starts at 4, so its name is at 6 and its offset at 36; the second
// starts at 40 with its offset at 72.
TEST(WorkedExample, LayoutIsByteForByteTheDocumentedOne) {
  const std::string f = worked_example();
  ASSERT_EQ(f.size(), 209u);
  EXPECT_EQ(f.substr(0, 4), "*I\r\n");
  // The explicit length is needed because a string built from the literal alone would stop at the
  // first NUL.
  EXPECT_EQ(f.substr(4, 2), std::string("\x01\x00", 2));
  EXPECT_EQ(f.substr(6, 12), std::string("First Topic\0", 12));
  // 0x70 is 112, the first byte after the header and three records: 4 + 3 * 36.
  EXPECT_EQ(f.substr(36, 4), std::string("\x70\x00\x00\x00", 4));
  EXPECT_EQ(f.substr(40, 2), std::string("\x06\x00", 2));
  // 0xB2 is 178, where the second text begins: 112 + 30 + 4 + 28 + 4, the lines of the first text
  // with its page break and end line.
  EXPECT_EQ(f.substr(72, 4), std::string("\xB2\x00\x00\x00", 4));
  // An offset of four 0xFF bytes, that is -1, is what marks the end of the index.
  EXPECT_EQ(f.substr(108, 4), "\xFF\xFF\xFF\xFF");
  EXPECT_EQ(f.substr(112, 30), "Page one of the first topic.\r\n");
  EXPECT_EQ(f.substr(178, 27), "Text of the second topic.\r\n");
}

// Goes the way a reader of the help would: open a topic, turn the page, split the line into shown
// text and references, then follow the reference by name. The same text must also be reached by
// number.
TEST(WorkedExample, CategoryOneHasTwoPagesWithACrossReferenceToCategorySix) {
  MemoryFile file(worked_example());
  HelpFile help(file);

  ASSERT_EQ(help.find_by_number(1), 112);
  EXPECT_EQ(help.tell(), 112);
  EXPECT_EQ(read_to_end(help)[0], (Piece{LineKind::text, "Page one of the first topic.\r\n"}));

  const help::PagePosition second = help.turn_to_page(112, 1);
  EXPECT_EQ(second.page, 1);
  // The page starts behind its break line: 112 + 30 bytes of text + 4 bytes of "*P" line.
  EXPECT_EQ(second.offset, 146);
  const std::vector<Piece> page2 = read_to_end(help);
  ASSERT_EQ(page2.size(), 2u);
  EXPECT_EQ(page2[1].bytes, "*E\r\n");

  // Passed in and changed by split_line; it starts false because no marker is open at the start of
  // the page.
  bool open = false;
  const help::SplitLine split = help::split_line(page2[0].bytes, open);
  EXPECT_EQ(split.shown, "See Second Topic and ^.\r\n");
  // The CR LF stays in the shown text, so it is taken off to get the width.
  EXPECT_EQ(split.shown.size() - 2, 23u);
  ASSERT_EQ(split.cross_refs.size(), 1u);
  EXPECT_EQ(split.cross_refs[0].name, "Second Topic");
  // Columns count from 0 in the shown text, here after the four characters of "See ".
  EXPECT_EQ(split.cross_refs[0].column, 4);
  EXPECT_FALSE(open);

  ASSERT_EQ(help.find_by_name(split.cross_refs[0].name), 178);
  EXPECT_EQ(shown_lines(help), std::vector<std::string>{"Text of the second topic.\r\n"});
  ASSERT_EQ(help.find_by_number(6), 178);
  EXPECT_EQ(shown_lines(help), std::vector<std::string>{"Text of the second topic.\r\n"});
}

TEST(WorkedExample, OtherNumbersAndNamesAreNotFound) {
  MemoryFile file(worked_example());
  HelpFile help(file);
  // Includes both ends of the signed 16-bit range, next to numbers just beside the two that exist.
  for (int n : {0, 2, 5, 7, -1, 0x7FFF, -0x8000}) {
    SCOPED_TRACE(n);
    EXPECT_EQ(help.find_by_number(static_cast<help::Category>(n)), std::nullopt);
  }
  // A name must match as a whole: a difference in case, a blank at either end or a mere beginning
  // of a name is not a match.
  for (const char* name : {"", "first topic", "Second Topic ", " Second Topic", "Second"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(help.find_by_name(name), std::nullopt);
  }
}

// The index: a file, a lookup (by number when `name` is empty) and the text offset found.
struct IndexCase {
  const char* what;
  std::string file;
  int number;
  // Absent means a lookup by number; it is optional so that the empty string remains usable as a
  // name.
  std::optional<std::string> name;
  // Absent means the lookup must fail.
  std::optional<std::int64_t> found;
};

// Adds a text behind the index so that the offsets of a case lie inside the file; otherwise they
// would be rejected for their range and not tell which record was chosen.
std::string with_text(std::string index_part) { return index_part + "text\r\n*E\r\n"; }

// The scan goes from front to back and the first match wins. It ends at a record whose offset is
// -1, whatever its number, or where no full 36-byte record is left. Offsets such as 4 point into
// the index itself, which is allowed, so the small cases need no text. In the 79-byte header case
// the line has no LF, so it ends at the piece limit and the records follow from byte 79.
TEST(Index, LookupsFollowTheRulesOfTheIndex) {
  const std::string h = "*I\r\n";
  const std::string t = "text\r\n";  // a text that a case's offset may point at
  const std::vector<IndexCase> cases = {
      {"no *I: not found by number", "*X\r\n" + record(1, "A", 40) + t, 1, {}, {}},
      {"lower-case *i", "*i\r\n" + record(1, "A", 40) + t, 1, {}, {}},
      {"no *I: the name lookup does not test the header", "*X\r\n" + record(1, "A", 40) + t, 0, "A",
       40},
      {"header with more text after *I",
       "*I VIROZAZ\r\n" + record(3, "A", 48) + end_record(),
       3,
       {},
       48},
      {"ends after the last full record", h + record(1, "A", 4) + record(2, "B", 4), 2, {}, 4},
      {"ends after the last full record, number absent", h + record(1, "A", 4), 2, {}, {}},
      {"ends inside a record", h + record(1, "A", 4) + record(2, "B", 4).substr(0, 35), 2, {}, {}},
      {"a partial record is no end-of-index mark either",
       h + record(1, "A", 4) + std::string("\xFF\xFF\xFF"),
       1,
       {},
       4},
      {"first of two equal numbers wins",
       with_text(h + record(4, "A", 76) + record(4, "B", 78) + end_record()),
       4,
       {},
       76},
      {"first of two equal names wins",
       with_text(h + record(1, "N", 76) + record(2, "N", 78) + end_record()), 0, "N", 76},
      {"behind the end-of-index record, by number",
       h + record(1, "A", 4) + end_record() + record(2, "B", 4),
       2,
       {},
       {}},
      {"behind the end-of-index record, by name",
       h + record(1, "A", 4) + end_record() + record(2, "B", 4),
       0,
       "B",
       {}},
      {"end-of-index record with a number of its own is still the end",
       h + record(2, "B", -1) + record(2, "B", 4),
       2,
       {},
       {}},
      {"name differing in case", h + record(1, "Logon", 4) + end_record(), 0, "LOGON", {}},
      {"name with a trailing blank", h + record(1, "Logon", 4) + end_record(), 0, "Logon ", {}},
      {"record name with a trailing blank",
       h + record(1, "Logon ", 4) + end_record(),
       0,
       "Logon",
       {}},
      {"bytes after the NUL of a name are ignored",
       h + record(1, std::string("Logon\0junk", 10), 4) + end_record(), 0, "Logon", 4},
      {"a name field without NUL is taken whole",
       h + record(1, std::string(30, 'N'), 4) + end_record(), 0, std::string(30, 'N'), 4},
      {"number 0 is never looked up by number", h + record(0, "Z", 4) + end_record(), 0, {}, {}},
      {"number 0 is reached by name", h + record(0, "Z", 4) + end_record(), 0, "Z", 4},
      {"a negative number is a number like any other",
       h + record(-7, "N", 4) + end_record(),
       -7,
       {},
       4},
      {"header of 79 bytes without LF: the index starts at byte 79",
       "*I" + std::string(77, '=') + record(5, "A", 0) + end_record(),
       5,
       {},
       0},
      {"empty file", "", 1, {}, {}},
      {"empty file by name", "", 0, "A", {}},
      {"one-byte file", "*", 1, {}, {}},
      {"header line only", "*I\r\n", 1, {}, {}},
  };
  for (const IndexCase& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryFile file(c.file);
    HelpFile help(file);
    // The presence of a name, not its content, selects the lookup; number is then ignored.
    const std::optional<std::int64_t> found =
        c.name ? help.find_by_name(*c.name)
               : help.find_by_number(static_cast<help::Category>(c.number));
    EXPECT_EQ(found, c.found);
    if (found) {
      // A successful lookup must also move the file to the text, since reading continues from
      // there.
      EXPECT_EQ(help.tell(), *found);
    }
  }
}

// An offset is valid from 0 up to and including the file size. With 118 bytes, 118 is accepted as
// an empty text and 119 is refused. A refused offset ends the lookup, so the second record with
// its good offset must not be used in its place.
TEST(Index, OffsetsOutsideTheFileAreNotFoundAndTheFirstMatchDecides) {
  // Header, three records, then the one text at byte 112; 118 bytes in all.
  constexpr std::int64_t kText = 112, kSize = 118;
  struct Case {
    const char* what;
    // -1 is not among the cases, because it would mark the end of the index and not a bad offset.
    std::int64_t offset;
    std::optional<std::int64_t> found;
  } cases[] = {
      {"-2", -2, {}},
      {"most negative", INT32_MIN, {}},
      {"one beyond the end", kSize + 1, {}},
      {"far beyond the end", INT32_MAX, {}},
      {"exactly the end: an empty text", kSize, kSize},
      {"into the index: read where it points", 4, 4},
      {"the index header itself", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A bad first record must not let a later, sound one with the same number answer.
    MemoryFile file("*I\r\n" + record(1, "A", c.offset) + record(1, "A", kText) + end_record() +
                    "text\r\n");
    // Guards the table: its expected results hold only while the file is exactly this long.
    ASSERT_EQ(file.size(), kSize);
    HelpFile help(file);
    EXPECT_EQ(help.find_by_number(1), c.found);
    EXPECT_EQ(help.find_by_name("A"), c.found);
  }
  // Offset 0 leads to the header, which is then read as an ordinary line of text.
  MemoryFile into_header("*I\r\n" + record(1, "A", 0) + end_record() + "text\r\n");
  HelpFile help(into_header);
  ASSERT_EQ(help.find_by_number(1), 0);
  EXPECT_EQ(read_to_end(help)[0], (Piece{LineKind::text, "*I\r\n"}));
}

// Lines of a text that starts at byte 0 (no index needed to read lines).
TEST(Lines, KindsAndTheEndOfTheFile) {
  // 102 bytes in all, which the reader delivers as 79 and then 23.
  const std::string long_line = std::string(100, 'x') + "\r\n";
  struct Case {
    const char* what;
    std::string text;
    // Markers are recognised by the first two bytes of a piece, so "*P" counts even where a long
    // line happened to be cut just before it. A piece without LF that is shorter than 79 bytes
    // means the file ran out: it is an end whatever it holds, even "*P". A full 79-byte piece is
    // still text, and the end follows as an empty piece.
    std::vector<Piece> pieces;
  } cases[] = {
      {"lower-case and other markers are text",
       "*p\r\n*e\r\n*x\r\n*\r\n*E\r\n",
       {{LineKind::text, "*p\r\n"},
        {LineKind::text, "*e\r\n"},
        {LineKind::text, "*x\r\n"},
        {LineKind::text, "*\r\n"},
        {LineKind::end, "*E\r\n"}}},
      {"a page break may carry more text",
       "*Page two\r\n*E and more\r\nnever\r\n",
       {{LineKind::page_break, "*Page two\r\n"}, {LineKind::end, "*E and more\r\n"}}},
      {"an LF alone ends a line",
       "a\nb\n*E\n",
       {{LineKind::text, "a\n"}, {LineKind::text, "b\n"}, {LineKind::end, "*E\n"}}},
      {"end of the file after a last LF",
       "a\r\nb\r\n",
       {{LineKind::text, "a\r\n"}, {LineKind::text, "b\r\n"}, {LineKind::end, ""}}},
      {"a last line without LF is the end, not shown",
       "a\r\nb",
       {{LineKind::text, "a\r\n"}, {LineKind::end, "b"}}},
      {"a page break reaching the end of the file is the end",
       "a\r\n*P",
       {{LineKind::text, "a\r\n"}, {LineKind::end, "*P"}}},
      {"a long line comes in pieces of 79 bytes",
       long_line + "*E\r\n",
       {{LineKind::text, long_line.substr(0, 79)},
        {LineKind::text, long_line.substr(79)},
        {LineKind::end, "*E\r\n"}}},
      {"a piece that fills 79 bytes at the end of the file stops short of nothing",
       std::string(79, 'y'),
       {{LineKind::text, std::string(79, 'y')}, {LineKind::end, ""}}},
      {"a piece of 78 bytes at the end of the file is the end",
       std::string(78, 'y'),
       {{LineKind::end, std::string(78, 'y')}}},
      {"a marker split off a long line counts",
       std::string(79, 'z') + "*P\r\n",
       {{LineKind::text, std::string(79, 'z')},
        {LineKind::page_break, "*P\r\n"},
        {LineKind::end, ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryFile file(c.text);
    HelpFile help(file);
    EXPECT_EQ(read_to_end(help), c.pieces);
  }
}

TEST(Pages, TurningStopsAtTheLastPageReached) {
  // Page 0 "a", page 1 "b", page 2 empty (its break is followed by the end line).
  const std::string text = "skip\r\na\r\n*P\r\nb\r\n*P\r\n*E\r\n*P\r\nnot this text\r\n";
  // Each page starts right after its break line: 6 + 3 + 4 = 13 and 13 + 3 + 4 = 20. Page 2 starts
  // on the end line itself.
  const std::int64_t start = 6, page1 = 13, page2 = 20;
  struct Case {
    // May be negative or far too large. The result is clamped to the pages that exist, and the
    // break behind the end line does not count as one of them.
    int wanted;
    help::PagePosition reached;
  } cases[] = {
      {0, {0, start}}, {-1, {0, start}}, {1, {1, page1}},
      {2, {2, page2}}, {3, {2, page2}},  {INT_MAX, {2, page2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wanted);
    MemoryFile file(text);
    HelpFile help(file);
    const help::PagePosition p = help.turn_to_page(start, c.wanted);
    EXPECT_EQ(p.page, c.reached.page);
    EXPECT_EQ(p.offset, c.reached.offset);
    // The search reads ahead to find breaks, so it has to go back to the start of the page it
    // settled on.
    EXPECT_EQ(help.tell(), c.reached.offset);
  }
}

// The file has 10 bytes, so -5 and 12 both lie outside it. The call then reports page 0 at the
// current position and leaves that position alone.
TEST(Pages, AStartOutsideTheFileTurnsNowhere) {
  MemoryFile file("a\r\n*P\r\nb\r\n");
  HelpFile help(file);
  for (const std::int64_t start : {std::int64_t{-5}, std::int64_t{12}}) {
    SCOPED_TRACE(start);
    // Moves to a place other than 0, so that staying put can be told from a jump to the start.
    ASSERT_TRUE(help.seek(3));
    const help::PagePosition p = help.turn_to_page(start, 1);
    EXPECT_EQ(p.page, 0);
    EXPECT_EQ(p.offset, 3);
    EXPECT_EQ(help.tell(), 3);
  }
}

// Breaks end at 7 and 14, so the last page reachable is page 2 at 14. Looking for further breaks
// consumes the "c", and the position must return to 14 for it to be read again.
TEST(Pages, ATextWithoutEndLineRunsToTheEndOfTheFile) {
  MemoryFile file("a\r\n*P\r\nb\r\n*P\r\nc");
  HelpFile help(file);
  const help::PagePosition p = help.turn_to_page(0, 1000);
  EXPECT_EQ(p.page, 2);
  EXPECT_EQ(p.offset, 14);
  EXPECT_EQ(read_to_end(help), (std::vector<Piece>{{LineKind::end, "c"}}));
}

// A single caret opens or closes a reference and is not shown; a double one shows a caret and
// leaves the open state as it was. Columns refer to the shown text: "x ^A^ ^B^" shows as "x A B",
// so B is at 4 and not at 7. Inside a reference a double caret restarts the name, so "^a^^b^"
// yields "b" at column 2.
TEST(SplitLine, CaretsDivideTheLine) {
  struct Ref {
    std::string name;
    int column;
  };
  struct Case {
    const char* what;
    bool open_before;
    std::string line;
    std::string shown;
    // Holds completed references only; one still open at the end of the line shows up in
    // open_after instead.
    std::vector<Ref> refs;
    bool open_after;
  } cases[] = {
      {"no carets", false, "Plain text.\r\n", "Plain text.\r\n", {}, false},
      {"a double caret is one caret shown", false, "a^^b\r\n", "a^b\r\n", {}, false},
      {"double carets at both ends", false, "^^x^^", "^x^", {}, false},
      {"two cross-references",
       false,
       "^One^ and ^Two^.",
       "One and Two.",
       {{"One", 0}, {"Two", 8}},
       false},
      {"a double caret before counts as one column",
       false,
       "^^ ^Name^",
       "^ Name",
       {{"Name", 2}},
       false},
      {"carets of earlier cross-references are not counted",
       false,
       "x ^A^ ^B^",
       "x A B",
       {{"A", 2}, {"B", 4}},
       false},
      {"an unpaired caret leaves the marker open",
       false,
       "see ^Name\r\n",
       "see Name\r\n",
       {},
       true},
      {"an open marker closes on a later line",
       true,
       "Name^ rest\r\n",
       "Name rest\r\n",
       {{"Name", 0}},
       false},
      {"an open marker closed at once gives an empty name", true, "^x", "x", {{"", 0}}, false},
      {"a double caret inside a cross-reference is one caret shown",
       false,
       "^a^^b^",
       "a^b",
       {{"b", 2}},
       false},
      {"a caret at the very end opens", false, "end^", "end", {}, true},
      {"the line end after a cross-reference is kept",
       false,
       "^T^\r\n",
       "T\r\n",
       {{"T", 0}},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A copy, since split_line writes the new state back and the cases are const.
    bool open = c.open_before;
    const help::SplitLine s = help::split_line(c.line, open);
    EXPECT_EQ(s.shown, c.shown);
    // Fatal on a mismatch, because the loop below indexes both lists by the same counter.
    ASSERT_EQ(s.cross_refs.size(), c.refs.size());
    for (std::size_t i = 0; i < c.refs.size(); ++i) {
      EXPECT_EQ(s.cross_refs[i].name, c.refs[i].name);
      EXPECT_EQ(s.cross_refs[i].column, c.refs[i].column);
    }
    EXPECT_EQ(open, c.open_after);
  }
}

// The wanted record comes after a million others, so the scan has to pass them all, and there is
// no end record to stop the search for an absent name.
TEST(DamagedFiles, AMillionRecordsAreScannedRecordByRecord) {
  constexpr int kRecords = 1'000'000;
  std::string bytes = "*I\r\n";
  // Room for the header, all records and the 6 bytes of "last" with CR LF, so the string need not
  // be moved while it grows.
  bytes.reserve(4 + 36 * (kRecords + 1) + 6);
  // Offset 0 is valid and is not the end mark, so these records do not cut the scan short.
  const std::string filler = record(1, "R", 0);
  for (int i = 0; i < kRecords; ++i) bytes += filler;
  const std::int64_t text = static_cast<std::int64_t>(bytes.size());
  bytes += record(-2, "Last", text) + "last\r\n";

  MemoryFile file(bytes);
  HelpFile help(file);
  EXPECT_EQ(help.find_by_number(-2), text);
  EXPECT_EQ(help.find_by_name("Absent"), std::nullopt);  // runs off the end of the file
  // Shows that the index is read in small steps: no single request may exceed one piece, however
  // large the file is.
  EXPECT_LE(file.largest_request(), help::kPieceBytes);
}

}  // namespace
}  // namespace help_test
