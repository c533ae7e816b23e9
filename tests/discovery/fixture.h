// Drives C, D and Z over temporary folders, started in C:\ZEB, for discovery scenarios.
#pragma once

#include <dirent.h>

#include <optional>
#include <string>

#include "discovery/prodigy.h"
#include "platform/dos/temp_tree.h"

namespace discovery_test {

class Machine {
 public:
  Machine() {
    tree.mkdir("c/zeb");
    tree.mkdir("d");
    tree.mkdir("z");
  }
  platform::dos::Dos dos(std::optional<std::string> path = std::nullopt,
                         std::string cwd = "ZEB") const {
    platform::dos::DriveTable drives;
    drives.add('C', tree / "c");
    drives.add('D', tree / "d");
    drives.add('Z', tree / "z");
    return platform::dos::Dos(drives, 'C', std::move(cwd), std::move(path));
  }
  // A CONFIG.SM at a host path below the tree ("c/prodigy").
  void install(const std::string& folder, const std::string& config = "addr:03F8\r\n") const {
    tree.write(folder + "/CONFIG.SM", config);
  }
  // Which of two names in a host folder the host lists first: DOS gives that one the
  // plain DOS name, the other an alias.
  std::string listed_first(const std::string& folder, const std::string& a,
                           const std::string& b) const {
    DIR* d = ::opendir((tree / folder).c_str());
    std::string first;
    while (const dirent* e = d ? ::readdir(d) : nullptr) {
      if (e->d_name == a || e->d_name == b) {
        first = e->d_name;
        break;
      }
    }
    if (d) ::closedir(d);
    return first;
  }
  dos_test::TempTree tree;
};

}  // namespace discovery_test
