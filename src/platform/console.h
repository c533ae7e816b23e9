// The two narrow interfaces between the program and whatever shows its screen and
// supplies its keys: a real terminal, or a script in tests.
#pragma once

#include "platform/keys.h"
#include "platform/mouse.h"
#include "platform/screen.h"

namespace platform {

// Thrown out of read_key when input ends for good: a terminating signal
// (signal > 0) or a terminal closed under the program (signal 0). It unwinds the
// program without writing anything.
struct InputEnded {
  int signal = 0;
};

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // Blocks until a key arrives.
  virtual KeyCode read_key() = 0;
  // Drops the keys typed ahead of the current wait, except a typed Ctrl-C: a request
  // to leave is never thrown away.
  virtual void discard_typed_ahead() = 0;
  // The report behind the key::kMouse that read_key returned last.
  virtual MouseEvent mouse_event() const = 0;
  // Asked every so often by work that can take long (a large file read, a long
  // search), so that it never keeps the program from reacting. Throws InputEnded as
  // read_key would when a terminating signal has arrived; true when a typed Ctrl-C is
  // waiting to be read, and the work should then stop early and let it be read. The
  // keys typed meanwhile stay queued.
  virtual bool interrupt_pending() = 0;
};

class Display {
 public:
  virtual ~Display() = default;
  // Makes the terminal show this screen; called before every blocking key read.
  virtual void present(const TextScreen& screen) = 0;
  // BEL on the console.
  virtual void beep() = 0;
  // Colour adapter (drop shadows, colours) or monochrome.
  virtual bool is_colour() const = 0;
};

}  // namespace platform
