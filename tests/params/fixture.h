// A DOS layer over a temporary folder that is drive C, started in C:\ZEB.
#pragma once

#include <memory>

#include "platform/dos/dos.h"
#include "platform/dos/replace_file.h"
#include "platform/dos/temp_tree.h"

namespace params_test {

class ZebFolder {
 public:
  ZebFolder() { tree.mkdir("c/zeb"); }
  platform::dos::Dos dos(std::shared_ptr<platform::dos::FileOps> ops = nullptr) const {
    platform::dos::DriveTable drives;
    drives.add('C', tree / "c");
    return platform::dos::Dos(drives, 'C', "ZEB", std::nullopt, std::move(ops));
  }
  void write(const std::string& name, const std::string& bytes) const { tree.write("c/zeb/" + name, bytes); }
  std::string read(const std::string& name) const { return tree.read("c/zeb/" + name); }

  dos_test::TempTree tree;
};

}  // namespace params_test
