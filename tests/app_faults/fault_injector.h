// File operations that fail one chosen call, counted over every open, write, fsync,
// close, rename and fchmod of a run, and that remember which file was being replaced
// when it failed.
#pragma once

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/dos/replace_file.h"

namespace app_faults {

// The files the update replaces, as they appear in temporary names (".ZEB.CNF.123.tmp").
inline constexpr std::string_view kCnf = "ZEB.CNF";
inline constexpr std::string_view kBat = "ZEBRUN.BAT";

class FaultInjector : public platform::dos::FileOps {
 public:
  // Writes are cut to this many bytes, so the write loop's partial writes are failed too.
  static constexpr std::size_t kWriteChunk = 8;

  // `fail_at`: the 0-based index of the call that fails; nullopt fails none.
  explicit FaultInjector(std::optional<std::size_t> fail_at) : fail_at_(fail_at) {}

  int open(const char* path, int flags, unsigned mode) override {
    // Only a temporary is opened to be created; folder opens (the sync) keep the file.
    if ((flags & O_CREAT) != 0) replacing_ = file_in(path);
    return fail("open", EIO) ? -1 : FileOps::open(path, flags, mode);
  }
  long write(int fd, const void* data, std::size_t n) override {
    return fail("write", ENOSPC) ? -1 : FileOps::write(fd, data, std::min(n, kWriteChunk));
  }
  int fsync(int fd) override { return fail("fsync", EIO) ? -1 : FileOps::fsync(fd); }
  int close(int fd) override {
    const int closed =
        FileOps::close(fd);  // the descriptor is gone even when close reports an error
    return fail("close", EIO) ? -1 : closed;
  }
  int rename(const char* from, const char* to) override {
    return fail("rename", EIO) ? -1 : FileOps::rename(from, to);
  }
  int fchmod(int fd, unsigned mode) override {
    return fail("fchmod", EIO) ? -1 : FileOps::fchmod(fd, mode);
  }

  bool failed() const { return failed_call_.has_value(); }
  // "write of ZEB.CNF", for the trace of a failing case.
  std::string failed_call() const { return failed_call_.value_or("none"); }
  // The file whose replacement the failed call belonged to.
  std::string_view failed_file() const { return failed_file_; }

 private:
  static std::string_view file_in(std::string_view path) {
    for (std::string_view name : {kCnf, kBat})
      if (path.find(name) != std::string_view::npos) return name;
    return {};
  }
  bool fail(const char* name, int error) {
    const std::size_t index = calls_++;
    if (index != fail_at_) return false;
    failed_call_ = std::string(name) + " of " + std::string(replacing_);
    failed_file_ = replacing_;
    errno = error;
    return true;
  }

  std::optional<std::size_t> fail_at_;
  std::size_t calls_ = 0;
  std::string_view replacing_;
  std::optional<std::string> failed_call_;
  std::string_view failed_file_;
};

}  // namespace app_faults
