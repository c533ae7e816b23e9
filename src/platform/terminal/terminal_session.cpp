#include "platform/terminal/terminal_session.h"

#include <langinfo.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <optional>
#include <string_view>

#include "platform/printable.h"
#include "platform/terminal/capabilities.h"
#include "platform/terminal/colours.h"
#include "platform/terminal/encoder.h"
#include "platform/terminal/glyphs.h"
#include "platform/terminal/key_input.h"
#include "platform/terminal/presenter.h"
#include "platform/terminal/terminal_handover.h"
#include "platform/terminal/terminal_kind.h"
#include "platform/terminal/terminal_output.h"

namespace platform::terminal {
namespace {

constexpr std::array<int, 7> kHandledSignals = {SIGINT,   SIGTERM, SIGHUP, SIGQUIT,
                                                SIGWINCH, SIGTSTP, SIGCONT};

// Ctrl-Z typed in raw mode: suspend, as the terminal would have done.
constexpr KeyCode kCtrlZ = 0x2C1A;

// DECTCEM, which every xterm-like terminal knows even where its entry has no civis.
constexpr std::string_view kHideCursor = "\x1b[?25l";
constexpr std::string_view kShowCursor = "\x1b[?25h";

// DECSCUSR styles: the PC cursor blinks, as a block or an underline.
constexpr int kBlinkingBlock = 1;
constexpr int kBlinkingUnderline = 3;

// How long to wait at most before looking again whether the terminal has taken the
// last frame, so that a newer one can follow.
constexpr std::chrono::milliseconds kLongestDrainWait{50};

// On a slow line a frame goes out in parts of what the line carries in this time.
constexpr std::chrono::milliseconds kPartTime{20};
// How often long work's questions reach the terminal (interrupt_pending).
constexpr std::chrono::milliseconds kInterruptLookInterval{2};

// On a slow line, keys that come less than this apart (key repeat sends one every
// 40 ms) make a run, and the frame waits until the run pauses: only the last key's
// frame is worth the line's time.
constexpr std::chrono::milliseconds kKeyRun{60};

bool is_ending(int signo) {
  return signo == SIGINT || signo == SIGTERM || signo == SIGHUP || signo == SIGQUIT;
}

int baud_of(speed_t speed) {
  struct Speed {
    speed_t code;
    int baud;
  };
  static constexpr Speed kSpeeds[] = {
      {B50, 50},       {B75, 75},         {B110, 110},       {B134, 134},     {B150, 150},
      {B200, 200},     {B300, 300},       {B600, 600},       {B1200, 1200},   {B1800, 1800},
      {B2400, 2400},   {B4800, 4800},     {B9600, 9600},     {B19200, 19200}, {B38400, 38400},
      {B57600, 57600}, {B115200, 115200}, {B230400, 230400},
  };
  for (const Speed& s : kSpeeds) {
    if (s.code == speed) return s.baud;
  }
  return 38400;
}

bool same_terminal(int a, int b) {
  struct stat sa {};
  struct stat sb {};
  return ::fstat(a, &sa) == 0 && ::fstat(b, &sb) == 0 && sa.st_rdev == sb.st_rdev;
}

std::string tty_name(int fd) {
  const char* name = ::ttyname(fd);
  return name != nullptr ? printable(name) : std::string("?");
}

}  // namespace

struct TerminalSession::State {
  State(TerminalHandover::Settings handover_settings, FrameEncoder encoder, CursorStrings cursor,
        std::string bell, DecoderSettings decoder, int baud_rate, ColourDepth colour_depth,
        bool clear_when_leaving)
      : out(STDOUT_FILENO, baud_rate),
        handover(out, std::move(handover_settings)),
        presenter(out, std::move(encoder), std::move(cursor), std::move(bell),
                  out.slow() ? std::max<std::size_t>(out.carried_in(kPartTime), 1)
                             : FrameEncoder::kWholeFrame),
        input(STDIN_FILENO, decoder, [this](KeyInput::Key& k) { return admit(k); }),
        depth(colour_depth),
        clear_on_leave(clear_when_leaving) {}

  TerminalOutput out;
  TerminalHandover handover;
  Presenter presenter;
  KeyInput input;
  ColourDepth depth;
  bool clear_on_leave;
  bool input_ended = false;
  bool active = false;
  MouseEvent mouse;
  std::chrono::steady_clock::time_point interrupt_looked_at;  // by interrupt_pending

  bool admit(KeyInput::Key& key) const;
  std::optional<std::chrono::milliseconds> hold_for_keys() const;
  void resize_to_terminal();
  void write_frame();
  std::optional<KeyCode> next_key();
  void handle_signals();
  void suspend();
  void give_back();
};

Result<std::unique_ptr<TerminalSession>> TerminalSession::open() {
  using R = Result<std::unique_ptr<TerminalSession>>;
  if (::isatty(STDIN_FILENO) == 0 || ::isatty(STDOUT_FILENO) == 0)
    return R::failure(
        "standard input and output must be a terminal; VIROZAZ is a full-screen program.");
  if (!same_terminal(STDIN_FILENO, STDOUT_FILENO)) {
    return R::failure("standard input and output are different terminals (" +
                      tty_name(STDIN_FILENO) + " and " + tty_name(STDOUT_FILENO) +
                      "); VIROZAZ reads its keys from the terminal it shows on.");
  }
  termios modes{};
  if (::tcgetattr(STDOUT_FILENO, &modes) != 0)
    return R::failure("cannot read the terminal's modes: " + std::string(std::strerror(errno)));
  const int baud = baud_of(::cfgetospeed(&modes));
  const char* term_env = std::getenv("TERM");
  auto loaded = load_capabilities(term_env, baud);
  if (!loaded) return R::failure(loaded.error());
  Capabilities caps = std::move(*loaded);
  const std::string_view term = term_env;

  std::setlocale(LC_CTYPE, "");
  const bool utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  const char* no_color = std::getenv("NO_COLOR");
  const ColourDepth depth =
      colour_depth(caps.colours, caps.colour_pairs, no_color != nullptr && *no_color != '\0');

  CursorStrings cursor{caps.hide_cursor,       caps.show_cursor, caps.show_cursor_strongly, {}, {},
                       caps.reset_cursor_shape};
  if (cursor.hide.empty() && is_xterm_like(term)) {
    cursor.hide = kHideCursor;
    if (cursor.show.empty()) cursor.show = kShowCursor;
  }
  if (!caps.cursor_shape.empty()) {
    cursor.block = caps.format(caps.cursor_shape, kBlinkingBlock);
    cursor.underline = caps.format(caps.cursor_shape, kBlinkingUnderline);
  }

  const GlyphTable glyphs = make_glyphs(
      GlyphSource{utf8, [](char32_t c) { return ::wcwidth(static_cast<wchar_t>(c)) == 1; },
                  caps.line_drawing_map, !caps.enter_line_drawing.empty()});

  const char* mouse_setting = std::getenv("VIROZAZ_MOUSE");
  const bool mouse_wanted = mouse_setting == nullptr || std::string_view(mouse_setting) != "off";
  TerminalHandover::Settings handover;
  handover.enter_alternate = caps.enter_alternate;
  handover.leave_alternate = caps.leave_alternate;
  handover.key_modes = !is_console(term);
  handover.mouse =
      mouse_wanted && !is_console(term) && (!caps.mouse_key.empty() || is_xterm_like(term));
  handover.crash_farewell = caps.reset_attributes + cursor.show;

  // Backspace sends ^H where the entry or the tty's erase character says so; only
  // where it sends DEL is ^H left for Ctrl-Backspace.
  DecoderSettings decoder{esc_delay_from(std::getenv("ESCDELAY")), 0x7F};
  if (caps.backspace_key == "\b" || modes.c_cc[VERASE] == 0x08) decoder.backspace = 0x08;

  // GNU screen may be set to ignore the alternate screen: then what the program
  // showed would stay, unless it is cleared.
  const bool clear_on_leave = caps.leave_alternate.empty() || term.starts_with("screen");
  std::string bell = caps.ring;
  auto state = std::make_unique<State>(
      std::move(handover), FrameEncoder(std::move(caps), glyphs, depth), std::move(cursor),
      std::move(bell), decoder, baud, depth, clear_on_leave);
  if (!state->input.catch_signals(kHandledSignals))
    return R::failure("cannot catch signals (is the terminal already in use by this program?)");
  if (!state->handover.take()) {
    state->input.release_signals();
    return R::failure("cannot set the terminal's modes: " + std::string(std::strerror(errno)));
  }
  state->active = true;
  state->resize_to_terminal();
  return std::unique_ptr<TerminalSession>(new TerminalSession(std::move(state)));
}

TerminalSession::TerminalSession(std::unique_ptr<State> state) : state_(std::move(state)) {}

TerminalSession::~TerminalSession() { restore(); }

void TerminalSession::restore() {
  State& s = *state_;
  if (!s.active) return;
  s.active = false;
  s.give_back();
  s.input.release_signals();
}

void TerminalSession::present(const TextScreen& screen) {
  State& s = *state_;
  s.presenter.present(screen);
  s.input.take_available();
  // A key already waiting would make this frame stale at once, and a terminal still
  // busy with the last frame would only fall further behind.
  if (!s.input.empty() || s.out.queued() > 0 || s.hold_for_keys()) return;
  s.write_frame();
}

void TerminalSession::beep() { state_->presenter.beep(); }

bool TerminalSession::is_colour() const { return state_->depth != ColourDepth::monochrome; }

KeyCode TerminalSession::read_key() {
  State& s = *state_;
  while (true) {
    if (const std::optional<KeyCode> key = s.next_key()) return *key;
    if (s.input_ended || s.out.gone()) throw InputEnded{0};
    std::optional<std::chrono::milliseconds> timeout;
    if (s.presenter.pending()) {
      const std::optional<std::chrono::milliseconds> hold = s.hold_for_keys();
      if (!hold && s.out.queued() == 0) s.write_frame();
      // The rest follows once the terminal has taken what it has, unless a key comes
      // first.
      if (s.presenter.pending())
        timeout = hold ? *hold
                       : std::clamp(s.out.time_to_send(s.out.queued()),
                                    std::chrono::milliseconds(1), kLongestDrainWait);
    }
    switch (s.input.wait(timeout)) {
      case KeyInput::Woke::signal:
        s.handle_signals();
        break;
      case KeyInput::Woke::input:
        if (!s.input.take_available(true)) s.input_ended = true;
        break;
      case KeyInput::Woke::timeout:
        break;
    }
  }
}

bool TerminalSession::key_waiting() {
  State& s = *state_;
  s.input.take_available();
  return !s.input.empty();
}

void TerminalSession::discard_typed_ahead() { state_->input.discard(); }

MouseEvent TerminalSession::mouse_event() const { return state_->mouse; }

bool TerminalSession::interrupt_pending() {
  State& s = *state_;
  // Long work asks after every folder it reads: looking at the terminal once in a while
  // is as quick to the eye as every time, and spares two system calls a folder.
  const auto now = std::chrono::steady_clock::now();
  if (now - s.interrupt_looked_at < kInterruptLookInterval) return s.input.holds(key::kCtrlC);
  s.interrupt_looked_at = now;
  if (s.input.wait(std::chrono::milliseconds(0)) == KeyInput::Woke::signal) s.handle_signals();
  if (!s.input.take_available()) throw InputEnded{0};
  // Work that runs long shows its latest frame as soon as the terminal can take it.
  if (s.presenter.pending() && s.input.empty() && s.out.queued() == 0 && !s.hold_for_keys())
    s.write_frame();
  return s.input.holds(key::kCtrlC);
}

// --- State ---

// Keys reach the program only while it is shown; a mouse report only where it falls
// on the screen, counted in screen cells.
bool TerminalSession::State::admit(KeyInput::Key& key) const {
  if (presenter.notice_shown()) return key.code == key::kCtrlC || key.code == kCtrlZ;
  if (key.code == key::kMouse) {
    const std::optional<MouseEvent> on_screen = presenter.placement().on_screen(key.mouse);
    if (!on_screen) return false;
    key.mouse = *on_screen;
  }
  return true;
}

std::optional<std::chrono::milliseconds> TerminalSession::State::hold_for_keys() const {
  if (!out.slow()) return std::nullopt;
  const std::optional<Clock::duration> left = input.run_of_keys(kKeyRun);
  if (!left) return std::nullopt;
  return std::max(std::chrono::ceil<std::chrono::milliseconds>(*left),
                  std::chrono::milliseconds(1));
}

void TerminalSession::State::resize_to_terminal() {
  winsize size{};
  int rows = 0;
  int cols = 0;
  if (::ioctl(out.fd(), TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    rows = size.ws_row;
    cols = size.ws_col;
  }
  presenter.resize(rows > 0 ? rows : TextScreen::kRows, cols > 0 ? cols : TextScreen::kCols);
}

void TerminalSession::State::write_frame() {
  // While the notice shows nothing answers a click, and what was typed for the
  // hidden screen is dropped. Reporting stops before the notice appears, so that no
  // click made on the notice is ever reported.
  handover.set_mouse(presenter.placement().fits());
  presenter.write_pending();
  if (presenter.notice_shown()) {
    input.filter([](const KeyInput::Key& k) { return k.code == key::kCtrlC || k.code == kCtrlZ; });
  }
}

std::optional<KeyCode> TerminalSession::State::next_key() {
  while (const std::optional<KeyInput::Key> key = input.next()) {
    if (key->code == kCtrlZ) {
      suspend();
      continue;
    }
    if (presenter.notice_shown()) {
      if (key->code == key::kCtrlC) throw InputEnded{SIGINT};
      continue;
    }
    if (key->code == key::kMouse) mouse = key->mouse;
    return key->code;
  }
  return std::nullopt;
}

void TerminalSession::State::handle_signals() {
  int ending = 0;
  bool resized = false;
  bool continued = false;
  bool stop = false;
  for (const int signo : input.take_signals()) {
    if (is_ending(signo)) {
      if (ending == 0) ending = signo;
    } else if (signo == SIGWINCH) {
      resized = true;
    } else if (signo == SIGCONT) {
      continued = true;
    } else if (signo == SIGTSTP) {
      stop = true;
    }
  }
  if (ending != 0) throw InputEnded{ending};
  if (stop) {
    suspend();
    return;
  }
  // After a stop from outside the shell may have changed the modes, and the screen
  // may hold anything: both are put right.
  if (continued) handover.reassert();
  if (resized || continued) resize_to_terminal();
}

// Gives the terminal back and stops; on SIGCONT takes it over again and redraws.
void TerminalSession::State::suspend() {
  give_back();
  KeyInput::stop();
  handover.take();
  // The continue and any resize meanwhile are answered by the redraw.
  int ending = 0;
  for (const int signo : input.take_signals()) {
    if (is_ending(signo) && ending == 0) ending = signo;
  }
  resize_to_terminal();
  if (ending != 0) throw InputEnded{ending};
}

void TerminalSession::State::give_back() { handover.give_back(presenter.farewell(clear_on_leave)); }

}  // namespace platform::terminal
