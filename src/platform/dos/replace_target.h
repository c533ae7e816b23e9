// What a file replacement and its cleanup share: the folder and name that the bytes
// go to, found by following the user's own symbolic links, and the names that
// temporaries get there.
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/dos/replace_file.h"
#include "platform/result.h"

namespace platform::dos {

// An open descriptor, closed through the file operations when it goes.
class Descriptor {
 public:
  Descriptor(FileOps& ops, int fd) : ops_(&ops), fd_(fd) {}
  Descriptor(Descriptor&& other) noexcept : ops_(other.ops_), fd_(std::exchange(other.fd_, -1)) {}
  Descriptor& operator=(Descriptor&&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ops_->close(fd_);
  }
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  // Closes now, for a caller that must know whether the close succeeded.
  int close() { return ops_->close(std::exchange(fd_, -1)); }

 private:
  FileOps* ops_;
  int fd_;
};

// The file a replacement writes, as a name in an open folder.
struct ReplaceTarget {
  Descriptor folder;
  std::string name;
  std::optional<struct stat> old;  // what the name holds now; nullopt when nothing
};

// Follows the chain of symbolic links at `host_path` to its end. A link is followed
// only when it belongs to the user running the program: in a shared folder, another
// user's link could send our bytes (and our rights) to any file. Fails with the
// reason (kForeignLink, "No such file or directory" for a missing folder, ...).
Result<ReplaceTarget> find_target(FileOps& ops, const std::filesystem::path& host_path);

// ".ZEB.CNF.<number>.tmp": a dot name, hidden from DOS listings while it exists.
std::string temporary_name(std::string_view name, unsigned number);
// Whether `candidate` is a temporary name of `name`, as temporary_name makes them.
bool is_temporary_name(std::string_view candidate, std::string_view name);

}  // namespace platform::dos
