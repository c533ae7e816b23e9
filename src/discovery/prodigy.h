// Finding the Prodigy installation (its CONFIG.SM) and importing the member's
// account settings into the parameter table. Nothing here is shown on the screen.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "params/param_table.h"
#include "platform/dos/dos.h"

namespace discovery {

struct ProdigyInstallation {
  std::unique_ptr<platform::dos::TextReader> config;  // CONFIG.SM, open for reading
  std::string directory;                              // "C:\PRODIGY", "D:" for a root
};

// Looks for CONFIG.SM in \PRODIGY on drives C to Y, then in the current directory,
// then along the PATH. A directory is accepted only while its PRODIGY_PATH line reads
// back into one slot (params::kMaxLineChars, else ZEB.CNF would come back corrupted):
// a longer one counts as not holding CONFIG.SM. A CONFIG.SM found along the search path writes its
// directory into PRODIGY_PATH even when it then fails to open.
std::optional<ProdigyInstallation> locate_prodigy(const platform::dos::Dos& dos, params::ParamTable& table);

// Imports PRODIGY_PATH, then (while NICKNAME is empty or begins below "A")
// NICKNAME, USERID and LOGON from the nickname file, then COMM_PORT from CONFIG.SM's
// addr: line. Closes CONFIG.SM. A nickname file whose text ends before its first
// line gives an empty USERID: the old one would belong to another member.
void import_prodigy_account(const platform::dos::Dos& dos, params::ParamTable& table, ProdigyInstallation found);

// The name of the first file in `directory` (DOS listing order) that has no
// extension, is an ordinary file below 20 bytes, and has byte 6 "A" and byte 8 1.
std::optional<std::string> find_nickname_file(const platform::dos::Dos& dos, std::string_view directory);

}  // namespace discovery
