#include "platform/terminal/signal_pipe.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>

namespace platform::terminal {
namespace {

// The one mutable global: the write end of the installed pipe, -1 when none. A signal
// handler can reach nothing else.
std::atomic<int> g_signal_pipe{-1};
static_assert(std::atomic<int>::is_always_lock_free);

void on_signal(int signo) {
  const int saved_errno = errno;
  const int fd = g_signal_pipe.load();
  if (fd >= 0) {
    const auto byte = static_cast<unsigned char>(signo);
    [[maybe_unused]] const ssize_t n = ::write(fd, &byte, 1);  // full pipe: enough are queued
  }
  errno = saved_errno;
}

}  // namespace

bool SignalPipe::install(std::span<const int> signals) {
  if (read_fd_ >= 0 || g_signal_pipe.load() >= 0) return false;
  std::array<int, 2> fds{};
  if (::pipe2(fds.data(), O_CLOEXEC | O_NONBLOCK) != 0) return false;
  read_fd_ = fds[0];
  write_fd_ = fds[1];
  g_signal_pipe.store(write_fd_);
  struct sigaction action {};
  action.sa_handler = on_signal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signo : signals) {
    Saved s{signo, {}};
    sigaction(signo, &action, &s.action);
    saved_.push_back(s);
  }
  return true;
}

void SignalPipe::uninstall() {
  if (read_fd_ < 0) return;
  for (const Saved& s : saved_) sigaction(s.signo, &s.action, nullptr);
  saved_.clear();
  g_signal_pipe.store(-1);
  ::close(read_fd_);
  ::close(write_fd_);
  read_fd_ = write_fd_ = -1;
}

std::vector<int> SignalPipe::take() {
  std::vector<int> out;
  std::array<unsigned char, 64> bytes{};
  ssize_t n = 0;
  while (read_fd_ >= 0 && (n = ::read(read_fd_, bytes.data(), bytes.size())) > 0) {
    out.insert(out.end(), bytes.begin(), bytes.begin() + n);
  }
  return out;
}

}  // namespace platform::terminal
