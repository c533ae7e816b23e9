#include "platform/terminal/terminal_handover.h"

#include <unistd.h>

#include <array>
#include <atomic>
#include <csignal>
#include <cstring>

namespace platform::terminal {
namespace {

// xterm's modifyOtherKeys level 2 and the kitty protocol's "disambiguate" flag: the
// terminal then reports Ctrl-Enter, Ctrl-Backspace and a lone Esc unambiguously.
constexpr std::string_view kKeyModesOn = "\x1b[>4;2m\x1b[>1u";
// Pop the kitty flags, reset modifyOtherKeys to the terminal's own setting.
constexpr std::string_view kKeyModesOff = "\x1b[<u\x1b[>4m";

constexpr std::array<int, 6> kCrashSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGSYS};

// What a crash handler needs, in storage it can read without allocating: the
// terminal, the bytes that undo our modes, and the tty's modes as they were.
struct CrashRestore {
  std::atomic<int> fd{-1};
  std::array<char, 512> bytes{};
  std::size_t length = 0;
  termios modes{};
  std::array<struct sigaction, kCrashSignals.size()> previous{};
  bool installed = false;
};
CrashRestore g_crash;

void on_crash(int signo, siginfo_t* info, void*) {
  const int fd = g_crash.fd.exchange(-1);
  if (fd >= 0) {
    [[maybe_unused]] const ssize_t n = ::write(fd, g_crash.bytes.data(), g_crash.length);
    ::tcsetattr(fd, TCSANOW, &g_crash.modes);
  }
  for (std::size_t i = 0; i < kCrashSignals.size(); ++i) {
    if (kCrashSignals[i] == signo) sigaction(signo, &g_crash.previous[i], nullptr);
  }
  // A fault returns to the faulting instruction, which faults again under the
  // previous action; a sent signal has to be sent again.
  if (info == nullptr || info->si_code <= 0) ::raise(signo);
}

void arm_crash_restore(int fd, std::string_view bytes, const termios& modes) {
  const std::size_t n = std::min(bytes.size(), g_crash.bytes.size());
  std::memcpy(g_crash.bytes.data(), bytes.data(), n);
  g_crash.length = n;
  g_crash.modes = modes;
  if (!g_crash.installed) {
    struct sigaction action {};
    action.sa_sigaction = on_crash;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_SIGINFO;
    for (std::size_t i = 0; i < kCrashSignals.size(); ++i)
      sigaction(kCrashSignals[i], &action, &g_crash.previous[i]);
    g_crash.installed = true;
  }
  g_crash.fd.store(fd);
}

void disarm_crash_restore() { g_crash.fd.store(-1); }

void uninstall_crash_restore() {
  disarm_crash_restore();
  if (!g_crash.installed) return;
  for (std::size_t i = 0; i < kCrashSignals.size(); ++i)
    sigaction(kCrashSignals[i], &g_crash.previous[i], nullptr);
  g_crash.installed = false;
}

termios raw_modes(termios modes) {
  // Every byte a key sends reaches us as it is: no line editing, no echo, no signal
  // keys (Ctrl-C, Ctrl-Z, Ctrl-\ are keys), no CR/LF translation, no flow control
  // (Ctrl-S, Ctrl-Q are keys); and what we write reaches the terminal unchanged.
  modes.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR |
                                          ICRNL | IXON | IXOFF);
  modes.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  modes.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  return modes;
}

}  // namespace

TerminalHandover::TerminalHandover(TerminalOutput& out, Settings settings)
    : out_(out), settings_(std::move(settings)) {}

TerminalHandover::~TerminalHandover() {
  give_back({});
  uninstall_crash_restore();
}

std::string TerminalHandover::modes_on() const {
  std::string s;
  if (settings_.key_modes) s += kKeyModesOn;
  if (mouse_on_) s += kMouseOn;
  return s;
}

std::string TerminalHandover::modes_off() const {
  std::string s;
  if (mouse_on_) s += kMouseOff;
  if (settings_.key_modes) s += kKeyModesOff;
  return s;
}

bool TerminalHandover::take() {
  if (taken_) return true;
  termios modes{};
  if (::tcgetattr(out_.fd(), &modes) != 0) return false;
  saved_ = modes;
  have_saved_ = true;
  // A terminal that is gone shows up as EPIPE on a write, not as a signal that kills.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, &saved_sigpipe_);

  const termios raw = raw_modes(modes);
  ::tcsetattr(out_.fd(), TCSANOW, &raw);
  mouse_on_ = settings_.mouse;
  out_.write_with_next(settings_.enter_alternate + modes_on());
  taken_ = true;
  std::string undo = std::string(kMouseOff) + std::string(settings_.key_modes ? kKeyModesOff : "") +
                     settings_.crash_farewell + settings_.leave_alternate;
  arm_crash_restore(out_.fd(), undo, saved_);
  return true;
}

void TerminalHandover::give_back(std::string_view farewell) {
  if (!taken_) return;
  taken_ = false;
  disarm_crash_restore();
  out_.write(std::string(farewell) + modes_off() + settings_.leave_alternate);
  mouse_on_ = false;
  ::tcsetattr(out_.fd(), TCSANOW, &saved_);
  sigaction(SIGPIPE, &saved_sigpipe_, nullptr);
}

void TerminalHandover::reassert() {
  if (!taken_) return;
  const termios raw = raw_modes(saved_);
  ::tcsetattr(out_.fd(), TCSANOW, &raw);
  out_.write(modes_on());
}

void TerminalHandover::set_mouse(bool on) {
  const bool want = on && settings_.mouse;
  if (!taken_ || want == mouse_on_) return;
  out_.write(want ? kMouseOn : kMouseOff);
  mouse_on_ = want;
}

char TerminalHandover::erase_character() const {
  return have_saved_ ? static_cast<char>(saved_.c_cc[VERASE]) : '\0';
}

}  // namespace platform::terminal
