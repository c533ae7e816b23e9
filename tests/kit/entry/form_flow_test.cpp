// How a form moves between fields, checks them, and ends: entry mode 2, typing past
// the end, refused fields, accept and cancel, the masked field, help categories and
// hooks, the key filter.
#include <gtest/gtest.h>

#include "entry_fixture.h"
#include "support/case_names.h"

namespace key = platform::key;
using entry_testing::EntryFixture;
using entry_testing::kFirstCol;
using entry_testing::kFirstRow;
using kit::entry::EntryMode;
using kit::entry::ReadResult;
using testing_support::ch;
using testing_support::row_text;

namespace {

// Drives a form with scripted keys and checks what it leaves in the bound strings, on the screen,
// and in the cursor and help state. A test defines its fields, queues keys and probes, and then
// calls read(), which works through the queue until an accept or a cancel ends it. Probes run
// between keys and see the form in mid-edit, so the locals they capture by reference must live
// until read() returns. Cursor pairs are field index and position, both from 0. An accept writes
// edit copies back at the field's full width; a cancel writes nothing.
struct ReplaceCase {
  const char* name;
  std::vector<platform::KeyCode> keys;
  std::string want_b;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name on a failure
// instead of the struct's raw bytes, so it must stay in the type's namespace.
void PrintTo(const ReplaceCase& c, std::ostream* os) { *os << c.name; }

// The plain TEST of the same name does not clash with this fixture, because the parameterised
// tests register under the prefixed suite name Keys/EntryModeReplace.
class EntryModeReplace : public ::testing::TestWithParam<ReplaceCase> {};

// B is in entry mode 2 and holds "ZEB".
TEST_P(EntryModeReplace, OnlyTheFirstKeyAfterEnteringReplaces) {
  const ReplaceCase& c = GetParam();
  EntryFixture f;
  std::string a = "A", b = "ZEB";
  f.form.define_field(f.field(a, 0));
  auto d = f.field(b, 1);
  d.mode = EntryMode::replace;
  f.form.define_field(d);
  f.press(c.keys);
  // The accept stores B at full width, which is why every want_b is eight characters long.
  f.keyboard.key(key::kCtrlEnter);
  f.form.read();
  EXPECT_EQ(b, c.want_b);
}

// Replacing is armed by Tab, Enter, Shift-Tab, Up, Down and typing over from A, and the first key
// in B uses it up. F1 changes nothing yet ends it, so M lands behind the text at position 3; Right
// also moves the cursor, so M lands at 4. Left and Ctrl-End enter B on its last position without
// arming it: after Home the M overwrites only the Z, and after Ctrl-End it goes to position 7. In
// UpAndDown the second Up wraps from A to B, so B is entered twice and armed again.
INSTANTIATE_TEST_SUITE_P(
    Keys, EntryModeReplace,
    ::testing::Values(
        ReplaceCase{"TabThenTyping", {key::kTab, ch('m'), ch('n')}, "MN      "},
        ReplaceCase{"EnterThenTyping", {key::kEnter, ch('m')}, "M       "},
        ReplaceCase{"ShiftTabThenTyping", {key::kShiftTab, ch('m')}, "M       "},
        ReplaceCase{"UpAndDown", {key::kDown, key::kUp, key::kUp, ch('m')}, "M       "},
        ReplaceCase{
            "TypingPastTheEndBefore",
            {ch('1'), ch('2'), ch('3'), ch('4'), ch('5'), ch('6'), ch('7'), ch('8'), ch('m')},
            "M       "},
        ReplaceCase{"F1EndsIt", {key::kTab, key::kF1, ch('m')}, "ZEBM    "},
        ReplaceCase{"RightEndsIt", {key::kTab, key::kRight, ch('m')}, "ZEB M   "},
        ReplaceCase{"LeftEntryDoesNotReplace", {key::kLeft, key::kHome, ch('m')}, "MEB     "},
        ReplaceCase{"CtrlEndEntryDoesNotReplace", {key::kCtrlEnd, ch('m')}, "ZEB    M"}),
    testing_support::case_name<ReplaceCase>);

// The field where editing starts is armed as if it had been entered by Tab: the cursor waits at
// position 3, behind ZEB, and the first letter clears all three.
TEST(EntryModeReplace, CursorStandsAfterTheTextAndStartsThereWhenFirst) {
  EntryFixture f;
  std::string a = "ZEB", b;
  auto d = f.field(a, 0);
  d.mode = EntryMode::replace;
  f.form.define_field(d);
  f.form.define_field(f.field(b, 1));
  std::pair<int, int> at_start;
  f.keyboard.probe([&] { at_start = f.cursor(); }).type("q").key(key::kCtrlEnter);
  f.form.read();
  EXPECT_EQ(at_start, (std::pair<int, int>{0, 3}));
  EXPECT_EQ(a, "Q       ");
}

TEST(TypingPastTheEnd, GoesOnInTheNextFieldAndFromTheLastToTheFirst) {
  EntryFixture f;
  std::string a, b;
  f.form.define_field(f.field(a, 0));
  f.form.define_field(f.field(b, 1));
  std::pair<int, int> after_nine, after_wrap;
  // The eighth letter fills A and moves the cursor on, so "i" becomes B's first character and the
  // cursor ends on position 1 of B.
  f.keyboard.type("abcdefghi").probe([&] { after_nine = f.cursor(); });
  // Ctrl-End goes to position 7 of B; filling it wraps the cursor to the start of A, where the "q"
  // that follows overwrites the "A".
  f.keyboard.key(key::kCtrlEnd).type("z").probe([&] { after_wrap = f.cursor(); });
  f.keyboard.type("q").key(key::kCtrlEnter);
  f.form.read();
  EXPECT_EQ(a, "QBCDEFGH");
  EXPECT_EQ(b, "I      Z");
  EXPECT_EQ(after_nine, (std::pair<int, int>{1, 1}));
  EXPECT_EQ(after_wrap, (std::pair<int, int>{0, 0}));
}

// A refuses anything but "OK" and puts the cursor on position 3 (1-based).
struct LeaveCase {
  const char* name;
  std::vector<platform::KeyCode> keys;
};

void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }

class RefusedField : public ::testing::TestWithParam<LeaveCase> {};

// One refusal looks the same whichever key tried to leave: the validator runs once, the cursor
// goes where it points, and Esc then ends the form without asking it again. The count of 1 also
// catches a key that checks twice.
TEST_P(RefusedField, CannotBeLeftButEscStillEndsTheForm) {
  EntryFixture f;
  std::string a = "NO", b = "B";
  int calls = 0;
  auto d = f.field(a, 0);
  // A validator returns 0 to pass or the 1-based position at fault, so 3 puts the cursor on index
  // 2.
  d.validator = [&](std::string_view text) {
    ++calls;
    return text.substr(0, 2) == "OK" ? 0 : 3;
  };
  f.form.define_field(d);
  f.form.define_field(f.field(b, 1));
  f.press(GetParam().keys);
  std::pair<int, int> cursor;
  f.keyboard.probe([&] { cursor = f.cursor(); }).key(key::kEsc);
  EXPECT_EQ(f.form.read(), ReadResult::cancelled);
  EXPECT_EQ(cursor, (std::pair<int, int>{0, 2}));
  EXPECT_EQ(calls, 1);
  // Still two characters, not eight: even the padding of an accept must not reach the string after
  // a cancel.
  EXPECT_EQ(a, "NO");
  EXPECT_EQ(b, "B");
}

// Each list must try to leave A exactly once, with its last key. Of the eight Rights, seven reach
// position 7 and the eighth tries to leave. In TypingPastTheEnd, End stops at 2, behind "NO", five
// Rights reach 7, and "x" fills that position and tries to move on. "NO" has no second word, so
// Ctrl-Right tries to leave at once.
INSTANTIATE_TEST_SUITE_P(
    Keys, RefusedField,
    ::testing::Values(LeaveCase{"Enter", {key::kEnter}}, LeaveCase{"Tab", {key::kTab}},
                      LeaveCase{"ShiftTab", {key::kShiftTab}}, LeaveCase{"Down", {key::kDown}},
                      LeaveCase{"Up", {key::kUp}}, LeaveCase{"CtrlEnd", {key::kCtrlEnd}},
                      LeaveCase{"LeftOfFirst", {key::kLeft}},
                      LeaveCase{"RightOfLast", std::vector<platform::KeyCode>(8, key::kRight)},
                      LeaveCase{"CtrlRightPastTheEnd", {key::kCtrlRight}},
                      LeaveCase{"TypingPastTheEnd",
                                {key::kEnd, key::kEnd, key::kEnd, key::kRight, key::kRight,
                                 key::kRight, key::kRight, key::kRight, ch('x')}},
                      LeaveCase{"CtrlEnter", {key::kCtrlEnter}}),
    testing_support::case_name<LeaveCase>);

TEST(FieldCheck, ValidatorResultBeyondTheFieldPutsTheCursorFirst) {
  EntryFixture f;
  std::string a = "ABC", b;
  auto d = f.field(a, 0);
  d.validator = [](std::string_view) { return 99; };
  f.form.define_field(d);
  f.form.define_field(f.field(b, 1));
  std::pair<int, int> cursor;
  // End first moves the cursor to position 3, so finding it on 0 shows that the refusal moved it.
  f.keyboard.key(key::kEnd).key(key::kTab).probe([&] { cursor = f.cursor(); }).key(key::kEsc);
  f.form.read();
  EXPECT_EQ(cursor, (std::pair<int, int>{0, 0}));
}

// A value read from a file may hold a character no picture position accepts.
TEST(FieldCheck, CharacterOutsideThePictureHoldsTheCursorThere) {
  EntryFixture f;
  // The tab character sits at index 2, where the refusal must put the cursor; Del there pulls the
  // C left and leaves "ABC", which passes.
  std::string a = "AB\tC", b;
  f.form.define_field(f.field(a, 0));
  f.form.define_field(f.field(b, 1));
  std::pair<int, int> cursor;
  f.keyboard.key(key::kTab).probe([&] { cursor = f.cursor(); });
  f.keyboard.key(key::kDel).key(key::kTab).key(key::kCtrlEnter);
  EXPECT_EQ(f.form.read(), ReadResult::accepted);
  EXPECT_EQ(cursor, (std::pair<int, int>{0, 2}));
  EXPECT_EQ(a, "ABC     ");
}

TEST(FieldCheck, BlankFieldSkipsThePictureButStillMeetsItsValidator) {
  EntryFixture f;
  std::string a, b;
  std::vector<std::string> seen;
  auto d = f.field(a, 0);
  d.picture = "--------";  // accepts nothing
  d.validator = [&](std::string_view text) {
    // Copied into a string, because the view does not own the text it shows.
    seen.emplace_back(text);
    return 0;
  };
  f.form.define_field(d);
  f.form.define_field(f.field(b, 1));
  f.keyboard.key(key::kTab).key(key::kCtrlEnter);
  EXPECT_EQ(f.form.read(), ReadResult::accepted);
  // Two calls: one when Tab leaves A, one when the accept comes back to A from B. The validator
  // gets the blank field as eight blanks, not as an empty string.
  EXPECT_EQ(seen, (std::vector<std::string>{"        ", "        "}));
}

TEST(Accept, ChecksTheCurrentFieldThenFromTheLastBackToTheFirst) {
  EntryFixture f;
  // Sized before the loop because each field is bound to its element; growing the vector later
  // would move the strings.
  std::vector<std::string> values(4, "V");
  std::vector<int> order;
  for (int i = 0; i < 4; ++i) {
    auto d = f.field(values[static_cast<std::size_t>(i)], i);
    // The index is captured by value, since the loop variable is gone by the time read() calls the
    // validator.
    d.validator = [&order, i](std::string_view) {
      order.push_back(i);
      return 0;
    };
    f.form.define_field(d);
  }
  f.keyboard.key(key::kTab).key(key::kCtrlEnter);  // order: 0 on leaving, then 1, 3, 2, 0
  EXPECT_EQ(f.form.read(), ReadResult::accepted);
  EXPECT_EQ(order, (std::vector<int>{0, 1, 3, 2, 0}));
}

// Up wraps from A to C while A still passes, then the probe makes A strict. The accept checks C, B
// and A in that order, and A's result of 2 puts the cursor on index 1.
TEST(Accept, FailingFieldBecomesCurrentWithItsHelpCategoryAndNoHook) {
  EntryFixture f;
  std::string a = "BAD", b = "B", c = "C";
  bool strict = false;  // A passes until the user stands in C
  auto d = f.field(a, 0);
  d.validator = [&](std::string_view) { return strict ? 2 : 0; };
  f.form.define_field(d);
  f.form.define_field(f.field(b, 1));
  int hook_runs = 0;
  f.form.define_field(f.field(c, 2));
  // The hook belongs to the field defined last, here C, so this call must directly follow C's
  // define_field.
  f.form.attach_before_hook([&] { ++hook_runs; });
  f.keyboard.key(key::kUp).probe([&] { strict = true; }).key(key::kCtrlEnter);
  std::pair<int, int> cursor;
  // Starts at a value that differs from the expected 10, so a probe that never ran cannot pass.
  help::Category category = -1;
  f.keyboard.probe([&] {
    cursor = f.cursor();
    category = f.help.current();
  });
  f.keyboard.key(key::kEsc);
  EXPECT_EQ(f.form.read(), ReadResult::cancelled);
  EXPECT_EQ(cursor, (std::pair<int, int>{0, 1}));
  EXPECT_EQ(category, 10);
  EXPECT_EQ(hook_runs, 1);  // entering C by Up; not while the accept checks or cancels
}

TEST(Accept, EnterOnTheLastFieldAccepts) {
  EntryFixture f;
  std::string a, b;
  f.form.define_field(f.field(a, 0));
  f.form.define_field(f.field(b, 1));
  // Left takes the cursor back onto the Z, so the second Enter accepts because of the field it is
  // in, not because of the cursor's position.
  f.keyboard.key(key::kEnter).type("z").key(key::kLeft).key(key::kEnter);
  EXPECT_EQ(f.form.read(), ReadResult::accepted);
  EXPECT_EQ(b, "Z       ");
}

TEST(Accept, StoresEveryEditCopyAtFullWidthCutOrFilled) {
  EntryFixture f;
  std::string short_value = "400", long_value = "ABCDEFGHIJKL", typed;
  f.form.define_field(f.field(short_value, 0));
  f.form.define_field(f.field(long_value, 1));
  f.form.define_field(f.field(typed, 2));
  // Nine cells are read for a field of eight: the blank in the ninth shows that the long value is
  // cut on the screen too. Field i stands on row kFirstRow + 2 * i.
  EXPECT_EQ(row_text(f.screen(), kFirstRow + 2, kFirstCol, 9), "ABCDEFGH ");
  f.keyboard.key(key::kCtrlEnd).key(key::kHome).type("q").key(key::kCtrlEnter);
  EXPECT_EQ(f.form.read(), ReadResult::accepted);
  // The first two fields were never edited, yet the accept rewrites them: "400" is filled to eight
  // and the twelve letters are cut to eight.
  EXPECT_EQ(short_value, "400     ");
  EXPECT_EQ(long_value, "ABCDEFGH");
  EXPECT_EQ(typed, "Q       ");
}

TEST(Accept, FieldWithoutAValueShowsEmptyAndWritesNothing) {
  EntryFixture f;
  std::string a = "A";
  f.form.define_field(f.field(a, 0));
  auto d = f.field(a, 1);
  // The definition was built on "a"; clearing its value unbinds it, so neither typing nor Ctrl-R
  // in this field may touch that string.
  d.value = {};
  f.form.define_field(d);
  EXPECT_EQ(row_text(f.screen(), kFirstRow + 2, kFirstCol, 8), std::string(8, ' '));
  f.keyboard.key(key::kTab).type("zz").key(key::kCtrlR).type("y").key(key::kCtrlEnter);
  EXPECT_EQ(f.form.read(), ReadResult::accepted);
  EXPECT_EQ(a, "A       ");
}

TEST(Cancel, RestoresAndRedrawsEveryEditCopyAndWritesNothing) {
  EntryFixture f;
  std::string a = "OLD A", b = "OLD B";
  f.form.define_field(f.field(a, 0));
  f.form.define_field(f.field(b, 1));
  // Ctrl-U blanks B, so both edit copies differ from their values before Esc, and the probe
  // confirms that A's change had reached the screen.
  f.keyboard.type("new").key(key::kTab).key(key::kCtrlU).probe([&] {
    EXPECT_EQ(row_text(f.screen(), kFirstRow, kFirstCol, 8), "NEW A   ");
  });
  f.keyboard.key(key::kEsc);
  EXPECT_EQ(f.form.read(), ReadResult::cancelled);
  const auto s = f.screen();
  EXPECT_EQ(row_text(s, kFirstRow, kFirstCol, 8), "OLD A   ");
  EXPECT_EQ(row_text(s, kFirstRow + 2, kFirstCol, 8), "OLD B   ");
  EXPECT_EQ(a, "OLD A");
  EXPECT_EQ(b, "OLD B");
}

TEST(Fields, DrawnInTheirAttributeAtTheirPosition) {
  EntryFixture f;
  std::string a = "AB";
  // A second form with its own two attributes: 0x31 for a field at rest, 0x4E for the field being
  // edited during read(). The cells on either side keep 0x13, so a field colours exactly its eight
  // positions.
  kit::entry::Form form(f.kit, 0x31, 0x4E);
  form.define_field(f.field(a, 0));
  const auto s = f.screen();
  EXPECT_TRUE(testing_support::attr_run(s, kFirstRow, kFirstCol, kFirstCol + 7, 0x31));
  EXPECT_EQ(s.at(kFirstRow, kFirstCol - 1).attr, 0x13);
  EXPECT_EQ(s.at(kFirstRow, kFirstCol + 8).attr, 0x13);
  f.keyboard.probe([&] {
    EXPECT_TRUE(testing_support::attr_run(f.screen(), kFirstRow, kFirstCol, kFirstCol + 7, 0x4E));
  });
  f.keyboard.key(key::kEsc);
  form.read();
}

TEST(MaskedField, ShowsOnlyAsterisksUpToTheLastNonBlank) {
  EntryFixture f;
  std::string secret = "S3CR T", b;
  auto d = f.field(secret, 0);
  d.masked = true;
  f.form.define_field(d);
  f.form.define_field(f.field(b, 1));
  // The blank inside "S3CR T" is masked as well, giving six asterisks; only the trailing blanks
  // stay blank.
  EXPECT_EQ(row_text(f.screen(), kFirstRow, kFirstCol, 8), "******  ");
  std::vector<std::string> rows;
  auto all_rows = [&] {
    const auto s = f.screen();
    for (int r = 0; r < platform::TextScreen::kRows; ++r) rows.push_back(row_text(s, r));
  };
  std::pair<int, int> cursor;
  f.keyboard.key(key::kEnd).type("q").probe([&] {
    cursor = f.cursor();
    EXPECT_EQ(row_text(f.screen(), kFirstRow, kFirstCol, 8), "******* ");
    all_rows();
  });
  f.keyboard.key(key::kHome).key(key::kCtrlU).probe([&] {
    EXPECT_EQ(row_text(f.screen(), kFirstRow, kFirstCol, 8), std::string(8, ' '));
  });
  f.keyboard.type("p w").probe(all_rows).key(key::kCtrlEnter);
  EXPECT_EQ(f.form.read(), ReadResult::accepted);
  // Two whole screens were recorded one after the other, so index kFirstRow + 25 is the field's
  // row in the second, after "p w" was typed.
  EXPECT_EQ(rows[static_cast<std::size_t>(kFirstRow + 25)].substr(kFirstCol, 8), "***     ");
  // The search covers every row of both screens, so a window title or label holding one of these
  // parts, even a single capital T, would fail the test.
  for (const auto& row : rows)
    for (const char* part : {"S3", "CR", "T", "Q", "P", "W"})
      EXPECT_EQ(row.find(part), std::string::npos) << part << " in " << row;
  EXPECT_EQ(cursor, (std::pair<int, int>{0, 7}));  // the cursor still shows where typing goes
  EXPECT_EQ(secret, "P W     ");
}

TEST(HelpAndHooks, CategoryFollowsTheFieldAndIsSavedAroundItsHook) {
  EntryFixture f;
  std::string a = "A", b = "B";
  f.form.define_field(f.field(a, 0));
  f.form.define_field(f.field(b, 1));
  std::vector<std::pair<int, int>> inside;  // {stack size, stack top} while the hook runs
  f.form.attach_before_hook([&] {
    // During the hook B's category, 11, lies on the stack as its only entry; the form restores it
    // afterwards, so the hook's set_current(0) does not last.
    inside.emplace_back(f.help.size(), f.help.entry(f.help.size() - 1));
    EXPECT_EQ(f.help.current(), 11);
    f.help.set_current(0);  // as a choice list's items do
    kit::entry::Field& field = f.form.current_field();
    // Both are written: the edit copy is what the form redraws, the value is what a cancel
    // restores from, so "HOOKED" survives Esc.
    field.edit_copy() = "HOOKED  ";
    field.value().write("HOOKED  ");
  });
  std::vector<help::Category> categories;
  auto record = [&] { categories.push_back(f.help.current()); };
  f.keyboard.probe(record).key(key::kTab).probe(record).probe([&] {
    EXPECT_EQ(row_text(f.screen(), kFirstRow + 2, kFirstCol, 8), "HOOKED  ");  // redrawn at once
  });
  f.keyboard.key(key::kTab).probe(record);
  // Shift-Tab wraps from A back to B, so the hook runs a second time and "inside" gets two equal
  // entries.
  f.keyboard.key(key::kShiftTab).probe([&] {
    EXPECT_EQ(row_text(f.screen(), kFirstRow + 2, kFirstCol, 8), "HOOKED  ");
  });
  f.keyboard.key(key::kEsc);
  EXPECT_EQ(f.form.read(), ReadResult::cancelled);
  EXPECT_EQ(categories, (std::vector<help::Category>{10, 11, 10}));
  EXPECT_EQ(inside, (std::vector<std::pair<int, int>>{{1, 11}, {1, 11}}));
  EXPECT_EQ(f.help.size(), 0);
  EXPECT_EQ(b, "HOOKED  ");  // the hook wrote at once; cancel does not undo it
  EXPECT_EQ(row_text(f.screen(), kFirstRow + 2, kFirstCol, 8), "HOOKED  ");
}

TEST(KeyFilter, SuppliesEveryKeyAndMayTurnOneIntoTheAccept) {
  EntryFixture f;
  std::string a, b;
  f.form.define_field(f.field(a, 0));
  f.form.define_field(f.field(b, 1));
  int asked = 0;
  // With a filter set, the form takes its keys from it alone, so the filter has to read the
  // keyboard itself. It is asked three times: "x" passes through, F10 becomes 0, which the form
  // ignores, and F2 becomes the Ctrl-Enter that accepts.
  f.form.set_key_filter([&] {
    ++asked;
    const auto k = f.kit.keys.read();
    if (k == key::function_key(2)) return key::kCtrlEnter;
    return k == key::kF10 ? platform::KeyCode{0} : k;
  });
  f.keyboard.type("x").key(key::kF10).key(key::function_key(2));
  EXPECT_EQ(f.form.read(), ReadResult::accepted);
  EXPECT_EQ(asked, 3);
  EXPECT_EQ(a, "X       ");
}

}  // namespace
