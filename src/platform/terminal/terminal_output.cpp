#include "platform/terminal/terminal_output.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

namespace platform::terminal {

void TerminalOutput::write(std::string_view bytes) {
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
  int n = 0;
  if (gone_ || ::ioctl(fd_, TIOCOUTQ, &n) != 0 || n < 0) return 0;
  return static_cast<std::size_t>(n);
}

}  // namespace platform::terminal
