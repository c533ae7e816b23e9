/*
 * Pushes bytes to a descriptor until all are accepted or a write fails for good, and estimates how
 * many are still under way. On a slow line write() moves line_free_ forward by the sending time,
 * and queued() turns what is left of that time back into bytes. Once gone_ is set it stays set:
 * write() sends nothing more and queued() is 0.
 */
#include "platform/terminal/terminal_output.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace platform::terminal {
namespace {

// A start bit, eight data bits and a stop bit.
constexpr long kBitsPerByte = 10;

// The device numbers of pseudo-terminal slaves (Linux: 136 to 143).
bool is_pseudo_terminal(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode)) return false;
  const unsigned int m = major(st.st_rdev);
  return m >= 136 && m <= 143;
}

}  // namespace

// baud_ is at least 1 because the timing sums divide by it.
TerminalOutput::TerminalOutput(int fd, int baud)
    : fd_(fd),
      baud_(std::max(baud, 1)),
      slow_(baud < kPseudoTerminalBaud),
      kernel_counts_(!is_pseudo_terminal(fd)),
      line_free_(Clock::now()) {}

void TerminalOutput::write(std::string_view bytes) {
  std::string joined;
  if (!held_.empty()) {
    // joined owns the text that bytes views from here on, so it must outlive the write loop.
    joined = std::move(held_);
    held_.clear();
    joined += bytes;
    bytes = joined;
  }
  if (slow_ && !gone_) {
    const Clock::time_point now = Clock::now();
    // 960 bytes at 9600 baud add one second, counted from now if the line is idle, else from the
    // end of earlier output.
    const auto line_time = std::chrono::microseconds(static_cast<long long>(bytes.size()) *
                                                     kBitsPerByte * 1000000 / baud_);
    line_free_ = std::max(line_free_, now) + line_time;
  }
  while (!bytes.empty() && !gone_) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd out = {fd_, POLLOUT, 0};
      ::poll(&out, 1, -1);
    } else {
      gone_ = true;  // EIO, EPIPE and the like: nobody reads this terminal any more
    }
  }
}

std::size_t TerminalOutput::queued() const {
  if (gone_) return 0;
  std::size_t in_kernel = 0;
  int n = 0;
  if (kernel_counts_ && ::ioctl(fd_, TIOCOUTQ, &n) == 0 && n > 0)
    in_kernel = static_cast<std::size_t>(n);
  if (!slow_) return in_kernel;
  // The division below rounds up: 1500 microseconds at 9600 baud is 1.44 bytes, counted as 2.
  const long long left_us =
      std::chrono::duration_cast<std::chrono::microseconds>(line_free_ - Clock::now()).count();
  // A byte the line has begun to send still counts.
  const long long on_line =
      left_us <= 0 ? 0 : (left_us * baud_ + kBitsPerByte * 1000000 - 1) / (kBitsPerByte * 1000000);
  return std::max(in_kernel, static_cast<std::size_t>(on_line));
}

std::chrono::milliseconds TerminalOutput::time_to_send(std::size_t bytes) const {
  return std::chrono::milliseconds(static_cast<long long>(bytes) * kBitsPerByte * 1000 / baud_);
}

// Rounds down, so 20 ms at 300 baud gives 0; the session raises that to 1 for its part size.
std::size_t TerminalOutput::carried_in(std::chrono::milliseconds time) const {
  return static_cast<std::size_t>(static_cast<long long>(time.count()) * baud_ / kBitsPerByte /
                                  1000);
}

}  // namespace platform::terminal
