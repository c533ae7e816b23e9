// Taking the terminal over and giving it back: the tty's modes (raw input, no output
// processing), the alternate screen, the key reporting modes and mouse reporting,
// each switched off again on the way out. A crash (a fatal signal) still gives the
// terminal back: the bytes and modes that undo everything are kept where a signal
// handler can reach them.
#pragma once

#include <termios.h>

#include <csignal>
#include <string>
#include <string_view>

#include "platform/terminal/terminal_output.h"

namespace platform::terminal {

class TerminalHandover {
 public:
  struct Settings {
    std::string enter_alternate;  // smcup
    std::string leave_alternate;  // rmcup
    bool key_modes = false;       // modifyOtherKeys and the kitty flags
    bool mouse = false;           // mouse reports wanted
    // What a crash sends before leaving: attributes reset, cursor shown.
    std::string crash_farewell;
  };

  TerminalHandover(TerminalOutput& out, Settings settings);
  ~TerminalHandover();
  TerminalHandover(const TerminalHandover&) = delete;
  TerminalHandover& operator=(const TerminalHandover&) = delete;

  // Saves the tty's modes and makes them raw, enters the alternate screen and
  // switches the reporting modes on. False, with nothing changed, when the modes
  // cannot be read.
  bool take();
  // Writes `farewell` (what the screen leaves behind), switches the modes off, leaves
  // the alternate screen and puts the tty's modes back. Safe when not taken.
  void give_back(std::string_view farewell);
  // Puts the raw modes back after someone else may have changed them (a stop from
  // outside and a continue).
  void reassert();
  bool taken() const { return taken_; }

  // Mouse reporting off while nothing on the terminal answers a click, on again after.
  void set_mouse(bool on);
  bool mouse_on() const { return mouse_on_; }

  // The tty's erase character as the user had it; 0 when unknown.
  char erase_character() const;

 private:
  std::string modes_on() const;
  std::string modes_off() const;

  TerminalOutput& out_;
  Settings settings_;
  termios saved_{};
  bool have_saved_ = false;
  bool taken_ = false;
  bool mouse_on_ = false;
  struct sigaction saved_sigpipe_ {};
};

// The bytes that switch mouse reporting on and off: button events (presses,
// releases, the wheel, motion while a button is down) in the SGR encoding. One mode
// per sequence: some terminals take only the first of several.
inline constexpr std::string_view kMouseOn = "\x1b[?1002h\x1b[?1006h";
inline constexpr std::string_view kMouseOff = "\x1b[?1006l\x1b[?1002l";

}  // namespace platform::terminal
