// A BinaryFile over bytes held in memory, for tests and fuzzing. It counts what is
// asked of it, so a test can tell that a reader streams instead of taking the file whole.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "platform/dos/files.h"

namespace testing_support {

class MemoryFile : public platform::dos::BinaryFile {
 public:
  explicit MemoryFile(std::string bytes) : bytes_(std::move(bytes)) {}

  std::string read(std::size_t n) override {
    note_request(n);
    const std::size_t count = std::min(n, bytes_.size() - position_);
    std::string out = bytes_.substr(position_, count);
    position_ += count;
    return out;
  }

  std::string read_line(std::size_t max_bytes, bool& hit_eof) override {
    note_request(max_bytes);
    const std::size_t available = std::min(max_bytes, bytes_.size() - position_);
    const std::string_view window(bytes_.data() + position_, available);
    const std::size_t lf = window.find('\n');
    const std::size_t count = lf == std::string_view::npos ? available : lf + 1;
    // Short for want of bytes: neither a line feed nor a full piece was reached.
    hit_eof = count < max_bytes && (count == 0 || bytes_[position_ + count - 1] != '\n');
    std::string out = bytes_.substr(position_, count);
    position_ += count;
    return out;
  }

  bool seek(std::int64_t offset) override {
    if (offset < 0 || offset > size()) return false;
    position_ = static_cast<std::size_t>(offset);
    return true;
  }

  std::int64_t tell() const override { return static_cast<std::int64_t>(position_); }
  std::int64_t size() const override { return static_cast<std::int64_t>(bytes_.size()); }

  // The largest number of bytes asked for in one read.
  std::size_t largest_request() const { return largest_request_; }
  std::size_t requests() const { return requests_; }

 private:
  void note_request(std::size_t n) {
    largest_request_ = std::max(largest_request_, n);
    ++requests_;
  }

  std::string bytes_;
  std::size_t position_ = 0;
  std::size_t largest_request_ = 0;
  std::size_t requests_ = 0;
};

}  // namespace testing_support
