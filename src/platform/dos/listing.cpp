#include <sys/stat.h>

#include <algorithm>
#include <system_error>

#include "platform/dos/dos.h"
#include "platform/dos/names.h"
#include "platform/dos/wildcard.h"

namespace platform::dos {

namespace fs = std::filesystem;

namespace {

bool glob(std::string_view pattern, std::string_view text) {
  // Iterative matching with one backtrack point: linear in practice, never recursive.
  std::size_t p = 0, t = 0, star = std::string_view::npos, resume = 0;
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = t;
    } else if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == text[t])) {
      ++p;
      ++t;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      t = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

std::uint8_t attributes_of(const fs::directory_entry& entry, const struct stat& st) {
  std::uint8_t a = 0;
  if (entry.path().filename().string().front() == '.') a |= attr::kHidden;
  if (S_ISDIR(st.st_mode)) {
    a |= attr::kDirectory;
  } else if (!S_ISREG(st.st_mode)) {
    a |= attr::kSystem;  // devices, FIFOs and sockets: nothing a DOS program should open
  }
  if ((st.st_mode & S_IWUSR) == 0) a |= attr::kReadOnly;
  return a;
}

}  // namespace

bool matches_wildcard(std::string_view pattern, std::string_view name) {
  const std::string p = to_upper(pattern);
  const std::string n = to_upper(name);
  const std::size_t pattern_dot = p.rfind('.');
  if (pattern_dot == std::string::npos) return glob(p, n);
  const std::size_t name_dot = n.find('.');
  const std::string_view base = std::string_view(n).substr(0, name_dot);
  const std::string_view ext =
      name_dot == std::string::npos ? std::string_view() : std::string_view(n).substr(name_dot + 1);
  return glob(std::string_view(p).substr(0, pattern_dot), base) &&
         glob(std::string_view(p).substr(pattern_dot + 1), ext);
}

std::vector<DirEntry> Dos::list(std::string_view dos_pattern, std::uint8_t attr_mask) const {
  std::size_t cut = dos_pattern.find_last_of("\\/");
  std::string folder;
  std::string_view pattern;
  if (cut != std::string_view::npos) {
    folder = std::string(dos_pattern.substr(0, cut + 1));
    pattern = dos_pattern.substr(cut + 1);
  } else if (dos_pattern.size() >= 2 && dos_pattern[1] == ':') {
    folder = std::string(dos_pattern.substr(0, 2));
    pattern = dos_pattern.substr(2);
  } else {
    pattern = dos_pattern;
  }
  std::vector<DirEntry> entries;
  const std::optional<fs::path> host = to_host(folder);
  if (!host || pattern.empty()) return entries;

  const std::uint8_t asked = attr_mask & (attr::kHidden | attr::kSystem | attr::kDirectory);
  std::error_code ec;
  for (fs::directory_iterator it(*host, ec), end; !ec && it != end; it.increment(ec)) {
    struct stat st {};
    if (::stat(it->path().c_str(), &st) != 0) continue;  // a dangling link names nothing
    const std::uint8_t a = attributes_of(*it, st);
    // As DOS does: an entry is listed when each of its special attributes was asked for.
    if ((a & (attr::kHidden | attr::kSystem | attr::kDirectory) & ~asked) != 0) continue;
    const std::string name = to_upper(it->path().filename().string());
    if (!matches_wildcard(pattern, name)) continue;
    entries.push_back({name, S_ISREG(st.st_mode) ? static_cast<std::uint64_t>(st.st_size) : 0, a});
  }
  std::sort(entries.begin(), entries.end(),
            [](const DirEntry& x, const DirEntry& y) { return x.name < y.name; });
  return entries;
}

}  // namespace platform::dos
