// The terminal backend in a real terminal emulator, through the probe program.
#include <gtest/gtest.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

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
      {"a", "1E61"},
      {keys::kEnter, "1C0D"},
      {"\n", "1C0A"},
      {keys::kCtrlEnter, "1C0A"},
      {"\x1b[13;5u", "1C0A"},
      {keys::kBackspace, "0E08"},
      {keys::kCtrlBackspace, "0E7F"},
      {keys::kUp, "4800"},
      {"\x1bOB", "5000"},
      {keys::kCtrlHome, "7700"},
      {keys::kCtrlRight, "7400"},
      {keys::kShiftTab, "0F00"},
      {keys::kF1, "3B00"},
      {keys::kF10, "4400"},
      {"\x1b"
       "1",
       "3B00"},
      {"\x1b"
       "0",
       "4400"},
      {keys::kDel, "5300"},
      {keys::kPgDn, "5100"},
      {"\x14", "1414"},
      {"\x12", "1312"},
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

  // A typed Ctrl-C asks to leave: the discard keeps it, and drops what came around it.
  t.send("d");
  t.send("x");
  t.send(keys::kCtrlC);
  t.send("z");
  EXPECT_TRUE(t.wait_for_text(kKeyRow, "key 2E03"));
  t.settle(500ms);
  EXPECT_EQ(t.text(kKeyRow, 4, 4), "2E03");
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
  t.resize(31, 101);  // the screen centred: 3 rows above it, 10 columns to its left
  ASSERT_TRUE(t.wait_until([&] {
    return t.cell(3, 11).glyph == U'☺' && t.row_text(27).find("key") != std::string::npos;
  }));
  t.settle();
  EXPECT_EQ(t.cell(3 + 6, 10 + 9).glyph, U'╔');
  for (const auto& [r, c] :
       std::vector<std::pair<int, int>>{{0, 0}, {2, 50}, {13, 5}, {13, 95}, {28, 50}, {30, 100}}) {
    EXPECT_EQ(t.cell(r, c).glyph, U' ') << r << "," << c;
    EXPECT_EQ(t.cell(r, c).bg, kDefaultColour) << r << "," << c;
  }
  EXPECT_EQ(t.cursor().row, 3 + 24);
  EXPECT_EQ(t.cursor().col, 10 + 9);

  t.resize(20, 70);
  ASSERT_TRUE(t.wait_for_text(0, platform::terminal::kTooSmallNotice));
  EXPECT_FALSE(t.cursor().visible);
  t.resize(25, 80);
  ASSERT_TRUE(t.wait_until([&] { return t.cell(6, 9).glyph == U'╔'; }));
  t.settle();
  EXPECT_EQ(t.row_text(0).find("VIROZAZ"), std::string::npos);
  EXPECT_TRUE(t.cursor().visible);
  EXPECT_EQ(shown_key(t, keys::kUp), "4800");
}

// While the notice shows, no key acts on the hidden screen; only Ctrl-C does, and it
// ends the program as SIGINT does.
TEST(TerminalE2E, TooSmallNoticeTakesNoKeysButCtrlC) {
  Options o = probe();
  o.rows = 20;
  o.cols = 60;
  Terminal t(o);
  ASSERT_TRUE(t.wait_for_text(0, platform::terminal::kTooSmallNotice));
  std::string notice;
  for (int r = 0; r < t.rows(); ++r) notice += t.row_text(r) + " ";
  EXPECT_NE(notice.find("this one has 60 columns and 20 rows"), std::string::npos) << notice;
  EXPECT_NE(notice.find("Enlarge the window to go on where you left off"), std::string::npos)
      << notice;
  EXPECT_NE(notice.find("Ctrl-C to leave without saving"), std::string::npos) << notice;
  EXPECT_EQ(t.mouse_reporting(), MouseReporting::none);
  t.send("ab");
  t.send(keys::kUp);
  t.click(2, 2);
  t.settle();
  t.resize(25, 80);
  ASSERT_TRUE(t.wait_for_text(kKeyRow, "key "));
  t.settle();
  EXPECT_EQ(t.text(kKeyRow, 0, 8), "key ----") << "a key acted while the notice showed";
  EXPECT_EQ(t.mouse_reporting(), MouseReporting::drags);
  EXPECT_EQ(shown_key(t, "q"), "1071");

  t.resize(25, 12);  // narrower than most words: broken where the row ends
  ASSERT_TRUE(t.wait_for_text(0, "VIROZAZ"));
  t.settle();
  std::string wrapped;
  for (int r = 0; r < t.rows(); ++r) {
    const std::string row = t.row_text(r);
    EXPECT_LE(row.size(), 12u) << row;
    wrapped += row;
  }
  EXPECT_NE(wrapped.find("press Ctrl-Cto leave"), std::string::npos) << wrapped;
  t.send(keys::kCtrlC);
  EXPECT_EQ(t.wait_exit(), 128 + SIGINT);
  EXPECT_TRUE(t.restored());
}

// Padding ("$<5>") is a delay for the terminal, never text on the screen.
TEST(TerminalE2E, TerminalsWithPaddingShowNoPadding) {
  for (const char* term : {"vt100", "vt102", "vt220"}) {
    Terminal t(probe({{"TERM", term}}));
    wait_ready(t);
    EXPECT_EQ(t.cell(6, 9).glyph, U'╔') << term;
    EXPECT_EQ(shown_key(t, keys::kDown), "5000") << term;
    t.send(keys::kEsc);
    EXPECT_EQ(t.wait_exit(), 0) << term;
    EXPECT_EQ(t.output().find("$<"), std::string::npos) << term;
    for (int r = 0; r < 25; ++r) EXPECT_EQ(t.row_text(r).find("$<"), std::string::npos) << term;
  }
}

// Backspace is what the terminal's kbs says; ^H is Ctrl-Backspace only where
// Backspace sends DEL.
TEST(TerminalE2E, BackspaceIsWhatTheTerminalSends) {
  struct Case {
    const char* term;
    std::string_view bytes;
    std::string_view code;
  };
  const Case cases[] = {
      {"vt220", "", "0E08"},
      {"xterm-256color", "", "0E7F"},
      {"xterm-256color", "", "0E08"},
  };
  for (const Case& c : cases) {
    Terminal t(probe({{"TERM", c.term}}));
    wait_ready(t);
    EXPECT_EQ(shown_key(t, c.bytes), c.code) << c.term;
  }
}

// Esc and the next key in one read (tmux, a quick typist over ssh) are both keys, and
// an unfinished sequence that nothing completes is the keys it holds.
TEST(TerminalE2E, EscThenAKeyAndUnfinishedSequences) {
  struct Case {
    std::string_view bytes;
    std::string_view after_esc;
  };
  const Case cases[] = {{"q", "esc+1071"}, {"[", "esc+1A5B"}, {"O", "esc+184F"}};
  for (const Case& c : cases) {
    Terminal t(probe());
    wait_ready(t);
    t.send(c.bytes);
    EXPECT_TRUE(t.wait_for_text(20, c.after_esc, 2s)) << "row 20: " << t.row_text(20);
    EXPECT_EQ(shown_key(t, "z"), "2C7A");
  }
}

// Leaving the alternate screen brings the cursor back where it was; nothing moves it
// to the start of the line after that.
TEST(TerminalE2E, TheCursorComesBackWhereItWas) {
  Options o = probe();
  o.program = "/bin/sh";
  o.args = {"-c", std::string("printf 'x$ '; exec ") + E2E_TERMINAL_PROBE};
  Terminal t(o);
  wait_ready(t);
  t.send(keys::kEsc);
  EXPECT_EQ(t.wait_exit(), 0);
  EXPECT_EQ(t.row_text(0), "x$");
  EXPECT_EQ(t.cursor().row, 0);
  EXPECT_EQ(t.cursor().col, 3);
  EXPECT_TRUE(t.restored());
}

// Mouse reports are switched on where the terminal can send them, off at every way
// out, and turned into screen cells wherever the screen stands.
TEST(TerminalE2E, MouseReportingOnWhereTheTerminalHasItAndOffOnLeaving) {
  struct Case {
    std::string name;
    std::vector<std::pair<std::string, std::string>> env;
    bool reporting;
  };
  const Case cases[] = {
      {"xterm", {}, true},
      {"xterm-mono", {{"TERM", "xterm-mono"}}, true},
      {"tmux", {{"TERM", "tmux-256color"}}, true},
      {"linux console", {{"TERM", "linux"}}, false},
      {"vt220", {{"TERM", "vt220"}}, false},
      {"VIROZAZ_MOUSE=off", {{"VIROZAZ_MOUSE", "off"}}, false},
  };
  for (const Case& c : cases) {
    Terminal t(probe(c.env));
    wait_ready(t);
    EXPECT_EQ(t.mouse_reporting(), c.reporting ? MouseReporting::drags : MouseReporting::none)
        << c.name;
    EXPECT_EQ(t.output().find("[?1006") != std::string::npos, c.reporting) << c.name;
    t.send(keys::kEsc);
    EXPECT_EQ(t.wait_exit(), 0) << c.name;
    EXPECT_TRUE(t.restored()) << c.name;
  }
}

TEST(TerminalE2E, MouseReportsInScreenCellsAndNoneFromTheMargin) {
  Options o = probe();
  o.rows = 31;
  o.cols = 101;
  Terminal t(o);
  ASSERT_TRUE(t.wait_for_text(3 + kKeyRow, "key ----"));
  t.settle();
  t.click(3 + 5, 10 + 7);
  EXPECT_TRUE(t.wait_for_text(3 + 21, "mouse release left 5,7")) << t.row_text(3 + 21);
  t.click(3 + 24, 10 + 79, 3);
  EXPECT_TRUE(t.wait_for_text(3 + 21, "mouse release right 24,79")) << t.row_text(3 + 21);
  t.click(1, 50);   // above the screen
  t.click(13, 95);  // right of it
  t.settle();
  EXPECT_NE(t.row_text(3 + 21).find("24,79"), std::string::npos) << t.row_text(3 + 21);
}

// A crash still gives the terminal back.
TEST(TerminalE2E, ACrashRestoresTheTerminal) {
  Terminal t(probe());
  wait_ready(t);
  t.send("A");
  EXPECT_EQ(t.wait_exit(), 128 + SIGABRT);
  EXPECT_TRUE(t.restored());
}

// Keys typed faster than frames can be shown: each key is read, the frames between
// are skipped, and the last one is shown (with the bell that the keys rang).
TEST(TerminalE2E, FramesAreSkippedWhileKeysWait) {
  Terminal t(probe());
  wait_ready(t);
  t.send("w");
  t.send(std::string(20, 'b') + "q");
  ASSERT_TRUE(t.wait_for_text(kKeyRow, "key 1071"));
  t.settle();
  EXPECT_EQ(t.bells(), 1) << "a frame was written while keys were waiting";
  EXPECT_EQ(t.row_text(22), "waiting yes");
}

// On a line that reports 9600 baud frames go out a few rows at a time, each once the
// line can have carried the last: the screen still comes whole, and keys typed
// faster than their frames can be carried end on the last key, as on a local terminal.
TEST(TerminalE2E, OnASlowLineEveryScreenComesWholeAndTheLastKeyShows) {
  Options slow = probe();
  slow.line_speed = B9600;
  Terminal line(slow);
  Terminal local(probe());
  wait_ready(line);
  wait_ready(local);
  const std::string keys = "1234567890abcdefghij";
  for (const char k : keys) {
    line.send(std::string(1, k));
    local.send(std::string(1, k));
    std::this_thread::sleep_for(5ms);
  }
  local.settle(300ms);
  ASSERT_NE(local.text(kKeyRow, 4, 4), "----");
  ASSERT_TRUE(
      line.wait_until([&] { return line.text(kKeyRow, 0, 8) == local.text(kKeyRow, 0, 8); }, 10s))
      << "row 24 shows " << line.row_text(kKeyRow) << ", not " << local.row_text(kKeyRow);
  line.settle(300ms);
  for (int r = 0; r < 25; ++r) EXPECT_EQ(line.row_text(r), local.row_text(r)) << "row " << r;
  EXPECT_EQ(line.cursor().row, local.cursor().row);
  EXPECT_EQ(line.cursor().col, local.cursor().col);
}

// Terminal descriptions with some capability taken away, compiled into a TERMINFO
// folder of the test's own: the screen comes out the same, and the bytes never use
// what the description lacks.
struct Description {
  std::string name;
  std::string removed;    // terminfo capabilities cancelled from xterm-256color
  std::string forbidden;  // CSI final bytes that must then not appear
};

void PrintTo(const Description& d, std::ostream* os) { *os << d.name; }

class WithoutCapability : public ::testing::TestWithParam<Description> {};

// A folder with one compiled description, "virozaz-test": xterm-256color less the
// capabilities `removed` cancels. Removed with the object.
class TestDescription {
 public:
  explicit TestDescription(const std::string& removed) {
    folder_ =
        std::filesystem::temp_directory_path() / ("virozaz-terminfo-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
    const auto source = folder_ / "entry.src";
    {
      FILE* f = std::fopen(source.c_str(), "w");
      if (f == nullptr) return;
      std::fprintf(f, "virozaz-test|xterm less some capabilities,\n\t%s use=xterm-256color,\n",
                   removed.c_str());
      std::fclose(f);
    }
    const std::string compile =
        "tic -x -o " + folder_.string() + " " + source.string() + " 2>/dev/null";
    compiled_ = std::system(compile.c_str()) == 0;
  }
  ~TestDescription() { std::filesystem::remove_all(folder_); }
  TestDescription(const TestDescription&) = delete;
  TestDescription& operator=(const TestDescription&) = delete;
  bool compiled() const { return compiled_; }
  std::vector<std::pair<std::string, std::string>> env() const {
    return {{"TERMINFO", folder_.string()}, {"TERM", "virozaz-test"}};
  }

 private:
  std::filesystem::path folder_;
  bool compiled_ = false;
};

TEST_P(WithoutCapability, SameScreenWithoutIt) {
  const Description& d = GetParam();
  TestDescription description(d.removed);
  ASSERT_TRUE(description.compiled());
  Terminal t(probe(description.env()));
  wait_ready(t);
  for (int b = 0; b < 256; ++b)
    ASSERT_EQ(t.cell(b / 32, b % 32).glyph, platform::terminal::kCp437ToUnicode[b])
        << d.name << " byte " << b;
  EXPECT_EQ(t.cell(kAttributeRow, sample(0)).bg, kBlue) << d.name;
  EXPECT_EQ(t.cell(kAttributeRow, sample(7)).bg, kBlack) << d.name;
  t.scribble("\x1b[H\x1b[2J");
  t.signal(SIGCONT);  // everything drawn again, from an unknown screen
  EXPECT_TRUE(t.wait_until([&] { return t.cell(6, 9).glyph == U'╔'; })) << d.name;
  EXPECT_EQ(shown_key(t, keys::kDown), "5000") << d.name;
  for (std::size_t i = t.output().find("\x1b["); i != std::string::npos;
       i = t.output().find("\x1b[", i + 1)) {
    std::size_t j = i + 2;
    while (j < t.output().size() && t.output()[j] >= 0x20 && t.output()[j] < 0x40) ++j;
    const bool private_mode =
        t.output()[i + 2] == '?' || t.output()[i + 2] == '>' || t.output()[i + 2] == '<';
    if (j < t.output().size() && !private_mode) {
      EXPECT_EQ(d.forbidden.find(t.output()[j]), std::string::npos)
          << d.name << ": CSI " << t.output()[j];
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Descriptions, WithoutCapability,
    ::testing::Values(Description{"NoRepeat", "rep@,", "b"},
                      Description{"NoBackgroundErase", "bce@,", ""},
                      Description{"NoErase", "ech@, el@, ed@, clear@,", "XKJ"},
                      Description{"AbsoluteMovesOnly",
                                  "hpa@, vpa@, cuf@, cub@, cuu@, cud@, cuf1@, cub1@, cuu1@, cud1@,",
                                  "GdCDAB"},
                      Description{"NoNewlineGlitch", "xenl@,", ""}),
    [](const auto& param_info) { return param_info.param.name; });

// Without an alternate screen to give the old screen back, leaving clears what the
// program showed, in the terminal's own colours.
TEST(TerminalE2E, LeavingWithoutAnAlternateScreenClearsInTheDefaultColours) {
  TestDescription description("smcup@, rmcup@,");
  ASSERT_TRUE(description.compiled());
  Terminal t(probe(description.env()));
  wait_ready(t);
  t.send(keys::kEsc);
  EXPECT_EQ(t.wait_exit(), 0);
  for (int r = 0; r < 25; ++r)
    for (int c = 0; c < 80; ++c) {
      ASSERT_EQ(t.cell(r, c).glyph, U' ') << r << "," << c;
      ASSERT_EQ(t.cell(r, c).bg, kDefaultColour) << r << "," << c;
    }
  EXPECT_TRUE(t.restored());
}

TEST(TerminalE2E, SignalsRestoreTheTerminal) {
  for (const int signo : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
    Terminal t(probe());
    wait_ready(t);
    t.signal(signo);
    EXPECT_EQ(t.wait_exit(), 128 + signo) << "signal " << signo;
    EXPECT_TRUE(t.restored()) << "signal " << signo;
  }
}

// SIGPIPE does not end the program: a terminal that is gone shows as a failed write.
TEST(TerminalE2E, SigpipeIsIgnored) {
  Terminal t(probe());
  wait_ready(t);
  t.signal(SIGPIPE);
  EXPECT_EQ(shown_key(t, keys::kDown), "5000");
  t.send(keys::kEsc);
  EXPECT_EQ(t.wait_exit(), 0);
  EXPECT_TRUE(t.restored());
}

// However many signals come while the program is busy, a later SIGTERM still ends it.
TEST(TerminalE2E, NoSignalIsLostInABurst) {
  Terminal t(probe());
  wait_ready(t);
  t.send("w");  // busy for 300 ms
  for (int i = 0; i < 5000; ++i) t.signal(SIGWINCH);
  t.signal(SIGTERM);
  EXPECT_EQ(t.wait_exit(), 128 + SIGTERM);
  EXPECT_TRUE(t.restored());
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
    if (typed)
      t.send("\x1a");
    else
      t.signal(SIGTSTP);
    EXPECT_TRUE(t.wait_until([&] { return t.cell(6, 9).glyph == U'╔'; })) << "typed " << typed;
    t.settle();
    EXPECT_EQ(t.alternate_screen_exits(), 1) << "typed " << typed;
    EXPECT_TRUE(t.alternate_screen());
    // Mouse reporting went off with the terminal and came back with it.
    const std::size_t off = t.output().find("\x1b[?1006l\x1b[?1002l");
    ASSERT_NE(off, std::string::npos) << "typed " << typed;
    EXPECT_NE(t.output().find("\x1b[?1002h\x1b[?1006h", off), std::string::npos)
        << "typed " << typed;
    EXPECT_EQ(t.mouse_reporting(), MouseReporting::drags) << "typed " << typed;
    EXPECT_EQ(shown_key(t, keys::kRight), "4D00");
    t.send(keys::kEsc);
    EXPECT_EQ(t.wait_exit(), 0);
    EXPECT_TRUE(t.restored());
  }
}

TEST(TerminalE2E, OtherTerminalTypes) {
  for (const char* term :
       {"linux", "screen", "tmux-256color", "rxvt-unicode-256color", "xterm-mono"}) {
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
  // Keys typed on another terminal would never be seen on this one.
  int other_master = -1;
  int other_slave = -1;
  std::array<char, 64> other_name{};
  ASSERT_EQ(::openpty(&other_master, &other_slave, other_name.data(), nullptr, nullptr), 0);
  termios other_before{};
  ::tcgetattr(other_slave, &other_before);
  Options other_tty = probe();
  other_tty.stdin_path = other_name.data();
  const Case cases[] = {
      {"stdin not a tty", no_tty, "standard input and output must be a terminal"},
      {"stdin another terminal", other_tty, "standard input and output are different terminals"},
      {"TERM with control bytes", probe({{"TERM", "x\x1b]0;PWNED\x07"}}),
       "'x\\x1B]0;PWNED\\x07' is unknown"},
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
  termios other_after{};
  ::tcgetattr(other_slave, &other_after);
  EXPECT_EQ(other_after.c_iflag, other_before.c_iflag);
  EXPECT_EQ(other_after.c_lflag, other_before.c_lflag);
  ::close(other_slave);
  ::close(other_master);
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
