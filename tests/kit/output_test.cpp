/*
 * Writes text into a window and checks the composed cells, the text cursor and the beeps. The
 * cursor carries over from one call to the next, so an expectation depends on the writes before
 * it, and go_to starts again from a known cell. Apart from the centring test, the tests use a
 * window of three rows by ten columns, whose edges a few characters reach.
 */
#include "kit/output.h"

#include <gtest/gtest.h>

#include "support/screen_text.h"

using testing_support::row_text;

namespace {

struct OutputTest : ::testing::Test {
  OutputTest() {
    ws.on_beep = [this] { ++beeps; };
  }
  // A 3-row, 10-column interior at rows 1-3, columns 1-10.
  void open_small() { ws.open({0, 0, 4, 11}, kit::kBorderSingle, 0x1F, 0x17); }
  std::string row(int r) {
    platform::TextScreen s;
    ws.compose(s);
    const auto& w = ws.win();
    return row_text(s, w.first_row() + r, w.first_col(), w.cols());
  }
  kit::Windows ws{true};
  int beeps = 0;
};

TEST_F(OutputTest, ControlCharacters) {
  open_small();
  // The carriage return lets X overwrite the a. The tab takes the cursor from column 1 to 8, so d
  // lands there and leaves it on 9.
  kit::put_text(ws, "ab\rX\nc\td\a");
  EXPECT_EQ(row(0), "Xb        ");
  EXPECT_EQ(row(1), "c       d ");
  EXPECT_EQ(beeps, 1);
  kit::put_text(ws, "\b\b");  // two left from column 9
  EXPECT_EQ(ws.win().col, 7);
  kit::go_to(ws, 1, 0);
  kit::put_text(ws, "\b");  // from column 0 to the end of the row above
  EXPECT_EQ(ws.win().row, 0);
  EXPECT_EQ(ws.win().col, 9);
  kit::go_to(ws, 0, 0);
  kit::put_text(ws, "\b");  // not above row 0
  EXPECT_EQ(ws.win().row, 0);
  EXPECT_EQ(ws.win().col, 0);
}

TEST_F(OutputTest, WrapsBeforePrintingAndScrollsOnlyWhenMoreIsPrinted) {
  open_small();
  kit::put_text(ws, "0123456789");
  EXPECT_EQ(ws.win().row, 0);  // still on row 0, right of the last column
  kit::put_text(ws, "A");
  EXPECT_EQ(row(1), "A         ");
  kit::go_to(ws, 2, 0);
  // The line feed on the last row is held over until more text comes; then the rows move up one
  // and the digits are lost.
  kit::put_text(ws, "last\n");
  EXPECT_EQ(row(0), "0123456789");  // the line break at the end scrolls nothing
  kit::put_text(ws, "more");
  EXPECT_EQ(row(0), "A         ");
  EXPECT_EQ(row(1), "last      ");
  EXPECT_EQ(row(2), "more      ");
  EXPECT_EQ(ws.win().text_attr, 0x17);
}

TEST_F(OutputTest, CentredAndRightAlignedCountOnlyShownCharacters) {
  ws.open({9, 20, 15, 59}, kit::kBorderSingle, 0x1F, 0x1F);  // right - left = 39
  kit::put_text(ws, "\n");
  // The offsets fit right - left: (39 - 20) / 2 = 9 here, and (39 - 3) / 2 = 18 for <Y>, whose
  // backspaces are not counted.
  kit::put_centred(ws, "Save Configuration? ");
  EXPECT_EQ(ws.win().first_col() + 9, 30);
  EXPECT_EQ(row(1).substr(9, 20), "Save Configuration? ");
  kit::put_text(ws, "\n");
  kit::put_centred(ws, "<Y>\b\b");
  EXPECT_EQ(row(2).substr(18, 3), "<Y>");
  EXPECT_EQ(ws.win().col, 19);  // back on the Y
  kit::go_to(ws, 3, 0);
  kit::put_right(ws, "END");
  EXPECT_EQ(row(3).substr(35, 3), "END");
  kit::go_to(ws, 4, 0);
  kit::put_centred(ws, std::string(40, 'x'));  // wider than the window: nothing
  EXPECT_EQ(row(4), std::string(38, ' '));
}

TEST_F(OutputTest, WordWrapMovesWholeWordsAndDropsTheBlankAtARowStart) {
  open_small();
  // After "one two " only two columns are left, so "three" moves down whole, and "three four" then
  // fills its row exactly.
  kit::put_wrapped(ws, "one two three four");
  EXPECT_EQ(row(0), "one two   ");
  EXPECT_EQ(row(1), "three four");
  EXPECT_EQ(row(2), "          ");
}

TEST_F(OutputTest, WordWrapOfAWordWiderThanTheRowRunsOver) {
  open_small();
  kit::put_wrapped(ws, "abcdefghijklmno pq");
  EXPECT_EQ(row(0), "abcdefghij");
  EXPECT_EQ(row(1), "klmno pq  ");
}

TEST_F(OutputTest, WordWrapKeepsBlanksAfterALineFeed) {
  open_small();
  kit::put_wrapped(ws, "ab\n  cd");
  EXPECT_EQ(row(0), "ab        ");
  EXPECT_EQ(row(1), "  cd      ");
}

}  // namespace
