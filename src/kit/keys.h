// The key read that every menu, form and wait goes through: keys pushed back by the
// program come first and unexamined; a key from the keyboard may open help (the hot
// key slot) or run a key hook. The screen is composed and presented before every
// blocking read.
//
// A typed Ctrl-C asks to leave: from then on every read gives Esc, so each screen
// closes as Esc closes it, until the program has left its main menu and calls
// stop_leaving() (the exit's warnings and question then wait for real keys).
#pragma once

#include <deque>
#include <functional>
#include <vector>

#include "platform/console.h"

namespace kit {

using platform::KeyCode;

struct KeyHook {
  KeyCode key;
  std::function<void()> routine;
  // 0: read the next key after the routine; otherwise the key read returns this.
  KeyCode return_code;
};

class KeyReader {
 public:
  // `present` composes the screen and hands it to the display.
  KeyReader(platform::Keyboard& keyboard, std::function<void()> present);

  // The key read.
  KeyCode read();
  // Straight from the keyboard: no pushed-back keys, no help, no hooks.
  KeyCode read_direct();
  // Discards the keys typed ahead, then waits for one key through the key read.
  void wait_for_key();

  bool leaving() const { return leaving_; }
  void stop_leaving() { leaving_ = false; }

  void push_back(KeyCode k) { pushed_.push_back(k); }
  void clear_pushed() { pushed_.clear(); }
  bool pushed_waiting() const { return !pushed_.empty(); }

  // The help hot key and what it runs; until set, the hot key is an ordinary key.
  void set_help(KeyCode hot_key, std::function<void()> viewer);
  bool help_defined() const { return static_cast<bool>(help_); }

  void add_hook(KeyHook hook);
  void remove_hook(KeyCode key);
  // Sets the list aside (leaving none registered) and brings it back.
  std::vector<KeyHook> take_hooks();
  void restore_hooks(std::vector<KeyHook> hooks);

 private:
  KeyCode next_from_keyboard();

  platform::Keyboard& keyboard_;
  std::function<void()> present_;
  std::deque<KeyCode> pushed_;
  KeyCode help_key_ = 0;
  std::function<void()> help_;
  std::vector<KeyHook> hooks_;
  bool leaving_ = false;
};

}  // namespace kit
