// Terminal input bytes to PC key codes. Pure: bytes and their arrival times go in, key
// codes come out, so every terminal's sequences and the ESC timing can be tested
// without a terminal.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "platform/keys.h"

namespace platform::terminal {

using Clock = std::chrono::steady_clock;

// How long a lone ESC waits for the rest of a sequence before it counts as the Esc
// key. Terminals send a whole sequence in one write, so a few milliseconds suffice.
inline constexpr std::chrono::milliseconds kEscDelay{25};

// ESCDELAY (milliseconds, as curses programs read it) when it is a number from 0 to
// 10000; kEscDelay otherwise. `value` may be null.
std::chrono::milliseconds esc_delay_from(const char* value);

class KeyDecoder {
 public:
  explicit KeyDecoder(std::chrono::milliseconds esc_delay = kEscDelay) : esc_delay_(esc_delay) {}

  void feed(std::string_view bytes, Clock::time_point arrival);

  // The next key the bytes fed so far make, at time `now`. Bytes that make no PC key
  // (unknown sequences, UTF-8 text) are dropped whole. Nothing while a sequence is
  // still incomplete and its ESC delay has not run out.
  std::optional<KeyCode> next_key(Clock::time_point now);

  // When an incomplete sequence will be settled by the delay; nothing if none waits.
  std::optional<Clock::time_point> deadline() const;

  void discard() { pending_.clear(); }

 private:
  std::string pending_;
  Clock::time_point last_arrival_{};
  std::chrono::milliseconds esc_delay_;
};

}  // namespace platform::terminal
