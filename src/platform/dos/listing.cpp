#include <sys/stat.h>

#include <array>

#include "platform/dos/dos.h"
#include "platform/dos/dos_path.h"
#include "platform/dos/wildcard.h"
#include "platform/text.h"

namespace platform::dos {

namespace fs = std::filesystem;

namespace {

constexpr unsigned kEntriesBetweenPolls = 256;

struct Parts {
  std::array<char, 8> name;
  std::array<char, 3> extension;
};

Parts split_at_last_dot(std::string_view text) {
  Parts parts{};
  parts.name.fill(' ');
  parts.extension.fill(' ');
  const std::size_t dot = text.rfind('.');
  const std::string_view name = text.substr(0, dot);
  for (std::size_t i = 0; i < name.size() && i < parts.name.size(); ++i)
    parts.name[i] = ascii_upper(name[i]);
  if (dot != std::string_view::npos) {
    const std::string_view ext = text.substr(dot + 1);
    for (std::size_t i = 0; i < ext.size() && i < parts.extension.size(); ++i)
      parts.extension[i] = ascii_upper(ext[i]);
  }
  return parts;
}

template <std::size_t N>
bool part_matches(const std::array<char, N>& wild, const std::array<char, N>& name) {
  for (std::size_t i = 0; i < N; ++i) {
    if (wild[i] == '*') return true;
    if (wild[i] != '?' && wild[i] != name[i]) return false;
  }
  return true;
}

}  // namespace

bool matches_wildcard(std::string_view pattern, std::string_view name) {
  const Parts wild = split_at_last_dot(pattern);
  const Parts file = split_at_last_dot(name);
  return part_matches(wild.name, file.name) && part_matches(wild.extension, file.extension);
}

std::vector<DirEntry> Dos::list(std::string_view dos_pattern, std::uint8_t attr_mask) const {
  std::vector<DirEntry> entries;
  // DOS finds nothing for a pattern that ends in a backslash.
  if (!dos_pattern.empty() && (dos_pattern.back() == '\\' || dos_pattern.back() == '/'))
    return entries;
  platform::Result<DosPath> parsed = parse_dos_path(dos_pattern, current_drive_, current_names_);
  if (!parsed || parsed->names.empty() || drives_.root(parsed->drive) == nullptr) return entries;
  const std::string pattern = parsed->names.back();
  parsed->names.pop_back();
  const fs::path folder =
      walk(start_folder(parsed->drive, parsed->kept).string(), parsed->names).host;

  const std::shared_ptr<const FolderNames> table = reader_->names_of(folder.string());
  unsigned since_poll = 0;
  for (const std::size_t i : table->listing_order()) {
    if (++since_poll == kEntriesBetweenPolls) {
      since_poll = 0;
      reader_->poll();
    }
    const std::string& name = table->entry(i).dos_name;
    if (!matches_wildcard(pattern, name)) continue;
    // The details come from the entry DOS opens by the listed name, as in the emulator:
    // an entry whose name leads nowhere (a dangling link) is not listed.
    const std::optional<std::size_t> opened = table->find(name);
    const fs::path host = folder / (opened ? table->entry(*opened).host_name : name);
    struct stat st {};
    if (::stat(host.c_str(), &st) != 0) continue;
    // The emulator tests one bit of the file type, so sockets and block devices count as
    // directories too.
    const std::uint8_t a = (st.st_mode & S_IFDIR) != 0 ? attr::kDirectory : attr::kArchive;
    if ((a & attr::kDirectory & ~attr_mask) != 0) continue;
    entries.push_back({name, static_cast<std::uint32_t>(st.st_size), a});
  }
  return entries;
}

}  // namespace platform::dos
