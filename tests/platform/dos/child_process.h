// Steps of a test that run in a child process: as another user than root (for owners
// and links of two users), or to be killed part way through (for what a SIGKILL
// leaves behind).
#pragma once

#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "platform/dos/hooked_file_ops.h"

namespace dos_test {

// How a child ended, with what its step said.
struct ChildEnd {
  bool killed = false;  // by SIGKILL
  bool exited = false;  // normally, after the step
  std::string said;
};

// Runs `step` in a child process; what it returns comes back in `said`. `prepare` runs
// in the child first (dropping privileges); when it fails the child says why and exits.
inline ChildEnd run_in_child(const std::function<std::string()>& step,
                             const std::function<std::optional<std::string>()>& prepare = {}) {
  int out[2];
  if (::pipe(out) != 0) return {};
  const pid_t pid = ::fork();
  if (pid < 0) return {};
  if (pid == 0) {
    ::close(out[0]);
    std::optional<std::string> refused = prepare ? prepare() : std::nullopt;
    const std::string said = refused ? "cannot prepare: " + *refused : step();
    for (std::size_t done = 0; done < said.size();) {
      const ssize_t n = ::write(out[1], said.data() + done, said.size() - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    ::_exit(0);
  }
  ::close(out[1]);
  ChildEnd end;
  char buffer[4096];
  for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
    end.said.append(buffer, static_cast<std::size_t>(n));
  ::close(out[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  end.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  end.exited = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return end;
}

// A user and group that no account on this machine has: the test's other user,
// without adding one to the system.
struct OtherUser {
  uid_t uid;
  gid_t gid;
};

// nullopt unless the test runs as root, which alone can act as another user.
inline std::optional<OtherUser> other_user() {
  if (::geteuid() != 0) return std::nullopt;
  for (uid_t id = 61000; id < 62000; ++id)
    if (::getpwuid(id) == nullptr && ::getgrgid(static_cast<gid_t>(id)) == nullptr)
      return OtherUser{id, static_cast<gid_t>(id)};
  return std::nullopt;
}

// Runs `step` as `user`, with no supplementary groups, in a child process.
inline ChildEnd run_as(const OtherUser& user, const std::function<std::string()>& step) {
  return run_in_child(step, [&]() -> std::optional<std::string> {
    if (::setgroups(0, nullptr) != 0 || ::setresgid(user.gid, user.gid, user.gid) != 0 ||
        ::setresuid(user.uid, user.uid, user.uid) != 0)
      return "setresuid failed";
    return std::nullopt;
  });
}

// Kills its own process with SIGKILL at the call with the given index; writes are cut
// to `write_chunk` bytes, so that a recording of the same calls counts them alike.
class KillingOps : public HookedFileOps {
 public:
  KillingOps(std::size_t kill_at, Temporaries temporaries, std::size_t write_chunk)
      : HookedFileOps(temporaries, write_chunk), kill_at_(kill_at) {}

 protected:
  bool hook(std::string_view, std::string_view) override {
    if (calls_++ == kill_at_) ::raise(SIGKILL);
    return false;
  }

 private:
  std::size_t kill_at_;
  std::size_t calls_ = 0;
};

}  // namespace dos_test
