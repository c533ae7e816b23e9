// The one writer to the terminal. Every byte the backend sends goes through here, so
// a terminal that has gone away (a hang-up, a closed pty: EIO, EPIPE) is noticed in
// one place and never written to again, and so that what is still on its way to a
// slow terminal is known.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

namespace platform::terminal {

// Below this output speed the terminal is on a real line (a serial console, a modem)
// whose speed is what it reports. Pseudo-terminals report this speed by default and
// take bytes as fast as they come.
inline constexpr int kPseudoTerminalBaud = 38400;

class TerminalOutput {
 public:
  using Clock = std::chrono::steady_clock;

  // `baud`: the line's output speed in bits per second.
  TerminalOutput(int fd, int baud);

  // Writes all of `bytes`, waiting while the terminal takes no more. Nothing once
  // the terminal is gone.
  void write(std::string_view bytes);
  // Keeps `bytes` to go out in front of the next write, in the same system call: the
  // modes set as the terminal is taken reach it with the first frame, one message for
  // the terminal (and for a network between) instead of two.
  void write_with_next(std::string_view bytes) { held_ += bytes; }
  bool gone() const { return gone_; }
  // Bytes written that the terminal has not shown yet: what the kernel still holds
  // (TIOCOUTQ; a pseudo-terminal never shows it there, so it is not asked) or, on a
  // slow line, what the line cannot have carried yet at its speed, whichever is more.
  std::size_t queued() const;
  // How long the line takes to send `bytes`, and how many it sends in `time`.
  std::chrono::milliseconds time_to_send(std::size_t bytes) const;
  std::size_t carried_in(std::chrono::milliseconds time) const;
  bool slow() const { return slow_; }
  int fd() const { return fd_; }

 private:
  int fd_;
  int baud_;
  bool slow_;
  bool kernel_counts_;           // the tty reports its output queue
  Clock::time_point line_free_;  // when the line has sent all that was written
  bool gone_ = false;
  std::string held_;
};

}  // namespace platform::terminal
