// The DOS the program runs in, set up from the host: the drive map (VIROZAZ_DRIVES, the
// DOS emulator's configuration, or C=/), the current drive and directory from the working
// directory, and the DOS PATH.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/result.h"

namespace platform::dos {

// What the setup reads of the process: each variable nullopt when it is not set.
struct HostEnvironment {
  std::optional<std::string> drives;  // VIROZAZ_DRIVES
  std::optional<std::string> home;    // HOME, for "~" and the emulator's configuration
  std::optional<std::string> path;    // the host PATH
  std::filesystem::path working_directory;

  static platform::Result<HostEnvironment> of_this_process();
};

// Where the emulator looks for its user's configuration file, below HOME.
inline constexpr const char* kDosboxUserConfig = ".dosbox/dosbox-0.74-3.conf";

// What became of the PATH's folders.
struct PathNotes {
  std::vector<std::string> unusable;  // PATH folders DOS cannot use, each with why
  std::vector<std::string> left_out;  // PATH folders left out on purpose, each with why
};

struct DosSetup {
  Dos dos;
  std::string drives_from;  // where the drive map came from, in words
  // Worked out with the DOS PATH, when it is first asked for (here or by dos).
  const PathNotes& path_notes() const {
    dos.path_variable();
    return *notes;
  }
  std::shared_ptr<PathNotes> notes = std::make_shared<PathNotes>();
};

// VIROZAZ_DRIVES is "C=/srv/dos/c;D=/mnt/d" or "dosbox:<configuration file>"; unset, the
// user's emulator configuration when it mounts drives, else C=/. With an emulator
// configuration the DOS PATH is the one it sets; else the host PATH, each folder on a
// drive written as its DOS path; either is looked at when first asked for. A failure
// says what is wrong, naming the entry.
platform::Result<DosSetup> set_up_dos(const HostEnvironment& env);
// The same for this process's environment and working directory.
platform::Result<DosSetup> set_up_dos_of_this_process();

}  // namespace platform::dos
