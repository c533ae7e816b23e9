// Replacing a file so that a crash, a full disk or a failed call leaves either the
// old bytes or the complete new ones, never a mixture and never a stray temporary.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <utility>
#include <system_error>

#include "platform/dos/replace_file.h"

#include "platform/dos/dos.h"

namespace platform::dos {

namespace fs = std::filesystem;

int FileOps::open(const char* path, int flags, unsigned mode) {
  return ::open(path, flags, static_cast<mode_t>(mode));
}
long FileOps::write(int fd, const void* data, std::size_t n) { return ::write(fd, data, n); }
int FileOps::fsync(int fd) { return ::fsync(fd); }
int FileOps::close(int fd) { return ::close(fd); }
int FileOps::rename(const char* from, const char* to) { return ::rename(from, to); }
int FileOps::fchmod(int fd, unsigned mode) { return ::fchmod(fd, static_cast<mode_t>(mode)); }

namespace {

constexpr int kMaxLinks = 40;  // as the kernel's own limit on a chain of links
constexpr int kNameAttempts = 100;

std::string reason(int error) { return std::strerror(error); }

// The file that the bytes must go to: a chain of symbolic links followed to its end,
// so that the links stay and their target is replaced.
std::optional<fs::path> final_target(fs::path p, std::string& why) {
  for (int i = 0; i < kMaxLinks; ++i) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(p, ec))) return p;
    fs::path next = fs::read_symlink(p, ec);
    if (ec) {
      why = reason(ec.value());
      return std::nullopt;
    }
    p = next.is_absolute() ? next : p.parent_path() / next;
  }
  why = reason(ELOOP);
  return std::nullopt;
}

unsigned current_umask() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

// Cleans up after a failed replacement: the descriptor closed (when still open) and
// the temporary removed, keeping the errno of the failure that is reported.
class Temporary {
 public:
  Temporary(FileOps& ops, std::string path, int fd) : ops_(ops), path_(std::move(path)), fd_(fd) {}
  Temporary(const Temporary&) = delete;
  Temporary& operator=(const Temporary&) = delete;
  ~Temporary() {
    if (fd_ >= 0) ops_.close(fd_);
    if (!path_.empty()) ::unlink(path_.c_str());
  }
  int fd() const { return fd_; }
  const std::string& path() const { return path_; }
  // Pre: called once, before the descriptor is closed by anyone else.
  int close() { return ops_.close(std::exchange(fd_, -1)); }
  void renamed() { path_.clear(); }

 private:
  FileOps& ops_;
  std::string path_;
  int fd_;
};

std::optional<std::string> write_all(FileOps& ops, int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const long n = ops.write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return reason(errno);
    if (n == 0) return reason(ENOSPC);  // no progress: the device took nothing
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return std::nullopt;
}

// Writes into the temporary; the first failure is kept and later pieces are dropped.
class TemporarySink final : public ByteSink {
 public:
  TemporarySink(FileOps& ops, int fd) : ops_(ops), fd_(fd) {}
  void write(std::string_view bytes) override {
    if (!failure_) failure_ = write_all(ops_, fd_, bytes);
  }
  const std::optional<std::string>& failure() const { return failure_; }

 private:
  FileOps& ops_;
  int fd_;
  std::optional<std::string> failure_;
};

std::optional<std::string> sync_folder(FileOps& ops, const fs::path& folder) {
  const int fd = ops.open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (fd < 0) return reason(errno);
  const int synced = ops.fsync(fd);
  const int saved = errno;
  if (ops.close(fd) != 0 && synced == 0) return reason(errno);
  if (synced != 0) return reason(saved);
  return std::nullopt;
}

}  // namespace

std::optional<std::string> replace_file(const Dos& dos, std::string_view dos_path, std::string_view bytes,
                                        FileMode mode) {
  return replace_file(dos, dos_path, mode, [bytes](ByteSink& sink) { sink.write(bytes); });
}

std::optional<std::string> replace_file(const Dos& dos, std::string_view dos_path, FileMode mode,
                                        const ContentWriter& write) {
  FileOps& ops = dos.file_ops();
  const std::optional<fs::path> host = dos.to_host(dos_path);
  if (!host) return "Not a path on a mapped drive";
  std::string why;
  const std::optional<fs::path> target = final_target(*host, why);
  if (!target) return why;

  struct stat old {};
  const bool replacing = ::stat(target->c_str(), &old) == 0;
  if (replacing && S_ISDIR(old.st_mode)) return reason(EISDIR);
  // Renaming over a device or a FIFO would take it away from everyone else.
  if (replacing && !S_ISREG(old.st_mode)) return "Not a regular file";
  const unsigned old_mode = replacing ? (old.st_mode & 07777) : 0;
  const unsigned final_mode = mode == FileMode::secret
                                  ? (replacing ? (old_mode & ~077u) : 0600u)
                                  : (replacing ? old_mode : (0666u & ~current_umask()));

  const fs::path folder = target->parent_path().empty() ? fs::path(".") : target->parent_path();
  std::random_device random;
  int fd = -1;
  std::string temp_path;
  for (int attempt = 0; attempt < kNameAttempts && fd < 0; ++attempt) {
    // A dot name: hidden from DOS listings while it exists.
    temp_path = (folder / ("." + target->filename().string() + "." + std::to_string(random()) + ".tmp")).string();
    fd = ops.open(temp_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0 && errno != EEXIST) return reason(errno);
  }
  if (fd < 0) return reason(EEXIST);

  Temporary temp(ops, temp_path, fd);
  TemporarySink sink(ops, temp.fd());
  write(sink);
  if (sink.failure()) return sink.failure();
  if (ops.fchmod(temp.fd(), final_mode) != 0) return reason(errno);
  if (ops.fsync(temp.fd()) != 0) return reason(errno);
  if (temp.close() != 0) return reason(errno);
  if (ops.rename(temp.path().c_str(), target->c_str()) != 0) return reason(errno);
  temp.renamed();
  // The new bytes are in place; a failed folder sync means the rename may not survive
  // a crash, which the caller hears about rather than a success.
  return sync_folder(ops, folder);
}

}  // namespace platform::dos
