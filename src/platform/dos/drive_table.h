// Drive letters and the host folders that stand for them.
#pragma once

#include <filesystem>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/result.h"

namespace platform::dos {

// Drive letters and the host folders that stand for them (a platform setting, like an
// emulator's mount table): "C=/srv/dos/c;D=/mnt/d".
class DriveTable {
 public:
  struct Drive {
    char letter;
    std::filesystem::path root;
  };

  // The setting's entries in order; a failure names the entry and the mistake. The
  // folders are not looked at here.
  static platform::Result<DriveTable> parse(std::string_view setting);
  // The table used when nothing else gives one: C=/.
  static DriveTable standard();

  void add(char letter, std::filesystem::path root);
  void remove(char letter);
  // The host folder of a drive letter (either case), or nullptr.
  const std::filesystem::path* root(char letter) const;
  // The drive whose folder holds `host` (the deepest such folder), or 0. Compared
  // component by component, without looking at the file system.
  char drive_of(const std::filesystem::path& host) const;
  // The same table with symbolic links in its folders resolved, so that it can be
  // compared with a resolved working directory.
  DriveTable resolved() const;
  // Each drive's folder exists and is a folder; else a failure that names the drive.
  platform::Result<std::monostate> check_folders() const;

  const std::vector<Drive>& drives() const { return drives_; }
  bool empty() const { return drives_.empty(); }

 private:
  std::vector<Drive> drives_;  // in alphabetical order
};

// `p` without "." and ".." and without a trailing separator.
std::filesystem::path normal_folder(const std::filesystem::path& p);

}  // namespace platform::dos
