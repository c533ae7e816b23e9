// A temporary folder tree for tests that need real files: created empty, removed
// with everything in it.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/file_bytes.h"

namespace dos_test {

class TempTree {
 public:
  // mkdtemp overwrites the X characters in place, so it needs a writable string, and root_ takes
  // the finished name afterwards.
  TempTree() {
    std::string pattern = (std::filesystem::temp_directory_path() / "virozaz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    root_ = pattern;
  }
  // The destructor deletes the folder, so a copy going out of scope would remove it under the
  // original.
  TempTree(const TempTree&) = delete;
  TempTree& operator=(const TempTree&) = delete;
  ~TempTree() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

  const std::filesystem::path& root() const { return root_; }
  std::filesystem::path operator/(const std::string& rel) const { return root_ / rel; }

  // Missing parent folders are created, and an existing file is truncated first.
  std::filesystem::path write(const std::string& rel, const std::string& bytes) const {
    const std::filesystem::path p = root_ / rel;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
    return p;
  }
  std::filesystem::path mkdir(const std::string& rel) const {
    std::filesystem::create_directories(root_ / rel);
    return root_ / rel;
  }
  std::string read(const std::string& rel) const {
    return testing_support::file_bytes(root_ / rel);
  }
  // Follows links and masks off the file type, leaving permission and special bits; a failed stat
  // yields 0.
  unsigned mode(const std::string& rel) const {
    struct stat st {};
    ::stat((root_ / rel).c_str(), &st);
    return st.st_mode & 07777;
  }

 private:
  std::filesystem::path root_;
};

}  // namespace dos_test
