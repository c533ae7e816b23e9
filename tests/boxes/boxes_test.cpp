/*
 * Runs the key legend bar, the warning box, the yes/no question and window decoration on a
 * KitFixture, then compares the fixture's screen with expected text, attributes and cursor.
 * warning_box and ask_yes_no return only once some input ends them, so a test queues its input
 * before the call. A probe placed in that queue runs while the box is still open; checks after the
 * call see the screen as the caller gets it back. Rows and columns count from 0, which puts the
 * bar on row 24.
 */
#include "boxes/boxes.h"

#include <gtest/gtest.h>

#include "kit/output.h"
#include "support/case_names.h"
#include "support/kit_fixture.h"
#include "support/screen_grid.h"

namespace key = platform::key;
using testing_support::cursor_at;
using testing_support::Grid;
using testing_support::KitFixture;
using testing_support::row_text;
using testing_support::shows;

namespace {

// Long enough to need wrapping: inside the box's 38 columns it takes three rows, and the double
// blank after "Directory." is kept.
constexpr const char* kNotFound =
    "VIROZAZ could not locate the Prodigy Directory.  Check all configuration entries carefully "
    "before running ZEB.";

TEST(KeyLegendBar, ShowsBothLegendsOnTheBottomRowAndGivesTheRowBack) {
  KitFixture f;
  // Dots instead of blanks let the test tell a bottom row that was restored from one that was
  // merely cleared.
  f.kit.windows.base().fill({'.', 0x30});
  f.boxes.key_legend_bar(1);
  const Grid bar =
      Grid(24, 0)
          .text({
              " <F1> -> Help                   <ESC> -> Return                                 ",
          })
          .attrs({
              "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
          })
          .legend({{'a', 0x1F}});
  auto s = f.screen();
  EXPECT_TRUE(shows(s, bar));
  f.boxes.key_legend_bar(1);  // already shown: nothing happens
  f.boxes.key_legend_bar(0);
  f.boxes.key_legend_bar(0);  // closing twice does nothing
  s = f.screen();
  EXPECT_EQ(row_text(s, 24), std::string(80, '.'));
  EXPECT_FALSE(f.boxes.legend_bar_shown());
}

TEST(KeyLegendBar, AcceptLegendEndsInColumn77AndGoesWhenTheBarCloses) {
  KitFixture f;
  // No key_legend_bar(1) comes first: add_accept_legend is enough to put its text on the screen.
  f.boxes.add_accept_legend("<F10> -> Accept");
  // The legend is 15 characters long, so it starts at 78 - 15 = 63 to end in column 77. The
  // expected text includes the blank in column 78.
  EXPECT_TRUE(shows(f.screen(), Grid(24, 63).text({"<F10> -> Accept "})));
  f.boxes.key_legend_bar(0);
  f.boxes.key_legend_bar(1);
  // Closing the bar forgets the accept legend; reopening it must leave columns 63 to 77 blank.
  EXPECT_EQ(row_text(f.screen(), 24, 63, 15), std::string(15, ' '));
}

TEST(WarningBox, NotFoundWarningRowsTitlePromptAndBeep) {
  KitFixture f;
  f.boxes.key_legend_bar(1);
  // Opened after the bar, so the bar is not the newest window when the warning box takes it down
  // and puts it back. The handle is kept to check that this window ends up active again.
  const int caller = f.kit.windows.open({2, 2, 5, 30}, kit::kBorderSingle, 0x13, 0x13);
  // No shadow: the base's 0x07 right of the box and below it.
  const Grid box = Grid(9, 20)
                       .text({
                           "┌─────────────[Warning!!!]─────────────┐",
                           "│                                      │",
                           "│VIROZAZ could not locate the Prodigy  │",
                           "│Directory.  Check all configuration   │",
                           "│entries carefully before running ZEB. │",
                           "│      <Press Any Key to Continue>     │",
                           "└──────────────────────────────────────┘",
                       })
                       .attrs({
                           "aaaaaaaaaaaaaabbbbbbbbbbbbaaaaaaaaaaaaaa",
                           "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaagg",
                           "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaagg",
                           "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaagg",
                           "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaagg",
                           "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaagg",
                           "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaagg",
                           "gggggggggggggggggggggggggggggggggggggggggg",
                       })
                       .legend({{'a', 0x1F}, {'b', 0x1E}, {'g', 0x07}});
  // Queued ahead of the 'x', so it runs during the wait, with the box up and the bar down. Neither
  // can be seen any more once warning_box has returned.
  f.keyboard.probe([&] {
    const auto s = f.screen();
    EXPECT_TRUE(shows(s, box));
    EXPECT_EQ(row_text(s, 24, 0, 14), std::string(14, ' '));  // the bar is closed
  });
  f.keyboard.key('x');
  f.boxes.warning_box(kNotFound);
  EXPECT_EQ(f.display.beeps, 1);
  // Reopening the bar must not leave the bar as the active window, or the caller's next output
  // would land there.
  EXPECT_EQ(f.kit.windows.active(), caller);
  EXPECT_TRUE(f.boxes.legend_bar_shown());
  EXPECT_EQ(row_text(f.screen(), 24, 0, 13), " <F1> -> Help");
}

TEST(WarningBox, TwoInARowEachReopenTheBarAndTheCallersWindowStaysActive) {
  KitFixture f;
  f.boxes.add_accept_legend("<F10> -> Accept");
  const int caller = f.kit.windows.open({2, 2, 5, 30}, kit::kBorderSingle, 0x13, 0x13);
  // One key for each of the two boxes below.
  f.keyboard.keys({'a', 'b'});
  f.boxes.warning_box("first\n");
  EXPECT_EQ(f.kit.windows.active(), caller);
  f.boxes.warning_box("second\n");
  EXPECT_EQ(f.kit.windows.active(), caller);
  const auto s = f.screen();
  EXPECT_EQ(row_text(s, 24, 63, 15), std::string(15, ' '));  // accept legend gone
  EXPECT_EQ(row_text(s, 24, 32, 15), "<ESC> -> Return");
  // The text goes to the active window. The caller's window has its border on row 2 and column 2,
  // so its first inner cell is row 3, column 3.
  kit::put_text(f.kit.windows, "Z");
  EXPECT_EQ(f.screen().at(3, 3).ch, 'Z');  // output reaches the caller's window
}

TEST(WarningBox, KeysTypedAheadDoNotCloseIt) {
  KitFixture f;
  bool shown_after_typeahead = false;
  // Both keys are waiting before the box opens. If either ended the wait, the probe would not have
  // run, the flag would stay false and the 'c' would be left in the queue.
  f.keyboard.typed_ahead({'a', 'b'}).probe([&] {
    shown_after_typeahead = row_text(f.screen(), 9, 34, 12) == "[Warning!!!]";
  });
  f.keyboard.key('c');
  f.boxes.warning_box("text");
  EXPECT_TRUE(shown_after_typeahead);
  EXPECT_TRUE(f.keyboard.exhausted());
}

TEST(AskYesNo, QuestionPromptCursorAndAnswers) {
  struct Case {
    platform::KeyCode key;
    char expected;
  };
  // A small y comes back as a capital, Enter counts as Y, and Esc comes back as its own code. F1
  // is no answer here: it returns '\0' instead of asking again.
  const Case cases[] = {{key::for_char('Y'), 'Y'}, {key::for_char('y'), 'Y'}, {key::kEnter, 'Y'},
                        {key::for_char('n'), 'N'}, {key::kEsc, '\x1b'},       {key::kF1, '\0'}};
  // The cursor sits on the Y of the prompt: the border is column 20, 18 blanks follow, "<" is
  // column 39 and Y is column 40, on row 9 + 3 = 12.
  const Grid question = Grid(9, 20)
                            .text({
                                "┌──────────────────────────────────────┐",
                                "│                                      │",
                                "│         Save Configuration?          │",
                                "│                  <Y>                 │",
                                "│                                      │",
                                "│                                      │",
                                "└──────────────────────────────────────┘",
                            })
                            .cursor(cursor_at(12, 40));
  for (const Case& c : cases) {
    // A new fixture for each answer, so that the single beep expected below belongs to this
    // question alone.
    KitFixture f;
    int helps = 0;
    // Help has to be defined for the count to prove anything: an ordinary key read of F1 would run
    // it.
    f.kit.define_help(key::kF1, [&] { ++helps; });
    f.boxes.key_legend_bar(1);
    f.keyboard.probe([&] { EXPECT_TRUE(shows(f.screen(), question)); });
    f.keyboard.key(c.key);
    EXPECT_EQ(f.boxes.ask_yes_no("Save Configuration? "), c.expected) << std::hex << c.key;
    EXPECT_EQ(helps, 0);  // the answer is read around the help key
    EXPECT_EQ(f.display.beeps, 1);
    EXPECT_FALSE(f.screen().cursor.visible);
    EXPECT_TRUE(f.boxes.legend_bar_shown());
  }
}

// The opposite of the warning box: a key typed before the question opens is kept and taken as the
// answer. No other key is queued here.
TEST(AskYesNo, AKeyTypedAheadAnswersIt) {
  KitFixture f;
  f.keyboard.typed_ahead({key::for_char('y')});
  EXPECT_EQ(f.boxes.ask_yes_no("Save Configuration? "), 'Y');
}

using Button = platform::MouseEvent::Button;
using Kind = platform::MouseEvent::Kind;

// A click on the bar, read through the key read: the key it stands for, or key::kMouse.
struct LegendCase {
  const char* name;
  const char* accept_legend;  // nullptr: the bar without one
  // Column of the click on row 24, counted from 0.
  int col;
  platform::KeyCode key;
};

// GoogleTest finds this by argument type and prints the case name; without it a failing case would
// show as raw bytes.
void PrintTo(const LegendCase& c, std::ostream* os) { *os << c.name; }

class LegendClick : public ::testing::TestWithParam<LegendCase> {};

TEST_P(LegendClick, IsTheKeyItNames) {
  const LegendCase& c = GetParam();
  KitFixture f;
  if (c.accept_legend)
    f.boxes.add_accept_legend(c.accept_legend);
  else
    f.boxes.key_legend_bar(1);
  f.keyboard.click(24, c.col);
  EXPECT_EQ(f.kit.keys.read(), c.key);
}

// The cases sit on the edges of each legend. Help covers columns 1 to 12 and return 32 to 46. Both
// accept legends end in column 77, but "<F10 - Accept>" is one character shorter, so it starts at
// 64 and column 63 is a key only for the arrow form.
INSTANTIATE_TEST_SUITE_P(
    Columns, LegendClick,
    ::testing::Values(LegendCase{"HelpFirst", nullptr, 1, key::kF1},
                      LegendCase{"HelpLast", nullptr, 12, key::kF1},
                      LegendCase{"BlankBeforeHelp", nullptr, 0, key::kMouse},
                      LegendCase{"BlankAfterHelp", nullptr, 13, key::kMouse},
                      LegendCase{"ReturnFirst", nullptr, 32, key::kEsc},
                      LegendCase{"ReturnLast", nullptr, 46, key::kEsc},
                      LegendCase{"BlankAfterReturn", nullptr, 47, key::kMouse},
                      LegendCase{"NoAcceptLegendShown", nullptr, 70, key::kMouse},
                      LegendCase{"ArrowAcceptFirst", "<F10> -> Accept", 63, key::kF10},
                      LegendCase{"ArrowAcceptLast", "<F10> -> Accept", 77, key::kF10},
                      LegendCase{"DashAcceptFirst", "<F10 - Accept>", 64, key::kF10},
                      LegendCase{"BlankBeforeDashAccept", "<F10 - Accept>", 63, key::kMouse},
                      LegendCase{"LastColumn", "<F10> -> Accept", 79, key::kMouse}),
    testing_support::case_name<LegendCase>);

TEST(KeyLegendBar, AClickOnTheHelpLegendOpensHelpAsF1Does) {
  KitFixture f;
  int helps = 0;
  f.kit.define_help(key::kF1, [&] { ++helps; });
  f.boxes.key_legend_bar(1);
  f.keyboard.click(24, 5);
  // A single read does both: it runs the defined help and still returns F1 to its caller.
  EXPECT_EQ(f.kit.keys.read(), key::kF1);
  EXPECT_EQ(helps, 1);
}

TEST(KeyLegendBar, ClicksOnALegendThatIsCoveredOrGoneAreNoKeys) {
  KitFixture f;
  f.boxes.add_accept_legend("<F10> -> Accept");
  // A window over the accept legend, as the logon-type list lies over the bar.
  f.kit.windows.open({15, 50, 24, 78}, kit::kBorderDouble, 0x1F, 0x1F);
  // The window takes columns 50 to 78 of row 24. Column 70 therefore hits the window and not the
  // accept legend under it, while column 40 is still inside the return legend.
  f.keyboard.click(24, 70).click(24, 40);
  EXPECT_EQ(f.kit.keys.read(), key::kMouse);
  EXPECT_EQ(f.kit.keys.read(), key::kEsc);  // the return legend still shows
  f.kit.windows.close();
  f.boxes.key_legend_bar(0);
  // Column 5 stands for F1 only while the bar is up: it gives kMouse here and F1 again once the
  // bar is back.
  f.keyboard.click(24, 5).click(24, 70);
  EXPECT_EQ(f.kit.keys.read(), key::kMouse);
  EXPECT_EQ(f.kit.keys.read(), key::kMouse);
  f.boxes.key_legend_bar(1);  // back without the accept legend
  f.keyboard.click(24, 70).click(24, 5);
  EXPECT_EQ(f.kit.keys.read(), key::kMouse);
  EXPECT_EQ(f.kit.keys.read(), key::kF1);
}

TEST(WarningBox, OverAFormItShowsNoCursorAndGivesItBackAfter) {
  KitFixture f;
  f.kit.windows.open({4, 8, 20, 70}, kit::kBorderDouble, 0x13, 0x13);
  f.kit.windows.show_cursor();
  f.kit.windows.set_cursor_shape(platform::CursorShape::block);
  // Starts as true so that the check fails if the probe is not reached.
  bool visible_in_box = true;
  f.keyboard.probe([&] { visible_in_box = f.screen().cursor.visible; }).key('x');
  f.boxes.warning_box("USERID must be six characters");
  EXPECT_FALSE(visible_in_box);
  EXPECT_TRUE(f.screen().cursor.visible);
  EXPECT_EQ(f.screen().cursor.shape, platform::CursorShape::block);
  // The second round rules out a box that simply switches the cursor on when it closes.
  f.kit.windows.hide_cursor();
  f.keyboard.key('x');
  f.boxes.warning_box("text");
  EXPECT_FALSE(f.screen().cursor.visible);  // hidden before, hidden after
}

TEST(WarningBox, AClickEndsTheWaitTheWheelDoesNot) {
  KitFixture f;
  bool shown_after_wheel = false;
  // The probe stands behind the wheel event, so the flag turns true only if the box outlives the
  // wheel.
  f.keyboard.wheel(Kind::wheel_down, 12, 40).probe([&] {
    shown_after_wheel = row_text(f.screen(), 9, 34, 12) == "[Warning!!!]";
  });
  f.keyboard.click(2, 2);
  f.boxes.warning_box("text");
  EXPECT_TRUE(shown_after_wheel);
  // The two reads are the wheel event, which the wait passes over, and the press.
  EXPECT_EQ(f.keyboard.keys_read(), 2);  // ended by the press
}

TEST(AskYesNo, NoAnswerFromAClickButTheRightButtonIsEsc) {
  KitFixture f;
  // The left click lands exactly on the Y of the prompt and still does not count as an answer. The
  // probe behind these three events checks that the question is still up.
  f.keyboard.click(12, 40).wheel(Kind::wheel_up, 12, 40).click(12, 40, Button::middle);
  bool still_asking = false;
  f.keyboard.probe(
      [&] { still_asking = row_text(f.screen(), 11, 30, 20) == "Save Configuration? "; });
  f.keyboard.click(12, 40, Button::right);
  EXPECT_EQ(f.boxes.ask_yes_no("Save Configuration? "), '\x1b');
  EXPECT_TRUE(still_asking);
}

TEST(DecorateWindow, ShadowOnColourOnlyAndCursorHidden) {
  for (bool colour : {true, false}) {
    KitFixture f(colour);
    // The right edge is column 75, so column 76 on row 10 is the first column of the shadow.
    f.kit.windows.open({5, 5, 20, 75}, kit::kBorderSingle, 0x1F, 0x1F);
    f.boxes.decorate_window();
    const auto s = f.screen();
    EXPECT_FALSE(s.cursor.visible);
    // In colour the shadow turns the cell to 0x00; otherwise the base's 0x07 must be left as it
    // was.
    EXPECT_EQ(s.at(10, 76).attr, colour ? 0x00 : 0x07) << colour;
  }
}

}  // namespace
