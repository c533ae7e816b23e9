// The terminal backend in a real terminal emulator, through the probe program.
#include <gtest/gtest.h>

#include <csignal>

#include "e2e/harness.h"
#include "platform/terminal/cp437.h"
#include "platform/terminal/terminal_session.h"

namespace e2e {
namespace {

constexpr int kAttributeRow = 10;
constexpr int kKeyRow = 24;

// Column of the first cell of the probe's i-th attribute sample.
constexpr int sample(int i) { return i * 8; }

Options probe(std::vector<std::pair<std::string, std::string>> env_changes = {}) {
  Options o;
  o.program = E2E_TERMINAL_PROBE;
  o.env = default_environment();
  for (const auto& [name, value] : env_changes) set_env(o.env, name, value, value.empty());
  return o;
}

// Starts the probe and waits for its first complete frame.
void wait_ready(Terminal& t) {
  ASSERT_TRUE(t.wait_for_text(kKeyRow, "key ----")) << "row 24: " << t.row_text(kKeyRow);
  t.settle();
}

std::string shown_key(Terminal& t, std::string_view bytes) {
  const std::string before = t.text(kKeyRow, 4, 4);
  t.send(bytes);
  t.wait_until([&] { return t.text(kKeyRow, 4, 4) != before; }, 2s);
  return t.text(kKeyRow, 4, 4);
}

TEST(TerminalE2E, AllGlyphsAndColours) {
  Terminal t(probe());
  wait_ready(t);
  EXPECT_TRUE(t.alternate_screen());
  for (int b = 0; b < 256; ++b) {
    EXPECT_EQ(t.cell(b / 32, b % 32).glyph, platform::terminal::kCp437ToUnicode[b]) << "byte " << b;
  }
  EXPECT_EQ(t.cell(6, 9).glyph, U'╔');
  EXPECT_EQ(t.cell(0, 1).glyph, U'☺');
  EXPECT_EQ(t.cell(24, 79).glyph, U'■');

  struct Case {
    int sample;
    int fg, bg;
    char32_t glyph;
  };
  const Case cases[] = {
      {0, kWhite + kBright, kBlue, U'A'},   // 0x1F
      {1, kWhite, kBlue, U'B'},             // 0x17
      {2, kYellow + kBright, kBlue, U'C'},  // 0x1E
      {3, kCyan, kBlue, U'D'},              // 0x13
      {4, kBlue, kCyan, U'E'},              // 0x31
      {5, kBlue, kWhite, U'F'},             // 0x71
      {6, kWhite + kBright, kRed, U'G'},    // 0x4F
      {9, kRed + kBright, kBlack, U'J'},    // 0x0C
  };
  for (const Case& c : cases) {
    for (int col = sample(c.sample); col < sample(c.sample) + 8; ++col) {
      const CellInfo cell = t.cell(kAttributeRow, col);
      EXPECT_EQ(cell.fg, c.fg) << "column " << col;
      EXPECT_EQ(cell.bg, c.bg) << "column " << col;
      EXPECT_EQ(cell.glyph, c.glyph) << "column " << col;
      EXPECT_FALSE(cell.reverse);
    }
  }
  // Shadows (0x00, and 0x80 with the blink bit kept) are black and show no glyph.
  for (int s : {7, 8}) {
    const CellInfo cell = t.cell(kAttributeRow, sample(s));
    EXPECT_EQ(cell.bg, kBlack) << "sample " << s;
    EXPECT_EQ(cell.glyph, U' ') << "sample " << s;
  }
  EXPECT_EQ(t.row_text(23), "colour");
}

TEST(TerminalE2E, KeysFromRealSequences) {
  Terminal t(probe());
  wait_ready(t);
  struct Case {
    std::string_view bytes;
    std::string_view code;
  };
  const Case cases[] = {
      {"a", "1E61"},          {keys::kEnter, "1C0D"},        {"\n", "1C0A"},
      {keys::kCtrlEnter, "1C0A"}, {"\x1b[13;5u", "1C0A"},    {keys::kBackspace, "0E08"},
      {keys::kCtrlBackspace, "0E7F"}, {keys::kUp, "4800"},   {"\x1bOB", "5000"},
      {keys::kCtrlHome, "7700"}, {keys::kCtrlRight, "7400"}, {keys::kShiftTab, "0F00"},
      {keys::kF1, "3B00"},    {keys::kF10, "4400"},          {"\x1b" "1", "3B00"},
      {"\x1b" "0", "4400"},   {keys::kDel, "5300"},          {keys::kPgDn, "5100"},
      {"\x14", "1414"},       {"\x12", "1312"},
  };
  for (const Case& c : cases) {
    // A plain key in between, so that two equal codes in a row still show a change.
    EXPECT_EQ(shown_key(t, "z"), "2C7A");
    EXPECT_EQ(shown_key(t, c.bytes), c.code);
  }
  // Unknown sequences and UTF-8 text are no keys: the next real key shows directly.
  t.send("\x1b[99~\xc3\xa9\x1b[1;9A");
  EXPECT_EQ(shown_key(t, "q"), "1071");
}

TEST(TerminalE2E, EscAloneEndsWithoutASecondKey) {
  Terminal t(probe());
  wait_ready(t);
  const auto sent = std::chrono::steady_clock::now();
  t.send(keys::kEsc);
  EXPECT_EQ(t.wait_exit(1s), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - sent, 500ms);
  EXPECT_TRUE(t.restored());
}

TEST(TerminalE2E, EscDelayFromTheEnvironment) {
  Terminal t(probe({{"ESCDELAY", "400"}}));
  wait_ready(t);
  t.send(keys::kEsc);
  EXPECT_EQ(t.wait_exit(200ms), std::nullopt);
  EXPECT_EQ(t.wait_exit(1s), 0);
}

TEST(TerminalE2E, TypeAheadWaitsAndIsDiscarded) {
  Terminal t(probe());
  wait_ready(t);
  t.send("w");
  t.send("y");  // typed while the program is busy
  ASSERT_TRUE(t.wait_for_text(22, "waiting yes"));
  EXPECT_TRUE(t.wait_for_text(kKeyRow, "key 1579"));  // and then read

  t.send("d");
  t.send("x");  // typed ahead, dropped by the discard
  EXPECT_TRUE(t.wait_for_text(kKeyRow, "key 2064"));
  t.settle(500ms);
  EXPECT_EQ(t.text(kKeyRow, 4, 4), "2064");
  EXPECT_EQ(shown_key(t, "q"), "1071");
}

TEST(TerminalE2E, CursorFollowsTheScreen) {
  Terminal t(probe());
  wait_ready(t);
  EXPECT_TRUE(t.cursor().visible);
  EXPECT_EQ(t.cursor().shape, CursorShape::underline);
  EXPECT_EQ(t.cursor().row, 24);
  EXPECT_EQ(t.cursor().col, 9);
  t.send(keys::kIns);
  EXPECT_TRUE(t.wait_until([&] { return t.cursor().shape == CursorShape::block; }));
  t.send("\x1bOQ");  // F2 hides it; it still stands where the screen puts it
  EXPECT_TRUE(t.wait_until([&] { return !t.cursor().visible; }));
  EXPECT_EQ(t.cursor().row, 24);
  EXPECT_EQ(t.cursor().col, 9);
  t.send("b");
  EXPECT_TRUE(t.wait_until([&] { return t.bells() == 1; }));
}

TEST(TerminalE2E, OnlyChangedCellsAreWritten) {
  Terminal t(probe());
  wait_ready(t);
  const std::size_t before = t.bytes_written();
  EXPECT_EQ(shown_key(t, keys::kDown), "5000");
  t.settle();
  // Four changed cells; a repaint of the screen would take thousands of bytes.
  EXPECT_LT(t.bytes_written() - before, 60u);
}

TEST(TerminalE2E, ResizeLargerSmallerAndBack) {
  Terminal t(probe());
  wait_ready(t);
  t.resize(30, 100);
  ASSERT_TRUE(t.wait_until([&] { return t.cell(0, 1).glyph == U'☺' && t.row_text(kKeyRow).starts_with("key"); }));
  t.settle();
  EXPECT_EQ(t.row_text(27), "");
  EXPECT_EQ(t.text(10, 80, 20), std::string(20, ' '));
  EXPECT_EQ(t.cell(10, 85).bg, kDefaultColour);

  t.resize(20, 70);
  ASSERT_TRUE(t.wait_for_text(0, platform::terminal::kTooSmallNotice));
  EXPECT_FALSE(t.cursor().visible);
  // Still working while too small: a key is read and shown once there is room again.
  t.send(keys::kUp);
  t.resize(25, 80);
  ASSERT_TRUE(t.wait_for_text(kKeyRow, "key 4800"));
  EXPECT_EQ(t.cell(6, 9).glyph, U'╔');
  EXPECT_EQ(t.row_text(0).find("VIROZAZ"), std::string::npos);
  EXPECT_TRUE(t.cursor().visible);

  t.resize(25, 30);  // narrower than the notice: it wraps at a blank
  ASSERT_TRUE(t.wait_for_text(1, "least 80 columns and 25 rows"));
  EXPECT_EQ(t.row_text(0), "VIROZAZ needs a terminal of at");
}

TEST(TerminalE2E, SignalsRestoreTheTerminal) {
  for (const int signo : {SIGTERM, SIGHUP, SIGINT}) {
    Terminal t(probe());
    wait_ready(t);
    t.signal(signo);
    EXPECT_EQ(t.wait_exit(), 128 + signo) << "signal " << signo;
    EXPECT_TRUE(t.restored()) << "signal " << signo;
  }
}

// Typed, Ctrl-C is a key the program reads: the terminal's own interrupt is off.
TEST(TerminalE2E, TypedCtrlCIsAKey) {
  Terminal t(probe());
  wait_ready(t);
  EXPECT_EQ(shown_key(t, keys::kCtrlC), "2E03");
}

TEST(TerminalE2E, TerminalClosedUnderTheProgram) {
  Terminal t(probe());
  wait_ready(t);
  t.hang_up();
  // The kernel makes input fail and sends SIGHUP; whichever the program sees first
  // ends it: end of input (1) or the signal (129).
  const std::optional<int> status = t.wait_exit(2s);
  ASSERT_TRUE(status.has_value()) << "still running";
  EXPECT_TRUE(*status == 1 || *status == 128 + SIGHUP) << "status " << *status;
}

TEST(TerminalE2E, RedrawsAfterStopAndContinue) {
  Terminal t(probe());
  wait_ready(t);
  t.signal(SIGSTOP);
  t.scribble("\x1b[H\x1b[2J");  // something else drew while we were stopped
  EXPECT_EQ(t.cell(6, 9).glyph, U' ');
  t.signal(SIGCONT);
  EXPECT_TRUE(t.wait_until([&] { return t.cell(6, 9).glyph == U'╔'; }));
  t.settle();
  EXPECT_EQ(shown_key(t, keys::kLeft), "4B00");
}

TEST(TerminalE2E, SuspendGivesTheTerminalBackAndResumes) {
  // Started without a job-control shell the stop itself cannot happen (nobody could
  // continue the program); the terminal is given back and taken over again.
  // Ctrl-Z typed in raw mode suspends as the terminal would have.
  for (const bool typed : {false, true}) {
    Terminal t(probe());
    wait_ready(t);
    t.scribble("\x1b[H\x1b[2J");
    if (typed) t.send("\x1a");
    else t.signal(SIGTSTP);
    EXPECT_TRUE(t.wait_until([&] { return t.cell(6, 9).glyph == U'╔'; })) << "typed " << typed;
    t.settle();
    EXPECT_EQ(t.alternate_screen_exits(), 1) << "typed " << typed;
    EXPECT_TRUE(t.alternate_screen());
    EXPECT_EQ(shown_key(t, keys::kRight), "4D00");
    t.send(keys::kEsc);
    EXPECT_EQ(t.wait_exit(), 0);
    EXPECT_TRUE(t.restored());
  }
}

TEST(TerminalE2E, OtherTerminalTypes) {
  for (const char* term : {"linux", "screen", "tmux-256color", "rxvt-unicode-256color", "xterm-mono"}) {
    Terminal t(probe({{"TERM", term}}));
    wait_ready(t);
    EXPECT_EQ(t.cell(6, 9).glyph, U'╔') << term;
    EXPECT_EQ(t.cell(0, 1).glyph, U'☺') << term;
    EXPECT_EQ(shown_key(t, keys::kUp), "4800") << term;
    t.send(keys::kEsc);
    EXPECT_EQ(t.wait_exit(), 0) << term;
    EXPECT_TRUE(t.restored()) << term;
  }
}

TEST(TerminalE2E, RefusesWhatIsNoFullScreenTerminal) {
  struct Case {
    std::string_view what;
    Options options;
    std::string_view message;
  };
  Options no_tty = probe();
  no_tty.stdin_from_dev_null = true;
  const Case cases[] = {
      {"stdin not a tty", no_tty, "standard input and output must be a terminal"},
      {"TERM=dumb", probe({{"TERM", "dumb"}}), "'dumb' cannot place the cursor"},
      {"unknown TERM", probe({{"TERM", "no-such-terminal"}}), "'no-such-terminal' is unknown"},
      {"TERM unset", probe({{"TERM", ""}}), "TERM is not set"},
  };
  for (const Case& c : cases) {
    Terminal t(c.options);
    EXPECT_EQ(t.wait_exit(), 1) << c.what;
    EXPECT_TRUE(t.wait_for_text(0, c.message, 1s)) << c.what << ": " << t.row_text(0);
    EXPECT_EQ(t.output().find('\x1b'), std::string::npos) << c.what << ": terminal touched";
    EXPECT_TRUE(t.restored()) << c.what;
  }
}

TEST(TerminalE2E, NoColorGivesMonochrome) {
  Terminal t(probe({{"NO_COLOR", "1"}}));
  wait_ready(t);
  EXPECT_EQ(t.row_text(23), "monochrome");
  for (int s : {4, 5}) {  // 0x31 and 0x71
    const CellInfo cell = t.cell(kAttributeRow, sample(s));
    EXPECT_TRUE(cell.reverse) << "sample " << s;
    EXPECT_EQ(cell.fg, kDefaultColour);
  }
  for (int s : {0, 3, 6}) {  // 0x1F, 0x13, 0x4F
    const CellInfo cell = t.cell(kAttributeRow, sample(s));
    EXPECT_FALSE(cell.reverse) << "sample " << s;
    EXPECT_EQ(cell.fg, kDefaultColour) << "sample " << s;
    EXPECT_EQ(cell.bg, kDefaultColour) << "sample " << s;
  }
  EXPECT_EQ(t.cell(kAttributeRow, sample(7)).glyph, U' ');  // shadow stays blank
}

TEST(TerminalE2E, EightColoursShowBrightAsBold) {
  Terminal t(probe({{"TERM", "xterm"}}));
  wait_ready(t);
  const CellInfo white_on_blue = t.cell(kAttributeRow, sample(0));  // 0x1F
  EXPECT_EQ(white_on_blue.fg, kWhite);
  EXPECT_EQ(white_on_blue.bg, kBlue);
  EXPECT_TRUE(white_on_blue.bold);
  EXPECT_FALSE(t.cell(kAttributeRow, sample(1)).bold);  // 0x17
}

TEST(TerminalE2E, AsciiLocaleUsesLineDrawingAndNearestAscii) {
  Terminal t(probe({{"LANG", "C"}, {"LC_ALL", "C"}}));
  wait_ready(t);
  EXPECT_EQ(t.cell(6, 9).glyph, U'┌');   // 0xC9 ╔: double lines become single
  EXPECT_EQ(t.cell(6, 4).glyph, U'─');   // 0xC4
  EXPECT_EQ(t.cell(5, 19).glyph, U'│');  // 0xB3
  EXPECT_EQ(t.cell(5, 4).glyph, U'n');   // 0xA4 ñ
  EXPECT_EQ(t.cell(4, 2).glyph, U'e');   // 0x82 é
  EXPECT_EQ(shown_key(t, keys::kDown), "5000");
}

}  // namespace
}  // namespace e2e
