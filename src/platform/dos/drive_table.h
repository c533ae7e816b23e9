// Drive letters and the host folders that stand for them.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::dos {

// Drive letters and the host folders that stand for them (a platform setting, like
// an emulator's mount table): "C=/srv/dos/c;D=/mnt/d".
class DriveTable {
 public:
  // nullopt and a reason in `error` when the text is malformed.
  static std::optional<DriveTable> parse(std::string_view setting, std::string& error);
  // The table used when the setting is absent: C=/.
  static DriveTable standard();

  void add(char letter, std::filesystem::path root);
  // The host folder of a drive letter (either case), or nullptr.
  const std::filesystem::path* root(char letter) const;
  // The drive whose folder holds `host` (the deepest such folder), or 0.
  char drive_of(const std::filesystem::path& host) const;
  // The same table with symbolic links in its folders resolved, so that it can be
  // compared with a resolved working directory.
  DriveTable resolved() const;

 private:
  struct Drive {
    char letter;
    std::filesystem::path root;
  };
  std::vector<Drive> drives_;
};

}  // namespace platform::dos
