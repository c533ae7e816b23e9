#include "boxes/boxes.h"

#include <gtest/gtest.h>

#include "kit/output.h"
#include "support/kit_fixture.h"

namespace key = platform::key;
using testing_support::attr_run;
using testing_support::KitFixture;
using testing_support::row_text;

namespace {

constexpr const char* kNotFound =
    "VIROZAZ could not locate the Prodigy Directory.  Check all configuration entries carefully "
    "before running ZEB.";

TEST(KeyLegendBar, ShowsBothLegendsOnTheBottomRowAndGivesTheRowBack) {
  KitFixture f;
  f.kit.windows.base().fill({'.', 0x30});
  f.boxes.key_legend_bar(1);
  auto s = f.screen();
  EXPECT_EQ(row_text(s, 24, 0, 14), " <F1> -> Help ");
  EXPECT_EQ(row_text(s, 24, 32, 15), "<ESC> -> Return");
  EXPECT_TRUE(attr_run(s, 24, 0, 79, 0x1F));
  EXPECT_EQ(row_text(s, 24, 47, 33), std::string(33, ' '));
  f.boxes.key_legend_bar(1);  // already shown: nothing happens
  f.boxes.key_legend_bar(0);
  f.boxes.key_legend_bar(0);  // closing twice does nothing
  s = f.screen();
  EXPECT_EQ(row_text(s, 24), std::string(80, '.'));
  EXPECT_FALSE(f.boxes.legend_bar_shown());
}

TEST(KeyLegendBar, AcceptLegendEndsInColumn77AndGoesWhenTheBarCloses) {
  KitFixture f;
  f.boxes.add_accept_legend("<F10> -> Accept");
  EXPECT_EQ(row_text(f.screen(), 24, 63, 15), "<F10> -> Accept");
  EXPECT_EQ(f.screen().at(24, 78).ch, ' ');
  f.boxes.key_legend_bar(0);
  f.boxes.key_legend_bar(1);
  EXPECT_EQ(row_text(f.screen(), 24, 63, 15), std::string(15, ' '));
}

TEST(WarningBox, NotFoundWarningRowsTitlePromptAndBeep) {
  KitFixture f;
  f.boxes.key_legend_bar(1);
  const int caller = f.kit.windows.open({2, 2, 5, 30}, kit::kBorderSingle, 0x13, 0x13);
  f.keyboard.probe([&] {
    const auto s = f.screen();
    EXPECT_EQ(row_text(s, 9, 34, 12), "[Warning!!!]");
    EXPECT_EQ(s.at(9, 34).attr, 0x1E);
    EXPECT_EQ(row_text(s, 10, 21, 38), std::string(38, ' '));
    EXPECT_EQ(row_text(s, 11, 21, 38), "VIROZAZ could not locate the Prodigy  ");
    EXPECT_EQ(row_text(s, 12, 21, 38), "Directory.  Check all configuration   ");
    EXPECT_EQ(row_text(s, 13, 21, 38), "entries carefully before running ZEB. ");
    EXPECT_EQ(row_text(s, 14, 27, 27), "<Press Any Key to Continue>");
    EXPECT_TRUE(attr_run(s, 10, 20, 59, 0x1F));
    EXPECT_EQ(s.at(16, 25).attr, 0x07);  // no shadow
    EXPECT_EQ(row_text(s, 24, 0, 14), std::string(14, ' '));  // the bar is closed
  });
  f.keyboard.key('x');
  f.boxes.warning_box(kNotFound);
  EXPECT_EQ(f.display.beeps, 1);
  EXPECT_EQ(f.kit.windows.active(), caller);
  EXPECT_TRUE(f.boxes.legend_bar_shown());
  EXPECT_EQ(row_text(f.screen(), 24, 0, 13), " <F1> -> Help");
}

TEST(WarningBox, TwoInARowEachReopenTheBarAndTheCallersWindowStaysActive) {
  KitFixture f;
  f.boxes.add_accept_legend("<F10> -> Accept");
  const int caller = f.kit.windows.open({2, 2, 5, 30}, kit::kBorderSingle, 0x13, 0x13);
  f.keyboard.keys({'a', 'b'});
  f.boxes.warning_box("first\n");
  EXPECT_EQ(f.kit.windows.active(), caller);
  f.boxes.warning_box("second\n");
  EXPECT_EQ(f.kit.windows.active(), caller);
  const auto s = f.screen();
  EXPECT_EQ(row_text(s, 24, 63, 15), std::string(15, ' '));  // accept legend gone
  EXPECT_EQ(row_text(s, 24, 32, 15), "<ESC> -> Return");
  kit::put_text(f.kit.windows, "Z");
  EXPECT_EQ(f.screen().at(3, 3).ch, 'Z');  // output reaches the caller's window
}

TEST(WarningBox, KeysTypedAheadDoNotCloseIt) {
  KitFixture f;
  bool shown_after_typeahead = false;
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
  const Case cases[] = {{key::for_char('Y'), 'Y'}, {key::for_char('y'), 'Y'},
                        {key::kEnter, 'Y'},        {key::for_char('n'), 'N'},
                        {key::kEsc, '\x1b'},       {key::kF1, '\0'}};
  for (const Case& c : cases) {
    KitFixture f;
    int helps = 0;
    f.kit.define_help(key::kF1, [&] { ++helps; });
    f.boxes.key_legend_bar(1);
    f.keyboard.probe([&] {
      const auto s = f.screen();
      EXPECT_EQ(row_text(s, 11, 30, 20), "Save Configuration? ");
      EXPECT_EQ(row_text(s, 12, 39, 3), "<Y>");
      EXPECT_EQ(s.cursor.row, 12);
      EXPECT_EQ(s.cursor.col, 40);
      EXPECT_TRUE(s.cursor.visible);
    });
    f.keyboard.key(c.key);
    EXPECT_EQ(f.boxes.ask_yes_no("Save Configuration? "), c.expected) << std::hex << c.key;
    EXPECT_EQ(helps, 0);  // the answer is read around the help key
    EXPECT_EQ(f.display.beeps, 1);
    EXPECT_FALSE(f.screen().cursor.visible);
    EXPECT_TRUE(f.boxes.legend_bar_shown());
  }
}

TEST(AskYesNo, AKeyTypedAheadAnswersIt) {
  KitFixture f;
  f.keyboard.typed_ahead({key::for_char('y')});
  EXPECT_EQ(f.boxes.ask_yes_no("Save Configuration? "), 'Y');
}

TEST(DecorateWindow, ShadowOnColourOnlyAndCursorHidden) {
  for (bool colour : {true, false}) {
    KitFixture f(colour);
    f.kit.windows.open({5, 5, 20, 75}, kit::kBorderSingle, 0x1F, 0x1F);
    f.boxes.decorate_window();
    const auto s = f.screen();
    EXPECT_FALSE(s.cursor.visible);
    EXPECT_EQ(s.at(10, 76).attr, colour ? 0x00 : 0x07) << colour;
  }
}

}  // namespace
