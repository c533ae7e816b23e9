// Terminal input bytes to PC key codes. Pure: bytes and their arrival times go in, key
// codes come out, so every terminal's sequences and the ESC timing can be tested
// without a terminal.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "platform/keys.h"
#include "platform/mouse.h"

namespace platform::terminal {

using Clock = std::chrono::steady_clock;

// How long a lone ESC waits for the rest of a sequence before it counts as the Esc
// key. Terminals send a whole sequence in one write, so a few milliseconds suffice.
inline constexpr std::chrono::milliseconds kEscDelay{25};

// ESCDELAY (milliseconds, as curses programs read it) when it is a number from 0 to
// 10000; kEscDelay otherwise. `value` may be null.
std::chrono::milliseconds esc_delay_from(const char* value);

// What the terminal in use sends, where terminals differ.
struct DecoderSettings {
  std::chrono::milliseconds esc_delay = kEscDelay;
  // The byte that the terminal's Backspace key sends (terminfo's kbs, or the tty's
  // erase character): 0x7F or 0x08. Where it is 0x7F, 0x08 is Ctrl-Backspace.
  char backspace = 0x7F;
};

class KeyDecoder {
 public:
  explicit KeyDecoder(DecoderSettings settings = {}) : settings_(settings) {}

  void feed(std::string_view bytes, Clock::time_point arrival);

  // The next key the bytes fed so far make, at time `now`. Bytes that make no PC key
  // (unknown sequences, UTF-8 text, mouse motion) are dropped whole. Nothing while a
  // sequence is still incomplete and its ESC delay has not run out; after it, the
  // sequence's bytes are the keys typed (Esc, then each byte). key::kMouse for a mouse
  // report (SGR or the legacy encoding), which mouse() then gives.
  std::optional<KeyCode> next_key(Clock::time_point now);
  // The report behind the last key::kMouse; row and column are the terminal's cell,
  // counted from 0.
  const MouseEvent& mouse() const { return mouse_; }

  // When an incomplete sequence will be settled by the delay; nothing if none waits.
  std::optional<Clock::time_point> deadline() const;

  void discard() {
    pending_.clear();
    in_overlong_ = false;
  }

 private:
  std::string pending_;
  // Dropping the rest of a sequence cut off as too long (pending_ is empty meanwhile).
  bool in_overlong_ = false;
  Clock::time_point last_arrival_{};
  DecoderSettings settings_;
  MouseEvent mouse_;
};

}  // namespace platform::terminal
