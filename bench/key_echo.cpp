// key_echo FILE: in raw mode, answers every read of keys with one write of FILE's bytes;
// ends at end of input or on a key 'q'. The least work a key can cost a program that
// repaints: one read and one write.
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <vector>

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const int fd = ::open(argv[1], O_RDONLY);
  if (fd < 0) return 1;
  std::vector<char> frame(1 << 16);
  const ssize_t n = ::read(fd, frame.data(), frame.size());
  if (n <= 0) return 1;
  termios mode{};
  ::tcgetattr(STDIN_FILENO, &mode);
  ::cfmakeraw(&mode);
  ::tcsetattr(STDIN_FILENO, TCSANOW, &mode);
  char keys[64];
  for (;;) {
    const ssize_t got = ::read(STDIN_FILENO, keys, sizeof keys);
    if (got <= 0 || keys[0] == 'q') return 0;
    if (::write(STDOUT_FILENO, frame.data(), static_cast<size_t>(n)) != n) return 1;
  }
}
