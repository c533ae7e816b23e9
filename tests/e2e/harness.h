// End-to-end harness: runs a program on a pseudo-terminal and reads what it shows
// through libvterm, a real terminal emulator. Tests look at the screen as a user sees
// it (row texts, glyphs, colours, the cursor), never at escape sequences.
//
//   e2e::Options o;
//   o.program = e2e::binary_path("virozaz");
//   o.directory = tree;                       // working directory of the program
//   e2e::Terminal t(o);                       // starts it, 80x25, TERM=xterm-256color
//   ASSERT_TRUE(t.wait_for_text(3, "Welcome"));
//   t.send(e2e::keys::kDown);                 // bytes as a terminal sends them
//   EXPECT_EQ(t.cell(10, 5).bg, e2e::kBlue);
//   t.send(e2e::keys::kEsc);
//   EXPECT_EQ(t.wait_exit(), 0);
//   EXPECT_TRUE(t.restored());
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace e2e {

using namespace std::chrono_literals;

// The terminal palette in ANSI order; +8 for the bright half.
inline constexpr int kBlack = 0, kRed = 1, kGreen = 2, kYellow = 3, kBlue = 4, kMagenta = 5,
                     kCyan = 6, kWhite = 7, kBright = 8;
// Cell colour that is the terminal's default rather than a palette entry.
inline constexpr int kDefaultColour = -1;

// What xterm sends for the keys the PC program knows.
namespace keys {
inline constexpr std::string_view kEsc = "\x1b", kEnter = "\r", kCtrlEnter = "\x1b[27;5;13~",
                                  kTab = "\t", kShiftTab = "\x1b[Z", kBackspace = "\x7f",
                                  kCtrlBackspace = "\x08", kUp = "\x1b[A", kDown = "\x1b[B",
                                  kRight = "\x1b[C", kLeft = "\x1b[D", kHome = "\x1b[H",
                                  kEnd = "\x1b[F", kPgUp = "\x1b[5~", kPgDn = "\x1b[6~",
                                  kIns = "\x1b[2~", kDel = "\x1b[3~", kCtrlHome = "\x1b[1;5H",
                                  kCtrlEnd = "\x1b[1;5F", kCtrlLeft = "\x1b[1;5D",
                                  kCtrlRight = "\x1b[1;5C", kF1 = "\x1bOP", kF10 = "\x1b[21~",
                                  kCtrlC = "\x03";
}  // namespace keys

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

struct CellInfo {
  char32_t glyph = U' ';    // blank cells read as U' '
  int fg = kDefaultColour;  // palette index 0..255, or kDefaultColour
  int bg = kDefaultColour;
  Rgb fg_rgb, bg_rgb;  // what the emulator's palette makes of them
  bool bold = false;
  bool reverse = false;
};

enum class CursorShape { block, underline, bar };

struct CursorInfo {
  int row = 0;
  int col = 0;
  bool visible = true;
  CursorShape shape = CursorShape::block;
};

struct Options {
  std::string program;
  std::vector<std::string> args;
  // The program's whole environment, "NAME=value" each; default_environment() to start.
  std::vector<std::string> env;
  std::string directory;  // working directory; empty keeps the test's
  int rows = 25;
  int cols = 80;
  bool stdin_from_dev_null = false;  // standard input no terminal (output still is)
  std::string stdin_path;            // standard input from this file (another terminal)
  // The output speed the terminal reports, as a serial line would (B2400 ...); 0 keeps
  // the pseudo-terminal's own.
  speed_t line_speed = 0;
};

// What the emulator reports of mouse clicks: nothing, clicks, or also motion with a
// button held down.
enum class MouseReporting { none, clicks, drags, motion };

// TERM=xterm-256color, LANG=C.UTF-8, and the test's PATH and HOME.
std::vector<std::string> default_environment();
// Replaces or adds NAME=value; an empty value with `remove` drops the variable.
void set_env(std::vector<std::string>& env, std::string_view name, std::string_view value,
             bool remove = false);
// A file below the build directory, e.g. binary_path("virozaz").
std::string binary_path(std::string_view relative);

class Terminal {
 public:
  // Starts the program. Options.env empty means default_environment(). Throws
  // std::runtime_error when the pseudo-terminal or the start fails.
  explicit Terminal(Options options);
  // Kills the program if it still runs.
  ~Terminal();
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // --- The screen, as the emulator shows it now (call a wait first) ---
  int rows() const;
  int cols() const;
  // The row's text in UTF-8, trailing blanks dropped.
  std::string row_text(int row) const;
  // Columns [col, col + length) of a row, blanks kept.
  std::string text(int row, int col, int length) const;
  CellInfo cell(int row, int col) const;
  CursorInfo cursor() const;
  bool alternate_screen() const;
  // How often the program has left the alternate screen so far.
  int alternate_screen_exits() const;
  int bells() const;
  MouseReporting mouse_reporting() const;

  // --- Input ---
  void send(std::string_view bytes);
  // Sets the pty size (TIOCSWINSZ, which sends SIGWINCH) and the emulator's size.
  void resize(int rows, int cols);
  void signal(int signo);
  // A click of mouse button 1 (left) to 3 (right) at a terminal cell, reported as the
  // emulator reports it in the mode the program asked for; nothing when it asked for
  // none.
  void click(int row, int col, int button = 1);
  // Writes into the emulator as if something else had drawn on the terminal.
  void scribble(std::string_view bytes);
  // Closes the terminal under the program (the kernel sends it SIGHUP); the screen
  // reads stay as they were, wait_exit still works.
  void hang_up();

  // --- Waiting: each reads the program's output while it waits ---
  bool wait_until(const std::function<bool()>& condition, std::chrono::milliseconds timeout = 5s);
  // Waits until the row contains `text`.
  bool wait_for_text(int row, std::string_view text, std::chrono::milliseconds timeout = 5s);
  // Reads output until none has come for `quiet`.
  void settle(std::chrono::milliseconds quiet = 150ms);
  // The exit status: the exit code, or 128 + the signal that killed it; nothing on
  // timeout.
  std::optional<int> wait_exit(std::chrono::milliseconds timeout = 5s);

  // --- Bytes and terminal modes ---
  // Everything the program wrote so far; for counting and absence checks.
  std::size_t bytes_written() const;
  const std::string& output() const;
  // The terminal as a shell wants it: alternate screen left, cursor visible, mouse
  // reporting off, line editing, echo and output processing on.
  bool restored() const;

 private:
  struct Emulator;
  void pump(std::chrono::milliseconds wait);
  pid_t pid_ = -1;
  int master_ = -1;
  std::optional<int> status_;
  std::string output_;
  std::unique_ptr<Emulator> emulator_;
};

}  // namespace e2e
