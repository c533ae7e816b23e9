// The one writer to the terminal. Every byte the backend sends goes through here, so
// a terminal that has gone away (a hang-up, a closed pty: EIO, EPIPE) is noticed in
// one place and never written to again.
#pragma once

#include <cstddef>
#include <string_view>

namespace platform::terminal {

class TerminalOutput {
 public:
  explicit TerminalOutput(int fd) : fd_(fd) {}

  // Writes all of `bytes`, waiting while the terminal takes no more. Nothing once
  // the terminal is gone.
  void write(std::string_view bytes);
  bool gone() const { return gone_; }
  // Bytes written but not yet sent on to the terminal (TIOCOUTQ): on a slow line,
  // what the terminal has still to show. 0 where the tty does not say.
  std::size_t queued() const;
  int fd() const { return fd_; }

 private:
  int fd_;
  bool gone_ = false;
};

}  // namespace platform::terminal
