// Reading host folders into their DOS names: a folder is read whole, in the order the host
// lists it, because an entry's DOS name depends on the entries listed before it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/dos/folder_names.h"

namespace platform::dos {

// Thrown out of the DOS layer when the work of a search was asked to stop.
struct Stopped {};

class FolderReader {
 public:
  // The DOS names of a host folder's entries; none when it cannot be read. While a search
  // is held, each folder is read once and kept. Throws Stopped when asked to stop.
  std::shared_ptr<const FolderNames> names_of(const std::string& host_folder);

  // Asks the held searches whether to stop, and throws Stopped when one says so.
  void poll();

  // A search begins: folders read from now on are kept, and `should_stop` (when set) is
  // asked every so often during long work. Searches nest; the folders are dropped when
  // the outermost ends, so that a later search sees the folders as they are then.
  void begin(std::function<bool()> should_stop);
  void end();

 private:
  std::shared_ptr<const FolderNames> read(const std::string& host_folder);

  int depth_ = 0;
  std::vector<std::function<bool()>> should_stop_;
  std::unordered_map<std::string, std::shared_ptr<const FolderNames>> kept_;
};

}  // namespace platform::dos
