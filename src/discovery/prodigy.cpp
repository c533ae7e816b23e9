/*
 * Finds the directory that holds CONFIG.SM and copies the account's settings from there into the
 * parameter table. locate_prodigy() tries a list of places in order and returns the opened file
 * with its directory; import_prodigy_account() takes both over, fills in the table and closes the
 * file. Each public function that can be interrupted holds a Dos::Search made with the caller's
 * stop question and catches Stopped itself, so a stop looks like an ordinary early end to the
 * caller. Values set before the stop stay in the table.
 */
#include "discovery/prodigy.h"

#include "platform/text.h"

namespace discovery {

namespace {

using params::ParamTable;
using platform::dos::Dos;

constexpr std::string_view kConfigName = "CONFIG.SM";
constexpr std::size_t kNicknameFileLimit = 20;  // a nickname file is smaller
constexpr std::size_t kNicknameChars = 8;
constexpr std::size_t kUserIdChars = 6;
constexpr std::size_t kPortChars = 3;
// CONFIG.SM pieces read between two questions whether to stop: about 80 KB.
constexpr unsigned kPiecesBetweenPolls = 1024;

void set_value(ParamTable& table, std::string_view key, std::string_view value) {
  // A key that has no value in the table is passed over silently.
  if (std::optional<params::ParamValue> v = params::find_param_value(table, key)) v->assign(value);
}

// Whether PRODIGY_PATH can hold the directory and still be read back in one piece.
// A table without a PRODIGY_PATH value takes nothing, so any directory fits.
bool fits_prodigy_path(const ParamTable& table, std::string_view directory) {
  return params::line_length_with(table, params::key::kProdigyPath, directory.size()).value_or(0) <=
         params::kMaxLineChars;
}

// The text of a piece without its line feed.
std::string_view without_line_end(std::string_view piece) {
  return !piece.empty() && piece.back() == '\n' ? piece.substr(0, piece.size() - 1) : piece;
}

// The directories of the program search path, each with its drive and a trailing
// separator: the current directory first, then each PATH element.
std::vector<std::string> search_directories(const Dos& dos) {
  const char current = dos.current_drive();
  std::vector<std::string> dirs;
  const std::string cwd = dos.current_directory(current);
  // The current directory comes without drive or outer backslashes and is empty at the root: "ZEB"
  // on C gives "C:\ZEB\", the root gives "C:\" and not "C:\\".
  dirs.push_back(std::string{current, ':', '\\'} + cwd + (cwd.empty() ? "" : "\\"));
  if (!dos.path_variable()) return dirs;
  std::string_view rest = *dos.path_variable();
  // Runs once more after the last semicolon, so an empty element counts too and means the root of
  // the current drive. With C current, "C:\DOS;;D:" gives "C:\DOS\", "C:\" and "D:\".
  while (true) {
    const std::size_t semi = rest.find(';');
    std::string_view element = rest.substr(0, semi);
    char drive = current;
    if (element.size() >= 2 && element[1] == ':') {
      drive = element[0];
      element.remove_prefix(2);
    }
    std::string dir{drive, ':'};
    if (element.empty()) {
      dir += '\\';
    } else {
      // A relative element is taken from the current directory of its own drive: "D:BIN" with D in
      // "WORK" becomes "D:\WORK\BIN\".
      if (element.front() != '\\' && element.front() != '/') {
        const std::string drive_cwd = dos.current_directory(drive);
        dir += '\\';
        if (!drive_cwd.empty()) dir += drive_cwd + "\\";
      }
      dir += element;
      if (dir.back() == '/') dir.pop_back();  // the cut below is made at a backslash
      if (dir.back() != '\\') dir += '\\';
    }
    dirs.push_back(std::move(dir));
    if (semi == std::string_view::npos) break;
    rest.remove_prefix(semi + 1);
  }
  return dirs;
}

std::optional<std::string> first_nickname_file(const Dos& dos, const std::string& dir) {
  // The pattern "*." asks for names without an extension. The first entry in listing order that
  // passes the tests is the answer.
  for (const platform::dos::DirEntry& entry : dos.list(dir + "\\*.", 0)) {
    dos.poll();
    if (entry.size >= kNicknameFileLimit || entry.name.empty() ||
        entry.name.size() > kNicknameChars)
      continue;
    const std::unique_ptr<platform::dos::BinaryFile> file =
        dos.open_binary(dir + "\\" + entry.name);
    if (!file) continue;
    const std::string bytes = file->read(kNicknameFileLimit - 1);
    // Checks the length first, so that offsets 6 and 8 exist. The six bytes before the 'A' are
    // where the import later takes the user ID from.
    if (bytes.size() >= 9 && bytes[6] == 'A' && bytes[8] == 1) return entry.name;
  }
  return std::nullopt;
}

}  // namespace

std::vector<SearchPlace> prodigy_search_places(const Dos& dos) {
  std::vector<SearchPlace> places;
  // The fixed places come before the search path, so \PRODIGY on a drive from C to Y wins over a
  // directory in PATH.
  for (char drive = 'C'; drive <= 'Y'; ++drive) {
    if (dos.drives().root(drive) == nullptr) continue;  // nothing opens there
    const std::string directory = std::string{drive, ':', '\\'} + "PRODIGY";
    places.push_back({directory + "\\" + std::string(kConfigName), directory, false});
  }
  for (const std::string& dir : search_directories(dos)) {
    // For a root directory the cut leaves just the drive: "C:\CONFIG.SM" gives "C:". That is why
    // the code that builds file names from the directory puts a backslash in between.
    const std::string path = dir + std::string(kConfigName);
    // The cut at the last backslash; the search path always has one behind "D:".
    places.push_back({path, path.substr(0, path.rfind('\\')), true});
  }
  return places;
}

std::optional<ProdigyInstallation> locate_prodigy(const Dos& dos, ParamTable& table,
                                                  const ShouldStop& should_stop) {
  const Dos::Search search = dos.search(should_stop);
  try {
    for (const SearchPlace& place : prodigy_search_places(dos)) {
      dos.poll();
      // A directory too long for its line is skipped, and the places after it still get their
      // turn.
      if (!fits_prodigy_path(table, place.directory)) continue;
      if (!place.along_search_path) {
        // Opening serves as the test here: a file that does not open moves the search on to the
        // next place, with the table untouched.
        if (auto config = dos.open_text(place.config_path))
          return ProdigyInstallation{std::move(config), place.directory};
        continue;
      }
      if (!dos.file_exists(place.config_path)) continue;
      // Along the search path, existence decides: PRODIGY_PATH is set before the file is opened,
      // and if opening then fails the search ends without trying later places.
      set_value(table, params::key::kProdigyPath, place.directory);
      auto config = dos.open_text(place.config_path);
      if (!config) return std::nullopt;
      return ProdigyInstallation{std::move(config), place.directory};
    }
  } catch (const platform::dos::Stopped&) {
  }
  return std::nullopt;
}

void import_prodigy_account(const Dos& dos, ParamTable& table, ProdigyInstallation found,
                            const ShouldStop& should_stop) {
  const Dos::Search search = dos.search(should_stop);
  try {
    // Needed for the fixed places, for which locate_prodigy() leaves the table alone; for one
    // along the search path it repeats the same value.
    set_value(table, params::key::kProdigyPath, found.directory);

    const std::optional<std::string_view> nickname =
        params::read_param_value(table, params::key::kNickname);
    // The first character taken as a signed 8-bit code: 128 to 255 count as below "A".
    const bool replace_nickname =
        nickname && (nickname->empty() || static_cast<signed char>(nickname->front()) < 'A');
    if (replace_nickname) {
      if (std::optional<std::string> name = first_nickname_file(dos, found.directory)) {
        // Set before the file is opened again; if that fails, the nickname changes alone.
        set_value(table, params::key::kNickname, *name);
        if (auto file = dos.open_text(found.directory + "\\" + *name)) {
          // The user ID is the first six characters of the first line, or fewer if the line is
          // shorter. A file with no line to read empties it.
          const std::optional<std::string> first = file->read_line(params::kPieceChars);
          set_value(table, params::key::kUserId,
                    first ? without_line_end(*first).substr(0, kUserIdChars) : std::string_view());
          set_value(table, params::key::kLogon, params::logon::kProdigy);
        }
      }
    }

    unsigned since_poll = 0;
    while (std::optional<std::string> piece = found.config->read_line(params::kPieceChars)) {
      // The count starts again after each poll, so a large file is still interruptible without a
      // question for every piece.
      if (++since_poll == kPiecesBetweenPolls) {
        since_poll = 0;
        dos.poll();
      }
      const std::string_view line = without_line_end(*piece);
      if (!platform::begins_ignoring_case(line, "addr:")) continue;
      std::string_view port = line.substr(5);
      // Drops one leading zero, then keeps three characters: "addr:03F8" gives "3F8". The first
      // matching line ends the reading.
      if (!port.empty() && port.front() == '0') port.remove_prefix(1);
      set_value(table, params::key::kCommPort, port.substr(0, kPortChars));
      break;
    }
  } catch (const platform::dos::Stopped&) {
  }
  // After the try block, so the file is closed on a stop as well.
  found.config.reset();
}

// The same scan as in the import, without touching the table. A stop and a directory with no match
// both give nullopt, so the caller cannot tell them apart.
std::optional<std::string> find_nickname_file(const Dos& dos, std::string_view directory,
                                              const ShouldStop& should_stop) {
  const Dos::Search search = dos.search(should_stop);
  try {
    return first_nickname_file(dos, std::string(directory));
  } catch (const platform::dos::Stopped&) {
    return std::nullopt;
  }
}

}  // namespace discovery
