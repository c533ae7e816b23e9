// Replacing a file so that a crash, a full disk or a failed call leaves either the
// old bytes or the complete new ones, never a mixture, and never a file of one user
// that another user's bytes or rights went into.
//
// Earlier versions carried the setuid, setgid and sticky bits over to a file then
// owned by whoever ran the program, followed any symbolic link (a dangling one that
// another user planted made root create the file it named), kept a ZEB.CNF that its
// owner could not read, and left a named temporary when the process was killed.
#include "platform/dos/replace_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <utility>

#include "platform/dos/dos.h"
#include "platform/dos/replace_target.h"

namespace platform::dos {

namespace {

constexpr int kNameAttempts = 100;

std::string reason(int error) { return std::strerror(error); }

unsigned current_umask() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

// The file being written: a descriptor, and the hidden name it has in the folder
// until it takes the target's place. Whatever way the replacement ends before that,
// the descriptor is closed and the name removed.
class Temporary {
 public:
  Temporary(FileOps& ops, int folder, int fd, std::string name)
      : ops_(ops), folder_(folder), fd_(ops, fd), name_(std::move(name)) {}
  Temporary(const Temporary&) = delete;
  Temporary& operator=(const Temporary&) = delete;
  ~Temporary() {
    if (!name_.empty()) ops_.unlinkat(folder_, name_.c_str());
  }
  int fd() const { return fd_.get(); }
  bool named() const { return !name_.empty(); }
  const std::string& name() const { return name_; }
  void name_as(std::string name) { name_ = std::move(name); }
  int close() { return fd_.close(); }
  // The name is no longer the temporary's to remove: it is the target's now, or a
  // cleanup by another run took it.
  void drop_name() { name_.clear(); }

 private:
  FileOps& ops_;
  int folder_;
  Descriptor fd_;
  std::string name_;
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

bool same_file(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A temporary beside `target`: a file without a name where the file system allows it,
// so that nothing is left if the process dies while writing; else a new hidden name.
// Either way it is locked before it has a name, so that a cleanup by another run
// (remove_stale_temporaries) can tell it from one that a killed run left.
Result<std::unique_ptr<Temporary>> create_temporary(FileOps& ops, const ReplaceTarget& target,
                                                    std::random_device& random) {
  using Made = Result<std::unique_ptr<Temporary>>;
  const int folder = target.folder.get();
  if (const int fd = ops.open_unnamed(folder, 0600); fd >= 0) {
    auto temp = std::make_unique<Temporary>(ops, folder, fd, "");
    if (ops.flock(fd, LOCK_EX | LOCK_NB) != 0) return Made::failure(reason(errno));
    return temp;
  }
  if (errno != EOPNOTSUPP) return Made::failure(reason(errno));
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    std::string name = temporary_name(target.name, random());
    const int fd = ops.openat(folder, name.c_str(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) return Made::failure(reason(errno));
    auto temp = std::make_unique<Temporary>(ops, folder, fd, name);
    // A cleanup by another run that came between the create and the lock has the
    // name: it is no longer ours to remove.
    if (ops.flock(fd, LOCK_EX | LOCK_NB) != 0) {
      if (errno != EWOULDBLOCK) return Made::failure(reason(errno));
      temp->drop_name();
      continue;
    }
    struct stat by_fd {};
    struct stat by_name {};
    if (ops.fstatat(fd, "", by_fd, AT_EMPTY_PATH) != 0) return Made::failure(reason(errno));
    const bool named = ops.fstatat(folder, name.c_str(), by_name, AT_SYMLINK_NOFOLLOW) == 0;
    if (!named && errno != ENOENT) return Made::failure(reason(errno));
    if (!named || !same_file(by_fd, by_name)) {
      temp->drop_name();
      continue;
    }
    return temp;
  }
  return Made::failure(reason(EEXIST));
}

// Gives the temporary the old file's owner and group before any byte goes in.
// Returns whether the group could be kept (else the group bits must go), or the
// reason for refusing.
Result<bool> keep_owner(FileOps& ops, const Temporary& temp, const struct stat& old) {
  struct stat now {};
  if (ops.fstatat(temp.fd(), "", now, AT_EMPTY_PATH) != 0)
    return Result<bool>::failure(reason(errno));
  const bool other_owner = now.st_uid != old.st_uid;
  const bool other_group = now.st_gid != old.st_gid;
  if (!other_owner && !other_group) return true;
  if (ops.fchown(temp.fd(), other_owner ? old.st_uid : static_cast<uid_t>(-1),
                 other_group ? old.st_gid : static_cast<gid_t>(-1)) == 0)
    return true;
  if (errno != EPERM) return Result<bool>::failure(reason(errno));
  if (other_owner) return Result<bool>::failure(std::string(kForeignFile));
  return false;
}

unsigned permission_bits(FileMode mode, const std::optional<struct stat>& old) {
  if (mode == FileMode::secret) return old ? ((old->st_mode & 0700u) | 0600u) : 0600u;
  return old ? (old->st_mode & 0777u) : (0666u & ~current_umask());
}

// Renames the temporary to the target's name. A name that was free when the
// replacement began is taken only while it still is, as linking an unnamed file
// takes it; a file system that cannot tell renames as it can.
bool rename_into(FileOps& ops, int folder, const std::string& from, const ReplaceTarget& target) {
  if (target.old) return ops.renameat(folder, from.c_str(), target.name.c_str(), 0) == 0;
  if (ops.renameat(folder, from.c_str(), target.name.c_str(), RENAME_NOREPLACE) == 0) return true;
  return errno == EINVAL && ops.renameat(folder, from.c_str(), target.name.c_str(), 0) == 0;
}

// Puts the synced temporary in the target's place. A named temporary is closed
// first, so that a write error the close reports still stops the swap. An unnamed
// one takes a free name at once; over an old file it first gets a hidden name of its
// own, since only a rename replaces a name. Its descriptor is closed afterwards: the
// sync has already reported whatever the close could.
std::optional<std::string> put_in_place(FileOps& ops, Temporary& temp, const ReplaceTarget& target,
                                        std::random_device& random) {
  const int folder = target.folder.get();
  if (temp.named()) {
    if (temp.close() != 0) return reason(errno);
    if (!rename_into(ops, folder, temp.name(), target)) return reason(errno);
  } else if (!target.old) {
    if (ops.link_unnamed(temp.fd(), folder, target.name.c_str()) != 0) return reason(errno);
  } else {
    for (int attempt = 0; attempt < kNameAttempts && !temp.named(); ++attempt) {
      std::string name = temporary_name(target.name, random());
      if (ops.link_unnamed(temp.fd(), folder, name.c_str()) == 0) {
        temp.name_as(std::move(name));
      } else if (errno != EEXIST) {
        return reason(errno);
      }
    }
    if (!temp.named()) return reason(EEXIST);
    if (ops.renameat(folder, temp.name().c_str(), target.name.c_str(), 0) != 0)
      return reason(errno);
  }
  temp.drop_name();
  return std::nullopt;
}

}  // namespace

std::optional<std::string> replace_file(const Dos& dos, std::string_view dos_path,
                                        std::string_view bytes, FileMode mode) {
  return replace_file(dos, dos_path, mode, [bytes](ByteSink& sink) { sink.write(bytes); });
}

std::optional<std::string> replace_file(const Dos& dos, std::string_view dos_path, FileMode mode,
                                        const ContentWriter& write) {
  FileOps& ops = dos.file_ops();
  const std::optional<std::filesystem::path> host = dos.to_host(dos_path);
  if (!host) return "Not a path on a mapped drive";
  Result<ReplaceTarget> target = find_target(ops, *host);
  if (!target) return target.error();
  if (target->old && S_ISDIR(target->old->st_mode)) return reason(EISDIR);
  // Renaming over a device or a FIFO would take it away from everyone else.
  if (target->old && !S_ISREG(target->old->st_mode)) return "Not a regular file";

  std::random_device random;
  Result<std::unique_ptr<Temporary>> made = create_temporary(ops, *target, random);
  if (!made) return made.error();
  Temporary& temp = **made;
  unsigned bits = permission_bits(mode, target->old);
  if (target->old) {
    const Result<bool> group_kept = keep_owner(ops, temp, *target->old);
    if (!group_kept) return group_kept.error();
    if (!*group_kept) bits &= ~070u;  // never grant a group that had no rights before
  }

  TemporarySink sink(ops, temp.fd());
  write(sink);
  if (sink.failure()) return sink.failure();
  if (ops.fchmod(temp.fd(), bits) != 0) return reason(errno);
  if (ops.fsync(temp.fd()) != 0) return reason(errno);
  if (const auto failure = put_in_place(ops, temp, *target, random)) return failure;
  // The swap itself survives a crash only once the folder is synced; a failure here
  // leaves the complete old or new bytes after a crash, so the save stands.
  ops.fsync(target->folder.get());
  return std::nullopt;
}

}  // namespace platform::dos
