// A DOS path as DOS reads it before it looks anything up: letters in upper case, blanks
// dropped, each name cut to 8.3, "." and ".." resolved, and the characters DOS refuses
// refused (as the emulator's DOS does it).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"

namespace platform::dos {

// DOS keeps a path, without its drive, below this many characters.
inline constexpr std::size_t kDosPathLimit = 80;

struct DosPath {
  char drive = 'C';
  // For a path relative to the drive's current directory: how many of that directory's
  // names it stays in ("..\X" from C:\APPS\ZEB keeps 1). 0 for a rooted path.
  std::size_t kept = 0;
  std::vector<std::string> names;  // below the kept part, in DOS form
};

// Reads `text` ("C:\X\Y", "D:X", "\X", "X", "..\X"). `current` is the current directory
// of every drive: only `current_drive` has one other than the root. A failure says why
// DOS refuses the path.
platform::Result<DosPath> parse_dos_path(std::string_view text, char current_drive,
                                         const std::vector<std::string>& current);

// Whether DOS opens a device for this path instead of a file: its last name, without
// the extension, is CON, NUL, AUX, PRN, LPT1, COM1, COM2 or EMMXXXX0 (the emulator's).
bool names_dos_device(const DosPath& path);

// Why DOS could not name a file `name` (a DOS name as listed), or "" when it can: DOS reads
// the name back as it stands.
std::string why_dos_cannot_name(std::string_view name);

}  // namespace platform::dos
