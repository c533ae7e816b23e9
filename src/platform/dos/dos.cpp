#include "platform/dos/dos.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "platform/dos/names.h"
#include "platform/dos/replace_file.h"

namespace platform::dos {

namespace fs = std::filesystem;

namespace {

bool is_separator(char c) { return c == '\\' || c == '/'; }

bool has_drive_prefix(std::string_view p) {
  return p.size() >= 2 && p[1] == ':' &&
         ((p[0] >= 'A' && p[0] <= 'Z') || (p[0] >= 'a' && p[0] <= 'z'));
}

// Appends the components of a DOS path text to `parts`, resolving "." and "..";
// ".." at the drive's root stays at the root, as DOS keeps it there.
void push_components(std::string_view text, std::vector<std::string>& parts) {
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = start;
    while (end < text.size() && !is_separator(text[end])) ++end;
    const std::string_view part = text.substr(start, end - start);
    start = end + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    parts.emplace_back(part);
  }
}

// The host name of `name` inside `folder`: an exact match first, else the first
// entry in name order that matches without case, else the upper-case name.
std::string host_name_in(const fs::path& folder, const std::string& name) {
  std::error_code ec;
  if (fs::exists(fs::symlink_status(folder / name, ec))) return name;
  std::string best;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string candidate = it->path().filename().string();
    if (equals_ignoring_case(candidate, name) && (best.empty() || candidate < best)) best = candidate;
  }
  return best.empty() ? to_upper(name) : best;
}

}  // namespace

DriveTable DriveTable::resolved() const {
  DriveTable table;
  for (const Drive& d : drives_) {
    std::error_code ec;
    fs::path real = fs::weakly_canonical(d.root, ec);
    table.add(d.letter, ec ? d.root : real);
  }
  return table;
}

Dos::Dos(DriveTable drives, char current_drive, std::string current_dir,
         std::optional<std::string> path, std::shared_ptr<FileOps> ops)
    : drives_(std::move(drives)),
      current_drive_(to_upper(std::string(1, current_drive))[0]),
      current_dir_(std::move(current_dir)),
      path_(std::move(path)),
      ops_(ops ? std::move(ops) : std::make_shared<FileOps>()) {}

std::optional<Dos> Dos::from_host(const char* drives_setting, const fs::path& cwd,
                                  const char* host_path, std::string& error) {
  std::optional<DriveTable> table =
      drives_setting ? DriveTable::parse(drives_setting, error) : DriveTable::standard();
  if (!table) return std::nullopt;
  DriveTable drives = table->resolved();

  std::error_code ec;
  fs::path real_cwd = fs::weakly_canonical(cwd, ec);
  if (ec) real_cwd = cwd;
  const std::optional<std::string> current = dos_path_of(drives, real_cwd);
  if (!current) {
    error = "the working directory " + real_cwd.string() +
            " lies on no drive of VIROZAZ_DRIVES (unset means C=/)";
    return std::nullopt;
  }

  Dos dos(std::move(drives), (*current)[0], current->substr(3), std::nullopt);
  // Made on first use: it looks at every folder on the PATH, which only the discovery
  // needs, after the first screen.
  if (host_path != nullptr) dos.host_path_ = host_path;
  return dos;
}

const std::optional<std::string>& Dos::path_variable() const {
  if (!host_path_) return path_;
  std::string joined;
  std::string_view rest(*host_path_);
  std::error_code ec;
  while (true) {
    const std::size_t colon = rest.find(':');
    const std::string_view element = rest.substr(0, colon);
    // Relative host folders depend on the host's working directory, which DOS
    // programs do not share: they are left out like folders on no drive.
    if (!element.empty() && element.front() == '/') {
      fs::path folder = fs::weakly_canonical(fs::path(element), ec);
      if (ec) folder = fs::path(element);
      if (std::optional<std::string> d = dos_path_of(drives_, folder)) {
        if (!joined.empty()) joined += ';';
        joined += *d;
      }
    }
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  // DOS has no empty PATH: setting it to nothing removes it.
  if (!joined.empty()) path_ = std::move(joined);
  host_path_.reset();
  return path_;
}

std::string Dos::current_directory(char drive) const {
  return to_upper(std::string(1, drive))[0] == current_drive_ ? current_dir_ : std::string();
}

std::optional<fs::path> Dos::to_host(std::string_view dos_path) const {
  if (dos_path.find('\0') != std::string_view::npos) return std::nullopt;
  char drive = current_drive_;
  if (has_drive_prefix(dos_path)) {
    drive = to_upper(dos_path.substr(0, 1))[0];
    dos_path.remove_prefix(2);
  }
  if (dos_path.find(':') != std::string_view::npos) return std::nullopt;
  const fs::path* root = drives_.root(drive);
  if (root == nullptr) return std::nullopt;

  std::vector<std::string> parts;
  if (dos_path.empty() || !is_separator(dos_path.front())) push_components(current_directory(drive), parts);
  push_components(dos_path, parts);

  fs::path host = *root;
  for (const std::string& part : parts) host /= host_name_in(host, part);
  return host;
}

bool Dos::file_exists(std::string_view dos_path) const {
  const std::optional<fs::path> host = to_host(dos_path);
  std::error_code ec;
  const fs::file_status st = host ? fs::status(*host, ec) : fs::file_status{};
  return fs::exists(st) && !fs::is_directory(st);
}

}  // namespace platform::dos
