/*
 * Folds case by ASCII rules and turns host folders into DOS paths, using text operations on the
 * path and the drive table.
 */
#include "platform/dos/names.h"

#include <algorithm>

#include "platform/dos/dos.h"

namespace platform::dos {

namespace {
char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
}  // namespace

std::string to_upper(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), upper);
  return out;
}

bool equals_ignoring_case(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return upper(x) == upper(y); });
}

// "/srv/dos/" and "/srv/x/../dos" both become "/srv/dos"; the root stays "/". Links are not
// resolved.
std::filesystem::path normal_folder(const std::filesystem::path& p) {
  std::filesystem::path n = p.lexically_normal();
  if (!n.has_filename() && n != n.root_path()) n = n.parent_path();
  return n;
}

std::optional<std::string> dos_path_of(const DriveTable& drives, const std::filesystem::path& host) {
  const std::filesystem::path folder = normal_folder(host);
  const char letter = drives.drive_of(folder);
  if (letter == 0) return std::nullopt;
  std::string dos{letter, ':', '\\'};
  const std::filesystem::path rest = folder.lexically_relative(*drives.root(letter));
  bool first = true;
  for (const auto& part : rest) {
    // A drive's own folder is "." relative to itself, so it yields "C:\" alone; games/zeb below it
    // yields "C:\GAMES\ZEB".
    if (part == ".") continue;
    if (!first) dos += '\\';
    dos += to_upper(part.string());
    first = false;
  }
  return dos;
}

}  // namespace platform::dos
