/*
 * Settles which drives DOS sees, builds the Dos on them in the working directory, and attaches a
 * source that supplies the DOS PATH. The drive map comes first because it decides which PATH
 * applies. The PATH work is deferred: translated_path or check_dos_path runs inside the source and
 * leaves its findings in a PathNotes that the source and the returned DosSetup share. Failures
 * travel up as text in a Result.
 */
#include "platform/dos/host_setup.h"

#include <cstdlib>
#include <system_error>
#include <utility>

#include "platform/dos/dos_path.h"
#include "platform/dos/dosbox_config.h"
#include "platform/printable.h"

namespace platform::dos {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kDosboxPrefix = "dosbox:";

// A variable that is set but empty gives an empty string, not nullopt, so an empty VIROZAZ_DRIVES
// goes to DriveTable::parse instead of the defaults.
std::optional<std::string> variable(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

struct DriveMap {
  DriveTable drives;
  std::optional<std::string> dos_path;  // set when the map comes with its own DOS PATH
  bool from_emulator = false;
  std::string from;
};

// With HOME as /home/u, "~/my.conf" becomes /home/u/my.conf and "~" alone becomes /home/u.
// "~other/my.conf" stays as it is, and so does any name when HOME is unset.
fs::path with_home(const std::string& file, const std::optional<std::string>& home) {
  if (home && !file.empty() && file[0] == '~' && (file.size() == 1 || file[1] == '/'))
    return *home + file.substr(1);
  return file;
}

// Tries the sources in order and stops at the first that applies. A set VIROZAZ_DRIVES is final:
// when it is wrong the result is a failure, not a fall back to another map.
platform::Result<DriveMap> drive_map(const HostEnvironment& env) {
  using R = platform::Result<DriveMap>;
  const std::string home = env.home.value_or("");
  if (env.drives && env.drives->starts_with(kDosboxPrefix)) {
    const std::string file = env.drives->substr(kDosboxPrefix.size());
    if (file.empty()) return R::failure("VIROZAZ_DRIVES: \"dosbox:\" names no configuration file");
    const fs::path config_file = with_home(file, env.home);
    platform::Result<DosboxConfig> config = read_dosbox_config(config_file, home);
    if (!config) return R::failure(config.error());
    const std::string which =
        "the DOSBox configuration " + platform::printable(config_file.string());
    // A file named in VIROZAZ_DRIVES must mount something; the one found under HOME may mount
    // nothing and then gives way to the standard map.
    if (config->drives.empty())
      return R::failure(which + " mounts no drive: its [autoexec] has no mount line");
    return DriveMap{std::move(config->drives), std::move(config->path), true,
                    which + " (VIROZAZ_DRIVES)"};
  }
  if (env.drives) {
    platform::Result<DriveTable> table = DriveTable::parse(*env.drives);
    if (!table) return R::failure(table.error());
    if (const auto there = table->check_folders(); !there)
      return R::failure("VIROZAZ_DRIVES: " + there.error());
    return DriveMap{std::move(*table), std::nullopt, false, "VIROZAZ_DRIVES"};
  }
  // Unset: the emulator's configuration where the emulator itself looks for it.
  if (env.home) {
    const fs::path config_file = fs::path(*env.home) / kDosboxUserConfig;
    const std::string shown = platform::printable(config_file.string());
    std::error_code ec;
    // symlink_status looks at the link itself, so a dangling link counts as present and goes to
    // read_dosbox_config instead of passing for a missing configuration.
    if (fs::exists(fs::symlink_status(config_file, ec))) {
      platform::Result<DosboxConfig> config = read_dosbox_config(config_file, home);
      if (!config) return R::failure(config.error());
      if (!config->drives.empty()) {
        return DriveMap{std::move(config->drives), std::move(config->path), true,
                        "the DOSBox configuration " + shown + " (VIROZAZ_DRIVES is unset)"};
      }
      return DriveMap{
          DriveTable::standard(), std::nullopt, false,
          "the standard map C=/ (VIROZAZ_DRIVES is unset and the DOSBox configuration " + shown +
              " mounts no drive)"};
    }
    return DriveMap{
        DriveTable::standard(), std::nullopt, false,
        "the standard map C=/ (VIROZAZ_DRIVES is unset and there is no DOSBox configuration " +
            shown + ")"};
  }
  return DriveMap{DriveTable::standard(), std::nullopt, false,
                  "the standard map C=/ (VIROZAZ_DRIVES and HOME are unset)"};
}

// The host PATH as DOS sees it: each folder on a drive as its DOS path.
std::optional<std::string> translated_path(const std::string& host_path, const Dos& dos,
                                           PathNotes& notes) {
  // With only C=/srv/dos/c, a host PATH of "/srv/dos/c/bin:tools:/usr/bin" keeps just the first
  // folder: "tools" is skipped without a note, and /usr/bin is noted as on no drive unless it
  // resolves into C.
  std::string joined;
  std::string_view rest(host_path);
  while (true) {
    const std::size_t colon = rest.find(':');
    const std::string element(rest.substr(0, colon));
    const auto shown = [&] { return platform::printable(element); };
    // Relative host folders depend on the host's working directory, which DOS programs
    // do not share.
    if (!element.empty() && element.front() == '/') {
      fs::path folder = normal_folder(element);
      char drive = dos.drives().drive_of(folder);
      if (drive == 0) {
        std::error_code ec;
        // The folder may be a link into a drive, so the lookup is repeated with links resolved. A
        // folder already on a drive keeps its name from PATH, and a failed resolution leaves this
        // one on no drive.
        const fs::path real = fs::weakly_canonical(folder, ec);
        if (!ec) folder = real;
        drive = dos.drives().drive_of(folder);
      }
      if (drive == 0) {
        notes.left_out.push_back(shown() + ": on no drive");
      } else if (platform::Result<std::string> d = dos.dos_path_of(folder)) {
        joined += (joined.empty() ? "" : ";") + *d;
      } else {
        // Tells a folder that exists but has no usable DOS path from one that is not there.
        std::error_code ec;
        if (fs::is_directory(folder, ec)) {
          notes.unusable.push_back(shown() + ": " + d.error());
        } else {
          notes.left_out.push_back(shown() + ": no such folder");
        }
      }
    }
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  // DOS has no empty PATH: setting it to nothing removes it.
  if (joined.empty()) return std::nullopt;
  return joined;
}

// The folders of an emulator's PATH that DOS cannot search.
void check_dos_path(const std::string& dos_path, const Dos& dos, PathNotes& notes) {
  // The string is only inspected: bad folders are noted but stay in the PATH, which the caller
  // returns unchanged.
  std::string_view rest(dos_path);
  while (true) {
    const std::size_t semi = rest.find(';');
    const std::string element(rest.substr(0, semi));
    if (!element.empty()) {
      const platform::Result<fs::path> host = dos.resolve(element);
      std::error_code ec;
      if (!host) {
        notes.unusable.push_back(platform::printable(element) + ": " + host.error());
      } else if (!fs::is_directory(*host, ec)) {
        notes.left_out.push_back(platform::printable(element) + ": no such folder");
      }
    }
    if (semi == std::string_view::npos) break;
    rest.remove_prefix(semi + 1);
  }
}

}  // namespace

platform::Result<HostEnvironment> HostEnvironment::of_this_process() {
  std::error_code ec;
  fs::path cwd = fs::current_path(ec);
  if (ec)
    return platform::Result<HostEnvironment>::failure("cannot tell the working directory: " +
                                                      ec.message());
  return HostEnvironment{variable("VIROZAZ_DRIVES"), variable("HOME"), variable("PATH"),
                         std::move(cwd)};
}

platform::Result<DosSetup> set_up_dos(const HostEnvironment& env) {
  using R = platform::Result<DosSetup>;
  platform::Result<DriveMap> map = drive_map(env);
  if (!map) return R::failure(map.error());
  platform::Result<Dos> dos = Dos::in_folder(map->drives, env.working_directory, map->dos_path);
  if (!dos) return R::failure(dos.error() + ", with the drives of " + map->from);
  DosSetup setup{std::move(*dos), map->from};
  // The notes are set in one go, so a source asked again does not note a folder twice.
  const auto source = [notes = setup.notes](auto work) {
    // The closure holds its own shared_ptr to the notes, so it still writes to the object the
    // caller sees after setup has been moved out.
    return [notes, work](const Dos& d) {
      const Dos::Search search = d.search();
      PathNotes fresh;
      std::optional<std::string> path = work(d, fresh);
      *notes = std::move(fresh);
      return path;
    };
  };
  // An emulator map without a PATH of its own gets no source here, and the host PATH is not used
  // in its place.
  if (map->from_emulator) {
    if (map->dos_path) {
      setup.dos.set_path_source(source([path = *map->dos_path](const Dos& d, PathNotes& n) {
        check_dos_path(path, d, n);
        return std::optional<std::string>(path);
      }));
    }
  } else if (env.path) {
    // The host PATH is copied into the closure because env is only a reference and may be gone
    // when the PATH is first asked for.
    setup.dos.set_path_source(source(
        [host = *env.path](const Dos& d, PathNotes& n) { return translated_path(host, d, n); }));
  }
  return setup;
}

platform::Result<DosSetup> set_up_dos_of_this_process() {
  platform::Result<HostEnvironment> env = HostEnvironment::of_this_process();
  if (!env) return platform::Result<DosSetup>::failure(env.error());
  return set_up_dos(*env);
}

}  // namespace platform::dos
