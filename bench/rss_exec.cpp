// rss_exec REPORT PROGRAM [ARGS...]: runs PROGRAM as its child on the same terminal and
// writes to REPORT the program's pid and the steady-clock time just before its exec
// ("pid <n>", "exec <ns>") and, after wait4, its peak resident set ("maxrss <KiB>") and
// exit status. Exits with the program's status, so whoever waits for us sees the
// program's end. Like a shell, it puts the program in a process group of its own in the
// foreground of the terminal, so that the program can stop itself (suspend) and be
// continued.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>

namespace {

void write_line(const char* path, int flags, const std::string& line) {
  const int fd = ::open(path, O_WRONLY | O_CREAT | flags, 0644);
  if (fd < 0) return;
  [[maybe_unused]] const ssize_t n = ::write(fd, line.data(), line.size());
  ::close(fd);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fputs("usage: rss_exec REPORT PROGRAM [ARGS...]\n", stderr);
    return 2;
  }
  // Keys such as Ctrl-C are the program's; we only wait for it.
  std::signal(SIGINT, SIG_IGN);
  std::signal(SIGQUIT, SIG_IGN);
  const pid_t child = ::fork();
  if (child < 0) return 126;
  std::signal(SIGTTOU, SIG_IGN);
  if (child == 0) {
    ::setpgid(0, 0);
    ::tcsetpgrp(STDIN_FILENO, ::getpid());
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGQUIT, SIG_DFL);
    std::signal(SIGTTOU, SIG_DFL);
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    write_line(
        argv[1], O_TRUNC,
        "pid " + std::to_string(::getpid()) + "\nexec " +
            std::to_string(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()) +
            "\n");
    ::execv(argv[2], argv + 2);
    ::_exit(127);
  }
  // Both sides set the group, whichever runs first.
  ::setpgid(child, child);
  ::tcsetpgrp(STDIN_FILENO, child);
  int status = 0;
  rusage usage{};
  while (::wait4(child, &status, 0, &usage) < 0) {
    if (errno != EINTR) return 126;
  }
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  write_line(
      argv[1], O_APPEND,
      "maxrss " + std::to_string(usage.ru_maxrss) + "\nstatus " + std::to_string(code) + "\n");
  return code;
}
