// Input from the terminal: the bytes read from it, decoded into keys and mouse
// reports and queued; the signals taken from the signal pipe; and the stop that
// Ctrl-Z and SIGTSTP ask for.
#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "platform/keys.h"
#include "platform/mouse.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/signal_pipe.h"

namespace platform::terminal {

class KeyInput {
 public:
  struct Key {
    KeyCode code = 0;
    MouseEvent mouse;  // for key::kMouse, in terminal cells
  };
  // Whether a decoded key is kept for the program; it may change the report.
  using Admit = std::function<bool(Key&)>;

  KeyInput(int fd, DecoderSettings settings, Admit admit);

  bool catch_signals(std::span<const int> signals) { return signals_.install(signals); }
  void release_signals() { signals_.uninstall(); }
  std::vector<int> take_signals() { return signals_.take(); }

  // Reads what input there is without waiting and queues the keys it completes.
  // False when input has ended. `readable`: a wait has just said that input is there,
  // so the first read needs no look first.
  bool take_available(bool readable = false);
  std::optional<Key> next();
  bool empty() const { return queue_.empty(); }
  bool holds(KeyCode code) const;
  // Drops what was typed and not yet read, in the tty too, except a Ctrl-C: a request
  // to leave is never thrown away.
  void discard();
  // Drops queued keys that `keep` refuses.
  void filter(const std::function<bool(const Key&)>& keep);

  // While keys come in a quick run (each less than `gap` after the one before, the
  // last less than `gap` ago, as key repeat sends them): how long until the run has
  // paused for `gap`. Nothing otherwise.
  std::optional<Clock::duration> run_of_keys(Clock::duration gap) const;

  enum class Woke { input, signal, timeout };
  // Waits for input, a signal, or `timeout` (none: as long as it takes), and no
  // longer than an unfinished sequence may wait for the rest of its bytes.
  Woke wait(std::optional<std::chrono::milliseconds> timeout);

  // Stops the process as SIGTSTP would and returns once it is continued. When nobody
  // could continue it (an orphaned process group) the stop does not happen.
  static void stop();

 private:
  void decode_ready();

  int fd_;
  KeyDecoder decoder_;
  Admit admit_;
  SignalPipe signals_;
  std::deque<Key> queue_;
  bool ended_ = false;
  Clock::time_point last_key_{};
  Clock::duration gap_before_last_ = Clock::duration::max();
};

}  // namespace platform::terminal
