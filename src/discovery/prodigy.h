// Finding the Prodigy installation (its CONFIG.SM) and importing the member's account
// settings into the parameter table, with the files DOS would open and the names DOS
// lists. Nothing here is shown on the screen.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "params/param_table.h"
#include "platform/dos/dos.h"

namespace discovery {

// Asked every so often during long work (a folder of many files, a large CONFIG.SM):
// true ends the work early, as if nothing more were there.
using ShouldStop = std::function<bool()>;

struct ProdigyInstallation {
  std::unique_ptr<platform::dos::TextReader> config;  // CONFIG.SM, open for reading
  std::string directory;                              // "C:\PRODIGY", "D:" for a root
};

// One place where CONFIG.SM is looked for, in the search's order.
struct SearchPlace {
  std::string config_path;  // "C:\PRODIGY\CONFIG.SM"
  std::string directory;    // what PRODIGY_PATH becomes when it is found there
  bool along_search_path;   // the current directory or a PATH element, not a drive's \PRODIGY
};

// \PRODIGY on each mapped drive from C to Y, then the current directory, then each
// element of the PATH.
std::vector<SearchPlace> prodigy_search_places(const platform::dos::Dos& dos);

// Looks for CONFIG.SM at the search places. A directory is accepted only while its
// PRODIGY_PATH line reads back into one slot (params::kMaxLineChars, else ZEB.CNF would
// come back corrupted): a longer one counts as not holding CONFIG.SM. A CONFIG.SM found
// along the search path writes its directory into PRODIGY_PATH even when it then fails to
// open. Stopped early: nothing found.
std::optional<ProdigyInstallation> locate_prodigy(const platform::dos::Dos& dos,
                                                  params::ParamTable& table,
                                                  const ShouldStop& should_stop = {});

// Imports PRODIGY_PATH, then (while NICKNAME is empty or begins below "A")
// NICKNAME, USERID and LOGON from the nickname file, then COMM_PORT from CONFIG.SM's
// addr: line. Closes CONFIG.SM. A nickname file whose text ends before its first
// line gives an empty USERID: the old one would belong to another member. Stopped
// early, the values not yet imported stay as they were.
void import_prodigy_account(const platform::dos::Dos& dos, params::ParamTable& table,
                            ProdigyInstallation found, const ShouldStop& should_stop = {});

// The name, as DOS lists it, of the first file in `directory` (DOS listing order) that
// has no extension, is an ordinary file below 20 bytes as listed, opens, and has byte 6
// "A" and byte 8 1. Stopped early: none.
std::optional<std::string> find_nickname_file(const platform::dos::Dos& dos,
                                              std::string_view directory,
                                              const ShouldStop& should_stop = {});

}  // namespace discovery
