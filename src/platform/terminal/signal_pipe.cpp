/*
 * Turns signals into something poll() can wait for. The handler notes the arrival in a global
 * slot, then writes a byte to the pipe; take() empties the pipe and returns the pending signals by
 * first arrival, each once however often it came. The handler reaches only globals, so one pipe
 * can be installed at a time.
 */
#include "platform/terminal/signal_pipe.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <utility>

namespace platform::terminal {
namespace {

// The state a signal handler can reach, which can only be global: the write end of
// the installed pipe (-1 when none), and per signal the arrival number of its first
// delivery since the last take (0: none pending).
constexpr int kSlots = 65;
std::atomic<int> g_wake_fd{-1};
std::atomic<unsigned> g_arrivals{0};
std::array<std::atomic<unsigned>, kSlots> g_pending{};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<unsigned>::is_always_lock_free);

void on_signal(int signo) {
  const int saved_errno = errno;
  if (signo > 0 && signo < kSlots) {
    unsigned none = 0;
    // Only an empty slot is filled: arrivals A, B, A leave 1 for A and 2 for B.
    g_pending[static_cast<std::size_t>(signo)].compare_exchange_strong(none,
                                                                       g_arrivals.fetch_add(1) + 1);
  }
  if (const int fd = g_wake_fd.load(); fd >= 0) {
    const unsigned char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(fd, &byte, 1);  // a full pipe is awake already
  }
  errno = saved_errno;
}

}  // namespace

bool SignalPipe::install(std::span<const int> signals) {
  if (read_fd_ >= 0 || g_wake_fd.load() >= 0) return false;
  std::array<int, 2> fds{};
  // Non-blocking at both ends: the handler cannot hang on a full pipe, and the read loop in take()
  // ends on an empty one.
  if (::pipe2(fds.data(), O_CLOEXEC | O_NONBLOCK) != 0) return false;
  read_fd_ = fds[0];
  write_fd_ = fds[1];
  for (auto& slot : g_pending) slot.store(0);
  g_wake_fd.store(write_fd_);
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
  // Handlers go first, so that none is left to write to a closed descriptor.
  for (const Saved& s : saved_) sigaction(s.signo, &s.action, nullptr);
  saved_.clear();
  g_wake_fd.store(-1);
  ::close(read_fd_);
  ::close(write_fd_);
  read_fd_ = write_fd_ = -1;
}

std::vector<int> SignalPipe::take() {
  std::array<unsigned char, 256> bytes{};
  // The pipe is emptied before the slots are read. The other way round, a signal arriving in
  // between could lose its wake-up byte and stay pending unnoticed; this way the worst is a wake
  // with nothing to take.
  while (read_fd_ >= 0 && ::read(read_fd_, bytes.data(), bytes.size()) > 0) {
  }
  std::vector<std::pair<unsigned, int>> arrived;
  for (int signo = 1; signo < kSlots; ++signo) {
    if (const unsigned when = g_pending[static_cast<std::size_t>(signo)].exchange(0); when != 0)
      arrived.emplace_back(when, signo);
  }
  std::sort(arrived.begin(), arrived.end());
  std::vector<int> out;
  for (const auto& [when, signo] : arrived) out.push_back(signo);
  return out;
}

}  // namespace platform::terminal
