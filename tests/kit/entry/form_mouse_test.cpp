// The mouse in a form: a click goes to a field by the form's own field change (checks,
// hooks, help category) with the cursor on the clicked position within the text; the
// wheel is Up and Down; the right button is Esc; clicks off the fields do nothing.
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
using Button = platform::MouseEvent::Button;
using Kind = platform::MouseEvent::Kind;

namespace {

// Fields of width 8 on screen rows 4, 6, 8 and 10 from column 11 (interior column 2 of
// the window at rows 2-18, columns 8-70): "ABC", "HELLO", blank, and a full one.
struct FourFields : EntryFixture {
  FourFields() {
    for (int i = 0; i < 4; ++i) form.define_field(field(values[static_cast<std::size_t>(i)], i));
  }
  std::string values[4] = {"ABC", "HELLO", "", "FULLFULL"};
};

struct ClickCase {
  const char* name;
  int row;
  int col;
  std::pair<int, int> cursor;  // field index and position afterwards
};

void PrintTo(const ClickCase& c, std::ostream* os) { *os << c.name; }

class FormClick : public ::testing::TestWithParam<ClickCase> {};

TEST_P(FormClick, GoesToTheFieldAndPositionWithinItsText) {
  const ClickCase& c = GetParam();
  FourFields f;
  std::pair<int, int> cursor;
  f.keyboard.click(c.row, c.col).probe([&] { cursor = f.cursor(); }).key(key::kEsc);
  EXPECT_EQ(f.form.read(), ReadResult::cancelled);
  EXPECT_EQ(cursor, c.cursor);
}

INSTANTIATE_TEST_SUITE_P(
    Cells, FormClick,
    ::testing::Values(ClickCase{"InsideTheText", kFirstRow + 2, kFirstCol + 2, {1, 2}},
                      ClickCase{"PastTheTextStopsAfterIt", kFirstRow + 2, kFirstCol + 7, {1, 5}},
                      ClickCase{"BlankFieldFromItsStart", kFirstRow + 4, kFirstCol + 4, {2, 0}},
                      ClickCase{"FullFieldOnItsLastPosition", kFirstRow + 6, kFirstCol + 7, {3, 7}},
                      ClickCase{"TheCurrentField", kFirstRow, kFirstCol + 1, {0, 1}},
                      ClickCase{"LeftOfAField", kFirstRow + 2, kFirstCol - 1, {0, 0}},
                      ClickCase{"RightOfAField", kFirstRow + 2, kFirstCol + 8, {0, 0}},
                      ClickCase{"RowBetweenFields", kFirstRow + 1, kFirstCol + 2, {0, 0}},
                      ClickCase{"OnTheBorder", 2, kFirstCol + 2, {0, 0}},
                      ClickCase{"OutsideTheWindow", 20, kFirstCol + 2, {0, 0}}),
    testing_support::case_name<ClickCase>);

// A refuses a text without "OK" and puts the cursor on position 3, as Tab shows.
TEST(FormClick, ARefusedFieldKeepsTheCursorAsTabWould) {
  for (const bool by_click : {false, true}) {
    SCOPED_TRACE(by_click ? "click" : "Tab");
    EntryFixture f;
    std::string a = "NO", b = "B";
    int calls = 0;
    auto d = f.field(a, 0);
    d.validator = [&](std::string_view text) {
      ++calls;
      return text.find("OK") != std::string_view::npos ? 0 : 3;
    };
    f.form.define_field(d);
    f.form.define_field(f.field(b, 1));
    if (by_click)
      f.keyboard.click(kFirstRow + 2, kFirstCol);
    else
      f.keyboard.key(key::kTab);
    std::pair<int, int> cursor;
    f.keyboard.probe([&] { cursor = f.cursor(); }).type("ok").click(kFirstRow + 2, kFirstCol + 1);
    f.keyboard.probe([&] { EXPECT_EQ(f.cursor(), (std::pair<int, int>{1, 1})); });
    f.keyboard.key(key::kCtrlEnter);
    EXPECT_EQ(f.form.read(), ReadResult::accepted);
    EXPECT_EQ(cursor, (std::pair<int, int>{0, 2}));
    EXPECT_EQ(a, "NOOK    ");  // typed where the refusal put the cursor; then it passes
    EXPECT_EQ(calls, 3);       // the refusal, the click that left, the accept
  }
}

TEST(FormClick, EnteringByClickRunsTheHookWithTheFieldsCategory) {
  EntryFixture f;
  std::string a, b = "X";
  f.form.define_field(f.field(a, 0));
  f.form.define_field(f.field(b, 1));
  help::Category during_hook = -1;
  f.form.attach_before_hook([&] {
    during_hook = f.help.entry(f.help.size() - 1);
    f.form.current_field().edit_copy() = "PICKED  ";
  });
  std::pair<int, int> cursor;
  f.keyboard.click(kFirstRow + 2, kFirstCol + 7).probe([&] { cursor = f.cursor(); });
  f.keyboard.key(key::kCtrlEnter);
  f.form.read();
  EXPECT_EQ(during_hook, 11);
  EXPECT_EQ(cursor, (std::pair<int, int>{1, 6}));  // within the text the hook left
  EXPECT_EQ(b, "PICKED  ");
}

TEST(FormClick, AClickEndsReplacingAsAnyOtherKeyDoes) {
  EntryFixture f;
  std::string a = "ZEB";
  auto d = f.field(a, 0);
  d.mode = EntryMode::replace;
  f.form.define_field(d);
  f.keyboard.click(kFirstRow, kFirstCol + 1).type("m").key(key::kCtrlEnter);
  f.form.read();
  EXPECT_EQ(a, "ZMB     ");
}

TEST(FormWheel, MovesBetweenFieldsAsDownAndUpWithReplacing) {
  EntryFixture f;
  std::string a = "A", b = "ZEB", c = "C";
  f.form.define_field(f.field(a, 0));
  auto d = f.field(b, 1);
  d.mode = EntryMode::replace;
  f.form.define_field(d);
  f.form.define_field(f.field(c, 2));
  std::vector<std::pair<int, int>> seen;
  auto record = [&] { seen.push_back(f.cursor()); };
  f.keyboard.wheel(Kind::wheel_up, 23, 2).probe(record);  // anywhere on the screen
  f.keyboard.wheel(Kind::wheel_down, 5, 5).probe(record);
  f.keyboard.wheel(Kind::wheel_down, 5, 5).probe(record);
  f.keyboard.type("m").key(key::kCtrlEnter);
  f.form.read();
  EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{2, 0}, {0, 0}, {1, 3}}));
  EXPECT_EQ(b, "M       ");
}

TEST(FormMouse, TheRightButtonCancelsAndTheMiddleDoesNothing) {
  EntryFixture f;
  std::string a = "OLD";
  f.form.define_field(f.field(a, 0));
  f.keyboard.type("new").click(kFirstRow, kFirstCol, Button::middle);
  f.keyboard.probe(
      [&] { EXPECT_EQ(testing_support::row_text(f.screen(), kFirstRow, kFirstCol, 3), "NEW"); });
  f.keyboard.click(0, 0, Button::right);
  EXPECT_EQ(f.form.read(), ReadResult::cancelled);
  EXPECT_EQ(a, "OLD");
  EXPECT_EQ(testing_support::row_text(f.screen(), kFirstRow, kFirstCol, 3), "OLD");
}

}  // namespace
