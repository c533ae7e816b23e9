// Signals as work for ordinary code (the self-pipe trick): the handler only records
// the signal and wakes the key wait through a pipe, which the wait polls beside the
// terminal. Each signal has a slot of its own beside the wake-up byte, so a burst of
// one signal can never crowd out another.
#pragma once

#include <csignal>
#include <span>
#include <vector>

namespace platform::terminal {

class SignalPipe {
 public:
  SignalPipe() = default;
  ~SignalPipe() { uninstall(); }
  SignalPipe(const SignalPipe&) = delete;
  SignalPipe& operator=(const SignalPipe&) = delete;

  // Catches `signals` from now on. False, with nothing changed, when no pipe can be
  // made or another SignalPipe is installed (there is one set of handlers per process).
  bool install(std::span<const int> signals);
  // Puts the previous handlers back. Safe to call when not installed.
  void uninstall();

  // Readable while signals wait to be taken.
  int fd() const { return read_fd_; }
  // The signals caught since the last take, each once, in the order in which each
  // first arrived.
  std::vector<int> take();

 private:
  struct Saved {
    int signo = 0;
    struct sigaction action {};
  };
  int read_fd_ = -1;
  int write_fd_ = -1;
  std::vector<Saved> saved_;
};

}  // namespace platform::terminal
