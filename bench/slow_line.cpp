// slow_line RATE PROGRAM [ARGS...]: runs PROGRAM on a pseudo-terminal of its own and
// passes its output on to ours: as fast as it comes until SIGUSR1, from then on at RATE
// bytes a second, one byte after the other as a serial line does. What the line has not
// taken yet stays queued in the kernel. The pseudo-terminal reports the speed such a
// line reports (RATE x 10 baud: start, eight data and stop bits), which is all a
// program can know of it here: unlike a serial port's, a pseudo-terminal's output
// queue always reads as empty (TIOCOUTQ), its bytes waiting on the master's side.
// Keys pass straight through. Exits with the program's status once its output has
// passed.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <deque>
#include <optional>
#include <string>
#include <utility>

namespace {

using Clock = std::chrono::steady_clock;

volatile std::sig_atomic_t throttled = 0;

bool write_all(int fd, const char* data, std::size_t n) {
  while (n > 0) {
    const ssize_t w = ::write(fd, data, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    data += w;
    n -= static_cast<std::size_t>(w);
  }
  return true;
}

// The speed code of a line that carries `bytes_per_second`, if there is one.
std::optional<speed_t> line_speed(int bytes_per_second) {
  static constexpr std::pair<int, speed_t> kSpeeds[] = {{30, B300},   {120, B1200}, {240, B2400},
                                                        {480, B4800}, {960, B9600}, {1920, B19200}};
  for (const auto& [rate, code] : kSpeeds)
    if (rate == bytes_per_second) return code;
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || std::atoi(argv[1]) <= 0) return 2;
  const int rate = std::atoi(argv[1]);
  const std::optional<speed_t> speed = line_speed(rate);
  if (!speed) return 2;
  const auto byte_time =
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
  termios outer{};
  winsize size{};
  ::tcgetattr(STDIN_FILENO, &outer);
  ::ioctl(STDIN_FILENO, TIOCGWINSZ, &size);
  termios line = outer;
  ::cfsetospeed(&line, *speed);
  ::cfsetispeed(&line, *speed);
  int master = -1;
  const pid_t child = ::forkpty(&master, nullptr, &line, &size);
  if (child < 0) return 126;
  if (child == 0) {
    ::execv(argv[2], argv + 2);
    ::_exit(127);
  }
  termios raw = outer;
  ::cfmakeraw(&raw);
  ::tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  struct sigaction on_usr1 {};
  on_usr1.sa_handler = [](int) { throttled = 1; };
  ::sigaction(SIGUSR1, &on_usr1, nullptr);

  std::deque<char> queued;  // read from the program, not yet on the line
  Clock::time_point line_free = Clock::now();
  bool program_open = true;
  char buffer[4096];
  while (program_open || !queued.empty()) {
    const Clock::time_point now = Clock::now();
    if (!throttled) {
      while (!queued.empty()) {
        const char c = queued.front();
        queued.pop_front();
        if (!write_all(STDOUT_FILENO, &c, 1)) return 1;
      }
    } else {
      // A line that was idle does not send faster afterwards.
      if (line_free < now - byte_time) line_free = now;
      std::string due;
      while (!queued.empty() && line_free <= now) {
        due += queued.front();
        queued.pop_front();
        line_free += byte_time;
      }
      if (!due.empty() && !write_all(STDOUT_FILENO, due.data(), due.size())) return 1;
    }
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0},
                     {master, static_cast<short>(program_open && queued.empty() ? POLLIN : 0), 0}};
    int timeout_ms = -1;
    if (!queued.empty()) {
      timeout_ms = static_cast<int>(
          std::chrono::duration_cast<std::chrono::milliseconds>(line_free - Clock::now()).count());
      timeout_ms = std::max(timeout_ms, 0);
    }
    if (::poll(fds, 2, timeout_ms) < 0) {
      if (errno == EINTR) continue;
      return 1;
    }
    if (fds[0].revents & POLLIN) {
      const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
      if (n > 0 && !write_all(master, buffer, static_cast<std::size_t>(n))) return 1;
    }
    if (fds[1].revents & (POLLIN | POLLHUP | POLLERR)) {
      // Only as much as the line can take soon, so the rest waits in the kernel.
      const ssize_t n = ::read(master, buffer, throttled ? 16 : sizeof buffer);
      if (n > 0) {
        queued.insert(queued.end(), buffer, buffer + n);
      } else if (n < 0 && errno == EINTR) {
        continue;
      } else {
        program_open = false;
      }
    }
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
