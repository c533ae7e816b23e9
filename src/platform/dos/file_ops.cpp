// The system calls behind FileOps.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/dos/replace_file.h"

namespace platform::dos {

namespace {

std::string proc_path_of(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// Whether /proc shows `fd`, so that link_unnamed can name it without privileges.
bool proc_shows(int fd) {
  struct stat by_fd {
  }, by_proc{};
  // stat follows the /proc entry to the open file, so the same device and inode prove that the
  // path leads to this very file. Without a mounted /proc the stat fails.
  return ::fstat(fd, &by_fd) == 0 && ::stat(proc_path_of(fd).c_str(), &by_proc) == 0 &&
         by_fd.st_dev == by_proc.st_dev && by_fd.st_ino == by_proc.st_ino;
}

}  // namespace

int FileOps::open_folder_of(const char* file) {
  const std::filesystem::path folder = std::filesystem::path(file).parent_path();
  // A bare name such as "A.TXT" has an empty parent path, which open would refuse, so "." stands
  // for it. The caller owns the descriptor.
  return ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

int FileOps::fstatat(int folder, const char* name, struct stat& st, int flags) {
  return ::fstatat(folder, name, &st, flags);
}

int FileOps::openat(int folder, const char* name, int flags, unsigned mode) {
  return ::openat(folder, name, flags, static_cast<mode_t>(mode));
}

int FileOps::open_unnamed(int folder, unsigned mode) {
  // Without O_EXCL, the nameless file may be given a name later by link_unnamed; if closed before
  // that, it vanishes.
  const int fd = ::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, static_cast<mode_t>(mode));
  if (fd < 0) {
    // EISDIR: a kernel that takes O_TMPFILE for O_DIRECTORY alone.
    if (errno == EISDIR) errno = EOPNOTSUPP;
    return -1;
  }
  // Checked now, before the caller has written anything, since the fallback in link_unnamed
  // depends on this path.
  if (!proc_shows(fd)) {
    ::close(fd);
    // Set after close, which may change errno itself.
    errno = EOPNOTSUPP;
    return -1;
  }
  return fd;
}

int FileOps::link_unnamed(int fd, int folder, const char* name) {
  // Linking the descriptor itself needs a privilege on older kernels (ENOENT without
  // it); the /proc path needs none.
  if (::linkat(fd, "", folder, name, AT_EMPTY_PATH) == 0) return 0;
  // Other errors, such as EEXIST for a name already taken, go back to the caller with errno
  // intact.
  if (errno != ENOENT && errno != EPERM) return -1;
  // AT_SYMLINK_FOLLOW makes the link to the open file, not to the /proc entry.
  return ::linkat(AT_FDCWD, proc_path_of(fd).c_str(), folder, name, AT_SYMLINK_FOLLOW);
}

// May write fewer than n bytes; the caller must go on from the count returned.
long FileOps::write(int fd, const void* data, std::size_t n) { return ::write(fd, data, n); }
int FileOps::fchown(int fd, uid_t owner, gid_t group) { return ::fchown(fd, owner, group); }
int FileOps::fchmod(int fd, unsigned mode) { return ::fchmod(fd, static_cast<mode_t>(mode)); }
int FileOps::flock(int fd, int operation) { return ::flock(fd, operation); }
int FileOps::fsync(int fd) { return ::fsync(fd); }
int FileOps::close(int fd) { return ::close(fd); }
int FileOps::renameat(int folder, const char* from, const char* to, unsigned flags) {
  // Both names are looked up in the same open folder, so moving or renaming its path meanwhile
  // does not matter.
  return ::renameat2(folder, from, folder, to, flags);
}
int FileOps::unlinkat(int folder, const char* name) { return ::unlinkat(folder, name, 0); }

}  // namespace platform::dos
