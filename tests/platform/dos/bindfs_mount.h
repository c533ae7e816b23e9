// A folder shown again through bindfs, a FUSE file system that cannot make files
// without a name (O_TMPFILE): the real place where replacements must fall back to
// named temporaries. Needs root and the bindfs program; tests skip without them.
#pragma once

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

namespace dos_test {

class BindfsMount {
 public:
  // nullopt and the reason when bindfs is missing, cannot mount, or makes unnamed files.
  static std::optional<BindfsMount> make(const std::filesystem::path& source,
                                         const std::filesystem::path& target, std::string& why) {
    if (::geteuid() != 0) {
      why = "mounting needs root";
      return std::nullopt;
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::execlp("bindfs", "bindfs", source.c_str(), target.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    int status = -1;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
      why = WIFEXITED(status) && WEXITSTATUS(status) == 127 ? "bindfs is not installed"
                                                            : "bindfs did not mount";
      return std::nullopt;
    }
    BindfsMount mounted(target);
    const int fd = ::open(target.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd >= 0) {
      ::close(fd);
      why = "this bindfs makes files without a name";
      return std::nullopt;
    }
    return mounted;
  }
  BindfsMount(BindfsMount&& other) noexcept : target_(std::exchange(other.target_, {})) {}
  BindfsMount& operator=(BindfsMount&&) = delete;
  ~BindfsMount() {
    if (!target_.empty()) ::umount2(target_.c_str(), MNT_DETACH);
  }

 private:
  explicit BindfsMount(std::filesystem::path target) : target_(std::move(target)) {}
  std::filesystem::path target_;
};

}  // namespace dos_test
