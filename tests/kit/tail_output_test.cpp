// The tail output must leave the window exactly as writing every piece does: the same
// cells (scrolled-in rows in the text attribute, untouched rows in the cleared one),
// the same cursor and the same bells.
#include "kit/tail_output.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "kit/output.h"
#include "support/case_names.h"
#include "support/screen_text.h"

using testing_support::row_text;

namespace {

// The help window's interior (17 rows of 62 columns) or a small one, cleared in one
// attribute and written in another, so a scrolled-in row differs from a cleared one.
struct Pane {
  explicit Pane(kit::Rect r, bool wrap_when_full) {
    ws.on_beep = [this] { ++beeps; };
    ws.open(r, kit::kBorderSingle, 0x4F, 0x4F);
    ws.win().clear(0x4F);
    ws.win().text_attr = 0x2E;
    ws.win().wrap_when_full = wrap_when_full;
  }
  platform::TextScreen screen() const {
    platform::TextScreen s;
    ws.compose(s);
    return s;
  }
  kit::Windows ws{true};
  int beeps = 0;
};

constexpr kit::Rect kHelpWindow{3, 8, 21, 71};
constexpr kit::Rect kSmallWindow{0, 0, 4, 11};  // 3 rows of 10 columns

// Writes the pieces both ways and compares the two windows.
void expect_same_as_every_piece_written(const std::vector<std::string>& pieces, kit::Rect r,
                                        bool wrap_when_full) {
  Pane every(r, wrap_when_full);
  Pane tail(r, wrap_when_full);
  for (const std::string& p : pieces) kit::put_text(every.ws, p);
  kit::TailOutput out(tail.ws);
  for (const std::string& p : pieces) out.write(p);
  out.finish();
  EXPECT_EQ(tail.screen(), every.screen());
  EXPECT_EQ(tail.ws.win().row, every.ws.win().row);
  EXPECT_EQ(tail.ws.win().col, every.ws.win().col);
  EXPECT_EQ(tail.beeps, every.beeps);
}

std::vector<std::string> numbered_lines(int n, const std::string& end = "\r\n") {
  std::vector<std::string> lines;
  for (int i = 1; i <= n; ++i) lines.push_back("line " + std::to_string(i) + end);
  return lines;
}

struct TailCase {
  const char* name;
  std::vector<std::string> pieces;
  kit::Rect window;
  bool wrap_when_full;
};

void PrintTo(const TailCase& c, std::ostream* os) { *os << c.name; }

class TailOutputLikeEveryPiece : public ::testing::TestWithParam<TailCase> {};

TEST_P(TailOutputLikeEveryPiece, EndsTheSame) {
  const TailCase& c = GetParam();
  expect_same_as_every_piece_written(c.pieces, c.window, c.wrap_when_full);
}

std::vector<std::string> repeated(const std::string& piece, int n) {
  return std::vector<std::string>(static_cast<std::size_t>(n), piece);
}

std::vector<std::string> concatenated(std::vector<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TailOutputLikeEveryPiece,
    ::testing::Values(
        TailCase{"FewerLinesThanRows", numbered_lines(5), kHelpWindow, true},
        TailCase{"ExactlyTheRows", numbered_lines(17), kHelpWindow, true},
        TailCase{"OneMoreThanTheRows", numbered_lines(18), kHelpWindow, true},
        TailCase{"TenThousandLines", numbered_lines(10000), kHelpWindow, true},
        TailCase{"LastLineWithoutLineEnd", concatenated({numbered_lines(40), {"no end"}}),
                 kHelpWindow, true},
        TailCase{"FullRowsLeaveEmptyRows", repeated(std::string(62, 'W') + "\r\n", 40), kHelpWindow,
                 true},
        TailCase{"FullRowsWithoutEarlyWrap", repeated(std::string(62, 'W') + "\r\n", 40),
                 kHelpWindow, false},
        TailCase{"NoLineEndsIn79BytePieces", repeated(std::string(79, 'x'), 3000), kHelpWindow,
                 true},
        TailCase{"BackspacesClimbBackIntoEarlierRows",
                 concatenated({numbered_lines(30), repeated(std::string(20, '\b') + "up", 3),
                               numbered_lines(2), repeated("\b\b\b\b\b\b\b\b\b\bX", 40)}),
                 kHelpWindow, true},
        TailCase{"CarriageReturnsThatNeverScroll",
                 concatenated({numbered_lines(20), repeated("abc\r", 20000)}), kHelpWindow, true},
        TailCase{"BellsInLinesThatScrollAway", repeated("ring\a\r\n", 500), kHelpWindow, true},
        TailCase{"TabsPastTheLastColumn", repeated("\t\t\t\t\t\t\t\t\tx\r\n", 60), kHelpWindow,
                 true},
        TailCase{"EmptyPieces", concatenated({repeated("", 50), numbered_lines(30)}), kSmallWindow,
                 false}),
    testing_support::case_name<TailCase>);

// Random pieces of the bytes that move the output in every way, on both windows and
// both wrap rules.
TEST(TailOutput, RandomTextsEndAsEveryPieceWritten) {
  const std::string alphabet = "ab \n\n\r\b\t\a";
  std::mt19937 random(20240611);
  for (int trial = 0; trial < 300; ++trial) {
    std::vector<std::string> pieces(random() % 200);
    for (auto& p : pieces) {
      p.resize(random() % 90);
      for (char& c : p) c = alphabet[random() % alphabet.size()];
    }
    SCOPED_TRACE("trial " + std::to_string(trial));
    expect_same_as_every_piece_written(pieces, trial % 2 ? kSmallWindow : kHelpWindow,
                                       trial % 3 != 0);
  }
}

TEST(TailOutput, ALongTextShowsItsLastRowsScrolledAsTheWindowScrolls) {
  Pane pane(kHelpWindow, true);
  kit::TailOutput out(pane.ws);
  for (const std::string& line : numbered_lines(10000)) out.write(line);
  out.finish();
  const auto s = pane.screen();
  // The last line end leaves the cursor below the last row: the 17 rows show lines
  // 9984 to 10000, each row brought in by a scroll.
  for (int r = 0; r < 17; ++r) {
    const std::string want = "line " + std::to_string(9984 + r);
    EXPECT_EQ(row_text(s, 4 + r, 9, static_cast<int>(want.size()) + 1), want + " ");
    EXPECT_EQ(s.at(4 + r, 70).attr, 0x2E);
  }
}

}  // namespace
