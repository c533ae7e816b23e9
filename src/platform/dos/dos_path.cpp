/*
 * Turns the text of a DOS path into a drive and a list of 8.3 names by string work alone, without
 * looking at the disk. Parsing first settles the characters, then walks the names over a copy of
 * the current directory and records how much of it survives. The device test expects that parsed
 * form, while the check of a single name shares the parser's character set and its cut, so the two
 * agree on what a name may be.
 */
#include "platform/dos/dos_path.h"

#include <algorithm>

#include "platform/printable.h"
#include "platform/text.h"

namespace platform::dos {

namespace {

constexpr std::size_t kBaseChars = 8;
constexpr std::size_t kExtensionChars = 3;

// The characters DOS takes into a name besides letters and digits.
bool allowed_in_names(unsigned char c) {
  // The dot and the wildcards pass here. A colon does not, so one that doesn't follow the drive
  // letter gets the path refused.
  constexpr std::string_view kAllowed = "$#@()!%{}`~_-.*?&'+^";
  if (c < 0x80) return kAllowed.find(static_cast<char>(c)) != std::string_view::npos;
  return c == 246 || c == 255 || c == 0xa0 || c == 0xe5 || c == 0xbd;
}

std::string refused_character(unsigned char c) {
  return "DOS refuses the character \"" +
         platform::printable(std::string(1, static_cast<char>(c))) + "\" in names";
}

// One name of a path as DOS stores it: at most 8 characters before the dot and 3 after.
platform::Result<std::string> cut_to_8_3(std::string name) {
  const std::size_t dot = name.find('.');
  if (dot == std::string::npos) {
    if (name.size() > kBaseChars) name.resize(kBaseChars);
    return name;
  }
  if (name.find('.', dot + 1) != std::string::npos)
    return platform::Result<std::string>::failure("a name with two dots");
  // Taken with its dot, and before the resize below can cut it off: "LONGFILENAME.HTML" gives
  // ".HTM", then "LONGFILE.HTM".
  std::string extension = name.substr(dot, kExtensionChars + 1);
  name.resize(std::min(dot, kBaseChars));
  return name + extension;
}

}  // namespace

platform::Result<DosPath> parse_dos_path(std::string_view text, char current_drive,
                                         const std::vector<std::string>& current) {
  using R = platform::Result<DosPath>;
  if (text.empty() || text.front() == ' ') return R::failure("an empty name");
  DosPath path;
  path.drive = current_drive;
  if (text.size() >= 2 && text[1] == ':') {
    const char letter = ascii_upper(text[0]);
    if (letter < 'A' || letter > 'Z') return R::failure("no drive letter before the colon");
    path.drive = letter;
    text.remove_prefix(2);
  }
  // Counts the text after the drive as typed, blanks included, so 79 characters is the most that
  // passes.
  if (text.size() >= kDosPathLimit) return R::failure("longer than DOS takes a path");

  // Letters in upper case, "/" as "\", blanks dropped, and nothing DOS refuses.
  std::string upper;
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '\\') {
      upper += ch;
    } else if (c >= 'a' && c <= 'z') {
      upper += ascii_upper(ch);
    } else if (c == '/') {
      upper += '\\';
    } else if (c == ' ') {
      continue;
    } else if (allowed_in_names(c)) {
      upper += ch;
    } else {
      return R::failure(refused_character(c));
    }
  }

  const bool rooted = !upper.empty() && upper.front() == '\\';
  std::vector<std::string> full;  // the whole path from the drive's root
  if (!rooted && path.drive == current_drive) full = current;
  // The lowest depth the walk reaches in the current directory. From APPS\ZEB, "..\ZEB" leaves 1
  // kept and ZEB as a new name to look up, although the names end up the same.
  std::size_t kept = full.size();
  std::size_t start = 0;
  // An empty text or a trailing backslash gives one empty name, which is skipped.
  while (start <= upper.size()) {
    std::size_t end = upper.find('\\', start);
    if (end == std::string::npos) end = upper.size();
    std::string name = upper.substr(start, end - start);
    start = end + 1;
    if (name.empty() || name == ".") continue;
    if (name.find_first_not_of('.') == std::string::npos) {
      // ".." goes one folder up, "..." two, never above the root.
      for (std::size_t up = name.size() - 1; up > 0 && !full.empty(); --up) full.pop_back();
      kept = std::min(kept, full.size());
      continue;
    }
    platform::Result<std::string> cut = cut_to_8_3(std::move(name));
    if (!cut) return R::failure(cut.error());
    full.push_back(std::move(*cut));
    std::size_t length = 0;  // the names joined by backslashes, as DOS stores the path
    for (const std::string& n : full) length += n.size() + 1;
    // A relative path can outgrow the limit through the current directory's names. The sum counts
    // one backslash too many, so 80 here means 79 joined characters.
    if (length > kDosPathLimit) return R::failure("longer than DOS takes a path");
  }

  path.kept = kept;
  path.names.assign(full.begin() + static_cast<std::ptrdiff_t>(kept), full.end());
  return path;
}

bool names_dos_device(const DosPath& path) {
  if (path.names.empty()) return false;
  const std::string& last = path.names.back();
  // "NUL.TXT" gives NUL and so counts as a device. The comparison minds case and relies on the
  // parser's upper case.
  const std::string base = last.substr(0, last.rfind('.'));
  for (const std::string_view device :
       {"CON", "NUL", "AUX", "PRN", "LPT1", "COM1", "COM2", "EMMXXXX0"}) {
    if (base == device) return true;
  }
  return false;
}

std::string why_dos_cannot_name(std::string_view name) {
  if (name.empty()) return "an empty name";
  // Must come before the cut, which would hand "." back unchanged and so accept it.
  if (name.find_first_not_of('.') == std::string_view::npos) return "a name of dots only";
  for (const char ch : name) {
    const auto c = static_cast<unsigned char>(ch);
    // Lower case and blanks are refused because parsing would change or drop them.
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || allowed_in_names(c)))
      return refused_character(c);
  }
  const platform::Result<std::string> cut = cut_to_8_3(std::string(name));
  if (!cut) return cut.error();
  if (*cut != name) return "longer than 8.3";
  return "";
}

}  // namespace platform::dos
