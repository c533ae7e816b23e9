/*
 * Turns terminal bytes into a queue of keys. take_available() feeds what it reads to the decoder,
 * decode_ready() passes finished keys through admit_ into queue_, and next() hands them out oldest
 * first. wait() sleeps on the signal pipe and the terminal together. Once ended_ is set, the
 * terminal is neither read nor polled again.
 */
#include "platform/terminal/key_input.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <utility>

namespace platform::terminal {

KeyInput::KeyInput(int fd, DecoderSettings settings, Admit admit)
    : fd_(fd), decoder_(settings), admit_(std::move(admit)) {}

void KeyInput::decode_ready() {
  const Clock::time_point now = Clock::now();
  while (const std::optional<KeyCode> code = decoder_.next_key(now)) {
    Key key{*code, *code == key::kMouse ? decoder_.mouse() : MouseEvent{}};
    if (!admit_(key)) continue;
    queue_.push_back(key);
    // Measured before last_key_ moves on. Keys decoded in one call share `now`, so the gap between
    // them is zero.
    gap_before_last_ = now - last_key_;
    last_key_ = now;
  }
}

std::optional<Clock::duration> KeyInput::run_of_keys(Clock::duration gap) const {
  const Clock::duration since = Clock::now() - last_key_;
  // With a gap of 50 ms, the last two keys 30 ms apart and the last one 20 ms ago, the answer is
  // 30 ms.
  if (gap_before_last_ >= gap || since >= gap) return std::nullopt;
  return gap - since;
}

bool KeyInput::take_available(bool readable) {
  if (ended_) return false;
  std::array<char, 1024> buffer;
  pollfd in = {fd_, POLLIN, 0};
  while (std::exchange(readable, false) ||
         (::poll(&in, 1, 0) > 0 && (in.revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)))) {
    const ssize_t n = ::read(fd_, buffer.data(), buffer.size());
    if (n > 0) {
      decoder_.feed(std::string_view(buffer.data(), static_cast<std::size_t>(n)), Clock::now());
      if (static_cast<std::size_t>(n) < buffer.size()) break;
      continue;
    }
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) break;
    ended_ = true;  // end of file or an error: the terminal is gone
    break;
  }
  decode_ready();
  return !ended_;
}

std::optional<KeyInput::Key> KeyInput::next() {
  // Time alone can bring an unfinished sequence to its deadline, so this decodes even without new
  // bytes.
  decode_ready();
  if (queue_.empty()) return std::nullopt;
  const Key key = queue_.front();
  queue_.pop_front();
  return key;
}

bool KeyInput::holds(KeyCode code) const {
  return std::any_of(queue_.begin(), queue_.end(), [code](const Key& k) { return k.code == code; });
}

void KeyInput::discard() {
  // Read out rather than flushed, so that a Ctrl-C among the bytes is seen and kept.
  take_available();
  decoder_.discard();
  std::erase_if(queue_, [](const Key& k) { return k.code != key::kCtrlC; });
}

void KeyInput::filter(const std::function<bool(const Key&)>& keep) {
  std::erase_if(queue_, [&keep](const Key& k) { return !keep(k); });
}

KeyInput::Woke KeyInput::wait(std::optional<std::chrono::milliseconds> timeout) {
  int timeout_ms = timeout ? static_cast<int>(timeout->count()) : -1;
  if (const auto deadline = decoder_.deadline()) {
    // Rounded up: rounding down would wake poll() just before the deadline and then spin with a
    // zero timeout.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - Clock::now());
    const int ms = static_cast<int>(std::max<std::chrono::milliseconds::rep>(0, left.count()));
    timeout_ms = timeout_ms < 0 ? ms : std::min(timeout_ms, ms);
  }
  std::array<pollfd, 2> fds = {{{signals_.fd(), POLLIN, 0}, {fd_, POLLIN, 0}}};
  // After the end only the signal pipe is polled; a hung-up terminal would make every wait return
  // at once.
  const int n = ::poll(fds.data(), ended_ ? 1 : 2, timeout_ms);
  if (n <= 0) return n == 0 ? Woke::timeout : Woke::signal;  // EINTR: a signal came
  if (fds[0].revents & POLLIN) return Woke::signal;
  return Woke::input;
}

void KeyInput::stop() {
  struct sigaction stop {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  struct sigaction ours {};
  // The default action has to be in place for raise() to stop the process; the previous one goes
  // back after it is continued.
  sigaction(SIGTSTP, &stop, &ours);
  ::raise(SIGTSTP);
  sigaction(SIGTSTP, &ours, nullptr);
}

}  // namespace platform::terminal
