// The real terminal as the PC screen and keyboard. Output goes through ncursesw; keys
// are read from standard input with read(2) and decoded by KeyDecoder, so every
// sequence and the ESC timing are ours, not curses'.
//
// Only one session can be open at a time: a process has one set of signal handlers.
#pragma once

#include <memory>
#include <string>

#include "platform/console.h"

namespace platform::terminal {

class TerminalSession final : public Display, public Keyboard {
 public:
  struct Opened;

  // Takes the terminal over: alternate screen, raw input, key reporting modes, signal
  // handlers. Refuses, with a message for stderr and the terminal untouched, when
  // standard input or output is no terminal, TERM is unset or names no full-screen
  // terminal, or another session is open.
  static Opened open();

  ~TerminalSession() override;
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  // Gives the terminal back as it was: key modes off, cursor shape reset and visible,
  // alternate screen left, terminal modes and signal handlers restored. Safe to call
  // more than once; the destructor calls it too.
  void restore();

  // Display. present() writes only what changed since the last present; on a terminal
  // smaller than 80x25 it shows a notice instead until the terminal grows.
  void present(const TextScreen& screen) override;
  void beep() override;
  bool is_colour() const override;

  // Keyboard. read_key() throws InputEnded{signal} on SIGINT, SIGTERM or SIGHUP, and
  // InputEnded{0} when input ends (the terminal closed). A typed Ctrl-C is a key like
  // any other, except while the too-small notice shows, where it ends the program as
  // SIGINT does.
  // While it waits it redraws on resize, and Ctrl-Z or SIGTSTP suspends the program
  // with the terminal given back, taking it over again on resume.
  KeyCode read_key() override;
  bool key_waiting() override;
  void discard_typed_ahead() override;
  MouseEvent mouse_event() const override;
  bool interrupt_pending() override;

 private:
  struct State;
  explicit TerminalSession(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

struct TerminalSession::Opened {
  std::unique_ptr<TerminalSession> session;  // null when refused
  std::string error;                         // why, when refused
};

// The text shown instead of the screen while the terminal is too small.
inline constexpr const char* kTooSmallNotice = "VIROZAZ needs a terminal of at least 80 columns and 25 rows";

}  // namespace platform::terminal
