// A fresh copy of share/demo with the built help file and the sample template, as
// `make demo` lays it out, removed afterwards; and a record of everything in it, to
// prove that a run changed nothing.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>

#include "e2e/harness.h"
#include "support/file_bytes.h"

namespace e2e {

namespace fs = std::filesystem;

class DemoTree {
 public:
  explicit DemoTree(bool with_prodigy = true) {
    std::string pattern = (fs::temp_directory_path() / "virozaz-e2e-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp");
    root_ = pattern;
    const fs::path source = VIROZAZ_SOURCE_DIR;
    fs::copy(source / "share/demo", root_, fs::copy_options::recursive);
    if (!with_prodigy) fs::remove_all(root_ / "PRODIGY");
    fs::copy_file(source / "share/ZEBRUN.BXT", zeb() / "ZEBRUN.BXT");
    fs::copy_file(binary_path("share/VIROZAZ.HLP"), zeb() / "VIROZAZ.HLP");
  }
  ~DemoTree() {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  DemoTree(const DemoTree&) = delete;
  DemoTree& operator=(const DemoTree&) = delete;

  const fs::path& root() const { return root_; }
  fs::path zeb() const { return root_ / "ZEB"; }

  // A file of ZEB's folder, whole.
  std::string read(const std::string& name) const {
    return testing_support::file_bytes(zeb() / name);
  }

  // Every file and folder below the root with its bytes (folders: empty).
  std::map<std::string, std::string> contents() const {
    std::map<std::string, std::string> all;
    for (const auto& e : fs::recursive_directory_iterator(root_)) {
      all[fs::relative(e.path(), root_).string()] =
          e.is_regular_file() ? testing_support::file_bytes(e.path()) : "";
    }
    return all;
  }

  // The program started in C:\ZEB of this tree.
  Options options() const {
    Options o;
    o.program = binary_path("virozaz");
    o.env = default_environment();
    set_env(o.env, "VIROZAZ_DRIVES", "C=" + root_.string());
    o.directory = zeb().string();
    return o;
  }

 private:
  fs::path root_;
};

}  // namespace e2e
