// The emulator's rules, kept step for step (its drive cache: the short name of a new
// entry, the alias numbering, the sorted lists its binary searches run over), since a
// rule that only looks the same would name another file in some folder.
#include "platform/dos/folder_names.h"

#include <algorithm>

#include "platform/text.h"

namespace platform::dos {

namespace {

constexpr std::size_t kBaseChars = 8;
constexpr std::size_t kNameChars = 12;  // 8 + dot + 3
constexpr std::size_t kExtensionWithDot = 4;

// "NAME." is "NAME", but "." and ".." stay as they are.
std::string_view without_trailing_dot(std::string_view name) {
  if (name.size() < 2 || name.back() != '.') return name;
  if (name.size() == 2 && name[0] == '.') return name;
  return name.substr(0, name.size() - 1);
}

void remove_trailing_dot(std::string& name) { name.resize(without_trailing_dot(name).size()); }

// Compares at most `n` characters, as strncmp does.
int compare_prefix(std::string_view a, std::string_view b, std::size_t n) {
  return a.substr(0, n).compare(b.substr(0, n));
}

// How a name is compared with the DOS names of earlier aliases when the next alias
// number is chosen: an alias counts as the same when its part before "~" (or, for a
// longer name, as much of the name as the alias leaves room for) matches.
int compare_with_alias(std::string_view name, std::string_view dos_name) {
  const std::size_t tilde = dos_name.find('~');
  if (tilde == std::string_view::npos) return name.compare(dos_name);
  std::size_t count = tilde;
  const std::size_t number_size = std::min(dos_name.find('.', tilde), dos_name.size()) - tilde;
  const std::size_t base = std::min({name.find('.'), name.size(), kBaseChars});
  if (base > count + number_size) count = base - number_size;
  return compare_prefix(name, dos_name, count);
}

// The short name that Wine gives a host name: four characters, "~", three characters
// of a hash, and up to three characters of the extension. The emulator accepts it too.
std::string wine_short_name(std::string_view name) {
  constexpr std::string_view kHashChars = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";
  constexpr std::string_view kInvalid = "*?<>|\"+=,;[] ~.";
  // The hash takes each character through the C library's tolower as a signed char: a
  // byte from 128 up comes back as its unsigned value, except 255, which is EOF (-1).
  const auto code = [](char c) -> std::uint32_t {
    const auto u = static_cast<unsigned char>(c);
    if (u == 0xff) return 0xffffffffu;
    return u >= 'A' && u <= 'Z' ? u + ('a' - 'A') : u;
  };
  const auto shown = [&](char c) {
    return static_cast<signed char>(c) < 0 || kInvalid.find(c) != std::string_view::npos
               ? '_'
               : ascii_upper(c);
  };
  std::uint16_t hash = 0xbeef;
  const std::size_t n = name.size();
  std::size_t i = 0;
  for (; i + 1 < n; ++i) {
    hash = static_cast<std::uint16_t>((hash << 3) ^ (hash >> 5) ^ code(name[i]) ^
                                      (code(name[i + 1]) << 8));
  }
  hash = static_cast<std::uint16_t>((hash << 3) ^ (hash >> 5) ^ (i < n ? code(name[i]) : 0));

  std::size_t extension = std::string_view::npos;  // the last dot, neither first nor last
  for (std::size_t p = 1; p + 1 < n; ++p) {
    if (name[p] == '.') extension = p;
  }
  std::string out;
  for (std::size_t p = 0; p < 4 && p < n && p != extension; ++p) out += shown(name[p]);
  out.append(5 - out.size(), '~');
  out += kHashChars[(hash >> 10) & 0x1f];
  out += kHashChars[(hash >> 5) & 0x1f];
  out += kHashChars[hash & 0x1f];
  if (extension != std::string_view::npos) {
    out += '.';
    for (std::size_t p = extension + 1; p < n && p <= extension + 3; ++p) out += shown(name[p]);
  }
  return out;
}

bool looks_like_wine_name(std::string_view name) {
  return name.size() >= 8 && name[4] == '~' && name[5] != '.' && name[6] != '.' && name[7] != '.';
}

}  // namespace

const std::vector<std::size_t>& FolderNames::by_name() const {
  if (!by_name_sorted_) {
    // Entries of one DOS name stay in the order added (their indices): the array the
    // emulator builds by inserting each entry after those that sort the same.
    // A DOS name is at most 12 bytes (8, a dot and 3; add() makes it so): packed into
    // two integers in byte order, the names compare as strings do.
    struct Keyed {
      std::uint64_t high, low;
      std::size_t entry;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(by_name_.size());
    for (const std::size_t i : by_name_) {
      const std::string& n = entries_[i].dos_name;
      std::uint64_t half[2] = {0, 0};
      for (std::size_t k = 0; k < n.size() && k < 16; ++k)
        half[k / 8] |= std::uint64_t{static_cast<unsigned char>(n[k])} << (56 - 8 * (k % 8));
      keyed.push_back({half[0], half[1], i});
    }
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
      if (a.high != b.high) return a.high < b.high;
      if (a.low != b.low) return a.low < b.low;
      return a.entry < b.entry;
    });
    for (std::size_t k = 0; k < keyed.size(); ++k) by_name_[k] = keyed[k].entry;
    by_name_sorted_ = true;
  }
  return by_name_;
}

std::size_t FolderNames::slot_of(std::string_view name) const {
  // FNV-1a: DOS names are short.
  std::uint64_t h = 1469598103934665603u;
  for (const char c : name) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211u;
  const std::size_t mask = given_.size() - 1;
  std::size_t slot = static_cast<std::size_t>(h) & mask;
  while (given_[slot] != 0 && entries_[given_[slot] - 1].dos_name != name) slot = (slot + 1) & mask;
  return slot;
}

void FolderNames::note_given(std::size_t entry) {
  if (2 * (given_count_ + 1) > given_.size()) {
    std::vector<std::uint32_t> old(std::max<std::size_t>(16, 2 * given_.size()), 0);
    old.swap(given_);
    given_count_ = 0;
    for (const std::uint32_t e : old) {
      if (e != 0) note_given(e - 1);
    }
  }
  std::uint32_t& slot = given_[slot_of(entries_[entry].dos_name)];
  if (slot != 0) return;  // a name given twice, as the emulator's rules allow in rare folders
  slot = static_cast<std::uint32_t>(entry + 1);
  ++given_count_;
}

bool FolderNames::holds(std::string_view dos_name) const {
  const std::string_view name = without_trailing_dot(dos_name);
  if (!given_.empty() && given_[slot_of(name)] != 0) return true;
  if (!looks_like_wine_name(name)) return false;
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const Entry& e) { return wine_short_name(e.host_name) == name; });
}

std::optional<std::size_t> FolderNames::find_position(std::string_view dos_name) const {
  const std::vector<std::size_t>& sorted = by_name();
  if (sorted.empty()) return std::nullopt;
  const std::string_view name = without_trailing_dot(dos_name);
  // The emulator's own binary search: with two entries of one DOS name (which its rules
  // allow in rare folders), the one it lands on is the one DOS opens.
  long low = 0;
  long high = static_cast<long>(sorted.size()) - 1;
  while (low <= high) {
    const long mid = (low + high) / 2;
    const int res = name.compare(entries_[sorted[mid]].dos_name);
    if (res > 0) {
      low = mid + 1;
    } else if (res < 0) {
      high = mid - 1;
    } else {
      return static_cast<std::size_t>(mid);
    }
  }
  if (!looks_like_wine_name(name)) return std::nullopt;
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    if (wine_short_name(entries_[sorted[i]].host_name) == name) return i;
  }
  return std::nullopt;
}

std::optional<std::size_t> FolderNames::find(std::string_view dos_name) const {
  const std::optional<std::size_t> position = find_position(dos_name);
  if (!position) return std::nullopt;
  return by_name()[*position];
}

std::optional<std::size_t> FolderNames::find_host(std::string_view host_name) const {
  if (by_host_name_.size() != entries_.size()) {
    by_host_name_.resize(entries_.size());
    for (std::size_t i = 0; i < entries_.size(); ++i) by_host_name_[i] = i;
    std::sort(by_host_name_.begin(), by_host_name_.end(), [&](std::size_t a, std::size_t b) {
      return entries_[a].host_name < entries_[b].host_name;
    });
  }
  const auto it = std::lower_bound(
      by_host_name_.begin(), by_host_name_.end(), host_name,
      [&](std::size_t e, std::string_view n) { return entries_[e].host_name < n; });
  if (it == by_host_name_.end() || entries_[*it].host_name != host_name) return std::nullopt;
  return *it;
}

unsigned FolderNames::next_alias_number(std::string_view name) const {
  if (aliases_.empty()) return 1;
  unsigned found = 0;
  long low = 0;
  long high = static_cast<long>(aliases_.size()) - 1;
  while (low <= high) {
    long mid = (low + high) / 2;
    const int res = compare_with_alias(name, entries_[aliases_[mid].entry].dos_name);
    if (res > 0) {
      low = mid + 1;
    } else if (res < 0) {
      high = mid - 1;
    } else {
      // The number of the last alias of the run that the search landed in, plus one.
      do {
        found = aliases_[mid].number;
        ++mid;
      } while (static_cast<std::size_t>(mid) < aliases_.size() &&
               compare_with_alias(name, entries_[aliases_[mid].entry].dos_name) == 0);
      break;
    }
  }
  return found + 1;
}

void FolderNames::add(std::string host_name, bool is_directory) {
  // Upper case (ASCII only, as the emulator runs in the C locale), without blanks.
  std::string name = to_upper(host_name);
  const std::size_t before_blanks = name.size();
  name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
  bool alias = name.size() != before_blanks;

  std::size_t dot = name.find('.');
  std::size_t base = name.size();
  if (dot != std::string::npos) {
    // More than three characters from the first dot on: leading dots go, and the
    // name gets an alias.
    if (name.size() - dot > kExtensionWithDot) {
      const std::size_t first = name.find_first_not_of('.');
      name.erase(0, first == std::string::npos ? name.size() : first);
      alias = true;
    }
    dot = name.find('.');
    base = dot != std::string::npos ? dot : name.size();
  }
  alias = alias || base > kBaseChars || holds(name);

  Entry entry{std::move(host_name), name, is_directory};
  const std::size_t index = entries_.size();
  if (alias) {
    const unsigned number = next_alias_number(name);
    const std::string digits = std::to_string(number);
    const std::size_t room = kBaseChars > digits.size() + 1 ? kBaseChars - digits.size() - 1 : 0;
    entry.dos_name =
        name.substr(0, base + digits.size() + 1 > kBaseChars ? room : base) + "~" + digits;
    if (dot != std::string::npos) {
      entry.dos_name += name.substr(name.rfind('.'), kExtensionWithDot);
      if (entry.dos_name.size() > kNameChars) entry.dos_name.resize(kNameChars);
    }
    // Placed by its name before the trailing dot goes, as the emulator places it.
    const auto at = std::upper_bound(
        aliases_.begin(), aliases_.end(), entry.dos_name,
        [&](const std::string& n, const Alias& a) { return n < entries_[a.entry].dos_name; });
    aliases_.insert(at, Alias{index, number});
  }
  remove_trailing_dot(entry.dos_name);

  by_name_sorted_ =
      by_name_sorted_ && (by_name_.empty() || entries_[by_name_.back()].dos_name <= entry.dos_name);
  by_name_.push_back(index);
  entries_.push_back(std::move(entry));
  note_given(index);
}

std::vector<std::size_t> FolderNames::listing_order() const {
  std::vector<std::size_t> order = by_name();
  // The same sort over the same sequence as the emulator's listing, so that even two
  // entries of one DOS name come out in its order.
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    if (entries_[a].is_directory != entries_[b].is_directory) return entries_[a].is_directory;
    return entries_[a].dos_name < entries_[b].dos_name;
  });
  return order;
}

}  // namespace platform::dos
