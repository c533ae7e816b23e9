/*
 * Keeps a table of drive letters and host folders, filled from a setting text or by single calls,
 * and answers lookups both ways. Additions go through one step that puts the letter in upper case
 * and the folder in normal form and keeps the list sorted. The lookups rely on this: folders are
 * compared as plain strings, with no look at the disk. The file system is consulted just when
 * links are resolved or the folders are checked, and neither changes the table.
 */
#include "platform/dos/drive_table.h"

#include <algorithm>
#include <string>
#include <system_error>

#include "platform/printable.h"
#include "platform/text.h"

namespace platform::dos {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kExample = "C=/srv/dos/c;D=/mnt/d";

// Whether the folder `host` is `root` or lies below it; both in normal form.
bool contains(const std::string& root, const std::string& host) {
  if (!host.starts_with(root)) return false;
  // A bare prefix is not enough: "/srv/dosbox" starts with "/srv/dos", but the next character is
  // "b", not "/", so it lies outside. The root "/" already ends in the separator, so whatever
  // follows it is inside.
  return host.size() == root.size() || root.back() == '/' || host[root.size()] == '/';
}

// Whether a path is already in the form normal_folder gives: no empty, "." or ".."
// component and no separator at the end. Most folders are, and this costs far less than
// normalising them.
bool is_normal_folder(std::string_view p) {
  if (p == "/") return true;
  if (p.empty() || p.back() == '/') return false;
  for (std::size_t start = p[0] == '/' ? 1 : 0; start <= p.size();) {
    // The last component has no separator after it; find then gives npos, and the minimum turns
    // that into the end of the text.
    const std::size_t end = std::min(p.find('/', start), p.size());
    const std::string_view name = p.substr(start, end - start);
    if (name.empty() || name == "." || name == "..") return false;
    start = end + 1;
  }
  return true;
}

// Whether the text holds another entry written after a colon ("/a:D=/b"), as PATH
// separates its folders.
bool looks_colon_separated(std::string_view text) {
  // For "C=/a:D=/b" the test matches at ":D=". A folder such as "/a:b" passes, since no "="
  // follows the letter.
  for (std::size_t i = 0; i + 2 < text.size(); ++i) {
    const char letter = ascii_upper(text[i + 1]);
    if (text[i] == ':' && letter >= 'A' && letter <= 'Z' && text[i + 2] == '=') return true;
  }
  return false;
}

std::string in_quotes(std::string_view text) { return "\"" + platform::printable(text) + "\""; }

}  // namespace

fs::path normal_folder(const fs::path& p) {
  if (is_normal_folder(p.native())) return p;
  fs::path n = p.lexically_normal();
  // lexically_normal keeps a final separator: "/srv/x/../dos/" becomes "/srv/dos/", which has no
  // filename, and its parent path is "/srv/dos". The root "/" has no filename either and must stay
  // whole.
  if (!n.has_filename() && n != n.root_path()) n = n.parent_path();
  return n;
}

platform::Result<DriveTable> DriveTable::parse(std::string_view setting) {
  using R = platform::Result<DriveTable>;
  DriveTable table;
  std::size_t start = 0;
  // An empty setting still makes one pass, with an empty entry, and ends in the "names no drive"
  // failure below.
  while (start <= setting.size()) {
    std::size_t end = setting.find(';', start);
    if (end == std::string_view::npos) end = setting.size();
    const std::string_view entry = setting.substr(start, end - start);
    start = end + 1;
    // Stray separators, as in "C=/a;;D=/b;", are harmless.
    if (entry.empty()) continue;
    // Asked first because "C=/a:D=/b" would otherwise pass the later checks as drive C with the
    // folder "/a:D=/b".
    if (looks_colon_separated(entry)) {
      return R::failure("VIROZAZ_DRIVES: " + in_quotes(entry) +
                        " separates drives with \":\"; separate them with \";\" (" +
                        std::string(kExample) + ")");
    }
    const char letter = ascii_upper(entry[0]);
    // The size test comes first, so that entry[1] and entry[2] exist; "C=" is refused here.
    if (entry.size() < 3 || letter < 'A' || letter > 'Z' || entry[1] != '=') {
      return R::failure("VIROZAZ_DRIVES: " + in_quotes(entry) +
                        " is not a drive letter, \"=\" and a folder (" + std::string(kExample) +
                        ")");
    }
    if (entry[2] != '/') {
      return R::failure("VIROZAZ_DRIVES: the folder of drive " + std::string(1, letter) + ", " +
                        in_quotes(entry.substr(2)) + ", is relative: give an absolute folder");
    }
    // Must come before add, which would silently replace the earlier folder. Case does not matter:
    // "c=/a;C=/b" is a duplicate.
    if (table.root(letter) != nullptr)
      return R::failure(std::string("VIROZAZ_DRIVES: drive ") + letter + " is given twice");
    table.add(letter, fs::path(entry.substr(2)));
  }
  if (table.drives_.empty())
    return R::failure("VIROZAZ_DRIVES names no drive (" + std::string(kExample) + ")");
  return table;
}

DriveTable DriveTable::standard() {
  DriveTable table;
  table.add('C', "/");
  return table;
}

void DriveTable::add(char letter, fs::path root) {
  // Dropping the old entry first keeps one entry to a letter, so adding a letter again replaces
  // its folder.
  remove(letter);
  const Drive drive{ascii_upper(letter), normal_folder(root)};
  drives_.insert(
      std::upper_bound(drives_.begin(), drives_.end(), drive,
                       [](const Drive& a, const Drive& b) { return a.letter < b.letter; }),
      drive);
}

void DriveTable::remove(char letter) {
  const char wanted = ascii_upper(letter);
  drives_.erase(std::remove_if(drives_.begin(), drives_.end(),
                               [&](const Drive& d) { return d.letter == wanted; }),
                drives_.end());
}

const fs::path* DriveTable::root(char letter) const {
  const char wanted = ascii_upper(letter);
  auto it = std::find_if(drives_.begin(), drives_.end(),
                         [&](const Drive& d) { return d.letter == wanted; });
  // The pointer leads into drives_, so a later add or remove can invalidate it.
  return it == drives_.end() ? nullptr : &it->root;
}

char DriveTable::drive_of(const fs::path& host) const {
  if (!is_normal_folder(host.native())) return drive_of(normal_folder(host));
  // The deepest drive folder that holds it: of those, the longest.
  char best = 0;
  std::size_t best_length = 0;
  for (const Drive& d : drives_) {
    const std::string& root = d.root.native();
    // With C=/ and D=/mnt/d, the host path "/mnt/d/x" matches C with length 1, then D with length
    // 6, and D wins. On equal lengths the earlier letter stays.
    if (contains(root, host.native()) && (best == 0 || root.size() > best_length)) {
      best = d.letter;
      best_length = root.size();
    }
  }
  return best;
}

DriveTable DriveTable::resolved() const {
  DriveTable table;
  for (const Drive& d : drives_) {
    std::error_code ec;
    // weakly_canonical accepts a path whose last parts do not exist; on any other error the folder
    // is kept as it was.
    fs::path real = fs::weakly_canonical(d.root, ec);
    table.add(d.letter, ec ? d.root : real);
  }
  return table;
}

platform::Result<std::monostate> DriveTable::check_folders() const {
  for (const Drive& d : drives_) {
    std::error_code ec;
    // status follows links, so a link to a folder passes. With the error_code it reports trouble
    // without throwing, and the first bad drive in letter order ends the check.
    const fs::file_status st = fs::status(d.root, ec);
    const std::string which = std::string("the folder of drive ") + d.letter + ", " +
                              platform::printable(d.root.string()) + ", ";
    if (!fs::exists(st)) return platform::Result<std::monostate>::failure(which + "does not exist");
    if (!fs::is_directory(st))
      return platform::Result<std::monostate>::failure(which + "is not a folder");
  }
  return std::monostate{};
}

}  // namespace platform::dos
