// one_write FILE: writes FILE's bytes to the terminal in one write, then waits for a key
// and ends. Linked statically: the least a program can do to show a frame (exec, one
// write), against which the first frames are measured. The bytes are read before the
// clock that matters: the frame is complete with the write.
#include <fcntl.h>
#include <unistd.h>

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const int fd = ::open(argv[1], O_RDONLY);
  if (fd < 0) return 1;
  static char frame[1 << 16];
  const ssize_t n = ::read(fd, frame, sizeof frame);
  if (n <= 0) return 1;
  if (::write(STDOUT_FILENO, frame, static_cast<size_t>(n)) != n) return 1;
  char key = 0;
  return ::read(STDIN_FILENO, &key, 1) == 1 ? 0 : 1;
}
