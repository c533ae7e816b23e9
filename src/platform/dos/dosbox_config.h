// What the DOS emulator's configuration file (DOSBox 0.74-3) tells about DOS: the host
// folders that its [autoexec] mounts as drives, and the DOS PATH that it sets there. The
// lines are read as the emulator runs them (its batch reader, its shell, its MOUNT), so
// that the program sees the drives ZEB will see.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/dos/drive_table.h"
#include "platform/result.h"

namespace platform::dos {

struct DosboxConfig {
  DriveTable drives;                // the mounted folders; empty when nothing is mounted
  std::optional<std::string> path;  // without the emulator's own Z:; nullopt when empty
};

// Reads a configuration file. `home` stands for "~" in a mount line ("~smith" is looked
// up among the users). A failure names the file, the line and the mistake: a file that
// cannot be read, a mount line the emulator would refuse (a folder that does not exist or
// is not a folder, a relative folder, a drive mounted twice, a malformed line).
platform::Result<DosboxConfig> read_dosbox_config(const std::filesystem::path& file,
                                                  std::string_view home);

// The same over text; `file` only names it in messages.
platform::Result<DosboxConfig> parse_dosbox_config(std::string_view text, std::string_view file,
                                                   std::string_view home);

}  // namespace platform::dos
