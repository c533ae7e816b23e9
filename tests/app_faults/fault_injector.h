// File operations that fail one chosen call, counted over every call of the file
// replacements of a run, and that remember which file was being replaced when it
// failed and whether that file was already in place.
#pragma once

#include <cerrno>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/hooked_file_ops.h"

namespace app_faults {

// The files the update replaces, as they appear in the names the calls are given.
inline constexpr std::string_view kCnf = "ZEB.CNF";
inline constexpr std::string_view kBat = "ZEBRUN.BAT";

using Temporaries = dos_test::HookedFileOps::Temporaries;

class FaultInjector : public dos_test::HookedFileOps {
 public:
  // Writes are cut to this many bytes, so the write loop's partial writes are failed too.
  static constexpr std::size_t kWriteChunk = 8;

  // `fail_at`: the 0-based index of the call that fails; nullopt fails none.
  explicit FaultInjector(std::optional<std::size_t> fail_at,
                         Temporaries temporaries = Temporaries::unnamed)
      : HookedFileOps(temporaries, kWriteChunk), fail_at_(fail_at) {}

  bool failed() const { return failed_call_.has_value(); }
  // "write of ZEB.CNF", for the trace of a failing case.
  std::string failed_call() const { return failed_call_.value_or("none"); }
  // The file whose replacement the failed call belonged to.
  std::string_view failed_file() const { return failed_file_; }
  // Whether that file already held its new bytes when the call failed (the folder
  // sync after the swap): then its save stands.
  bool failed_after_placing() const { return failed_after_placing_; }

 protected:
  bool hook(std::string_view call, std::string_view name) override {
    if (const std::string_view file = file_in(name); !file.empty()) replacing_ = file;
    calls_.push_back({std::string(call), std::string(name)});
    if (calls_.size() - 1 != fail_at_) return false;
    failed_call_ = std::string(call) + " of " + std::string(replacing_);
    failed_file_ = replacing_;
    failed_after_placing_ = dos_test::placed_before(calls_, calls_.size() - 1, replacing_);
    errno = call == "write" ? ENOSPC : EIO;
    return true;
  }

 private:
  static std::string_view file_in(std::string_view name) {
    for (std::string_view file : {kCnf, kBat})
      if (name.find(file) != std::string_view::npos) return file;
    return {};
  }

  std::optional<std::size_t> fail_at_;
  std::vector<dos_test::FileCall> calls_;
  std::string_view replacing_;
  std::optional<std::string> failed_call_;
  std::string_view failed_file_;
  bool failed_after_placing_ = false;
};

}  // namespace app_faults
