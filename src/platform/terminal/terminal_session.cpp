#include "platform/terminal/terminal_session.h"

#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <deque>
#include <optional>
#include <string_view>

#include "platform/terminal/colours.h"
#include "platform/terminal/cp437.h"
#include "platform/utf8.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/repaint.h"
#include "platform/terminal/signal_pipe.h"
#include "platform/terminal/terminfo_check.h"

namespace platform::terminal {
namespace {

constexpr std::array<int, 6> kHandledSignals = {SIGINT, SIGTERM, SIGHUP, SIGWINCH, SIGTSTP, SIGCONT};

// Ctrl-Z typed in raw mode: suspend, as the terminal would have done.
constexpr KeyCode kCtrlZ = 0x2C1A;

// xterm's modifyOtherKeys level 2 and the kitty protocol's "disambiguate" flag: the
// terminal then reports Ctrl-Enter, Ctrl-Backspace and a lone Esc unambiguously.
constexpr std::string_view kKeyModesOn = "\x1b[>4;2m\x1b[>1u";
// Pop the kitty flags, reset modifyOtherKeys to the terminal's own setting.
constexpr std::string_view kKeyModesOff = "\x1b[<u\x1b[>4m";

void write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // the terminal is gone; nothing more to give back
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

// Consoles that take "CSI > ..." for an ordinary SGR would show it as underline; only
// xterm-like terminals get the key modes.
bool understands_key_modes(std::string_view term) {
  for (std::string_view plain : {"linux", "cons", "sun", "mach", "hurd", "wsvt"}) {
    if (term.starts_with(plain)) return false;
  }
  const bool dec_terminal = term.starts_with("vt") && term.size() > 2 && term[2] >= '0' && term[2] <= '9';
  return !dec_terminal;
}

std::string terminfo_string(const char* capability) {
  const char* s = tigetstr(capability);
  if (s == nullptr || s == reinterpret_cast<char*>(-1)) return {};
  return s;
}

}  // namespace

struct TerminalSession::State {
  SCREEN* screen = nullptr;
  int in_fd = STDIN_FILENO;
  int out_fd = STDOUT_FILENO;
  SignalPipe signals;
  ColourDepth depth = ColourDepth::monochrome;
  bool key_modes = false;
  std::string set_cursor_shape;    // DECSCUSR where terminfo knows it
  std::string reset_cursor_shape;
  std::optional<Repainter> repainter;  // writes the cells; curses only clears and leaves
  std::string cursor_invisible, cursor_normal, cursor_very_visible;
  KeyDecoder decoder;
  std::deque<KeyCode> waiting_keys;  // decoded, not yet read
  MouseEvent mouse;
  std::optional<TextScreen> last;
  bool notice_shown = false;
  int shown_visibility = -1;  // the curs_set value last sent; -1 unknown
  std::optional<CursorShape> shown_shape;
  bool active = false;

  void init_repainter(bool utf8);
  void hand_to_curses();
  void enter_key_modes() const;
  void leave_terminal();
  void resume_terminal();
  void draw();
  void draw_notice(int rows, int cols);
  void show_cursor(const Cursor& cursor);
  void resize();
  bool read_input();  // false when input has ended
  void handle_signals();
  void suspend();
  void take_waiting_input();
};

TerminalSession::Opened TerminalSession::open() {
  if (::isatty(STDIN_FILENO) == 0 || ::isatty(STDOUT_FILENO) == 0) {
    return {nullptr, "standard input and output must be a terminal; VIROZAZ is a full-screen program."};
  }
  const char* term = std::getenv("TERM");
  if (std::string problem = terminal_type_problem(term, STDOUT_FILENO); !problem.empty()) {
    return {nullptr, problem};
  }

  auto s = std::make_unique<State>();
  s->decoder = KeyDecoder(DecoderSettings{esc_delay_from(std::getenv("ESCDELAY"))});
  // ncursesw draws Unicode only when the locale's character type says UTF-8.
  std::setlocale(LC_CTYPE, "");
  const bool utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;

  // Ours go in first, so curses leaves SIGINT, SIGTSTP and SIGWINCH to us.
  if (!s->signals.install(kHandledSignals)) {
    return {nullptr, "cannot catch signals (is the terminal already in use by this program?)"};
  }

  s->screen = newterm(term, stdout, stdin);
  if (s->screen == nullptr) {
    s->signals.uninstall();
    return {nullptr, std::string("cannot start the terminal '") + term + "'."};
  }
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, FALSE);
  // Enter must arrive as CR and Ctrl-J as LF, and Ctrl-S, Ctrl-Q as keys.
  termios modes{};
  if (::tcgetattr(s->in_fd, &modes) == 0) {
    modes.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON | IXOFF | ISTRIP);
    ::tcsetattr(s->in_fd, TCSANOW, &modes);
  }
  def_prog_mode();

  const char* no_color = std::getenv("NO_COLOR");
  if (has_colors() && (no_color == nullptr || *no_color == '\0')) {
    start_color();
    use_default_colors();  // curses' clears keep the terminal's own colours
    s->depth = colour_depth(COLORS, COLOR_PAIRS, false);
  }
  s->init_repainter(utf8);
  s->cursor_invisible = terminfo_string("civis");
  s->cursor_normal = terminfo_string("cnorm");
  s->cursor_very_visible = terminfo_string("cvvis");
  s->set_cursor_shape = terminfo_string("Ss");
  s->reset_cursor_shape = terminfo_string("Se");
  s->key_modes = understands_key_modes(term);

  s->active = true;
  s->resume_terminal();
  return {std::unique_ptr<TerminalSession>(new TerminalSession(std::move(s))), {}};
}

TerminalSession::TerminalSession(std::unique_ptr<State> state) : state_(std::move(state)) {}

TerminalSession::~TerminalSession() { restore(); }

void TerminalSession::restore() {
  State& s = *state_;
  if (!s.active) return;
  s.active = false;
  s.leave_terminal();
  delscreen(s.screen);
  s.screen = nullptr;
  s.signals.uninstall();
}

void TerminalSession::present(const TextScreen& screen) {
  state_->last = screen;
  state_->draw();
}

void TerminalSession::beep() { write_all(state_->out_fd, "\a"); }

bool TerminalSession::is_colour() const { return state_->depth != ColourDepth::monochrome; }

KeyCode TerminalSession::read_key() {
  State& s = *state_;
  while (true) {
    std::optional<KeyCode> key;
    if (!s.waiting_keys.empty()) {
      key = s.waiting_keys.front();
      s.waiting_keys.pop_front();
    } else {
      key = s.decoder.next_key(Clock::now());
    }
    if (key) {
      if (*key == key::kCtrlC && s.notice_shown) throw InputEnded{SIGINT};
      if (*key == kCtrlZ) {
        s.suspend();
        continue;
      }
      return *key;
    }
    int timeout_ms = -1;
    if (const auto deadline = s.decoder.deadline()) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - Clock::now());
      timeout_ms = static_cast<int>(std::max<std::chrono::milliseconds::rep>(0, left.count()));
    }
    std::array<pollfd, 2> fds = {{{s.in_fd, POLLIN, 0}, {s.signals.fd(), POLLIN, 0}}};
    if (::poll(fds.data(), fds.size(), timeout_ms) < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      throw InputEnded{0};
    }
    if (fds[1].revents & POLLIN) s.handle_signals();
    if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) && !s.read_input()) throw InputEnded{0};
  }
}

bool TerminalSession::key_waiting() {
  State& s = *state_;
  s.take_waiting_input();
  return !s.waiting_keys.empty();
}

void TerminalSession::discard_typed_ahead() {
  State& s = *state_;
  ::tcflush(s.in_fd, TCIFLUSH);
  s.decoder.discard();
  s.waiting_keys.clear();
}

MouseEvent TerminalSession::mouse_event() const { return state_->mouse; }

bool TerminalSession::interrupt_pending() {
  State& s = *state_;
  pollfd signal_fd = {s.signals.fd(), POLLIN, 0};
  if (::poll(&signal_fd, 1, 0) > 0 && (signal_fd.revents & POLLIN)) s.handle_signals();
  s.take_waiting_input();
  return std::find(s.waiting_keys.begin(), s.waiting_keys.end(), key::kCtrlC) != s.waiting_keys.end();
}

// --- State ---

namespace {


std::string with_parameter(const std::string& capability, int n) {
  return capability.empty() ? std::string() : std::string(tiparm(capability.c_str(), n));
}

}  // namespace

// Pre: curses is set up, so terminfo and the alternate character set map are loaded.
void TerminalSession::State::init_repainter(bool utf8_locale) {
  TerminalStrings strings;
  strings.reset = terminfo_string("sgr0");
  strings.bold = terminfo_string("bold");
  strings.reverse = terminfo_string("rev");
  strings.enter_line_drawing = terminfo_string("smacs");
  strings.exit_line_drawing = terminfo_string("rmacs");
  if (depth != ColourDepth::monochrome) {
    const std::string setaf = terminfo_string("setaf");
    const std::string setab = terminfo_string("setab");
    const int colours = depth == ColourDepth::sixteen ? 16 : 8;
    for (int i = 0; i < colours; ++i) {
      strings.foreground[static_cast<std::size_t>(i)] = with_parameter(setaf, i);
      strings.background[static_cast<std::size_t>(i)] = with_parameter(setab, i);
    }
  }
  const std::string cup = terminfo_string("cup");
  strings.move = [cup](int row, int col) { return std::string(tiparm(cup.c_str(), row, col)); };
  if (const std::string ech = terminfo_string("ech"); !ech.empty())
    strings.erase = [ech](int n) { return std::string(tiparm(ech.c_str(), n)); };
  strings.erase_takes_background = tigetflag("bce") > 0;

  std::array<Glyph, 256> glyphs;
  for (int b = 0; b < 256; ++b) {
    const auto byte = static_cast<std::uint8_t>(b);
    Glyph& g = glyphs[static_cast<std::size_t>(b)];
    if (utf8_locale && ::wcwidth(static_cast<wchar_t>(kCp437ToUnicode[byte])) == 1) {
      g.text = platform::to_utf8(kCp437ToUnicode[byte]);
    } else if (const char letter = line_drawing_letter(byte); letter != 0) {
      // curses' map already falls back to ASCII where the terminal has no such glyph.
      const chtype c = NCURSES_ACS(letter);
      g.text = std::string(1, static_cast<char>(c & A_CHARTEXT));
      g.line_drawing = (c & A_ALTCHARSET) != 0 && !strings.enter_line_drawing.empty();
    } else {
      g.text = std::string(1, nearest_ascii(byte));
    }
  }
  repainter.emplace(std::move(strings), std::move(glyphs), depth);
}

// Curses is about to draw or clear: it takes the pen to be normal, and afterwards
// nothing of what the terminal shows is known to the repainter.
void TerminalSession::State::hand_to_curses() {
  write_all(out_fd, repainter->reset_pen());
  repainter->forget();
  clearok(curscr, TRUE);
}

void TerminalSession::State::enter_key_modes() const {
  if (key_modes) write_all(out_fd, kKeyModesOn);
}

void TerminalSession::State::leave_terminal() {
  hand_to_curses();
  if (key_modes) write_all(out_fd, kKeyModesOff);
  write_all(out_fd, cursor_normal);
  if (shown_shape && !reset_cursor_shape.empty()) write_all(out_fd, reset_cursor_shape);
  curs_set(1);
  endwin();
  shown_visibility = -1;
  shown_shape.reset();
}

// Pre: curses is set up, or was left by leave_terminal. The first update after endwin
// puts curses back in program mode and enters the alternate screen again.
void TerminalSession::State::resume_terminal() {
  hand_to_curses();
  werase(stdscr);
  wnoutrefresh(stdscr);
  doupdate();
  enter_key_modes();
  resize();
}

void TerminalSession::State::draw() {
  int rows = 0;
  int cols = 0;
  getmaxyx(stdscr, rows, cols);
  if (rows < TextScreen::kRows || cols < TextScreen::kCols) {
    draw_notice(rows, cols);
    return;
  }
  if (notice_shown) {
    hand_to_curses();
    werase(stdscr);
    wnoutrefresh(stdscr);
    doupdate();
    notice_shown = false;
  }
  if (!last) return;
  repainter->set_last_cell_scrolls(rows == TextScreen::kRows && cols == TextScreen::kCols &&
                                   tigetflag("am") > 0 && tigetflag("xenl") <= 0);
  write_all(out_fd, repainter->update(*last));
  show_cursor(last->cursor);
}

// The notice, word-wrapped to the width there is.
void TerminalSession::State::draw_notice(int rows, int cols) {
  hand_to_curses();
  werase(stdscr);
  notice_shown = true;
  std::string_view rest = kTooSmallNotice;
  for (int r = 0; r < rows && !rest.empty() && cols > 0; ++r) {
    std::size_t take = std::min(rest.size(), static_cast<std::size_t>(cols));
    if (take < rest.size()) {
      const std::size_t blank = rest.substr(0, take + 1).rfind(' ');
      if (blank != std::string_view::npos && blank > 0) take = blank;
    }
    mvwaddnstr(stdscr, r, 0, rest.data(), static_cast<int>(take));
    rest.remove_prefix(take);
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  }
  wmove(stdscr, 0, 0);
  wnoutrefresh(stdscr);
  doupdate();
  show_cursor(Cursor{0, 0, false, CursorShape::underline});
}

// The terminal cursor always stands at the screen's cursor (the repaint ends there), so
// screen readers can follow the selection even while it is hidden.
void TerminalSession::State::show_cursor(const Cursor& cursor) {
  if (!cursor.visible) {
    if (shown_visibility != 0) write_all(out_fd, cursor_invisible);
    shown_visibility = 0;
    return;
  }
  // Without DECSCUSR, the "very visible" cursor is the nearest thing to a block.
  const bool very = set_cursor_shape.empty() && cursor.shape == CursorShape::block && !cursor_very_visible.empty();
  const int visibility = very ? 2 : 1;
  const bool shown_again = shown_visibility != visibility;
  if (shown_again) write_all(out_fd, cursor_normal + (very ? cursor_very_visible : std::string()));
  shown_visibility = visibility;
  if (!set_cursor_shape.empty() && (shown_again || shown_shape != cursor.shape)) {
    // Blinking block or blinking underline, as the PC cursor blinks.
    write_all(out_fd, tiparm(set_cursor_shape.c_str(), cursor.shape == CursorShape::block ? 1 : 3));
    shown_shape = cursor.shape;
  }
}

void TerminalSession::State::resize() {
  winsize size{};
  if (::ioctl(out_fd, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    resize_term(size.ws_row, size.ws_col);
  }
  // A clear by curses, so the space beyond 80x25 keeps the terminal's own colours.
  hand_to_curses();
  werase(stdscr);
  wnoutrefresh(stdscr);
  doupdate();
  notice_shown = false;
  draw();
}

bool TerminalSession::State::read_input() {
  std::array<char, 512> buffer{};
  const ssize_t n = ::read(in_fd, buffer.data(), buffer.size());
  if (n > 0) {
    decoder.feed(std::string_view(buffer.data(), static_cast<std::size_t>(n)), Clock::now());
    return true;
  }
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return true;
  return false;
}

// Reads what input is there without waiting and decodes every key it completes.
void TerminalSession::State::take_waiting_input() {
  pollfd fd = {in_fd, POLLIN, 0};
  if (::poll(&fd, 1, 0) > 0 && (fd.revents & POLLIN)) read_input();
  while (const std::optional<KeyCode> key = decoder.next_key(Clock::now())) waiting_keys.push_back(*key);
}

void TerminalSession::State::handle_signals() {
  int ending = 0;
  bool resized = false;
  for (const int signo : signals.take()) {
    if (signo == SIGINT || signo == SIGTERM || signo == SIGHUP) {
      if (ending == 0) ending = signo;
    } else if (signo == SIGWINCH || signo == SIGCONT) {
      resized = true;  // after a stop the screen may hold anything: redraw it all
    } else if (signo == SIGTSTP && ending == 0) {
      suspend();
    }
  }
  if (ending != 0) throw InputEnded{ending};
  if (resized) resize();
}

// Gives the terminal back and stops; on SIGCONT takes it over again and redraws. When
// nobody could continue us (an orphaned process group), the stop does not happen and
// the program simply goes on.
void TerminalSession::State::suspend() {
  leave_terminal();
  struct sigaction stop {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  struct sigaction ours {};
  sigaction(SIGTSTP, &stop, &ours);
  ::raise(SIGTSTP);
  sigaction(SIGTSTP, &ours, nullptr);
  resume_terminal();
}

}  // namespace platform::terminal
