#include <algorithm>

#include "platform/dos/dos.h"
#include "platform/dos/names.h"

namespace platform::dos {

namespace {

char upper_letter(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Whether `host` is `root` or lies below it, compared component by component.
// Returns the number of components of `root`, or -1 when it does not contain `host`.
int containing_depth(const std::filesystem::path& root, const std::filesystem::path& host) {
  auto r = root.begin();
  auto h = host.begin();
  int depth = 0;
  for (; r != root.end(); ++r, ++h, ++depth) {
    if (h == host.end() || *r != *h) return -1;
  }
  return depth;
}

}  // namespace

std::optional<DriveTable> DriveTable::parse(std::string_view setting, std::string& error) {
  DriveTable table;
  std::size_t start = 0;
  while (start <= setting.size()) {
    std::size_t end = setting.find(';', start);
    if (end == std::string_view::npos) end = setting.size();
    const std::string_view entry = setting.substr(start, end - start);
    start = end + 1;
    if (entry.empty()) continue;
    const char letter = entry.size() >= 3 ? upper_letter(entry[0]) : 0;
    if (letter < 'A' || letter > 'Z' || entry[1] != '=' || entry[2] != '/') {
      error = "VIROZAZ_DRIVES: \"" + std::string(entry) +
              "\" is not a drive letter, \"=\" and an absolute folder (C=/srv/dos/c)";
      return std::nullopt;
    }
    if (table.root(letter) != nullptr) {
      error = std::string("VIROZAZ_DRIVES: drive ") + letter + " is given twice";
      return std::nullopt;
    }
    table.add(letter, std::filesystem::path(entry.substr(2)));
  }
  if (table.drives_.empty()) {
    error = "VIROZAZ_DRIVES names no drive (C=/srv/dos/c;D=/mnt/d)";
    return std::nullopt;
  }
  return table;
}

DriveTable DriveTable::standard() {
  DriveTable table;
  table.add('C', "/");
  return table;
}

void DriveTable::add(char letter, std::filesystem::path root) {
  drives_.push_back({upper_letter(letter), normal_folder(root)});
}

const std::filesystem::path* DriveTable::root(char letter) const {
  const char wanted = upper_letter(letter);
  auto it = std::find_if(drives_.begin(), drives_.end(), [&](const Drive& d) { return d.letter == wanted; });
  return it == drives_.end() ? nullptr : &it->root;
}

char DriveTable::drive_of(const std::filesystem::path& host) const {
  const std::filesystem::path folder = normal_folder(host);
  char best = 0;
  int best_depth = -1;
  for (const Drive& d : drives_) {
    const int depth = containing_depth(d.root, folder);
    if (depth > best_depth) {
      best = d.letter;
      best_depth = depth;
    }
  }
  return best;
}

}  // namespace platform::dos
