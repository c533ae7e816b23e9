/*
 * Translates between DOS paths and host folders, starting from a current drive and directory. A
 * DOS path is parsed against the current names, then walked from a start folder, each name being
 * looked up in the folder's listing to find its host name. The other direction, locate, goes down
 * from a drive's root and accepts a folder only if DOS could reach it again by the names found.
 * The current directory is held twice, as DOS names and as a host folder, and the two must
 * describe the same place.
 */
#include "platform/dos/dos.h"

#include <system_error>
#include <utility>

#include "platform/dos/dos_path.h"
#include "platform/dos/replace_file.h"
#include "platform/printable.h"
#include "platform/text.h"

namespace platform::dos {

namespace fs = std::filesystem;

namespace {

fs::path up(fs::path folder, std::size_t levels) {
  for (; levels > 0; --levels) folder = folder.parent_path();
  return folder;
}

// Without names the result is the bare root, such as "D:\".
std::string joined(char drive, const std::vector<std::string>& names) {
  std::string path{drive, ':', '\\'};
  for (std::size_t i = 0; i < names.size(); ++i) path += (i > 0 ? "\\" : "") + names[i];
  return path;
}

std::string in_quotes(std::string_view text) { return "\"" + platform::printable(text) + "\""; }

struct Location {
  char drive;
  std::vector<std::string> names;
};

// The drive and DOS names of a host folder, each name the one DOS lists and opens again.
platform::Result<Location> locate(const DriveTable& drives, FolderReader& reader,
                                  const fs::path& host_folder) {
  using R = platform::Result<Location>;
  // The drive comes first because its root's length is cut off the folder's path below, which
  // holds only if that path begins with the root.
  const char letter = drives.drive_of(host_folder);
  if (letter == 0) return R::failure("it lies on no drive");
  Location where{letter, {}};
  std::string at = drives.root(letter)->string();
  const std::string whole = normal_folder(host_folder).string();
  std::string_view rest = std::string_view(whole).substr(at.size());
  std::size_t length = 0;
  while (!rest.empty()) {
    const std::size_t slash = rest.find('/');
    const std::string_view host_name = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    // With the root /srv/c, the folder /srv/c/APPS leaves "/APPS", whose first piece is empty.
    if (host_name.empty() || host_name == ".") continue;
    const std::shared_ptr<const FolderNames> names = reader.names_of(at);
    const std::optional<std::size_t> i = names->find_host(host_name);
    if (!i || !names->entry(*i).is_directory)
      return R::failure("there is no folder " + in_quotes(host_name) + " in " + in_quotes(at));
    const std::string& dos_name = names->entry(*i).dos_name;
    const auto listed = [&] {
      return "DOS lists the folder " + in_quotes(host_name) + " as " + in_quotes(dos_name);
    };
    if (const std::string why = why_dos_cannot_name(dos_name); !why.empty())
      return R::failure(listed() + ", a name DOS cannot use (" + why + ")");
    // The name has to lead back to the same entry. If two host folders share a DOS name, a path
    // built from it could open the wrong one.
    if (names->find(dos_name) != i)
      return R::failure(listed() + ", but by that name DOS opens another entry");
    // Each name counts with one separator: APPS and ZEB make 5 + 4 = 9.
    length += dos_name.size() + 1;
    if (length > kDosPathLimit) return R::failure("its DOS path is longer than DOS takes");
    where.names.push_back(dos_name);
    if (at.back() != '/') at += '/';
    at += host_name;
  }
  return where;
}

}  // namespace

// The search holds the same reader as the Dos it came from, so begin acts on the reader that walk
// uses too.
Dos::Search::Search(std::shared_ptr<FolderReader> reader, std::function<bool()> should_stop)
    : reader_(std::move(reader)) {
  reader_->begin(std::move(should_stop));
}

Dos::Search Dos::search(std::function<bool()> should_stop) const {
  return Search(reader_, std::move(should_stop));
}

Dos::Dos(DriveTable drives, char current_drive, std::vector<std::string> current_names,
         fs::path current_folder, std::optional<std::string> path, std::shared_ptr<FileOps> ops,
         std::shared_ptr<FolderReader> reader)
    : drives_(std::move(drives)),
      current_drive_(ascii_upper(current_drive)),
      current_names_(std::move(current_names)),
      current_folder_(std::move(current_folder)),
      path_(std::move(path)),
      ops_(ops ? std::move(ops) : std::make_shared<FileOps>()),
      reader_(std::move(reader)) {}

// Delegates first, so that the drives and the reader exist before the body fills in the names and
// walks them. Both separators are accepted and empty parts are skipped: "\apps/zeb" gives APPS and
// ZEB.
Dos::Dos(DriveTable drives, char current_drive, std::string current_dir,
         std::optional<std::string> path, std::shared_ptr<FileOps> ops)
    : Dos(std::move(drives), current_drive, {}, {}, std::move(path), std::move(ops),
          std::make_shared<FolderReader>()) {
  // The names as given, in upper case: the caller gives a directory as DOS reports it.
  std::size_t start = 0;
  while (start < current_dir.size()) {
    std::size_t end = current_dir.find_first_of("\\/", start);
    if (end == std::string::npos) end = current_dir.size();
    if (end > start)
      current_names_.push_back(to_upper(std::string_view(current_dir).substr(start, end - start)));
    start = end + 1;
  }
  const fs::path* root = drives_.root(current_drive_);
  // An unmapped drive leaves the folder empty; resolve_walked refuses such a drive before
  // start_folder would need it.
  current_folder_ = root != nullptr ? walk(root->string(), current_names_).host : fs::path();
}

platform::Result<Dos> Dos::in_folder(const DriveTable& drives, const fs::path& working_directory,
                                     std::optional<std::string> path,
                                     std::shared_ptr<FileOps> ops) {
  DriveTable resolved = drives.resolved();
  std::error_code ec;
  // Symbolic links are followed before the folder is matched to a drive; if the host cannot do
  // that, the path is used as given.
  fs::path real = fs::weakly_canonical(working_directory, ec);
  if (ec) real = working_directory;
  auto reader = std::make_shared<FolderReader>();
  platform::Result<Location> where = locate(resolved, *reader, real);
  if (!where) {
    return platform::Result<Dos>::failure("the working directory " +
                                          platform::printable(real.string()) +
                                          " cannot be a DOS directory: " + where.error());
  }
  return Dos(std::move(resolved), where->drive, std::move(where->names), normal_folder(real),
             std::move(path), std::move(ops), std::move(reader));
}

std::string Dos::current_directory(char drive) const {
  if (ascii_upper(drive) != current_drive_) return "";
  // Drops the three characters of the drive prefix: "C:\APPS\ZEB" becomes "APPS\ZEB", and a root
  // becomes the empty string, the same answer as for any other drive.
  return joined(current_drive_, current_names_).substr(3);
}

// Builds the host path even when names are missing, so that a file about to be created has one.
// After the first name that is not found, no further folder is listed and the remaining names are
// appended as given. With no names the start folder itself counts as found.
Dos::Walked Dos::walk(std::string folder, const std::vector<std::string>& names) const {
  bool found = true;  // every name so far was in its folder, each one above a folder
  for (std::size_t k = 0; k < names.size(); ++k) {
    // Declared outside the lookup because part may point into it until the name is appended.
    std::shared_ptr<const FolderNames> table;
    std::string_view part = names[k];  // a name that is not there stays as DOS wrote it
    if (found) {
      table = reader_->names_of(folder);
      const std::optional<std::size_t> i = table->find(names[k]);
      // Only the last name may be something other than a folder. A file in the middle still
      // contributes its host name, but ends the lookups.
      found = i && (k + 1 == names.size() || table->entry(*i).is_directory);
      if (i) part = table->entry(*i).host_name;
    }
    if (folder.empty() || folder.back() != '/') folder += '/';
    folder += part;
  }
  return Walked{fs::path(std::move(folder)), found};
}

// kept is how many leading names of the current directory still apply. In APPS\ZEB a kept of 1
// climbs 2 - 1 = 1 level, to the folder of APPS. It must not exceed the number of current names,
// and the drive must be mapped.
fs::path Dos::start_folder(char drive, std::size_t kept) const {
  if (drive == current_drive_ && kept > 0) return up(current_folder_, current_names_.size() - kept);
  return *drives_.root(drive);
}

platform::Result<Dos::Walked> Dos::resolve_walked(std::string_view dos_path) const {
  using R = platform::Result<Walked>;
  // Host calls that take C strings end at a NUL, so the rest of the name would be silently lost.
  if (dos_path.find('\0') != std::string_view::npos) return R::failure("a NUL character");
  const platform::Result<DosPath> parsed = parse_dos_path(dos_path, current_drive_, current_names_);
  if (!parsed) return R::failure(parsed.error());
  if (drives_.root(parsed->drive) == nullptr)
    return R::failure(std::string("drive ") + parsed->drive + ": is not mapped");
  return walk(start_folder(parsed->drive, parsed->kept).string(), parsed->names);
}

platform::Result<fs::path> Dos::resolve(std::string_view dos_path) const {
  // Whether the names were found is dropped here: a path to a missing file still resolves, and a
  // failure means the path itself cannot be used.
  platform::Result<Walked> walked = resolve_walked(dos_path);
  if (!walked) return platform::Result<fs::path>::failure(walked.error());
  return std::move(walked->host);
}

std::optional<fs::path> Dos::to_host(std::string_view dos_path) const {
  platform::Result<fs::path> host = resolve(dos_path);
  if (!host) return std::nullopt;
  return std::move(*host);
}

const std::optional<std::string>& Dos::path_variable() const {
  // The source is asked at the first need and its answer is kept. It stays set until it has
  // returned, so it must not call path_variable() itself.
  if (path_source_) {
    path_ = path_source_(*this);
    path_source_ = nullptr;
  }
  return path_;
}

void Dos::set_path_variable(std::optional<std::string> path) {
  // A source still waiting would otherwise replace this value at the next read.
  path_source_ = nullptr;
  path_ = std::move(path);
}

void Dos::set_path_source(PathSource source) { path_source_ = std::move(source); }

platform::Result<std::string> Dos::dos_path_of(const fs::path& host_folder) const {
  platform::Result<Location> where = locate(drives_, *reader_, host_folder);
  // Fails for a folder that DOS could not open again by its names, with the reason from locate.
  if (!where) return platform::Result<std::string>::failure(where.error());
  return joined(where->drive, where->names);
}

bool Dos::file_exists(std::string_view dos_path) const {
  // A name the folder's listing does not have is no file: no need to ask the host.
  const platform::Result<Walked> walked = resolve_walked(dos_path);
  if (!walked || !walked->found) return false;
  std::error_code ec;
  // Follows symbolic links, so a link to a folder is no file, nor is a link whose target is gone.
  // The error code keeps a host error from throwing.
  const fs::file_status st = fs::status(walked->host, ec);
  return fs::exists(st) && !fs::is_directory(st);
}

}  // namespace platform::dos
