// File operations that show every call to a hook before making it, so that a test can
// fail any call of a file replacement or stop the process at it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <limits>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/dos/replace_file.h"

namespace dos_test {

// One call as the hook saw it: "renameat" and the name it gives, "write" and "".
struct FileCall {
  std::string call;
  std::string name;  // the file, link or folder name the call concerns; "" for a descriptor
};

// Whether a replacement had put its file in place before the call at `index`: the
// rename over the old name, or the link of an unnamed file to a name that was free.
inline bool placed_before(const std::vector<FileCall>& calls, std::size_t index,
                          std::string_view target) {
  for (std::size_t i = 0; i < index && i < calls.size(); ++i)
    if ((calls[i].call == "renameat" || calls[i].call == "link_unnamed") && calls[i].name == target)
      return true;
  return false;
}

class HookedFileOps : public platform::dos::FileOps {
 public:
  // Whether the file system gives files without a name: off, every temporary is named.
  enum class Temporaries { unnamed, named };

  explicit HookedFileOps(Temporaries temporaries = Temporaries::unnamed,
                         std::size_t write_chunk = std::numeric_limits<std::size_t>::max())
      : temporaries_(temporaries), write_chunk_(write_chunk) {}

  int open_folder_of(const char* file) override {
    return hook("open_folder", file) ? -1 : FileOps::open_folder_of(file);
  }
  int fstatat(int folder, const char* name, struct stat& st, int flags) override {
    return hook("fstatat", name) ? -1 : FileOps::fstatat(folder, name, st, flags);
  }
  int openat(int folder, const char* name, int flags, unsigned mode) override {
    return hook("openat", name) ? -1 : FileOps::openat(folder, name, flags, mode);
  }
  int open_unnamed(int folder, unsigned mode) override {
    if (hook("open_unnamed", "")) return -1;
    if (temporaries_ == Temporaries::named) {
      errno = EOPNOTSUPP;
      return -1;
    }
    return FileOps::open_unnamed(folder, mode);
  }
  int link_unnamed(int fd, int folder, const char* name) override {
    return hook("link_unnamed", name) ? -1 : FileOps::link_unnamed(fd, folder, name);
  }
  long write(int fd, const void* data, std::size_t n) override {
    // Cut short, so that the write loop's partial writes are met as well.
    return hook("write", "") ? -1 : FileOps::write(fd, data, std::min(n, write_chunk_));
  }
  int fchown(int fd, uid_t owner, gid_t group) override {
    return hook("fchown", "") ? -1 : FileOps::fchown(fd, owner, group);
  }
  int fchmod(int fd, unsigned mode) override {
    return hook("fchmod", "") ? -1 : FileOps::fchmod(fd, mode);
  }
  int flock(int fd, int operation) override {
    return hook("flock", "") ? -1 : FileOps::flock(fd, operation);
  }
  int fsync(int fd) override { return hook("fsync", "") ? -1 : FileOps::fsync(fd); }
  int close(int fd) override {
    const int closed =
        FileOps::close(fd);  // the descriptor is gone even when close reports an error
    return hook("close", "") ? -1 : closed;
  }
  int renameat(int folder, const char* from, const char* to, unsigned flags) override {
    return hook("renameat", to) ? -1 : FileOps::renameat(folder, from, to, flags);
  }
  int unlinkat(int folder, const char* name) override {
    return hook("unlinkat", name) ? -1 : FileOps::unlinkat(folder, name);
  }

 protected:
  // Sees each call before it is made; true fails it, with errno set by the hook.
  virtual bool hook(std::string_view call, std::string_view name) = 0;

 private:
  Temporaries temporaries_;
  std::size_t write_chunk_;
};

// Fails the call with the given index (0-based, over every call), and records the calls.
// Tests run once with each kind of temporary, named so in ctest and in messages.
inline const char* name_of(HookedFileOps::Temporaries t) {
  return t == HookedFileOps::Temporaries::unnamed ? "UnnamedTemporaries" : "NamedTemporaries";
}
inline void PrintTo(HookedFileOps::Temporaries t, std::ostream* os) { *os << name_of(t); }
inline std::string temporaries_name(const ::testing::TestParamInfo<HookedFileOps::Temporaries>& p) {
  return name_of(p.param);
}

class FailingOps : public HookedFileOps {
 public:
  static constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
  FailingOps(std::size_t fail_at, int error, Temporaries temporaries = Temporaries::unnamed,
             std::size_t write_chunk = 1)
      : HookedFileOps(temporaries, write_chunk), fail_at_(fail_at), error_(error) {}

  const std::vector<FileCall>& calls() const { return calls_; }
  bool failed() const { return fail_at_ < calls_.size(); }
  const FileCall& failed_call() const { return calls_.at(fail_at_); }
  std::size_t fail_at() const { return fail_at_; }

 protected:
  bool hook(std::string_view call, std::string_view name) override {
    calls_.push_back({std::string(call), std::string(name)});
    if (calls_.size() - 1 != fail_at_) return false;
    errno = error_;
    return true;
  }

 private:
  std::size_t fail_at_;
  int error_;
  std::vector<FileCall> calls_;
};

}  // namespace dos_test
