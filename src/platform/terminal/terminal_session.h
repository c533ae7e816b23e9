// The real terminal as the PC screen and keyboard, on terminfo alone. The session
// ties three jobs together: taking the terminal and giving it back (TerminalHandover),
// reading keys, signals and the suspend (KeyInput), and presenting frames
// (Presenter, FrameEncoder), all through one writer (TerminalOutput).
//
// Only one session can be open at a time: a process has one set of signal handlers.
#pragma once

#include <memory>

#include "platform/console.h"
#include "platform/result.h"
#include "platform/terminal/too_small_notice.h"

namespace platform::terminal {

class TerminalSession final : public Display, public Keyboard {
 public:
  // Takes the terminal over: alternate screen, raw input, key and mouse reporting
  // modes, signal handlers. Refuses, with a message for stderr and the terminal
  // untouched, when standard input or output is no terminal or they are different
  // terminals, TERM is unset or names no full-screen terminal, or another session is
  // open.
  static Result<std::unique_ptr<TerminalSession>> open();

  ~TerminalSession() override;
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  // Gives the terminal back as it was: reporting modes off, cursor visible in its
  // usual shape, alternate screen left (the cursor where it was before the start),
  // the tty's modes and the signal handlers restored. Safe to call more than once;
  // the destructor calls it too.
  void restore();

  // Display. present() writes only what looks different since the last frame, and
  // skips the frame while a key is already waiting or the terminal is still busy
  // with the last one; the latest frame is always written before a key is waited
  // for. On a terminal smaller than 80x25 a notice shows instead until it grows; on
  // a larger one the screen stands in the middle. The bell goes out with the next
  // frame.
  void present(const TextScreen& screen) override;
  void beep() override;
  bool is_colour() const override;

  // Keyboard. read_key() throws InputEnded{signal} on SIGINT, SIGTERM, SIGHUP or
  // SIGQUIT, and InputEnded{0} when input ends (the terminal closed). A typed Ctrl-C
  // is a key like any other, except while the too-small notice shows: then no key
  // acts, and Ctrl-C ends the program as SIGINT does.
  // While it waits it redraws on resize, and Ctrl-Z or SIGTSTP suspends the program
  // with the terminal given back, taking it over again on resume.
  KeyCode read_key() override;
  void discard_typed_ahead() override;
  MouseEvent mouse_event() const override;
  bool interrupt_pending() override;
  // True when a key can be read without waiting. The program never asks; the terminal
  // tests' probe shows with it which keys arrived together.
  bool key_waiting();

 private:
  struct State;
  explicit TerminalSession(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

}  // namespace platform::terminal
