// The editing keys, each in overwrite and insert mode where the two differ, on a form
// of two fields of eight positions: A (editing starts here) and B.
#include <gtest/gtest.h>

#include "entry_fixture.h"
#include "support/case_names.h"

namespace key = platform::key;
using entry_testing::EntryFixture;
using testing_support::ch;

namespace {

// Checks single editing keys by what they do to the text and the cursor. Most checks are rows of
// one table: each row gives A's starting text and a key list, and one test body plays the keys,
// notes the cursor, accepts the form and compares both stored values. Behaviour that needs several
// observations in one run, such as cursor shapes or a series of word jumps, has its own test with
// a probe after each key. Insert mode is reached by pressing Ins in the key list, since a form
// starts in overwrite mode.
struct KeyCase {
  const char* name;
  std::string a;
  std::vector<platform::KeyCode> keys;
  std::string want_a;
  std::string want_b;
  std::pair<int, int> want_cursor;  // field, position
};

// Must stay in the namespace of KeyCase, where GoogleTest looks it up; failures then show the
// case's name.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class EditingKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(EditingKeys, EditCopyAndCursor) {
  const KeyCase& c = GetParam();
  EntryFixture f;
  // B's text has a blank inside and is shorter than the field, so damage by a key meant for A
  // would show; unharmed, it comes back as kB.
  std::string a = c.a, b = "XY Z";
  f.form.define_field(f.field(a, 0));
  f.form.define_field(f.field(b, 1));
  f.press(c.keys);
  std::pair<int, int> cursor;
  // The probe has to come before Ctrl-Enter, as it records where the tested keys left the cursor.
  f.keyboard.probe([&] { cursor = f.cursor(); }).key(key::kCtrlEnter);
  // A fatal check, because the strings are written only by an accept; after any other result the
  // comparisons below would say nothing about the keys.
  ASSERT_EQ(f.form.read(), kit::entry::ReadResult::accepted);
  EXPECT_EQ(a, c.want_a);
  EXPECT_EQ(b, c.want_b);
  EXPECT_EQ(cursor, c.want_cursor);
}

// B's starting text filled to eight positions, as an accept stores it.
const std::string kB = "XY Z    ";

// End goes behind the text, at most to position 7, but in a blank field it goes to 7 and not to 0.
// Backspace from position 2 of "AB CD" blanks the B in overwrite mode, giving "A  CD", and removes
// it in insert mode, giving "A CD". In CtrlBackspaceInsideWord the cursor goes from 7 to 5, so
// only "CD" is deleted and "EF" closes up at 3. In CtrlRRestoresFromValue the text is "XYCD"
// before the restore, and the cursor stays at 2.
INSTANTIATE_TEST_SUITE_P(
    Keys, EditingKeys,
    ::testing::Values(
        KeyCase{"OverwriteUpperCases", "AB CD", {ch('q'), ch('r')}, "QR CD   ", kB, {0, 2}},
        KeyCase{"InsertShiftsRight", "AB CD", {key::kIns, ch('q')}, "QAB CD  ", kB, {0, 1}},
        KeyCase{
            "InsertLosesLastCharacter", "ABCDEFGH", {key::kIns, ch('z')}, "ZABCDEFG", kB, {0, 1}},
        KeyCase{
            "InsTwiceIsOverwrite", "AB", {key::kIns, key::kIns, ch('z')}, "ZB      ", kB, {0, 1}},
        KeyCase{"TypedBlankOverwrites", "AB", {ch(' ')}, " B      ", kB, {0, 1}},
        KeyCase{"Home", "AB CD", {key::kEnd, key::kHome}, "AB CD   ", kB, {0, 0}},
        KeyCase{"EndAfterText", "AB CD", {key::kEnd}, "AB CD   ", kB, {0, 5}},
        KeyCase{"EndOfBlankField", "", {key::kEnd}, std::string(8, ' '), kB, {0, 7}},
        KeyCase{"EndOfFullField", "ABCDEFGH", {key::kEnd}, "ABCDEFGH", kB, {0, 7}},
        KeyCase{"LeftRight", "AB", {key::kRight, key::kRight, key::kLeft}, "AB      ", kB, {0, 1}},
        KeyCase{"LeftOfFirstGoesToPreviousLast", "AB", {key::kLeft}, "AB      ", kB, {1, 7}},
        KeyCase{"RightOfLastGoesToNextFirst",
                "AB",
                std::vector<platform::KeyCode>(8, key::kRight),
                "AB      ",
                kB,
                {1, 0}},
        KeyCase{"DelPullsTheRestLeft", "AB CD", {key::kRight, key::kDel}, "A CD    ", kB, {0, 1}},
        KeyCase{"DelSameInInsertMode", "AB CD", {key::kIns, key::kDel}, "B CD    ", kB, {0, 0}},
        KeyCase{"BackspaceOnFirstDoesNothing", "AB", {key::kBackspace}, "AB      ", kB, {0, 0}},
        KeyCase{"BackspaceOverwriteBlanks",
                "AB CD",
                {key::kRight, key::kRight, key::kBackspace},
                "A  CD   ",
                kB,
                {0, 1}},
        KeyCase{"BackspaceInsertDeletes",
                "AB CD",
                {key::kIns, key::kRight, key::kRight, key::kBackspace},
                "A CD    ",
                kB,
                {0, 1}},
        KeyCase{"CtrlBackspaceDeletesWordLeft",
                "AB CDEF",
                {key::kEnd, key::kCtrlBackspace},
                "AB      ",
                kB,
                {0, 3}},
        KeyCase{"CtrlBackspaceInsideWord",
                "AB CDEF",
                {key::kEnd, key::kLeft, key::kLeft, key::kCtrlBackspace},
                "AB EF   ",
                kB,
                {0, 3}},
        KeyCase{"CtrlTDeletesToNextWord", "AB CD", {key::kCtrlT}, "CD      ", kB, {0, 0}},
        KeyCase{"CtrlTOnBlanksDeletesBlanks",
                "AB   CD",
                {key::kRight, key::kRight, key::kCtrlT},
                "ABCD    ",
                kB,
                {0, 2}},
        KeyCase{"CtrlUBlanksToEnd", "AB CD", {key::kRight, key::kCtrlU}, "A       ", kB, {0, 1}},
        KeyCase{"CtrlYBlanksToEndAndLaterFields",
                "AB CD",
                {key::kRight, key::kCtrlY},
                "A       ",
                std::string(8, ' '),
                {0, 1}},
        KeyCase{"CtrlRRestoresFromValue",
                "AB CD",
                {ch('x'), ch('y'), key::kDel, key::kCtrlR},
                "AB CD   ",
                kB,
                {0, 2}},
        KeyCase{"CtrlHomeAndCtrlEnd", "AB", {key::kCtrlEnd}, "AB      ", kB, {1, 7}},
        KeyCase{"CtrlHomeFromLast",
                "AB",
                {key::kTab, key::kRight, key::kCtrlHome},
                "AB      ",
                kB,
                {0, 0}},
        KeyCase{"TabAndShiftTabWrap", "AB", {key::kShiftTab}, "AB      ", kB, {1, 0}},
        KeyCase{"DownThenUpWrap", "AB", {key::kDown, key::kDown, key::kUp}, "AB      ", kB, {1, 0}},
        KeyCase{"EnterMovesOnFromAllButLast", "AB", {key::kEnter}, "AB      ", kB, {1, 0}},
        KeyCase{"OtherKeysIgnored",
                "AB",
                {key::kF1, key::kPgUp, key::function_key(5), 0x1E00},
                "AB      ",
                kB,
                {0, 0}}),
    testing_support::case_name<KeyCase>);

TEST(EditingKeys, CursorIsABlockInInsertModeAndAnUnderlineAgainInTheNextField) {
  EntryFixture f;
  std::string a = "AB", b;
  f.form.define_field(f.field(a, 0));
  f.form.define_field(f.field(b, 1));
  std::vector<platform::CursorShape> shapes;
  auto shape = [&] { shapes.push_back(f.screen().cursor.shape); };
  // Tab leaves A in insert mode, and the third shape is an underline again: insert mode ends with
  // the field and does not carry over to B.
  f.keyboard.probe(shape).key(key::kIns).probe(shape).key(key::kTab).probe(shape);
  // Ins is pressed again so that the form ends in insert mode; otherwise the last check could not
  // tell whether the shape is reset.
  f.keyboard.key(key::kIns).probe(shape).key(key::kEsc);
  f.form.read();
  using platform::CursorShape;
  EXPECT_EQ(shapes, (std::vector<CursorShape>{CursorShape::underline, CursorShape::block,
                                              CursorShape::underline, CursorShape::block}));
  EXPECT_EQ(f.kit.windows.cursor_shape(), CursorShape::underline);  // not left as a block
}

// Words end at the blank and at ASCII punctuation, never at the underscore.
TEST(EditingKeys, WordMovementStopsAtEveryKindOfSeparator) {
  EntryFixture f;
  std::string a = "AB.CD_EF-G!H", b;
  // Fourteen positions for twelve characters, so End has room to stop behind the text, at 12.
  f.form.define_field(f.field(a, 0, 14));
  f.form.define_field(f.field(b, 1));
  std::vector<std::pair<int, int>> seen;
  auto record = [&] { seen.push_back(f.cursor()); };
  // Words start at 0, 3, 9 and 11; "CD_EF" counts as one, so the second jump goes from 3 straight
  // to 9.
  for (int i = 0; i < 4; ++i) f.keyboard.key(key::kCtrlRight).probe(record);
  // The fourth jump ended in B. Shift-Tab returns to A, and End sets the cursor behind the H for
  // the way back.
  f.keyboard.key(key::kShiftTab).key(key::kEnd);
  // One jump more than there are words: at position 0 of the first field Ctrl-Left stays put,
  // hence the second {0, 0}.
  for (int i = 0; i < 5; ++i) f.keyboard.key(key::kCtrlLeft).probe(record);
  f.keyboard.key(key::kEsc);
  f.form.read();
  EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{0, 3},
                                                    {0, 9},
                                                    {0, 11},
                                                    {1, 0},  // past the last word: next field
                                                    {0, 11},
                                                    {0, 9},
                                                    {0, 3},
                                                    {0, 0},
                                                    {0, 0}}));
}

TEST(EditingKeys, CtrlTAndCtrlBackspaceTreatTheUnderscoreAsPartOfAWord) {
  EntryFixture f;
  std::string a = "AB_CD-EF", b;
  f.form.define_field(f.field(a, 0, 10));
  f.form.define_field(f.field(b, 1));
  // If the underscore ended a word, Ctrl-T would remove only "AB_" and "CD-" would be left at the
  // end.
  f.keyboard.key(key::kCtrlT).key(key::kEnd).key(key::kCtrlBackspace).key(key::kCtrlEnter);
  f.form.read();
  EXPECT_EQ(a, "          ");  // "AB_CD-" then "EF": two words, both gone
}

TEST(EditingKeys, LowerCaseLettersStayWhenTheFieldDoesNotConvert) {
  EntryFixture f;
  std::string a = "ab", b;
  auto d = f.field(a, 0);
  // The setting belongs to the one field: "c" stays small in A, while the same kind of typing in
  // B, defined without this change, still gives a capital D.
  d.upper_case = false;
  f.form.define_field(d);
  f.form.define_field(f.field(b, 1));
  f.keyboard.key(key::kEnd).type("c").key(key::kTab).type("d").key(key::kCtrlEnter);
  f.form.read();
  EXPECT_EQ(a, "abc     ");
  EXPECT_EQ(b, "D       ");
}

}  // namespace
