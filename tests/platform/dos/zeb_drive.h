// DOS over temporary folders: drive C over a host folder, and a temporary drive C that
// holds ZEB's folder (c/zeb), the current directory C:\ZEB.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/dos/dos.h"
#include "platform/dos/temp_tree.h"

namespace dos_test {

// DOS with drive C over `drive_c`, started in C:\<directory>, the PATH given; `ops`
// makes the file calls of the replacements (the real ones when null).
inline platform::dos::Dos dos_on(const std::filesystem::path& drive_c, const std::string& directory,
                                 std::optional<std::string> path = std::nullopt,
                                 std::shared_ptr<platform::dos::FileOps> ops = nullptr) {
  platform::dos::DriveTable drives;
  drives.add('C', drive_c);
  return platform::dos::Dos(drives, 'C', directory, std::move(path), std::move(ops));
}

class ZebDrive {
 public:
  ZebDrive() { tree.mkdir("c/zeb"); }
  platform::dos::Dos dos(std::shared_ptr<platform::dos::FileOps> ops = nullptr) const {
    return dos_on(tree / "c", "ZEB", std::nullopt, std::move(ops));
  }
  // A file of C:\ZEB, by its host name.
  void write(const std::string& name, const std::string& bytes) const {
    tree.write("c/zeb/" + name, bytes);
  }
  std::string read(const std::string& name) const { return tree.read("c/zeb/" + name); }

  TempTree tree;
};

}  // namespace dos_test
