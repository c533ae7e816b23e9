// The key read that every menu, form and wait goes through: keys pushed back by the
// program come first and unexamined; a key from the keyboard may open help (the hot
// key slot) or run a key hook. The screen is composed and presented before every
// blocking read.
//
// The mouse comes as keys wherever it stands for one. A click acts on its press, as a
// key does, and its release is never seen: by then the press may have opened another
// screen, and older terminals do not say which button was let go. The right button is
// Esc, and a part of the screen may claim presses and wheel steps as the keys it shows
// (a legend, a page prompt). Any other press or wheel step is handed out as
// key::kMouse, with its report in mouse(), for the screen reading keys to place.
//
// A typed Ctrl-C asks to leave: from then on every read gives Esc, so each screen
// closes as Esc closes it, until the program has left its main menu and calls
// stop_leaving() (the exit's warnings and question then wait for real keys).
#pragma once

#include <deque>
#include <functional>
#include <utility>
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

// The key a mouse press or wheel step stands for on some part of the screen; 0 when
// it is not that part's.
using MouseKeys = std::function<KeyCode(const platform::MouseEvent&)>;

class KeyReader {
 public:
  // `present` composes the screen and hands it to the display.
  KeyReader(platform::Keyboard& keyboard, std::function<void()> present);

  // The key read.
  KeyCode read();
  // Straight from the keyboard: no pushed-back keys, no help, no hooks. Of the mouse
  // only the right button counts, as Esc.
  KeyCode read_direct();
  // Discards the keys typed ahead, then waits for one key or click through the key
  // read; wheel steps do not end the wait.
  void wait_for_key();

  // The report behind the key::kMouse that read() returned last.
  // A copy: the next read replaces it, and a screen may read keys (a choice list) while
  // it still places the report that opened it.
  platform::MouseEvent mouse() const { return mouse_; }
  // Registers a part of the screen whose mouse keys come before the ones registered
  // earlier; the result names it for removal.
  int add_mouse_keys(MouseKeys keys);
  void remove_mouse_keys(int id);

  // For long work: true when a typed Ctrl-C waits, and the work should stop early so
  // the key read gets it. Throws platform::InputEnded for a terminating signal.
  bool interrupt_pending() { return keyboard_.interrupt_pending(); }

  bool leaving() const { return leaving_; }
  void stop_leaving() { leaving_ = false; }

  void push_back(KeyCode k) { pushed_.push_back(k); }
  void clear_pushed() { pushed_.clear(); }
  bool pushed_waiting() const { return !pushed_.empty(); }

  // The help hot key and what it runs; until set, the hot key is an ordinary key.
  void set_help(KeyCode hot_key, std::function<void()> viewer);

  void add_hook(KeyHook hook);
  void remove_hook(KeyCode key);
  // Sets the list aside (leaving none registered) and brings it back.
  std::vector<KeyHook> take_hooks();
  void restore_hooks(std::vector<KeyHook> hooks);

 private:
  KeyCode next_from_keyboard();
  // The key a mouse report stands for: a claimed key, Esc, key::kMouse, or 0 when it
  // means nothing.
  KeyCode key_for_mouse(const platform::MouseEvent& e);

  platform::Keyboard& keyboard_;
  std::function<void()> present_;
  std::deque<KeyCode> pushed_;
  KeyCode help_key_ = 0;
  std::function<void()> help_;
  std::vector<KeyHook> hooks_;
  std::vector<std::pair<int, MouseKeys>> mouse_keys_;
  int next_mouse_keys_id_ = 1;
  platform::MouseEvent mouse_;
  bool leaving_ = false;
};

// Claims mouse keys for as long as it lives.
class MouseKeysScope {
 public:
  MouseKeysScope(KeyReader& keys, MouseKeys claim)
      : keys_(keys), id_(keys.add_mouse_keys(std::move(claim))) {}
  ~MouseKeysScope() { keys_.remove_mouse_keys(id_); }
  MouseKeysScope(const MouseKeysScope&) = delete;
  MouseKeysScope& operator=(const MouseKeysScope&) = delete;

 private:
  KeyReader& keys_;
  int id_;
};

}  // namespace kit
